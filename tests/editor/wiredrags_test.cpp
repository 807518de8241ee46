// Reshaping a wire with the mouse on the real sheet: which segments of a
// long branch move.
#include "editorshell.h"

#include "blocks/logic/gates.h"
#include "model/connect.h"

namespace {

class WireDrags : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    CZNTConnect* wireAt(CZNTBlockItem* to, int pin) const
    {
        return fbd()->mfpC_GetConnectObj(to->mfpC_GetPinObj(pin)->mfi_GetRawWireId());
    }
    // One press, one move and a release: each move is judged on its own.
    void dragOnce(QPoint from, QPoint to)
    {
        press(from);
        moveTo(to);
        release(to);
    }
    static QPoint middle(QPoint a, QPoint b) { return (a + b) / 2; }
};

// A branch round its input block in 7 points: its later columns and its
// first two rows do not move; its third segment does, no nearer than 15 to
// its end.
TEST_F(WireDrags, ASevenPointBranchMovesOnlyItsThirdSegment)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 150});
    auto* far = addBlock<CZNTFuncAnd>({400, 100});
    auto* low = addBlock<CZNTFuncAnd>({190, 250});
    dragWire(a, 4, far, 0);
    dragWire(a, 4, low, 3);
    CZNTConnect* w = wireAt(low, 3);
    ASSERT_TRUE(w);
    ASSERT_NE(w->mfi_GetParentWireId(), -1);
    const QList<QPoint> p = w->mfp_GetPoints();
    ASSERT_EQ(p.size(), 7) << p.size();
    struct Drag {
        int segment;
        QPoint by;
        bool moves;
    };
    const Drag drags[] = {{5, {-10, 0}, false}, {2, {0, -10}, false}, {4, {0, 10}, false}, {3, {10, 0}, false}, {3, {-80, 0}, true}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.segment);
        const QList<QPoint> before = w->mfp_GetPoints();
        const QPoint grab = middle(before[d.segment - 1], before[d.segment]);
        dragOnce(grab, grab + d.by);
        if (d.moves) {
            EXPECT_EQ(w->mfp_GetPoints()[d.segment - 1].x(), before[d.segment - 1].x() + d.by.x());
            EXPECT_EQ(w->mfp_GetPoints()[d.segment].x(), before[d.segment].x() + d.by.x());
        } else {
            EXPECT_EQ(w->mfp_GetPoints(), before);
        }
    }
}

// While a segment is dragged the pointer shows the way it can move, even
// when the wire was not selected before the press.
TEST_F(WireDrags, ADraggedSegmentShowsTheWayItMoves)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 150});
    auto* far = addBlock<CZNTFuncAnd>({400, 100});
    auto* src = addBlock<CZNTFuncAnd>({350, 250});
    auto* back = addBlock<CZNTFuncAnd>({150, 300});
    dragWire(a, 4, far, 0);
    dragWire(src, 4, back, 0);
    CZNTConnect* column = wireAt(far, 0);
    CZNTConnect* round = wireAt(back, 0);
    ASSERT_TRUE(column && round);
    ASSERT_EQ(column->mfp_GetPoints().size(), 4);
    ASSERT_EQ(round->mfp_GetPoints().size(), 6);
    struct Drag {
        const char* name;
        CZNTConnect* wire;
        int segment;
        QPoint by;
        Qt::CursorShape shape;
    };
    const Drag drags[] = {{"vertical", column, 2, {20, 0}, Qt::SizeHorCursor}, {"horizontal", round, 3, {0, -20}, Qt::SizeVerCursor}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        view()->mfi_SelectObj(nullptr, false);
        const QList<QPoint> before = d.wire->mfp_GetPoints();
        const QPoint grab = middle(before[d.segment - 1], before[d.segment]);
        press(grab);
        moveTo(grab + d.by);
        EXPECT_EQ(port()->cursor().shape(), d.shape);
        release(grab + d.by);
        EXPECT_NE(d.wire->mfp_GetPoints(), before);
    }
}

} // namespace
