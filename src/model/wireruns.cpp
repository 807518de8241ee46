#include "model/wireruns.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool gRunsEnabled = true;

// The painter a view paints with and its clip in the engine's pixels.
thread_local QPainter* tlClipPainter = nullptr;
thread_local QRect tlPixelClip;

// What the raster engine needs to be known for a run to cover the pen's
// pixels: a wide solid pen of one opaque colour with square caps, a
// transform that only scales alike in x and y and moves, and a clip whose
// bounds are known.
struct RunSetup {
    QTransform transform;
    qreal width = 0; // the pen's width in device pixels
    QRectF inner;    // device area where the engine's line clipping does nothing
    QColor color;
    // The engine's picture where the runs are written straight into it.
    QImage* picture = nullptr;
};

// The picture the engine paints, where a run can be written into it as the
// engine would fill it: an image of 32-bit pixels clipped to the rectangle
// `pixelClip` alone.
QImage* pictureUnder(QPaintDevice* device, QPainter* painter, const QRegion& systemClip, const QRect& pixelClip,
                     const QRect& clipBounds)
{
    if (pixelClip.isEmpty() || device->devType() != QInternal::Image || systemClip.rectCount() > 1)
        return nullptr;
    auto* picture = static_cast<QImage*>(device);
    if (picture->format() != QImage::Format_RGB32 && picture->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // The clip the painter holds is still that rectangle, give or take the
    // rounding of its way back and forth through the transform.
    const QRect near = pixelClip.adjusted(-1, -1, 1, 1);
    if (!painter->hasClipping() || !near.contains(clipBounds) || !clipBounds.contains(pixelClip.adjusted(1, 1, -1, -1)))
        return nullptr;
    return picture;
}

std::optional<RunSetup> runSetupFor(QPainter* painter, const QPen& pen, const QRect& pixelClip)
{
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter->testRenderHint(QPainter::Antialiasing)
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::SquareCap || pen.isCosmetic()
        || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255)
        return std::nullopt;
    RunSetup setup;
    // The engine's own matrix: with a widget's offset in its window and the
    // screen's pixel ratio.
    setup.transform = painter->deviceTransform();
    const QTransform& t = setup.transform;
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22())
        return std::nullopt;
    setup.width = pen.widthF() * (t.type() == QTransform::TxScale ? t.m11() : 1.0);
    // At a pixel or less the engine draws a hairline its own way.
    if (setup.width <= 1)
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device)
        return std::nullopt;
    QRect bounds(QPoint(0, 0), QSize(device->width(), device->height()));
    const QRect clipBounds = painter->hasClipping() ? t.mapRect(painter->clipBoundingRect()).toAlignedRect() : QRect();
    if (painter->hasClipping())
        bounds &= clipBounds;
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        bounds &= system.boundingRect();
    setup.picture = pictureUnder(device, painter, system, pixelClip, clipBounds);
    if (setup.picture)
        bounds &= pixelClip;
    // A pixel inside every bound, so that nothing met there is clipped.
    setup.inner = QRectF(bounds.adjusted(1, 1, -1, -1));
    setup.color = pen.color();
    return setup;
}

// The engine's test for two coordinates being one at its 1/64 precision.
bool sameIn26Dot6(qreal a, qreal b)
{
    return int((b - a) * 64.) == 0;
}

// The pixels [left, right] x [top, bottom] the engine's aliased rasterizer
// covers for the segment a-b (device units) of a pen `penWidth` wide with
// square caps, worked out in its own steps and its own arithmetic so that
// every rounding falls alike; empty where it would clip or draw nothing.
std::optional<QRect> coveredPixels(QPointF a, QPointF b, qreal penWidth, const QRectF& inner)
{
    const qreal length = QLineF(a, b).length();
    if (a == b || !(length > 0))
        return std::nullopt;
    qreal width = penWidth / length;
    QPointF pa = a;
    QPointF pb = b;
    const QPointF delta = pb - pa;
    pa -= (0.5f * width) * delta;
    pb += (0.5f * width) * delta;
    if (!inner.contains(pa) || !inner.contains(pb))
        return std::nullopt;
    {
        const QPointF d0 = a - b;
        const qreal w0 = d0.x() * d0.x() + d0.y() * d0.y();
        const QPointF d = pa - pb;
        const qreal w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return std::nullopt;
        width *= std::sqrt(w0 / w);
    }
    if (sameIn26Dot6(pa.y(), pb.y())) {
        const qreal x = (pa.x() + pb.x()) * 0.5f;
        const qreal dx = std::abs(pb.x() - pa.x()) * 0.5f;
        const qreal y = pa.y();
        const qreal dy = width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        width = 1 / width;
    }
    if (!sameIn26Dot6(pa.x(), pb.x()))
        return std::nullopt;
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    if (pa.y() < inner.top() || pb.y() > inner.bottom())
        return std::nullopt;
    const qreal dy = pb.y() - pa.y();
    const qreal halfWidth = 0.5f * width * dy;
    const qreal left = pa.x() - halfWidth;
    const qreal right = pa.x() + halfWidth;
    if (left < inner.left() || right > inner.right() || sameIn26Dot6(left, right) || sameIn26Dot6(pa.y(), pb.y()))
        return std::nullopt;
    const int iTop = int(pa.y() + 0.5f);
    const int iBottom = int(pb.y() - 0.5f);
    const int iLeft = int(left + 0.5f);
    const int iRight = int(right - 0.5f);
    if (iRight < iLeft || iBottom < iTop)
        return std::nullopt;
    return QRect(QPoint(iLeft, iTop), QPoint(iRight, iBottom));
}

// A run filled on the painter's own transform: taken back to document
// units, where the engine's rounding of its corners lands on the same whole
// pixels. (Filling a wire's runs in device pixels at once, without the
// transform, costs more in changes of the painter's state than it saves.)
void fillRun(QPainter* painter, const QTransform& t, const QRect& run, const QColor& color)
{
    const qreal s = t.type() == QTransform::TxScale ? t.m11() : 1.0;
    painter->fillRect(QRectF((run.left() - t.dx()) / s, (run.top() - t.dy()) / s, run.width() / s, run.height() / s),
                      color);
}

// A run written into the engine's picture: the opaque colour the engine's
// solid fill leaves in each of its pixels.
void writeRun(QImage* picture, const QRect& run, const QColor& color)
{
    const quint32 pixel = color.rgba();
    uchar* bits = const_cast<uchar*>(picture->constBits()); // the engine's buffer, as it is
    const qsizetype stride = picture->bytesPerLine();
    for (int y = run.top(); y <= run.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(bits + y * stride);
        std::fill(line + run.left(), line + run.right() + 1, pixel);
    }
}

} // namespace

void DrawWirePolyline(QPainter* painter, const QList<QPoint>& points, const QPen& pen)
{
    const QRect pixelClip = painter == tlClipPainter ? tlPixelClip : QRect();
    const std::optional<RunSetup> setup = gRunsEnabled ? runSetupFor(painter, pen, pixelClip) : std::nullopt;
    // Only the pen changes, and only where a segment needs it: putting it
    // back is far cheaper than saving the painter's whole state per wire.
    std::optional<QPen> before;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPoint p1 = points[i];
        const QPoint p2 = points[i + 1];
        if (setup && (p1.x() == p2.x() || p1.y() == p2.y())) {
            const QLineF device = setup->transform.map(QLineF(p1, p2));
            if (const std::optional<QRect> run = coveredPixels(device.p1(), device.p2(), setup->width, setup->inner)) {
                if (setup->picture)
                    writeRun(setup->picture, *run, setup->color);
                else
                    fillRun(painter, setup->transform, *run, setup->color);
                continue;
            }
        }
        if (!before) {
            before = painter->pen();
            painter->setPen(pen);
        }
        painter->drawLine(p1, p2);
    }
    if (before)
        painter->setPen(*before);
}

ZNTPixelClipScope::ZNTPixelClipScope(QPainter* painter, const QRect& pixelClip)
    : mp_OuterPainter(tlClipPainter), mC_OuterClip(tlPixelClip)
{
    tlClipPainter = painter;
    tlPixelClip = pixelClip;
}

ZNTPixelClipScope::~ZNTPixelClipScope()
{
    tlClipPainter = mp_OuterPainter;
    tlPixelClip = mC_OuterClip;
}

void SetWireRunsEnabled(bool enabled)
{
    gRunsEnabled = enabled;
}
