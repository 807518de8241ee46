/*
 * Holds a gain block's ratio, offset and limits together with its current value, and shows them as
 * a formula line and a value line. Two user actions change it: mf_TestDevice forces the current
 * value, and a double click in an HMI document edits the parameters. Both may involve a second
 * block in the partner document and a write to the controller, so the order of local change,
 * controller write and partner update matters. After a new value, ms_RefreshReaders brings the
 * blocks that read it up to date.
 */
#include "blocks/analog/gain.h"

#include "blocks/analog/analogpolicies.h"
#include "kinds/typecodes.h"
#include "model/pin.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/wordedit.h"
#include "blocks/logic/onlinechange.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/onlineservices.h"
#include "model/services.h"
#include "platform/archive.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

#include <array>
#include <cstdlib>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncGain, CZNTAnalogBlock, 0)

namespace {

constexpr std::array<ZNTArithPin, 3> kGainPins{{
    {0, 9, 0, PIN_BIT_IN},
    {0, 27, 0, PIN_WORD_IN},
    {36, 18, 1, PIN_WORD_OUT},
}};

const CZNTAnalogBlock::Identity kGainIdentity{"GAIN", 36, 36, 1};

} // namespace

CZNTFuncGain::CZNTFuncGain() : CZNTAnalogBlock(kal::analog::ComparePolicy(1), 2, kGainIdentity)
{
    mf_Init();
}

CZNTFuncGain::CZNTFuncGain(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::ComparePolicy(1), 2, kGainIdentity)
{
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncGain::mf_Init()
{
    // The defaults pass the input through unchanged: ratio 1/1, offset 0, and limits spanning the
    // signed 16-bit range.
    mf_SetParams(1, 1, 0, 32767, -32768);
    mi_CurrentValue = 0;
    mf_ClearInputs();
    mf_SetReferableValues({_paramInfo{9, "Gain Analog Val", 0, -1}});
    mf_PrepareMonitorStr(0);
}

void CZNTFuncGain::mf_SetParams(int numerator, int denominator, int offset, int upper, int lower)
{
    mi_Numerator = numerator;
    mi_Denominator = denominator;
    mi_Offset = offset;
    mi_Upper = upper;
    mi_Lower = lower;
}

void CZNTFuncGain::mf_CreatePins()
{
    mf_CreatePinsFrom(kGainPins);
}

// The current value is not part of the record, so loading leaves it as it was and the text is
// rebuilt around it.
void CZNTFuncGain::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mi_Numerator << mi_Denominator << mi_Offset << mi_Upper << mi_Lower;
    } else {
        ar >> mi_Numerator >> mi_Denominator >> mi_Offset >> mi_Upper >> mi_Lower;
        mf_PrepareMonitorStr(0);
    }
}

// Changes this block and its text only; the callers refresh the reading blocks and the views
// themselves.
void CZNTFuncGain::mf_SetAnalogValue(int value)
{
    mi_CurrentValue = value;
    mf_PrepareMonitorStr(0);
}

QString CZNTFuncGain::mfC_FormulaLine(int numerator, int denominator, int offset)
{
    const QString label = LoadString(61832).toLower();
    // With a zero numerator the input has no effect, so only the offset is shown.
    if (numerator == 0)
        return QString::asprintf("%s %d", qPrintable(label), offset);
    // The ratio is positive when both signs agree, so -3 and -2 print as (3/2)x. Numerator -3,
    // denominator 2 and offset -5 give the label followed by "-(3/2)x - 5".
    const bool positive = (numerator < 0) == (denominator < 0);
    const int a = std::abs(numerator), b = std::abs(denominator);
    // A denominator of 1 or -1 drops the fraction: 4 and 1 print as "4 x".
    QString line = b == 1 ? QString::asprintf(positive ? "%s %d x" : "%s -%d x", qPrintable(label), a)
                          : QString::asprintf(positive ? "%s (%d/%d)x" : "%s -(%d/%d)x", qPrintable(label), a, b);
    if (offset < 0)
        line += QString::asprintf(" - %d", std::abs(offset));
    else if (offset > 0)
        line += QString::asprintf(" + %d", offset);
    return line;
}

void CZNTFuncGain::mf_PrepareMonitorStr(int printing)
{
    const QString value = printing == 1 ? QStringLiteral("###") : QString::number(mi_CurrentValue);
    mf_SetMonitorText(mfC_FormulaLine(mi_Numerator, mi_Denominator, mi_Offset) + QLatin1Char('\n')
                      + LoadString(61852) + QStringLiteral(" = ") + value);
}

QString CZNTFuncGain::mfC_ParamText() const
{
    return mfC_FormulaLine(mi_Numerator, mi_Denominator, mi_Offset);
}

void CZNTFuncGain::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* same = dynamic_cast<const CZNTFuncGain*>(other)) {
        mf_SetParams(same->mi_Numerator, same->mi_Denominator, same->mi_Offset, same->mi_Upper, same->mi_Lower);
        // The copy takes over the current value as well, although mfb_IsEqual does not compare it.
        mi_CurrentValue = same->mi_CurrentValue;
    }
}

bool CZNTFuncGain::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* same = dynamic_cast<const CZNTFuncGain*>(other);
    // Ratios are compared field by field, so 1/2 and 2/4 count as different.
    return same && CZNTBlockItem::mfb_IsEqual(other, flag) && same->mi_Numerator == mi_Numerator
        && same->mi_Denominator == mi_Denominator && same->mi_Offset == mi_Offset && same->mi_Upper == mi_Upper
        && same->mi_Lower == mi_Lower;
}

void CZNTFuncGain::mf_TestDevice()
{
    if (kal::logic::RefusedForWriteProtection(this) || !mp_Doc)
        return;
    // In the schematic window the value goes through the block's FBD twin.
    CZNTBlockItem* target = this;
    if (mp_Doc->IsA() == TypeCode::HmiDoc) {
        CZNTDoc* fbd = mp_Doc->mfpC_GetPartnerDoc();
        // The twin is found by device letter and number. A missing partner document and a missing
        // twin end in the same error message.
        target = fbd ? fbd->mfpC_GetBlockItem(mui_DeviceLetter, mui_DeviceNo) : nullptr;
        if (!target) {
            kal::model::ShowError(13215);
            return;
        }
    }
    // The analog value dialog, as for an analog input signal.
    CZNTAnalogValueServices* analog = mp_Doc->mfr_Services().mp_AnalogValue;
    if (!kal::platform::RequireService(analog, "analog value dialog"))
        return;
    // A local copy, so that cancelling the dialog leaves the block's value alone.
    int value = mi_CurrentValue;
    if (!analog->mfb_AskAnalogValue(this, value))
        return;
    // The dialog behind CZNTAnalogValueUi has already set the value on this block. After a refused
    // write this block therefore shows the entered value, while a separate twin has not been given
    // it.
    if (!kal::logic::ChangeCurValInCntr(target, 7, value))
        return;
    mf_SetAnalogValue(value);
    if (target != this)
        target->mf_SetAnalogValue(value);
    // The readers are refreshed in the target's document, which is the FBD document when the value
    // was entered in the schematic.
    ms_RefreshReaders(target->mfpC_GetDocument());
    mf_InvalidateAllViews();
}

void CZNTFuncGain::ms_RefreshReaders(const CZNTDoc* doc)
{
    // A block type missing from this list is not refreshed after a gain value changes, so a new
    // type that reads one belongs here.
    static const unsigned kWordBlocks[] = {TypeCode::Addition,     TypeCode::Subtraction, TypeCode::Division,
                                           TypeCode::Multiplication, TypeCode::AnalogOutput, TypeCode::PID,
                                           TypeCode::Calculation,    TypeCode::UDCounter,   TypeCode::PWM};
    kal::arith::RefreshWordBlocksUntilSettled(doc, kWordBlocks);
}

void CZNTFuncGain::OnLButtonDblClk(unsigned flags)
{
    // Past this test mp_Doc is known to be set, and the rest relies on that.
    if (!mp_Doc || mp_Doc->IsA() != TypeCode::HmiDoc) {
        CZNTAnalogBlock::OnLButtonDblClk(flags);
        return;
    }
    const ZNTWordDialogRunner runner = kal::arith::FindWordDialog(IsA());
    if (!kal::platform::RequireService(runner ? &runner : nullptr, "gain dialog"))
        return;
    ZNTWordEditState state;
    mf_FillEditState(state);
    // Taken before the new parameters are applied, so that a refused write can be undone.
    const std::vector<qint32> before = mfC_GetOwnParams();
    if (!runner(this, state))
        return;
    mf_SetOwnParams(state.mi_Params);
    // Outside edit mode the block and its partner take the parameters first and the controller is
    // asked next. On a refusal both go back to the old ones, and the return skips the comment
    // settings and the modified flag.
    if (!mfb_IsEditMode()) {
        mf_UpdatePartnerItem(0);
        if (!kal::logic::ChangeParamInCntr(this)) {
            mf_SetOwnParams(before);
            mf_UpdatePartnerItem(0);
            return;
        }
    }
    mf_SetCommentInfo(state.mC_Comment.mC_Comment, state.mC_Comment.mb_ShowComment, state.mC_Comment.mb_ShowSigNum,
                      state.mC_Comment.mb_ShowMonitor);
    mf_PrepareMonitorStr(0);
    // Repeated because the comment settings and the text changed after the first update; in edit
    // mode this is the only one.
    mf_UpdatePartnerItem(0);
    mf_InvalidateAllViews();
    mp_Doc->SetModifiedFlag();
}
