/*
 * Implements the counter block with its set count, which is saved, and its current count, which
 * lives in memory while monitoring updates it. The table in ParamFields says which field takes
 * part in copying, comparing, decoding, the wizard and the dialog, and the methods for these hand
 * the work to shared helpers. A new parameter therefore needs a table row and its own place in
 * Serialize.
 */
#include "blocks/logic/counter.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/timerpins.h"
#include "platform/codepage.h"
#include "platform/strings.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncCounter, CZNTBlockItem, 0)

CZNTFuncCounter::CZNTFuncCounter()
{
    // This constructor creates no pins; the one with a position does.
    SetLogicBlockIdentity(this, "COUNTER", 1);
    mf_InitParams();
}

CZNTFuncCounter::CZNTFuncCounter(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "COUNTER", blockNo);
    mf_CreatePins();
    mf_InitParams();
}

void CZNTFuncCounter::mf_InitParams()
{
    mui_Count = 1;
    mi_CurCount = 0;
    mC_ParamInfo = {{4, "Count", 0, -1}, {5, "CurCount", 0, -1}};
    // Comes last because the text is formatted from the counts set above.
    mf_PrepareMonitorStr(0);
}

void CZNTFuncCounter::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncCounter::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        // The current count is not written. The 32-bit type fixes the size in the record, and
        // loading has to read the same type at the same place, after the base part.
        ar << quint32(mui_Count);
        return;
    }
    quint32 count = 1;
    ar >> count;
    mui_Count = count;
}

void CZNTFuncCounter::mf_PrepareMonitorStr(int printing)
{
    using kal::platform::LoadString;
    // With set count 10 and current count 3, mode 0 puts 3 and then 10 into its text; other modes
    // insert just the 10.
    const QString text = printing == 0 ? LoadString(61883).arg(mi_CurCount.load()).arg(mui_Count)
                                       : LoadString(61884).arg(mui_Count);
    mC_MonitorText = kal::platform::toCp1251(text);
}

QByteArray CZNTFuncCounter::mfC_GetParamString() const
{
    return kal::platform::toCp1251(kal::platform::LoadString(61884).arg(mui_Count));
}

ZNTParamFields<CZNTFuncCounter> CZNTFuncCounter::ParamFields()
{
    using F = ZNTParamField<CZNTFuncCounter>;
    // CurCount is copied but not compared, so two counters that differ only in their running count
    // are equal.
    static const F fields[] = {
        {"Count", &CZNTFuncCounter::mui_Count, InDialog | Copied | Compared | FromDecoded | FromWizard, 15},
        {"CurCount", &CZNTFuncCounter::mi_CurCount, Copied, 6},
    };
    return fields;
}

void CZNTFuncCounter::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A block of another type passes on its base part alone.
    if (const auto* o = dynamic_cast<const CZNTFuncCounter*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncCounter::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncCounter::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncCounter::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncCounter*>(other);
    // A null or differently typed block fails the cast and ends the comparison before the base
    // class sees it.
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncCounter::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncCounter::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncCounter::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2017;
    RunOwnParamEdit(this, rules);
}
