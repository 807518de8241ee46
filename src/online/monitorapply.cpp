/*
 * Writes one monitor record into the program's blocks. ApplyMonitorResult sends bit signals of M,
 * K, N3 and N4 to the matching items of both documents; other records go to the one block found by
 * device letter and number. For that block the record's kind selects a row of kRows, which names
 * the function that writes the values and the steps that follow. ApplyToLcdPicture passes some
 * records on to the LCD picture of the partner document and may change the record's state while
 * doing so.
 */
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

namespace kal::online {
namespace {

using namespace MonitorKind;

// What follows a row's writing: the common end rebuilds the block's monitor
// text and sets its icon state, `State` only sets the icon state, and
// `UpdatedOnly` neither.
enum class End { Common, State, UpdatedOnly };

// The kind is stored in the row so that the static_assert below the table can compare it with the
// row's index. The writers are plain functions, which lets the whole table be constexpr.
struct Row {
    int kind;
    void (*write)(CZNTBlockItem&, const CMonSignal&);
    End end;
};

// Calls `f` with the block as a `Block`; nothing for a block of another class.
template <class Block, class F> void with(CZNTBlockItem& b, F f)
{
    // A pointer dynamic_cast gives null on a mismatch, so a record that meets a block of another
    // class writes no values. The row's end still runs for that block.
    if (auto* block = dynamic_cast<Block*>(&b))
        f(*block);
}

// Fills the rows of kinds that have no value to write, so that row.write can be called without a
// null test.
void nothing(CZNTBlockItem&, const CMonSignal&) {}

void clock(CZNTBlockItem& b, const CMonSignal& r)
{
    // The controller's clock, kept by the program for its time switches.
    CZNTDoc* program = b.mfpC_GetDocument();
    // A block that belongs to no document has no clock to set.
    if (!program)
        return;
    // The record's fields go down to the minute, so the seconds are passed as 0.
    program->mf_SetCurrentTime(r.mfi_Value(ClockValue::Year), r.mfi_Value(ClockValue::Month),
                               r.mfi_Value(ClockValue::Day), r.mfi_Value(ClockValue::Hour),
                               r.mfi_Value(ClockValue::Minute), 0);
}

void delay(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncDelay>(b, [&](CZNTFuncDelay& d) {
        d.mf_SetCurrentValues(unsigned(r.mfi_Value(DelayValue::CurrentOn)), unsigned(r.mfi_Value(DelayValue::CurrentOff)));
    });
}
void oneShot(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncOneShot>(b, [&](CZNTFuncOneShot& d) { d.mf_SetCurrentValues(r.mfi_Value(OneShotValue::Current)); });
}
void flicker(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncFlicker>(b, [&](CZNTFuncFlicker& d) {
        unsigned on = unsigned(r.mfi_Value(FlickerValue::CurrentOn)), off = unsigned(r.mfi_Value(FlickerValue::CurrentOff)),
                 count = unsigned(r.mfi_Value(FlickerValue::CurrentCount));
        d.mf_SetCurrentValues(on, off, count);
    });
}
void counter(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncCounter>(b, [&](CZNTFuncCounter& d) {
        int count = r.mfi_Value(CounterValue::Current);
        d.mf_SetCurrentValues(count);
    });
}
// Shared by the Gain and AnalogSignal rows. The setter belongs to the base block class, so no cast
// is needed, and the assertion below stops the build if the two kinds ever keep their value at
// different indexes.
void analog(CZNTBlockItem& b, const CMonSignal& r)
{
    // The gain's output and the word signal's value are both its first.
    static_assert(int(GainValue::Output) == int(AnalogValue::Value));
    b.mf_SetAnalogValue(r.mfi_Value(AnalogValue::Value));
}
void retTimer(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncRetTimer>(b, [&](CZNTFuncRetTimer& d) {
        d.mf_SetCurrentValues(unsigned(r.mfi_Value(RetTimerValue::CurrentFirst)),
                              unsigned(r.mfi_Value(RetTimerValue::CurrentSecond)));
    });
}
// Shared by the addition, subtraction and multiplication rows through their common base class. The
// result is passed on as a full int, unlike division and calculation, which narrow theirs to 16
// bits.
void singleResult(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTSingleResultBlock>(b, [&](CZNTSingleResultBlock& d) { d.mf_SetResult(r.mfi_Value(ArithValue::Result)); });
}
// Keeps the low 16 bits and reads them as a signed number: 32767 stays 32767, 32768 becomes -32768
// and 65535 becomes -1.
qint16 signedWord(int value) { return qint16(value & 0xFFFF); }
void division(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncDivision>(b, [&](CZNTFuncDivision& d) {
        d.mf_SetResult(signedWord(r.mfi_Value(DivisionValue::Quotient)), signedWord(r.mfi_Value(DivisionValue::Remainder)));
    });
}
void calculation(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncCalculation>(b, [&](CZNTFuncCalculation& d) {
        // The array fixes which record value goes to which operand, so the value indexes need not
        // be consecutive. The block counts its operands from 1 and the array from 0, hence n - 1
        // below.
        const int operands[] = {CalculationValue::A, CalculationValue::B, CalculationValue::C, CalculationValue::D};
        for (int n = 1; n <= 4; ++n)
            d.mf_SetValue(n, signedWord(r.mfi_Value(operands[n - 1])));
        d.mf_SetResult(signedWord(r.mfi_Value(CalculationValue::Result)));
    });
}
void smsStatus(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncGSMSMS>(b, [&](CZNTFuncGSMSMS& d) {
        // The status is cut to 16 bits and anything from 32 up is shown as 0: 31 passes, 32 gives
        // 0, and -1 becomes 65535 and so gives 0 too.
        const unsigned status = unsigned(r.mfi_Value(SmsValue::Status)) & 0xFFFFu;
        d.mf_SetCurStatus(status < 32 ? status : 0);
    });
}
void randomOneShot(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncRandomOneShot>(b, [&](CZNTFuncRandomOneShot& d) {
        int current = r.mfi_Value(RandomOneShotValue::Current), drawn = r.mfi_Value(RandomOneShotValue::Drawn);
        d.mf_SetCurrentValues(current, drawn);
    });
}
void delayedOneShot(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncDelayOneShot>(b, [&](CZNTFuncDelayOneShot& d) {
        // The setter gets the addresses of these two locals, which live only until the lambda
        // returns, so the block must not keep the pointers.
        const unsigned delayValue = unsigned(r.mfi_Value(DelayOneShotValue::CurrentDelay)),
                       oneShotValue = unsigned(r.mfi_Value(DelayOneShotValue::CurrentPulse));
        d.mf_SetCurrentValues(&delayValue, &oneShotValue);
    });
}
void delayedAlt(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncDelayAlt>(b, [&](CZNTFuncDelayAlt& d) {
        // As in delayedOneShot, the address passed on is valid only during the call.
        const unsigned value = unsigned(r.mfi_Value(DelayAltValue::CurrentDelay));
        d.mf_SetCurrentValues(&value);
    });
}

// ---- analog blocks
void udCounter(CZNTBlockItem& b, const CMonSignal& r)
{
    // Reads through CounterValue, so records of this kind must keep their current count at the
    // same index as those of the plain counter.
    with<CZNTFuncUDCounter>(b, [&](CZNTFuncUDCounter& d) { d.mf_SetCurrentValues(r.mfi_Value(CounterValue::Current)); });
}
void speedDetect(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncSpeedDetect>(b, [&](CZNTFuncSpeedDetect& d) {
        d.mf_SetCurrentSpeedValue(unsigned(r.mfi_Value(SpeedDetectValue::LastCount)));
        d.mf_SetCurrentPeriod(unsigned(r.mfi_Value(SpeedDetectValue::CurrentPeriod)));
    });
}
void pwm(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncPWM>(b, [&](CZNTFuncPWM& d) { d.mf_SetCurrentPeriod(unsigned(r.mfi_Value(PwmValue::CurrentPeriod))); });
}
void analogOutput(CZNTBlockItem& b, const CMonSignal& r)
{
    // The output value comes in hundredths of a milliampere or volt.
    with<CZNTFuncAnalogOutput>(b, [&](CZNTFuncAnalogOutput& d) {
        // Input and mode are passed on unscaled. The output is converted to float before the
        // division so that the fraction survives: 1234 gives 12.34, where an integer division
        // would give 12.
        d.mf_SetMonitoredValues(r.mfi_Value(AnalogOutputValue::Input), r.mfi_Value(AnalogOutputValue::Mode),
                                float(r.mfi_Value(AnalogOutputValue::Output)) / 100.0f);
    });
}
void pid(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFuncPID>(b, [&](CZNTFuncPID& d) {
        d.mf_SetManipulatedValue(r.mfi_Value(PidValue::Manipulated));
        d.mf_SetErrorCode(r.mfi_Value(PidValue::ErrorCode));
        // The PID row ends with State, which rebuilds no text, so the text is rebuilt here. It
        // comes after the manipulated value and the error code so that both are already in the
        // block.
        d.mf_PrepareMonitorStr(0);
        d.mf_SetAnalogValue(r.mfi_Value(PidValue::SetValue));
    });
}

void smr(CZNTBlockItem& b, const CMonSignal& r)
{
    with<CZNTFnSMR>(b, [&](CZNTFnSMR& d) { d.mf_SetCurrentValues(r.mfi_Value(SmrValue::Output)); });
}

// Indexed by kind. The display record carries no value the diagram shows
// and takes the common end.
constexpr Row kRows[MonitorKind::Count] = {
    {BitSignal, nothing, End::State},
    {Bool, nothing, End::Common},
    {SetReset, nothing, End::Common},
    {Pulse, nothing, End::Common},
    {Alt, nothing, End::Common},
    {Clock, clock, End::Common},
    {Delay, delay, End::Common},
    {OneShot, oneShot, End::Common},
    {Flicker, flicker, End::Common},
    {Counter, counter, End::Common},
    {Compare, nothing, End::Common},
    {Gain, analog, End::State},
    {AnalogSignal, analog, End::UpdatedOnly},
    {Display, nothing, End::Common},
    {ZoneCmp, nothing, End::State},
    {Schmitt, nothing, End::State},
    {And, nothing, End::State},
    {Nand, nothing, End::State},
    {Or, nothing, End::State},
    {Nor, nothing, End::State},
    {XOr, nothing, End::State},
    {Not, nothing, End::State},
    {RetTimer, retTimer, End::Common},
    {UDCounter, udCounter, End::Common},
    {SpeedDetect, speedDetect, End::Common},
    {PWM, pwm, End::Common},
    {Addition, singleResult, End::Common},
    {Subtraction, singleResult, End::Common},
    {Multiplication, singleResult, End::Common},
    {Division, division, End::Common},
    {Calculation, calculation, End::Common},
    {Shift, nothing, End::State},
    {RandomOneShot, randomOneShot, End::Common},
    {DelayOneShot, delayedOneShot, End::Common},
    {DelayAlt, delayedAlt, End::Common},
    {ControlDisplay, nothing, End::State},
    {GSMSMS, smsStatus, End::State},
    {AnalogOutput, analogOutput, End::Common},
    {PID, pid, End::State},
    {SMR, smr, End::Common},
    {CallDetect, nothing, End::Common},
};

// ApplyMonitorResult takes a row by index without searching, so a row in the wrong place would
// write one kind's values through another kind's function. Two swapped rows stop the build, and so
// does a forgotten one: the table then ends in a zero-filled row whose kind 0 does not match its
// index.
constexpr bool EachKindAtItsIndex()
{
    for (int kind = 0; kind < Count; ++kind)
        if (kRows[kind].kind != kind)
            return false;
    return true;
}
static_assert(EachKindAtItsIndex(), "a kind's row out of place");

// One special bit or key may be shown by several items: all take its state.
void setStateOfDevice(CZNTDoc* doc, const CMonSignal& record)
{
    // The partner document is passed in unchecked, so a program without a partner ends here.
    if (!doc || !doc->mf_GetBlockItemsMap())
        return;
    for (const auto& e : *doc->mf_GetBlockItemsMap()) {
        CZNTBlockItem* b = e.value;
        unsigned letter = 0, number = 0;
        // The comma expression first lets mf_GetDeviceInfo fill letter and number, drops its
        // result, and then compares both with the record. The null test stands in front because
        // the map may hold empty entries.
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
    // The picture may be missing although the schematic exists. The key handling below needs only
    // the schematic, so the two are tested separately.
    CZNTSpecLCDImg* lcd = hmi ? hmi->mfpC_GetSpecLCDImg() : nullptr;
    if (!hmi)
        return;
    if (record.mi_Kind == MonitorKind::ControlDisplay) {
        // The count is tested before the value is read, because a record may be too short to hold
        // it. A value of 0 or less keeps the start screen chosen earlier.
        const int first = ControlDisplayValue::FirstDisplay;
        if (lcd && record.mfi_GetValueCount() > first && record.mfri_Value(first) > 0)
            lcd->mi_StartCDP = record.mfri_Value(first);
        return;
    }
    if (record.mi_DeviceLetter == 'K' && doc.mfi_Series() == 1) {
        // State 1 means that the controller reports a key as pressed, so no key is pending from
        // here on and the next test cannot match.
        if (record.mi_State == 1)
            hmi->mi_PendingLCDKey = 0;
        // With key 2 pending and a K2 record of state 0, the record is changed to state 1 and both
        // documents are set again. This overrides the 0 that ApplyMonitorResult wrote just before,
        // so the key does not flicker off on the screen.
        if (hmi->mi_PendingLCDKey > 0 && hmi->mi_PendingLCDKey == record.mi_DeviceNo) {
            record.mi_State = 1;
            setStateOfDevice(&doc, record);
            setStateOfDevice(hmi, record);
        }
        return;
    }
    if (!lcd || record.mi_DeviceLetter != 'N')
        return;
    // The stored value is the reverse of the signal: state 1 stores 0, any other state stores 1.
    if (record.mi_DeviceNo == 3)
        lcd->mi_Background = record.mi_State == 1 ? 0 : 1;
    if (record.mi_DeviceNo == 4) {
        // Reversed like the background. mi_StartLoaded is cleared by each N4 record whose state is
        // not 1, not only at the moment of change.
        lcd->mb_NavigationOff = record.mi_State == 1 ? 0 : 1;
        if (record.mi_State != 1)
            lcd->mi_StartLoaded = 0;
    }
}

} // namespace

void ApplyMonitorResult(CFBDDoc& doc, CMonSignal& record)
{
    // These signals may be shown by several items, while the lookup further down yields a single
    // block. Other N numbers, such as N5, take that single-block path.
    if (record.mi_Kind == MonitorKind::BitSignal && (record.mi_DeviceLetter == 'M' || record.mi_DeviceLetter == 'K' ||
                                (record.mi_DeviceLetter == 'N' && (record.mi_DeviceNo == 3 || record.mi_DeviceNo == 4)))) {
        // Both documents get the reported state before the LCD step, which may replace it for a
        // pending key. In the opposite order the pressed look would be overwritten at once.
        setStateOfDevice(&doc, record);
        setStateOfDevice(doc.mfpC_GetPartnerDoc(), record);
        ApplyToLcdPicture(doc, record);
        return;
    }
    // A device that no longer has a block is skipped without any effect.
    CZNTBlockItem* block = doc.mfpC_GetBlockItem(unsigned(record.mi_DeviceLetter), unsigned(record.mi_DeviceNo));
    if (!block)
        return;
    // A record without its kind's values (of no kind) writes none.
    const bool known = MonitorKind::IsKind(record.mi_Kind);
    // The kind is tested before it is used as an index, since kRows has only Count entries. An
    // unknown kind gets a row that writes nothing and leaves text and icon alone, yet the block is
    // still marked as updated.
    const Row row = known ? kRows[record.mi_Kind] : Row{record.mi_Kind, nothing, End::UpdatedOnly};
    // The writers read values by index without checking, so they run only when the record holds
    // exactly the number its kind calls for. With any other count the old values stay, but the
    // steps below still run.
    if (record.mfi_GetValueCount() == MonitorKind::ValueCount(record.mi_Kind))
        row.write(*block, record);
    if (record.mi_Kind == MonitorKind::ControlDisplay)
        ApplyToLcdPicture(doc, record);
    // The text is built from the block's values, so this has to follow the write.
    if (row.end == End::Common)
        block->mf_PrepareMonitorStr(0);
    if (row.end != End::UpdatedOnly)
        block->mf_SetIconState(record.mi_State);
    block->mf_SetMonitorUpdated(1);
    // Comes last so that the partner item is updated from a block whose values, text and icon
    // state are already in place.
    block->mf_UpdatePartnerItem(0);
}

} // namespace kal::online
