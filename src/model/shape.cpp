/*
 * Stores, edits and paints shapes that have a pen and a brush. The shape base turns mouse events
 * into a drag whose state lives with the view, and on release puts the rectangle's corners in
 * order. The rectangle and the line add their own painting. A line uses its rectangle as two end
 * points, so the order of the corners carries its slant, and its hit test relies on the direction
 * its last drawing worked out.
 */
#include "model/shape.h"

#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/grid.h"
#include "model/moveoutline.h"
#include "model/objectdrag.h"
#include "model/viewservices.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTShape, CZNTDrawObj, 0)
KAL_IMPLEMENT_SERIAL(CZNTRect, CZNTShape, 0)
KAL_IMPLEMENT_SERIAL(CZNTLine, CZNTShape, 0)

QColor mfC_ColorFromRef(unsigned ref)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

CZNTShape::CZNTShape(const DocRect& rect, CZNTDoc* doc) : CZNTDrawObj(rect, doc) {}

void CZNTShape::Serialize(Archive& ar)
{
    CZNTDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // Three values make up the stored form, and the reading below must keep their order and
        // sizes.
        ar << qint32(mC_Pen.widthX) << quint32(mC_Pen.color) << quint32(mC_Brush.color);
        return;
    }
    qint32 width = 1;
    quint32 line = 0, fill = 0;
    ar >> width >> line >> fill;
    // Style and vertical width are not stored: a loaded pen is inside-frame and equally wide both
    // ways.
    mC_Pen = ZNTLogPen{6, width, width, line};
    mC_Brush = ZNTLogBrush{0, fill, 0};
}

void CZNTShape::mf_SetPenWidth(int width)
{
    // Both widths change together, since a line shortens its ends by widthX across and widthY
    // down.
    mC_Pen.widthX = mC_Pen.widthY = width;
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
}

void CZNTShape::mf_SetLineColor(unsigned color)
{
    mC_Pen.color = color;
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
}

void CZNTShape::mf_SetFillColor(unsigned color)
{
    mC_Brush.color = color;
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
}

void CZNTShape::OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    mfp_TrackPress(view, point);
    CZNTDrawObj::OnLButtonDown(view, flags, point);
}

void CZNTShape::OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag* drag = view ? mfp_StartMouseDrag(view, point) : nullptr;
    if (!drag)
        return;
    mf_TrackMove(view, *drag, point);
    if (!view->mfb_GetMovingFlag())
        view->mf_SetCursor(ZNTCursor::Arrow);
}

void CZNTShape::OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point)
{
    ZNTObjectDrag untaken;
    ZNTObjectDrag& drag = mfr_DragIn(view, untaken);
    // The handle's place is taken before the corners are reordered, after which the same number
    // could mean another corner.
    if (drag.handleMoved)
        drag.last = mfC_GetHandle(drag.handle);
    DocRect& r = mC_Rect;
    // A line may only swap both pairs at once, or it would flip to the other diagonal:
    // (50,10)-(20,40) becomes (20,40)-(50,10), the same segment.
    if (IsA() != TypeCode::Line) {
        r.NormalizeRect();
    } else if (r.left > r.right && r.top > r.bottom) {
        r.NormalizeRect();
    } else if (r.left > r.right && r.top < r.bottom) {
        std::swap(r.left, r.right);
        std::swap(r.top, r.bottom);
    }
    drag.dragging = false;
    mb_PutBack = 0;
    if (mp_Doc && mp_Doc->IsA() == TypeCode::HmiDoc && mfb_TrackSendBack(view, drag))
        mb_PutBack = 1;
    else if (view)
        view->mfi_InvalidateObj(this);
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    CZNTDrawObj::OnLButtonUp(view, flags, point);
    if (view)
        view->mf_SetCursor(ZNTCursor::Arrow);
}

static QPen penOf(const ZNTLogPen& pen)
{
    QPen p(mfC_ColorFromRef(pen.color));
    // Qt treats a pen of width 0 as cosmetic, so the width is at least 1.
    p.setWidth(std::max(1, pen.widthX));
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void CZNTRect::mf_DrawSheetBase(ZNTPaintContext& dc)
{
    if (dc.printing && !dc.printBaseColor) {
        if (!dc.painter)
            return;
        dc.painter->save();
        dc.painter->setPen(QPen(Qt::black, 1));
        dc.painter->setBrush(Qt::NoBrush);
        const DocRect n = mC_Rect.Normalized();
        // Qt's one-pixel outline reaches one pixel past the given size, hence the 1 taken off.
        dc.painter->drawRect(QRect(n.left, n.top, n.Width() - 1, n.Height() - 1));
        dc.painter->restore();
        return;
    }
    // The qualified call bypasses overrides, so a derived mf_Draw can use this method without
    // calling itself.
    CZNTRect::mf_Draw(dc);
}

void CZNTRect::mf_Draw(ZNTPaintContext& dc)
{
    QPainter* p = dc.painter;
    if (!p)
        return;
    p->save();
    const DocRect n = mC_Rect.Normalized();
    if (mfb_IsDraggedIn(dc)) {
        mf_DrawMoveOutline(p, mC_Rect);
    } else {
        // Inside-frame pen: the outline stays within the rectangle.
        const int w = std::max(1, mC_Pen.widthX);
        p->fillRect(n.toQRect(), mfC_ColorFromRef(mC_Brush.color));
        QPen pen(mfC_ColorFromRef(mC_Pen.color), w);
        pen.setJoinStyle(Qt::MiterJoin);
        // A one-pixel outline keeps its width at any zoom; wider ones scale with the drawing.
        pen.setCosmetic(w == 1);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the path moves in by half the width: with width 3 a
        // 100-wide rectangle is stroked 97 wide from 1.5, and its outer edges fall on 0 and 100.
        const double inset = w / 2.0;
        p->drawRect(QRectF(n.left + inset, n.top + inset, n.Width() - w, n.Height() - w));
    }
    p->restore();
}

// The line's second handle is number 5 of the base class; moving it and choosing its cursor must
// use the same mapping.
QPoint CZNTLine::mfC_GetHandle(int n) const
{
    return CZNTDrawObj::mfC_GetHandle(n == 2 ? 5 : n);
}

void CZNTLine::mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view)
{
    CZNTDrawObj::mf_MoveHandleTo(n == 2 ? 5 : n, point, view);
}

ZNTCursor CZNTLine::mfps_GetHandleCursor(int n) const
{
    return CZNTDrawObj::mfps_GetHandleCursor(n == 2 ? 5 : n);
}

void CZNTLine::mf_Draw(ZNTPaintContext& dc)
{
    int x1 = mC_Rect.left, y1 = mC_Rect.top, x2 = mC_Rect.right, y2 = mC_Rect.bottom;
    const int wx = mC_Pen.widthX, wy = mC_Pen.widthY;
    auto half = [](int w) { return w / 2; };
    auto up = [](int w) { return (w + 1) / 2; };
    // Each end is drawn in by about half the pen width: at width 3, (10,10)-(50,30) is drawn from
    // (12,12) to (49,29). The direction is set here, while x1 and x2 are still unshortened, and
    // before the painter check, so a call without a painter updates it too.
    if (y1 > y2) {
        y1 -= half(wy);
        y2 += up(wy);
        mi_Direction = x1 < x2 ? 1 : 0;
    } else {
        y1 += up(wy);
        y2 -= half(wy);
        mi_Direction = x1 >= x2 ? 1 : 0;
    }
    if (x1 > x2) {
        x1 -= half(wx);
        x2 += up(wx);
    } else {
        x1 += up(wx);
        x2 -= half(wx);
    }
    if (!dc.painter)
        return;
    dc.painter->save();
    // Unlike a rectangle, a line keeps its own pen while it is dragged.
    dc.painter->setPen(penOf(mC_Pen));
    dc.painter->drawLine(x1, y1, x2, y2);
    dc.painter->restore();
}

bool CZNTLine::mfb_Intersects(const DocRect& rect)
{
    const DocRect n = mC_Rect.Normalized();
    // The band reaches this far to each side horizontally: 6 for a pen of width 1.
    const int a = mC_Pen.widthX + 5;
    const int upperX = mi_Direction == 1 ? n.right : n.left;
    const int lowerX = mi_Direction == 1 ? n.left : n.right;
    // The one-unit offsets up and down keep the band from collapsing to no area when the line is
    // horizontal.
    const QPolygon band({QPoint(upperX - a, n.top - 1), QPoint(upperX + a, n.top + 1), QPoint(lowerX + a, n.bottom + 1),
                         QPoint(lowerX - a, n.bottom - 1)});
    const QRegion region(band, Qt::OddEvenFill);
    return region.intersects(rect.toQRect());
}
