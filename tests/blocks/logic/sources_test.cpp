// Blocks filled from a decoded program and from wizard items, through a
// scripted reader of those objects.
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "logicfakes.h"
#include "model/decodedids.h"
#include "model/services.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Any non-null pointer stands for the decoded object or wizard item; the
// reader answers with the scripted values.
const auto* const kMid = reinterpret_cast<const CMidBlockItem*>(0x10);
// Neither address may be dereferenced. The reader ignores the argument and answers from its
// values.
const auto* const kWiz = reinterpret_cast<const CWizBlockItem*>(0x20);

// The reader of a program's document; a block reads through it once it is
// served by that document.
class ScriptedReader : public CZNTLogicSourceReader, public CZNTDecodedIds {
public:
    // The services point back at this object and the document points at its services, so a reader
    // must stay where it was built; a copy would still refer to the first one.
    ScriptedReader()
    {
        services.mp_SourceReader = this;
        services.mp_DecodedIds = this;
        doc.mf_SetServices(&services);
    }
    // Has to come before a copy from a decoded object or wizard item, as the block finds the
    // reader through its document.
    template <class Block> void serve(Block& block) { block.mf_SetDocument(&doc); }
    // The controller type of the program the served blocks belong to.
    void setControllerType(int type) { doc.controllerType = type; }
    bool mfb_ReadMid(const CMidBlockItem*, ZNTSourceValues& out) override
    {
        out = values;
        return true;
    }
    // The rules are raw pointers and the block that receives them becomes their owner. Clearing
    // the list keeps a second read from giving the same objects to another block.
    bool mfb_ReadWiz(const CWizBlockItem*, ZNTSourceValues& out) override
    {
        out = values;
        values.rules.clear(); // handed over once
        return true;
    }
    int mfi_GetObjectId(const CMidBlockItem*) override { return 1; }
    ZNTSourceValues values;

private:
    // Declared before the document, so it is destroyed after it and the document's pointer stays
    // valid to the end.
    CZNTServices services;
    FakeFbdDoc doc;
};

} // namespace

TEST(LogicSources, TimeUnitsOfADecodedProgramFollowTheControllerType)
{
    AppStateGuard guard;
    ScriptedReader reader;
    struct Case {
        int type;
        unsigned delayUnit, oneShotUnit, flickerUnit;
    };
    // Type 1 gives unit 2 to all three blocks, whatever was decoded. Type 5 takes the decoded
    // units, which are 3, 1 and 3 below.
    for (const Case& c : {Case{1, 2, 2, 2}, Case{5, 3, 1, 3}}) {
        SCOPED_TRACE(c.type);
        reader.setControllerType(c.type);
        // On delay 0 and off delay 40 make this an off delay, which the icon name has to follow.
        reader.values.values = {0, 40, 3};
        CZNTFuncDelay delay;
        reader.serve(delay);
        delay.mf_CopyFromMid(kMid, 0);
        EXPECT_EQ(delay.mfui_GetOffDelay(), 40u);
        EXPECT_EQ(delay.mfui_GetTimeUnit(), c.delayUnit);
        EXPECT_EQ(delay.mfC_GetIconLogicalName(), QByteArray("OFF DELAY"));

        reader.values.values = {25, 1, 1};
        CZNTFuncOneShot shot;
        reader.serve(shot);
        shot.mf_CopyFromMid(kMid, 0);
        EXPECT_EQ(shot.mf_GetParams(), (ZNTBlockParams{{25, 1, c.oneShotUnit}, {}}));

        reader.values.values = {3, 4, 1, 6, 3};
        CZNTFuncFlicker flicker;
        reader.serve(flicker);
        flicker.mf_CopyFromMid(kMid, 0);
        EXPECT_EQ(flicker.mf_GetParams(), (ZNTBlockParams{{3, 4, 1, 6, c.flickerUnit}, {}}));

        // The second-series-only timers take their unit in every case.
        reader.values.values = {80, 0};
        CZNTFuncDelayAlt alt;
        reader.serve(alt);
        alt.mf_CopyFromMid(kMid, 0);
        EXPECT_EQ(alt.mf_GetParams(), (ZNTBlockParams{{80, 0}, {}}));

        reader.values.values = {1, 1};
        CZNTFuncSetReset latch;
        reader.serve(latch);
        latch.mf_CopyFromMid(kMid, 0);
        // Both decoded values are 1, but the output signal is taken from controller type 3 on;
        // type 1 leaves it at 0.
        EXPECT_EQ(latch.mfb_GetOutputSignal(), c.type >= 3 ? 1 : 0);
    }
}

TEST(LogicSources, RetentiveTimerTakesThePairOfTheDecodedMode)
{
    ScriptedReader reader;
    CZNTFuncRetTimer timer;
    reader.serve(timer);
    reader.values.values = {12, 30, 1};
    // Mode 1 sends 12 and 30 to the second pair, and the first keeps its defaults 1 and 0.
    timer.mf_CopyFromMid(kMid, 0);
    EXPECT_EQ(timer.mf_GetParams(), (ZNTBlockParams{{1, 0, 12, 30, 1}, {}}));
    reader.values.values = {7, 45, 0};
    // The same timer is used again on purpose: mode 0 fills the first pair with 7 and 45 and must
    // leave 12 and 30 from the first copy alone.
    timer.mf_CopyFromMid(kMid, 0);
    EXPECT_EQ(timer.mf_GetParams(), (ZNTBlockParams{{7, 45, 12, 30, 0}, {}}));
}

TEST(LogicSources, BooleanExpressionOfADecodedProgram)
{
    ScriptedReader reader;
    CZNTFuncBool block;
    reader.serve(block);
    reader.values.expression = "4=0+1";
    block.mf_CopyFromMid(kMid, 0);
    EXPECT_EQ(block.mfC_GetLogicalExp(), QByteArray("4=0+1"));
    EXPECT_EQ(block.mfC_GetIconLogicalName(), QByteArray("OR"));
    // A read-back text longer than the buffers is damaged: not taken.
    reader.values.expression = "4=" + QByteArray(120, '0');
    block.mf_CopyFromMid(kMid, 0);
    // The refused text has 122 characters. The expression taken before it has to stay, rather than
    // being cut or emptied.
    EXPECT_EQ(block.mfC_GetLogicalExp(), QByteArray("4=0+1"));
}

TEST(LogicSources, WizardItems)
{
    ScriptedReader reader;
    CZNTFuncBool block;
    reader.serve(block);
    // A rule already in the block shows that the wizard's rules replace the list: one is left
    // afterwards, not two.
    block.mfpC_GetRules().append(new CRule);
    auto* rule = new CRule;
    rule->SetTargetState(1);
    reader.values.expression = "!4=0*1";
    reader.values.rules = {rule};
    block.mf_CopyFromWiz(kWiz);
    EXPECT_EQ(block.mfC_GetLogicalExp(), QByteArray("!4=0*1"));
    ASSERT_EQ(block.mfpC_GetRules().size(), 1);
    EXPECT_EQ(block.mfpC_GetRules()[0], rule); // the item's own object, owned by the block now
    EXPECT_EQ(block.mfC_GetIconLogicalName(), QByteArray("BOOLEAN")); // not derived here

    // Starts from empty values so that nothing of the Boolean item reaches the next blocks.
    reader.values = {};
    reader.values.values = {15, 4};
    CZNTFuncDelay delay;
    reader.serve(delay);
    // The wizard item gives two values and no unit, so the unit set here must outlast the copy.
    delay.mf_SetTimeUnit(3);
    delay.mf_CopyFromWiz(kWiz);
    EXPECT_EQ(delay.mf_GetParams(), (ZNTBlockParams{{15, 4, 3}, {}}));

    CZNTFuncRandomOneShot random; // from a flicker item's on and off time
    reader.serve(random);
    random.mf_CopyFromWiz(kWiz);
    EXPECT_EQ(random.mf_GetParams(), (ZNTBlockParams{{15, 4, 1}, {}}));

    CZNTFuncCounter counter;
    reader.serve(counter);
    counter.mf_CopyFromWiz(kWiz);
    // The counter takes the first value and ignores the 4 that follows.
    EXPECT_EQ(counter.mfui_GetCount(), 15u);

    // Without a program's reader only the base part is copied.
    CZNTFuncCounter untouched;
    untouched.mf_CopyFromWiz(kWiz);
    EXPECT_EQ(untouched.mfui_GetCount(), 1u);
}

TEST(LogicCopies, WhatAPartnerCopyCarries)
{
    AppStateGuard guard;
    {
        CZNTFuncRandomOneShot a, b;
        a.mf_SetParams({{40, 50, 2}, {}});
        int current = 3, drawn = 30;
        a.mf_SetCurrentValues(current, drawn);
        b.mf_Copy(&a);
        // The copy has unit 1, its default, although the source has 2. The current value is
        // carried over, but the drawn time is not and stays 0.
        EXPECT_EQ(b.mf_GetParams(), (ZNTBlockParams{{40, 50, 1}, {}})); // the unit stays
        int copied = 0;
        b.mf_GetCurrentValues(copied);
        EXPECT_EQ(copied, 3);
        EXPECT_EQ(b.mfi_GetDrawnTime(), 0);
        EXPECT_TRUE(b.mfb_IsEqual(&a, 0)); // the unit is not compared
    }
    {
        CZNTFuncFlicker a, b;
        a.mf_SetParams({{2, 3, 1, 4, 3}, {}});
        unsigned on = 1, off = 2, count = 3;
        a.mf_SetCurrentValues(on, off, count);
        b.mf_Copy(&a);
        EXPECT_EQ(b.mf_GetParams(), a.mf_GetParams());
        unsigned x = 0, y = 0, z = 0;
        b.mf_GetCurrentValues(x, y, z);
        EXPECT_EQ(std::make_tuple(x, y, z), std::make_tuple(1u, 2u, 3u));
        // Units 3 and 2 make two otherwise equal flickers differ, unlike the random one-shot
        // above.
        b.mf_SetTimeUnit(2);
        EXPECT_FALSE(b.mfb_IsEqual(&a, 0)); // the unit is compared
    }
    {
        CZNTFuncOneShot a, b;
        a.mf_SetParams({{9, 1, 3}, {}});
        a.mf_SetCurrentValues(4);
        b.mf_Copy(&a);
        EXPECT_EQ(b.mf_GetParams(), a.mf_GetParams());
        int current = 0;
        b.mf_GetCurrentValues(current);
        EXPECT_EQ(current, 4);
    }
    {
        CZNTFuncDelayAlt a, b;
        a.mf_SetParams({{70, 2}, {}});
        b.mf_Copy(&a);
        // The delay of 70 is carried over and the unit is not: the copy keeps its default 1 and
        // still counts as equal.
        EXPECT_EQ(b.mf_GetParams(), (ZNTBlockParams{{70, 1}, {}}));
        EXPECT_TRUE(b.mfb_IsEqual(&a, 0));
    }
    {
        CZNTFuncSetReset a, b;
        a.mf_SetParams({{0, 1}, {}});
        b.mf_Copy(&a);
        EXPECT_EQ(b.mf_GetParams(), a.mf_GetParams());
        b.mf_SetParams({{0, 0}, {}});
        EXPECT_FALSE(b.mfb_IsEqual(&a, 0));
    }
    {
        CZNTFuncRetTimer a, b;
        a.mf_SetParams({{3, 4, 5, 6, 1}, {}});
        a.mf_SetCurrentValues(7, 8);
        b.mf_Copy(&a);
        EXPECT_EQ(b.mf_GetParams(), a.mf_GetParams());
        unsigned first = 0, second = 0;
        b.mf_GetCurrentValues(first, second);
        EXPECT_EQ(std::make_pair(first, second), std::make_pair(7u, 8u));
        // Only the hours:minutes pair is compared.
        b.mf_SetParams({{3, 4, 9, 9, 0}, {}});
        EXPECT_TRUE(b.mfb_IsEqual(&a, 0));
        // Changing the 4 of the first pair to 5 is enough to make the timers differ, even with the
        // second pair and the mode equal again.
        b.mf_SetParams({{3, 5, 5, 6, 1}, {}});
        EXPECT_FALSE(b.mfb_IsEqual(&a, 0));
    }
    {
        // Another kind of block: only the base part.
        CZNTFuncCounter counter;
        CZNTFuncDelay delay;
        counter.mf_SetCommentInfo("Tank", 1, 1, 1);
        delay.mf_Copy(&counter);
        EXPECT_EQ(delay.mfC_GetComment(), QByteArray("Tank"));
        // These are the delay's own defaults; a counter has nothing to give beyond the base part.
        EXPECT_EQ(delay.mf_GetParams(), (ZNTBlockParams{{1, 1, 2}, {}}));
        EXPECT_FALSE(delay.mfb_IsEqual(&counter, 0));
    }
}

// A dialog or a decoded object that gives too few values leaves the whole
// block as it was; a full list is taken in the block's own order.
TEST(LogicCopies, ParameterListsTakenWholeOrNotAtAll)
{
    AppStateGuard guard;
    ScriptedReader reader;
    // Each block comes in freshly built, so before holds the defaults of its class. That lets the
    // same value serve for the second object, fromMid, which is default-built as well.
    auto check = [&reader](auto block, std::vector<qint64> full, std::vector<qint64> decoded) {
        SCOPED_TRACE(block.IsA());
        const ZNTBlockParams before = block.mf_GetParams();
        // One value short: a delay given {5, 6} must stay at {1, 1, 2} rather than take the two it
        // got. For the counter and the pulse the short list is empty.
        block.mf_SetParams({std::vector<qint64>(full.begin(), full.end() - 1), {}});
        EXPECT_EQ(block.mf_GetParams(), before);
        block.mf_SetParams({full, {}});
        EXPECT_EQ(block.mf_GetParams().values, full);

        decltype(block) fromMid;
        reader.serve(fromMid);
        reader.values.values = std::vector<qint64>(decoded.begin(), decoded.end() - 1);
        fromMid.mf_CopyFromMid(kMid, 0);
        EXPECT_EQ(fromMid.mf_GetParams(), before);
        reader.values.values = decoded;
        fromMid.mf_CopyFromMid(kMid, 0);
        // The decoded list must come back in full and in the same order, the unit included, which
        // needs the second-series controller type set below.
        EXPECT_EQ(fromMid.mf_GetParams().values, decoded);
    };
    reader.setControllerType(3); // second series: the decoded unit is taken too
    check(CZNTFuncCounter(), {7}, {8});
    check(CZNTFuncDelay(), {5, 6, 3}, {7, 8, 1});
    check(CZNTFuncOneShot(), {5, 1, 3}, {6, 0, 1});
    check(CZNTFuncFlicker(), {5, 6, 1, 9, 3}, {4, 3, 2, 1, 1});
    check(CZNTFuncDelayAlt(), {12, 3}, {13, 2});
    check(CZNTFuncDelayOneShot(), {12, 13, 3, 1}, {14, 15, 2, 0});
    check(CZNTFuncRandomOneShot(), {40, 20, 3}, {41, 21, 2});
    check(CZNTFuncPulse(), {2}, {0});
    check(CZNTFuncSetReset(), {0, 1}, {0, 1});
}
