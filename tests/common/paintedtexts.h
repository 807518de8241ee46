/*
 * Captures text by running a drawing callback on a paint device that has no pixels. The device's
 * engine ignores shapes and pixmaps and appends each text item's string to a list in drawing
 * order; PaintedTexts returns a copy of that list once the painter has ended.
 */
#pragma once
// The texts a painting writes, as the painter hands them to its device.
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>

namespace kal::testfakes {

class TextEngine : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet has to hand out a writable engine.
    mutable TextEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 2000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        // A ratio of 1 is reported as the scale factor itself; the default 1 would read as a tiny
        // fraction.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }
};

// The texts `draw` writes with a painter of its own.
template <class Draw> QStringList PaintedTexts(Draw&& draw)
{
    TextDevice device;
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return device.engine.texts;
}

} // namespace kal::testfakes
