// The sheet's frame dragged past the window's side: the view follows the
// growing edge step by step at every zoom, scrolled or not, and the frame
// grows with the pointer; beyond the scroll range the width is reported.
#include "editorshell.h"

#include "editor/viewgeometry.h"
#include "model/fbdbaserect.h"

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
    void moveAt(QPoint client)
    {
        QMouseEvent move(QEvent::MouseMove, client, port()->mapToGlobal(client), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
    }
    void releaseAt(QPoint client) { QTest::mouseRelease(port(), Qt::LeftButton, {}, client); }
    // The width of the view's picture for a frame edge at `right`.
    int neededWidth(int right) const { return kal::editor::mfi_MulDiv(right + 92, view()->mfi_GetZoomPercent(), 100); }
    int docX(int clientX) const
    {
        return kal::editor::mfi_MulDiv(clientX + scroll().x(), 100, view()->mfi_GetZoomPercent());
    }
};

} // namespace

// The right edge taken past the window's side in steps: each step puts the
// edge under the pointer and scrolls so that the edge and the margin beyond
// it are just in view.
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
        pressAt(edge);
        ASSERT_EQ(frame()->mfi_GetDragHandle(), 4);
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(step);
            const QPoint at(width - 10 + 20 * step, edge.y());
            const int expectedRight = docX(at.x());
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
    pressAt(edge);
    ASSERT_EQ(frame()->mfi_GetDragHandle(), 6);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const QPoint at(edge.x(), height - 10 + 20 * step);
        const int expectedBottom = kal::editor::mfi_MulDiv(at.y() + scroll().y(), 100, 50);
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
