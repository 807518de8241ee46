/*
 * Keeps the PWM block's period and duty and builds its texts from them. The duty is input 1, a
 * constant or a source; the period is a plain number, archived after the duty. The current period
 * comes through a setter and is not archived here. The constructor for a placed block also creates
 * the pins, while the default one leaves them out.
 */
#include "blocks/analog/pwm.h"

#include "blocks/analog/analogpolicies.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <array>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncPWM, CZNTAnalogBlock, 0)

namespace {

constexpr std::array<ZNTArithPin, 4> kPwmPins{{
    {0, 9, 0, PIN_BIT_IN},
    {0, 27, 0, PIN_WORD_IN},
    {36, 18, 1, PIN_BIT_OUT},
    {36, 4, 1, PIN_WORD_OUT},
}};

const CZNTAnalogBlock::Identity kPwmIdentity{"PULSE WIDTH MODULATION", 36, 36, 0};

ZNTWordPolicy pwmPolicy()
{
    return kal::analog::ValuePolicy(1, 1, true);
}

} // namespace

CZNTFuncPWM::CZNTFuncPWM() : CZNTAnalogBlock(pwmPolicy(), 2, kPwmIdentity)
{
    mf_Init();
}

CZNTFuncPWM::CZNTFuncPWM(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, pwmPolicy(), 2, kPwmIdentity)
{
    mf_Init();
    mf_CreatePins();
}

void CZNTFuncPWM::mf_Init()
{
    mui_Period = 10;
    // Set before the text is built at the end, which shows both periods and the duty.
    mui_CurrentPeriod = 0;
    mf_ClearInputs();
    mf_SetReferableValues({_paramInfo{3, "Period", 0, -1}, _paramInfo{4, "CurPeriod", 0, -1}});
    mf_PrepareMonitorStr(0);
}

void CZNTFuncPWM::mf_CreatePins()
{
    mf_CreatePinsFrom(kPwmPins);
}

void CZNTFuncPWM::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeInput(ar, 1);
    if (ar.IsStoring()) {
        ar << mui_Period;
    } else {
        // Both the duty and the period are in the text, so it is rebuilt after the last read.
        ar >> mui_Period;
        mf_PrepareMonitorStr(0);
    }
}

// With period 10, current period 3 and a constant duty, the first line ends in 3/10 on screen and
// in ### /10 in print; the second gives the duty with a percent sign. A wired duty shows its
// source, a colon and the value instead.
void CZNTFuncPWM::mf_PrepareMonitorStr(int printing)
{
    const _compareInput& duty = *mfs_GetInput(1);
    const bool constant = duty.mi_SourceNo == 0;
    const QString period = LoadString(61833);
    const QString current = printing != 0 ? QStringLiteral("###") : QString::number(mui_CurrentPeriod.load());
    // The printed form of a constant duty keeps a blank before the slash.
    const QString cycle = printing != 0 && constant ? current + QStringLiteral(" /") : current + QLatin1Char('/');
    QString text = period + QLatin1Char(' ') + cycle + QString::number(mui_Period) + QStringLiteral("\n ");
    if (constant)
        text += LoadString(61849) + QLatin1Char(' ') + mfC_ValueText(1) + QLatin1Char('%');
    else
        text += mfC_DeviceText(1) + QLatin1Char(':') + mfC_ValueText(1);
    mf_SetMonitorText(text);
}

QString CZNTFuncPWM::mfC_ParamText() const
{
    return LoadString(61833) + QStringLiteral("\n###/") + QString::number(mui_Period) + QLatin1Char('\n')
        + LoadString(61849) + QStringLiteral("  ") + mfC_ParamValueText(1);
}
