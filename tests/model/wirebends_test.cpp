// Where a wire's bends go: branches round their input block, and the
// column of a pasted wire.
#include "gridofffixture.h"
#include "sheetfakes.h"

#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "platform/archive.h"

#include <QBuffer>

namespace {

class WireBends : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        mf_GridOff(fbd);
        fbd.base = DocRect(42, 42, 442, 288);
        out = fbd.block(1, {100, 100}, 36, 48, {}, 24);
        right = fbd.block(2, {300, 60}, 36, 48, {24}, -1);
        trunk = fbd.wire(out, 0, right, 0);
    }
    // Re-routes `w` after setting its ratio, so that the column sits at a known place.
    void routeAt(CZNTConnect* w, int ratio)
    {
        w->mf_SetDivisionRatio(ratio);
        w->mf_Redraw();
    }
    // A block with two inputs (at 10 and 40 of its 48) and no output.
    CZNTBlockItem* target(int id, QPoint icon) { return fbd.block(id, icon, 36, 48, {10, 40}, -1); }
    QPoint pin(CZNTBlockItem* b, int n) const { return b->mfC_GetPinPosition(n); }

    FakeFbd fbd;
    CZNTBlockItem* out = nullptr;
    CZNTBlockItem* right = nullptr;
    CZNTConnect* trunk = nullptr;
};

// The trunk runs S, (c, y0), (c, ye), E with c at half its span; branches to
// inputs left of that column go round their block by the text's four cases.
TEST_F(WireBends, ABranchGoesRoundItsInputBlockInEachOfTheFourCases)
{
    routeAt(trunk, 50);
    const QList<QPoint> t = trunk->mfp_GetPoints();
    ASSERT_EQ(t.size(), 4);
    const int c = t[1].x();

    struct Case {
        const char* name;
        QPoint icon;
        int pin;
    };
    const Case cases[] = {
        {"below, lower pin, block clear of the column", {120, 200}, 1},
        {"below, lower pin, block under the column", {190, 200}, 1},
        {"below, upper pin", {120, 200}, 0},
        {"above, lower pin", {120, 20}, 1},
        {"above, lower pin, junction at the block's bottom margin", {120, 40}, 1},
        {"above, upper pin, block clear of the column", {120, 20}, 0},
        {"above, upper pin, block under the column", {190, 20}, 0},
        {"right of the column, below the trunk", {300, 200}, 0},
    };
    int id = 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CZNTBlockItem* b = target(id++, k.icon);
        CZNTConnect* w = fbd.wire(out, 0, b, k.pin);
        const QList<QPoint> p = w->mfp_GetPoints();
        EXPECT_EQ(w->mfi_GetParentWireId(), trunk->mfi_GetId());
        EXPECT_TRUE(trunk->mfC_GetSubWires().contains(w->mfi_GetId()));
        ASSERT_GE(p.size(), 2);
        const QPoint S = p.front(), E = p.back();
        EXPECT_EQ(E, pin(b, k.pin));
        EXPECT_EQ(S.x(), c);
        const DocRect ti = b->mfC_GetIconRect();
        const int x0 = S.x(), y0 = S.y(), xe = E.x(), ye = E.y();
        const int m1 = 15, m2 = 15, X = xe - m1, mid = (ti.top + ti.bottom) / 2;
        const int top = ti.top - m2, bottom = ti.bottom + m2, side = ti.right + m1;
        QList<QPoint> want;
        if (y0 == ye)
            want = {S, E};
        else if (xe > x0)
            want = {S, {x0, ye}, E};
        else if (ye > y0 && ye > mid)
            want = x0 < side ? QList<QPoint>{S, {x0, top}, {side, top}, {side, bottom}, {X, bottom}, {X, ye}, E}
                             : QList<QPoint>{S, {x0, bottom}, {X, bottom}, {X, ye}, E};
        else if (ye > y0)
            want = y0 == top ? QList<QPoint>{S, {X, top}, {X, ye}, E} : QList<QPoint>{S, {x0, top}, {X, top}, {X, ye}, E};
        else if (ye > mid)
            want = y0 == bottom ? QList<QPoint>{S, {X, bottom}, {X, ye}, E}
                                : QList<QPoint>{S, {x0, bottom}, {X, bottom}, {X, ye}, E};
        else
            want = x0 < side ? QList<QPoint>{S, {x0, bottom}, {side, bottom}, {side, top}, {X, top}, {X, ye}, E}
                             : QList<QPoint>{S, {x0, top}, {X, top}, {X, ye}, E};
        EXPECT_EQ(p, want);
        // The junction lies on the trunk's column.
        EXPECT_GE(S.y(), std::min(t[1].y(), t[2].y()));
        EXPECT_LE(S.y(), std::max(t[1].y(), t[2].y()));
        // Each case starts from the trunk alone.
        trunk->mf_DeleteSubWire(w->mfi_GetId());
        fbd.wires.erase(w->mfi_GetId());
        delete w;
    }
}

// A wire pasted without a ratio of its own takes the one it was loaded with.
TEST_F(WireBends, APastedWireTakesItsLoadedRatio)
{
    routeAt(trunk, 40);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setFormat(kal::test::programFormat());
        ar.setDocument(&fbd);
        ar.setVersion(350);
        ar.WriteObject(trunk);
    }
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&fbd);
    ar.setVersion(350);
    auto* read = ar.ReadObjectAs<CZNTConnect>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfi_GetLoadedRatio(), 40);
    read->mf_SetDivisionRatio(0);
    fbd.pasting = true;
    read->mf_Redraw();
    fbd.pasting = false;
    const QList<QPoint> p = read->mfp_GetPoints();
    ASSERT_EQ(p.size(), 4);
    const int x0 = p.front().x(), xe = p.back().x();
    EXPECT_EQ(p[1].x(), x0 + (xe - x0) * 40 / 100);
    delete read;
}

} // namespace
