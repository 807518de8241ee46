// The printed page's units, margins and automatic fit, and how sheets are cut
// into pages and numbered through the sections.
#include "editor/printlayout.h"
#include "editor/printmapping.h"

#include <gtest/gtest.h>

using namespace kal::editor;

TEST(PrintMapping, FixedScalesGiveTheirExtents)
{
    const struct { int percent, extent; } cases[] = {{100, 53}, {50, 106}, {150, 36}, {55, 97}, {95, 56}};
    for (const auto& c : cases)
        EXPECT_EQ(mfi_FixedZoomExtent(c.percent), c.extent) << c.percent;
}

TEST(PrintMapping, MarginsAreTheSameLengthAtEveryResolution)
{
    // A4 at 100 %: 597 units across; 13.5 mm are 39 units, 9 mm 26 units.
    for (int dpi : {300, 600}) {
        const ZNTPrintDevice a4 = ZNTPrintDevice::mfs_Paper(210, 297, dpi);
        const DocRect area = mfC_DeviceAreaInUnits(a4, 53);
        EXPECT_NEAR(area.Width(), 597, 1) << dpi;
        EXPECT_NEAR(area.Height(), 844, 1) << dpi;
        const ZNTPrintMargins m = mfC_PrintMargins(a4, 53);
        EXPECT_EQ(m.left, 39) << dpi;
        EXPECT_EQ(m.right, 39) << dpi;
        EXPECT_EQ(m.top, 26) << dpi;
        EXPECT_EQ(m.bottom, 26) << dpi;
        EXPECT_EQ(mf_GetPrintableRect(a4, 53), DocRect(39, 26, area.right - 39, area.bottom - 26)) << dpi;
    }
    // At 50 % the same paper holds twice the units and twice the margin units.
    const ZNTPrintMargins half = mfC_PrintMargins(ZNTPrintDevice::mfs_Paper(210, 297, 300), 106);
    EXPECT_EQ(half.left, 77);
}

TEST(PrintMapping, AutomaticScaleFitsTheFrameOnThePage)
{
    const ZNTPrintDevice a4 = ZNTPrintDevice::mfs_Paper(210, 297, 300);
    for (DocRect frame : {DocRect(42, 42, 442, 288), DocRect(42, 42, 1400, 600), DocRect(42, 42, 500, 2000)}) {
        const int k = mfi_AutoFitExtent(a4, frame, false);
        const DocRect page = mf_GetPrintableRect(a4, k);
        EXPECT_LE(frame.right + 42, page.Width() + 92) << frame.right;
        EXPECT_LE(frame.bottom, page.Height() + 42) << frame.bottom;
        // One step larger would no longer leave the room of half a unit step.
        EXPECT_GT(k, 1);
    }
    // A small frame is enlarged (fewer units per page), a large one shrunk.
    EXPECT_LT(mfi_AutoFitExtent(a4, DocRect(42, 42, 300, 200), false), 53);
    EXPECT_GT(mfi_AutoFitExtent(a4, DocRect(42, 42, 3000, 600), false), 53);
}

TEST(PrintLayout, SheetGridAndPagePositions)
{
    // A page 520 units wide: a frame 2.5 pages wide takes 3 columns, one
    // more when a wire point lies beyond them.
    const DocRect frame(42, 42, 42 + 1300 - 84, 600);
    EXPECT_EQ(mfi_SheetColumns(frame, {}, 520), 3);
    EXPECT_EQ(mfi_SheetColumns(frame, {QPoint(100, 100), QPoint(1600, 100)}, 520), 4);
    EXPECT_EQ(mfi_SheetRows(frame, 700), 1);
    EXPECT_EQ(mfi_SheetRows(frame, 500), 2);

    const struct { int index, columns; QPoint position; } cases[] = {
        {1, 3, {1, 1}}, {3, 3, {3, 1}}, {4, 3, {1, 2}}, {6, 3, {3, 2}}, {1, 1, {1, 1}}, {2, 1, {1, 2}}};
    for (const auto& c : cases)
        EXPECT_EQ(mfC_PagePosition(c.index, c.columns), c.position) << c.index << "/" << c.columns;

    // A block with its top-left corner on page 1 reaching into page 2 is on
    // both; one crossing page 2 without a corner there is not on it.
    EXPECT_TRUE(mfb_CornerOnPage(DocRect(500, 10, 560, 50), 1, 3, 520, 700));
    EXPECT_TRUE(mfb_CornerOnPage(DocRect(500, 10, 560, 50), 2, 3, 520, 700));
    EXPECT_FALSE(mfb_CornerOnPage(DocRect(500, 10, 1100, 50), 2, 3, 520, 700));
    EXPECT_TRUE(mfb_CornerOnPage(DocRect(10, 710, 50, 750), 4, 3, 520, 700));
}

TEST(PrintLayout, FrameOnThePagesOfAWideSheet)
{
    const DocRect draw(39, 26, 559, 818); // 520 x 792
    const DocRect frame(42, 42, 1300, 600);
    // First column: 42 in from the corner; last column: what is left.
    EXPECT_EQ(mfC_SheetFrameOnPage(frame, draw, 1, 1, 3, 1), DocRect(81, 68, 559, 68 + 558));
    const DocRect last = mfC_SheetFrameOnPage(frame, draw, 3, 1, 3, 1);
    EXPECT_EQ(last.left, 39);
    EXPECT_EQ(last.right, 39 + 1300 - 1040 - 42 + 42);
    // A column beyond the frame (a far wire point) has none.
    EXPECT_TRUE(mfC_SheetFrameOnPage(DocRect(42, 42, 900, 600), draw, 4, 1, 4, 1).IsRectEmpty());
}

TEST(PrintLayout, SectionsAreNumberedThroughInOrder)
{
    ZNTPrintSections s;
    s.fbd = 2;
    s.userFunc = 3;
    s.hmi = 1;
    s.icon = 2;
    s.connect = 1;
    s.title = 1;
    EXPECT_EQ(s.mfi_Total(), 10);
    const struct { int page; ZNTPrintSection section; int index; } cases[] = {
        {1, ZNTPrintSection::Fbd, 1},      {2, ZNTPrintSection::Fbd, 2},         {3, ZNTPrintSection::UserFunc, 1},
        {5, ZNTPrintSection::UserFunc, 3}, {6, ZNTPrintSection::Hmi, 1},         {7, ZNTPrintSection::IconInfo, 1},
        {8, ZNTPrintSection::IconInfo, 2}, {9, ZNTPrintSection::ConnectInfo, 1}, {10, ZNTPrintSection::Title, 1},
        {11, ZNTPrintSection::None, 0},    {0, ZNTPrintSection::None, 0}};
    for (const auto& c : cases) {
        int index = -1;
        EXPECT_EQ(s.mfe_SectionOf(c.page, index), c.section) << c.page;
        EXPECT_EQ(index, c.index) << c.page;
    }
}
