// Zoom steps, unit conversion, repaint areas, scroll sizes and grid dots of
// the editing views.
#include "editor/viewgeometry.h"

#include <gtest/gtest.h>

using namespace kal::editor;

namespace {

// One row of the mapping table: a document point, the scroll position in device pixels and the
// device point expected at zoom step `index`. With step 0 (200 %), {101, 33} becomes {202, 66},
// and scrolling by {30, 10} leaves {172, 56}.
struct ZoomCase {
    int index;
    QPoint doc;
    QPoint scroll;
    QPoint device;
};

class DocToDevice : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(DocToDevice, ScalesByTheStepAndSubtractsTheScrollPosition)
{
    const ZoomCase c = GetParam();
    // The mapping holds a percentage, not a step, so the index has to go through mfi_ZoomPercent
    // first.
    const ZNTViewMapping m{mfi_ZoomPercent(c.index), c.scroll};
    EXPECT_EQ(m.mfC_DocToDevice(c.doc), c.device);
}

// (54, 42) is the FBD grid origin; (101, 33) has odd halves at 75 % and 25 %.
INSTANTIATE_TEST_SUITE_P(AllSevenSteps, DocToDevice,
    ::testing::Values(
        ZoomCase{0, {54, 42}, {0, 0}, {108, 84}},
        ZoomCase{1, {54, 42}, {0, 0}, {81, 63}},
        ZoomCase{2, {54, 42}, {0, 0}, {54, 42}},
        ZoomCase{3, {54, 42}, {0, 0}, {41, 32}},   // 40.5 and 31.5 round up
        ZoomCase{4, {54, 42}, {0, 0}, {27, 21}},
        ZoomCase{5, {54, 42}, {0, 0}, {14, 11}},   // 13.5 and 10.5
        ZoomCase{6, {54, 42}, {0, 0}, {5, 4}},     // 5.4 and 4.2
        ZoomCase{0, {101, 33}, {30, 10}, {172, 56}},
        ZoomCase{3, {101, 33}, {0, 0}, {76, 25}},  // 75.75 and 24.75
        ZoomCase{5, {101, 33}, {5, 0}, {20, 8}},   // 25.25 - 5 and 8.25
        ZoomCase{6, {-55, 42}, {0, 0}, {-6, 4}})); // halves away from zero

TEST(ViewMapping, DeviceToDocumentInvertsAtEveryStep)
{
    for (int index = 0; index < 7; ++index) {
        // The non-zero scroll position puts document point (0, 0) at device (-12, -7), so negative
        // device coordinates must convert back too.
        const ZNTViewMapping m{mfi_ZoomPercent(index), {12, 7}};
        for (QPoint doc : {QPoint(0, 0), QPoint(400, 300), QPoint(1000, 640)}) {
            const QPoint back = m.mfC_DeviceToDoc(m.mfC_DocToDevice(doc));
            // One device pixel spans 100 / p document units at zoom p.
            const int tolerance = index == 6 ? 5 : (index == 5 ? 2 : 1);
            EXPECT_LE(std::abs(back.x() - doc.x()), tolerance) << "step " << index;
            EXPECT_LE(std::abs(back.y() - doc.y()), tolerance) << "step " << index;
        }
    }
    EXPECT_EQ((ZNTViewMapping{200, {}}.mfC_DeviceToDoc({108, 84})), QPoint(54, 42));
    // The scroll position is added back before the zoom is undone: (17 + 10) * 100 / 50 = 54. The
    // other order would give 44.
    EXPECT_EQ((ZNTViewMapping{50, {10, 0}}.mfC_DeviceToDoc({17, 21})), QPoint(54, 42));
}

TEST(ViewMapping, RectanglesAreNormalised)
{
    const ZNTViewMapping m{100, {}};
    // Left and right, and top and bottom, arrive swapped and leave in ascending order.
    EXPECT_EQ(m.mfC_DocToDevice(DocRect(50, 60, 10, 20)), DocRect(10, 20, 50, 60));
}

// Values from 0 to 6 are read as steps, so percentages that small cannot be passed directly;
// anything else comes back unchanged.
TEST(ViewMapping, AnIndexOutsideTheStepsIsTakenAsThePercent)
{
    EXPECT_EQ(mfi_ZoomPercent(7), 7);
    EXPECT_EQ(mfi_ZoomPercent(120), 120);
    EXPECT_EQ(mfi_ZoomPercent(-1), -1);
}

TEST(InvalidationRect, BlocksGetFivePixelsAroundAndSixtyOnTheRightWhateverTheZoom)
{
    const DocRect block(100, 100, 172, 166);
    // Margins are added in device pixels after scaling: the right edge is 172 * 2 = 344, plus 5,
    // plus 60 for the text. At 10 % the same margins surround a block only 7 pixels wide.
    EXPECT_EQ(mfC_InvalidationRect(block, true, {200, {}}), DocRect(195, 195, 349 + 60, 337));
    EXPECT_EQ(mfC_InvalidationRect(block, true, {10, {}}), DocRect(5, 5, 22 + 60, 22));
    EXPECT_EQ(mfC_InvalidationRect(block, false, {100, {}}), DocRect(95, 95, 177, 171));
    EXPECT_EQ(mfC_InvalidationRect(block, true, {100, {20, 40}}), DocRect(75, 55, 217, 131));
}

TEST(InvalidationRect, TextOnTheRightForBlocksSignalsAndCommentsOnly)
{
    for (unsigned code : {300u, 301u, 302u, 324u, 341u, 508u})
        EXPECT_TRUE(mfb_DrawsTextOnRight(code)) << code;
    // The hundreds digit alone does not decide: 508 draws text on the right, while 501, 505 and
    // 506 do not.
    for (unsigned code : {203u, 400u, 501u, 505u, 506u, 600u, 700u})
        EXPECT_FALSE(mfb_DrawsTextOnRight(code)) << code;
}

TEST(ScrollSize, FbdSheetsLowerThan246GetTheFixedInitialSize)
{
    EXPECT_EQ(mfC_FbdInitialScrollSize(DocRect(0, 0, 700, 245)), QSize(534, 318));
    // From a height of 246 the size is the right edge plus 92 and the bottom edge plus 42: 700 +
    // 92 and 246 + 42.
    EXPECT_EQ(mfC_FbdInitialScrollSize(DocRect(0, 0, 700, 246)), QSize(792, 288));
    EXPECT_EQ(mfC_FbdInitialScrollSize(DocRect(10, 20, 600, 500)), QSize(692, 542));
}

TEST(ScrollSize, FittedToTheBaseAtTheZoom)
{
    const DocRect base(0, 0, 608, 458);
    EXPECT_EQ(mfC_FbdFitScrollSize(base, 100), QSize(700, 500));
    // The margins scale with the sheet: (608 + 92) * 2 = 1400 and (458 + 42) * 2 = 1000.
    EXPECT_EQ(mfC_FbdFitScrollSize(base, 200), QSize(1400, 1000));
    EXPECT_EQ(mfC_FbdFitScrollSize(base, 25), QSize(175, 125));
    EXPECT_EQ(mfC_HmiFitScrollSize(DocRect(1, 1, 463, 309), 100), QSize(478, 324));
    EXPECT_TRUE(mfb_ScrollBarNeeded(699, 700));
    // An exact fit needs no scroll bar.
    EXPECT_FALSE(mfb_ScrollBarNeeded(700, 700));
}

TEST(ScrollSize, SchematicUsesItsOwnInitialRule)
{
    // The initial size adds 14 to the right and bottom edges, one less than the fitted size of the
    // same rectangle at 100 %.
    EXPECT_EQ(mfC_HmiInitialScrollSize(DocRect(1, 1, 463, 309)), QSize(477, 323));
    EXPECT_EQ(mfC_HmiInitialScrollSize(DocRect(1, 1, 463, 310)), QSize(477, 324));
}

TEST(SheetLayout, TitleBlockLeavesRoomForTheDisplayManagerButtonOnlyOnASecondSeriesMainSheet)
{
    const DocRect base(10, 10, 700, 500);
    // The title stops 80 units short of the right edge: 70 for the button, which starts at 630,
    // and a gap of 10.
    EXPECT_EQ(mfi_TitleRightEdge(base, 1, 0), 620);
    EXPECT_EQ(mfi_TitleRightEdge(base, 1, 3), 700);
    EXPECT_EQ(mfi_TitleRightEdge(base, 0, 0), 700);
    EXPECT_EQ(mfC_DispMgrButtonRect(base, 440), DocRect(630, 440, 700, 471));
}

TEST(GridDots, FbdDotsKeepOffTheTopRowAndTheTwelveUnitStrips)
{
    const DocRect base(0, 0, 60, 20);
    // Dots are compared in sequence, so the row-by-row order is part of the expected result.
    const std::vector<QPoint> dots = mfC_FbdGridDots(base, 8, 8);
    // Rows 8 and 16; columns 20, 28, 36, 44 (52 > 60 - 12 is left out).
    const std::vector<QPoint> expected{{20, 8}, {28, 8}, {36, 8}, {44, 8}, {20, 16}, {28, 16}, {36, 16}, {44, 16}};
    EXPECT_EQ(dots, expected);
    // A spacing of 0 could never advance across the sheet, so it yields no dots.
    EXPECT_TRUE(mfC_FbdGridDots(base, 0, 8).empty());
}

TEST(GridDots, SchematicDotsReachTheRightEdge)
{
    // Column 16 lies on the right edge and is kept, without the strips of the FBD grid; row 16
    // falls below the bottom at 9.
    const std::vector<QPoint> dots = mfC_HmiGridDots(DocRect(0, 0, 16, 9), 8, 8);
    const std::vector<QPoint> expected{{8, 8}, {16, 8}};
    EXPECT_EQ(dots, expected);
}

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(mfi_MulDiv(3, 1, 2), 2);
    EXPECT_EQ(mfi_MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(mfi_MulDiv(5, 1, 4), 1);
    // A zero divisor gives 0, unlike the Windows MulDiv, which returns -1.
    EXPECT_EQ(mfi_MulDiv(7, 1, 0), 0);
}

} // namespace
