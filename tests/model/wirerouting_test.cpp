/*
 * Checks the point lists that wires get when they are routed, dragged, snapped to the grid,
 * restored from a stored layout or left in place after a block moves. A fake sheet holds blocks
 * and wires, and routing a wire fills its points from the pin positions, a column ratio taken in
 * turn and margins of 15. A second wire from an already wired output pin becomes a branch of an
 * existing wire, so the order in which a test adds wires decides which one is the parent. Most
 * expectations are exact coordinates, worked out from block corners and pin offsets.
 */
#include "gridofffixture.h"
#include "model/connect.h"
#include "model/grid.h"
#include "model/register.h"
#include "sheetfakes.h"

#include <gtest/gtest.h>

namespace {

// Sets up the source block shared by most tests. In these blocks pin 0 is the input and pin 1 the
// output, and the numbers after the size are pin heights measured from the icon's top.
class RoutingFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        // Without the grid a column lands exactly where its ratio puts it; tests about snapping
        // switch the grid on again.
        mf_GridOff(fbd);
        a = fbd.block(1, {100, 100}, 40, 40, {20}, 20); // out (140,120)
    }
    // A block with one input pin 20 below its icon top at `icon`.
    CZNTBlockItem* target(int id, QPoint icon) { return fbd.block(id, icon, 40, 40, {20}, 20); }

    FakeMessages messages;
    FakeFbd fbd;
    // Takes the address of fbd, so it is declared after it and is destroyed before it.
    FakeView view{&fbd};
    CZNTBlockItem* a = nullptr;
};

TEST_F(RoutingFixture, SixNewWiresTakeTheColumnsInTurn)
{
    // Percentages of the horizontal span. There are five in the turn, so the sixth wire starts
    // over at 25.
    const int expected[] = {25, 38, 50, 62, 75, 25};
    for (int i = 0; i < 6; ++i) {
        CZNTBlockItem* from = fbd.block(10 + i, {100, 300 + 60 * i}, 40, 40, {20}, 20);
        // Both pins lie at the same height, yet a top-level wire still gets four points and
        // therefore a column.
        CZNTBlockItem* to = target(20 + i, {300, 300 + 60 * i});
        CZNTConnect* w = fbd.wire(from, 1, to, 0);
        const int x0 = 140, span = 160;
        ASSERT_EQ(w->mfp_GetPoints().size(), 4);
        // Integer division drops the fraction: 38 percent of 160 is 60, giving column 200, and 62
        // percent is 99, giving 239.
        EXPECT_EQ(w->mfp_GetPoints()[1].x(), x0 + span * expected[i] / 100) << i;
        // The ratio is kept as given. Worked back from column 200 it would come out as 60 * 100 /
        // 160 = 37, not 38.
        EXPECT_EQ(w->mfi_GetDivisionRatioValue(), expected[i]);
    }
}

TEST_F(RoutingFixture, RouteShapesOfTopLevelWires)
{
    struct Case {
        const char* name;
        QPoint fromIcon, toIcon;
        int toPinY;
        QPoints points;
    };
    // Detours keep 15 from pins and blocks. In the second case the output at 340 leads to 355, the
    // input at 100 to 85, and the input block's bottom at 240 to 255. In the fourth the source's
    // top at 100 is the higher one, which gives 85. In the last only 25 lies between the pins, too
    // little for 15 on both sides, so the column passes the input block's right edge: 205 + 15 =
    // 220.
    const Case cases[] = {
        {"input right: one column", {100, 100}, {300, 200}, 20, {{140, 120}, {180, 120}, {180, 220}, {300, 220}}},
        {"input left and below: round under it", {300, 100}, {100, 200}, 20,
         {{340, 120}, {355, 120}, {355, 255}, {85, 255}, {85, 220}, {100, 220}}},
        {"input left and above: round over it", {300, 100}, {100, 50}, 20,
         {{340, 120}, {355, 120}, {355, 35}, {85, 35}, {85, 70}, {100, 70}}},
        {"input block lower than the source: over the source", {300, 100}, {100, 118}, 0,
         {{340, 120}, {355, 120}, {355, 85}, {85, 85}, {85, 118}, {100, 118}}},
        {"input just right of the output", {100, 100}, {165, 300}, 20,
         {{140, 120}, {220, 120}, {220, 355}, {150, 355}, {150, 320}, {165, 320}}},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the turn back to 25 percent; otherwise a case's column would depend on how many
        // wires were routed before it.
        fbd.mfr_WireTurn().mf_SetIndex(0);
        CZNTBlockItem* from = fbd.block(id++, c.fromIcon, 40, 40, {20}, 20);
        CZNTBlockItem* to = fbd.block(id++, c.toIcon, 40, 40, {c.toPinY}, 20);
        CZNTConnect* w = fbd.wire(from, 1, to, 0);
        EXPECT_EQ(w->mfp_GetPoints(), c.points);
    }
}

TEST_F(RoutingFixture, BranchesAttachToTheNearestWireOfTheirPin)
{
    CZNTBlockItem* b = target(2, {300, 200}); // in (300,220)
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    ASSERT_EQ(top->mfp_GetPoints(), QPoints({{140, 120}, {180, 120}, {180, 220}, {300, 220}}));

    struct Case {
        const char* name;
        QPoint icon;
        QPoints points;
    };
    // The top wire's column spans y 120 to 220 at x 180. Input height 170 falls inside it, so the
    // branch leaves level with its pin. Heights 300 and 320 lie below it, so the branch starts at
    // the corner (180,220). The last one then runs along 300 - 15 = 285, above its block, to reach
    // the pin from the left.
    const Case cases[] = {
        {"target level with the column: straight across", {300, 150}, {{180, 170}, {300, 170}}},
        {"target below the column: from its lower end", {300, 280}, {{180, 220}, {180, 300}, {300, 300}}},
        {"target left of the junction: round above it", {100, 300}, {{180, 220}, {180, 285}, {85, 285}, {85, 320}, {100, 320}}},
    };
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZNTBlockItem* t = target(id++, c.icon);
        CZNTConnect* branch = fbd.wire(a, 1, t, 0);
        EXPECT_EQ(branch->mfi_GetParentWireId(), top->mfi_GetId());
        EXPECT_TRUE(top->mfC_GetSubWires().contains(branch->mfi_GetId()));
        EXPECT_EQ(branch->mfp_GetPoints(), c.points);
        // The next case must find only the top wire, since a branch left behind could be the
        // nearer one and become the parent.
        fbd.wires.erase(branch->mfi_GetId());
        branch->mf_Remove();
    }
}

TEST_F(RoutingFixture, ABranchStartsOnABranchThatPassesItsHeight)
{
    CZNTBlockItem* b = target(2, {300, 200});
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    CZNTConnect* first = fbd.wire(a, 1, target(3, {300, 280}), 0); // (180,220)-(180,300)-(300,300)
    // Height 260 is outside the top wire's column (120 to 220) but inside the first branch's (220
    // to 300), so the first branch becomes the parent and the wire runs straight across.
    CZNTConnect* second = fbd.wire(a, 1, target(4, {400, 240}), 0); // in (400,260)
    EXPECT_EQ(first->mfi_GetParentWireId(), top->mfi_GetId());
    EXPECT_EQ(second->mfi_GetParentWireId(), first->mfi_GetId());
    EXPECT_EQ(second->mfp_GetPoints(), QPoints({{180, 260}, {400, 260}}));
}

TEST_F(RoutingFixture, SnappingUsesTheSheetGridOrigin)
{
    fbd.mfr_Grid().mb_GridChecked = 1;
    CZNTConnect* w = fbd.wire(a, 1, target(2, {300, 200}), 0);
    // Column 180 snaps to 54 + 16 x 8 = 182, not to 184.
    EXPECT_EQ(w->mfp_GetPoints(), QPoints({{140, 120}, {182, 120}, {182, 220}, {300, 220}}));
    // Here the ratio is worked back from the snapped column: 42 * 100 / 160 gives 26 instead of
    // the 25 it started from.
    EXPECT_EQ(w->mfi_GetDivisionRatioValue(), (182 - 140) * 100 / 160);
}

TEST_F(RoutingFixture, OnlyInnerSegmentsCanBeGrabbed)
{
    CZNTConnect* w = fbd.wire(a, 1, target(2, {300, 200}), 0);
    struct Case {
        QPoint at;
        int hit;
    };
    // A hit on a vertical segment gives 100, on a horizontal one 101, and a miss gives 0. The
    // first and last segments end at pins and cannot be grabbed; the last point lies 20 beside the
    // column.
    for (const Case& c : {Case{{180, 170}, 100}, Case{{160, 120}, 0}, Case{{250, 220}, 0}, Case{{200, 170}, 0}}) {
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        EXPECT_EQ(w->mfi_HitTest(c.at, &view), c.hit);
    }
    // This branch leaves the column at its pin's height, so its single segment is both first and
    // last and offers nothing to grab.
    CZNTConnect* straight = fbd.wire(a, 1, target(3, {300, 150}), 0);
    ASSERT_EQ(straight->mfp_GetPoints().size(), 2);
    EXPECT_EQ(straight->mfi_HitTest(QPoint(250, 170), &view), 0);

    CZNTConnect* round = fbd.wire(fbd.block(5, {300, 400}, 40, 40, {20}, 20), 1, target(6, {100, 500}), 0);
    ASSERT_EQ(round->mfp_GetPoints().size(), 6); // (340,420) (355,420) (355,555) (85,555) (85,520) (100,520)
    EXPECT_EQ(round->mfi_HitTest(QPoint(355, 480), &view), 100);
    // Segments count from 1, so segment n joins points n - 1 and n: the column at 355 lies between
    // points 1 and 2.
    EXPECT_EQ(round->mfi_GetTrackedSegment(), 2);
    EXPECT_EQ(round->mfi_HitTest(QPoint(200, 555), &view), 101);
    EXPECT_EQ(round->mfi_GetTrackedSegment(), 3);
    EXPECT_EQ(round->mfi_HitTest(QPoint(85, 540), &view), 100); // upward segment
    EXPECT_EQ(round->mfi_GetTrackedSegment(), 4);
}

TEST_F(RoutingFixture, DraggingTheColumnKeepsItsLimits)
{
    CZNTConnect* w = fbd.wire(a, 1, target(2, {300, 200}), 0);
    struct Case {
        int toX;
        int column;
    };
    // Allowed: 140 + 15 < x < 300 - 15.
    for (const Case& c : {Case{250, 250}, Case{155, 250}, Case{285, 250}, Case{156, 156}, Case{284, 284}}) {
        SCOPED_TRACE(c.toX);
        // The grab point follows the current column, because a press beside it would hit nothing
        // and start no move.
        const QPoint grab(w->mfp_GetPoints()[1].x(), 170);
        w->OnLButtonDown(&view, 0, grab);
        ASSERT_TRUE(view.moving);
        w->OnMouseMove(&view, 0, QPoint(c.toX, 170));
        w->OnLButtonUp(&view, 0, QPoint(c.toX, 170));
        EXPECT_EQ(w->mfp_GetPoints()[1].x(), c.column);
        EXPECT_EQ(w->mfp_GetPoints()[2].x(), c.column);
    }
    EXPECT_EQ(w->mfi_GetDivisionRatioValue(), (284 - 140) * 100 / 160);
    EXPECT_TRUE(fbd.IsModified());
}

TEST_F(RoutingFixture, DraggingAHorizontalSegmentStaysInsideTheFrame)
{
    fbd.base = DocRect(0, 0, 1000, 800);
    CZNTConnect* w = fbd.wire(fbd.block(5, {300, 400}, 40, 40, {20}, 20), 1, target(6, {100, 500}), 0);
    // The move is called directly, without a press, so the segment it works on has to be named
    // first.
    w->mf_SetTrackedSegment(3);
    w->mf_MoveHorizontalWire(QPoint(200, 700));
    EXPECT_EQ(w->mfp_GetPoints()[2].y(), 700);
    EXPECT_EQ(w->mfp_GetPoints()[3].y(), 700);
    w->mf_MoveHorizontalWire(QPoint(200, 790)); // beyond bottom - 15
    // With the frame's bottom at 800 the limit is 785. A position past it is ignored rather than
    // pulled back to the limit, so the segment stays at 700.
    EXPECT_EQ(w->mfp_GetPoints()[2].y(), 700);
}

TEST_F(RoutingFixture, DraggedBranchColumnStaysBetweenItsParentAndItsEnd)
{
    CZNTConnect* top = fbd.wire(a, 1, target(2, {300, 200}), 0);
    (void)top;
    CZNTConnect* branch = fbd.wire(a, 1, target(3, {300, 280}), 0); // (180,220) (180,300) (300,300)
    branch->mf_SetTrackedSegment(1);
    // The junction is the top wire's corner: the top wire's column moves.
    branch->OnLButtonDown(&view, 0, QPoint(180, 260));
    ASSERT_EQ(branch->mfi_GetTrackedSegment(), 1);
    branch->OnMouseMove(&view, 0, QPoint(200, 260));
    branch->OnLButtonUp(&view, 0, QPoint(200, 260));
    EXPECT_EQ(top->mfp_GetPoints()[1].x(), 200);
    // The branch's junction follows the corner of its parent; if it stayed at 180 the two wires
    // would come apart.
    EXPECT_EQ(branch->mfp_GetPoints().first(), QPoint(200, 220));
}

// A stored layout may start a branch part way down a three-point branch:
// its first column then moves between the parent's end and its own end.
TEST_F(RoutingFixture, ABranchOnAThreePointBranchMovesItsFirstColumn)
{
    fbd.wire(a, 1, target(2, {300, 200}), 0);
    CZNTConnect* parent = fbd.wire(a, 1, target(3, {300, 280}), 0); // (180,220) (180,300) (300,300)
    CZNTConnect* sub = fbd.wire(a, 1, target(4, {400, 320}), 0);     // in (400,340)
    ASSERT_EQ(sub->mfi_GetParentWireId(), parent->mfi_GetId());
    struct Case {
        int toX;
        int column;
    };
    // Allowed: strictly between 300 and 400.
    for (const Case& c : {Case{250, 180}, Case{350, 350}, Case{400, 350}}) {
        SCOPED_TRACE(c.toX);
        const int x = sub->mfp_GetPoints().first().x();
        // Writes the layout by hand so that the junction sits at 260, part way down the parent's
        // column from 220 to 300. The x of the previous case is kept, so the refused 400 still
        // shows 350.
        sub->mfp_GetPoints() = {{x, 260}, {x, 340}, {400, 340}};
        sub->OnLButtonDown(&view, 0, QPoint(x, 300));
        ASSERT_EQ(sub->mfi_GetTrackedSegment(), 1);
        sub->OnMouseMove(&view, 0, QPoint(c.toX, 300));
        sub->OnLButtonUp(&view, 0, QPoint(c.toX, 300));
        EXPECT_EQ(sub->mfp_GetPoints(), QPoints({{c.column, 260}, {c.column, 340}, {400, 340}}));
    }
}

// After loading, a top-level wire reads its column and corner from its
// points; a branch keeps what its routing gave it.
TEST_F(RoutingFixture, OnlyTopLevelWiresReadTheirLayoutAfterLoading)
{
    CZNTConnect* top = fbd.wire(a, 1, target(2, {300, 200}), 0);
    CZNTConnect* branch = fbd.wire(a, 1, target(3, {300, 280}), 0); // (180,220) (180,300) (300,300)
    // The stored column must stay 0 for this branch even though its points now contain a second
    // column at 240.
    branch->mfp_GetPoints() = {{180, 220}, {180, 300}, {240, 300}, {240, 330}, {300, 330}};
    const QPoint corner = branch->mfC_GetStoredCorner();
    for (CZNTConnect* w : {top, branch})
        w->mf_CalculateOffsetAfterSerialize();
    EXPECT_EQ(top->mfi_GetStoredColumnX(), 180);
    EXPECT_EQ(branch->mfi_GetStoredColumnX(), 0);
    EXPECT_EQ(branch->mfC_GetStoredCorner(), corner);
}

TEST_F(RoutingFixture, MovedBlocksEitherMoveTheEndOrReroute)
{
    CZNTBlockItem* b = target(2, {300, 200});
    CZNTConnect* w = fbd.wire(a, 1, b, 0); // column 180
    // The input block moves down a little: only the end follows.
    DocRect r = b->mfC_GetRect();
    r.OffsetRect(0, 10);
    b->mf_SetRect(r);
    // The question only decides. The column at 180 still suits the input at (300,230), so
    // mf_ModifyWire shifts just the last two points down.
    EXPECT_FALSE(w->mfb_IsWireToRedraw(2, 0));
    w->mf_ModifyWire(2, 0);
    EXPECT_EQ(w->mfp_GetPoints(), QPoints({{140, 120}, {180, 120}, {180, 230}, {300, 230}}));
    // The input block moves left of the column: re-route.
    r.OffsetRect(-130, 0);
    // The input pin is now at x 170, left of the column at 180, so moving the end alone would no
    // longer give a valid route.
    b->mf_SetRect(r);
    EXPECT_TRUE(w->mfb_IsWireToRedraw(2, 0));
    // Missing block: nothing to decide.
    EXPECT_FALSE(w->mfb_IsWireToRedraw(77, 0));
}

TEST_F(RoutingFixture, RestoringALoadedLayoutKeepsTheStoredPoints)
{
    CZNTConnect* w = fbd.wire(a, 1, target(2, {300, 200}), 0);
    // Column 260 differs from the 180 that routing gave, so a re-route during the restore would
    // show up in the points.
    w->mfp_GetPoints() = {{140, 120}, {260, 120}, {260, 220}, {300, 220}};
    fbd.restoring = true;
    w->mf_Redraw();
    fbd.restoring = false;
    EXPECT_EQ(w->mfp_GetPoints(), QPoints({{140, 120}, {260, 120}, {260, 220}, {300, 220}}));
    w->mf_CalculateOffsetAfterSerialize();
    EXPECT_EQ(w->mfi_GetStoredColumnX(), 260);
}

TEST_F(RoutingFixture, ABranchDetourSnapsItsInnerPointsAndKeepsItsMargins)
{
    fbd.mfr_Grid().mb_GridChecked = 1;
    fbd.wire(a, 1, target(2, {300, 200}), 0); // column snapped to 182
    CZNTConnect* branch = fbd.wire(a, 1, target(3, {100, 300}), 0);
    // Unsnapped it would be (182,220) (182,285) (85,285) (85,320) (100,320).
    EXPECT_EQ(branch->mfp_GetPoints(), QPoints({{182, 220}, {182, 282}, {86, 282}, {86, 320}, {100, 320}}));
    // For this detour the ratio is measured down the first vertical run: 62 of the 100 between the
    // junction and the pin's height.
    EXPECT_EQ(branch->mfi_GetDivisionRatioValue(), (282 - 220) * 100 / (320 - 220));
    // The corner above the input block is 18 above it: that becomes the margin.
    branch->mf_CalculateOffsetOfSubwire(2);
    EXPECT_EQ(branch->mfC_GetStoredCorner(), QPoint(182, 282));
    EXPECT_EQ(branch->mfi_GetVertMargin(), 18);
    // Only the vertical margin is measured anew; the horizontal one still reads 15 although
    // snapping put the column 14 left of the pin.
    EXPECT_EQ(branch->mfi_GetHorzMargin(), 15);
    // A top-level wire has no detour margins of its own.
    EXPECT_EQ(fbd.wires.begin()->second->mf_CalculateOffsetOfSubwire(1), CZNTConnect::kNoCorner);
}

TEST_F(RoutingFixture, ReRouteDecisionAfterABlockMoved)
{
    CZNTBlockItem* b = target(2, {300, 200});
    CZNTConnect* w = fbd.wire(a, 1, b, 0); // (140,120) (180,120) (180,220) (300,220)
    struct Case {
        const char* name;
        CZNTBlockItem* moved;
        int pin;
        QPoint shift;
        bool reroute;
    };
    // The column stands at 180. Moving the source by 10 leaves its pin 30 away, but by 30 leaves
    // only 10, less than the margin of 15. The target's pin at 260 is clear of the column, at 190
    // it is too near. A purely vertical move does not disturb the column.
    const Case cases[] = {
        {"source a little right", a, 1, {10, 0}, false},
        {"source up to the column", a, 1, {30, 0}, true},
        {"source past the column", a, 1, {60, 40}, true},
        {"target a little left", b, 0, {-40, 0}, false},
        {"target near the column", b, 0, {-110, 0}, true},
        {"target down", b, 0, {0, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocRect before = c.moved->mfC_GetRect();
        DocRect r = before;
        r.OffsetRect(c.shift);
        c.moved->mf_SetRect(r);
        EXPECT_EQ(w->mfb_IsWireToRedraw(c.moved->mfi_GetId(), c.pin), c.reroute);
        // Putting the block back keeps the cases independent; the wire's own points are not
        // changed by asking.
        c.moved->mf_SetRect(before);
    }
    // A column far right of the frame always re-routes.
    fbd.base = DocRect(0, 0, 80, 800);
    EXPECT_TRUE(w->mfb_IsWireToRedraw(2, 0));
}

} // namespace
