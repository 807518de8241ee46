/*
 * Draws an ellipse in the shape's normalized rectangle, leaving the painter's state as it was.
 */
#include "model/oval.h"

#include <QPainter>

KAL_IMPLEMENT_SERIAL(CZNTOval, CZNTShape, 0)

void CZNTOval::mf_Draw(ZNTPaintContext& dc)
{
    QPainter* p = dc.painter;
    if (!p)
        return;
    p->save();
    const DocRect n = mC_Rect.Normalized();
    // QPainter's outline reaches one unit past a QRect's size, hence the minus one.
    const QRect box(n.left, n.top, n.Width() - 1, n.Height() - 1);
    if (mfb_IsDraggedIn(dc)) {
        // While it moves, only a dotted outline.
        QPen pen(Qt::black, 1, Qt::DotLine);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
    } else {
        const int w = std::max(1, mC_Pen.widthX);
        QPen pen(mfC_ColorFromRef(mC_Pen.color), w);
        // A pen of width 1 stays one pixel at any zoom; wider ones scale.
        pen.setCosmetic(w == 1);
        p->setPen(pen);
        p->setBrush(mfC_ColorFromRef(mC_Brush.color));
    }
    p->drawEllipse(box);
    p->restore();
}
