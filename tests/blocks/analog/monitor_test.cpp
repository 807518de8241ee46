// Monitoring writes each analog block's record into the block: the values
// the controller reports become the block's current values and texts.
#include "analogprogram.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "common/testrunstate.h"
#include "linkbox/monitorrecords.h"
#include "online/monitorapply.h"
#include "platform/codepage.h"

namespace {

// Feeds hand-made monitor records to blocks of a real program and reads back what the blocks then
// hold. The helper apply picks the record kind from the block's type, addresses the record by
// letter and device number, fills its values in order and hands it to the monitoring code together
// with the document. The tests then ask the block itself for its current values, icon state or
// monitor text.
class AnalogMonitoring : public AnalogProgram {
protected:
    // The record of the block's kind with its values in member order.
    void apply(CZNTBlockItem* block, std::vector<int> values, int state = 1)
    {
        const int kind = kal::link::MonitorKindOfEditorType(block->IsA(), 0);
        std::unique_ptr<CMonSignal> record = kal::link::MonitorCreateRecord(kind);
        // The assertion ends only this helper, so for a type without a record the calling test
        // carries on with its own checks.
        ASSERT_TRUE(record) << block->IsA();
        record->mi_DeviceLetter = 'B';
        record->mi_DeviceNo = int(block->mfui_GetDeviceNo());
        record->mi_State = state;
        for (size_t i = 0; i < values.size(); ++i)
            record->mfri_Value(int(i)) = values[i];
        kal::online::ApplyMonitorResult(*fbd, *record);
    }
};

TEST_F(AnalogMonitoring, EachKindTakesTheCurrentValuesOfItsRecord)
{
    auto* counter = add(new CZNTFuncUDCounter(QPoint(), 0, fbd));
    auto* speed = add(new CZNTFuncSpeedDetect(QPoint(), 0, fbd));
    auto* pwm = add(new CZNTFuncPWM(QPoint(), 0, fbd));
    auto* pid = add(new CZNTFuncPID(QPoint(), 0, fbd));

    // The second value is the current count, and it keeps its sign.
    apply(counter, {5, -12});
    int count = 0;
    counter->mf_GetCurrentValues(count);
    EXPECT_EQ(count, -12);
    EXPECT_EQ(counter->mfi_GetIconState(), 1);

    apply(speed, {100, 10, 50, 37, 880}); // upper, lower, set period, current, fifth
    EXPECT_EQ(speed->mfui_GetCurrentSpeedValue(), 880u);
    EXPECT_EQ(speed->mfui_GetCurrentPeriod(), 37u);

    apply(pwm, {10, 7, 0});
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 7u);

    // State 0 instead of the default 1, so the icon state checked below has to follow the record.
    apply(pid, {300, 280, 512, 3}, 0);
    int manipulated = 0, error = 0;
    pid->mf_GetCurrentValues(manipulated, error);
    EXPECT_EQ(manipulated, 512);
    EXPECT_EQ(error, 3);
    EXPECT_EQ(pid->mfi_GetIconState(), 0);
}

TEST_F(AnalogMonitoring, TheAnalogOutputShowsItsOutputInTheReportedUnit)
{
    auto* output = add(new CZNTFuncAnalogOutput(QPoint(), 0, fbd));
    TestRunState runState({fbd});
    runState.mf_SetSimulating(true);
    // 1250 hundredths are 12.5, shown with three decimals as 12.500 mA. In the second record mode
    // 0 turns 250 into 2.5, shown as 02.5000 V.
    apply(output, {1, 1010, 1250}); // current mode, input, hundredths of a milliampere
    // The text is taken before the second record is applied, since the block then holds the
    // voltage text instead.
    const QString current = kal::platform::fromCp1251(output->mfC_GetMonitorText());
    apply(output, {0, 1000, 250});
    const QString voltage = kal::platform::fromCp1251(output->mfC_GetMonitorText());
    runState.mf_SetSimulating(false);
    EXPECT_TRUE(current.endsWith(QStringLiteral("Out: 12.500 mA "))) << current.toStdString();
    EXPECT_TRUE(current.contains(QStringLiteral("In: 1010"))) << current.toStdString();
    EXPECT_TRUE(voltage.endsWith(QStringLiteral("Out: 02.5000 V "))) << voltage.toStdString();
}

} // namespace
