/*
 * Turns the gain parameters into a polyline and two axis labels. GainPlotRange first finds the
 * largest magnitude to show, and ComputeGainPlot derives the pixel scale from it. Zero gain and
 * equal clamps give a horizontal line at a fixed height; otherwise the line has four points, flat
 * up to one clamp corner, sloped to the other and flat again. The functions keep no state, so the
 * dialog can call them for labels and for painting alike.
 */
#include "blocks/analog/gainplot.h"

#include <algorithm>
#include <cmath>

namespace kal::analog {

namespace {

// A zero denominator gives 0, which both callers test for before they divide by the ratio.
double ratioOf(const ZNTGainPlotInput& in)
{
    return in.denominator == 0 ? 0.0 : double(in.numerator) / double(in.denominator);
}

QString label(double value) { return QString::asprintf("%7.1f", value); }

// A line across the whole width at height y.
std::vector<QPoint> horizontal(int width, int y) { return {QPoint(0, y), QPoint(width, y)}; }

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so both sides of the centre round alike.
int roundAway(float value) { return int(std::lround(value)); }

} // namespace

float GainPlotRange(const ZNTGainPlotInput& in)
{
    float range = 0;
    if (in.upper > 0)
        range = float(in.upper);
    // With upper not below lower, a negative upper clamp can be left out above: the lower one is
    // at least as large in magnitude.
    range = std::max(range, float(std::abs(in.lower)));
    const double ratio = ratioOf(in);
    if (ratio != 0) {
        for (int clamp : {in.upper, in.lower}) {
            // Solves clamp = ratio * x + offset for x, in 64 bits so the subtraction cannot
            // overflow. With 3/4, offset 10 and upper clamp 1000 it gives 990 / 0.75 = 1320, which
            // then exceeds the clamp and sets the range.
            const double reach = std::trunc(double(qint64(clamp) - in.offset) / ratio);
            range = std::max(range, float(std::abs(reach)));
        }
    }
    return std::min(range, 32768.0f);
}

ZNTGainPlot ComputeGainPlot(const ZNTGainPlotInput& in, int width, int height)
{
    ZNTGainPlot plot;
    plot.range = GainPlotRange(in);
    if (plot.range != 0) {
        plot.top = label(2.0 * plot.range);
        plot.bottom = label(-2.0 * plot.range);
    }
    const double ratio = ratioOf(in);
    if (ratio == 0) {
        // The output is the offset alone.
        const bool above = in.offset >= 1 && in.upper >= in.offset;
        const bool below = in.offset < 0 && in.offset >= in.lower;
        plot.line = horizontal(width, above ? height / 4 : below ? 3 * height / 4 : height / 2);
        return plot;
    }
    if (in.upper == in.lower) {
        // The labels are twice the clamp, so the clamp itself lies a quarter of the height from
        // the centre: for -50 and height 200 the line is at y = 150 between 100.0 and -100.0.
        const int clamp = in.upper;
        if (clamp > 0) {
            plot.line = horizontal(width, height / 4);
            plot.top = label(2.0 * clamp);
            plot.bottom = label(-2.0 * clamp);
        } else if (clamp < 0) {
            plot.line = horizontal(width, 3 * height / 4);
            plot.top = label(-2.0 * clamp);
            plot.bottom = label(2.0 * clamp);
        } else {
            plot.line = horizontal(width, height / 2);
            if (plot.range == 0) {
                plot.range = 1;
                plot.top = label(2.0);
                plot.bottom = label(-2.0);
            }
        }
        return plot;
    }
    // The corners where the line meets the clamps, in pixels from the centre.
    const float unit = float(height) / (4.0f * plot.range);
    // Unequal clamps mean at least one is not 0, so range was above 0 in the division. Example:
    // gain 1/2, offset 0, clamps 0 and 1000, area 200 x 200, scale 1. Range is 2000 and unit
    // 0.025, so high is (50, 25) and is placed at (150, 75).
    const int scale = in.scale;
    const QPoint low(roundAway(float((in.lower - in.offset) * unit / ratio) * scale),
                     roundAway(in.lower * unit * scale));
    const QPoint high(roundAway(float((in.upper - in.offset) * unit / ratio) * scale),
                      roundAway(in.upper * unit * scale));
    const int cx = int(width / 2.0 + 0.5), cy = int(height / 2.0 + 0.5);
    auto place = [cx, cy](QPoint p) { return QPoint(cx + p.x(), cy - p.y()); };
    // A falling line meets the lower clamp on the right, so it is drawn from the right edge and
    // does not double back.
    const int start = ratio > 0 ? 0 : width, end = ratio > 0 ? width : 0;
    plot.line = {QPoint(start, place(low).y()), place(low), place(high), QPoint(end, place(high).y())};
    const double v = 2.0 * plot.range / scale;
    plot.top = label(v > 1 ? v : 1.0);
    plot.bottom = label(v > 1 ? -v : -1.0);
    return plot;
}

} // namespace kal::analog
