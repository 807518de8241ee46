// The second series' screen preview: how the blocks of one screen are laid
// into the 48 cells, cut, wrapped, scrolled and barred, and when two of them
// meet in a cell.
#include "blocks/display/extscreen.h"

#include <gtest/gtest.h>

namespace {

// The x and y of these helpers count from 1 while layout cells count from 0, so an entry starts at
// cell (y - 1) * 12 + (x - 1): X 12, Y 4 is cell 47, the last of the 48.
ZNTScreenEntry PreviewText(unsigned x, unsigned y, unsigned l, const char* text, bool edited = false)
{
    ZNTScreenEntry e;
    e.x = x;
    e.y = y;
    e.l = l;
    e.text = text;
    e.edited = edited;
    return e;
}

// The L of 12 is only a filler: the two value cases below differ in the special key alone, and
// that decides between a cut at the row's end and running on.
ZNTScreenEntry PreviewValue(unsigned x, unsigned y, const char* text, bool specialKey, bool edited = false)
{
    ZNTScreenEntry e = PreviewText(x, y, 12, text, edited);
    e.kind = ZNTScreenEntry::WiredValue;
    e.specialKey = specialKey;
    return e;
}

// A bar still carries value text, so the blank cells expected in the bar cases also prove that
// "12345" is not drawn.
ZNTScreenEntry PreviewBar(unsigned x, unsigned y, unsigned lg, bool edited = false)
{
    ZNTScreenEntry e = PreviewValue(x, y, "12345", false, edited);
    e.barGraph = true;
    e.lg = lg;
    return e;
}

// Each text replaces as many blanks as it has characters, which keeps the array at 48 bytes as
// long as the text ends by cell 47.
QByteArray ScreenWith(std::initializer_list<std::pair<int, const char*>> placed)
{
    QByteArray cells(48, ' ');
    for (const auto& [at, text] : placed)
        cells.replace(at, int(qstrlen(text)), text);
    return cells;
}

} // namespace

TEST(ScreenPreview, CutsWrapsAndScrollsEachKindOfText)
{
    // Both have an L of 10, more than the row has left, so the row decides the cut: from X 5 there
    // are 12 - 4 = 8 columns, from X 9 only 4.
    ZNTScreenEntry date = PreviewText(5, 1, 10, "DD.MM.YYYY");
    date.userOption = 1;
    ZNTScreenEntry time = PreviewText(9, 1, 10, "hh:mm");
    time.userOption = 2;
    ZNTScreenEntry scrolled = PreviewText(3, 2, 4, "ABCDEFGHIJKLMNOP");
    scrolled.textProperty = 2;
    const struct {
        const char* name;
        ZNTScreenEntry entry;
        QByteArray cells;
    } cases[] = {
        {"text of L 5 at X 3 wraps into columns 3..7", PreviewText(3, 1, 5, "ABCDEFGHIJKL"),
         ScreenWith({{2, "ABCDE"}, {14, "FGHIJ"}, {26, "KL"}})},
        {"date at X 5 keeps 8 characters", date, ScreenWith({{4, "DD.MM.YY"}})},
        {"time at X 9 keeps 4 characters", time, ScreenWith({{8, "hh:m"}})},
        {"scrolling text keeps its first L on its row", scrolled, ScreenWith({{14, "ABCD"}})},
        {"value with the special key is cut at the row's end", PreviewValue(5, 1, "123456789", true),
         ScreenWith({{4, "12345678"}})},
        {"value without it runs on into the next row", PreviewValue(5, 1, "123456789", false),
         ScreenWith({{4, "123456789"}})},
        {"text past the last cell is dropped", PreviewText(12, 4, 12, "ABCDEF"), ScreenWith({{47, "A"}})},
    };
    // With one entry on the screen there is nothing to meet, so overlap must stay false even where
    // the text wraps or is cut.
    for (const auto& c : cases) {
        const ZNTScreenLayout layout = kal::display::ComposeScreen({c.entry});
        EXPECT_EQ(layout.chars, c.cells) << c.name;
        EXPECT_FALSE(layout.overlap) << c.name;
    }
}

TEST(ScreenPreview, EditedBlockOnTopAndMeetingsWarn)
{
    const struct {
        const char* name;
        std::vector<ZNTScreenEntry> entries;
        QByteArray cells;
        bool overlap;
    } cases[] = {
        {"others never overwrite", {PreviewText(1, 1, 3, "ABC"), PreviewText(2, 1, 3, "XYZ")},
         ScreenWith({{0, "ABCZ"}}), true},
        {"the edited block overwrites", {PreviewText(1, 1, 3, "ABC"), PreviewText(2, 1, 3, "XYZ", true)},
         ScreenWith({{0, "AXYZ"}}), true},
        {"a space filled by another block is no meeting", {PreviewText(1, 1, 3, "A B"), PreviewText(2, 1, 1, "Q")},
         ScreenWith({{0, "AQB"}}), false},
        {"a character on a bar cell", {PreviewBar(1, 1, 4), PreviewText(3, 1, 2, "AB")},
         ScreenWith({{2, "AB"}}), true},
        {"two bars on one cell", {PreviewBar(1, 3, 4), PreviewBar(4, 3, 2)}, ScreenWith({}), true},
        {"bars side by side", {PreviewBar(1, 3, 3), PreviewBar(4, 3, 2, true)}, ScreenWith({}), false},
    };
    // The warning does not depend on who wins the cell: "XYZ" at X 2 gives "ABCZ" when it yields
    // and "AXYZ" when edited, and overlap is set both times.
    for (const auto& c : cases) {
        const ZNTScreenLayout layout = kal::display::ComposeScreen(c.entries);
        EXPECT_EQ(layout.chars, c.cells) << c.name;
        EXPECT_EQ(layout.overlap, c.overlap) << c.name;
    }

    const ZNTScreenLayout layout =
        kal::display::ComposeScreen({PreviewText(1, 1, 3, "ABC"), PreviewText(2, 1, 3, "XYZ", true)});
    EXPECT_FALSE(layout.edited[0]);
    EXPECT_TRUE(layout.edited[1] && layout.edited[2] && layout.edited[3]);
    // Row 3 starts at cell 24, so the first bar takes cells 24 to 26 and the edited one 27 and 28.
    // Cells of both are in bar, but only those of the second are in editedBar.
    const ZNTScreenLayout bars = kal::display::ComposeScreen({PreviewBar(1, 3, 3), PreviewBar(4, 3, 2, true)});
    EXPECT_FALSE(bars.editedBar[26]);
    EXPECT_TRUE(bars.editedBar[27] && bars.editedBar[28]);
    EXPECT_TRUE(bars.bar[24] && bars.bar[28]);
}
