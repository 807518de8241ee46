// Routing and editing of wires: the polyline between two pins, branches on
// the nearest wire of their output pin, detours around the input block, the
// rotating column ratios, grid snapping, segment hit tests and drags, the
// stored layout and the decision whether a moved block re-routes a wire.
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "kinds/fbdorigin.h"
#include "model/grid.h"
#include "model/objectdrag.h"
#include "model/pin.h"
#include "model/viewservices.h"

#include <cmath>

namespace {

constexpr int kGridOriginX = kFbdOriginX;
constexpr int kGridOriginY = kFbdOriginY;

// Rounds to a grid line counted from the sheet's grid origin. With a step of 10, an x lying 17
// right of the origin gives trunc(1.7 + 0.5) = 2 steps, so 20. The step must not be 0;
// mf_SnapWirePoints checks that before it calls.
int snapX(int x, int sx)
{
    return int(std::trunc(double(x - kGridOriginX) / sx + 0.5)) * sx + kGridOriginX;
}

int snapY(int y, int sy)
{
    return int(std::trunc(double(y - kGridOriginY) / sy + 0.5)) * sy + kGridOriginY;
}

double distance(QPoint a, QPoint b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

// The bounds may come in either order and are themselves excluded, so equal bounds let nothing
// through.
bool strictlyBetween(int v, int a, int b)
{
    return v > std::min(a, b) && v < std::max(a, b);
}

// As strictlyBetween, but the bounds count: equal bounds admit that one value.
bool within(int v, int a, int b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

// ---- re-routing

void CZNTConnect::mf_Redraw()
{
    CZNTFbdHost* host = mfpC_Host();
    // A branch leaves its parent before it is routed, because mf_CalcWires looks for the nearest
    // wire afresh. What the old shape tells about its detour has to be taken now, while the old
    // points still exist. A branch of fewer than four points, or one whose stored corner left the
    // sheet's inner area, goes back to the default margins.
    if (mi_ParentWireId != -1) {
        const DocRect base = mfC_GetSheetBaseRect();
        const DocRect inner(base.left + kMargin, base.top, base.right - kMargin, base.bottom);
        const bool cornerOutside = mi_CornerX != kNoCorner && !inner.PtInRect(QPoint(mi_CornerX, mi_CornerY));
        if (mC_Points.size() < 4 || cornerOutside) {
            mi_HorzMargin = mi_VertMargin = kMargin;
            mi_CornerX = mi_CornerY = kNoCorner;
        } else if (!(host && host->mfb_IsGeneratingCode())) {
            CZNTBlockItem* to = mfpC_Block(m_To.blockId);
            const QPoint p2 = mC_Points[1];
            const QPoint corner = (to && p2.y() < to->mfC_GetIconRect().top) ? p2 : mC_Points[mC_Points.size() - 3];
            mf_SetStoredCorner(corner);
        }
        if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId))
            parent->mf_DeleteSubWire(mi_ObjectId);
        // Without this reset a wire whose output pin has become vacant would still be shaped as a
        // branch, since mf_CalcWires sets a parent but does not clear one.
        mi_ParentWireId = -1;
    }
    // The list is copied and emptied because each sub-wire enters itself again, through its own
    // mf_CalcWires, with whichever wire it then finds nearest.
    const QList<int> subs = mC_SubWires;
    mC_SubWires.clear();
    mf_CalcWires();
    // While a layout is being restored the points stay as they were stored, off the grid or not.
    if (!(host && host->mfb_IsRestoringLayout()) && mfr_Grid().mfb_Snap())
        mf_SnapWirePoints();
    // The branches come after this wire has its final, snapped points, because their junctions are
    // computed from those points.
    for (int id : subs)
        if (CZNTConnect* sub = mfpC_Wire(id))
            if (sub != this)
                sub->mf_Redraw();
}

// Takes a finished polyline as it is, with no routing and no snapping, and enters the wire with
// its parent. A former parent's list is not touched. An empty list leaves the rectangle and the
// two remembered end points at their old values.
void CZNTConnect::mf_SetRoute(const QList<QPoint>& points, int parentId)
{
    mC_Points = points;
    mi_ParentWireId = parentId;
    if (CZNTConnect* parent = mfpC_Wire(parentId))
        parent->mf_AddSubWire(mi_ObjectId);
    mf_CalcMcPosition();
    if (!mC_Points.isEmpty()) {
        mC_FirstPoint = mC_Points.first();
        mC_LastPointOfWire = mC_Points.last();
    }
}

// Works on a copy of the list: mf_Redraw of a sub-wire takes it out of this wire's list and may
// put it back. Since mf_Redraw goes on to the sub-wire's own branches, the whole tree below this
// wire follows.
void CZNTConnect::mf_RedrawSubWires()
{
    const QList<int> subs = mC_SubWires;
    for (int id : subs)
        if (CZNTConnect* sub = mfpC_Wire(id))
            if (sub != this)
                sub->mf_Redraw();
}

// Finds where the wire starts, then has the bends filled in. If either pin is missing the old
// points stay. A vacant output pin takes this wire as its own, and a pin that already holds it
// starts it at the pin; with another wire on the pin, this one becomes a branch of that wire's
// tree.
void CZNTConnect::mf_CalcWires()
{
    CZNTBlockItem* from = mfpC_Block(m_From.blockId);
    CZNTPin* fromPin = from ? from->mfpC_GetPinObj(m_From.pin) : nullptr;
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    CZNTPin* toPin = to ? to->mfpC_GetPinObj(m_To.pin) : nullptr;
    if (!fromPin || !toPin)
        return;
    toPin->mf_SetPinConnect(mi_ObjectId);
    const QPoint target = to->mfC_GetPinPosition(m_To.pin);
    // The old points are kept because mf_FillIntermediatePoints and mf_LeftIntermediatePoints
    // reuse them during a restore or code generation.
    mC_PrevPoints = mC_Points;
    mC_Points.clear();

    QPoint start;
    if (fromPin->mfb_IsPinVacant()) {
        fromPin->mf_SetPinConnect(mi_ObjectId);
        start = from->mfC_GetPinPosition(m_From.pin);
    } else if (fromPin->mfi_GetWireId() == mi_ObjectId) {
        start = from->mfC_GetPinPosition(m_From.pin);
    } else {
        const int pinWire = fromPin->mfi_GetWireId();
        int nearest = -1;
        // 90000 is the distance the first candidate has to beat. If the search names no wire, the
        // pin's own wire becomes the parent.
        mfb_CalcNearWire(pinWire, target, 90000.0, nearest);
        if (nearest == -1)
            nearest = pinWire;
        mf_CalcNearPoint(nearest, start, target);
        mi_ParentWireId = nearest;
        if (CZNTConnect* parent = mfpC_Wire(nearest))
            parent->mf_AddSubWire(mi_ObjectId);
    }
    // Just the two ends at first. The parent must be settled by now, for the shape of the bends
    // depends on whether the wire is a branch.
    mC_Points = {start, target};
    mf_FillIntermediatePoints();
    mC_FirstPoint = mC_Points.first();
    mC_LastPointOfWire = mC_Points.last();
}

// The height at which a branch would leave `wire`: the target's own height,
// or, for an input on the left of its block that lies left of the segment,
// above or below the input block.
int CZNTConnect::mfi_TestHeight(const CZNTConnect*, QPoint target, int segmentX) const
{
    CZNTPin* toPin = mfpC_Pin(m_To);
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    if (!toPin || !to || toPin->mfi_GetSide() != 0 || target.x() >= segmentX)
        return target.y();
    // With an icon from 100 to 160 and a margin of 15, a target at 120 lies in the upper half and
    // gives 85, one at 140 gives 175. These are the heights at which mf_LeftIntermediatePoints
    // leads a detour past the block.
    const DocRect icon = to->mfC_GetIconRect();
    return target.y() <= (icon.top + icon.bottom) / 2 ? icon.top - mi_VertMargin : icon.bottom + mi_VertMargin;
}

// The segment of `wire` a branch may start on, and the first and last index
// of its candidate junction vertices.
static bool candidateSegment(const QList<QPoint>& p, bool pinWire, QPoint& a, QPoint& b, qsizetype& firstVertex, qsizetype& lastVertex)
{
    const qsizetype n = p.size();
    if (n < 2)
        return false;
    // A wire that is not the pin's starts on its parent, so its first segment is already the
    // upright one.
    if (!pinWire) {
        a = p[0];
        b = p[1];
        firstVertex = 0;
        lastVertex = n - 2;
    } else if (n > 2) {
        // The pin's wire leaves the pin on a level stretch, so its upright column is the second
        // segment. The input end is no candidate: with four points, vertices 1 and 2 remain.
        a = p[1];
        b = p[2];
        firstVertex = 1;
        lastVertex = n - 2;
    } else {
        // A straight wire has no column; its far end is the one candidate vertex.
        a = p[0];
        b = p[1];
        firstVertex = lastVertex = 1;
    }
    return true;
}

// Searches the tree of wires below wireId for the one to branch from. TRUE means a segment was
// found that crosses the wanted height, which ends the search at once. On FALSE, result may still
// have been set to a wire whose segment end is nearer than bestDistance; otherwise it keeps the
// caller's value.
bool CZNTConnect::mfb_CalcNearWire(int wireId, QPoint target, double bestDistance, int& result) const
{
    const CZNTConnect* wire = mfpC_Wire(wireId);
    CZNTPin* fromPin = mfpC_Pin(m_From);
    if (!wire || !fromPin)
        return false;
    const bool pinWire = fromPin->mfi_GetRawWireId() == wireId;
    const QList<QPoint>& p = wire->mC_Points;
    // A branch of two points is one straight line to its input and offers no column to start on.
    if (!pinWire && p.size() == 2)
        return false;
    QPoint a, b;
    qsizetype first = 0, last = 0;
    if (!candidateSegment(p, pinWire, a, b, first, last))
        return false;
    const int y = mfi_TestHeight(wire, target, a.x());
    if (strictlyBetween(y, a.y(), b.y())) {
        result = wireId;
        return true;
    }
    // Y grows downwards, so the lower end is the one with the greater y: of 40 and 90, the point
    // at 90.
    const QPoint lower = b.y() > a.y() ? b : a;
    const double d = distance(target, lower);
    if (d < bestDistance) {
        bestDistance = d;
        result = wireId;
    }
    // The wire being routed is passed over, as it cannot branch from itself, and so are sub-wires
    // that are straight lines.
    for (int sub : wire->mC_SubWires) {
        const CZNTConnect* s = mfpC_Wire(sub);
        if (s && s != this && s->mC_Points.size() > 2 && mfb_CalcNearWire(sub, target, bestDistance, result))
            return true;
    }
    return false;
}

// Sets the junction on the wire the search chose. The same segment and height test as in
// mfb_CalcNearWire is used, so a wire chosen for crossing the height gets its junction exactly
// there; otherwise the candidate vertex nearest the target is taken. When a wire or pin is
// missing, point stays unchanged.
void CZNTConnect::mf_CalcNearPoint(int wireId, QPoint& point, QPoint target) const
{
    const CZNTConnect* wire = mfpC_Wire(wireId);
    CZNTPin* fromPin = mfpC_Pin(m_From);
    if (!wire || !fromPin)
        return;
    const bool pinWire = fromPin->mfi_GetRawWireId() == wireId;
    const QList<QPoint>& p = wire->mC_Points;
    QPoint a, b;
    qsizetype first = 0, last = 0;
    if (!candidateSegment(p, pinWire, a, b, first, last))
        return;
    const int y = mfi_TestHeight(wire, target, a.x());
    if (strictlyBetween(y, a.y(), b.y())) {
        point = QPoint(a.x(), y);
        return;
    }
    qsizetype best = first;
    for (qsizetype i = first + 1; i <= last; ++i)
        if (distance(p[i], target) < distance(p[best], target))
            best = i;
    point = p[best];
    // A junction level with a target on its left would make mf_LeftIntermediatePoints draw a
    // straight line back to it. One point higher, (200, 80) becomes (200, 79) for a target at
    // (150, 80), and the route goes around the block instead.
    if (point.x() > target.x() && point.y() == target.y())
        point.ry() -= 1;
}

// ---- route shapes

void CZNTConnect::mf_FillIntermediatePoints()
{
    // During a restore the previous points are taken whole, ends included, in place of a new
    // route. The clean-up and the rectangle follow in both cases, since both work on the final
    // points.
    CZNTFbdHost* host = mfpC_Host();
    if (host && host->mfb_IsRestoringLayout() && mC_PrevPoints.size() >= 2)
        mC_Points = mC_PrevPoints;
    else
        mf_LeftIntermediatePoints();
    mf_RemoveRedundantPoints();
    mf_CalcMcPosition();
}

void CZNTConnect::mf_LeftIntermediatePoints()
{
    CZNTBlockItem* from = mfpC_Block(m_From.blockId);
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    if (!from || !to || mC_Points.size() < 2)
        return;
    CZNTFbdHost* host = mfpC_Host();
    const bool codeGen = host && host->mfb_IsGeneratingCode();
    const bool restoring = host && host->mfb_IsRestoringLayout();
    // The earlier detour is reused only if it has the six points of the shape built below, whose
    // indices 1, 3 and 4 hold the two columns and the height of the run between them.
    const bool reuse = (codeGen || restoring) && mC_PrevPoints.size() == 6;
    const QPoint s = mC_Points.first(), e = mC_Points.last();
    const int x0 = s.x(), y0 = s.y(), xe = e.x(), ye = e.y();
    const DocRect ti = to->mfC_GetIconRect();

    if (mi_ParentWireId == -1) {
        // With 30 or less between the ends there is no room for a column. From x 100, an input at
        // 130 gets the detour and one at 131 the plain column.
        if (xe - x0 <= 30) {
            // Around the input block.
            int b, h, y;
            if (reuse) {
                b = mC_PrevPoints[1].x();
                h = mC_PrevPoints[4].x();
                y = mC_PrevPoints[3].y();
            } else {
                const DocRect fo = from->mfC_GetIconRect();
                // The way out goes down or up to the right of the input block, or of the start if
                // that lies further right. For an input above the start the run passes over the
                // input block, and over the output block too if that one reaches higher; otherwise
                // it passes under the input block.
                b = x0 < ti.right ? ti.right + kMargin : x0 + kMargin;
                h = xe - kMargin;
                if (ye < y0)
                    y = fo.top < ti.top - kMargin ? fo.top - kMargin : ti.top - kMargin;
                else
                    y = ti.bottom + kMargin;
            }
            mC_Points = {s, {b, y0}, {b, y}, {h, y}, {h, ye}, e};
            return;
        }
        int column;
        // Code generation keeps the stored column, where 0 stands for none stored. Otherwise the
        // ratio is a percentage of the width: from 100 to 300 with ratio 40 the column stands at
        // 180.
        if (codeGen && mi_ColumnX != 0)
            column = mi_ColumnX;
        else
            column = x0 + (xe - x0) * mfi_GetDivisionRatio() / 100;
        // The column is held at the sheet's right edge, and a negative edge sets no limit. A
        // layout restored during code generation is left as it was.
        if (!(codeGen && restoring)) {
            const DocRect base = mfC_GetSheetBaseRect();
            if (base.right >= 0 && column > base.right)
                column = base.right;
        }
        // A stored corner adds a second column to the route. Outside code generation and restoring
        // it is ignored and the wire gets the plain four points.
        if ((codeGen || restoring) && mi_CornerX != kNoCorner)
            mC_Points = {s, {column, y0}, {column, mi_CornerY}, {mi_CornerX, mi_CornerY}, {mi_CornerX, ye}, e};
        else
            mC_Points = {s, {column, y0}, {column, ye}, e};
        return;
    }

    // A branch takes over its parent's ratio instead of drawing a new one from the document's
    // rotation.
    if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId))
        mi_Ratio = parent->mi_Ratio;
    if (y0 == ye) {
        mC_Points = {s, e};
        return;
    }
    // The input lies to the right, so one upright from the junction and one level stretch reach
    // it.
    if (xe > x0) {
        mC_Points = {s, {x0, ye}, e};
        return;
    }
    // From here the input is not right of the junction, so the wire has to pass above or below the
    // block and come in from its left, at x. The margins are the wire's own and may have been
    // widened by a drag.
    const int m1 = mi_HorzMargin, m2 = mi_VertMargin;
    const int x = xe - m1;
    const int mid = (ti.top + ti.bottom) / 2;
    const int above = ti.top - m2, below = ti.bottom + m2, right = ti.right + m1;
    // The input sits in the lower half and below the junction. A junction left of the block's
    // right margin cannot drop straight down without crossing the block, so the wire goes over it,
    // down its right side and back beneath it.
    if (ye > y0 && ye > mid) {
        if (x0 < right)
            mC_Points = {s, {x0, above}, {right, above}, {right, below}, {x, below}, {x, ye}, e};
        else
            mC_Points = {s, {x0, below}, {x, below}, {x, ye}, e};
    } else if (ye > y0) {
        mC_Points = {s};
        // mfi_TestHeight often puts the junction at this very height, and then no upright is
        // needed first. With an icon top of 100 and a margin of 15, a junction at 85 runs level to
        // x at once.
        if (y0 != above)
            mC_Points.append({x0, above});
        mC_Points += QList<QPoint>{{x, above}, {x, ye}, e};
    } else if (ye > mid) {
        mC_Points = {s};
        if (y0 != below)
            mC_Points.append({x0, below});
        mC_Points += QList<QPoint>{{x, below}, {x, ye}, e};
    } else if (x0 < right) {
        // The mirror of the first case: the input is in the upper half and above the junction, so
        // the wire passes beneath the block, up its right side and back over it.
        mC_Points = {s, {x0, below}, {right, below}, {right, above}, {x, above}, {x, ye}, e};
    } else {
        mC_Points = {s, {x0, above}, {x, above}, {x, ye}, e};
    }
}

// A ratio is drawn once and then kept, so a re-route leaves the column in proportion. Zero or less
// counts as none. A pasted wire takes the ratio it was loaded with and does not use up a turn of
// the document's rotation.
int CZNTConnect::mfi_GetDivisionRatio()
{
    if (mi_Ratio > 0)
        return mi_Ratio;
    if (mp_Doc && mp_Doc->mfb_IsPasting())
        mi_Ratio = mi_LoadedRatio;
    else if (mp_Doc)
        mi_Ratio = kDivisionRatios[mp_Doc->mfr_WireTurn().mfi_Next()];
    else
        mi_Ratio = kDivisionRatios[0]; // a wire of no program: the first column
    return mi_Ratio;
}

// The reverse of the column calculation, for bends that were moved by hand or by the grid: a first
// bend at 180 between ends at 100 and 300 gives 40. A wire that starts upright measures heights
// instead of widths. When the ends agree in that direction, the other one serves as the scale. A
// result of zero or less makes mfi_GetDivisionRatio draw a new ratio.
void CZNTConnect::mf_StoreIntermediateRatio()
{
    if (mC_Points.size() < 2)
        return;
    const QPoint p0 = mC_Points[0], p1 = mC_Points[1], pn = mC_Points.last();
    if (p0.x() == p1.x()) {
        if (p0.y() != pn.y())
            mi_Ratio = (p1.y() - p0.y()) * 100 / (pn.y() - p0.y());
        else if (p0.x() != pn.x())
            mi_Ratio = (p1.y() - p0.y()) * 100 / std::abs(pn.x() - p0.x());
    } else {
        if (p0.x() != pn.x())
            mi_Ratio = (p1.x() - p0.x()) * 100 / (pn.x() - p0.x());
        else if (p0.y() != pn.y())
            mi_Ratio = (p1.x() - p0.x()) * 100 / std::abs(pn.y() - p0.y());
    }
}

// Drops the middle one of three points in line: (10, 10), (50, 10), (90, 10) loses the second. A
// top-level wire keeps all its points, because other code tells its shape by their number, and a
// level one would lose its column.
void CZNTConnect::mf_RemoveRedundantPoints()
{
    if (mi_ParentWireId == -1)
        return;
    for (qsizetype i = 1; i + 1 < mC_Points.size();) {
        const QPoint a = mC_Points[i - 1], p = mC_Points[i], b = mC_Points[i + 1];
        // After a removal the index stays, since the next point has moved into this place and has
        // a new neighbour.
        if ((a.x() == p.x() && p.x() == b.x()) || (a.y() == p.y() && p.y() == b.y()))
            mC_Points.removeAt(i);
        else
            ++i;
    }
}

// The rectangle spans all the points and must be renewed after each change to them. A wire without
// points keeps its old one.
void CZNTConnect::mf_CalcMcPosition()
{
    if (mC_Points.isEmpty())
        return;
    DocRect r(mC_Points[0].x(), mC_Points[0].y(), mC_Points[0].x(), mC_Points[0].y());
    for (const QPoint& p : mC_Points) {
        r.left = std::min(r.left, p.x());
        r.top = std::min(r.top, p.y());
        r.right = std::max(r.right, p.x());
        r.bottom = std::max(r.bottom, p.y());
    }
    mC_Rect = r;
}

// ---- grid snapping

void CZNTConnect::mf_SnapWirePoints()
{
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    const int sx = mfr_Grid().mi_HorzSpace, sy = mfr_Grid().mi_VertSpace;
    // Steps of zero or less would break the rounding below, so such a grid snaps nothing.
    if (!to || sx <= 0 || sy <= 0 || mC_Points.size() < 2)
        return;
    QList<QPoint>& p = mC_Points;
    const qsizetype n = p.size();
    const DocRect ti = to->mfC_GetIconRect();
    const QPoint s = p.first(), e = p.last();
    const int x0 = s.x(), y0 = s.y(), xe = e.x(), ye = e.y();
    auto P = [&p](qsizetype i) -> QPoint& { return p[i - 1]; }; // 1-based

    if (mi_ParentWireId == -1 && n == 4) {
        // The column must stay strictly between the two ends. If a grid line lies at the start's x
        // 100 and the step is 10, a column at 102 rounds to 100 and is pushed on to 110. If no
        // line fits between the ends, the column stays unsnapped.
        int c = snapX(P(2).x(), sx);
        if (c <= x0)
            c += sx;
        if (c >= xe)
            c -= sx;
        if (c != x0 && c != xe) {
            P(2).rx() = c;
            P(3).rx() = c;
        }
    } else if (mi_ParentWireId == -1 && n == 6) {
        // The detour's first column stays right of the start and its last one left of the input,
        // and the run between them does not lie on the icon's top edge. The list is rebuilt from
        // these three values, so the segments stay straight and the ends stay on the pins.
        int c1 = snapX(P(2).x(), sx);
        if (c1 <= x0)
            c1 += sx;
        int r = snapY(P(3).y(), sy);
        if (r == ti.top)
            r -= sy;
        int c2 = snapX(P(4).x(), sx);
        if (c2 >= xe)
            c2 -= sx;
        p = {s, {c1, y0}, {c1, r}, {c2, r}, {c2, ye}, e};
    } else if (mi_ParentWireId != -1 && n == 4 && P(1).y() == P(2).y()) {
        int r = snapY(y0, sy);
        if (r == ti.top)
            r -= sy;
        int c = snapX(P(2).x(), sx);
        if (c == xe)
            c -= sx;
        // This branch leaves its parent sideways, so snapping its first stretch also moves the
        // junction. That is allowed only along the parent's upright segment: the snapped height is
        // tried first, then one step lower, and if neither lies on the segment the branch keeps
        // its points.
        if (const CZNTConnect* parent = mfpC_Wire(mi_ParentWireId)) {
            const QList<QPoint>& q = parent->mC_Points;
            for (qsizetype k = 0; k + 1 < q.size(); ++k) {
                if (q[k].x() != q[k + 1].x() || !within(y0, q[k].y(), q[k + 1].y()))
                    continue;
                int fitted = 0;
                bool fits = false;
                if (within(r, q[k].y(), q[k + 1].y())) {
                    fitted = r;
                    fits = true;
                } else if (within(r + sy, q[k].y(), q[k + 1].y())) {
                    fitted = r + sy;
                    fits = true;
                }
                if (fits)
                    p = {{x0, fitted}, {c, fitted}, {c, P(3).y()}, e};
                break;
            }
        }
    } else if (mi_ParentWireId != -1 && n > 4) {
        // The two points at either end are not snapped themselves; they shift only along with a
        // neighbour.
        for (qsizetype i = 3; i <= n - 2; ++i) {
            const QPoint old = P(i);
            int y = snapY(old.y(), sy);
            // A height that falls within the icon moves up by one step, save for the third point
            // of a longer branch.
            if (y >= ti.top && y <= ti.bottom && (n == 5 || i != 3))
                y -= sy;
            int x = snapX(old.x(), sx);
            if (i == n - 2 && x >= xe)
                x -= sx;
            P(i) = QPoint(x, y);
            // Moving a bend would tilt the segments that meet in it, so the neighbours follow. If
            // the wire came in upright, the next point takes the new y, and the second point,
            // which the loop does not visit, takes the new x. Coming in level, the two coordinates
            // swap roles.
            if (P(i - 1).x() == old.x()) {
                P(i + 1).ry() = y;
                if (i == 3)
                    P(i - 1).rx() = x;
            } else if (P(i - 1).y() == old.y()) {
                P(i + 1).rx() = x;
                if (i == 3)
                    P(i - 1).ry() = y;
            }
        }
    }
    // Stored so that a later re-route finds the snapped column and not the one before it.
    mf_StoreIntermediateRatio();
    mf_CalcMcPosition();
}

// ---- hit test and mouse

int CZNTConnect::mfi_HitTest(QPoint point, CZNTViewServices* view)
{
    // Answers 100 for an upright segment, 101 for a level one and 0 for none. A hit also leaves
    // the segment's number, counted from 1, in mi_TrackSegment, which the drag methods read later.
    const qsizetype n = mC_Points.size();
    if (n <= 2)
        return 0;
    // With snapping on, the position handed in may differ from where the pointer really is, so the
    // document's raw pointer is tested instead.
    if (mfr_Grid().mfb_Snap() && mp_Doc)
        point = mp_Doc->mfC_GetRawPointer();
    // The last segment, and on a top-level wire also the first, stay with
    // the pins.
    for (qsizetype i = mi_ParentWireId == -1 ? 2 : 1; i <= n - 2; ++i) {
        const DocRect a = mfC_GetHandleRect(int(i), view);
        const DocRect b = mfC_GetHandleRect(int(i + 1), view);
        if (a.left == b.left && DocRect(a.left, a.top, a.right, b.bottom).Normalized().PtInRect(point)) {
            mi_TrackSegment = int(i);
            return 100;
        }
        if (a.top == b.top && DocRect(a.left, a.top, b.right, a.bottom).Normalized().PtInRect(point)) {
            mi_TrackSegment = int(i);
            return 101;
        }
    }
    return 0;
}

void CZNTConnect::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    const int handle = mfi_HitTest(point, view);
    // The moving flag tells OnMouseMove and mf_EndRelease that a segment was grabbed.
    if (view)
        view->mf_SetMovingFlag(handle == 100 || handle == 101);
    if (ZNTObjectDrag* drag = mfp_BeginDragIn(view)) {
        drag->handle = handle;
        drag->mf_NotePress(point);
    }
    CZNTDrawObj::OnLButtonDown(view, flags, point);
}

void CZNTConnect::OnMouseMove(CZNTViewServices* view, unsigned, const QPoint& point)
{
    if (!view)
        return;
    // Without the capture this is mere hovering, so the cursor shows which way the segment under
    // it could be dragged.
    if (!view->mfb_HasCapture()) {
        const int hit = mfi_HitTest(point, view);
        view->mf_SetCursor(hit == 100 ? ZNTCursor::SizeWE : hit == 101 ? ZNTCursor::SizeNS : ZNTCursor::Arrow);
        return;
    }
    ZNTObjectDrag* drag = mfp_DragIn(view);
    // Small movements around the press start no drag, except with snapping on.
    if (!drag || (!drag->mfb_PointerLeftPress(point) && !mfr_Grid().mfb_Snap()))
        return;
    const int handle = drag->handle;
    if (handle == 1 || handle == 2) {
        // The free end of a new wire, none of the program's yet: only its
        // picture changes.
        mC_Pen.style = 2;
        mf_MoveHandleTo(handle, point, view);
        if (mp_Doc)
            mp_Doc->UpdateAllViews();
        // The view scrolls when the lower right corner of the wire comes within kMargin of a
        // window edge, and the position is set only if it changed.
        const DocRect client = view->mfC_GetClientDocRect();
        const QPoint corner = mC_Rect.BottomRight();
        QPoint scroll = view->mfC_GetScrollPos();
        if (corner.y() > client.bottom - kMargin)
            scroll.ry() += corner.y() - (client.bottom - kMargin);
        else if (corner.y() < client.top + kMargin)
            scroll.ry() -= client.top + kMargin - corner.y();
        if (corner.x() > client.right - kMargin)
            scroll.rx() += corner.x() - (client.right - kMargin);
        else if (corner.x() < client.left + kMargin)
            scroll.rx() -= client.left + kMargin - corner.x();
        if (scroll != view->mfC_GetScrollPos())
            view->mf_SetScrollPos(scroll);
        return;
    }
    if (!view->mfb_GetMovingFlag())
        return;
    const QPoint last = mC_Points.isEmpty() ? QPoint() : mC_Points.last();
    if (mi_ParentWireId == -1) {
        if (handle == 100)
            mf_MoveVerticalWire(point, last);
        else if (handle == 101)
            mf_MoveHorizontalWire(point);
    } else if (handle == 101) {
        mf_MoveHorizontalWire(point);
    } else if (handle == 100) {
        // The root is the wire that holds the output pin. A branch's first segment may lie on the
        // column of another wire, and then that column has to move.
        CZNTPin* fromPin = mfpC_Pin(m_From);
        CZNTConnect* root = fromPin ? mfpC_Wire(fromPin->mfi_GetRawWireId()) : nullptr;
        CZNTConnect* parent = mfpC_Wire(mi_ParentWireId);
        const QPoint junction = mC_Points.isEmpty() ? QPoint() : mC_Points.first();
        if (!root)
            return;
        // The junction sits at an end of the root's column. Moving the branch alone would tear it
        // off, so the root's second segment is dragged and its branches are routed again after it.
        if (mi_TrackSegment == 1 && root == parent && root->mC_Points.size() >= 3
            && (junction == root->mC_Points[1] || junction == root->mC_Points[2])) {
            root->mi_TrackSegment = 2;
            root->mf_MoveVerticalWire(point, last);
        } else if (mi_TrackSegment == 1 && root != parent && parent && parent->mC_Points.size() >= 2
                   && junction == parent->mC_Points[1]) {
            // The parent is itself a branch and this wire starts at its first bend. The root's
            // column moves here too, but no further right than the nearer of the two inputs
            // allows.
            root->mi_TrackSegment = 2;
            const int limitX = std::min(last.x(), parent->mC_Points.last().x());
            root->mf_MoveVerticalWire(point, QPoint(limitX, last.y()));
        } else {
            mf_MoveVerticalWire(point, last);
        }
    }
    // The segment follows the pointer: the end of the drag sees that the
    // wire moved (the undo store cannot play such a move back).
    drag->last = point;
    // The pointer shows the way the grabbed segment moves for the whole
    // drag, also when the press came before any hover over it.
    if (handle == 100)
        view->mf_SetCursor(ZNTCursor::SizeWE);
    else if (handle == 101)
        view->mf_SetCursor(ZNTCursor::SizeNS);
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
}

void CZNTConnect::OnLButtonUp(CZNTViewServices* view, unsigned, const QPoint& point)
{
    // A release that ends no drag of the wire (its press given up) leaves
    // its points as they lie.
    const ZNTObjectDrag* drag = mfp_DragIn(view);
    mf_EndRelease(view, point, drag && drag->handle != 100 && drag->handle != 101);
}

// Ends the gesture. A release on the wire's own first point counts as no move, so it clears the
// moving flag before the flag decides about snapping; the flag is cleared for good only after that
// test. The points are snapped only if an end was dragged.
void CZNTConnect::mf_EndRelease(CZNTViewServices* view, const QPoint& point, bool endDragged)
{
    if (view) {
        if (view->mfb_HasCapture() && !view->mfb_GetMovingFlag() && mp_Doc)
            mp_Doc->UpdateAllViews();
        view->mf_ReleaseCapture();
        if (!mC_Points.isEmpty() && point == mC_Points.first())
            view->mf_SetMovingFlag(false);
    }
    mC_Pen.style = 6;
    if (view) {
        if (endDragged && view->mfb_GetMovingFlag()) {
            if (mfr_Grid().mfb_Snap())
                mf_SnapWirePoints();
        }
        view->mf_SetMovingFlag(false);
        view->mf_SetCursor(ZNTCursor::Arrow);
    }
    mf_CalcMcPosition();
    mf_InvalidateAllViews();
}

// ---- segment drags

void CZNTConnect::mf_MoveVerticalWire(QPoint point, QPoint limit)
{
    // Moves the upright segment mi_TrackSegment to the pointer's x, if that place is allowed;
    // limit gives the right-hand bound. In this method a and e are the right and left bounds, and
    // f is the x of the input end.
    const qsizetype n = mC_Points.size();
    if (n < 2)
        return;
    auto P = [this](qsizetype i) -> QPoint& { return mC_Points[i - 1]; };
    const DocRect base = mfC_GetSheetBaseRect();
    const bool branch = mi_ParentWireId != -1;
    const int x = point.x();
    int a = limit.x();
    const int f = mC_Points.last().x();
    const int seg = mi_TrackSegment;
    int e;
    if (seg == 2)
        e = branch ? P(2).x() : P(1).x();
    else if (seg == 3)
        e = n >= 3 ? P(3).x() : P(1).x();
    else if (seg == 1)
        e = P(1).x();
    else
        e = n >= 4 ? P(4).x() : P(1).x();

    bool allowed = false;
    if (seg == 2) {
        // Under 31 between the ends the wire is a detour whose column stands beyond the input, so
        // the bound moves out past the sheet's right edge.
        if (f - e < 31)
            a = base.right + ((m_From.letter == 'O' || m_From.letter == 'P') ? 107 : 15);
        else if (!(e <= a && a <= f))
            a = f;
        if (a > e)
            allowed = branch ? (base.left + kMargin < x && x < a - kMargin) : (e + kMargin < x && x < a - kMargin);
        else
            allowed = x > e + kMargin;
    } else if (seg == 1) {
        // A branch's first segment slides along a level stretch of its parent, so the parent's
        // shape sets the bounds. For a top-level parent through x 0, 40, 40 and 100, the last
        // stretch runs from 40 to 100 and the junction may stand from 41 to 99.
        const CZNTConnect* parent = mfpC_Wire(mi_ParentWireId);
        if (!parent || parent->mC_Points.size() < 2)
            return;
        const QList<QPoint>& q = parent->mC_Points;
        const qsizetype m = q.size();
        const bool parentTop = parent->mi_ParentWireId == -1;
        if (m >= 4 && q[1].x() < q[0].x() && q[2].x() < q[0].x() && q[0].y() < q[2].y()) {
            const int other = parentTop ? q[3].x() : q[1].x();
            allowed = within(x, other, q[0].x());
        } else if (m == 6 || m == 4) {
            const int lo = parentTop ? q[m - 2].x() : e;
            allowed = strictlyBetween(x, lo, q[m - 1].x());
        } else if (m >= (parentTop ? 4 : 3)) {
            const int lo = parentTop ? q[3].x() : q[2].x();
            allowed = strictlyBetween(x, lo, f);
        }
    } else {
        allowed = base.left + kMargin < x && x < a - kMargin;
    }
    // A refused position changes nothing: the segment stays at the last place that was allowed and
    // is not pulled to the bound.
    if (!allowed)
        return;
    // Both ends of the segment get the same x, which keeps it upright.
    if (seg == 2 && n >= 3) {
        P(2).rx() = x;
        P(3).rx() = x;
    } else if (seg == 3 && n >= 4) {
        P(3).rx() = x;
        P(4).rx() = x;
    } else if (seg == 1) {
        P(1).rx() = x;
        P(2).rx() = x;
    } else if (seg != 2 && seg != 3 && n != 7 && n >= 5) {
        P(4).rx() = x;
        P(5).rx() = x;
    } else {
        return;
    }
    // The ratio and the rectangle come from the moved points, and the branches are routed again
    // because their junctions lay on the old ones.
    mf_StoreIntermediateRatio();
    mf_CalcMcPosition();
    mf_RedrawSubWires();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (branch)
        mf_CalculateOffsetOfSubwire(1);
}

void CZNTConnect::mf_MoveHorizontalWire(QPoint point)
{
    const qsizetype n = mC_Points.size();
    if (n < 2)
        return;
    auto P = [this](qsizetype i) -> QPoint& { return mC_Points[i - 1]; };
    const int y = point.y();
    const int seg = mi_TrackSegment;
    // A branch's first segment must stay strictly between the heights of the root wire's two pins:
    // with pins at 50 and 120, from 51 to 119. Other segments are bounded by the sheet, less a
    // margin.
    int lo, hi;
    if (seg == 1) {
        CZNTPin* fromPin = mfpC_Pin(m_From);
        CZNTConnect* root = fromPin ? mfpC_Wire(fromPin->mfi_GetRawWireId()) : nullptr;
        CZNTBlockItem* from = root ? mfpC_Block(root->m_From.blockId) : nullptr;
        CZNTBlockItem* to = root ? mfpC_Block(root->m_To.blockId) : nullptr;
        if (!from || !to)
            return;
        lo = from->mfC_GetPinPosition(root->m_From.pin).y();
        hi = to->mfC_GetPinPosition(root->m_To.pin).y();
    } else {
        const DocRect base = mfC_GetSheetBaseRect();
        lo = base.top + kMargin;
        hi = base.bottom - kMargin;
    }
    if (!strictlyBetween(y, lo, hi))
        return;
    // Both ends of the segment take the new y, which keeps it level. On a wire of seven points
    // only the third segment can move.
    if (seg == 3 && n >= 4) {
        P(3).ry() = y;
        P(4).ry() = y;
    } else if (n == 7) {
        return;
    } else if (seg == 2 && n >= 3) {
        P(2).ry() = y;
        P(3).ry() = y;
    } else {
        P(1).ry() = y;
        P(2).ry() = y;
    }
    mf_StoreIntermediateRatio();
    mf_CalcMcPosition();
    mf_RedrawSubWires();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    if (mi_ParentWireId != -1)
        mf_CalculateOffsetOfSubwire(2);
}

// ---- stored layout

int CZNTConnect::mf_CalculateOffsetOfSubwire(int kind)
{
    // Records how far a dragged detour keeps from its block, so that a re-route can hold that
    // distance. Kind 1 leaves the vertical margin alone and kind 2 the horizontal one. A top-level
    // wire, a short branch or a corner off the sheet gets the defaults.
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    const DocRect base = mfC_GetSheetBaseRect();
    const bool cornerInside = mi_CornerX == kNoCorner || base.PtInRect(QPoint(mi_CornerX, mi_CornerY));
    if (mi_ParentWireId == -1 || mC_Points.size() <= 3 || !cornerInside || !to) {
        mi_HorzMargin = mi_VertMargin = kMargin;
        mi_CornerX = mi_CornerY = kNoCorner;
        return kNoCorner;
    }
    const DocRect icon = to->mfC_GetIconRect();
    // The detour's corner is the second point if the wire passes above the icon, otherwise the
    // third from the end; mf_Redraw picks it the same way.
    const QPoint corner = mC_Points[1].y() < icon.top ? mC_Points[1] : mC_Points[mC_Points.size() - 3];
    mf_SetStoredCorner(corner);
    if (mC_Points.last().x() - mC_Points.first().x() >= 31)
        mf_ReadStoredLayout();
    if (kind != 2 && mi_CornerX != kNoCorner && mi_CornerX < icon.left && icon.left - mi_CornerX > kMargin)
        mi_HorzMargin = icon.left - mi_CornerX;
    if (kind == 1)
        return 0;
    if (mi_CornerY != kNoCorner) {
        // The gap between corner and icon: with an icon from 100 to 160, a corner at y 190 gives
        // 30. It replaces the margin only when larger than kMargin.
        const int d = mi_CornerY < icon.top ? icon.top - mi_CornerY : mi_CornerY - icon.bottom;
        if (d > kMargin)
            mi_VertMargin = d;
    }
    return 0;
}

void CZNTConnect::mf_CalculateOffsetAfterSerialize()
{
    // A branch's corner is its detour's, kept by its own routing.
    if (mi_ParentWireId == -1)
        mf_ReadStoredLayout();
}

void CZNTConnect::mf_ReadStoredLayout()
{
    // Read through a const view: a loaded wire shares its points with
    // mC_PrevPoints, and a non-const access would copy them.
    const QList<QPoint>& points = mC_Points;
    // The same limit as in the routing: a wire this narrow is a detour and has no plain column to
    // read.
    if (points.size() < 2 || points.last().x() - points.first().x() <= 30)
        return;
    mi_CornerX = mi_CornerY = kNoCorner;
    int pairs = 0;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (points[i].x() != points[i + 1].x())
            continue;
        // The first upright segment gives the column and the second the corner, at the point where
        // it starts. Bends at (40, 10), (40, 60), (80, 60) and (80, 90) give column 40 and corner
        // (80, 60), from which mf_LeftIntermediatePoints can rebuild the same route.
        if (++pairs == 1) {
            mi_ColumnX = points[i].x();
        } else {
            mi_CornerX = points[i].x();
            mi_CornerY = points[i].y();
            break;
        }
    }
}

void CZNTConnect::mf_CalculateOffsetForSubWires()
{
    // Uses the x of the wire's start as its column, read without detaching the shared list.
    if (!mC_Points.isEmpty())
        mi_ColumnX = mC_Points.constFirst().x();
}

// ---- a moved block

bool CZNTConnect::mfb_IsWireToRedraw(int blockId, int pin)
{
    // Decides whether the wire needs a new route for the pin's present position, or can keep its
    // shape. Here d is the x of the first bend and c that of the last. A six-point wire with an
    // end already on the pin counts as matching and is kept in most cases.
    CZNTBlockItem* block = mfpC_Block(blockId);
    const qsizetype n = mC_Points.size();
    if (!block || n < 2)
        return false;
    const QPoint p = block->mfC_GetPinPosition(pin);
    const int d = mC_Points[1].x();
    const int c = mC_Points[n - 2].x();
    const DocRect base = mfC_GetSheetBaseRect();
    const bool matches = n == 6 && (p == mC_Points.first() || p == mC_Points.last());
    if (d > base.right + 92 || c < base.left + kMargin)
        return true;
    CZNTBlockItem* from = mfpC_Block(m_From.blockId);
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    const QPoint fromPt = from ? from->mfC_GetPinPosition(m_From.pin) : QPoint();
    const QPoint toPt = to ? to->mfC_GetPinPosition(m_To.pin) : QPoint();
    // With both ends on one block the wire keeps its shape while each end still has kMargin of
    // level stretch before its bend.
    if (m_From.blockId == m_To.blockId) {
        if (d - fromPt.x() >= kMargin && toPt.x() - c >= kMargin)
            return false;
        if (n == 6 && fromPt == mC_Points.first() && toPt == mC_Points.last())
            return false;
        return true;
    }
    if (blockId == m_From.blockId) {
        if ((m_To.letter == 'O' || m_To.letter == 'P') && toPt.x() - p.x() < 30)
            return !matches;
        // The wire leaves to the right, so the output must stay more than kMargin left of the
        // first bend.
        if (mC_Points.first().x() < d) {
            if (p.x() >= d - kMargin)
                return !matches;
            // What remains for a re-route is a detour no longer needed: with the output at 100,
            // the input at 200 and the first bend at 240, a plain column would now fit between
            // them.
            if (p.x() + 30 >= toPt.x() || d <= toPt.x() || p.x() >= c)
                return false;
            return !matches;
        }
        if (p.x() > d + kMargin)
            return false;
        return !matches;
    }
    if ((m_To.letter == 'I' || m_To.letter == 'J') && p.x() - fromPt.x() < 30)
        return !matches;
    // The mirror of the output's case: the wire enters from the left, so the moved input must stay
    // more than kMargin right of the last bend.
    if (mC_Points.last().x() > c) {
        if (p.x() <= c + kMargin)
            return !matches;
        if (p.x() - 30 <= fromPt.x() || c >= fromPt.x() || p.x() <= d) {
            if (n == 6 && p.x() >= mC_Points[2].x())
                return !matches;
            return false;
        }
        if (n != 6)
            return true;
        return !matches;
    }
    if (p.x() < c - kMargin)
        return false;
    if (n != 6)
        return true;
    return !matches;
}

void CZNTConnect::mf_ModifyWire(int blockId, int pin)
{
    // Moves one end onto the pin without a new route. The neighbouring bend takes the pin's
    // height, so the end stretch stays level: an end going from (300, 80) to (310, 95) takes a
    // bend at (250, 80) to (250, 95).
    CZNTBlockItem* block = mfpC_Block(blockId);
    const qsizetype n = mC_Points.size();
    if (!block || n < 2)
        return;
    const QPoint p = block->mfC_GetPinPosition(pin);
    CZNTPin* pinObj = block->mfpC_GetPinObj(pin);
    const bool sameBlock = m_From.blockId == m_To.blockId;
    // On a wire within one block the block id cannot tell the ends apart, so the kind of the pin
    // decides.
    const bool moveEnd = (!sameBlock && blockId != m_From.blockId) || (sameBlock && pinObj && pinObj->mfb_IsInputPin());
    if (moveEnd) {
        mC_Points[n - 1] = p;
        mC_Points[n - 2].ry() = p.y();
        mC_LastPointOfWire = p;
    } else {
        mC_Points[0] = p;
        mC_Points[1].ry() = p.y();
        mC_FirstPoint = p;
    }
    mf_StoreIntermediateRatio();
    mf_CalcMcPosition();
    mf_RedrawSubWires();
}
