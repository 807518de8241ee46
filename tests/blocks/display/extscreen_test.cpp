// The second series' screen preview composed from a group of display blocks.
#include "blocks/display/extscreen.h"

#include <gtest/gtest.h>

namespace {

using kal::display::ComposeScreen;

// Builds an entry with its other fields at their defaults. Columns and rows count from 1, so
// text(3, 1, ...) begins at index 2 of the first row.
ZNTScreenEntry text(unsigned x, unsigned y, unsigned l, const char* t, bool edited = false)
{
    ZNTScreenEntry e;
    e.x = x;
    e.y = y;
    e.l = l;
    e.text = t;
    e.edited = edited;
    return e;
}

// The layout holds its cells as one run of 12 to a row. Here rows count from 0, so a block with y
// = 2 is found in row(s, 1).
QByteArray row(const ZNTScreenLayout& s, int r) { return s.chars.mid(r * 12, 12); }

TEST(ExtScreen, TextsWrapAtTheirLengthAndTheEditedBlockComesOnTop)
{
    // Twelve characters at length 5 break into 5, 5 and 2, and each piece starts again at column
    // 3.
    const ZNTScreenLayout wrap = ComposeScreen({text(3, 1, 5, "ABCDEFGHIJKL")});
    EXPECT_EQ(row(wrap, 0), QByteArray("  ABCDE     "));
    EXPECT_EQ(row(wrap, 1), QByteArray("  FGHIJ     "));
    EXPECT_EQ(row(wrap, 2), QByteArray("  KL        "));
    EXPECT_FALSE(wrap.overlap);

    // Other blocks never write over; the edited one does, and it warns.
    const ZNTScreenLayout both = ComposeScreen({text(1, 1, 12, "XXXX", true), text(3, 1, 12, "yy")});
    EXPECT_EQ(row(both, 0), QByteArray("XXXX        "));
    EXPECT_TRUE(both.overlap);
    // The same two blocks in the other order: the edited one wins wherever it stands in the list.
    const ZNTScreenLayout top = ComposeScreen({text(3, 1, 12, "yy"), text(1, 1, 12, "XXXX", true)});
    EXPECT_EQ(row(top, 0), QByteArray("XXXX        "));
    // Only the four cells under "XXXX" are marked as edited, not the whole length of 12.
    EXPECT_TRUE(top.edited[0] && top.edited[3] && !top.edited[4]);
    // A space written over by another block is no overlap.
    EXPECT_FALSE(ComposeScreen({text(1, 1, 12, "A B"), text(2, 1, 1, "Z")}).overlap);
}

TEST(ExtScreen, DateTimeScrollAndBars)
{
    // From column 5 eight cells are left, so the row ends after the first eight of the ten
    // characters.
    ZNTScreenEntry date = text(5, 1, 10, "yyyy/mm/dd");
    date.userOption = 1;
    EXPECT_EQ(row(ComposeScreen({date}), 0), QByteArray("    yyyy/mm/"));

    // Column 10 leaves three cells, fewer than the length of 5, so three characters show.
    ZNTScreenEntry scroll = text(10, 2, 5, "SCROLLING");
    scroll.textProperty = 2;
    EXPECT_EQ(row(ComposeScreen({scroll}), 1), QByteArray("         SCR"));

    ZNTScreenEntry bar;
    bar.kind = ZNTScreenEntry::WiredValue;
    bar.x = 7;
    bar.y = 2;
    bar.barGraph = true;
    bar.lg = 8;
    bar.text = "#####";
    const ZNTScreenLayout s = ComposeScreen({bar});
    // The bar starts at column 7, index 6, and its length of 8 would reach column 14. It stops at
    // the row's end, which leaves indexes 6 to 11. The offset 12 is the second row.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(s.bar[size_t(12 + c)], c >= 6) << c;
    // The entry's pattern text is not written when it is drawn as a bar.
    EXPECT_EQ(row(s, 1), QByteArray(12, ' '));
    EXPECT_FALSE(s.overlap);
    // A character on a bar cell warns.
    EXPECT_TRUE(ComposeScreen({bar, text(12, 2, 1, "Q")}).overlap);
}

TEST(ExtScreen, ComputedValuesLeaveTheirCellsBlank)
{
    ZNTScreenEntry value;
    value.kind = ZNTScreenEntry::WiredValue;
    value.text = "#####";
    value.specialKey = false;
    EXPECT_EQ(row(ComposeScreen({value}), 0), QByteArray("#####       "));
    // The entry keeps its text; the flag alone blanks the cells.
    value.hiddenValue = true;
    EXPECT_EQ(row(ComposeScreen({value}), 0), QByteArray(12, ' '));
}

TEST(ExtScreen, TypedBytesByCodePage)
{
    using kal::display::DisplayByteAllowed;
    EXPECT_FALSE(DisplayByteAllowed(0x7E, 1251));
    EXPECT_TRUE(DisplayByteAllowed(0xC0, 1251));
    EXPECT_FALSE(DisplayByteAllowed(0xB0, 1251));
    // The code page decides as well as the byte: 0xC0 is a letter in both pages and passes in
    // both, while 0xD7, the multiplication sign in 1252, is refused there.
    EXPECT_TRUE(DisplayByteAllowed(0xA1, 1252));
    EXPECT_TRUE(DisplayByteAllowed(0xC0, 1252));
    EXPECT_FALSE(DisplayByteAllowed(0xD7, 1252));
}

} // namespace
