// The screen preview with a block at the screen's edges or outside it, as a
// damaged or older file can leave one: nothing is written outside the 48
// cells and nothing breaks.
#include "blocks/display/extscreen.h"

#include <gtest/gtest.h>

namespace screenedge_checks {

ZNTScreenEntry EdgeText(unsigned x, unsigned y, unsigned l, const QByteArray& text)
{
    ZNTScreenEntry e;
    e.x = x;
    e.y = y;
    e.l = l;
    e.text = text;
    return e;
}

TEST(ScreenEdges, BlocksAtOrPastTheEdgesStayInsideTheCells)
{
    struct Case {
        const char* name;
        ZNTScreenEntry entry;
        QByteArray lastRow;
    } cases[] = {
        {"last cell, long text", EdgeText(12, 4, 12, QByteArray(63, 'x')), QByteArray("           x")},
        {"column 0", EdgeText(0, 1, 3, "abc"), QByteArray(12, ' ')},
        {"row 0", EdgeText(1, 0, 3, "abc"), QByteArray(12, ' ')},
        {"row 5", EdgeText(1, 5, 3, "abc"), QByteArray(12, ' ')},
    };
    for (const Case& c : cases) {
        const ZNTScreenLayout layout = kal::display::ComposeScreen({c.entry});
        ASSERT_EQ(layout.chars.size(), ZNTScreenLayout::kCells) << c.name;
        ASSERT_EQ(layout.bar.size(), size_t(ZNTScreenLayout::kCells)) << c.name;
        EXPECT_EQ(layout.chars.mid(36, 12), c.lastRow) << c.name;
    }
}

} // namespace screenedge_checks
