// The palette tables of both controller series, the page and scroller
// values, button geometry and the function buttons' context help.
#include "app/paletteentry.h"
#include "appstate/commandids.h"

#include <gtest/gtest.h>

using namespace kal::app;

namespace {

// The argument picks the series: 1 for the second, 0 for the first. The first series has fewer
// entries in each of the three tables.
TEST(PaletteTables, EntryCountsOfBothSeries)
{
    EXPECT_EQ(mfC_InputPaletteEntries(1).size(), 39u);
    EXPECT_EQ(mfC_OutputPaletteEntries(1).size(), 16u);
    EXPECT_EQ(mfC_FuncPaletteEntries(1).size(), 32u);
    EXPECT_EQ(mfC_InputPaletteEntries(0).size(), 27u);
    EXPECT_EQ(mfC_OutputPaletteEntries(0).size(), 13u);
    EXPECT_EQ(mfC_FuncPaletteEntries(0).size(), 16u);
}

// An entry's command id cannot be worked out from its index. Index 3 has 20205 while index 4 has
// 20203, and index 26 has 20224 after 20236 at index 25. The rows sample such jumps, so a table
// sorted by id would fail.
TEST(PaletteTables, InputEntriesOfTheSecondSeriesInIndexOrder)
{
    const auto in = mfC_InputPaletteEntries(1);
    struct Row { size_t index; quint16 id; const char* name; };
    for (const Row& r : {Row{0, 20200, "BINARY INPUT AC"}, Row{3, 20205, "METER"}, Row{4, 20203, "ANALOG INPUT PT100"},
                         Row{5, 20204, "ANALOG INPUT TC"}, Row{6, 20206, "INPUT S"}, Row{11, 20211, "HUMAN SENSOR"},
                         Row{20, 20220, "SUMMER TIME STATUS"}, Row{21, 20232, "INITIAL PULSE NORMAL OPEN"},
                         Row{25, 20236, "REMOTE ACCESS"}, Row{26, 20224, "ENTER KEY"}, Row{33, 20231, "LEFT KEY"},
                         Row{34, 20237, "DCF77 DECODING ACTIVE"}, Row{38, 20241, "2DA POWER SUPPLY"}}) {
        EXPECT_EQ(in[r.index].mw_CommandId, r.id) << r.index;
        EXPECT_EQ(in[r.index].mC_Name, QByteArray(r.name)) << r.index;
        EXPECT_EQ(in[r.index].mi_Kind, 1);
    }
}

// Leaving entries out moves the later ones up. INPUT S stands at 4 here and at 6 in the second
// series, and ENTER KEY at 19 instead of 26. Code that holds an index must therefore know which
// series it belongs to.
TEST(PaletteTables, TheFirstSeriesLeavesOutTheSecondSeriesEntries)
{
    const auto in = mfC_InputPaletteEntries(0);
    EXPECT_EQ(in[4].mC_Name, QByteArray("INPUT S"));
    EXPECT_EQ(in[10].mC_Name, QByteArray("RELAY POINT"));
    EXPECT_EQ(in[11].mC_Name, QByteArray("ROTARY ENCODE"));
    EXPECT_EQ(in[19].mC_Name, QByteArray("ENTER KEY"));
    // Index 26 is the last of the first series' 27 inputs. Its id, 20231, is the one LEFT KEY has
    // at index 33 in the second series.
    EXPECT_EQ(in[26].mw_CommandId, 20231);
    const auto out = mfC_OutputPaletteEntries(1);
    // The output ids have a gap: 20112 at index 12 is followed by 20115 at index 13.
    EXPECT_EQ(out[12].mw_CommandId, 20112);
    EXPECT_EQ(out[13].mw_CommandId, 20115);
    EXPECT_EQ(out[15].mC_Name, QByteArray("DISPLAY FB CONTROLLER"));
    const auto fn = mfC_FuncPaletteEntries(1);
    EXPECT_EQ(fn[24].mC_Name, QByteArray("GSMSMS"));
    EXPECT_EQ(fn[31].mw_CommandId, 20331);
    const auto logic = mfC_LogicPaletteEntries();
    // Fatal on a wrong size, because the next lines index into the table. XOR comes before NOT
    // although its id is the higher one.
    ASSERT_EQ(logic.size(), 6u);
    EXPECT_EQ(logic[2], (CZNTPaletteEntry{1, 20403, "XOR"}));
    EXPECT_EQ(logic[3], (CZNTPaletteEntry{1, 20402, "NOT"}));
}

// Holds a pointer to the function under test, so the signal, function and user-function scrollers
// share one test body. `first` is the first entry shown and `last` the last index passed in.
struct ScrollCase {
    const char* what;
    ZNTScrollerState (*fn)(int, int);
    int first, last;
    ZNTScrollerState expected;
};

class Scroller : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroller, RangePositionAndEnabling)
{
    const ScrollCase c = GetParam();
    EXPECT_EQ(c.fn(c.first, c.last), c.expected) << c.what;
}

// The expected triple is range, position and enabled. One step moves a row of two, so first 6
// gives position 3. With 12 signals visible, last 38 gives (38 - 11) / 2 = 13.5, rounded up to 14.
// Eight functions are visible, so last 31 gives (31 - 7) / 2 = 12. When everything fits, the range
// is 0 and the scroller is disabled.
INSTANTIATE_TEST_SUITE_P(PagingValues, Scroller, ::testing::Values(
    ScrollCase{"inputs, second series", mfs_SignalScroller, 0, 38, {14, 0, true}},
    ScrollCase{"inputs, page 3", mfs_SignalScroller, 6, 38, {14, 3, true}},
    ScrollCase{"inputs, first series", mfs_SignalScroller, 0, 27, {8, 0, true}},
    ScrollCase{"outputs, second series", mfs_SignalScroller, 2, 15, {2, 1, true}},
    ScrollCase{"outputs, first series", mfs_SignalScroller, 0, 12, {1, 0, true}},
    ScrollCase{"eleven signals fit", mfs_SignalScroller, 0, 11, {0, 0, false}},
    ScrollCase{"functions, second series", mfs_FuncScroller, 0, 31, {12, 0, true}},
    ScrollCase{"functions, first series", mfs_FuncScroller, 8, 15, {4, 4, true}},
    ScrollCase{"seven functions fit", mfs_FuncScroller, 0, 7, {0, 0, false}},
    ScrollCase{"user functions, 12", mfs_UserFuncScroller, 6, 12, {3, 3, true}},
    ScrollCase{"user functions, 7", mfs_UserFuncScroller, 0, 7, {0, 0, false}}));

TEST(PaletteButtons, GeometryOfEachPaletteShape)
{
    // An 82-pixel palette: signal columns at 17 and 41, 36-pixel columns at 5 and 41.
    EXPECT_EQ(mfs_PaletteButtonRect(ZNTPaletteShape::Signal, 0, 82), (ZNTButtonRect{17, 8, 24, 24}));
    // Buttons fill two columns row by row from y = 8. Index 11 is row 5, column 1: x = 17 + 24 =
    // 41 and y = 8 + 5 * 24 = 128.
    EXPECT_EQ(mfs_PaletteButtonRect(ZNTPaletteShape::Signal, 11, 82), (ZNTButtonRect{41, 128, 24, 24}));
    EXPECT_EQ(mfs_PaletteButtonRect(ZNTPaletteShape::Function, 7, 82), (ZNTButtonRect{41, 116, 36, 36}));
    // Gates are 36 wide but 48 high. Index 4 is row 2, column 0, so y = 8 + 2 * 48 = 104.
    EXPECT_EQ(mfs_PaletteButtonRect(ZNTPaletteShape::Logic, 4, 82), (ZNTButtonRect{5, 104, 36, 48}));
    EXPECT_EQ(mfs_PaletteButtonRect(ZNTPaletteShape::Signal, 0, 83).x, 18); // (83 - 48) / 2 rounded up
}

TEST(PaletteHelp, FunctionAndGateButtonsGiveTheirInsertCommandsContext)
{
    EXPECT_EQ(mfi_FuncHelpId(0), 0x10000 + 13026);
    EXPECT_EQ(mfi_FuncHelpId(3), 0x10000 + 33155);
    EXPECT_EQ(mfi_FuncHelpId(24), 0x10000 + 61600);
    EXPECT_EQ(mfi_FuncHelpId(29), 0x10000 + 61959);
    // From index 30 the help is that of the general select command, although 29 still has a
    // context of its own. For the gates this happens at 6, one past the last of the six entries.
    EXPECT_EQ(mfi_FuncHelpId(30), 0x10000 + cmd::SelectFunc);
    EXPECT_EQ(mfi_LogicHelpId(2), 0x10000 + 13040);
    EXPECT_EQ(mfi_LogicHelpId(6), 0x10000 + cmd::SelectLogic);
}

} // namespace
