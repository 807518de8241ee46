/*
 * Holds the PID block's settings, its two word inputs and the two current values, and turns them
 * into archive data and display text. Both constructors run mf_Init, and the one for a placed
 * block then creates the pins. Input 1 is the set value and input 2 the process value, each a
 * constant or a source. The current values arrive through setters that leave the text alone, so
 * mf_PrepareMonitorStr has to run again before they show. They are not archived here.
 */
#include "blocks/analog/pid.h"

#include "blocks/analog/analogpolicies.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <array>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncPID, CZNTAnalogBlock, 0)

namespace {

// The order counts: with pins numbered from 0, the set value is pin 3 and the process value pin 4.
constexpr std::array<ZNTArithPin, 7> kPidPins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_BIT_IN},
    {0, 30, 0, PIN_BIT_IN2},
    {0, 42, 0, PIN_WORD_IN},
    {0, 54, 0, PIN_WORD_IN},
    {36, 30, 1, PIN_WORD_OUT},
    {36, 15, 1, PIN_BIT_OUT},
}};

const CZNTAnalogBlock::Identity kPidIdentity{"PID", 36, 60, 0};

ZNTWordPolicy pidPolicy()
{
    return kal::analog::PairPolicy();
}

// Signed and unsigned fields both travel as a qint32, so they have one stored form. An unsigned
// value above 2147483647 is written as a negative number and the cast back restores it: 4294967295
// goes out as -1.
template <class T>
void transferAsInt(kal::platform::Archive& ar, T& value)
{
    qint32 raw = qint32(value);
    if (ar.IsStoring()) {
        ar << raw;
    } else {
        ar >> raw;
        value = T(raw);
    }
}

} // namespace

CZNTFuncPID::CZNTFuncPID() : CZNTAnalogBlock(pidPolicy(), 5, kPidIdentity)
{
    mf_Init();
}

CZNTFuncPID::CZNTFuncPID(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, pidPolicy(), 5, kPidIdentity)
{
    mf_Init();
    mf_CreatePins();
}

void CZNTFuncPID::mf_Init()
{
    m_Params = {};
    mi_ManipulatedValue = 0;
    mi_ErrorCode = 0;
    // The inputs and current values are reset before the text is built, since mf_PrepareMonitorStr
    // reads them.
    mf_ClearInputs();
    mf_SetReferableValues({_paramInfo{17, "Manipulated Val", 0, -1}, _paramInfo{18, "Error Code", 0, -1}});
    mf_PrepareMonitorStr(0);
}

void CZNTFuncPID::mf_CreatePins()
{
    mf_CreatePinsFrom(kPidPins);
}

void CZNTFuncPID::Serialize(kal::platform::Archive& ar)
{
    // Calls CZNTBlockItem directly, past CZNTAnalogBlock, and then transfers the inputs itself.
    // The sequence is the file format: reordering a line here makes stored documents load into the
    // wrong fields.
    CZNTBlockItem::Serialize(ar);
    mf_SerializeInput(ar, 1);
    mf_SerializeInput(ar, 2);
    ZNTPidParams& p = m_Params;
    transferAsInt(ar, p.mi_ControlResponse);
    transferAsInt(ar, p.mi_Direction);
    transferAsInt(ar, p.mi_ControlAfterAT);
    transferAsInt(ar, p.mui_UpperLimit);
    transferAsInt(ar, p.mui_DerivativeTime);
    transferAsInt(ar, p.mui_SamplingTime);
    transferAsInt(ar, p.mui_ProportionalGain);
    transferAsInt(ar, p.mui_NoiseFilter);
    transferAsInt(ar, p.mui_IntegrationTime);
    transferAsInt(ar, p.mui_DerivativeGain);
    transferAsInt(ar, p.mi_AutoTuning);
    transferAsInt(ar, p.mui_LowerLimit);
    // Waits until the inputs are loaded, because the text shows them.
    if (ar.IsLoading())
        mf_PrepareMonitorStr(0);
}

// Same order as Serialize and mf_SetOwnParams; a new or moved parameter has to change in the three
// places together.
std::vector<qint32> CZNTFuncPID::mfC_GetOwnParams() const
{
    const ZNTPidParams& p = m_Params;
    return {p.mi_ControlResponse,           p.mi_Direction,           p.mi_ControlAfterAT,
            qint32(p.mui_UpperLimit),       qint32(p.mui_DerivativeTime), qint32(p.mui_SamplingTime),
            qint32(p.mui_ProportionalGain), qint32(p.mui_NoiseFilter),    qint32(p.mui_IntegrationTime),
            qint32(p.mui_DerivativeGain),   p.mi_AutoTuning,              qint32(p.mui_LowerLimit)};
}

// v must hold at least twelve entries, as the indexes are not checked. The monitor text shows none
// of these parameters and needs no rebuild.
void CZNTFuncPID::mf_SetOwnParams(const std::vector<qint32>& v)
{
    ZNTPidParams& p = m_Params;
    p.mi_ControlResponse = v[0];
    p.mi_Direction = v[1];
    p.mi_ControlAfterAT = v[2];
    p.mui_UpperLimit = quint32(v[3]);
    p.mui_DerivativeTime = quint32(v[4]);
    p.mui_SamplingTime = quint32(v[5]);
    p.mui_ProportionalGain = quint32(v[6]);
    p.mui_NoiseFilter = quint32(v[7]);
    p.mui_IntegrationTime = quint32(v[8]);
    p.mui_DerivativeGain = quint32(v[9]);
    p.mi_AutoTuning = v[10];
    p.mui_LowerLimit = quint32(v[11]);
}

void CZNTFuncPID::mf_GetCurrentValues(int& manipulated, int& errorCode) const
{
    // Two separate atomic reads: each value is whole, but monitoring may store a new one in
    // between, so the pair need not belong to the same moment.
    manipulated = mi_ManipulatedValue.load();
    errorCode = mi_ErrorCode.load();
}

// "Установленное значение: 500 " for a constant; "B07: value" or, in the
// parameter text, "Установленное значение: value (B07)" for a source.
QString CZNTFuncPID::mfC_InputLine(int n, unsigned label, bool trailingBlank, bool param) const
{
    // mfs_GetInput is not const, hence the cast; the record is just read. Source number 0 marks a
    // constant.
    const _compareInput& record = *const_cast<CZNTFuncPID*>(this)->mfs_GetInput(n);
    if (record.mi_SourceNo == 0)
        return LoadString(label) + QStringLiteral(": ") + QString::number(record.mi_Value)
            + (trailingBlank ? QStringLiteral(" ") : QString());
    if (param)
        return LoadString(label) + QStringLiteral(": ") + mfC_ValueText(n) + QStringLiteral(" (") + mfC_DeviceText(n)
            + QLatin1Char(')');
    return mfC_DeviceText(n) + QStringLiteral(": ") + mfC_ValueText(n);
}

// For printing, the manipulated value and error code become ###, as paper cannot follow them. The
// screen form inserts the numbers and ends its first three lines with a blank.
void CZNTFuncPID::mf_PrepareMonitorStr(int printing)
{
    const QString sv = mfC_InputLine(1, 61965, true, false);
    const QString pv = mfC_InputLine(2, 61966, false, false);
    if (printing != 0) {
        mf_SetMonitorText(sv + QLatin1Char('\n') + pv + QLatin1Char('\n') + LoadString(61967)
                          + QStringLiteral(": ###\n") + LoadString(61968) + QStringLiteral(": ###"));
        return;
    }
    mf_SetMonitorText(sv + QStringLiteral(" \n") + pv + QStringLiteral(" \n") + LoadString(61967) + QStringLiteral(": ")
                      + QString::number(mi_ManipulatedValue.load()) + QStringLiteral(" \n") + LoadString(61968)
                      + QStringLiteral(": ") + QString::number(mi_ErrorCode.load()));
}

// Passes param as true, so a source's name follows its value in brackets; the current values stay
// ###.
QString CZNTFuncPID::mfC_ParamText() const
{
    return mfC_InputLine(1, 61965, true, true) + QLatin1Char('\n') + mfC_InputLine(2, 61966, false, true)
        + QLatin1Char('\n') + LoadString(61967) + QStringLiteral(": ###\n") + LoadString(61968)
        + QStringLiteral(": ###");
}
