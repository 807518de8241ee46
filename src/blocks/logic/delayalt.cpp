/*
 * Implements the delayed alternate timer with one set delay, its time unit and the current delay
 * that monitoring supplies. Set delay and unit are saved; the current delay exists in memory
 * alone. ParamFields describes the fields once, and the copy, compare, decode and dialog methods
 * pass that table to shared helpers after the base class has done its part.
 */
#include "blocks/logic/delayalt.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/timerpins.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncDelayAlt, CZNTBlockItem, 0)

CZNTFuncDelayAlt::CZNTFuncDelayAlt()
{
    // Pins are not created here; the constructor with a position makes them.
    SetLogicBlockIdentity(this, "DELAYED ALTERNATE", 1);
    mf_InitParams();
}

CZNTFuncDelayAlt::CZNTFuncDelayAlt(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "DELAYED ALTERNATE", blockNo);
    mf_CreatePins();
    mf_InitParams();
}

void CZNTFuncDelayAlt::mf_InitParams()
{
    // A new block starts with a delay of 1 in unit 1, the same unit that Serialize uses as its
    // starting value when loading.
    mui_DelayTime = 1;
    mi_TimeUnit = 1;
    mui_CurDelay = 0;
    mC_ParamInfo = {{4, "Delay", 0, -1}, {5, "CurDelay", 0, -1}};
}

void CZNTFuncDelayAlt::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncDelayAlt::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        // The unit is written in every record, with no test of the archive as the on/off delay
        // timer has. Order and types must match the reading below: first the unsigned delay, then
        // the signed unit.
        ar << quint32(mui_DelayTime) << qint32(mi_TimeUnit);
        return;
    }
    quint32 delay = 0;
    qint32 unit = 1;
    ar >> delay >> unit;
    mui_DelayTime = delay;
    mi_TimeUnit = unit;
}

void CZNTFuncDelayAlt::mf_PrepareMonitorStr(int printing)
{
    const QByteArray label = Utf8(61877);
    const char* unit = UnitLabelOf012(mi_TimeUnit);
    // For a set delay of 20 and a current delay of 7 the second line reads "7/20", or "###/20"
    // when printing is 1. load() takes the plain number out of the atomic, which Format needs as
    // its argument.
    mC_MonitorText = printing == 1 ? Format("%s(%s) :\n###/%u", label.constData(), unit, mui_DelayTime)
                                   : Format("%s(%s) :\n%u/%u", label.constData(), unit, mui_CurDelay.load(), mui_DelayTime);
}

QByteArray CZNTFuncDelayAlt::mfC_GetParamString() const
{
    // Gives the set delay without its unit, and "###" in place of the current value.
    return Format("%s :\n###/%u", Utf8(61877).constData(), mui_DelayTime);
}

ZNTParamFields<CZNTFuncDelayAlt> CZNTFuncDelayAlt::ParamFields()
{
    using F = ZNTParamField<CZNTFuncDelayAlt>;
    // No row carries FromWizard, and the class has no wizard copy of its own. CurDelay is copied
    // but left out of the comparison, so a running timer can equal a stopped one.
    static const F fields[] = {
        {"DelayTime", &CZNTFuncDelayAlt::mui_DelayTime, InDialog | Copied | Compared | FromDecoded, 28},
        {"TimeUnit", &CZNTFuncDelayAlt::mi_TimeUnit, InDialog | FromDecoded},
        {"CurDelay", &CZNTFuncDelayAlt::mui_CurDelay, Copied, 29},
    };
    return fields;
}

void CZNTFuncDelayAlt::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* alt = dynamic_cast<const CZNTFuncDelayAlt*>(other))
        CopyParamFields(*this, *alt, ParamFields());
}

void CZNTFuncDelayAlt::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncDelayAlt::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    // The cast gives null for a null or differently typed block, which makes the result FALSE at
    // once.
    const auto* alt = dynamic_cast<const CZNTFuncDelayAlt*>(other);
    return alt && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *alt, ParamFields());
}

void CZNTFuncDelayAlt::mf_SetCurrentValues(const unsigned* delay)
{
    // Null means no new value: the last current delay stays.
    if (delay)
        mui_CurDelay = *delay;
}

void CZNTFuncDelayAlt::mf_GetCurrentValues(unsigned* delay) const
{
    if (delay)
        *delay = mui_CurDelay;
}

ZNTBlockParams CZNTFuncDelayAlt::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncDelayAlt::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncDelayAlt::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2049;
    // The index counts the dialog fields in table order: DelayTime is 0 and TimeUnit is 1.
    // Reordering the rows in ParamFields would open the wrong one for change.
    rules.onlineValues = {0}; // the unit cannot change while a program runs
    RunOwnParamEdit(this, rules);
}
