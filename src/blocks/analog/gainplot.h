#pragma once
// The gain block's transfer line as its dialog plots it: the largest value
// to show, the y labels at the top and bottom edges, and the red line's
// points in the drawing area (origin top-left, width W, height H). Both
// axes share one scale: scale x H / (4 x range) pixels per unit.
#include <QPoint>
#include <QString>

#include <vector>

namespace kal::analog {

struct ZNTGainPlotInput {
    int numerator = 1;
    int denominator = 1;
    int offset = 0;
    int upper = 32767;
    int lower = -32768;
    int scale = 1; // 1..10
};

struct ZNTGainPlot {
    float range = 0;
    QString top;    // the label at the top of the y axis
    QString bottom; // at the bottom
    std::vector<QPoint> line;
};

// The largest magnitude to show: the clamps and the inputs at which the
// output reaches them, at most 32768.
float GainPlotRange(const ZNTGainPlotInput& in);
ZNTGainPlot ComputeGainPlot(const ZNTGainPlotInput& in, int width, int height);

} // namespace kal::analog
