// A new wire drawn with the mouse in the real window shows no connection
// that does not exist: where its usual route would run through a block or
// along a wire of another output, it takes a way clear of them, by drag or
// by two clicks, as one step to undo; with nothing in the way it keeps its
// usual route.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/wiregeometry.h"
#include "editor/undobuffer.h"
#include "model/connect.h"
#include "model/grid.h"
#include "model/pin.h"

#include <ostream>
#include <string>

namespace {

using kal::testfakes::entersInside;
using kal::testfakes::onSegment;
using kal::testfakes::runDistance;

class NewWireWay : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        sheet()->mf_EnlargeBaseRect(1200, 800);
        useGrid(true);
        source = placeInSlot(20200, 'I', 3);
        ASSERT_TRUE(source && !source->mfb_IsVacantSig());
        from = on(source, 0);
        // The usual route leaves the input along its row to a column a
        // quarter to three quarters of the way, then down to the gate.
        target = addBlock<CZNTFuncAnd>({700, from.y() + 90});
    }
    void TearDown() override { useGrid(true); }

    CZNTConnect* wireTo(const CZNTBlockItem* block) const
    {
        for (CZNTConnect* wire : fbd()->mf_GetConnectObjs())
            if (wire->mfi_GetToId() == block->mfi_GetId())
                return wire;
        return nullptr;
    }
    void drawByDrag()
    {
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        drag(from, on(target, 0));
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
    void drawByTwoClicks()
    {
        click(from);
        moveTo({400, 300});
        click(on(target, 0));
    }
    // The new wire joins its pins in straight runs, enters no icon, and
    // neither runs along nor ends or bends on a wire of another output.
    void expectClear(const CZNTConnect* wire)
    {
        const QList<QPoint>& p = wire->mfp_GetPoints();
        ASSERT_GE(p.size(), 2);
        if (const CZNTConnect* parent = fbd()->mfpC_GetConnectObj(wire->mfi_GetParentWireId())) {
            const QList<QPoint>& q = parent->mfp_GetPoints();
            bool onParent = false;
            for (qsizetype k = 0; k + 1 < q.size(); ++k)
                onParent = onParent || onSegment(p.first(), q[k], q[k + 1]);
            EXPECT_TRUE(onParent) << "a branch leaves its output's wire";
        } else {
            EXPECT_EQ(p.first(), source->mfC_GetPinPosition(0));
        }
        EXPECT_EQ(p.last(), target->mfC_GetPinPosition(0));
        for (qsizetype i = 0; i + 1 < p.size(); ++i) {
            EXPECT_TRUE(p[i].x() == p[i + 1].x() || p[i].y() == p[i + 1].y()) << i;
            // A block is its icon and its pins' pictures (8 wide) beside it;
            // the wire's own runs into its two pins end at their icons.
            for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
                const CZNTBlockItem* b = e.value;
                if (!b || b->mfi_GetWndId() != 0)
                    continue;
                const bool ownEnd = (i == 0 && b->mfi_GetId() == wire->mfi_GetFromId())
                                    || (i + 2 == p.size() && b->mfi_GetId() == wire->mfi_GetToId());
                const DocRect body = ownEnd ? b->mfC_GetIconRect() : b->mfC_GetIconRect().Inflated(8, 0);
                EXPECT_FALSE(entersInside(p[i], p[i + 1], body)) << "through block " << b->mfi_GetId();
            }
            for (const CZNTConnect* other : fbd()->mf_GetConnectObjs()) {
                if (other->mfi_GetFromId() == wire->mfi_GetFromId())
                    continue;
                const QList<QPoint>& q = other->mfp_GetPoints();
                for (qsizetype k = 0; k + 1 < q.size(); ++k) {
                    const bool parallel = (p[i].y() == p[i + 1].y()) == (q[k].y() == q[k + 1].y());
                    if (parallel) {
                        EXPECT_GE(runDistance(p[i], p[i + 1], q[k], q[k + 1]), 4) << "along wire " << other->mfi_GetId();
                    } else {
                        EXPECT_FALSE(onSegment(p[i], q[k], q[k + 1]) || onSegment(p[i + 1], q[k], q[k + 1])
                                     || onSegment(q[k], p[i], p[i + 1]) || onSegment(q[k + 1], p[i], p[i + 1]))
                            << "meets wire " << other->mfi_GetId();
                    }
                }
            }
        }
    }

    CZNTBlockItem* source = nullptr;
    CZNTBlockItem* target = nullptr;
    QPoint from;
};

// What stands in the usual route's way, and how the wire is drawn.
enum class InTheWay { GateOnTheRow, PinsOnTheColumn, WireAlongTheRow, GateOnTheBranch };
struct Drawing {
    const char* what;
    InTheWay obstacle;
    bool byDrag;
};
void PrintTo(const Drawing& d, std::ostream* os) { *os << d.what; }

class NewWireWayAround : public NewWireWay, public ::testing::WithParamInterface<Drawing> {
protected:
    void arrange(InTheWay obstacle)
    {
        if (obstacle == InTheWay::GateOnTheRow) {
            // An OR gate on the input's row, its input pin on the way.
            addBlock<CZNTFuncOr>({130, from.y() - 14});
            return;
        }
        if (obstacle == InTheWay::PinsOnTheColumn) {
            // An OR gate just right of the column the first wire of a
            // program takes (a quarter of the way): its input pins'
            // pictures stand on the column, the icon beside it.
            const int x0 = source->mfC_GetPinPosition(0).x(), xe = target->mfC_GetPinPosition(0).x();
            addBlock<CZNTFuncOr>({x0 + (xe - x0) / 4 + 4, from.y() + 20});
            return;
        }
        if (obstacle == InTheWay::GateOnTheBranch) {
            // The input already feeds a gate on its row: the new wire is a
            // branch, whose usual route runs along the target's row from
            // that wire, where an OR gate stands.
            CZNTBlockItem* first = addBlock<CZNTFuncAnd>({400, from.y() - 14});
            dragWire(source, 0, first, 0);
            ASSERT_TRUE(wireTo(first));
            addBlock<CZNTFuncOr>({560, target->mfC_GetPinPosition(0).y() - 14});
            return;
        }
        // A wire of input I05 laid along the input's row for a while.
        CZNTBlockItem* other = placeInSlot(20200, 'I', 5);
        CZNTBlockItem* gate = addBlock<CZNTFuncAnd>({420, from.y() - 120});
        CZNTConnect* wire = kal::testfakes::AddWire(*fbd(), other, 0, gate, 1);
        const QPoint a = other->mfC_GetPinPosition(0), b = gate->mfC_GetPinPosition(1);
        wire->mfp_GetPoints() = {a, {110, a.y()}, {110, from.y()}, {200, from.y()}, {200, b.y()}, b};
    }
};

TEST_P(NewWireWayAround, TheWireKeepsClearAndIsOneStepToUndo)
{
    arrange(GetParam().obstacle);
    if (GetParam().byDrag)
        drawByDrag();
    else
        drawByTwoClicks();
    CZNTConnect* wire = wireTo(target);
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->mfi_GetFromId(), source->mfi_GetId());
    expectClear(wire);
    EXPECT_TRUE(shownIds().empty());
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::EditUndo);
    EXPECT_FALSE(wireTo(target));
}

const Drawing kDrawings[] = {
    {"GateByDrag", InTheWay::GateOnTheRow, true},
    {"GateByTwoClicks", InTheWay::GateOnTheRow, false},
    {"PinsByDrag", InTheWay::PinsOnTheColumn, true},
    {"WireByDrag", InTheWay::WireAlongTheRow, true},
    {"WireByTwoClicks", InTheWay::WireAlongTheRow, false},
    {"BranchByDrag", InTheWay::GateOnTheBranch, true},
};
INSTANTIATE_TEST_SUITE_P(InTheWay, NewWireWayAround, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) { return std::string(info.param.what); });

// A wire of another output runs close in front of the target pin (two
// units off its row, down to the gate's second input): no way into the pin
// keeps as far from it as two outputs' wires keep apart, and a gate stands
// on the usual route. The new wire still goes round every block.
TEST_F(NewWireWay, AWireCloseInFrontOfThePinLeavesTheWayRoundTheBlocks)
{
    addBlock<CZNTFuncOr>({130, from.y() - 14});
    CZNTBlockItem* other = placeInSlot(20200, 'I', 5);
    CZNTConnect* close = kal::testfakes::AddWire(*fbd(), other, 0, target, 1);
    const QPoint a = other->mfC_GetPinPosition(0), pin = target->mfC_GetPinPosition(0), b = target->mfC_GetPinPosition(1);
    close->mfp_GetPoints() = {a, {104, a.y()}, {104, pin.y() - 2}, {pin.x() - 10, pin.y() - 2}, {pin.x() - 10, b.y()}, b};
    drawByDrag();
    const CZNTConnect* wire = wireTo(target);
    ASSERT_TRUE(wire && wire != close);
    const QList<QPoint>& p = wire->mfp_GetPoints();
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p.first(), source->mfC_GetPinPosition(0));
    EXPECT_EQ(p.last(), pin);
    for (qsizetype i = 0; i + 1 < p.size(); ++i)
        for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
            const CZNTBlockItem* b = e.value;
            const bool ownEnd = (i == 0 && b == source) || (i + 2 == p.size() && b == target);
            EXPECT_FALSE(b->mfi_GetWndId() == 0 && entersInside(p[i], p[i + 1], ownEnd ? b->mfC_GetIconRect() : b->mfC_GetIconRect().Inflated(8, 0)))
                << "through block " << b->mfi_GetId();
        }
}

TEST_F(NewWireWay, WithNothingInTheWayTheUsualRouteStays)
{
    drawByDrag();
    CZNTConnect* wire = wireTo(target);
    ASSERT_TRUE(wire);
    const QList<QPoint>& p = wire->mfp_GetPoints();
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[1].y(), from.y());
    EXPECT_EQ(p[1].x(), p[2].x());
    EXPECT_EQ(p[2].y(), p[3].y());
}

} // namespace
