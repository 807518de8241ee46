/*
 * Holds a priority and a retentive flag and passes them to shared helpers through the ParamFields
 * table, which serves copying, comparing, the dialog and both imports. Serialize handles the two
 * by hand because the retentive flag is present only in some records. The display text depends on
 * the priority alone.
 */
#include "blocks/logic/setreset.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncSetReset, CZNTBlockItem, 0)

namespace {

// The inputs sit at a quarter and three quarters of the block's height of 36, the output at half.
// Both inputs have the same pin type, so only their numbers, 0 and 1, tell them apart.
constexpr ZNTPinLayout kSetResetPins[] = {{0, 9, 0, PIN_BIT_IN}, {0, 27, 0, PIN_BIT_IN}, {36, 18, 1, PIN_BIT_OUT}};

} // namespace

CZNTFuncSetReset::CZNTFuncSetReset()
{
    SetLogicBlockIdentity(this, "SET RESET", 1);
    mf_PrepareMonitorStr(0);
}

CZNTFuncSetReset::CZNTFuncSetReset(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "SET RESET", blockNo);
    mf_CreatePins();
    // Uses the priority's initial value from the class, 1, so a new block has its text at once.
    mf_PrepareMonitorStr(0);
}

void CZNTFuncSetReset::mf_CreatePins()
{
    CreatePinsFromTable(this, kSetResetPins);
}

void CZNTFuncSetReset::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Storing and loading must take the same decision here, or loading would read a number too
    // many or leave one behind.
    const bool withRetentive = RecordHoldsSecondSeriesFields(ar);
    if (ar.IsStoring()) {
        ar << qint32(mi_Priority);
        if (withRetentive)
            ar << qint32(mi_Retentive);
        return;
    }
    // Without a retentive field in the record the output loads as not retentive.
    qint32 priority = 1, retentive = 0;
    ar >> priority;
    if (withRetentive)
        ar >> retentive;
    mi_Priority = priority;
    mi_Retentive = retentive;
}

void CZNTFuncSetReset::mf_PrepareMonitorStr(int)
{
    // Any other priority leaves the earlier text standing.
    if (mi_Priority == 0)
        mC_MonitorText = Format("%s", Utf8(61844).constData());
    else if (mi_Priority == 1)
        mC_MonitorText = Format("%s", Utf8(61845).constData());
}

ZNTParamFields<CZNTFuncSetReset> CZNTFuncSetReset::ParamFields()
{
    using F = ZNTParamField<CZNTFuncSetReset>;
    static const F fields[] = {
        {"Priority", &CZNTFuncSetReset::mi_Priority, InDialog | Copied | Compared | FromDecoded | FromWizard},
        // A wizard item has no retentive output; a decoded one counts only
        // from a controller of the second series.
        {"Retentive", &CZNTFuncSetReset::mi_Retentive, InDialog | Copied | Compared | FromDecoded | DecodedSecondSeriesOnly},
    };
    return fields;
}

void CZNTFuncSetReset::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A block of another type hands over just what the base class copies.
    if (const auto* o = dynamic_cast<const CZNTFuncSetReset*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncSetReset::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncSetReset::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncSetReset::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    // Null for another block type, in which case the result is false without a look at the fields.
    const auto* o = dynamic_cast<const CZNTFuncSetReset*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncSetReset::mf_GetParams() const
{
    // The list follows the rows of ParamFields, priority and then retentive, so their order there
    // is what the dialogs rely on.
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncSetReset::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncSetReset::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2006;
    rules.skipUnchanged = true;
    RunOwnParamEdit(this, rules);
}
