/*
 * Keeps one setting, the option, and hands most work on it to shared helpers driven by the table
 * from ParamFields: copying, comparing, dialog editing and reading from wizard or decoded items.
 * Serialize moves the option by hand, and mf_PrepareMonitorStr turns it into display text.
 * Copying, importing and serializing run the base class part first and then add the option.
 */
#include "blocks/logic/pulse.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncPulse, CZNTBlockItem, 0)

namespace {
// Both pins sit at half height: y 18 in the 36 by 36 block made by the second constructor.
constexpr ZNTPinLayout kPulsePins[] = {{0, 18, 0, PIN_BIT_IN}, {36, 18, 1, PIN_BIT_OUT}};
} // namespace

CZNTFuncPulse::CZNTFuncPulse()
{
    SetLogicBlockIdentity(this, "PULSE", 1);
    mf_PrepareMonitorStr(0);
}

CZNTFuncPulse::CZNTFuncPulse(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "PULSE", blockNo);
    // Pins are made here and not in the default constructor, which has no document to make them
    // for.
    mf_CreatePins();
    mf_PrepareMonitorStr(0);
}

void CZNTFuncPulse::mf_CreatePins()
{
    CreatePinsFromTable(this, kPulsePins);
}

void CZNTFuncPulse::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // The option travels as a 32-bit integer whatever the width of int, and loading has to read
    // that same type.
    if (ar.IsStoring()) {
        ar << qint32(mi_Option);
        return;
    }
    qint32 option = 1;
    ar >> option;
    mi_Option = option;
}

void CZNTFuncPulse::mf_PrepareMonitorStr(int)
{
    // Option 2 joins both texts, one per line. A value outside 0 to 2 leaves the earlier text in
    // place.
    if (mi_Option == 0)
        mC_MonitorText = Format("%s", Utf8(61839).constData());
    else if (mi_Option == 1)
        mC_MonitorText = Format("%s", Utf8(61840).constData());
    else if (mi_Option == 2)
        mC_MonitorText = Format("%s\n%s", Utf8(61839).constData(), Utf8(61840).constData());
}

ZNTParamFields<CZNTFuncPulse> CZNTFuncPulse::ParamFields()
{
    using F = ZNTParamField<CZNTFuncPulse>;
    static const F fields[] = {
        {"Option", &CZNTFuncPulse::mi_Option, InDialog | Copied | Compared | FromDecoded | FromWizard},
    };
    return fields;
}

void CZNTFuncPulse::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncPulse*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncPulse::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncPulse::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncPulse::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    // Another block type gives a null cast, which ends the comparison before the base part and the
    // fields are looked at.
    const auto* o = dynamic_cast<const CZNTFuncPulse*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncPulse::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncPulse::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncPulse::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2022;
    rules.skipUnchanged = true;
    RunOwnParamEdit(this, rules);
}
