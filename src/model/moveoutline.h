#pragma once
// While an object is dragged only a dotted outline of its rectangle shows.
#include "model/docrect.h"

#include <QPainter>

inline void mf_DrawMoveOutline(QPainter* painter, const DocRect& rect)
{
    const DocRect n = rect.Normalized();
    painter->save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(n.left, n.top, n.Width() - 1, n.Height() - 1));
    painter->restore();
}
