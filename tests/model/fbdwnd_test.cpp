/*
 * Checks how a diagram sheet lays out, numbers, grows, shrinks and renumbers its input and output
 * slots, and how it keeps the state of its window. A sheet comes from the fake document, which
 * also holds the block items by id, the wires and the settings that the sheet consults, so a test
 * prepares those before the call that reads them. Slots, their items, wire ends and the pin order
 * refer to each other by id, and much of the checking is that they still agree after a change.
 * Views and frames are attached by hand and have to be detached before they go out of scope.
 */
#include "gridofffixture.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/grid.h"
#include "model/register.h"
#include "sheetfakes.h"

#include <gtest/gtest.h>

namespace {

// The reference fbd is bound to a member of program, so program must stay declared before it.
class SheetFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        mf_GridOff(program.fbd);
        mf_GridOff(program.hmi);
    }

    // Lists the top edges in the order the column gives its slots, so a comparison checks order
    // and spacing together.
    static QList<int> tops(const QList<CZNTFbdIoRect*>& column)
    {
        QList<int> out;
        for (CZNTFbdIoRect* s : column)
            out << s->mfC_GetRect().top;
        return out;
    }

    FakeMessages messages;
    FakeFbdProgram program;
    FakeFbd& fbd = program.fbd;
};

TEST_F(SheetFixture, NewMainSheetForTypeZero)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    const QList<CZNTFbdIoRect*> inputs = sheet->mf_GetColumn(true);
    // The pitch of 54 is the slot height of 24 plus a gap of 30. The last slot ends at 234 + 24 =
    // 258, and the frame's bottom is another 30 below, at 288.
    EXPECT_EQ(tops(inputs), QList<int>({72, 126, 180, 234}));
    for (CZNTFbdIoRect* s : inputs) {
        EXPECT_EQ(s->mfC_GetRect().left, 30);
        EXPECT_EQ(s->mfC_GetRect().Height(), 24);
        EXPECT_TRUE(s->mfb_IsIconPresent());
        ASSERT_NE(s->mfpC_GetItem(), nullptr);
        // The item surrounds its slot by 15 on each side: slot 1 at (30, 72, 54, 96) has its item
        // at (15, 57, 69, 111).
        EXPECT_EQ(s->mfpC_GetItem()->mfC_GetRect(), s->mfC_GetRect().Inflated(15, 15));
    }
    const QList<CZNTFbdIoRect*> outputs = sheet->mf_GetColumn(false);
    ASSERT_EQ(outputs.size(), 2);
    // Slots are centred on the frame's edges: outputs run from 430 to 454 around 442, as inputs
    // run from 30 to 54 around 42.
    EXPECT_EQ(outputs[0]->mfC_GetRect(), DocRect(430, 72, 454, 96));
    EXPECT_EQ(outputs[0]->mfi_GetId(), 11001);
    EXPECT_EQ(inputs[3]->mfi_GetId(), 10004);
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfC_GetRect(), DocRect(42, 42, 442, 288));
    EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect(), DocRect(42, 9, 442, 39));
    // The pin order lists the inputs first and the outputs after them; other tests rely on this
    // when they index into it.
    EXPECT_EQ(sheet->mfC_GetPinOrder(), QList<qint32>({10001, 10002, 10003, 10004, 11001, 11002}));
}

TEST_F(SheetFixture, SlotsOfAnOldProgramComeFromItsSignals)
{
    // A program without slot records: the signals give their slots, inputs
    // 5 further right.
    auto* in2 = new CZNTSig(QPoint(40, 111), "INPUT S", 'I', 2, 0, 0, &fbd);
    in2->mf_SetId(10002);
    fbd.mf_AddBlockItem(10002, in2);
    auto* out1 = new CZNTSig(QPoint(430, 72), "OUTPUT S", 'O', 1, 0, 1, &fbd);
    out1->mf_SetId(11001);
    fbd.mf_AddBlockItem(11001, out1);
    // Copied before the sheet is created, so that the expected places come from the signals as
    // they were stored.
    const DocRect inRect = in2->mfC_GetRect(), outRect = out1->mfC_GetRect();
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect('I', 2);
    // The input's rectangle moves right by 5 and then shrinks by 15 on each side to give the slot.
    // The output's rectangle only shrinks.
    DocRect expected = inRect;
    expected.OffsetRect(5, 0);
    EXPECT_EQ(slot->mfC_GetRect(), expected.Inflated(-15, -15));
    EXPECT_TRUE(slot->mfb_IsIconPresent());
    EXPECT_EQ(sheet->mfpC_GetIoRect('O', 1)->mfC_GetRect(), outRect.Inflated(-15, -15));
    // Slot 3 packs under slot 2.
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3)->mfC_GetRect().top, slot->mfC_GetRect().bottom + 30);
}

TEST_F(SheetFixture, OldFormatShiftsTheFrameAndInputSlotsByFive)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    // The frame goes from 42 to 37 and the inputs from 30 to 25, while outputs keep 430. The
    // opposite shift of 5 has to restore the places, since nothing else does.
    sheet->mf_ShiftForOldFormat(-5);
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfC_GetRect().left, 37);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfC_GetRect().left, 25);
    EXPECT_EQ(sheet->mfpC_GetIoRect('O', 1)->mfC_GetRect().left, 430);
    sheet->mf_ShiftForOldFormat(5);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfC_GetRect().left, 30);
}

TEST_F(SheetFixture, ExpansionSlotsOfTypeFour)
{
    CFBDWnd* sheet = fbd.mainSheet(4); // 8 inputs, 6 outputs
    sheet->mf_CreateExpansionIoRects(4, 4);
    struct Case {
        unsigned letter;
        int k;
        int number;
        int id;
        int order;
        const char* label;
    };
    // Numbers, ids and pin positions run on from the sheet's own 8 inputs and 6 outputs, while
    // labels start again at 1. For J 3 the number is 8 + 3 = 11, the id 10011 and the zero-based
    // position 8 + 6 + 2 = 16. Expansion outputs follow the four expansion inputs, so P 1 has
    // position 14 + 4 = 18.
    const Case cases[] = {
        {'J', 1, 9, 10009, 14, "EI 01"},  {'J', 3, 11, 10011, 16, "EI 03"}, {'J', 4, 12, 10012, 17, "EI 04"},
        {'P', 1, 7, 11007, 18, "EO 01"},  {'P', 4, 10, 11010, 21, "EO 04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect(c.letter, c.number);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(sheet->mfpC_GetIoRect(c.letter, c.k), slot); // known by 1..4 too
        EXPECT_EQ(slot->mfi_GetId(), c.id);
        EXPECT_EQ(sheet->mfi_GetPinIndexOfIoRect(c.id), c.order);
        EXPECT_EQ(slot->mfC_GetLabel(false, 8, 6), QByteArray(c.label));
    }
    // Expansion inputs continue the column at the same pitch.
    const QList<int> t = tops(sheet->mf_GetColumn(true));
    ASSERT_EQ(t.size(), 12);
    // Index 7 is the last of the sheet's own inputs and index 8 the first expansion input, so the
    // step is measured across the join.
    EXPECT_EQ(t[8] - t[7], 54);
    EXPECT_GE(sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom, sheet->mf_GetColumn(true).last()->mfC_GetRect().bottom + 30);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3)->mfC_GetLabel(false, 8, 6), QByteArray("I 03"));
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3)->mfC_GetLabel(true, 8, 6), QByteArray("Ip03"));
    // Labels: inputs left of the item, outputs at its right edge, the same on paper.
    CZNTFbdIoRect* i1 = sheet->mfpC_GetIoRect('I', 1);
    // The item of input 1 has its corner at (15, 57), so the label stands at (9, 71). Expansion
    // labels start further left, at x 4.
    EXPECT_EQ(i1->mfC_GetLabelPos(), QPoint(15 - 6, 57 + 14));
    EXPECT_EQ(sheet->mfpC_GetIoRect('J', 9)->mfC_GetLabelPos().x(), 15 - 11);
}

TEST_F(SheetFixture, SubSheetSlotIds)
{
    // Each sub-sheet has a range of 30 ids per direction, so input n of sheet s is 40000 + (s - 1)
    // x 30 + n. Input 1 of sheet 2 is 40031, and outputs count the same way from 50000.
    CFBDWnd* sheet = fbd.addSheet(2, 2, 0, 1, 0);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfi_GetId(), 40031);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 2)->mfi_GetId(), 40032);
    EXPECT_EQ(sheet->mfpC_GetIoRect('O', 1)->mfi_GetId(), 50031);
    // An id can be asked for a sheet other than the one called: this is sheet 2 giving the ids of
    // sheet 1.
    EXPECT_EQ(sheet->mfi_GetIoRectId('I', 1, 1), 40001);
    EXPECT_EQ(sheet->mfi_GetIoRectId('O', 1, 1), 50001);
    // Positions count from 0: 0 and 1 are the two inputs, 2 is the output, and 3 is past the end
    // and gives -1.
    EXPECT_EQ(sheet->mfi_GetIoRectIdOfPin(2), 50031);
    EXPECT_EQ(sheet->mfi_GetIoRectIdOfPin(3), -1);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfC_GetRect().top, 72);
}

TEST_F(SheetFixture, GrowingKeepsOutputsAfterInputs)
{
    CFBDWnd* sheet = fbd.addSheet(1, 6, 0, 4, 0);
    // The first two arguments are the new totals of inputs and outputs, not amounts to add. The
    // order differs from addSheet, where the outputs come fourth.
    sheet->mf_AddIoRects(12, 8, 0, 0);
    int in = 0, out = 0;
    sheet->mf_GetIoCounts(in, out);
    EXPECT_EQ(in, 12);
    EXPECT_EQ(out, 8);
    // The new inputs have to go in before the existing outputs and not at the end: output 50001
    // moves from position 6 to 12.
    const QList<qint32>& order = sheet->mfC_GetPinOrder();
    ASSERT_EQ(order.size(), 20);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(order[i], 40001 + i) << i;
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(order[12 + j], 50001 + j) << j;
    // The frame holds twelve inputs: last bottom 72 + 11 x 54 + 24 = 690, plus 30.
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom, 720);
    EXPECT_EQ(sheet->mf_GetColumn(true).last()->mfC_GetRect().top, 72 + 11 * 54);
}

TEST_F(SheetFixture, RetypingAnInputDeletesAWireThatNoLongerFits)
{
    CFBDWnd* sheet = fbd.addSheet(1, 2, 0, 0, 0);
    CZNTBlockItem* pinOne = sheet->mfpC_GetIoRect('I', 1)->mfpC_GetItem();
    CZNTBlockItem* pinTwo = sheet->mfpC_GetIoRect('I', 2)->mfpC_GetItem();
    ASSERT_NE(pinOne, nullptr);
    CZNTBlockItem* x = fbd.block(5, {200, 60}, 40, 40, {20}, -1);
    CZNTBlockItem* y = fbd.block(6, {200, 200}, 40, 40, {20}, -1);
    CZNTBlockItem* z = fbd.block(7, {200, 300}, 40, 40, {20}, -1);
    // The wires below are made for sheet 1, so their blocks are put on that sheet too.
    for (CZNTBlockItem* blk : {x, y, z})
        blk->mf_SetWndId(1);
    CZNTConnect* top = fbd.wire(pinOne, 0, x, 0, 1);
    CZNTConnect* branch = fbd.wire(pinOne, 0, y, 0, 1);
    CZNTConnect* kept = fbd.wire(pinTwo, 0, z, 0, 1);
    // The second wire from the same pin hangs on the first as a branch. Both must go when the pin
    // changes, and the branch must not be left with a missing parent.
    ASSERT_EQ(branch->mfi_GetParentWireId(), top->mfi_GetId());
    // Input 1 becomes a word pin.
    fbd.wordPins[{1, true, 1}] = true;
    sheet->mf_AddIoRects(1, 0, 1, 0);
    EXPECT_EQ(fbd.wires.size(), 1u);
    EXPECT_EQ(fbd.wires.begin()->second, kept);
    // One entry for each of the two wires that went.
    EXPECT_EQ(fbd.commentsCopied.size(), 2u);
    // The item is converted in place, so pinOne is still a valid pointer after the call. An input
    // slot feeds the diagram, which is why its pin is of an output type.
    EXPECT_EQ(pinOne->mfC_GetIconName(), QByteArray("SUBFBD WORD IO PIN"));
    EXPECT_EQ(pinOne->mfpC_GetPinObj(0)->mfi_GetPinType(), int(PIN_WORD_OUT));
    // The block at the far end must forget the wire as well, or its pin would name one that no
    // longer exists.
    EXPECT_EQ(x->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
}

TEST_F(SheetFixture, ShrinkingAsksOnceAboutUsedSlots)
{
    CFBDWnd* sheet = fbd.mainSheet(5); // 12 inputs
    // Input 11 holds a user's signal.
    CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect('I', 11);
    CZNTBlockItem* vacant = slot->mfpC_GetItem();
    // Removing the item from the map does not delete it, so the test does. Taking it out first
    // keeps the map from pointing at a deleted object, and the id is then free for the user's
    // signal.
    fbd.mf_RemoveBlockItem(slot->mfi_GetId());
    delete vacant;
    auto* user = new CZNTSig(slot->mfC_GetRect().TopLeft(), "INPUT S", 'I', 11, 0, 0, &fbd);
    user->mf_SetId(slot->mfi_GetId());
    fbd.mf_AddBlockItem(slot->mfi_GetId(), user);

    // The number is how many inputs stay, not the first one to go: 11 gives up slot 12 alone,
    // while 8 gives up slots 9 to 12 and so reaches the signal in slot 11.
    EXPECT_TRUE(sheet->mfb_ConfirmIoRectRemoval('I', 11)); // slot 12 is vacant
    EXPECT_TRUE(messages.shown.empty());
    messages.answers = {kal::platform::IdNo};
    EXPECT_FALSE(sheet->mfb_ConfirmIoRectRemoval('I', 8));
    EXPECT_EQ(messages.shown, std::vector<unsigned>({13101}));
    // This returns true although the answer before was no, so a caller has to act on the first
    // result.
    EXPECT_TRUE(sheet->mfb_ConfirmIoRectRemoval('I', 8)); // asked once per operation
    EXPECT_EQ(messages.shown.size(), 1u);

    // The removal itself takes the user's signal along with the slots. Four pins leave the order,
    // and the first output moves from position 12 to 8.
    sheet->mfi_RemoveIoRects('I', 8);
    int in = 0, out = 0;
    sheet->mf_GetIoCounts(in, out);
    EXPECT_EQ(in, 8);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 11), nullptr);
    EXPECT_EQ(fbd.map.Lookup(10011), nullptr);
    EXPECT_EQ(sheet->mfC_GetPinOrder().size(), 8 + 8);
    EXPECT_EQ(sheet->mfC_GetPinOrder()[8], 11001);
}

TEST_F(SheetFixture, SpecialSignalsGoOnlyWhenTheUserAgrees)
{
    CFBDWnd* sheet = fbd.mainSheet(5);
    // The special signals are judged against the type the program is changing to, so the new
    // target is set before asking.
    fbd.newTarget = 0;
    auto* link = new CZNTSig(QPoint(600, 600), "LINK", 'E', 1, 0, 0, &fbd);
    link->mf_SetId(10201);
    fbd.mf_AddBlockItem(10201, link);
    messages.answers = {kal::platform::IdNo};
    EXPECT_FALSE(sheet->mfb_ConfirmSpecialSignalRemoval());
    EXPECT_EQ(messages.shown, std::vector<unsigned>({33052}));
    messages.answers = {kal::platform::IdYes};
    // The yes is kept in the sheet. After the inputs are cut to 4 the link signal is gone from the
    // map, although it belongs to no slot.
    EXPECT_TRUE(sheet->mfb_ConfirmSpecialSignalRemoval());
    EXPECT_TRUE(sheet->mfb_GetSpecialSignalRemoval());
    sheet->mfi_RemoveIoRects('I', 4);
    EXPECT_EQ(fbd.map.Lookup(10201), nullptr);
}

TEST_F(SheetFixture, RenumberingASubSheet)
{
    // Sheet 3 starts its ids at 40061 and 50061. Becoming sheet 2 lowers them by 30, to 40031 and
    // 50031.
    CFBDWnd* sheet = fbd.addSheet(3, 1, 0, 1, 0);
    CZNTBlockItem* in = sheet->mfpC_GetIoRect('I', 1)->mfpC_GetItem();
    CZNTBlockItem* out = sheet->mfpC_GetIoRect('O', 1)->mfpC_GetItem();
    ASSERT_EQ(in->mfi_GetId(), 40061);
    CZNTBlockItem* gate = fbd.block(8, {200, 100}, 40, 40, {20}, 20);
    gate->mf_SetWndId(3);
    CZNTConnect* w1 = fbd.wire(in, 0, gate, 0, 3);
    CZNTConnect* w2 = fbd.wire(gate, 1, out, 0, 3);
    auto* note = new CZNTComment(DocRect(100, 200, 200, 250), &fbd);
    note->mf_SetWndId(3);
    sheet->mf_AddComment(12001, note);

    // A frame that records only the title and the new number, the two things the sheet has to tell
    // its window when it is renumbered.
    struct Frame : CZNTSheetFrame {
        bool mfb_IsVisible() const override { return true; }
        bool mfb_IsMinimized() const override { return false; }
        bool mfb_IsMaximized() const override { return false; }
        DocRect mfC_GetPlacement() const override { return {}; }
        void mf_Hide() override {}
        void mf_ShowMaximized() override {}
        void mf_ShowMinimized() override {}
        void mf_ShowNormal() override {}
        void mf_Activate() override {}
        void mf_SetTitle(const QString& t) override { title = t; }
        void mf_Close() override {}
        void mf_SheetRenumbered(int n) override { renumbered = n; }
        void mf_SheetDeleted() override {}
        QString title;
        int renumbered = 0;
    } frame;
    FakeView view(&fbd);
    // The view and frame must be attached before the change, or the sheet would have no window to
    // notify.
    sheet->mf_SetView(&view, &frame);

    sheet->mf_ChangeWndId(2);
    EXPECT_EQ(frame.title, QStringLiteral("Sub FBD (F02)"));
    EXPECT_EQ(frame.renumbered, 2);
    EXPECT_EQ(sheet->mfi_GetWndId(), 2);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfi_GetId(), 40031);
    EXPECT_EQ(sheet->mfpC_GetIoRect('O', 1)->mfi_GetId(), 50031);
    EXPECT_EQ(sheet->mfpC_GetIoRectById(40031), sheet->mfpC_GetIoRect('I', 1));
    // The same item object is kept and filed under its new id, so pointers taken earlier stay good
    // while the old id finds nothing.
    EXPECT_EQ(fbd.map.Lookup(40031), in);
    EXPECT_EQ(fbd.map.Lookup(40061), nullptr);
    EXPECT_EQ(in->mfi_GetWndId(), 2);
    EXPECT_EQ(gate->mfi_GetWndId(), 2);
    // Wires name their ends by id, so these must change together with the slots, or the wires
    // would lose their signals.
    EXPECT_EQ(w1->mfi_GetFromId(), 40031);
    EXPECT_EQ(w2->mfi_GetToId(), 50031);
    EXPECT_EQ(w1->mfi_GetWndId(), 2);
    EXPECT_EQ(note->mfi_GetWndId(), 2);
    EXPECT_EQ(sheet->mfC_GetPinOrder(), QList<qint32>({40031, 50031}));
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfi_GetWndId(), 2);
    // View and frame are locals that are destroyed before the sheet in the fixture, so the sheet
    // must let go of them here. The other test that attaches a frame ends the same way.
    sheet->mf_SetView(nullptr, nullptr);
}

TEST_F(SheetFixture, HitTestOrderAndBlockCount)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    EXPECT_EQ(sheet->mfpC_HitTest(QPoint(100, 20)), sheet->mfpC_GetTitleRect());
    // The point (42, 84) lies on the frame's left edge, within slot 1 and within its item; the
    // slot has to win over both.
    EXPECT_EQ(sheet->mfpC_HitTest(QPoint(42, 84)), sheet->mfpC_GetIoRect('I', 1));
    CZNTBlockItem* gate = fbd.block(3, {200, 150}, 40, 40, {20}, 20);
    EXPECT_EQ(sheet->mfpC_HitTest(QPoint(220, 170)), gate);
    // The inside of the frame is no hit, although (300, 250) lies within it.
    EXPECT_EQ(sheet->mfpC_HitTest(QPoint(300, 250)), nullptr);
    int userFuncs = 0;
    // Only the gate counts as a block; the items in the six slots do not.
    EXPECT_EQ(sheet->mfi_GetNoOfBlocks(userFuncs), 1);
    EXPECT_EQ(userFuncs, 0);
}

TEST_F(SheetFixture, EnlargingForAPointMovesTheOutputs)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    // The frame is taken 30 past the point in both directions, to (630, 430). The right edge moves
    // by 630 - 442 = 188, and the outputs move by the same amount.
    sheet->mf_EnlargeBaseRect(600, 400);
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfC_GetRect(), DocRect(42, 42, 630, 430));
    EXPECT_EQ(sheet->mfpC_GetIoRect('O', 1)->mfC_GetRect().left, 430 + 188);
    EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect().right, 630);
}

TEST_F(SheetFixture, SeriesOneTitleIsNarrower)
{
    // The target must be set before the sheet is created, since the title is laid out then. It is
    // 320 wide here, against 400 on the type 0 main sheet.
    fbd.target = 3;
    CFBDWnd* sheet = fbd.addSheet(1, 1, 0, 1, 0);
    EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect(), DocRect(42, 9, 362, 39));
}

// A frame whose state the test sets and which logs the calls made on it, so that both the outcome
// and the order of calls can be compared. Closing it also makes it invisible, as a real window
// would become.
struct ScriptedFrame : CZNTSheetFrame {
    bool mfb_IsVisible() const override { return visible; }
    bool mfb_IsMinimized() const override { return minimized; }
    bool mfb_IsMaximized() const override { return maximized; }
    DocRect mfC_GetPlacement() const override { return placement; }
    void mf_Hide() override { calls << "hide"; }
    void mf_ShowMaximized() override { calls << "max"; }
    void mf_ShowMinimized() override { calls << "min"; }
    void mf_ShowNormal() override { calls << "normal"; }
    void mf_Activate() override { calls << "activate"; }
    void mf_SetTitle(const QString&) override {}
    void mf_Close() override { calls << "close"; visible = false; }
    void mf_SheetRenumbered(int) override { calls << "renumbered"; }
    void mf_SheetDeleted() override { calls << "deleted"; }
    bool visible = true, minimized = false, maximized = false;
    DocRect placement{10, 20, 300, 400};
    QStringList calls;
};

TEST_F(SheetFixture, FrameWindowStateIsSavedAndRestored)
{
    CFBDWnd* sheet = fbd.addSheet(1, 1, 0, 1, 0);
    ScriptedFrame frame;
    FakeView view(&fbd);
    view.scroll = QPoint(5, 7);
    sheet->mf_SetView(&view, &frame);
    struct Case {
        bool visible, minimized, maximized;
        int state;
    };
    // The states are 0 for maximized, 1 for minimized, 2 for normal and 3 for a hidden window.
    for (const Case& c : {Case{true, false, true, 0}, Case{true, true, false, 1}, Case{true, false, false, 2}, Case{false, false, false, 3}}) {
        frame.visible = c.visible;
        frame.minimized = c.minimized;
        frame.maximized = c.maximized;
        frame.calls.clear();
        sheet->mf_SaveFrameState();
        EXPECT_EQ(sheet->mfi_GetShowState(), c.state);
        EXPECT_EQ(sheet->mfC_GetFramePlacement(), frame.placement);
        EXPECT_EQ(sheet->mfC_GetScroll(), QPoint(5, 7));
        EXPECT_TRUE(frame.calls.isEmpty()) << "the windows stay as they show";
    }
    frame.calls.clear();
    // The last case left the state at 3, so it is set to 0 by hand to have the frame shown
    // maximized. The frame is activated after it is shown.
    sheet->mf_SetShowState(0);
    sheet->mf_RestoreFrameState();
    EXPECT_EQ(frame.calls, QStringList({"max", "activate"}));

    // Closing for a deleted user function marks the sheet and hides it.
    frame.visible = true;
    frame.calls.clear();
    sheet->mf_CloseFbdFrames(true);
    EXPECT_TRUE(sheet->mfb_IsDeleted());
    EXPECT_EQ(sheet->mfi_GetShowState(), 3);
    EXPECT_EQ(frame.calls, QStringList({"close"}));
    sheet->mf_ResetDeletedFlag();
    EXPECT_FALSE(sheet->mfb_IsDeleted());
    sheet->mf_SetView(nullptr, nullptr);
}

TEST_F(SheetFixture, AdjustingASubSheetKeepsWiresOfUnchangedKind)
{
    CFBDWnd* sheet = fbd.addSheet(1, 3, 0, 2, 0);
    CZNTBlockItem* pinOne = sheet->mfpC_GetIoRect('I', 1)->mfpC_GetItem();
    CZNTBlockItem* gate = fbd.block(5, {200, 60}, 40, 40, {20}, -1);
    gate->mf_SetWndId(1);
    CZNTConnect* w = fbd.wire(pinOne, 0, gate, 0, 1);
    // The totals are given as in addSheet, outputs third, so this leaves 2 inputs and 1 output.
    // Input 1 stays and keeps its kind, so its wire must survive.
    sheet->mf_AdjustIORects(2, 0, 1, 0);
    int in = 0, out = 0;
    sheet->mf_GetIoCounts(in, out);
    EXPECT_EQ(in, 2);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3), nullptr);
    EXPECT_EQ(fbd.wires.count(w->mfi_GetId()), 1u);
    EXPECT_EQ(sheet->mfC_GetPinOrder(), QList<qint32>({40001, 40002, 50001}));
    int requestedIn = 0, requestedOut = 0, laidIn = 0, laidOut = 0;
    sheet->mf_GetRequestedTotals(requestedIn, requestedOut);
    sheet->mf_GetLaidOutTotals(laidIn, laidOut);
    EXPECT_EQ(requestedIn, 2);
    // The two totals may differ: 2 inputs are asked for, while the laid-out figure is still the 3
    // the sheet was created with.
    EXPECT_EQ(laidIn, 3);
    // Growing again appends below the last slot.
    sheet->mf_AdjustIORects(2, 1, 1, 0);
    sheet->mf_GetIoCounts(in, out);
    EXPECT_EQ(in, 3);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3)->mfC_GetRect().top, sheet->mfpC_GetIoRect('I', 2)->mfC_GetRect().bottom + 30);
}

} // namespace
