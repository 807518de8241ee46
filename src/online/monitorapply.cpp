#include "online/monitorapply.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/singleresult.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/smr.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "kinds/monitorkinds.h"
#include "linkbox/monitorrecords.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/speclcdimg.h"
#include "appstate/zntapp.h"

#include <array>

namespace kal::online {
namespace {

using namespace MonitorKind;

enum class End { Common, State, UpdatedOnly };

struct Row {
    void (*write)(CZNTBlockItem&, CMonSignal&);
    End end;
};

template <class Block, class Record> void with(CZNTBlockItem& b, CMonSignal& r, void (*f)(Block&, Record&))
{
    auto* block = dynamic_cast<Block*>(&b);
    auto* record = dynamic_cast<Record*>(&r);
    if (block && record)
        f(*block, *record);
}

void nothing(CZNTBlockItem&, CMonSignal&) {}

void clock(CZNTBlockItem&, CMonSignal& r)
{
    // The controller's clock, kept by the documents for the time switches.
    if (auto* m = dynamic_cast<CMonRTC*>(&r))
        CZNTDoc::mf_SetCurrentTime(m->mi_Year, m->mi_Month, m->mi_Day, m->mi_Hour, m->mi_Minute, 0);
}

void delay(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncDelay, CMonDelay>(b, r, [](CZNTFuncDelay& d, CMonDelay& m) {
        d.mf_SetCurrentValues(unsigned(m.mi_CurOnDelay), unsigned(m.mi_CurOffDelay));
    });
}
void oneShot(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncOneShot, CMonOneShot>(b, r, [](CZNTFuncOneShot& d, CMonOneShot& m) { d.mf_SetCurrentValues(m.mi_CurTime); });
}
void flicker(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncFlicker, CMonFlicker>(b, r, [](CZNTFuncFlicker& d, CMonFlicker& m) {
        unsigned on = unsigned(m.mi_CurOnTime), off = unsigned(m.mi_CurOffTime), count = unsigned(m.mi_CurCount);
        d.mf_SetCurrentValues(on, off, count);
    });
}
void counter(CZNTBlockItem& b, CMonSignal& r)
{
    auto* d = dynamic_cast<CZNTFuncCounter*>(&b);
    if (d && r.mfi_GetValueCount() > CounterValue::Current) {
        int count = r.mfri_Value(CounterValue::Current);
        d->mf_SetCurrentValues(count);
    }
}
void analog(CZNTBlockItem& b, CMonSignal& r)
{
    // The gain's output and the word signal's value are both its first.
    static_assert(int(GainValue::Output) == int(AnalogValue::Value));
    if (r.mfi_GetValueCount() > AnalogValue::Value)
        b.mf_SetAnalogValue(r.mfri_Value(AnalogValue::Value));
}
void retTimer(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncRetTimer, CMonRetTimer>(b, r, [](CZNTFuncRetTimer& d, CMonRetTimer& m) {
        d.mf_SetCurrentValues(unsigned(m.mfri_Value(RetTimerValue::CurrentFirst)),
                              unsigned(m.mfri_Value(RetTimerValue::CurrentSecond)));
    });
}
void singleResult(CZNTBlockItem& b, CMonSignal& r)
{
    auto* d = dynamic_cast<CZNTSingleResultBlock*>(&b);
    if (d && r.mfi_GetValueCount() > ArithValue::Result)
        d->mf_SetResult(r.mfri_Value(ArithValue::Result));
}
void division(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncDivision, CMonDivision>(b, r, [](CZNTFuncDivision& d, CMonDivision& m) {
        d.mf_SetResult(qint16(m.mi_Quotient & 0xFFFF), qint16(m.mi_Remainder & 0xFFFF));
    });
}
void calculation(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncCalculation, CMonCalculation>(b, r, [](CZNTFuncCalculation& d, CMonCalculation& m) {
        const qint32 operands[] = {m.mi_InputA, m.mi_InputB, m.mi_InputC, m.mi_InputD};
        for (int n = 1; n <= 4; ++n)
            d.mf_SetValue(n, qint16(operands[n - 1] & 0xFFFF));
        d.mf_SetResult(qint16(m.mi_Result & 0xFFFF));
    });
}
void smsStatus(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncGSMSMS, CMonGSMSMS>(b, r, [](CZNTFuncGSMSMS& d, CMonGSMSMS& m) {
        const unsigned status = unsigned(m.mi_Status) & 0xFFFFu;
        d.mf_SetCurStatus(status < 32 ? status : 0);
    });
}
void randomOneShot(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncRandomOneShot, CMonRandomOneShot>(b, r, [](CZNTFuncRandomOneShot& d, CMonRandomOneShot& m) {
        int current = m.mfri_Value(RandomOneShotValue::Current), drawn = m.mfri_Value(RandomOneShotValue::Drawn);
        d.mf_SetCurrentValues(current, drawn);
    });
}
void delayedOneShot(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncDelayOneShot, CMonDelayedOneShot>(b, r, [](CZNTFuncDelayOneShot& d, CMonDelayedOneShot& m) {
        const unsigned delayValue = unsigned(m.mfri_Value(DelayOneShotValue::CurrentDelay)),
                       oneShotValue = unsigned(m.mfri_Value(DelayOneShotValue::CurrentPulse));
        d.mf_SetCurrentValues(&delayValue, &oneShotValue);
    });
}
void delayedAlt(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncDelayAlt, CMonDelayedAlt>(b, r, [](CZNTFuncDelayAlt& d, CMonDelayedAlt& m) {
        const unsigned value = unsigned(m.mfri_Value(DelayAltValue::CurrentDelay));
        d.mf_SetCurrentValues(&value);
    });
}

// ---- analog blocks
void udCounter(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncUDCounter, CMonUDCounter>(b, r, [](CZNTFuncUDCounter& d, CMonUDCounter& m) {
        d.mf_SetCurrentValues(m.mi_CurCount);
    });
}
void speedDetect(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncSpeedDetect, CMonSpeedDetect>(b, r, [](CZNTFuncSpeedDetect& d, CMonSpeedDetect& m) {
        d.mf_SetCurrentSpeedValue(unsigned(m.mi_Fifth));
        d.mf_SetCurrentPeriod(unsigned(m.mi_CurValue));
    });
}
void pwm(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncPWM, CMonPulseWidMod>(b, r, [](CZNTFuncPWM& d, CMonPulseWidMod& m) {
        d.mf_SetCurrentPeriod(unsigned(m.mi_CurPeriod));
    });
}
void analogOutput(CZNTBlockItem& b, CMonSignal& r)
{
    // The output value comes in hundredths of a milliampere or volt.
    with<CZNTFuncAnalogOutput, CMonAnalogOutput>(b, r, [](CZNTFuncAnalogOutput& d, CMonAnalogOutput& m) {
        d.mf_SetMonitoredValues(m.mi_CurInput, m.mi_OutputMode, float(m.mi_Third) / 100.0f);
    });
}
void pid(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFuncPID, CMonPID>(b, r, [](CZNTFuncPID& d, CMonPID& m) {
        d.mf_SetManipulatedValue(m.mi_ManipulatedValue);
        d.mf_SetErrorCode(m.mi_Fourth);
        d.mf_PrepareMonitorStr(0);
        d.mf_SetAnalogValue(m.mi_SetValue);
    });
}

void smr(CZNTBlockItem& b, CMonSignal& r)
{
    with<CZNTFnSMR, CMonSMR>(b, r, [](CZNTFnSMR& d, CMonSMR& m) { d.mf_SetCurrentValues(m.mi_CurOutput); });
}

// By record kind. The display record carries no value the diagram shows and
// takes the common end.
const std::array<Row, MonitorKind::Count>& rows()
{
    static const std::array<Row, Count> table = [] {
        std::array<Row, Count> t;
        t.fill({nothing, End::Common});
        t[BitSignal] = {nothing, End::State};
        t[Clock] = {clock, End::Common};
        t[Delay] = {delay, End::Common};
        t[OneShot] = {oneShot, End::Common};
        t[Flicker] = {flicker, End::Common};
        t[Counter] = {counter, End::Common};
        t[Gain] = {analog, End::State};
        t[AnalogSignal] = {analog, End::UpdatedOnly};
        t[ZoneCmp] = t[Schmitt] = {nothing, End::State};
        for (int k : {And, Nand, Or, Nor, XOr, Not})
            t[size_t(k)] = {nothing, End::State};
        t[RetTimer] = {retTimer, End::Common};
        t[UDCounter] = {udCounter, End::Common};
        t[SpeedDetect] = {speedDetect, End::Common};
        t[PWM] = {pwm, End::Common};
        t[AnalogOutput] = {analogOutput, End::Common};
        t[PID] = {pid, End::State};
        t[Addition] = t[Subtraction] = t[Multiplication] = {singleResult, End::Common};
        t[Division] = {division, End::Common};
        t[Calculation] = {calculation, End::Common};
        t[Shift] = {nothing, End::State};
        t[RandomOneShot] = {randomOneShot, End::Common};
        t[DelayOneShot] = {delayedOneShot, End::Common};
        t[DelayAlt] = {delayedAlt, End::Common};
        t[ControlDisplay] = {nothing, End::State};
        t[GSMSMS] = {smsStatus, End::State};
        t[SMR] = {smr, End::Common};
        return t;
    }();
    return table;
}

// One special bit or key may be shown by several items: all take its state.
void setStateOfDevice(CZNTDoc* doc, const CMonSignal& record)
{
    if (!doc || !doc->mf_GetBlockItemsMap())
        return;
    for (const auto& e : *doc->mf_GetBlockItemsMap()) {
        CZNTBlockItem* b = e.value;
        unsigned letter = 0, number = 0;
        if (b && (b->mf_GetDeviceInfo(letter, number), int(letter) == record.mi_DeviceLetter && int(number) == record.mi_DeviceNo)) {
            b->mf_SetIconState(record.mi_State);
            b->mf_SetMonitorUpdated(1);
        }
    }
}

// What the LCD picture of the schematic follows: N03 lights it, N04 turns
// the screen navigation on, a control display names the start screen, and
// a key pressed on the picture shows pressed until the controller saw it.
void ApplyToLcdPicture(CFBDDoc& doc, CMonSignal& record)
{
    auto* hmi = dynamic_cast<CHMIDoc*>(doc.mfpC_GetPartnerDoc());
    CZNTSpecLCDImg* lcd = hmi ? hmi->mfpC_GetSpecLCDImg() : nullptr;
    if (!hmi)
        return;
    if (record.mi_Kind == MonitorKind::ControlDisplay) {
        const int first = ControlDisplayValue::FirstDisplay;
        if (lcd && record.mfi_GetValueCount() > first && record.mfri_Value(first) > 0)
            lcd->mi_StartCDP = record.mfri_Value(first);
        return;
    }
    if (record.mi_DeviceLetter == 'K' && theApp().mi_ControllerSeries.load() == 1) {
        if (record.mi_State == 1)
            hmi->mi_PendingLCDKey = 0;
        if (hmi->mi_PendingLCDKey > 0 && hmi->mi_PendingLCDKey == record.mi_DeviceNo) {
            record.mi_State = 1;
            setStateOfDevice(&doc, record);
            setStateOfDevice(hmi, record);
        }
        return;
    }
    if (!lcd || record.mi_DeviceLetter != 'N')
        return;
    if (record.mi_DeviceNo == 3)
        lcd->mi_Background = record.mi_State == 1 ? 0 : 1;
    if (record.mi_DeviceNo == 4) {
        lcd->mb_NavigationOff = record.mi_State == 1 ? 0 : 1;
        if (record.mi_State != 1)
            lcd->mi_StartLoaded = 0;
    }
}

} // namespace

void ApplyMonitorResult(CFBDDoc& doc, CMonSignal& record)
{
    if (record.mi_Kind == MonitorKind::BitSignal && (record.mi_DeviceLetter == 'M' || record.mi_DeviceLetter == 'K' ||
                                (record.mi_DeviceLetter == 'N' && (record.mi_DeviceNo == 3 || record.mi_DeviceNo == 4)))) {
        setStateOfDevice(&doc, record);
        setStateOfDevice(doc.mfpC_GetPartnerDoc(), record);
        ApplyToLcdPicture(doc, record);
        return;
    }
    CZNTBlockItem* block = doc.mfpC_GetBlockItem(unsigned(record.mi_DeviceLetter), unsigned(record.mi_DeviceNo));
    if (!block)
        return;
    const bool known = record.mi_Kind >= 0 && record.mi_Kind < MonitorKind::Count;
    const Row row = known ? rows()[size_t(record.mi_Kind)] : Row{nothing, End::UpdatedOnly};
    row.write(*block, record);
    if (record.mi_Kind == MonitorKind::ControlDisplay)
        ApplyToLcdPicture(doc, record);
    if (row.end == End::Common)
        block->mf_PrepareMonitorStr(0);
    if (row.end != End::UpdatedOnly)
        block->mf_SetIconState(record.mi_State);
    block->mf_SetMonitorUpdated(1);
    block->mf_UpdatePartnerItem(0);
}

} // namespace kal::online
