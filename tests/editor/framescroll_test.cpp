// The sheet's frame dragged past the window's side: the view follows the
// growing edge step by step at every zoom, scrolled or not, and the frame
// grows with the pointer; beyond the scroll range the width is reported.
// Over its edges the pointer shows the sizing cursors, whatever is selected.
#include "editorshell.h"
#include "hmishell.h"

#include "blocks/logic/gates.h"
#include "editor/viewgeometry.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/iorect.h"

#include <QScrollBar>

namespace {

constexpr int kZoom100 = 2;
constexpr int kZoom50 = 4;

class FrameScroll : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    CZNTFbdBaseRect* frame() const { return sheet()->mfpC_GetBaseRect(); }
    QPoint scroll() const { return view()->mfC_GetScrollPos(); }
    void zoom(int index)
    {
        fbd()->mi_ZoomIndex = index;
        view()->mf_SetZoom(index);
    }
    // The mouse with its button held, at a point of the window (pixels).
    void pressAt(QPoint client) { QTest::mousePress(port(), Qt::LeftButton, {}, client); }
    void releaseAt(QPoint client) { QTest::mouseRelease(port(), Qt::LeftButton, {}, client); }
    // The width of the view's picture for a frame edge at `right`.
    int neededWidth(int right) const { return kal::editor::mfi_MulDiv(right + 92, view()->mfi_GetZoomPercent(), 100); }
};

} // namespace

// With a comment or a block selected, the pointer over the frame's edges and
// corner shows their sizing cursors, inside the frame the arrow; the press
// there takes the edge and leaves the selection where it lies.
TEST_F(FrameScroll, TheFramesSizingCursorsShowWhileSomethingIsSelected)
{
    auto* note = new CZNTComment(DocRect(200, 150, 300, 200), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    auto* gate = addBlock<CZNTFuncAnd>({150, 100});
    const DocRect g = gate->mfC_GetRect();
    const struct {
        const char* what;
        QPoint click;
        CZNTDrawObj* selected;
    } selections[] = {{"a comment", {250, 175}, note}, {"a block", {(g.left + g.right) / 2, (g.top + g.bottom) / 2}, gate}};
    for (const auto& s : selections) {
        SCOPED_TRACE(s.what);
        click(s.click);
        ASSERT_EQ(view()->mfC_Selection(), std::vector<CZNTDrawObj*>{s.selected});
        const DocRect before = s.selected->mfC_GetRect();
        const DocRect r = frame()->mfC_GetRect();
        const struct {
            QPoint at;
            Qt::CursorShape shape;
        } points[] = {
            {{r.right, r.bottom - 40}, Qt::SizeHorCursor},
            {{(r.left + r.right) / 2, r.bottom}, Qt::SizeVerCursor},
            {{r.right, r.bottom}, Qt::SizeFDiagCursor},
            {{r.right - 60, r.bottom - 40}, Qt::ArrowCursor},
        };
        for (const auto& p : points) {
            moveTo(p.at);
            EXPECT_EQ(port()->cursor().shape(), p.shape) << p.at.x() << "," << p.at.y();
        }
        const int right = frame()->mfC_GetRect().right;
        moveTo({right, r.bottom - 40});
        drag({right, r.bottom - 40}, {right + 40, r.bottom - 40});
        EXPECT_EQ(frame()->mfC_GetRect().right, right + 40);
        EXPECT_EQ(s.selected->mfC_GetRect(), before);
    }
}

// The right edge taken past the window's side in steps: the edge goes as far
// as the pointer went, and the view scrolls so that the edge and the margin
// beyond it are just in view; the scrolling itself does not move the edge on.
TEST_F(FrameScroll, TheViewFollowsTheRightEdgeDraggedPastTheWindow)
{
    const int width = port()->width();
    struct Case {
        const char* what;
        int zoom;
        int startRight; // the frame's right edge before the drag, 100 pixels inside the window
    };
    const Case cases[] = {
        {"100 %, unscrolled", kZoom100, 900},
        {"100 %, already scrolled", kZoom100, 3000},
        {"50 %, unscrolled", kZoom50, 1800},
        {"50 %, already scrolled", kZoom50, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zoom(c.zoom);
        frame()->mf_MoveHandleTo(4, {c.startRight, 0}, view());
        ASSERT_EQ(frame()->mfC_GetRect().right, c.startRight);
        view()->mf_FitScrollToBase();
        view()->mf_SetScrollPos({std::max(0, neededWidth(c.startRight) - 92 - (width - 100)), 0});
        const int y = frame()->mfC_GetRect().bottom - 8; // below the last output slot's signal
        QPoint edge = client({c.startRight, y});
        ASSERT_GE(edge.x(), 0);
        ASSERT_LT(edge.x(), width);
        const int pressScroll = scroll().x();
        pressAt(edge);
        ASSERT_EQ(frame()->mfi_GetDragHandle(), 4);
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(step);
            const QPoint at(width - 10 + 20 * step, edge.y());
            const int expectedRight = kal::editor::mfi_MulDiv(at.x() + pressScroll, 100, view()->mfi_GetZoomPercent());
            moveAt(at);
            EXPECT_EQ(frame()->mfC_GetRect().right, expectedRight);
            EXPECT_EQ(scroll().x(), std::max(0, neededWidth(expectedRight) - width));
        }
        releaseAt(QPoint(width + 70, edge.y()));
        EXPECT_TRUE(shownIds().empty());
    }
}

// The same for the bottom edge, at 50 % with the view already scrolled down.
TEST_F(FrameScroll, TheViewFollowsTheBottomEdgeDraggedPastTheWindow)
{
    const int height = port()->height();
    zoom(kZoom50);
    frame()->mf_MoveHandleTo(6, {0, 3000}, view());
    view()->mf_FitScrollToBase();
    const int neededHeight = kal::editor::mfi_MulDiv(3000 + 42, 50, 100);
    view()->mf_SetScrollPos({0, neededHeight - 42 / 2 - (height - 100)});
    const QPoint edge = client({300, 3000});
    ASSERT_LT(edge.y(), height);
    const int pressScroll = scroll().y();
    pressAt(edge);
    ASSERT_EQ(frame()->mfi_GetDragHandle(), 6);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const QPoint at(edge.x(), height - 10 + 20 * step);
        const int expectedBottom = kal::editor::mfi_MulDiv(at.y() + pressScroll, 100, 50);
        moveAt(at);
        EXPECT_EQ(frame()->mfC_GetRect().bottom, expectedBottom);
        EXPECT_EQ(scroll().y(), kal::editor::mfi_MulDiv(expectedBottom + 42, 50, 100) - height);
    }
    releaseAt(QPoint(edge.x(), height + 70));
    EXPECT_TRUE(shownIds().empty());
}

// The scroll range ends at 30000 pixels of the zoomed picture: at 50 % a
// frame reaches it at twice the width it takes at 100 %, scrolled or not.
TEST_F(FrameScroll, AFrameBeyondTheScrollRangeIsReportedAtItsZoom)
{
    const int width = port()->width();
    struct Case {
        const char* what;
        int zoom;
        int right;
        bool reported;
    };
    const Case cases[] = {
        {"100 %, within the range", kZoom100, 30000 + width - 92, false},
        {"100 %, past it", kZoom100, 31000, true},
        {"50 %, where 100 % ends", kZoom50, 31000, false},
        {"50 %, past it", kZoom50, 62000, true},
    };
    for (bool scrolled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (scrolled ? ", scrolled" : ", unscrolled"));
            messages.clear();
            zoom(c.zoom);
            frame()->mf_MoveHandleTo(4, {scrolled ? 20000 : 442, 0}, view());
            view()->mf_FitScrollToBase();
            view()->mf_SetScrollPos({scrolled ? neededWidth(20000) - width : 0, 0});
            messages.clear();
            frame()->mf_MoveHandleTo(4, {c.right, 0}, view());
            EXPECT_EQ(frame()->mfC_GetRect().right, c.right) << "the frame keeps its width";
            EXPECT_EQ(shownIds(), c.reported ? std::vector<unsigned>{13088} : std::vector<unsigned>{});
            if (!c.reported) {
                EXPECT_EQ(scroll().x(), neededWidth(c.right) - width);
            }
        }
    }
}

// New pins on a user function's sheet lengthen its frame: at 200 %, with the
// view scrolled, the scroll range takes in the whole frame and the view
// shows its bottom at the window's lower side.
TEST_F(FrameScroll, AFunctionSheetLengthenedForNewPinsScrollsToItsBottom)
{
    workOnUserFunctionSheet({300, 200});
    ASSERT_FALSE(HasFatalFailure());
    zoom(0);
    ASSERT_EQ(view()->mfi_GetZoomPercent(), 200);
    frame()->mf_MoveHandleTo(6, {0, 800}, view());
    view()->mf_FitScrollToBase();
    view()->mf_SetScrollPos({0, 500});
    ASSERT_EQ(scroll().y(), 500);

    sheet()->mf_AdjustIORects(20, 0, 1, 0);
    const int bottom = frame()->mfC_GetRect().bottom;
    ASSERT_GT(bottom, 800);
    const int height = port()->height();
    EXPECT_EQ(view()->verticalScrollBar()->maximum(), 2 * (bottom + 42) - height);
    EXPECT_EQ(scroll().y(), 2 * bottom - height);
}

// A block, and a slot by its handle, dragged down past the window's lower
// side in a hand's small steps: each goes as far as the pointer went while
// the view scrolls to keep it in sight.
TEST_F(FrameScroll, WhatIsDraggedPastTheWindowGoesAsFarAsThePointerWent)
{
    const int height = port()->height();
    frame()->mf_MoveHandleTo(6, {0, 2400}, view());
    view()->mf_FitScrollToBase();
    auto* gate = addBlock<CZNTFuncAnd>({200, height - 150});
    CZNTFbdIoRect* slot = sheet()->mf_GetColumn(false).last();
    // The last output slot, put just above the window's lower side.
    const DocRect slotAt = slot->mfC_GetRect();
    slot->mf_MoveTo(DocRect(slotAt.left, height - 130, slotAt.right, height - 130 + slotAt.Height()), view());
    const DocRect g = gate->mfC_GetRect();
    const DocRect sl = slot->mfC_GetRect();
    const struct {
        const char* what;
        CZNTDrawObj* obj;
        QPoint grip;
    } cases[] = {
        {"a block", gate, {(g.left + g.right) / 2, g.top + 20}},
        {"a slot", slot, {(sl.left + sl.right) / 2, sl.top}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view()->mf_SetScrollPos({0, 0});
        const int top = c.obj->mfC_GetRect().top;
        const QPoint from = client(c.grip);
        pressAt(from);
        for (int step = 1; step <= 8; ++step)
            moveAt(from + QPoint(0, 20 * step));
        releaseAt(from + QPoint(0, 160));
        EXPECT_EQ(c.obj->mfC_GetRect().top, top + 160);
        EXPECT_GT(scroll().y(), 0) << "the view followed";
        EXPECT_LE(client({0, c.obj->mfC_GetRect().bottom}).y(), height) << "in sight";
    }
}

namespace {

class SchematicFrameScroll : public HmiShell {};

} // namespace

// The schematic's sheet dragged by its right edge to 72 pixels past the
// window's side, as a hand moves, twice: each drag widens the sheet by as
// much as the pointer went, and the view shows the new edge.
TEST_F(SchematicFrameScroll, TheSheetGrowsAsFarAsThePointerWent)
{
    const int width = hport()->width();
    const int percent = hview()->mfi_GetZoomPercent();
    for (int drag = 0; drag < 2; ++drag) {
        SCOPED_TRACE(drag);
        const DocRect before = base();
        const QPoint edge = hclient({before.right, before.top + 40});
        ASSERT_GE(edge.x(), 0);
        ASSERT_LT(edge.x(), width);
        QTest::mousePress(hport(), Qt::LeftButton, {}, edge);
        const int end = width + 72;
        for (int x : {(edge.x() + width) / 2, width - 50, width - 20, width + 10, width + 40, end}) {
            QMouseEvent move(QEvent::MouseMove, QPoint(x, edge.y()), hport()->mapToGlobal(QPoint(x, edge.y())), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(hport(), &move);
        }
        QTest::mouseRelease(hport(), Qt::LeftButton, {}, QPoint(end, edge.y()));
        EXPECT_EQ(base().right, before.right + kal::editor::mfi_MulDiv(end - edge.x(), 100, percent));
        const int shownAt = hclient({base().right, 0}).x();
        EXPECT_GT(shownAt, 0);
        EXPECT_LE(shownAt, width) << "the new edge is in view";
    }
}

// A rectangle on a long schematic dragged down past the window's lower side
// in small steps goes as far as the pointer went.
TEST_F(SchematicFrameScroll, ARectangleDraggedPastTheWindowGoesAsFarAsThePointerWent)
{
    const int height = hport()->height();
    hmi()->mfpC_GetBaseRect()->mf_MoveHandleTo(6, {0, 2400}, hview());
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(200, height - 150), QPoint(280, height - 100));
    ASSERT_TRUE(rect);
    hview()->mf_SetScrollPos({0, 0});
    const int top = rect->mfC_GetRect().top;
    const QPoint from = hclient({240, height - 125});
    QTest::mousePress(hport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = from + QPoint(0, 20 * step);
        QMouseEvent move(QEvent::MouseMove, at, hport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hport(), &move);
    }
    QTest::mouseRelease(hport(), Qt::LeftButton, {}, from + QPoint(0, 160));
    EXPECT_EQ(rect->mfC_GetRect().top, top + 160);
    EXPECT_GT(hview()->mfC_GetScrollPos().y(), 0) << "the view followed";
}
