// The simulated controller at two edges: counts kept in working registers
// are gone once the run stops, and the display's number formats and room
// needs by value kind on the first series, with the signed format of a
// temperature input on the second.
#include "simfixture.h"

#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simsig.h"

#include <gtest/gtest.h>

namespace {

using simtest::Engine;

void pulseInputForCounts(Engine& e, unsigned input)
{
    e.set('I', input, 1);
    e.step();
    e.set('I', input, 0);
    e.step();
}

TEST(SimRunStopCounts, CountsAndPeriodAreGoneOnceTheRunStops)
{
    Engine e;
    auto& counter = e.add<CSimFuncCounter>(1, 1);
    counter.mus_SetCount = 10;
    counter.mC_Count = simtest::in(1);
    auto& ud = e.add<CSimFuncUDCounter>(2, 2);
    ud.mC_Up = simtest::in(2);
    ud.mC_SetCount = simtest::constant(100);
    auto& speed = e.add<CSimFuncSpeedDetect>(3, 3);
    speed.mC_Pulse = simtest::in(3);
    speed.mi_Period = 100;
    speed.mC_Upper = simtest::constant(5);
    speed.mC_Lower = simtest::constant(2);
    e.start();
    for (unsigned input : {1u, 2u, 1u, 2u})
        pulseInputForCounts(e, input);
    e.step(200);

    auto& c = e.loadedAs<CSimFuncCounter>(1);
    auto& u = e.loadedAs<CSimFuncUDCounter>(2);
    auto& s = e.loadedAs<CSimFuncSpeedDetect>(3);
    ASSERT_EQ(c.mfui_GetCurCount(), 2u);
    ASSERT_EQ(u.mfi_GetCurCount(), 2);
    ASSERT_GT(s.mfui_GetCurPeriod(), 0u);

    e.scan.mb_RunReq = 0;
    e.step();
    EXPECT_EQ(c.mfui_GetCurCount(), 0u);
    EXPECT_EQ(u.mfi_GetCurCount(), 0);
    EXPECT_EQ(s.mfui_GetCurPeriod(), 0u);
}

// A block that offers one value for every value kind.
class AnyKindValueForFormats : public CSimCode {
public:
    CSimCode* mfC_GenClone() const override { return new AnyKindValueForFormats; }
    void Move(const CSimCode& other) override
    {
        CSimCode::Move(other);
        mi_Value = static_cast<const AnyKindValueForFormats&>(other).mi_Value;
    }
    int mfi_GetWordValue(int, int& value, int& extra) const override
    {
        value = mi_Value;
        extra = 0;
        return 1;
    }
    int mi_Value = 0;
};

struct ShownNumber {
    int kind, value, ratio, x, y;
    QByteArray row; // the display's row, or empty: nothing shown
};

class SimFirstSeriesNumbers : public ::testing::TestWithParam<ShownNumber> {};

TEST_P(SimFirstSeriesNumbers, FormatAndRoomFollowTheValueKind)
{
    const ShownNumber& c = GetParam();
    Engine e(0);
    e.add<AnyKindValueForFormats>(50, 50).mi_Value = c.value;
    auto& d = e.add<CSimFuncDisplay>(60, 60);
    d.mC_Word = simtest::blockValue(50, c.kind);
    d.mi_Ratio = c.ratio;
    d.mi_X = c.x;
    d.mi_Y = c.y;
    e.start();
    const kal::sim::CLcdBuffer lcd(&e.scan.m_LCDbuff[0][0], 7, 10);
    EXPECT_EQ(lcd.mfC_Row(c.y - 1), c.row.isEmpty() ? QByteArray(10, ' ') : c.row);
    EXPECT_EQ(e.bit('B', 60), c.row.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    ByKind, SimFirstSeriesNumbers,
    ::testing::Values(
        // Analog value: "%3u", more than 2 cells.
        ShownNumber{8, 7, 1, 1, 1, "  7       "}, ShownNumber{8, 7, 1, 8, 4, "         7"},
        ShownNumber{8, 7, 1, 9, 4, ""},
        // Counter and retentive-timer values: "%5u", more than 4 cells.
        ShownNumber{6, 123, 1, 1, 1, "  123     "}, ShownNumber{17, 42, 1, 6, 4, "        42"},
        ShownNumber{6, 123, 1, 7, 4, ""},
        // Gain value: signed ratio format; 6 cells with ratio 1, more than 6 otherwise.
        ShownNumber{7, 1234, 10, 4, 4, "     123.4"}, ShownNumber{7, 1234, 10, 5, 4, ""},
        ShownNumber{7, 1234, 1, 5, 4, "      1234"}, ShownNumber{7, 1234, 1, 6, 4, ""},
        // Up/down counter: the ratio is not used, any room.
        ShownNumber{20, -5, 100, 1, 1, "    -5    "},
        // Any other kind: tenths, more than 5 cells.
        ShownNumber{0, 123, 1, 1, 1, "  12.3    "}, ShownNumber{0, 123, 1, 5, 4, "      12.3"},
        ShownNumber{0, 123, 1, 6, 4, ""}));

struct TemperatureCase {
    bool pt100, thermo;
    int x, y;
    QByteArray row;
};

class SimTemperatureDisplay : public ::testing::TestWithParam<TemperatureCase> {};

TEST_P(SimTemperatureDisplay, TemperatureInputShowsFourSignedPlaces)
{
    const TemperatureCase& c = GetParam();
    Engine e(6);
    auto& sig = e.add<CSimSig>(10001, 1);
    sig.SetOutputDevice('I', 1);
    sig.mb_PT100 = c.pt100;
    sig.mb_Thermo = c.thermo;
    auto& d = e.add<CSimFuncDisplay>(60, 60);
    d.mC_Word = simtest::analog(1);
    d.mi_Length = 12;
    d.mi_X = c.x;
    d.mi_Y = c.y;
    e.load();
    for (unsigned i = 0; i < 22; ++i)
        e.scan.mf_SetAnalogX(i, 25);
    e.scan.mb_RunReq = 1;
    e.scan.mf_ScanOnce();
    const kal::sim::CLcdBuffer lcd(&e.scan.m_LCDRK1buff[0][0], 6, 12);
    EXPECT_EQ(lcd.mfC_Row(c.y - 1), c.row.isEmpty() ? QByteArray(12, ' ') : c.row);
}

INSTANTIATE_TEST_SUITE_P(ByInput, SimTemperatureDisplay,
                         ::testing::Values(TemperatureCase{true, false, 1, 1, "  25        "},
                                           TemperatureCase{false, true, 9, 4, "          25"},
                                           TemperatureCase{true, false, 10, 4, ""},
                                           TemperatureCase{false, false, 1, 1, " 25         "},
                                           TemperatureCase{false, false, 10, 4, "          25"}));

} // namespace
