// Wires laid as filled runs have the very pixels the pen draws: every zoom
// and scroll position, print scales, thicknesses, clips and image formats,
// filled by the engine or, with the clip known, written into the picture.
#include "model/wireruns.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Orthogonal polylines turning every way, with one-unit and zero-length
// segments, a slanted one and ends beyond the picture's edges.
QList<QList<QPoint>> runTestPolylines()
{
    QList<QList<QPoint>> lines = {
        {{10, 10}, {60, 10}, {60, 50}, {20, 50}, {20, 20}, {21, 20}, {21, 21}, {21, 21}, {45, 21}},
        {{70, 5}, {70, 90}, {90, 90}, {90, 60}},
        {{-20, 30}, {30, 30}, {30, -15}},
        {{100, 70}, {160, 70}, {160, 140}, {5, 140}},
        {{40, 60}, {55, 75}, {55, 95}},
    };
    QRandomGenerator random(59);
    for (int n = 0; n < 20; ++n) {
        QList<QPoint> line{{random.bounded(-10, 130), random.bounded(-10, 130)}};
        for (int k = 0; k < 5; ++k) {
            QPoint next = line.last();
            (k % 2 ? next.ry() : next.rx()) = random.bounded(-10, 130);
            line.append(next);
        }
        lines.append(line);
    }
    return lines;
}

struct RunCase {
    qreal scale;
    QPointF scroll;
};

// A clip in pixels, and whether the painter's clip is told to the runs.
struct RunClip {
    QRegion region;
    bool known;
};

} // namespace

TEST(WireRuns, FilledRunsHaveThePixelsThePenDraws)
{
    const QList<QList<QPoint>> polylines = runTestPolylines();
    // The views' zooms, then scales a printed page may take.
    const RunCase cases[] = {
        {2.0, {0, 0}},   {2.0, {7, 3}},     {1.5, {0, 0}},   {1.5, {5, 11}}, {1.0, {0, 0}},
        {1.0, {13, 2}},  {0.75, {0, 0}},    {0.75, {3, 1}},  {0.5, {1, 0}},  {0.25, {0, 0}},
        {0.1, {0, 0}},   {0.37, {0.5, 0}},  {1.33, {0, 0}},  {3.125, {0.3, 0.7}}, {2.84, {-4, 6}},
    };
    const RunClip clips[] = {{QRegion(), false},
                             {QRegion(25, 15, 60, 50), false},
                             {QRegion(25, 15, 60, 50), true},
                             {QRegion(0, 0, 240, 240), true},
                             {QRegion(0, 0, 50, 200) + QRegion(80, 30, 40, 40), false}};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const RunCase& c : cases) {
            for (const RunClip& clip : clips) {
                for (int thickness : {1, 2, 3, 4, 5}) {
                    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DotLine}) {
                        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " scroll " << c.scroll.x() << ","
                                                        << c.scroll.y() << " thickness " << thickness << " clip "
                                                        << clip.region.rectCount() << (clip.known ? " known" : "") << " style " << int(style) << " format "
                                                        << int(format));
                        const QPen pen(QColor(20, 120, 200), thickness, style);
                        QImage drawn(240, 240, format), filled(240, 240, format);
                        drawn.fill(Qt::white);
                        filled.fill(Qt::white);
                        QPainter a(&drawn), b(&filled);
                        for (QPainter* p : {&a, &b}) {
                            if (!clip.region.isEmpty())
                                p->setClipRegion(clip.region); // in pixels, before the transform
                            p->translate(-c.scroll);
                            p->scale(c.scale, c.scale);
                        }
                        a.setPen(pen);
                        const ZNTPixelClipScope known(&b, clip.known ? clip.region.boundingRect() : QRect());
                        for (const QList<QPoint>& line : polylines) {
                            for (qsizetype i = 0; i + 1 < line.size(); ++i)
                                a.drawLine(line[i], line[i + 1]);
                            DrawWirePolyline(&b, line, pen);
                        }
                        a.end();
                        b.end();
                        ASSERT_TRUE(drawn == filled);
                    }
                }
            }
        }
    }
}
