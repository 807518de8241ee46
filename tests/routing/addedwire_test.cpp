// One wire more on a sheet made by hand whose other wires stay as drawn:
// what counts as meeting a block or another output's wire, and the clean way
// laid where the straight way would.
#include "common/wiregeometry.h"
#include "routing/addedwire.h"

#include <gtest/gtest.h>

namespace {

using kal::testfakes::entersInside;

// Pins whose track points, 16 off, lie on the lattice's columns (54 + 8k).
RoutingPin outPin(int x, int y) { return {{x, y}, {x + 16, y}}; }
RoutingPin inPin(int x, int y) { return {{x, y}, {x - 16, y}}; }

TEST(AddedWire, WhatAWayMeets)
{
    // A block between x 200 and 236 with its pins' pictures, and a wire of
    // net 1 along row 100 from 300 to 400.
    const QList<DocRect> bodies{DocRect(200, 60, 236, 96).Inflated(kPinReach, 0)};
    const QList<LaidWire> laid{{1, {{300, 100}, {400, 100}}}};
    struct Case {
        const char* what;
        QList<QPoint> way;
        int net;
        bool meets;
    };
    const Case cases[] = {
        {"across the other wire", {{350, 40}, {350, 160}}, 0, false},
        {"along it", {{320, 100}, {380, 100}}, 0, true},
        {"beside it, touching as drawn", {{320, 103}, {380, 103}}, 0, true},
        {"beside it, clear", {{320, 104}, {380, 104}}, 0, false},
        {"a bend on it", {{350, 40}, {350, 100}, {500, 100 + 40}}, 0, true},
        {"an end just short of it", {{350, 40}, {350, 98}}, 0, true},
        {"along it, the same output's", {{320, 100}, {380, 100}}, 1, false},
        {"through the block", {{150, 80}, {280, 80}}, 0, true},
        {"over its pins' pictures", {{196, 40}, {196, 120}}, 0, true},
        {"past them", {{190, 40}, {190, 120}}, 0, false},
        {"into its own pin", {{120, 70}, {200, 70}}, 0, false},
        {"out of its own pin", {{236, 80}, {280, 80}}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WayMeetsOthers(c.way, c.net, bodies, laid), c.meets) << c.what;
}

// A wire from an output at the left to an input at the right whose row
// holds a block: the way found goes round it and joins the two pins; a wire
// of another output down a column between them is crossed, not run along.
TEST(AddedWire, AWayRoundABlockOrNone)
{
    const DocRect block(198, 80, 234, 120);
    RoutingSheet sheet{DocRect(42, 42, 600, 300), {block.Inflated(15, 3)}, {{outPin(70, 98), {inPin(494, 98)}}}};
    const AddedWay way = RouteAddedWire(sheet, {}, 0, 0);
    ASSERT_GE(way.points.size(), 4);
    EXPECT_EQ(way.parent, -1);
    EXPECT_EQ(way.points.first(), QPoint(70, 98));
    EXPECT_EQ(way.points.last(), QPoint(494, 98));
    for (qsizetype i = 0; i + 1 < way.points.size(); ++i) {
        EXPECT_TRUE(way.points[i].x() == way.points[i + 1].x() || way.points[i].y() == way.points[i + 1].y()) << i;
        EXPECT_FALSE(entersInside(way.points[i], way.points[i + 1], block)) << i;
    }
    EXPECT_FALSE(WayMeetsOthers(way.points, 0, {block}, {}));

    // Another output's wire runs down a column between the two, top to
    // bottom of the sheet: every way crosses it.
    sheet.nets.append({outPin(294, 42), {inPin(326, 300)}});
    const LaidWire wall{1, {{294, 42}, {310, 42}, {310, 300}, {326, 300}}};
    const AddedWay across = RouteAddedWire(sheet, {wall}, 0, 0);
    ASSERT_FALSE(across.points.isEmpty());
    EXPECT_FALSE(WayMeetsOthers(across.points, 0, {block}, {wall}));
}

} // namespace
