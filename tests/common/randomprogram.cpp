#include "common/randomprogram.h"

#include "common/fbdwiring.h"

#include "blocks/arith/calculation.h"
#include "blocks/logic/funcbool.h"
#include "blocks/factory/blockfactory.h"
#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/wordsource.h"

#include <QList>

namespace kal::testfakes {

namespace {

// The palette ids of the blocks the program's controller type takes (user
// functions aside: they bring sheets of their own).
QList<int> blockKinds(const CFBDDoc& doc)
{
    const int series = doc.mfi_Series();
    const int type = doc.mfi_ControllerType();
    QList<int> kinds;
    for (const BlockKind& kind : BlockKinds())
        if (kind.deviceLetter == 'B' && kind.paletteCommand != 0 && kal::factory::mfb_HasCreator(kind.paletteCommand)
            && kal::factory::mfui_SeriesRefusal(kind.paletteCommand, series, type) == 0)
            kinds.append(kind.paletteCommand);
    return kinds;
}

// Markers every controller has: always on, always off, the second clock.
constexpr int kMarkers[] = {20216, 20217, 20218};
constexpr const char* kInputIcons[] = {"PUSH SWITCH", "TOGGLE SWITCH", "LIMIT SENSOR", "BINARY INPUT DC"};
// Only the first eight inputs take an analog signal.
constexpr unsigned kAnalogSlots = 8;
constexpr const char* kOutputIcons[] = {"RELAY COIL", "LIGHT", "MOTOR", "BUZZER"};

class ProgramMaker {
public:
    ProgramMaker(CFBDDoc& doc, std::mt19937& random) : mr_Doc(doc), mr_Random(random) {}

    void make(int count)
    {
        placeSignals();
        placeMarkers();
        const QList<int> kinds = blockKinds(mr_Doc);
        for (int n = 1; n <= count; ++n)
            placeBlock(kinds[between(0, int(kinds.size()) - 1)], unsigned(n));
        for (CZNTBlockItem* block : mC_Blocks)
            wireInputs(block);
        driveOutputs();
    }

private:
    int between(int low, int high) { return low + int(mr_Random() % unsigned(high - low + 1)); }
    template <class T, std::size_t N>
    T pick(const T (&from)[N])
    {
        return from[between(0, int(N) - 1)];
    }

    // Every input slot of the controller holds a signal: wires crowd the
    // input column. One in four of those that may be analog is, a word
    // signal; the others are bit signals.
    void placeSignals()
    {
        for (const CZNTFbdIoRect* slot : mr_Doc.mf_GetIoRects(0)) {
            const unsigned number = slot->mfui_GetNumber();
            if (slot->mfui_GetLetter() == 'I' && number <= kAnalogSlots && between(0, 3) == 0)
                mC_WordInputs.append(PutInputSignal(mr_Doc, number, "ANALOG INPUT DC"));
            else if (slot->mfui_GetLetter() == 'I')
                mC_BitSources.append(PutInputSignal(mr_Doc, number, pick(kInputIcons)));
            else if (slot->mfui_GetLetter() == 'O')
                mC_OutputSlots.append(number);
        }
    }

    // One to three markers, each offered as a source three times as often
    // as an input, so each feeds several blocks.
    void placeMarkers()
    {
        for (int m = between(1, 3); m > 0; --m) {
            auto* marker = dynamic_cast<CZNTSig*>(kal::factory::mfpC_CreatePaletteObject(kMarkers[m - 1], QPoint(0, 0), 'M', 0, &mr_Doc));
            const int id = mr_Doc.mfi_CreateBlockItemsId('M', marker->mfui_GetDeviceNo());
            marker->mf_SetId(id);
            marker->mf_SetWndId(0);
            mr_Doc.mf_AddBlockItem(id, marker);
            for (int k = 0; k < 3; ++k)
                mC_BitSources.append(marker);
        }
    }

    void placeBlock(int paletteId, unsigned number)
    {
        auto* block = dynamic_cast<CZNTBlockItem*>(kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(0, 0), 'B', number, &mr_Doc));
        // What a user must enter before the program is taken.
        if (auto* calculation = dynamic_cast<CZNTFuncCalculation*>(block))
            calculation->mf_SetFormula("Y=A+B");
        if (auto* logic = dynamic_cast<CZNTFuncBool*>(block))
            logic->mf_SetParams({{}, "4=0*!1+2"});
        AddBlock(mr_Doc, block, number);
        mC_Blocks.append(block);
    }

    // Most bit inputs are wired: from a bit input or a marker, now and then
    // from another block (before or after it); half the word inputs.
    void wireInputs(CZNTBlockItem* block)
    {
        for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin) {
            const int type = block->mfpC_GetPinObj(pin)->mfi_GetPinType();
            if ((type == PIN_BIT_IN || type == PIN_BIT_IN2) && between(0, 2) > 0) {
                CZNTBlockItem* from = between(0, 4) == 0 ? mC_Blocks[between(0, int(mC_Blocks.size()) - 1)]
                                                          : mC_BitSources[between(0, int(mC_BitSources.size()) - 1)];
                const int out = from->IsA() == TypeCode::Sig ? 0 : PinOfType(from, PIN_BIT_OUT);
                if (from != block && out >= 0)
                    AddWire(mr_Doc, from, out, block, pin);
            } else if (type == PIN_WORD_IN && between(0, 1) == 0) {
                wireWordInput(block, pin);
            }
        }
    }

    // A word input takes the value of an analog input, or another block's
    // word output (a gain takes only an input's value).
    void wireWordInput(CZNTBlockItem* block, int pin)
    {
        const bool gain = block->IsA() == TypeCode::Gain;
        if (!mC_WordInputs.isEmpty() && (gain || between(0, 2) == 0)) {
            AddWire(mr_Doc, mC_WordInputs[between(0, int(mC_WordInputs.size()) - 1)], 0, block, pin);
            block->mf_WireConnected(pin);
            return;
        }
        CZNTBlockItem* from = mC_Blocks[between(0, int(mC_Blocks.size()) - 1)];
        if (const int out = PinOfType(from, PIN_WORD_OUT); !gain && from != block && out >= 0)
            RelearnWordSource(mr_Doc, *AddWire(mr_Doc, from, out, block, pin));
    }

    // Three output slots in four driven by a block's bit output.
    void driveOutputs()
    {
        QList<CZNTBlockItem*> drivers;
        for (CZNTBlockItem* b : mC_Blocks)
            if (PinOfType(b, PIN_BIT_OUT) >= 0)
                drivers.append(b);
        for (unsigned number : mC_OutputSlots) {
            if (drivers.isEmpty() || between(0, 3) == 0)
                continue;
            CZNTBlockItem* from = drivers[between(0, int(drivers.size()) - 1)];
            AddWire(mr_Doc, from, PinOfType(from, PIN_BIT_OUT), PutOutputSignal(mr_Doc, number, pick(kOutputIcons)), 0);
        }
    }

    CFBDDoc& mr_Doc;
    std::mt19937& mr_Random;
    QList<CZNTBlockItem*> mC_BitSources;
    QList<CZNTBlockItem*> mC_WordInputs;
    QList<CZNTBlockItem*> mC_Blocks;
    QList<unsigned> mC_OutputSlots;
};

} // namespace

void BuildRandomProgram(CFBDDoc& doc, std::mt19937& random, int blocks)
{
    ProgramMaker(doc, random).make(blocks);
}

} // namespace kal::testfakes
