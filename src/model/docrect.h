#pragma once
// A rectangle in document units with the framework's conventions: right and
// bottom are exclusive, the stored corners may be reversed (a line keeps its
// direction), and emptiness means right <= left or bottom <= top.
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <QtGlobal>
#include <climits>
#include <cstdlib>

struct DocRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr DocRect() = default;
    constexpr DocRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    DocRect(QPoint topLeft, QPoint bottomRight) : left(topLeft.x()), top(topLeft.y()), right(bottomRight.x()), bottom(bottomRight.y()) {}

    // No sheet reaches this far (views scroll 30000 device units at the
    // smallest zoom); a file that stores more is damaged.
    static constexpr int kCoordLimit = 1000000;

    // Sizes saturate instead of overflowing for corners far apart.
    int Width() const { return saturate(qint64(right) - left); }
    int Height() const { return saturate(qint64(bottom) - top); }
    bool IsWithinLimits() const
    {
        return std::max({std::abs(qint64(left)), std::abs(qint64(top)), std::abs(qint64(right)), std::abs(qint64(bottom))})
               <= kCoordLimit;
    }
    QPoint TopLeft() const { return {left, top}; }
    QPoint BottomRight() const { return {right, bottom}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    DocRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    void NormalizeRect() { *this = Normalized(); }
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    DocRect Inflated(int dx, int dy) const { DocRect r = *this; r.InflateRect(dx, dy); return r; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(QPoint d) { OffsetRect(d.x(), d.y()); }
    // Half-open containment: left <= x < right, top <= y < bottom.
    bool PtInRect(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    // Every corner of the normalised `r` passes PtInRect: an edge lying on
    // this rectangle's right or bottom edge is outside.
    bool HoldsCornersOf(const DocRect& r) const
    {
        const DocRect n = r.Normalized();
        return PtInRect({n.left, n.top}) && PtInRect({n.right, n.top}) && PtInRect({n.right, n.bottom})
            && PtInRect({n.left, n.bottom});
    }
    // Non-empty intersection of two normalised rectangles.
    bool Intersects(const DocRect& o) const
    {
        const DocRect a = Normalized(), b = o.Normalized();
        return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    }

    // The archive writes a RECT from a QRect built of the two corners.
    QRect toArchiveRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
    static DocRect fromArchiveRect(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
    // For drawing: the framework's rectangle covers left..right-1.
    QRect toQRect() const { const DocRect n = Normalized(); return QRect(n.left, n.top, n.Width(), n.Height()); }

    bool operator==(const DocRect&) const = default;

private:
    static int saturate(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }
};
