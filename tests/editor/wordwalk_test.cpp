// The word walk over programs built here: which word inputs a removed wire
// tells, in what order and how often, across user functions, their
// sub-sheets and branches; and that damaged programs end the walk.
#include "editor/diagramrules.h"
#include "common/testservices.h"
#include "editor/wordwalk.h"
#include "editor/undobuffer.h"

#include "common/wordprogram.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/timerows.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kal::testfakes::Recorder;
using kal::testfakes::TimeSwitch;
using kal::testfakes::Told;

class WordWalk : public ::testing::Test, protected kal::testfakes::WordProgram {
protected:
    Told removed(CZNTConnect* w)
    {
        log.clear();
        CZNTWordWalk(&doc, false).mf_StartFromWire(w);
        return log;
    }
    static std::pair<int, int> at(const CZNTBlockItem* b, int pin) { return {b->mfi_GetId(), pin}; }
};

TEST_F(WordWalk, AWireWithoutBranchesTellsItsEndOnly)
{
    Recorder* a = block(0);
    Recorder* b = block(0);
    EXPECT_EQ(removed(wire(a, 1, b, 0)), (Told{at(b, 0)}));
}

TEST_F(WordWalk, ABlockReachedByABranchIsToldTwice)
{
    Recorder* a = block(0);
    Recorder* b = block(0);
    Recorder* c = block(0);
    CZNTConnect* w = wire(a, 1, b, 0);
    branch(w, c, 0);
    EXPECT_EQ(removed(w), (Told{at(c, 0), at(c, 0), at(b, 0)}));
}

// Into a user function's word input: the block reading it inside, and the
// blocks on the branches there.
// A changed sub-sheet: the word blocks its input icon feeds, on the wire
// and its branches, are told their wire is back; an unfed input reaches none.
TEST_F(WordWalk, AChangedSubSheetReconnectsTheWordBlocksItsFedInputReaches)
{
    CZNTEditorDiagramRules rules;
    TestServices program({&doc});
    program.services.mp_DiagramRules = &rules;
    for (bool fed : {true, false}) {
        Recorder* source = block(0);
        CZNTUserFunc* uf = userFunc(0);
        const int sheet = int(uf->mfui_GetDeviceNo());
        Recorder* inner = block(sheet);
        Recorder* side = block(sheet);
        CZNTConnect* in = wire(icon(uf, 1), 0, inner, 0);
        branch(in, side, 0);
        if (fed)
            wire(source, 1, uf, 1);
        log.clear();
        in->UpdateUserFunc(uf);
        const Told expected = fed ? Told{{-side->mfi_GetId(), 0}, {-side->mfi_GetId(), 0}, {-inner->mfi_GetId(), 0}} : Told{};
        EXPECT_EQ(log, expected) << fed;
    }
}

// Undoing the delete of a wire into a user function's word input tells
// the blocks inside that their wire is back.
TEST_F(WordWalk, UndoingTheDeleteOfAWireIntoAUserFunctionReachesTheBlocksInside)
{
    Recorder* source = block(0);
    CZNTUserFunc* uf = userFunc(0);
    const int sheet = int(uf->mfui_GetDeviceNo());
    Recorder* inner = block(sheet);
    wire(icon(uf, 1), 0, inner, 0);
    CZNTConnect* feed = wire(source, 1, uf, 1);
    doc.mf_RemoveConnectObj(feed->mfi_GetId());
    feed->mf_ResetConnectPin();
    CZNTUndoBuffer buffer;
    buffer.mf_Clear(&doc);
    buffer.mf_AddDeletedObject(feed);
    log.clear();
    buffer.mf_Undo(0);
    EXPECT_NE(std::find(log.begin(), log.end(), std::pair{-inner->mfi_GetId(), 0}), log.end());
}

TEST_F(WordWalk, AWireIntoAUserFunctionTellsTheBlocksInside)
{
    Recorder* source = block(0);
    CZNTUserFunc* uf = userFunc(0);
    const int sheet = int(uf->mfui_GetDeviceNo());
    Recorder* inner = block(sheet);
    Recorder* side = block(sheet);
    CZNTConnect* in = wire(icon(uf, 1), 0, inner, 0);
    branch(in, side, 0);
    EXPECT_EQ(removed(wire(source, 1, uf, 1)), (Told{at(side, 0), at(side, 0), at(inner, 0)}));
}

// From an inner word output out to the parent's consumers and branches.
TEST_F(WordWalk, AnInnerOutputReachesTheParentsConsumers)
{
    CZNTUserFunc* uf = userFunc(0);
    const int sheet = int(uf->mfui_GetDeviceNo());
    Recorder* inner = block(sheet);
    Recorder* consumer = block(0);
    Recorder* other = block(0);
    CZNTConnect* out = wire(uf, 3, consumer, 0);
    branch(out, other, 0);
    CZNTConnect* w = wire(inner, 1, icon(uf, 3), 0);
    EXPECT_EQ(removed(w), (Told{at(other, 0), at(other, 0), at(consumer, 0)}));
}

// Inside a function, a branch of the input's wire passes the value straight
// to the function's output, whose wire outside has a branch of its own: the
// blocks on both wires outside are told, not only the wire's end.
TEST_F(WordWalk, AValuePassedThroughABranchInsideReachesTheBranchesOutside)
{
    Recorder* source = block(0);
    CZNTUserFunc* uf = userFunc(0);
    Recorder* inner = block(int(uf->mfui_GetDeviceNo()));
    branch(wire(icon(uf, 1), 0, inner, 0), icon(uf, 3), 0);
    Recorder* consumer = block(0);
    Recorder* other = block(0);
    branch(wire(uf, 3, consumer, 0), other, 0);
    EXPECT_EQ(removed(wire(source, 1, uf, 1)), (Told{at(other, 0), at(other, 0), at(consumer, 0), at(inner, 0)}));
}

// A function inside a function is crossed down and back up.
TEST_F(WordWalk, NestedFunctionsAreCrossedBothWays)
{
    Recorder* source = block(0);
    CZNTUserFunc* outer = userFunc(0);
    const int outerSheet = int(outer->mfui_GetDeviceNo());
    CZNTUserFunc* inner = userFunc(outerSheet);
    const int innerSheet = int(inner->mfui_GetDeviceNo());
    Recorder* deep = block(innerSheet);
    wire(icon(outer, 1), 0, inner, 1);
    wire(icon(inner, 1), 0, deep, 0);
    EXPECT_EQ(removed(wire(source, 1, outer, 1)), (Told{at(deep, 0)}));

    Recorder* consumer = block(0);
    wire(outer, 3, consumer, 0);
    wire(inner, 3, icon(outer, 3), 0);
    EXPECT_EQ(removed(wire(deep, 1, icon(inner, 3), 0)), (Told{at(consumer, 0)}));
}

// A block that the first series does not know goes with the change of
// controller: the word inputs it fed, inside a user function and on a
// branch, forget their source once each.
TEST_F(WordWalk, RemovingOneBlockTellsTheInputsItFedInsideUserFunctions)
{
    // The walk itself, whether or not the document has a window.
    class Walking : public CZNTEditorDiagramRules {
        void mf_WordWireRemoved(CFBDDoc& d, CZNTConnect* w) override { CZNTWordWalk(&d, false).mf_StartFromWire(w); }
    } rules;
    TestServices program({&doc});
    program.services.mp_DiagramRules = &rules;
    Recorder* doomed = block(0, TypeCode::DelayAlt);
    CZNTUserFunc* uf = userFunc(0);
    Recorder* inner = block(int(uf->mfui_GetDeviceNo()), TypeCode::Compare);
    wire(icon(uf, 1), 0, inner, 0);
    Recorder* side = block(0, TypeCode::Compare);
    branch(wire(doomed, 1, uf, 1), side, 0);
    const int doomedId = doomed->mfi_GetId();
    log.clear();
    doc.mf_DeleteRK1Blocks();

    EXPECT_EQ(log, (Told{at(side, 0), at(side, 0), at(inner, 0)}));
    EXPECT_EQ(doc.mfpC_GetBlockItem(doomedId), nullptr);
    EXPECT_TRUE(uf->mfpC_GetPinObj(1)->mfb_IsPinVacant());
}

// A removed block fed a function whose sheet passes the value on, through
// a branch, into a second function inside: the blocks on the branches
// inside that one forget their source too.
TEST_F(WordWalk, RemovingOneBlockReachesTheBranchesInsideAFunctionOnABranchInside)
{
    CZNTEditorDiagramRules rules;
    TestServices program({&doc});
    program.services.mp_DiagramRules = &rules;
    Recorder* doomed = block(0, TypeCode::DelayAlt);
    CZNTUserFunc* outer = userFunc(0);
    const int outerSheet = int(outer->mfui_GetDeviceNo());
    Recorder* reader = block(outerSheet, TypeCode::Compare);
    CZNTUserFunc* inner = userFunc(outerSheet);
    const int innerSheet = int(inner->mfui_GetDeviceNo());
    branch(wire(icon(outer, 1), 0, reader, 0), inner, 1);
    Recorder* deep = block(innerSheet, TypeCode::Compare);
    Recorder* side = block(innerSheet, TypeCode::Compare);
    branch(wire(icon(inner, 1), 0, deep, 0), side, 0);
    wire(doomed, 1, outer, 1);
    log.clear();
    doc.mf_DeleteRK1Blocks();
    EXPECT_EQ(log, (Told{at(side, 0), at(side, 0), at(deep, 0), at(reader, 0)}));
}

// Through two functions that only pass the value on into a third: the
// walk comes out of the second one's sheet by following its output icon,
// and a block on a branch inside the third is told three times.
TEST_F(WordWalk, ABlockOnABranchBehindAFollowIsToldThreeTimes)
{
    Recorder* source = block(0);
    CZNTUserFunc* first = userFunc(0);
    wire(icon(first, 1), 0, icon(first, 3), 0);
    CZNTUserFunc* second = userFunc(0);
    wire(icon(second, 1), 0, icon(second, 3), 0);
    wire(first, 3, second, 1);
    CZNTUserFunc* third = userFunc(0);
    const int sheet = int(third->mfui_GetDeviceNo());
    Recorder* reader = block(sheet);
    Recorder* side = block(sheet);
    branch(wire(icon(third, 1), 0, reader, 0), side, 0);
    wire(second, 3, third, 1);
    EXPECT_EQ(removed(wire(source, 1, first, 1)), (Told{at(side, 0), at(side, 0), at(side, 0), at(reader, 0)}));
}

// A function that passes its value straight through feeds itself, and a
// branch of that loop enters a second pass-through function on its way
// into a third. Climbing out of the loop meets the third one's input a
// second time: the climb ends there and the walk ends at that function,
// not at the branch's own end. The same branch met on the way out of the
// loop's sheet ends there as well, telling nothing.
TEST_F(WordWalk, AFollowThatMeetsAnEnteredInputEndsAtThatFunction)
{
    CZNTUserFunc* loop = userFunc(0);
    wire(icon(loop, 1), 0, icon(loop, 3), 0);
    CZNTUserFunc* pass = userFunc(0);
    wire(icon(pass, 1), 0, icon(pass, 3), 0);
    CZNTUserFunc* last = userFunc(0);
    wire(pass, 3, last, 1);
    CZNTConnect* back = wire(loop, 3, loop, 1);
    branch(back, pass, 1);
    Told told;
    CZNTWordWalk(&doc, false, &told).mf_StartFromWire(back);
    EXPECT_EQ(told, (Told{at(last, 1), at(last, 1), at(pass, 1), at(last, 1)}));
}

TEST_F(WordWalk, AnUnwiredPinIconInsideEndsAtTheFunction)
{
    Recorder* source = block(0);
    CZNTUserFunc* uf = userFunc(0);
    Told told;
    CZNTWordWalk(&doc, false, &told).mf_StartFromWire(wire(source, 1, uf, 1));
    EXPECT_EQ(told, (Told{at(uf, 1)}));
}

// A function whose output feeds its own input, and branches that meet
// again: the walk ends.
TEST_F(WordWalk, AFunctionWiredToItselfEnds)
{
    CZNTUserFunc* uf = userFunc(0);
    const int sheet = int(uf->mfui_GetDeviceNo());
    Recorder* inner = block(sheet);
    Recorder* other = block(0);
    CZNTConnect* loop = wire(uf, 3, uf, 1);
    branch(loop, other, 0);
    wire(icon(uf, 1), 0, inner, 0);
    wire(inner, 1, icon(uf, 3), 0);
    const Told told = removed(loop);
    EXPECT_FALSE(told.empty());
    EXPECT_LT(told.size(), 20u);
    const Told again = removed(doc.mfpC_GetConnectObj(inner->mfpC_GetPinObj(1)->mfi_GetWireId()));
    EXPECT_FALSE(again.empty());
    EXPECT_LT(again.size(), 20u);
}

TEST_F(WordWalk, ConnectedModeTellsTheSameInputsAsConnected)
{
    Recorder* a = block(0);
    Recorder* b = block(0);
    CZNTConnect* w = wire(a, 1, b, 0);
    log.clear();
    CZNTWordWalk(&doc, true).mf_StartFromWire(w);
    EXPECT_EQ(log, (Told{{-b->mfi_GetId(), 0}}));
}

// The rules' questions over small programs: where a word value really
// comes from, and whether it reaches a gain block or a block that reads it.
TEST_F(WordWalk, TheRealSourceDecidesTheGainAndTimeSwitchRules)
{
    Recorder* signal = block(0, TypeCode::Sig);
    Recorder* addition = block(0);
    Recorder* timeSwitch = block(0, TypeCode::RTC);
    CZNTUserFunc* throughSwitch = userFunc(0);
    wire(block(int(throughSwitch->mfui_GetDeviceNo()), TypeCode::RTC), 1, icon(throughSwitch, 3), 0);
    CZNTUserFunc* unwired = userFunc(0);
    CZNTUserFunc* passing = userFunc(0);
    wire(icon(passing, 1), 0, icon(passing, 3), 0);
    wire(signal, 1, passing, 1);
    struct Case {
        const char* what;
        CZNTBlockItem* source;
        int pin;
        int gainSignal, notTimeSwitch;
    };
    const Case cases[] = {
        {"input signal", signal, 1, 1, 1},
        {"addition", addition, 1, 0, 1},
        {"time switch", timeSwitch, 1, 0, 0},
        {"time switch inside a function", throughSwitch, 3, 0, 0},
        {"unwired inner output", unwired, 3, 1, 1},
        {"signal passed through a function", passing, 3, 1, 1},
    };
    for (const Case& c : cases) {
        CZNTWordWalk walk(&doc, false);
        EXPECT_EQ(walk.mfb_IsGainSourceSignal(c.source, c.pin), c.gainSignal) << c.what;
        EXPECT_EQ(walk.mfb_IsNonRTCWordSource(c.source, c.pin), c.notTimeSwitch) << c.what;
    }
}

TEST_F(WordWalk, AValueEntersAFunctionTowardsAGainOrAReader)
{
    CZNTUserFunc* toGain = userFunc(0);
    const int gainSheet = int(toGain->mfui_GetDeviceNo());
    CZNTConnect* first = wire(icon(toGain, 1), 0, block(gainSheet), 0);
    branch(first, block(gainSheet, TypeCode::Gain), 0);

    CZNTUserFunc* toDisplays = userFunc(0);
    const int displaySheet = int(toDisplays->mfui_GetDeviceNo());
    CZNTConnect* shown = wire(icon(toDisplays, 1), 0, block(displaySheet, TypeCode::Display), 0);
    branch(shown, block(displaySheet, TypeCode::Display), 0);

    CZNTUserFunc* toReader = userFunc(0);
    const int readerSheet = int(toReader->mfui_GetDeviceNo());
    CZNTConnect* shownFirst = wire(icon(toReader, 1), 0, block(readerSheet, TypeCode::Display), 0);
    branch(shownFirst, block(readerSheet), 0);

    struct Case {
        const char* what;
        int id;
        int gain, consumer;
    };
    const Case cases[] = {
        {"gain on the second branch", toGain->mfi_GetId(), 1, 1},
        {"displays only", toDisplays->mfi_GetId(), 0, 0},
        {"a display, then an addition", toReader->mfi_GetId(), 0, 1},
        {"no such block", 4711, 1, 0},
    };
    for (const Case& c : cases) {
        CZNTWordWalk walk(&doc, false);
        EXPECT_EQ(walk.mfb_WordNetReachesGain(c.id, 1), c.gain) << c.what;
        EXPECT_EQ(walk.mfb_WordNetReachesConsumer(c.id, 1), c.consumer) << c.what;
    }
}

// A function whose output feeds its own input: every question ends.
TEST_F(WordWalk, TheQuestionsEndOnALoopThroughAFunction)
{
    CZNTUserFunc* uf = userFunc(0);
    wire(icon(uf, 1), 0, icon(uf, 3), 0);
    wire(uf, 3, uf, 1);
    CZNTWordWalk walk(&doc, false);
    EXPECT_EQ(walk.mfb_IsGainSourceSignal(uf, 3), 1);
    EXPECT_EQ(walk.mfb_IsNonRTCWordSource(uf, 3), 1);
    EXPECT_EQ(walk.mfb_WordNetReachesGain(uf->mfi_GetId(), 1), 0);
    EXPECT_EQ(walk.mfb_WordNetReachesConsumer(uf->mfi_GetId(), 1), 1);
}

// The questions asked while a wire is drawn, over values that cross user
// functions: where they really come from and where they really go.
TEST_F(WordWalk, TheDrawingRulesFollowValuesThroughUserFunctions)
{
    Recorder* signal = block(0, TypeCode::Sig);
    Recorder* addition = block(0);
    CZNTUserFunc* passing = userFunc(0); // its input icon wired straight to its output icon
    wire(icon(passing, 1), 0, icon(passing, 3), 0);
    wire(signal, 1, passing, 1);
    CZNTUserFunc* unwired = userFunc(0);
    CZNTUserFunc* toGain = userFunc(0);
    Recorder* innerGain = block(int(toGain->mfui_GetDeviceNo()), TypeCode::Gain);
    wire(icon(toGain, 1), 0, innerGain, 0);
    // Inside: the input icon feeds a display first, a compare on a branch.
    CZNTUserFunc* shown = userFunc(0);
    const int shownSheet = int(shown->mfui_GetDeviceNo());
    Recorder* innerDisplay = block(shownSheet, TypeCode::Display);
    branch(wire(icon(shown, 1), 0, innerDisplay, 0), block(shownSheet, TypeCode::Compare), 0);
    CZNTUserFunc* displayOnly = userFunc(0);
    wire(icon(displayOnly, 1), 0, block(int(displayOnly->mfui_GetDeviceNo()), TypeCode::Display), 0);
    CZNTUserFunc* loop = userFunc(0); // output wired back to its own input
    wire(icon(loop, 1), 0, icon(loop, 3), 0);
    wire(loop, 3, loop, 1);

    struct Source {
        const char* what;
        CZNTBlockItem* block;
        int pin;
        bool gainValid, notTimeSwitch;
    };
    const Source sources[] = {
        {"input signal", signal, 1, true, true},
        {"addition", addition, 1, false, true},
        {"time switch", timeSwitch(0), 1, false, false},
        {"input signal through a function", passing, 3, true, true},
        {"unwired inner output", unwired, 3, true, true},
        {"a function fed by itself", loop, 3, true, true},
    };
    for (const Source& c : sources) {
        CZNTWordWalk walk(&doc, false);
        walk.mf_SetTraceStart(c.block, c.pin);
        EXPECT_EQ(walk.mfb_IsGainSourceSignal(c.block, c.pin) != 0, c.gainValid) << c.what;
        EXPECT_EQ(walk.mfb_IsNonRTCWordSource(c.block, c.pin) != 0, c.notTimeSwitch) << c.what;
    }

    struct Sink {
        const char* what;
        int id;
        bool gain, consumer;
    };
    const Sink sinks[] = {
        {"gain", innerGain->mfi_GetId(), true, true},
        {"gain inside a function", toGain->mfi_GetId(), true, true},
        {"display first, compare on a branch", shown->mfi_GetId(), false, true},
        {"displays only", displayOnly->mfi_GetId(), false, false},
        {"a function fed by itself", loop->mfi_GetId(), false, false},
        {"no such block", 4711, true, false},
    };
    for (const Sink& c : sinks) {
        CZNTWordWalk walk(&doc, false);
        EXPECT_EQ(walk.mfb_ReachesGain(c.id, 1), c.gain) << c.what;
        EXPECT_EQ(walk.mfb_ReachesWordConsumer(c.id, 1), c.consumer) << c.what;
    }
}

// A time switch may feed a display only when it has a row, also when the
// display stands inside a user function.
TEST_F(WordWalk, ADisplayNeedsATimeSwitchWithRows)
{
    CZNTUserFunc* shows = userFunc(0);
    Recorder* innerDisplay = block(int(shows->mfui_GetDeviceNo()), TypeCode::Display);
    wire(icon(shows, 1), 0, innerDisplay, 0);
    Recorder* display = block(0, TypeCode::Display);
    Recorder* compare = block(0, TypeCode::Compare);
    struct Case {
        const char* what;
        int rows;
        CZNTBlockItem* to;
        int toPin;
        bool allowed;
    };
    const Case cases[] = {
        {"no rows to a display", 0, display, 0, false},
        {"one row to a display", 1, display, 0, true},
        {"no rows to a compare", 0, compare, 0, true},
        {"no rows to a display inside a function", 0, shows, 1, false},
    };
    for (const Case& c : cases) {
        TimeSwitch* rtc = timeSwitch(c.rows);
        CZNTWordWalk walk(&doc, false);
        EXPECT_EQ(walk.mfb_TimeSwitchToDisplayAllowed(rtc, 1, c.to, c.toPin), c.allowed) << c.what;
        EXPECT_EQ(walk.mfb_TimeSwitchToDisplayAllowed(c.to, c.toPin, rtc, 1), c.allowed) << c.what << ", drawn back";
    }
    CZNTWordWalk walk(&doc, false);
    EXPECT_EQ(walk.mfpC_GetActualBlock(compare, 0), compare);
    EXPECT_EQ(walk.mfpC_GetActualBlock(shows, 1), innerDisplay);
    EXPECT_EQ(walk.mfpC_GetActualBlock(icon(shows, 3), 0), icon(shows, 3)) << "an unwired output icon stays";
}

} // namespace
