/*
 * Holds two thresholds, a time unit and two live values, and connects them to the shared block
 * helpers. The flags in the ParamFields table decide which field takes part in copying, comparing,
 * importing and the dialog. Serialize writes the thresholds and the unit but not the live values,
 * which come from monitoring. Two text builders serve display: one with the live values, one with
 * the thresholds alone.
 */
#include "blocks/logic/randomoneshot.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncRandomOneShot, CZNTBlockItem, 0)

namespace {
// The row index is the pin number: inputs 0 and 1 on the left edge, bit output 2 and word output 3
// on the right. Reordering the rows would renumber the pins.
constexpr ZNTPinLayout kRandomOneShotPins[] = {
    {0, 12, 0, PIN_BIT_IN}, {0, 24, 0, PIN_BIT_IN2}, {36, 18, 1, PIN_BIT_OUT}, {36, 4, 1, PIN_WORD_OUT}};
} // namespace

CZNTFuncRandomOneShot::CZNTFuncRandomOneShot()
{
    SetLogicBlockIdentity(this, "RANDOM ONE SHOT", 1);
    mf_InitParams();
}

CZNTFuncRandomOneShot::CZNTFuncRandomOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc)
    : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "RANDOM ONE SHOT", blockNo);
    mf_CreatePins();
    mf_InitParams();
}

// Both constructors end here, so a new block starts with the same thresholds, unit and cleared
// live values. The two names listed last also appear in ParamFields.
void CZNTFuncRandomOneShot::mf_InitParams()
{
    mui_Upper = 1;
    mui_Lower = 1;
    mi_TimeUnit = 1;
    mi_Current = 0;
    mi_Drawn = 0;
    mC_ParamInfo = {{6, "RandOneShot", 0, -1}, {7, "CurRandOneShot", 0, -1}};
}

void CZNTFuncRandomOneShot::mf_CreatePins()
{
    CreatePinsFromTable(this, kRandomOneShotPins);
}

void CZNTFuncRandomOneShot::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Upper, lower and unit form a fixed sequence that loading must repeat. Loading leaves
    // mi_Current and mi_Drawn as they are.
    if (ar.IsStoring()) {
        ar << quint32(mui_Upper) << quint32(mui_Lower) << qint32(mi_TimeUnit);
        return;
    }
    quint32 upper = 0, lower = 0;
    qint32 unit = 1;
    ar >> upper >> lower >> unit;
    mui_Upper = upper;
    mui_Lower = lower;
    mi_TimeUnit = unit;
}

void CZNTFuncRandomOneShot::mf_PrepareMonitorStr(int)
{
    // The atomics are loaded into plain unsigned values to fit %u. With a current value of 1 and a
    // drawn time of 3 the last line reads "1/3".
    mC_MonitorText = Format("%s %u\n%s %u\n%s(%s) :\n %u/%u ", Utf8(61846).constData(), mui_Upper, Utf8(61847).constData(),
                            mui_Lower, Utf8(61848).constData(), UnitLabelOf012(mi_TimeUnit), unsigned(mi_Current.load()),
                            unsigned(mi_Drawn.load()));
}

QByteArray CZNTFuncRandomOneShot::mfC_GetParamString() const
{
    // Thresholds only: neither the unit nor a live value enters this text, so monitoring does not
    // change it.
    return Format("%s %u\n%s %u", Utf8(61835).constData(), mui_Upper, Utf8(61836).constData(), mui_Lower);
}

ZNTParamFields<CZNTFuncRandomOneShot> CZNTFuncRandomOneShot::ParamFields()
{
    using F = ZNTParamField<CZNTFuncRandomOneShot>;
    // The flag set shared by the two thresholds. The other rows spell out their own flags, down to
    // 0 for the drawn time.
    constexpr unsigned setting = InDialog | Copied | Compared | FromDecoded | FromWizard;
    static const F fields[] = {
        {"UpperThreshold", &CZNTFuncRandomOneShot::mui_Upper, setting},
        {"LowerThreshold", &CZNTFuncRandomOneShot::mui_Lower, setting},
        {"TimeUnit", &CZNTFuncRandomOneShot::mi_TimeUnit, InDialog | FromDecoded},
        {"CurRandOneShot", &CZNTFuncRandomOneShot::mi_Current, Copied, 27},
        {"RandOneShot", &CZNTFuncRandomOneShot::mi_Drawn, 0, 26},
    };
    return fields;
}

void CZNTFuncRandomOneShot::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncRandomOneShot*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncRandomOneShot::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncRandomOneShot::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncRandomOneShot::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    // The cast is tested first in the chain below, so the fields are compared only between two
    // blocks of this type.
    const auto* o = dynamic_cast<const CZNTFuncRandomOneShot*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncRandomOneShot::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncRandomOneShot::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncRandomOneShot::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2063;
    // Positions in the parameter list: 0 is the upper and 1 the lower threshold. They follow the
    // order of the rows in ParamFields, so moving a row there means changing them here.
    rules.onlineValues = {0, 1}; // the unit cannot change while a program runs
    RunOwnParamEdit(this, rules);
}
