// The up/down counter as the editor keeps it: its set count wired, unwired
// and re-wired, and the time units of the timers that feed it.
#include "analogprogram.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/logic/delay.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>

namespace {

class UpDownCounterBlock : public AnalogProgram {
protected:
    CZNTFuncUDCounter* counter()
    {
        return add(new CZNTFuncUDCounter(QPoint(100, 100), 1, fbd));
    }
};

TEST_F(UpDownCounterBlock, SetCountWiredUnwiredAndRewired)
{
    CZNTFuncUDCounter* source = counter();
    CZNTFuncUDCounter* b = counter();
    wire(source, 6, b, 4);
    unsigned letter = 0, number = 0;
    source->mf_GetDeviceInfo(letter, number);
    EXPECT_EQ(b->mfs_GetSetCount()->mi_SourceType, 'B');
    EXPECT_EQ(b->mfs_GetSetCount()->mi_Value, 21); // the counter's default kind as a source
    b->mfs_GetSetCount()->mi_Value = 20; // the source's set count
    b->mf_SetCurrentValues(7);
    b->mf_PrepareMonitorStr(0);
    EXPECT_TRUE(b->mfC_GetMonitorText().startsWith(QString("7/B%1:").arg(number, 2, 10, QChar('0')).toLatin1()))
        << b->mfC_GetMonitorText().constData();
    b->mf_PrepareMonitorStr(1);
    EXPECT_TRUE(b->mfC_GetMonitorText().startsWith(QString("###/B%1:").arg(number, 2, 10, QChar('0')).toLatin1()))
        << b->mfC_GetMonitorText().constData();

    b->mf_WireDeleted(4);
    EXPECT_EQ(b->mfs_GetSetCount()->mi_SourceType, 0);
    EXPECT_EQ(b->mfs_GetSetCount()->mi_SourceNo, 0);
    EXPECT_EQ(b->mfs_GetSetCount()->mi_Value, 0);
    EXPECT_EQ(b->mfC_GetMonitorText(), QByteArray("7/0"));
    b->mf_PrepareMonitorStr(1);
    EXPECT_EQ(b->mfC_GetMonitorText(), QByteArray("###/0"));

    wire(source, 6, b, 4);
    EXPECT_EQ(b->mfs_GetSetCount()->mi_Value, 20);
}

// Two delay timers of different units on pins 0 and 1: the next check sets
// the wire-delete flag by series, and locks both timers either way.
TEST_F(UpDownCounterBlock, TimeUnitCheckFlagsBySeriesLocksAndForgetsADeletedWire)
{
    for (int series : {1, 0}) {
        SCOPED_TRACE(series);
        fbd->mf_SetTargetPLC(series ? 3 : 0);
        auto* t1 = add(new CZNTFuncDelay(QPoint(10, 10), 1, fbd));
        auto* t2 = add(new CZNTFuncDelay(QPoint(10, 90), 1, fbd));
        t1->mf_SetTimeUnit(1);
        t2->mf_SetTimeUnit(2);
        CZNTFuncUDCounter* b = counter();
        b->mfb_SetWireDelete(series == 0);
        wire(t1, kal::testfakes::PinOfType(t1, 0), b, 0);
        wire(t2, kal::testfakes::PinOfType(t2, 0), b, 1);
        EXPECT_EQ(b->mfb_GetWireDelete(), series == 0) << "wiring alone runs no check";
        EXPECT_FALSE(t1->mfb_GetTimeUnitLock());
        b->mfi_SetTimeUnit();
        EXPECT_EQ(b->mfb_GetWireDelete(), series == 1);
        EXPECT_TRUE(t1->mfb_GetTimeUnitLock());
        EXPECT_TRUE(t2->mfb_GetTimeUnitLock());
        EXPECT_EQ(b->mfi_GetPinTimeUnit(0), 0);
        EXPECT_EQ(b->mfi_GetPinTimeUnit(1), 1);
        // A deleted wire forgets its pin's unit; the other pin keeps its own.
        b->mf_WireDeleted(0);
        EXPECT_EQ(b->mfi_GetPinTimeUnit(0), -1);
        EXPECT_EQ(b->mfi_GetPinTimeUnit(1), 1);
    }
}

// A platinum sensor is named by its kind in the printed parameter list too.
TEST_F(UpDownCounterBlock, PlatinumSensorSourceIsNamedByItsIcon)
{
    CZNTSig* sig = kal::testfakes::PutInputSignal(*fbd, 1, "ANALOG INPUT PT100");
    CZNTFuncUDCounter* b = counter();
    const int out = std::max(0, kal::testfakes::PinOfType(sig, 1));
    wire(sig, out, b, 4);
    ASSERT_EQ(b->mfs_GetSetCount()->mi_SourceType, 'I');
    const QString value = kal::platform::LoadString(33024);
    EXPECT_EQ(kal::platform::fromCp1251(b->mfC_GetMonitorText()), "0/I01:" + value);
    EXPECT_EQ(kal::platform::fromCp1251(b->mfC_GetParamString()).section('\n', 0, 0),
              kal::platform::LoadString(61829).replace("%1", "I01:" + value));
}

} // namespace
