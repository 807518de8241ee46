// The common view: selection, zoom changes and the repaint of objects.
#include "appstate/commandids.h"
#include "scriptedviewdialogs.h"
#include "kinds/typecodes.h"
#include "editor/editorhost.h"
#include "editor/zntview.h"
#include "model/doc.h"
#include "model/drawobj.h"
#include "model/grid.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace {

// Checks the common view without a main window: RecordingHost stands in for the zoom box and title
// bar, and CountingView replaces the scroll refit with a counter. Tests that need the host or
// dialogs hand them over through CZNTServices, which the document points to and the view reaches
// by way of its document. Repaints are judged by the last invalidated rectangle, not by painted
// pixels. The zoom box value is shared in both directions: the view writes it after a zoom command
// and reads it when the box itself is used.
class RecordingHost : public CZNTEditorHost {
public:
    void mf_SelectZoomBox(int index) override { zoomBox = index; }
    int mfi_GetZoomBoxSelection() const override { return zoomBox; }
    void mf_SetMainWindowText(const QString& text) override { title = text; }
    void mf_EnablePaletteBars(bool) override {}
    int zoomBox = -1;
    QString title;
};

// A view that counts how often the zoom asked to refit the scroll sizes.
class CountingView : public CZNTView {
public:
    explicit CountingView(CZNTDoc* doc = nullptr) : CZNTView(doc) { resize(400, 300); }
    // The base version is not called, so a zoom leaves the extents alone and tests that scroll set
    // them by hand.
    void mf_FitScrollToBase() override { ++fits; }
    int fits = 0;
};

TEST(ZNTView, SelectingTwiceNeitherRepaintsNorReorders)
{
    CountingView view;
    CZNTDrawObj a(DocRect(10, 10, 40, 40), nullptr);
    CZNTDrawObj b(DocRect(50, 10, 80, 40), nullptr);
    view.mfi_SelectObj(&a, false);
    view.mfi_SelectObj(&b, true);
    // This is from selecting b; a lies elsewhere, so repainting it would change the rectangle.
    const QRect before = view.mfC_LastInvalidated();
    view.mfi_SelectObj(&a, true);
    EXPECT_EQ(view.mfC_LastInvalidated(), before);
    ASSERT_EQ(view.mfi_GetSelectedCount(), 2);
    EXPECT_EQ(view.mfC_Selection()[0], &a);
    view.mfi_SelectObj(nullptr, false);
    EXPECT_EQ(view.mfi_GetSelectedCount(), 0);
    EXPECT_FALSE(view.IsSelected(&b));
}

TEST(ZNTView, TheSameZoomStepDoesNotRepaintButStillRefitsTheScrollSizes)
{
    CountingView view;
    // 0 means nothing changed: a new view is already at 100/100.
    EXPECT_EQ(view.mf_SetScale(100, 100, 100, 100), 0);
    view.mf_SetZoom(2);
    EXPECT_EQ(view.fits, 1);
    view.mf_SetZoom(0);
    EXPECT_EQ(view.mfi_GetZoomPercent(), 200);
    // The scale is given as a fraction, 200/100 for the 200 % just set. The count of 2 comes from
    // the two mf_SetZoom calls; mf_SetScale adds none.
    EXPECT_EQ(view.mf_SetScale(200, 200, 100, 100), 0);
    EXPECT_EQ(view.fits, 2);
}

TEST(ZNTView, ObjectRepaintFollowsTheZoomAndTheScrollPosition)
{
    CountingView view;
    view.mf_SetScrollSizes({2000, 2000});
    CZNTDrawObj shape(DocRect(100, 100, 172, 166), nullptr);
    view.mf_SetZoom(0);
    view.mfi_InvalidateObj(&shape);
    // At 200 % the shape spans 200 to 344 and 200 to 332, and 5 pixels are added on each side.
    // QRect's second corner is inclusive, hence 348 and 336 instead of 349 and 337.
    EXPECT_EQ(view.mfC_LastInvalidated(), QRect(QPoint(195, 195), QPoint(348, 336)));
    view.mf_SetScrollPos({50, 20});
    view.mfi_InvalidateObj(&shape);
    // Scrolling shifts the rectangle back: 195 - 50 = 145 and 195 - 20 = 175.
    EXPECT_EQ(view.mfC_LastInvalidated().topLeft(), QPoint(145, 175));
    // Adding the margin gives the shape's own corner, (150, 180); with the scroll position that is
    // (200, 200), halved to (100, 100).
    QPoint p(145 + 5, 175 + 5);
    view.mf_ClientToDoc(p);
    EXPECT_EQ(p, QPoint(100, 100));
}

TEST(ZNTView, ZoomCommandsStoreTheStepAndShowItInTheZoomBox)
{
    RecordingHost host;
    CZNTServices services; // the document reaches them until it goes
    CZNTDoc doc;
    services.mp_EditorHost = &host;
    doc.mf_SetServices(&services);
    CountingView view(&doc);
    // The zoom commands are numbered in the order of the steps, so the offset from Zoom200 is also
    // the index in the zoom box.
    EXPECT_TRUE(view.mfb_OnCommand(kal::app::cmd::Zoom200 + 5)); // 25 %
    EXPECT_EQ(host.zoomBox, 5);
    EXPECT_EQ(view.mfi_GetZoomPercent(), 25);
    bool checked = false;
    view.mfb_IsCommandEnabled(kal::app::cmd::Zoom200 + 5, checked);
    EXPECT_TRUE(checked);
    view.mfb_IsCommandEnabled(kal::app::cmd::Zoom200 + 2, checked);
    EXPECT_FALSE(checked);
    // The other direction: the user picks entry 1 and the command reads it from the host.
    host.zoomBox = 1;
    view.mfb_OnCommand(kal::app::cmd::ZoomBox);
    EXPECT_EQ(view.mfi_GetZoomPercent(), 150);
    view.OnActivateView(true);
    EXPECT_EQ(host.title, QStringLiteral("MORVIK KALDOR - Software - Неназванный.kal"));
}

TEST(ZNTView, ScrollBarsAppearOnlyWhereTheExtentExceedsTheClientArea)
{
    CountingView view;
    view.show();
    // Taken after show, when the layout has settled the viewport's size.
    const QSize client = view.viewport()->size();
    view.mf_SetScrollSizes({client.width() + 100, client.height()});
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 100);
    // A height equal to the client area needs no scrolling; only the 100 pixels of extra width do.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST(ZNTView, GridCommandsAskForTheSpacingWhenTurningTheGridOn)
{
    CZNTServices services; // the document reaches them until it goes
    CZNTDoc doc;
    doc.mf_SetServices(&services);
    // The document holds a pointer to services, so dialogs entered after mf_SetServices are still
    // found.
    ScriptedViewDialogs dialogs(services);
    CountingView view(&doc);
    doc.mfr_Grid().mb_GridChecked = 1;
    doc.mfr_Grid().mb_ShowGrid = 1;
    // Turning the grid off asks nothing.
    view.mfb_OnCommand(kal::app::cmd::OptGrid);
    EXPECT_EQ(doc.mfr_Grid().mb_GridChecked, 0);
    EXPECT_EQ(doc.mfr_Grid().mb_ShowGrid, 1); // the dots setting stays
    // Starts as true so that the false below proves it was written: without the grid the dots
    // command is disabled and unchecked, though mb_ShowGrid is still 1.
    bool checked = true;
    EXPECT_FALSE(view.mfb_IsCommandEnabled(kal::app::cmd::OptShowGrid, checked));
    EXPECT_FALSE(checked);

    dialogs.grid = [](int&, int&) { return false; };
    view.mfb_OnCommand(kal::app::cmd::OptGrid);
    EXPECT_EQ(doc.mfr_Grid().mb_GridChecked, 0);
    EXPECT_EQ(doc.mfr_Grid().mb_ShowGrid, 0); // a cancelled question switches the dots off too

    // Accepting takes over the spacing and turns on both the grid and the dots, which the
    // cancelled question had left at 0.
    dialogs.grid = [](int& h, int& v) { h = 16; v = 12; return true; };
    view.mfb_OnCommand(kal::app::cmd::OptGrid);
    EXPECT_EQ(doc.mfr_Grid().mb_GridChecked, 1);
    EXPECT_EQ(doc.mfr_Grid().mb_ShowGrid, 1);
    EXPECT_EQ(doc.mfr_Grid().mi_HorzSpace, 16);
    EXPECT_EQ(doc.mfr_Grid().mi_VertSpace, 12);
    EXPECT_TRUE(view.mfb_IsCommandEnabled(kal::app::cmd::OptShowGrid, checked));
    EXPECT_TRUE(checked);
    view.mfb_OnCommand(kal::app::cmd::OptShowGrid);
    view.mfb_IsCommandEnabled(kal::app::cmd::OptShowGrid, checked);
    EXPECT_FALSE(checked);
    view.mfb_OnCommand(kal::app::cmd::OptShowGrid);
}

TEST(ZNTView, HelpContextsOfObjectKinds)
{
    struct Case { unsigned type; int context; };
    // Looked up by type code alone, without an object; -1 stands for a kind that has no help
    // context.
    for (const Case& c :
        {Case {TypeCode::Sig, 78726}, Case {TypeCode::And, 78573}, Case {TypeCode::Not, 78575}, Case {TypeCode::UserFunc, 126993},
            Case {TypeCode::GSMSMS, 127136}, Case {TypeCode::Connect, 98464}, Case {TypeCode::Comment, 98639},
            Case {TypeCode::Ole, 78727}, Case {TypeCode::RegdUserFunc, -1}, Case {TypeCode::FbdIoRect, -1}})
        EXPECT_EQ(CZNTView::mfi_GetHelpIdOfType(c.type), c.context) << c.type;
}

} // namespace
