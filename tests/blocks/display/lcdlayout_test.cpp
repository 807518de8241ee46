// Where a display item lands on the controller's screen and how its cells
// are filled.
#include "blocks/display/lcdlayout.h"

#include <gtest/gtest.h>

using namespace kal::display;

namespace {

// The cells that hold a character.
std::vector<int> used(const QByteArray& screen)
{
    std::vector<int> cells;
    for (int i = 0; i < screen.size(); ++i) {
        if (screen[i] != ' ')
            cells.push_back(i);
    }
    return cells;
}

ZNTLcdItem lcdText(int series, unsigned x, unsigned y, unsigned l, const QByteArray& t)
{
    ZNTLcdItem item;
    item.series = series;
    item.x = x;
    item.y = y;
    item.l = l;
    item.text = t;
    return item;
}

TEST(LcdLayout, SecondSeriesTextWrapsEveryLCharactersAtItsColumn)
{
    ZNTLcdItem item = lcdText(1, 11, 1, 2, "ABCDEFGH");
    EXPECT_EQ(used(LcdCharacters(item)), (std::vector<int>{10, 11, 22, 23, 34, 35, 46, 47}));
    EXPECT_EQ(LcdCharacters(item).mid(22, 2), "CD");
    // Scrolled, the text keeps to its row.
    item.textProperty = 2;
    EXPECT_EQ(used(LcdCharacters(item)), (std::vector<int>{10, 11}));
    // A width below 1 counts as 1 and still draws.
    EXPECT_EQ(used(LcdCharacters(lcdText(1, 1, 1, 0, "AB"))), (std::vector<int>{0, 12}));
}

TEST(LcdLayout, DateAndTimeAreCutToTheirRow)
{
    ZNTLcdItem time = lcdText(1, 10, 1, 5, "hh:mm");
    time.userOption = 2;
    EXPECT_EQ(LcdCharacters(time).mid(9, 3), "hh:");
    EXPECT_EQ(used(LcdCharacters(time)).size(), 3u);
    ZNTLcdItem date = lcdText(1, 5, 1, 10, "yyyy/mm/dd");
    date.userOption = 1;
    EXPECT_EQ(LcdCharacters(date).mid(4, 8), "yyyy/mm/");
    EXPECT_EQ(used(LcdCharacters(date)).size(), 8u);
}

TEST(LcdLayout, FirstSeriesDropsWhatTheControllerCannotShow)
{
    EXPECT_EQ(used(LcdCharacters(lcdText(0, 9, 4, 1, "ABCDE"))), (std::vector<int>{38, 39}));
    EXPECT_EQ(LcdCharacters(lcdText(0, 9, 4, 1, "ABCDE")).mid(38), "AB");
    // A character outside 0x20..0x7D leaves no gap.
    EXPECT_EQ(LcdCharacters(lcdText(0, 1, 1, 1, "A\x7E" "B")).left(3), "AB ");
}

TEST(LcdLayout, BarGraphPaintsRedCellsUpToTheRowEnd)
{
    ZNTLcdItem bar = lcdText(1, 10, 2, 1, "#####");
    bar.wired = true;
    bar.barGraph = true;
    bar.lg = 5;
    const std::vector<ZNTLcdCell> cells = LcdCellsOf(bar, LcdCharacters(bar));
    std::vector<int> red;
    for (int i = 0; i < int(cells.size()); ++i) {
        if (cells[size_t(i)].fill == ZNTLcdFill::Red)
            red.push_back(i);
    }
    EXPECT_EQ(red, (std::vector<int>{21, 22, 23}));
}

TEST(LcdLayout, ValuesRunOnAndWhiteCellsSitUnderCharacters)
{
    ZNTLcdItem value = lcdText(1, 9, 1, 1, "######");
    value.wired = true;
    // With the special key the value is cut to its row.
    EXPECT_EQ(used(LcdCharacters(value)), (std::vector<int>{8, 9, 10, 11}));
    value.specialKey = false;
    EXPECT_EQ(used(LcdCharacters(value)), (std::vector<int>{8, 9, 10, 11, 12, 13}));
    const std::vector<ZNTLcdCell> cells = LcdCellsOf(value, LcdCharacters(value));
    EXPECT_EQ(cells[8].fill, ZNTLcdFill::White);
    EXPECT_EQ(cells[7].fill, ZNTLcdFill::Background);
    // An unwired text without the special key shows no white cells.
    ZNTLcdItem plain = lcdText(1, 1, 1, 4, "ABCD");
    plain.specialKey = false;
    EXPECT_EQ(LcdCellsOf(plain, LcdCharacters(plain))[0].fill, ZNTLcdFill::Background);
}

} // namespace
