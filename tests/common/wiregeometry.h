#pragma once
// Runs of wires as points: how far apart two runs lie, and where a point
// or a run meets another. For the checks of drawn wires, with a document
// or without.
#include "model/docrect.h"

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace kal::testfakes {

// The distance between two runs along a row or a column.
inline double runDistance(QPoint a, QPoint b, QPoint c, QPoint d)
{
    const int dx = std::max(0, std::max(std::min(a.x(), b.x()), std::min(c.x(), d.x())) - std::min(std::max(a.x(), b.x()), std::max(c.x(), d.x())));
    const int dy = std::max(0, std::max(std::min(a.y(), b.y()), std::min(c.y(), d.y())) - std::min(std::max(a.y(), b.y()), std::max(c.y(), d.y())));
    return std::hypot(dx, dy);
}

// TRUE when `p` lies on the run a-b.
inline bool onSegment(QPoint p, QPoint a, QPoint b)
{
    return p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) && p.y() >= std::min(a.y(), b.y())
           && p.y() <= std::max(a.y(), b.y());
}

// TRUE when the segment a-b enters the inside of `r`.
inline bool entersInside(QPoint a, QPoint b, DocRect r)
{
    r.DeflateRect(1, 1);
    return r.left <= r.right && r.top <= r.bottom && std::max(a.x(), b.x()) >= r.left && std::min(a.x(), b.x()) <= r.right
           && std::max(a.y(), b.y()) >= r.top && std::min(a.y(), b.y()) <= r.bottom;
}
} // namespace kal::testfakes
