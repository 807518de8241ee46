/*
 * Implements two blocks with nearly the same pins: the speed detector with two threshold inputs
 * and a period, and the up/down counter with its set count as the one word input. Each resets its
 * state in mf_Init, archives its settings without the current values, and builds one text for
 * monitoring and one for the parameter list. Current values are read from atomics at the moment a
 * text is built, so a new value shows after the next mf_PrepareMonitorStr.
 */
#include "blocks/analog/speeddetect.h"

#include "blocks/analog/analogpolicies.h"
#include "model/doc.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <array>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncSpeedDetect, CZNTAnalogBlock, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncUDCounter, CZNTAnalogBlock, 0)

namespace {

// Both blocks: three bit inputs, a fourth (counter) or a word input, a word
// input, the bit output and the word output.
constexpr std::array<ZNTArithPin, 7> kSpeedPins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_BIT_IN},
    {0, 30, 0, PIN_BIT_IN2},
    {0, 42, 0, PIN_WORD_IN},
    {0, 54, 0, PIN_WORD_IN},
    {36, 30, 1, PIN_BIT_OUT},
    {36, 15, 1, PIN_WORD_OUT},
}};
// mfb_PinWired uses these positions: mfC_ParamText takes pin 0 as counting up and pin 1 as
// counting down.
constexpr std::array<ZNTArithPin, 7> kCounterPins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_BIT_IN},
    {0, 30, 0, PIN_BIT_IN2},
    {0, 42, 0, PIN_BIT_IN},
    {0, 54, 0, PIN_WORD_IN},
    {36, 30, 1, PIN_BIT_OUT},
    {36, 15, 1, PIN_WORD_OUT},
}};

const CZNTAnalogBlock::Identity kSpeed{"SPEED DETECT", 36, 60, 0};
const CZNTAnalogBlock::Identity kCounter{"UP DOWN COUNTER", 36, 60, 0};

void transferWord(kal::platform::Archive& ar, quint32& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

// ---------------------------------------------------------------- speed detection

CZNTFuncSpeedDetect::CZNTFuncSpeedDetect() : CZNTAnalogBlock(kal::analog::PairPolicy(), 5, kSpeed)
{
    mf_Init();
}

CZNTFuncSpeedDetect::CZNTFuncSpeedDetect(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::PairPolicy(), 5, kSpeed)
{
    mf_Init();
    mf_CreatePins();
}

void CZNTFuncSpeedDetect::mf_Init()
{
    mui_Period = 100;
    mui_CurrentSpeed = 0;
    mui_CurrentPeriod = 0;
    // Inputs, period and current values are set before the text is built, since it reads them.
    mf_ClearInputs();
    mf_SetReferableValues(
        {_paramInfo{5, "Period", 0, -1}, _paramInfo{6, "CurPeriod", 0, -1}, _paramInfo{9, "Speed", 0, -1}});
    mf_PrepareMonitorStr(0);
}

void CZNTFuncSpeedDetect::mf_CreatePins()
{
    mf_CreatePinsFrom(kSpeedPins);
}

void CZNTFuncSpeedDetect::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeInput(ar, 1);
    mf_SerializeInput(ar, 2);
    // The period follows the two thresholds in the archive; loading has to keep that order.
    transferWord(ar, mui_Period);
    if (ar.IsLoading())
        mf_PrepareMonitorStr(0);
}

// A constant threshold is its bare number; a wired one is the source, a colon and the value.
QString CZNTFuncSpeedDetect::mfC_ThresholdText(int n) const
{
    if (!mfb_IsWired(n))
        return QString::number(m_Inputs.mfC_Input(n).mC_Record.mi_Value);
    return mfC_DeviceText(n) + QLatin1Char(':') + mfC_ValueText(n);
}

void CZNTFuncSpeedDetect::mf_PrepareMonitorStr(int printing)
{
    QString text = mfC_ThresholdText(1) + QLatin1Char('\n') + mfC_ThresholdText(2) + QLatin1Char('\n')
        + LoadString(61833) + QStringLiteral(" \n");
    if (printing != 0)
        text += QStringLiteral("###/") + QString::number(mui_Period);
    else
        text += QString::number(mui_CurrentPeriod.load()) + QLatin1Char('/') + QString::number(mui_Period) + QLatin1Char('\n')
            + LoadString(61834) + QLatin1Char(' ') + QString::number(mui_CurrentSpeed.load());
    mf_SetMonitorText(text);
}

// Unlike the monitor text, puts a label before each threshold; the current period is ### and the
// speed does not appear.
QString CZNTFuncSpeedDetect::mfC_ParamText() const
{
    return LoadString(61835) + QLatin1Char(' ') + mfC_ParamValueText(1) + QLatin1Char('\n') + LoadString(61836)
        + QLatin1Char(' ') + mfC_ParamValueText(2) + QLatin1Char('\n') + LoadString(61833) + QStringLiteral(" \n###/")
        + QString::number(mui_Period);
}

// ---------------------------------------------------------------- up/down counter

CZNTFuncUDCounter::CZNTFuncUDCounter() : CZNTAnalogBlock(kal::analog::ValuePolicy(1, 4, true), 5, kCounter)
{
    mf_Init();
}

CZNTFuncUDCounter::CZNTFuncUDCounter(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::ValuePolicy(1, 4, true), 5, kCounter)
{
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncUDCounter::mf_Init()
{
    mi_CurrentCount = 0;
    // Also resets the set count, which is input 1 and has no field of its own.
    mf_ClearInputs();
    mf_SetReferableValues({_paramInfo{6, "UDCount", 0, -1}, _paramInfo{7, "CurUDCount", 0, -1}});
    mf_PrepareMonitorStr(0);
}

void CZNTFuncUDCounter::mf_CreatePins()
{
    mf_CreatePinsFrom(kCounterPins);
}

void CZNTFuncUDCounter::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // This one input is the set count, the counter's whole setting; the current count is not
    // written here.
    mf_SerializeInput(ar, 1);
    if (ar.IsLoading())
        mf_PrepareMonitorStr(0);
}

QString CZNTFuncUDCounter::mfC_SourceText() const
{
    return mfC_DevicePrefix(1) + mfC_ValueText(1);
}

// A current count of 3 with a constant set count of 10 reads 3/10, or ###/10 in print. A wired set
// count shows its source and value after the slash.
void CZNTFuncUDCounter::mf_PrepareMonitorStr(int printing)
{
    const QString count = printing != 0 ? QStringLiteral("###") : QString::number(mi_CurrentCount.load());
    const QString set = mfb_IsWired(1) ? mfC_SourceText() : QString::number(mfs_GetInput(1)->mi_Value);
    mf_SetMonitorText(count + QLatin1Char('/') + set);
}

// False also for a pin that does not exist: a counter from the default constructor has had no pins
// created, so the number is compared before the pin is fetched.
bool CZNTFuncUDCounter::mfb_PinWired(int pin) const
{
    CZNTPin* object = pin < mfi_GetNoOfPins() ? mfpC_GetPinObj(pin) : nullptr;
    return object && !object->mfb_IsPinVacant();
}

// Fills the set count into the label's %1 and adds the counting direction on a second line, which
// stays empty when the direction is not clear.
QString CZNTFuncUDCounter::mfC_ParamText() const
{
    const _compareInput& record = m_Inputs.mfC_Input(1).mC_Record;
    QString set = QString::number(record.mi_Value);
    if (mfb_IsWired(1)) {
        // An analog sensor names its value by its kind, whatever the display mode.
        const QString shown = mfC_ValueText(1);
        // The sensor is recognised by its text: the value equals one of two loaded strings. It is
        // then kept as shown rather than formatted again.
        const bool sensor = shown == LoadString(33024) || shown == LoadString(33025);
        // Works on a copy, so setting display mode 0 for this text leaves the block's own mode
        // unchanged.
        CZNTComnInput hoursAndMinutes = m_Inputs.mC_ComnInput;
        hoursAndMinutes.mi_TimeDispMode = 0;
        set = mfC_DevicePrefix(1) + (sensor ? shown : hoursAndMinutes.mfC_GetMntrStr(record, mfi_Series()));
    }
    QString direction;
    // Direction is given in an FBD document alone, and just when one of the two count pins is
    // wired. With both or neither wired it stays empty.
    if (mfb_IsFbdDoc()) {
        const bool up = mfb_PinWired(0), down = mfb_PinWired(1);
        if (up && !down)
            direction = LoadString(61827);
        else if (down && !up)
            direction = LoadString(61828);
    }
    return LoadString(61829).replace(QStringLiteral("%1"), set) + QLatin1Char('\n') + direction;
}
