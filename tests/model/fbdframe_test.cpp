/*
 * Exercises the frame of a diagram sheet: resizing it by its handles, dragging the slots on its
 * edges, storing a slot's record and painting the outline. The tests take a main sheet from the
 * fake document, send handle moves or mouse events through the fake view and compare the
 * rectangles that result. Their numbers rest on one layout: slots are 24 high and start 54 apart
 * from 72 down, and the frame of a new type 0 sheet is (42, 42, 442, 288). Title, slots, items and
 * wires depend on the frame, so they are checked along with it.
 */
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "gridofffixture.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/grid.h"
#include "model/register.h"
#include "sheetfakes.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The view is built from the address of the document, so fbd must stay declared before view.
// Members are destroyed in reverse order, and the view then goes before the document it points to.
class FrameFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        mf_GridOff(fbd);
        view.client = DocRect(0, 0, 2000, 2000);
    }
    void TearDown() override
    {
        GridOffTest::TearDown();
        // The record version lives outside the fixture, so it is put back to 350 to keep one
        // test's value from reaching the next.
        kal::test::recordFileVersion() = 350;
    }

    FakeMessages messages;
    FakeFbd fbd;
    FakeView view{&fbd};
};

TEST_F(FrameFixture, ResizeLimits)
{
    CFBDWnd* sheet = fbd.mainSheet(0); // 4 inputs: minimum bottom 4 x 54 + 72 = 288
    CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect();
    struct Case {
        const char* name;
        int handle;
        QPoint to;
        DocRect result;
    };
    // The cases run on one frame, each starting where the one before left it, so their order
    // matters. The smallest right edge is 342, which is 300 beyond the left edge at 42. A refused
    // edge stays where it was and is not brought to its limit: asking for 300 leaves 442, not 342.
    const Case cases[] = {
        {"right edge below its minimum keeps its place", 4, {300, 0}, {42, 42, 442, 288}},
        {"right edge at its minimum", 4, {342, 0}, {42, 42, 342, 288}},
        {"bottom below its minimum keeps its place", 6, {0, 200}, {42, 42, 342, 288}},
        {"corner below both minimums does nothing", 5, {100, 100}, {42, 42, 342, 288}},
        {"corner with only the right edge too small", 5, {300, 500}, {42, 42, 342, 500}},
        {"corner outwards", 5, {700, 600}, {42, 42, 700, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The corner handle judges its two edges apart: for (300, 500) the right edge is refused
        // while the bottom still goes to 500.
        frame->mf_MoveHandleTo(c.handle, c.to, &view);
        EXPECT_EQ(frame->mfC_GetRect(), c.result);
        EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect().right, c.result.right);
    }
}

TEST_F(FrameFixture, FifteenInputsAndACommentHoldTheBottom)
{
    // The counts for type 7 must be in place before its sheet is created. Fifteen inputs give a
    // lowest bottom of 15 x 54 + 72 = 882, so 800 is refused and leaves 1200, while exactly 882 is
    // taken.
    fbd.ioCounts[7] = {15, 9};
    CFBDWnd* sheet = fbd.mainSheet(7);
    CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect();
    frame->mf_MoveHandleTo(6, {0, 1200}, &view);
    frame->mf_MoveHandleTo(6, {0, 800}, &view);
    EXPECT_EQ(frame->mfC_GetRect().bottom, 1200);
    frame->mf_MoveHandleTo(6, {0, 882}, &view);
    EXPECT_EQ(frame->mfC_GetRect().bottom, 882);

    FakeFbd other;
    CFBDWnd* small = other.mainSheet(0);
    // Here the comment sets the limit and not the inputs: four inputs would allow 288, but the
    // note ends at 500. A bottom of 505 is too close to it and is refused; 514 is far enough.
    auto* note = new CZNTComment(DocRect(100, 300, 250, 500), &other);
    small->mf_AddComment(12001, note);
    FakeView otherView(&other);
    small->mfpC_GetBaseRect()->mf_MoveHandleTo(6, {0, 700}, &otherView);
    small->mfpC_GetBaseRect()->mf_MoveHandleTo(6, {0, 505}, &otherView);
    EXPECT_EQ(small->mfpC_GetBaseRect()->mfC_GetRect().bottom, 700);
    small->mfpC_GetBaseRect()->mf_MoveHandleTo(6, {0, 514}, &otherView);
    EXPECT_EQ(small->mfpC_GetBaseRect()->mfC_GetRect().bottom, 514);
}

TEST_F(FrameFixture, WideningMovesTheOutputsWithTheirItems)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdIoRect* o1 = sheet->mfpC_GetIoRect('O', 1);
    CZNTFbdIoRect* i1 = sheet->mfpC_GetIoRect('I', 1);
    const DocRect o1Before = o1->mfC_GetRect(), i1Before = i1->mfC_GetRect();
    // The frame grows by 100, from 442 to 542, so output 1 goes from (430, 72, 454, 96) to (530,
    // 72, 554, 96). Its item is the slot's rectangle grown by 15 on each side and has to end at
    // (515, 57, 569, 111). Inputs sit on the left edge, which this handle does not move.
    sheet->mfpC_GetBaseRect()->mf_MoveHandleTo(4, {542, 0}, &view);
    DocRect moved = o1Before;
    moved.OffsetRect(100, 0);
    EXPECT_EQ(o1->mfC_GetRect(), moved);
    EXPECT_EQ(o1->mfpC_GetItem()->mfC_GetRect(), moved.Inflated(15, 15));
    EXPECT_EQ(i1->mfC_GetRect(), i1Before);
}

TEST_F(FrameFixture, ShorteningPullsSlotsUpByAtMostTheShrink)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect();
    // Slot 4 will end at 624 below, so the frame is made tall enough for it first.
    frame->mf_MoveHandleTo(6, {0, 700}, &view);
    // Slots spread out: 1 at 72, 2 at 300, 3 at 400, 4 at 600.
    const int tops[] = {72, 300, 400, 600};
    for (int n = 1; n <= 4; ++n) {
        CZNTFbdIoRect* s = sheet->mfpC_GetIoRect('I', n);
        s->mf_SetRect(DocRect(30, tops[n - 1], 54, tops[n - 1] + 24));
    }
    // The shrink is 700 - 660 = 40. Packed slots would start at 72, 126, 180 and 234: slot 1 is
    // there already and stays, while the others have more than 40 to spare and move the full 40,
    // for example from 300 to 260.
    frame->mf_MoveHandleTo(6, {0, 660}, &view);
    // Each moves up by min(its gap above the packed place, 40).
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 1)->mfC_GetRect().top, 72);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 2)->mfC_GetRect().top, 260);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 3)->mfC_GetRect().top, 360);
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 4)->mfC_GetRect().top, 560);
}

TEST_F(FrameFixture, FrameHandlesAndDragSteps)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect();
    struct Case {
        QPoint at;
        int handle;
        ZNTCursor cursor;
    };
    // A point need not hit the edge exactly: 441 is one inside the right edge and 289 one below
    // the bottom.
    for (const Case& c : {Case{{442, 288}, 5, ZNTCursor::SizeNWSE}, Case{{441, 150}, 4, ZNTCursor::SizeWE},
                          Case{{200, 289}, 6, ZNTCursor::SizeNS}, Case{{200, 200}, 0, ZNTCursor::Arrow}}) {
        // Reset for each point, so that a resize cursor left by the previous one cannot satisfy
        // the check.
        view.cursor = ZNTCursor::Arrow;
        EXPECT_EQ(frame->mfi_GetFrameHandle(c.at, &view), c.handle);
        EXPECT_EQ(view.cursor, c.cursor);
    }
    frame->OnLButtonDown(&view, 0, QPoint(442, 150));
    frame->OnMouseMove(&view, 0, QPoint(500, 150));
    EXPECT_EQ(frame->mfC_GetRect().right, 500);
    // Inwards below the minimum: refused; then outwards again while still
    // inside the frame: no step until the pointer passes its last place.
    frame->OnMouseMove(&view, 0, QPoint(300, 150));
    EXPECT_EQ(frame->mfC_GetRect().right, 500);
    // 400 is above the minimum of 342, so it is not the limit that holds the edge at 500 here.
    frame->OnMouseMove(&view, 0, QPoint(400, 150));
    EXPECT_EQ(frame->mfC_GetRect().right, 500);
    frame->OnLButtonUp(&view, 0, QPoint(510, 150));
    // The steps leave the undo store to the view, which empties it when
    // the drag ends and keeps it when the drag is given up.
    EXPECT_EQ(view.undoCleared, 0);
}

TEST_F(FrameFixture, TooWideForTheScrollRangeIsReported)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    view.client = DocRect(0, 0, 800, 600);
    // The width is applied all the same: the edge goes to 31000, and the single message reports it
    // without refusing the move.
    sheet->mfpC_GetBaseRect()->mf_MoveHandleTo(4, {31000, 0}, &view);
    EXPECT_EQ(sheet->mfpC_GetBaseRect()->mfC_GetRect().right, 31000);
    EXPECT_EQ(messages.shown, std::vector<unsigned>({13088}));
}

TEST_F(FrameFixture, DraggingASlotStaysBetweenItsNeighbours)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdIoRect* first = sheet->mfpC_GetIoRect('I', 1);
    CZNTFbdIoRect* last = sheet->mfpC_GetIoRect('I', 4);
    view.selected = 1;
    // Plays a whole drag in order: hover, press, move, release. The grab point is copied once, so
    // dy counts from where the handle was before the drag.
    auto drag = [&](CZNTFbdIoRect* slot, int dy) {
        const QPoint grab(slot->mfC_GetHandle(1));
        slot->OnMouseMove(&view, 0, grab); // hover: the handle is tracked
        slot->OnLButtonDown(&view, 0, grab);
        slot->OnMouseMove(&view, 0, grab + QPoint(0, dy));
        slot->OnLButtonUp(&view, 0, grab + QPoint(0, dy));
    };
    // The column of a new sheet is already packed, so these slots are pushed against limits they
    // touch. The first cannot rise above 72, and the last ends at 234 + 24 = 258, which is 30
    // above the frame's bottom.
    drag(first, -50);
    EXPECT_EQ(first->mfC_GetRect().top, 72);
    drag(last, 500);
    EXPECT_EQ(last->mfC_GetRect().bottom, 288 - 30);
    EXPECT_EQ(last->mfpC_GetItem()->mfC_GetRect(), last->mfC_GetRect().Inflated(15, 15));
    drag(sheet->mfpC_GetIoRect('I', 2), 100); // stops 30 above slot 3
    EXPECT_EQ(sheet->mfpC_GetIoRect('I', 2)->mfC_GetRect().bottom, sheet->mfpC_GetIoRect('I', 3)->mfC_GetRect().top - 30);
}

// A dragged slot's signal moves as a dragged block does: its wire keeps the
// course the user gave it and only its end follows.
TEST_F(FrameFixture, ADraggedSlotMovesOnlyTheEndOfItsWire)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    // Gives slot 4 room to move down; with the bottom at 288 it would be held where it is.
    sheet->mfpC_GetBaseRect()->mf_MoveHandleTo(6, {0, 500}, &view);
    CZNTFbdIoRect* slot = sheet->mfpC_GetIoRect('I', 4);
    // The gate's input lies 20 below its top, at (250, 120). The wire leaves the slot's right edge
    // at half height, at (54, 234 + 12).
    CZNTBlockItem* gate = fbd.block(1, QPoint(250, 100), 40, 40, {20}, 20);
    CZNTConnect* wire = fbd.wire(slot->mfpC_GetItem(), 0, gate, 0);
    // The user puts the wire's vertical run at x 180.
    wire->OnLButtonDown(&view, 0, QPoint(103, 180));
    wire->OnMouseMove(&view, 0, QPoint(180, 180));
    wire->OnLButtonUp(&view, 0, QPoint(180, 180));
    ASSERT_EQ(wire->mfp_GetPoints(), QPoints({{54, 246}, {180, 246}, {180, 120}, {250, 120}}));

    view.selected = 1;
    const QPoint grab(slot->mfC_GetHandle(1));
    slot->OnMouseMove(&view, 0, grab);
    slot->OnLButtonDown(&view, 0, grab);
    // Each dy counts from the grab point, so the four steps make 20 and not 50: the slot goes from
    // 234 to 254. The wire's first two points follow from 246 to 266, while the run at x 180 and
    // the gate's end stay.
    for (int dy = 5; dy <= 20; dy += 5)
        slot->OnMouseMove(&view, 0, grab + QPoint(0, dy));
    slot->OnLButtonUp(&view, 0, grab + QPoint(0, 20));
    EXPECT_EQ(slot->mfC_GetRect().top, 254);
    EXPECT_EQ(wire->mfp_GetPoints(), QPoints({{54, 266}, {180, 266}, {180, 120}, {250, 120}}));
}

TEST_F(FrameFixture, SlotRecordAndEmptying)
{
    CZNTFbdIoRect slot('O', 3, DocRect(430, 180, 454, 204), &fbd);
    slot.mf_SetId(11003);
    slot.mf_SetIconPresent(true);
    Bytes expected;
    // The id and the rectangle come first; the letter, the number and the icon flag close the
    // record, each as a 32-bit value.
    expected.cls("CZNTFbdIoRect").i32(11003).i32(430).i32(180).i32(454).i32(204).i32(0).i32(-1);
    expected.i32(1).i32(0).i32(0xFFFFFF).i32('O').i32(3).i32(1);
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(&slot); });
    EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));
    CZNTFbdIoRect* loaded = nullptr;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTFbdIoRect>(); }, &fbd);
    ASSERT_NE(loaded, nullptr);
    unsigned letter = 0, number = 0;
    loaded->mf_GetDeviceInfo(letter, number);
    EXPECT_EQ(letter, unsigned('O'));
    EXPECT_EQ(number, 3u);
    EXPECT_TRUE(loaded->mfb_IsIconPresent());
    // The flag was set by hand and no item was added for 11003, so it is cleared before either
    // slot is destroyed.
    loaded->mf_SetIconPresent(false);
    delete loaded;

    // Emptying a slot deletes its item; the slot stays.
    CFBDWnd* sheet = fbd.mainSheet(0);
    CZNTFbdIoRect* o2 = sheet->mfpC_GetIoRect('O', 2);
    o2->mf_Remove();
    EXPECT_FALSE(o2->mfb_IsIconPresent());
    EXPECT_EQ(fbd.map.Lookup(11002), nullptr);
    slot.mf_SetIconPresent(false);
}

TEST_F(FrameFixture, FramePrintsAsAPlainOutlineUnlessBaseColoursArePrinted)
{
    CFBDWnd* sheet = fbd.mainSheet(0);
    QImage image(500, 320, QImage::Format_RGB32);
    // A new QImage has undefined contents. The white fill makes an untouched inside recognisable
    // at (200, 150), while (42, 150) lies on the frame's left edge.
    image.fill(Qt::white);
    QPainter painter(&image);
    ZNTPaintContext dc{&painter, true};
    sheet->mfpC_GetBaseRect()->mf_Draw(dc);
    EXPECT_EQ(image.pixel(200, 150), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(42, 150), QColor(Qt::black).rgb());
    // With the print option for base colours the frame is filled.
    dc.printBaseColor = true;
    sheet->mfpC_GetBaseRect()->mf_Draw(dc);
    painter.end();
    EXPECT_EQ(image.pixel(200, 150), mfC_ColorFromRef(sheet->mfui_GetBaseRectColor()).rgb());
}

} // namespace
