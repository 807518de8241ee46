// The simulator object built from a block of a diagram: which kind of
// object each block gives, the settings it takes over (and those the first
// series forces), and the devices and objects that drive its inputs.
#include "common/fbdwiring.h"
#include "forgetest.h"

#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pwm.h"
#include "blocks/arith/calculation.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "forge/encode.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/siminreset.h"
#include "sim/simlogic.h"
#include "sim/simoperands.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kal::testfakes;

namespace {

// A program of one PLC type with an encoder set to the same type. The doc pointer is borrowed from
// the program, so it holds only as long as that program is not replaced. Tests place blocks and
// signals in the document, wire them, and then call Build.
struct SimBench {
    CZNTProgram program;
    CFBDDoc* doc = nullptr;
    CEncode encode;

    explicit SimBench(int plcType)
    {
        // The model classes are registered ahead of the program and of the blocks made from
        // palette ids; each new bench repeats the call.
        RegisterModelClasses();
        encode.mf_SetPLCType(plcType);
        program = CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
        doc = program.mp_Fbd.get();
    }
    // The number serves three ends: device number (B3 for 3), id in the document, and vertical
    // position (3 gives 120). It must therefore be unique within a bench. The cast to T is not
    // checked at run time, so T has to match the palette id.
    template <class T = CZNTBlockItem>
    T* Block(int paletteId, unsigned number)
    {
        auto* item = static_cast<CZNTBlockItem*>(
            kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(200, 40 * int(number)), 'B', number, doc));
        EXPECT_NE(item, nullptr) << paletteId;
        return static_cast<T*>(AddBlock(*doc, item, number));
    }
    // The caller picks the id, which is set on the signal and also used as its key in the
    // document; the two must agree, because the tests expect an input's source id to be this
    // value.
    CZNTSig* Signal(unsigned letter, unsigned number, int deviceType, int kind, int id)
    {
        auto* sig = new CZNTSig(QPoint(60, 300 + 40 * int(number)), "SIGNAL", letter, number, deviceType, kind, doc);
        sig->mf_SetId(id);
        doc->mf_AddBlockItem(id, sig);
        return sig;
    }
    // Clears the error first, since one bench builds many blocks in a row and a failure must not
    // carry over into the next build. The caller owns the result, which is null when the block
    // gives no object.
    std::unique_ptr<CSimCode> Build(CZNTBlockItem* block)
    {
        encode.mui_CGError = 0;
        return std::unique_ptr<CSimCode>(encode.mfpC_EncodeSimSingleObject(block));
    }
};

TEST(SimObjectBuild, EachBlockKindGivesItsObject)
{
    SimBench b(3);
    unsigned number = 1;
    // One bench takes all the palette ids, so the running number keeps device numbers and block
    // ids apart.
    for (int id : {20300, 20301, 20302, 20303, 20304, 20305, 20306, 20307, 20308, 20309, 20310, 20311, 20312, 20313,
                   20314, 20315, 20316, 20317, 20318, 20319, 20320, 20321, 20322, 20323, 20324, 20325, 20326, 20327,
                   20328, 20329, 20330, 20331, 20400, 20401, 20402, 20403, 20404, 20405}) {
        CZNTBlockItem* block = b.Block(id, number++);
        // The logic block and the formula block get an expression of their own before the build; a
        // logic expression that is incomplete would end in an error and not in an object.
        if (block->IsA() == 302)
            static_cast<CZNTFuncBool*>(block)->mf_SetParams({{}, "4=0*1"});
        if (block->IsA() == TypeCode::Calculation)
            static_cast<CZNTFuncCalculation*>(block)->mf_SetFormula("Y=A");
        auto sim = b.Build(block);
        // Null is the right answer for this kind, so the loop moves on before the check that
        // treats null as a failure.
        if (block->IsA() == TypeCode::GSMSMS) {
            EXPECT_EQ(sim, nullptr) << "the SMS block has no simulator object";
            continue;
        }
        // Records the failure and goes on, so that one broken kind does not hide the results of
        // those after it.
        if (!sim) {
            ADD_FAILURE() << id << " type " << block->IsA() << " built nothing";
            continue;
        }
        // The formula block runs as the alternate block's kind.
        const unsigned expected = block->IsA() == TypeCode::Calculation ? 11307 : block->IsA() + 11000;
        // The object's kind is the block's type plus 11000, so type 302 gives 11302. The formula
        // block is the exception, with 11307.
        EXPECT_EQ(sim->IsA(), expected) << id << " type " << block->IsA();
        EXPECT_EQ(sim->mi_ObjectId, block->mfi_GetId());
        EXPECT_EQ(sim->mC_Output.mui_Letter, 'B');
        EXPECT_EQ(sim->mC_Output.mui_Number, block->mfui_GetDeviceNo());
        // An object's output names the block's own device, B with its number, and has no source;
        // only inputs carry one.
        EXPECT_EQ(sim->mC_Output.mi_SourceId, -1);
    }
}

// A block's settings as its object receives them; on the first series the
// time unit of the 1-to-3 coding is 100 ms and the retentive timer counts
// hours and minutes whatever the block says.
TEST(SimObjectBuild, SettingsReachTheObject)
{
    // Type 1 stands for the first series and type 3 for the second; the same values go into both,
    // and the expectations differ just where the series does.
    for (int type : {1, 3}) {
        SimBench b(type);
        const bool first = type < 3;
        // Hands the values to whichever of the listed classes the block belongs to and returns the
        // block, so the call can sit inside Build. A block of another class passes through
        // unchanged without any message, so a new kind needs its own line here. The text half of
        // the parameters stays empty.
        auto params = [](CZNTBlockItem* block, std::vector<qint64> values) {
            ZNTBlockParams p{std::move(values), {}};
            if (auto* d = dynamic_cast<CZNTFuncDelay*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncOneShot*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncFlicker*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncRetTimer*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncDelayOneShot*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncRandomOneShot*>(block)) d->mf_SetParams(p);
            if (auto* d = dynamic_cast<CZNTFuncDelayAlt*>(block)) d->mf_SetParams(p);
            return block;
        };
        // The values are on-delay, off-delay and unit. On the first series the unit 3 becomes 2,
        // while the two delays pass unchanged.
        auto delay = b.Build(params(b.Block(20302, 1), {30, 40, 3}));
        auto* d = dynamic_cast<CSimFuncDelay*>(delay.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->mi_OnDelay, 30);
        EXPECT_EQ(d->mi_OffDelay, 40);
        EXPECT_EQ(d->mi_TimeUnit, first ? 2 : 3);

        // The unit is forced upwards as well: 1 becomes 2 on the first series, so this is a fixed
        // value and not an upper limit.
        auto oneShot = b.Build(params(b.Block(20303, 2), {25, 1, 1}));
        auto* o = dynamic_cast<CSimFuncOneShot*>(oneShot.get());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->mi_Time, 25);
        EXPECT_EQ(o->mi_ClearOption, 1);
        EXPECT_EQ(o->mi_TimeUnit, first ? 2 : 1);

        // In order: on time, off time, mode, limit and unit. Mode 1 and limit 5 survive on both
        // series; the unit alone is replaced.
        auto flicker = b.Build(params(b.Block(20308, 3), {11, 12, 1, 5, 3}));
        auto* f = dynamic_cast<CSimFuncFlicker*>(flicker.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->mi_OnTime, 11);
        EXPECT_EQ(f->mi_OffTime, 12);
        EXPECT_EQ(f->mi_Mode, 1);
        EXPECT_EQ(f->mi_Limit, 5);
        EXPECT_EQ(f->mi_TimeUnit, first ? 2 : 3);

        // The values hold two pairs and then the mode. Mode 0 takes the first pair (7 and 8), mode
        // 1 the second (9 and 10). As the first series forces mode 0, the pair has to be chosen
        // after the mode is forced, or 9 and 10 would end up under mode 0.
        auto retentive = b.Build(params(b.Block(20315, 4), {7, 8, 9, 10, 1}));
        auto* r = dynamic_cast<CSimFuncRetTimer*>(retentive.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mi_Mode, first ? 0 : 1);
        EXPECT_EQ(r->mi_SetMajor, first ? 7 : 9);
        EXPECT_EQ(r->mi_SetMinor, first ? 8 : 10);

        // Delay, pulse length, unit and start option. The unit given is already 2, so one figure
        // is expected for both series.
        auto delayedShot = b.Build(params(b.Block(20326, 5), {13, 14, 2, 1}));
        auto* ds = dynamic_cast<CSimFuncDelayedOneShot*>(delayedShot.get());
        ASSERT_NE(ds, nullptr);
        EXPECT_EQ(ds->mi_Delay, 13);
        EXPECT_EQ(ds->mi_OneShot, 14);
        EXPECT_EQ(ds->mi_TimeUnit, 2);
        EXPECT_EQ(ds->mi_StartOption, 1);

        // The unit 0 must arrive as 0 on both series, so this kind is exempt from the forced unit,
        // unlike the delay, the one-shot and the flicker above.
        auto random = b.Build(params(b.Block(20325, 6), {50, 20, 0}));
        auto* rs = dynamic_cast<CSimFuncRandomOneShot*>(random.get());
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->mui_Upper, 50u);
        EXPECT_EQ(rs->mui_Lower, 20u);
        EXPECT_EQ(rs->mi_TimeUnit, 0);

        auto delayedAlt = b.Build(params(b.Block(20327, 7), {33, 2}));
        auto* da = dynamic_cast<CSimFuncDelayedAlt*>(delayedAlt.get());
        ASSERT_NE(da, nullptr);
        EXPECT_EQ(da->mi_Delay, 33);
        EXPECT_EQ(da->mi_TimeUnit, 2);

        auto* counterBlock = b.Block<CZNTFuncCounter>(20306, 8);
        // The object keeps 16 bits of the count: 0x12345 (74565) loses its top digit and arrives
        // as 0x2345 (9029).
        counterBlock->mf_SetCount(0x12345);
        auto counter = b.Build(counterBlock);
        auto* c = dynamic_cast<CSimFuncCounter*>(counter.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->mus_SetCount, 0x2345);

        auto* gainBlock = b.Block<CZNTFuncGain>(20311, 9);
        // Numerator, denominator, offset, upper and lower limit. The negative offset and lower
        // limit check that the sign survives the copy.
        gainBlock->mf_SetParams(3, 4, -5, 900, -900);
        auto gain = b.Build(gainBlock);
        auto* g = dynamic_cast<CSimFuncGain*>(gain.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->mi_Numerator, 3);
        EXPECT_EQ(g->mi_Denominator, 4);
        EXPECT_EQ(g->mi_Offset, -5);
        EXPECT_EQ(g->mi_Upper, 900);
        EXPECT_EQ(g->mi_Lower, -900);

        auto* cmpBlock = b.Block<CZNTFuncCompare>(20309, 10);
        cmpBlock->mf_SetOperator(4);
        auto cmp = b.Build(cmpBlock);
        auto* cp = dynamic_cast<CSimFuncCompare*>(cmp.get());
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->mi_Operator, 4);
        // The pulse width block is built for type 3 only, so nothing is expected of it on the
        // first series.
        if (!first) {
            auto* pwmBlock = b.Block<CZNTFuncPWM>(20317, 11);
            pwmBlock->mf_SetPeriod(77);
            auto pwm = b.Build(pwmBlock);
            auto* w = dynamic_cast<CSimFuncPulseWidMod*>(pwm.get());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->mi_Period, 77);
        }
    }
}

// Every input pin wired: bit pins from special markers M01.., word pins from
// a timer's value; each object input names the device and the object that
// drives it.
TEST(SimObjectBuild, InputsNameTheirDrivers)
{
    using Bit = std::function<const CSimDevice&(CSimCode*)>;
    using Word = std::function<const CCmpInput&(CSimCode*)>;
    // One row of the table: a palette id and, for each editor pin, a function that returns the
    // object input this pin must end up in. The functions return references into the object, so
    // they may be used only while it lives.
    struct Case {
        int paletteId;
        std::vector<std::pair<int, Bit>> bits; // editor pin, object input
        std::vector<std::pair<int, Word>> words;
    };
    // For kinds whose object derives from CSimFuncInReset, which holds both inputs, so one pair of
    // functions serves all the timers. The cast result is used without a check; a row of another
    // kind must not use it.
    auto inReset = [](int in, int reset) {
        return std::vector<std::pair<int, Bit>>{
            {in, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncInReset*>(o)->mC_In; }},
            {reset, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncInReset*>(o)->mC_Reset; }}};
    };
    // Gives the first n pins of a gate. The index is captured by value, because the functions run
    // long after the loop has ended.
    auto gate = [](int n) {
        std::vector<std::pair<int, Bit>> pins;
        for (int i = 0; i < n; ++i)
            pins.push_back({i, [i](CSimCode* o) -> const CSimDevice& {
                                // The four-input gates share one base; the two-input gate is not
                                // derived from it and is reached by the second cast.
                                if (auto* g = dynamic_cast<CSimFuncGate4*>(o)) return g->mC_In[i];
                                return dynamic_cast<CSimFuncXOR*>(o)->mC_In[i];
                            }});
        return pins;
    };
    // Pairs the given pins in order with operands A, B and C, so {1, 2} means pin 1 to A and pin 2
    // to B. The list may hold three pins at most, the size of the array below. Operand C lives in
    // CSimFuncCmp3, so a third pin is allowed just for objects of that class.
    auto operands = [](std::vector<int> pins) {
        std::vector<std::pair<int, Word>> words;
        const Word a = [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncOperands*>(o)->mC_A; };
        const Word b = [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncOperands*>(o)->mC_B; };
        const Word c = [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncCmp3*>(o)->mC_C; };
        const Word all[] = {a, b, c};
        for (size_t i = 0; i < pins.size(); ++i)
            words.push_back({pins[i], all[i]});
        return words;
    };
    // Shared by the rows that use operands(); their enable input sits in the same base as A and B
    // and comes from pin 0.
    const Bit enable = [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncOperands*>(o)->mC_Enable; };
    // Each row lists bit pins, then word pins. Pin numbers do not follow one scheme: most kinds
    // have a bit input on pin 0, but 20328 has its value there, with mode and enable on pins 1 and
    // 2, and the set count of 20307 comes last, on pin 4. The row for 20311 checks its enable pin
    // only.
    const Case cases[] = {
        {20301, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncSetReset*>(o)->mC_Set; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncSetReset*>(o)->mC_Reset; }}}, {}},
        {20302, inReset(0, 1), {}},
        {20303, inReset(0, 1), {}},
        {20305, inReset(0, 1), {}},
        {20315, inReset(0, 1), {}},
        {20325, inReset(0, 1), {}},
        {20326, inReset(0, 1), {}},
        {20327, inReset(0, 1), {}},
        {20304, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncPulse*>(o)->mC_In; }}}, {}},
        {20308, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncFlicker*>(o)->mC_In; }}}, {}},
        {20306, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncCounter*>(o)->mC_Count; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncCounter*>(o)->mC_Reset; }}}, {}},
        {20307, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncUDCounter*>(o)->mC_Up; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncUDCounter*>(o)->mC_Down; }},
                 {2, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncUDCounter*>(o)->mC_Reset; }},
                 {3, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncUDCounter*>(o)->mC_Preset; }}},
         {{4, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncUDCounter*>(o)->mC_SetCount; }}}},
        {20309, {{0, enable}}, operands({1, 2})},
        {20312, {{0, enable}}, operands({1, 2, 3})},
        {20313, {{0, enable}}, operands({1, 2, 3})},
        {20318, {{0, enable}}, operands({1, 2})},
        {20319, {{0, enable}}, operands({1, 2})},
        {20320, {{0, enable}}, operands({1, 2})},
        {20321, {{0, enable}}, operands({1, 2})},
        {20311, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncGain*>(o)->mC_Enable; }}}, {}},
        {20317, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncPulseWidMod*>(o)->mC_Enable; }}},
         {{1, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncPulseWidMod*>(o)->mC_Duty; }}}},
        {20322, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncCalculation*>(o)->mC_Enable; }}},
         {{1, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncCalculation*>(o)->mC_In[0]; }},
          {2, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncCalculation*>(o)->mC_In[1]; }},
          {3, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncCalculation*>(o)->mC_In[2]; }},
          {4, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncCalculation*>(o)->mC_In[3]; }}}},
        {20323, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncShift*>(o)->mC_Data; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncShift*>(o)->mC_Shift; }},
                 {2, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncShift*>(o)->mC_SetDev; }},
                 {3, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncShift*>(o)->mC_ResetDev; }}}, {}},
        {20300, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncBool*>(o)->mC_In[0]; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncBool*>(o)->mC_In[1]; }},
                 {2, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncBool*>(o)->mC_In[2]; }},
                 {3, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncBool*>(o)->mC_In[3]; }}}, {}},
        {20329, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncPID*>(o)->mC_Pin[0]; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncPID*>(o)->mC_Pin[1]; }},
                 {2, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncPID*>(o)->mC_Pin[2]; }}}, {}},
        {20328, {{1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncAnalogOutput*>(o)->mC_Mode; }},
                 {2, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncAnalogOutput*>(o)->mC_Enable; }}},
         {{0, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncAnalogOutput*>(o)->mC_Value; }}}},
        {20330, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncMessage*>(o)->mC_Pin0; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncMessage*>(o)->mC_Clear; }}}, {}},
        {20331, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncMessage*>(o)->mC_Pin0; }},
                 {1, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncMessage*>(o)->mC_Clear; }}}, {}},
        {20314, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncDisplay*>(o)->mC_Enable; }}},
         {{1, [](CSimCode* o) -> const CCmpInput& { return dynamic_cast<CSimFuncDisplay*>(o)->mC_Word; }}}},
        {20400, gate(4), {}},
        {20401, gate(4), {}},
        {20404, gate(4), {}},
        {20405, gate(4), {}},
        {20403, gate(2), {}},
        {20402, {{0, [](CSimCode* o) -> const CSimDevice& { return dynamic_cast<CSimFuncNOT*>(o)->mC_In; }}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh bench for each row lets every row reuse block numbers 1 and 2 and the marker ids
        // from 15001 without a clash.
        SimBench b(3);
        CZNTBlockItem* block = b.Block(c.paletteId, 2);
        // The expression names all four inputs, matching the four pins that the row wires.
        if (c.paletteId == 20300)
            static_cast<CZNTFuncBool*>(block)->mf_SetParams({{}, "4=0*1*2*3"});
        // The letters A to D stand for word pins 1 to 4, which the row expects in elements 0 to 3
        // of the object's input array.
        if (c.paletteId == 20322)
            static_cast<CZNTFuncCalculation*>(block)->mf_SetFormula("Y=A+B+C+D");
        // The timer exists in every row, even in those without word pins. Its own number is 1, so
        // the block under test takes 2.
        auto* source = b.Block(20302, 1);
        // Each bit pin gets a marker of its own, numbered one above the pin: pin 2 is driven by M3
        // with id 15003. Two crossed inputs would therefore show up in the letter, number and id
        // checks below.
        for (const auto& [pin, input] : c.bits)
            AddWire(*b.doc, b.Signal('M', unsigned(pin + 1), 0, 0, 15001 + pin), 0, block, pin);
        // All word pins hang on the same timer and its output pin 3, so the check for them
        // compares the source id alone.
        for (const auto& [pin, input] : c.words) {
            AddWire(*b.doc, source, 3, block, pin);
            block->mf_WireConnected(pin); // as the editor tells a block of its new wire
        }
        // Wiring has to be complete at this point, because the inputs are compared as the build
        // left them.
        auto sim = b.Build(block);
        // An assert, since the functions in the row dereference the object; it ends the whole
        // test, including the rows still to come.
        ASSERT_NE(sim, nullptr) << c.paletteId;
        for (const auto& [pin, input] : c.bits) {
            const CSimDevice& d = input(sim.get());
            EXPECT_EQ(d.mui_Letter, 'M') << c.paletteId << " pin " << pin;
            EXPECT_EQ(d.mui_Number, unsigned(pin + 1)) << c.paletteId << " pin " << pin;
            EXPECT_EQ(d.mi_SourceId, 15001 + pin) << c.paletteId << " pin " << pin;
        }
        for (const auto& [pin, input] : c.words)
            EXPECT_EQ(input(sim.get()).mi_SourceId, source->mfi_GetId()) << c.paletteId << " word pin " << pin;
    }
}

} // namespace
