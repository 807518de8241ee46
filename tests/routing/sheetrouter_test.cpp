// The router on small sheets made by hand: pins, the track points their
// wires leave from and the rectangles no wire may cross, and the ways it
// lays between them.
#include "common/wiregeometry.h"
#include "routing/sheetrouter.h"
#include "routing/wiringpolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using kal::routing::kClearance;
using kal::testfakes::entersInside;
using kal::testfakes::onSegment;

// An output pin at `at` whose wire leaves it to the right, an input pin
// whose wire comes in from the left; the track point two pitches off.
RoutingPin output(int x, int y) { return {{x, y}, {x + 16, y}}; }
RoutingPin input(int x, int y) { return {{x, y}, {x - 16, y}}; }

struct Segment {
    QPoint a, b;
    int net;
};

// What every drawing the router lays must show: each wire runs in straight
// runs from its output pin, or from the wire of its net it branches off,
// to its input pin; no wire enters a keep-out; wires of two nets cross at
// right angles or keep the clearance, and none ends or bends on another.
void expectSoundDrawing(const RoutingSheet& sheet, const RoutingResult& result)
{
    ASSERT_EQ(result.nets.size(), sheet.nets.size());
    QList<Segment> segments;
    for (int n = 0; n < int(sheet.nets.size()); ++n) {
        ASSERT_EQ(result.nets[n].size(), sheet.nets[n].targets.size());
        for (int w = 0; w < int(result.nets[n].size()); ++w) {
            SCOPED_TRACE(testing::Message() << "net " << n << ", wire " << w);
            const RoutedWire& wire = result.nets[n][w];
            ASSERT_GE(wire.points.size(), 2);
            EXPECT_EQ(wire.points.last(), sheet.nets[n].targets[w].pin);
            if (wire.parent == -1) {
                EXPECT_EQ(wire.points.first(), sheet.nets[n].source.pin);
            } else {
                const QList<QPoint>& parent = result.nets[n][wire.parent].points;
                bool on = false;
                for (qsizetype i = 0; i + 1 < parent.size(); ++i)
                    on = on || onSegment(wire.points.first(), parent[i], parent[i + 1]);
                EXPECT_TRUE(on) << "a branch starts off its parent";
            }
            for (qsizetype i = 0; i + 1 < wire.points.size(); ++i) {
                const QPoint a = wire.points[i], b = wire.points[i + 1];
                EXPECT_TRUE(a.x() == b.x() || a.y() == b.y());
                // A pin's own run to its track point lies in its block's keep-out.
                const RoutingPin& source = sheet.nets[n].source;
                const RoutingPin& target = sheet.nets[n].targets[w];
                const QPoint from = a == source.pin ? source.track : a, to = b == target.pin ? target.track : b;
                for (const DocRect& r : sheet.keepOuts)
                    EXPECT_FALSE(entersInside(from, to, r)) << "through a keep-out";
                segments.append({a, b, n});
            }
        }
    }
    for (const Segment& s : segments)
        for (const Segment& t : segments) {
            if (s.net == t.net)
                continue;
            EXPECT_FALSE(onSegment(s.a, t.a, t.b) || onSegment(s.b, t.a, t.b)) << "nets " << s.net << " and " << t.net << " meet";
            const double apart = kal::testfakes::runDistance(s.a, s.b, t.a, t.b);
            EXPECT_TRUE(apart == 0 || apart >= kClearance - 2) << "nets " << s.net << " and " << t.net << " are " << apart << " apart";
        }
}

// The length of all the wires drawn.
int drawnLength(const RoutingResult& result)
{
    int length = 0;
    for (const auto& net : result.nets)
        for (const RoutedWire& wire : net)
            for (qsizetype i = 0; i + 1 < wire.points.size(); ++i)
                length += (wire.points[i + 1] - wire.points[i]).manhattanLength();
    return length;
}

const DocRect kArea(54, 42, 1000, 402);

} // namespace

// Pins of two nets whose runs to their track points lie 4 units apart on
// neighbouring rows leave no clean drawing: the verdict says so, and where.
TEST(SheetRouter, PinsOfTwoNetsFourUnitsApartAreCrowded)
{
    const RoutingSheet sheet{kArea, {}, {{output(102, 202), {input(398, 202)}}, {output(102, 206), {input(398, 306)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_FALSE(result.clean);
    ASSERT_FALSE(result.crowded.isEmpty());
    EXPECT_TRUE(std::any_of(result.crowded.begin(), result.crowded.end(), [](QPoint p) { return p.y() == 202 && p.x() >= 102 && p.x() <= 118; }));
}

// Two nets on pins' rows 4 units apart, their pins far enough apart: one
// wire leaves its row where the other runs beside it.
TEST(SheetRouter, WiresOnPinRowsFourUnitsApartKeepTheirClearance)
{
    const RoutingSheet sheet{kArea, {}, {{output(102, 202), {input(598, 202)}}, {output(262, 206), {input(438, 206)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
}

// A channel four tracks wide between two columns of blocks: four nets run
// through it, each from a row on its left to one on its right, the first
// to the lowest, and all of them cross.
TEST(SheetRouter, AChannelFourTracksWideHoldsFourCrossingNets)
{
    const int left = 198, right = 270; // four columns between the tracks the pins leave from
    RoutingSheet sheet{kArea, {{100, 42, left + 15, 402}, {right - 15, 42, 600, 402}}, {}};
    for (int k = 0; k < 4; ++k)
        sheet.nets.append({output(left, 106 + 48 * k), {input(right, 130 + 48 * (3 - k))}});
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
}

// The input pin's track point is walled in above, below and on the right
// (its block): the wire comes round to the one open side.
TEST(SheetRouter, AWireWalledInOnThreeSidesComesInFromTheOpenOne)
{
    const RoutingSheet sheet{kArea,
                             {{300, 150, 420, 186}, {300, 220, 420, 250}, {400, 186, 440, 220}},
                             {{output(598, 106), {input(398, 202)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
}

// A net with two inputs on either side of another net's wire: its branch
// crosses that wire at right angles, and leaves its own first wire.
TEST(SheetRouter, ABranchCrossesAnotherNetsWire)
{
    const RoutingSheet sheet{kArea, {}, {{output(102, 210), {input(798, 210)}}, {output(302, 106), {input(598, 106), input(598, 306)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
    EXPECT_EQ(result.nets[1][1].parent, 0);
}

// A wall between the pins with its only gap far off: the wire takes the
// long way round.
TEST(SheetRouter, AWireTakesTheLongWayRound)
{
    const RoutingSheet sheet{kArea, {{300, 0, 340, 370}}, {{output(102, 106), {input(598, 106)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
    EXPECT_GT(drawnLength(result), 2 * (370 - 106));
}

// A wall with a gap one track wide near the pins, which the first net's
// wire takes from end to end, and another gap far beyond the part of the
// sheet a search looks at first: the second net's wire goes round through
// the far gap rather than along the first one's.
TEST(SheetRouter, AWireGoesFarRoundRatherThanAlongAnotherWire)
{
    const RoutingSheet sheet{DocRect(54, 42, 1400, 802),
                             {{0, 380, 298, 420}, {306, 380, 1200, 420}},
                             {{output(102, 106), {input(598, 700)}}, {output(198, 202), {input(502, 602)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
    EXPECT_GT(drawnLength(result), 2 * (1200 - 502));
}

// The crossings of runs of two different nets.
int crossings(const RoutingResult& result)
{
    QList<Segment> runs;
    for (int n = 0; n < int(result.nets.size()); ++n)
        for (const RoutedWire& wire : result.nets[n])
            for (qsizetype i = 0; i + 1 < wire.points.size(); ++i)
                runs.append({wire.points[i], wire.points[i + 1], n});
    int count = 0;
    for (const Segment& h : runs)
        for (const Segment& v : runs)
            if (h.net != v.net && h.a.y() == h.b.y() && v.a.x() == v.b.x() && onSegment({v.a.x(), h.a.y()}, h.a, h.b)
                && onSegment({v.a.x(), h.a.y()}, v.a, v.b))
                ++count;
    return count;
}

// The costs a router is made with decide between ways: a net's wire
// crosses another's where that is shorter, and goes round it where a
// crossing costs more than the way round.
TEST(SheetRouter, CostsMadeWithDecideBetweenWays)
{
    const RoutingSheet sheet{kArea, {}, {{output(102, 210), {input(798, 210)}}, {output(302, 106), {input(598, 306)}}}};
    const RoutingResult usual = RouteSheet(sheet);
    RouteCosts dearCrossing;
    dearCrossing.cross = 4096;
    const RoutingResult round = RouteSheet(sheet, RouteEffort::Rounds, {}, dearCrossing);
    for (const RoutingResult& result : {usual, round}) {
        EXPECT_TRUE(result.clean);
        expectSoundDrawing(sheet, result);
    }
    EXPECT_EQ(crossings(usual), 1);
    EXPECT_EQ(crossings(round), 0);
    EXPECT_GT(drawnLength(round), drawnLength(usual));
}

// A wall with one corridor a track wide: the first net laid takes it,
// though it could go round the wall, and the second has no other way. The
// second is laid first, the first goes round.
TEST(SheetRouter, ANetInTheWayMakesRoom)
{
    const RoutingSheet sheet{kArea,
                             {{300, 100, 700, 196}, {300, 208, 700, 340}, {200, 140, 300, 160}, {200, 244, 300, 264},
                              {700, 140, 800, 160}, {700, 244, 800, 264}},
                             {{output(70, 202), {input(950, 202)}}, {output(222, 186), {input(790, 218)}}}};
    const RoutingResult result = RouteSheet(sheet);
    EXPECT_TRUE(result.clean);
    expectSoundDrawing(sheet, result);
}

namespace {

// Every way of a result, in the order of its nets and wires.
QList<QList<QList<QPoint>>> waysOf(const RoutingResult& result)
{
    QList<QList<QList<QPoint>>> ways;
    for (const auto& net : result.nets) {
        ways.emplaceBack();
        for (const RoutedWire& wire : net)
            ways.back().append(wire.points);
    }
    return ways;
}

} // namespace

// The router keeps its search's storage from one sheet it lays to the next
// on the same thread. A sheet is laid as on a thread that laid none before
// it: after a larger one, and while another is being laid (from the other's
// progress report, where the window's events run).
TEST(SheetRouter, ASheetIsLaidAsAloneAfterAndDuringAnother)
{
    const RoutingSheet large{DocRect(54, 42, 1400, 802),
                             {{0, 380, 298, 420}, {306, 380, 1200, 420}},
                             {{output(102, 106), {input(598, 700)}}, {output(198, 202), {input(502, 602)}}}};
    const RoutingSheet small{kArea, {{300, 0, 340, 370}}, {{output(102, 106), {input(598, 106)}}}};
    RoutingResult largeAlone, smallAlone;
    std::thread([&] { largeAlone = RouteSheet(large); }).join();
    std::thread([&] { smallAlone = RouteSheet(small); }).join();
    RouteSheet(large);
    EXPECT_EQ(waysOf(RouteSheet(small)), waysOf(smallAlone));
    RoutingResult smallDuring;
    const RoutingResult largeWith = RouteSheet(large, RouteEffort::Rounds, [&](int done, int) {
        if (done == 1)
            smallDuring = RouteSheet(small);
    });
    EXPECT_EQ(waysOf(smallDuring), waysOf(smallAlone));
    EXPECT_EQ(waysOf(largeWith), waysOf(largeAlone));
}

// Where the wires find no clean way, each step for more room is asked in
// turn until it has none left or they are clean; a later step only when
// the ones before have no more room.
TEST(WiringPolicy, StepsMakeRoomInTurnUntilTheWiresAreClean)
{
    RoutingSheet sheet{kArea, {}, {{output(102, 202), {input(398, 202)}}, {output(102, 206), {input(398, 306)}}}};
    QList<int> asked;
    int firstLeft = 1;
    const MakeRoom nothing = [&asked, &firstLeft](const QList<QPoint>&) {
        asked.append(1);
        return firstLeft-- > 0; // makes no room, but says it did once
    };
    const MakeRoom lower = [&asked, &sheet](const QList<QPoint>& crowded) {
        asked.append(2);
        EXPECT_FALSE(crowded.isEmpty());
        sheet.nets[1].source = output(102, sheet.nets[1].source.pin.y() + 4);
        return true;
    };
    const MakeRoom never = [&asked](const QList<QPoint>&) {
        asked.append(3);
        return true;
    };
    const RoutingResult verdict = LayWithRoom([&sheet](RouteEffort effort) { return RouteSheet(sheet, effort); }, {{nothing}, {lower}, {never}});
    EXPECT_TRUE(verdict.clean);
    EXPECT_EQ(asked, QList<int>({1, 1, 2}));
    expectSoundDrawing(sheet, verdict);
}

TEST(WiringPolicy, WithNoRoomToGiveTheLastVerdictStands)
{
    const RoutingSheet sheet{kArea, {}, {{output(102, 202), {input(398, 202)}}, {output(102, 206), {input(398, 306)}}}};
    int lays = 0;
    const RoutingResult verdict = LayWithRoom(
        [&sheet, &lays](RouteEffort effort) {
            ++lays;
            return RouteSheet(sheet, effort);
        },
        {{[](const QList<QPoint>&) { return false; }}});
    EXPECT_FALSE(verdict.clean);
    EXPECT_EQ(lays, 1);
}

// More room can crowd other wires: where the last laying is worse than an
// earlier one, the layout goes back to that one's and is laid again, at
// the effort it was laid with. Where the last is the best, it stands.
TEST(WiringPolicy, TheLayoutGoesBackToTheBestLaying)
{
    struct Case {
        QList<int> crowdedByRoom; // the crowded points laid with 0, 1, 2 .. room
        int roomAtEnd;
        int lays;
    };
    for (const Case& c : {Case{{2, 1, 3}, 1, 4}, Case{{2, 3, 4}, 0, 4}, Case{{3, 2, 1}, 2, 3}, Case{{2, 0, 5}, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "crowded " << c.crowdedByRoom.first() << ", " << c.crowdedByRoom[1] << ", " << c.crowdedByRoom[2]);
        int room = 0, lays = 0;
        const auto lay = [&](RouteEffort) {
            ++lays;
            RoutingResult verdict;
            verdict.crowded = QList<QPoint>(c.crowdedByRoom[room]);
            verdict.clean = verdict.crowded.isEmpty();
            return verdict;
        };
        const MakeRoom more = [&room](const QList<QPoint>&) { return room < 2 && ++room; };
        const KeepLayout keep = [&room] { return [&room, kept = room] { room = kept; }; };
        const RoutingResult verdict = LayWithRoom(lay, {{more}}, keep);
        EXPECT_EQ(room, c.roomAtEnd);
        EXPECT_EQ(verdict.crowded.size(), c.crowdedByRoom[c.roomAtEnd]);
        EXPECT_EQ(lays, c.lays);
    }
}

// A step cheap to take lays the wires with repairs alone; before the first
// step that lays them in rounds makes any room, the rounds are tried on
// the room there is.
TEST(WiringPolicy, RoundsComeOnlyWithTheStepThatAsksForThem)
{
    QList<RouteEffort> lays;
    int room = 0;
    const auto lay = [&lays, &room](RouteEffort effort) {
        lays.append(effort);
        RoutingResult verdict;
        verdict.clean = room >= 2 && effort == RouteEffort::Rounds;
        return verdict;
    };
    const MakeRoom cheap = [&room](const QList<QPoint>&) { return room < 1 && ++room; };
    const MakeRoom dear = [&room](const QList<QPoint>&) { return ++room; };
    const RoutingResult verdict = LayWithRoom(lay, {{cheap, RouteEffort::Repairs}, {dear, RouteEffort::Rounds}});
    EXPECT_TRUE(verdict.clean);
    using enum RouteEffort;
    EXPECT_EQ(lays, QList<RouteEffort>({Repairs, Repairs, Rounds, Rounds}));
}

// A step with no room to give, where the room there is has run out: the
// rounds are tried once on the last layout, as dear as they come.
TEST(WiringPolicy, AStepWithoutRoomOnlyLaysHarder)
{
    for (const bool cleanInRounds : {true, false}) {
        SCOPED_TRACE(testing::Message() << "clean in rounds " << cleanInRounds);
        QList<RouteEffort> lays;
        int room = 0;
        const auto lay = [&](RouteEffort effort) {
            lays.append(effort);
            RoutingResult verdict;
            verdict.clean = cleanInRounds && room == 2 && effort == RouteEffort::Rounds;
            verdict.crowded = verdict.clean ? QList<QPoint>() : QList<QPoint>(1);
            return verdict;
        };
        const MakeRoom more = [&room](const QList<QPoint>&) { return room < 2 && ++room; };
        const RoutingResult verdict = LayWithRoom(lay, {{more, RouteEffort::Repairs}, {nullptr, RouteEffort::Rounds}});
        EXPECT_EQ(verdict.clean, cleanInRounds);
        EXPECT_EQ(room, 2);
        using enum RouteEffort;
        EXPECT_EQ(lays, QList<RouteEffort>({Repairs, Repairs, Repairs, Rounds}));
    }
}
