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
    mf_PrepareMonitorStr(0);
}

void CZNTFuncSetReset::mf_CreatePins()
{
    CreatePinsFromTable(this, kSetResetPins);
}

void CZNTFuncSetReset::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    const bool withRetentive = RecordHoldsSecondSeriesFields();
    if (ar.IsStoring()) {
        ar << qint32(mi_Priority);
        if (withRetentive)
            ar << qint32(mi_Retentive);
        return;
    }
    qint32 priority = 1, retentive = 0;
    ar >> priority;
    if (withRetentive)
        ar >> retentive;
    mi_Priority = priority;
    mi_Retentive = retentive;
}

void CZNTFuncSetReset::mf_PrepareMonitorStr(int)
{
    if (mi_Priority == 0)
        mC_MonitorText = Format("%s", Utf8(61844).constData());
    else if (mi_Priority == 1)
        mC_MonitorText = Format("%s", Utf8(61845).constData());
}

void CZNTFuncSetReset::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncSetReset*>(other)) {
        mi_Priority = o->mi_Priority;
        mi_Retentive = o->mi_Retentive;
    }
}

void CZNTFuncSetReset::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ZNTSourceValues v;
    if (ReadWiz(item, v, 1))
        mi_Priority = int(v.values[0]);
}

void CZNTFuncSetReset::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTSourceValues v;
    if (!ReadMid(item, v, 2))
        return;
    mi_Priority = int(v.values[0]);
    if (IsSecondSeriesType())
        mi_Retentive = int(v.values[1]);
}

bool CZNTFuncSetReset::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncSetReset*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && mi_Priority == o->mi_Priority
        && mi_Retentive == o->mi_Retentive;
}

void CZNTFuncSetReset::mf_SetParams(const ZNTBlockParams& params)
{
    if (params.values.size() < 2)
        return;
    mi_Priority = int(params.values[0]);
    mi_Retentive = int(params.values[1]);
}

void CZNTFuncSetReset::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2006;
    rules.skipUnchanged = true;
    RunOwnParamEdit(this, rules);
}
