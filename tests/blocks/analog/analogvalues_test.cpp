// The gain dialog's transfer plot and the ranges of the analog value dialog,
// as pure functions of the values they are given.
#include "analogprogram.h"

#include "blocks/analog/analogrange.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/gainplot.h"
#include "model/sig.h"

using kal::analog::ComputeGainPlot;
using kal::analog::ZNTGainPlotInput;

namespace {

// Gives a braced list the vector type of the plot's line, so each expected polyline can stand
// inside its table row.
std::vector<QPoint> points(std::initializer_list<QPoint> list) { return list; }

// In the clamped cases the area spans twice the range each way from its centre. With range 100 on
// 200 pixels a unit is half a pixel, so the upper clamp 100 lies at y = 100 - 50 = 50 and the
// lower at 150. The labels are twice the range divided by the scale, padded to seven characters: 2
// * 100 / 10 gives "   20.0".
TEST(GainPlot, LinesAndLabelsFollowTheClampsOffsetAndScale)
{
    struct Case {
        const char* what;
        ZNTGainPlotInput in; // numerator, denominator, offset, upper, lower, scale
        float range;
        const char* top;
        const char* bottom;
        std::vector<QPoint> line; // in a 200 x 200 area
    };
    // Scale 10 moves the corners from 50 to 500 pixels off the centre, outside the area, while the
    // end points keep x = 0 and x = 200. With both clamps at zero the range is 1, so there is
    // still a non-zero span to draw on.
    const Case cases[] = {
        {"clamps +-100: corners a quarter of the height from the centre",
         {1, 1, 0, 100, -100, 1}, 100, "  200.0", " -200.0",
         points({{0, 150}, {50, 150}, {150, 50}, {200, 50}})},
        {"the same ten times larger", {1, 1, 0, 100, -100, 10}, 100, "   20.0", "  -20.0",
         points({{0, 600}, {-400, 600}, {600, -400}, {200, -400}})},
        {"a falling line starts on the right", {-1, 1, 0, 100, -100, 1}, 100, "  200.0", " -200.0",
         points({{200, 150}, {150, 150}, {50, 50}, {0, 50}})},
        {"equal clamps above zero", {1, 1, 0, 50, 50, 1}, 50, "  100.0", " -100.0",
         points({{0, 50}, {200, 50}})},
        {"equal clamps below zero", {1, 1, 0, -50, -50, 1}, 50, "  100.0", " -100.0",
         points({{0, 150}, {200, 150}})},
        {"equal clamps at zero", {1, 1, 0, 0, 0, 1}, 1, "    2.0", "   -2.0", points({{0, 100}, {200, 100}})},
        {"only an offset within the upper clamp", {0, 1, 10, 20, -20, 1}, 20, "   40.0", "  -40.0",
         points({{0, 50}, {200, 50}})},
        {"an offset above the upper clamp", {0, 1, 30, 20, -20, 1}, 20, "   40.0", "  -40.0",
         points({{0, 100}, {200, 100}})},
        {"a negative offset within the lower clamp", {0, 1, -10, 20, -20, 1}, 20, "   40.0", "  -40.0",
         points({{0, 150}, {200, 150}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kal::analog::ZNTGainPlot plot = ComputeGainPlot(c.in, 200, 200);
        EXPECT_EQ(plot.range, c.range);
        EXPECT_EQ(plot.top, QString::fromLatin1(c.top));
        EXPECT_EQ(plot.bottom, QString::fromLatin1(c.bottom));
        EXPECT_EQ(plot.line, c.line);
    }
}

TEST(GainPlot, TheRangeTakesTheInputsThatReachTheClampsAndStopsAt32768)
{
    // y = x/4 reaches 100 at x = 400.
    EXPECT_EQ(kal::analog::GainPlotRange({1, 4, 0, 100, -100, 1}), 400.0f);
    // The lower clamp counts by its magnitude, which makes the range 32768 and not 32767.
    EXPECT_EQ(kal::analog::GainPlotRange({1, 1, 0, 32767, -32768, 1}), 32768.0f);
    // Reaching the upper clamp would take x = 32767 * 100, far past the limit, so the range is cut
    // to 32768.
    EXPECT_EQ(kal::analog::GainPlotRange({1, 100, 0, 32767, -32768, 1}), 32768.0f);
}

class AnalogValueRanges : public AnalogProgram {};

TEST_F(AnalogValueRanges, SignalsTakeTheRangeOfTheirSensorSeriesAndScale)
{
    // The two PT100 rows of series 1 differ by the scale alone: each limit at scale 1 is the one
    // at scale 0 times 1.8 plus 320, as in 2000 * 1.8 + 320 = 3920.
    struct Case {
        const char* icon;
        int series, scale;
        int low, high;
        bool signedEntry;
        int caption;
    };
    const Case cases[] = {
        {"ANALOG INPUT PT100", 1, 1, -580, 3920, true, 33024},
        {"ANALOG INPUT PT100", 1, 0, -500, 2000, true, 33024},
        {"ANALOG INPUT PT100", 0, 1, 0, 255, true, 33024},
        {"ANALOG INPUT TC", 1, 0, -50, 450, true, 33025},
        {"ANALOG INPUT TC", 1, 1, -580, 7520, true, 33025},
        {"ANALOG INPUT DC", 1, 0, 0, 550, false, 33007},
        {"ANALOG INPUT DC", 0, 0, 0, 255, false, 33007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icon << " series " << c.series << " scale " << c.scale);
        // The table names a series but the document takes a controller type: 3 belongs to series 1
        // and 0 to series 0.
        fbd->mf_SetTargetPLC(c.series ? 3 : 0);
        fbd->mi_TempScale = c.scale;
        CZNTSig sig(QPoint(40, 40), c.icon, 'I', 1, 1, 0, fbd);
        const kal::analog::ZNTAnalogRange range = kal::analog::AnalogValueRange(sig);
        EXPECT_TRUE(range.tested);
        EXPECT_EQ(range.low, c.low);
        EXPECT_EQ(range.high, c.high);
        EXPECT_EQ(range.signedEntry, c.signedEntry);
        EXPECT_EQ(range.stringId, c.caption);
    }
    // An unknown scale gives the sensors no range test.
    fbd->mi_TempScale = 2;
    // The last table row left a controller of series 0, where the sensors above have the range 0
    // to 255, so series 1 must be set again.
    fbd->mf_SetTargetPLC(3);
    CZNTSig tc(QPoint(40, 40), "ANALOG INPUT TC", 'I', 1, 1, 0, fbd);
    EXPECT_FALSE(kal::analog::AnalogValueRange(tc).tested);

    // The scale is still the unknown 2 here, yet the gain keeps the full signed 16-bit range.
    CZNTFuncGain gain(QPoint(), 1, fbd);
    const kal::analog::ZNTAnalogRange range = kal::analog::AnalogValueRange(gain);
    EXPECT_EQ(range.low, -32768);
    EXPECT_EQ(range.high, 32767);
}

} // namespace
