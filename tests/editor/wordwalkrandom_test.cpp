// The word walk and the wiring questions over random programs: user
// functions nested up to six deep, functions wired to themselves, wires
// that cross sheets as only a damaged file has them, slots emptied by hand
// and icons in no slot. Every walk and every question comes back, tells
// only blocks of the program and answers the same when asked again.
#include "editor/wordwalk.h"

#include "common/wordprogram.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kal::testfakes::Told;

// Builds a program from a seed in three passes: the tree of user functions and their sheets, then
// the blocks and wires, and last the damage. The test runs seeds 1 to 50, starts a walk from each
// wire with both connected settings, and puts the questions in answers to the leading pins of each
// block. A walk reports through the log inherited from WordProgram, which the test clears before
// each start. There are no expected answers for a given program: the checks are that ids resolve
// in the document, sizes stay bounded and two askings agree.
class RandomProgram : public kal::testfakes::WordProgram {
public:
    // build draws from mC_Random, which is declared last, so it has to run in the body, once all
    // members are initialised.
    explicit RandomProgram(unsigned seed) : mC_Random(seed) { build(); }

    std::vector<CZNTBlockItem*> mC_Blocks; // every block and icon, also those taken out
    std::vector<CZNTConnect*> mC_Wires;

private:
    // One end a wire may have; sheet is where the pin is wired, which for an icon is the inside of
    // its function.
    struct Pin {
        CZNTBlockItem* block;
        int pin;
        int sheet;
    };
    // Gives 0 to n - 1, so n must be at least 1. The distribution's algorithm is left to the
    // standard library, so a seed may give another program with another library.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mC_Random); }

    void build()
    {
        std::vector<std::pair<int, int>> sheets{{0, 0}}; // sheet, depth
        std::vector<CZNTUserFunc*> functions;
        const bool chain = roll(2) == 0;
        const int count = 1 + roll(9);
        for (int i = 0; i < count; ++i) {
            // A copy, so restarting at the main sheet leaves the list alone and emplace_back
            // cannot invalidate it. In a chain of nine, the seventh function finds depth 6 and
            // goes back to sheet 0.
            auto [sheet, depth] = chain ? sheets.back() : sheets[size_t(roll(int(sheets.size())))];
            if (depth >= 6)
                std::tie(sheet, depth) = sheets.front();
            CZNTUserFunc* uf = userFunc(sheet);
            functions.push_back(uf);
            sheets.emplace_back(int(uf->mfui_GetDeviceNo()), depth + 1);
        }
        static constexpr unsigned kinds[] = {TypeCode::Addition, TypeCode::Gain, TypeCode::Display,
                                             TypeCode::Compare, TypeCode::RTC, TypeCode::Sig};
        for (const auto& [sheet, depth] : sheets)
            for (int k = roll(4); k > 0; --k)
                mC_Blocks.push_back(block(sheet, kinds[roll(6)]));
        std::vector<Pin> outputs, inputs;
        for (CZNTBlockItem* b : mC_Blocks) {
            outputs.push_back({b, 1, b->mfi_GetWndId()});
            inputs.push_back({b, 0, b->mfi_GetWndId()});
        }
        // A function's input pin 1 shows up inside as an icon that gives a value, and its output
        // pin 3 as one that takes it; hence the swapped lists for the icons.
        for (CZNTUserFunc* uf : functions) {
            const int inside = int(uf->mfui_GetDeviceNo());
            mC_Blocks.push_back(uf);
            mC_Blocks.push_back(icon(uf, 1));
            mC_Blocks.push_back(icon(uf, 3));
            outputs.push_back({uf, 3, uf->mfi_GetWndId()});
            inputs.push_back({uf, 1, uf->mfi_GetWndId()});
            outputs.push_back({icon(uf, 1), 0, inside});
            inputs.push_back({icon(uf, 3), 0, inside});
        }
        for (const Pin& in : inputs) {
            if (roll(10) < 3)
                continue;
            // Outputs on the same sheet are always candidates, including the block's own; one from
            // another sheet gets in once in twenty.
            std::vector<Pin> near;
            for (const Pin& out : outputs)
                if (out.sheet == in.sheet || roll(20) == 0)
                    near.push_back(out);
            if (near.empty())
                continue;
            const Pin& out = near[size_t(roll(int(near.size())))];
            // An output that already has a wire gets a branch of it instead of a second wire.
            CZNTConnect* first = doc.mfpC_GetConnectObj(out.block->mfpC_GetPinObj(out.pin)->mfi_GetWireId());
            mC_Wires.push_back(first ? branch(first, in.block, in.pin) : wire(out.block, out.pin, in.block, in.pin));
        }
        // Damage: slots emptied by hand, icons taken out of their slot.
        for (CZNTUserFunc* uf : functions) {
            // Done after the wiring, so the wires were drawn to intact icons. One function in
            // three is damaged on average, at one of its two pins.
            CFBDWnd* inside = doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
            const int pin = roll(2) ? 1 : 3;
            switch (roll(6)) {
            case 0: inside->mfpC_GetIoRectById(inside->mfi_GetIoRectIdOfPin(pin))->mf_SetIconPresent(false); break;
            case 1: icon(uf, pin)->mf_SetWndId(int(uf->mfui_GetDeviceNo()) + 50); break;
            default: break;
            }
        }
    }

    std::mt19937 mC_Random;
};

// Every answer of the questions about (block, pin), as one line.
std::vector<long> answers(CFBDDoc* doc, CZNTBlockItem* b, int pin)
{
    // A fresh walk per call, so the second asking cannot lean on state left by the first.
    CZNTWordWalk walk(doc, false);
    walk.mf_SetTraceStart(b, pin);
    CZNTBlockItem* actual = walk.mfpC_GetActualBlock(b, pin);
    EXPECT_TRUE(!actual || doc->mfpC_GetBlockItem(actual->mfi_GetId()) == actual);
    // The time switch question pairs the block with itself; pins 2 and 3 give -1 and -2 as the
    // other pin, so numbers outside the block are tried too.
    return {walk.mfb_ReachesGain(b->mfi_GetId(), pin),
            walk.mfb_ReachesWordConsumer(b->mfi_GetId(), pin),
            walk.mfb_WordNetReachesGain(b->mfi_GetId(), pin),
            walk.mfb_WordNetReachesConsumer(b->mfi_GetId(), pin),
            walk.mfb_IsGainSourceSignal(b, pin),
            walk.mfb_IsNonRTCWordSource(b, pin),
            walk.mfb_TimeSwitchToDisplayAllowed(b, pin, b, 1 - pin),
            actual ? actual->mfi_GetId() : -1};
}

TEST(WordWalkRandom, EveryWalkAndQuestionEndsOnAnyProgram)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        RandomProgram program(seed);
        CFBDDoc* doc = &program.doc;
        for (CZNTConnect* w : program.mC_Wires)
            for (bool connected : {false, true}) {
                program.log.clear();
                CZNTWordWalk(doc, connected).mf_StartFromWire(w);
                // Logged ids can be negative; the block is looked up by the absolute value.
                for (const auto& [id, pin] : program.log)
                    EXPECT_TRUE(doc->mfpC_GetBlockItem(std::abs(id))) << "seed " << seed;
                // Catches a walk that does end but tells far too much, as when loops multiply its
                // paths.
                EXPECT_LT(program.log.size(), 10000u) << "seed " << seed;
            }
        for (CZNTBlockItem* b : program.mC_Blocks) {
            if (auto* sig = dynamic_cast<CZNTSig*>(b)) {
                std::vector<std::pair<CZNTBlockItem*, int>> reached;
                CZNTWordWalk::mfb_TraceFromSignal(doc, sig, reached);
                EXPECT_LT(reached.size(), 10000u) << "seed " << seed;
            }
            for (int pin = 0; pin < std::min(b->mfi_GetNoOfPins(), 4); ++pin)
                EXPECT_EQ(answers(doc, b, pin), answers(doc, b, pin)) << "seed " << seed << " block " << b->mfi_GetId();
        }
    }
}

} // namespace
