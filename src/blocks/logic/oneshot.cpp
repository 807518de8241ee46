/*
 * Keeps a one-shot timer's set time, option, unit and running value, and shows them in its monitor
 * text. One field table drives copying, comparing, dialog parameters and the reading of decoded
 * and wizard items, while Serialize lists its fields by hand. A double click hands the block to
 * the shared parameter-editing flow, which works on the same table.
 */
#include "blocks/logic/oneshot.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/timerpins.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncOneShot, CZNTBlockItem, 0)

CZNTFuncOneShot::CZNTFuncOneShot()
{
    SetLogicBlockIdentity(this, "ONE SHOT", 1);
    mf_InitParams();
}

CZNTFuncOneShot::CZNTFuncOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "ONE SHOT", blockNo);
    mf_CreatePins();
    mf_InitParams();
}

void CZNTFuncOneShot::mf_InitParams()
{
    mui_OneShot = 1;
    mi_Option = 0;
    mi_Current = 0;
    mi_TimeUnit = 2;
    mC_ParamInfo = {{4, "SetOneShot", 0, -1}, {5, "CurOneShot", 0, -1}};
    // The text is built from the time and unit set above, so this stays the last step.
    mf_PrepareMonitorStr(0);
}

void CZNTFuncOneShot::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncOneShot::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Storing and loading ask the same question, so the unit is read exactly when it was written;
    // otherwise everything behind it in the stream would shift.
    const bool withUnit = RecordHoldsSecondSeriesFields(ar);
    if (ar.IsStoring()) {
        ar << quint32(mui_OneShot) << qint32(mi_Option);
        if (withUnit)
            ar << qint32(mi_TimeUnit);
        return;
    }
    quint32 time = 0;
    // A record without a unit leaves 2 here, which is 100 ms in the first coding.
    qint32 option = 0, unit = 2;
    ar >> time >> option;
    if (withUnit)
        ar >> unit;
    mui_OneShot = time;
    mi_Option = option;
    mi_TimeUnit = unit;
}

void CZNTFuncOneShot::mf_PrepareMonitorStr(int printing)
{
    const QByteArray title = Utf8(61851);
    const char* unit = TimerUnitLabel(this, unsigned(mi_TimeUnit));
    // With time 20, current value 5 and unit 2, the second line reads 5/20 on screen and ###/20 in
    // print, where a running value has no meaning.
    mC_MonitorText = printing == 0 ? Format("%s(%s):\n%u/%u", title.constData(), unit, unsigned(mi_Current.load()), mui_OneShot)
                                   : Format("%s(%s):\n###/%u", title.constData(), unit, mui_OneShot);
}

QByteArray CZNTFuncOneShot::mfC_GetParamString() const
{
    return Format("%s:\n###/%u\n", Utf8(61851).constData(), mui_OneShot) + "OutputClearCond:\n"
        + (mi_Option == 0 ? "None" : "When Input is OFF");
}

ZNTParamFields<CZNTFuncOneShot> CZNTFuncOneShot::ParamFields()
{
    using F = ZNTParamField<CZNTFuncOneShot>;
    constexpr unsigned setting = InDialog | Copied | Compared | FromDecoded | FromWizard;
    // The order of the entries is the order of the values: time, option, unit. A wizard item needs
    // two values. A decoded object needs three in both series, though the first series then drops
    // the third. The running value is copied but not compared, so two timers that differ only in
    // it are equal.
    static const F fields[] = {
        {"OneShot", &CZNTFuncOneShot::mui_OneShot, setting, 11},
        {"Option", &CZNTFuncOneShot::mi_Option, setting},
        {"TimeUnit", &CZNTFuncOneShot::mi_TimeUnit, InDialog | Copied | Compared | FromDecoded | DecodedSecondSeriesOnly},
        {"CurOneShot", &CZNTFuncOneShot::mi_Current, Copied, 2},
    };
    return fields;
}

void CZNTFuncOneShot::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A block of another kind hands over only the base part.
    if (const auto* o = dynamic_cast<const CZNTFuncOneShot*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncOneShot::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    // When the read fails, the timer's own fields keep their values; the base part has been taken
    // by then.
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncOneShot::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncOneShot::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    // The cast gives null for a null pointer or another kind of block, and both count as unequal.
    const auto* o = dynamic_cast<const CZNTFuncOneShot*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncOneShot::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncOneShot::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncOneShot::OnLButtonDblClk(unsigned)
{
    RunOwnParamEdit(this, SeriesTimerEditRules(this, 2015, 1422, 3));
}
