#pragma once
// A wire's polyline as the pen draws it. A wide pen lays each scan line of a
// vertical segment as a blended span of its own, which on a dense sheet is a
// good part of the paint; so on the raster engine the axis-parallel segments
// of an opaque solid pen are filled as rectangles instead, on the very pixels
// the pen would have covered. Everything else is left to the pen.
#include <QList>
#include <QPoint>
#include <QRect>

class QPainter;
class QPen;

// The segments between consecutive `points` (document units), drawn with
// `pen` on the painter's current transform. The painter's pen is left as
// it was.
void DrawWirePolyline(QPainter* painter, const QList<QPoint>& points, const QPen& pen);

// For as long as it lives: `painter`'s whole clip is known to be the one
// rectangle `pixelClip`, in the paint engine's own pixels. The runs of the
// wires drawn meanwhile are then written straight into the picture the
// engine paints, where it is an image of 32-bit pixels. A view sets it
// around drawing its document.
class ZNTPixelClipScope {
public:
    ZNTPixelClipScope(QPainter* painter, const QRect& pixelClip);
    ~ZNTPixelClipScope();
    ZNTPixelClipScope(const ZNTPixelClipScope&) = delete;
    ZNTPixelClipScope& operator=(const ZNTPixelClipScope&) = delete;

private:
    QPainter* mp_OuterPainter;
    QRect mC_OuterClip;
};

// Off: every segment is drawn by the pen, the pictures to compare the runs
// with. On by default.
void SetWireRunsEnabled(bool enabled);
