/*
 * Implements the on/off delay timer: two set delays with a shared time unit, and two current
 * values that monitoring supplies. The table in ParamFields drives copying, comparing, decoding,
 * the wizard and the dialog through shared helpers. The logical icon name is derived from the two
 * set delays and stands outside that table and the saved record, so loading and decoding work it
 * out again and copying transfers it separately. Drawing borrows this name for the moment the
 * picture is painted.
 */
#include "blocks/logic/delay.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "blocks/logic/timerpins.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncDelay, CZNTBlockItem, 0)

CZNTFuncDelay::CZNTFuncDelay()
{
    SetLogicBlockIdentity(this, "DELAY", 1);
    mf_InitParams();
}

CZNTFuncDelay::CZNTFuncDelay(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "DELAY", blockNo);
    mf_InitParams();
    mf_CreatePins();
}

void CZNTFuncDelay::mf_InitParams()
{
    mui_OnDelay = 1;
    mui_OffDelay = 1;
    mui_TimeUnit = 2;
    mui_CurOnDelay = 0;
    mui_CurOffDelay = 0;
    // Matches the two delays of 1 set above: with both in use, mf_UpdateIconName picks the same
    // name.
    mC_LogicalName = "DELAY";
    mC_ParamInfo = {{4, "SetOnDelay", 0, -1}, {5, "CurOnDelay", 0, -1}, {6, "SetOffDelay", 0, -1}, {7, "CurOffDelay", 0, -1}};
    mf_PrepareMonitorStr(0);
}

void CZNTFuncDelay::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncDelay::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // The same test decides for storing and loading whether the record has a unit. If the two
    // sides disagreed, whatever follows in the archive would be read from the wrong place.
    const bool withUnit = RecordHoldsSecondSeriesFields(ar);
    if (ar.IsStoring()) {
        ar << quint32(mui_OnDelay) << quint32(mui_OffDelay);
        if (withUnit)
            ar << quint32(mui_TimeUnit);
        return;
    }
    // A record without a unit leaves the timer at unit 2, the default of a new block.
    quint32 on = 0, off = 0, unit = 2;
    ar >> on >> off;
    if (withUnit)
        ar >> unit;
    mui_OnDelay = on;
    mui_OffDelay = off;
    mui_TimeUnit = unit;
    // The name is not in the record, so it has to follow from the delays just loaded.
    mf_UpdateIconName();
}

void CZNTFuncDelay::mf_DrawIcon(ZNTPaintContext& dc)
{
    // The picture is the one of the delay in use.
    const QByteArray own = mC_IconName;
    // The base class does the drawing, so the member itself is swapped for the call and put back
    // afterwards; the block's own icon name stays unchanged outside this method.
    mC_IconName = mC_LogicalName;
    CZNTBlockItem::mf_DrawIcon(dc);
    mC_IconName = own;
}

// On 5 and off 0 give "ON DELAY", on 0 and off 5 give "OFF DELAY". Two non-zero delays give
// "DELAY", and so do two zeros.
void CZNTFuncDelay::mf_UpdateIconName()
{
    if (mui_OnDelay != 0 && mui_OffDelay == 0)
        mC_LogicalName = "ON DELAY";
    else if (mui_OnDelay == 0 && mui_OffDelay != 0)
        mC_LogicalName = "OFF DELAY";
    else
        mC_LogicalName = "DELAY";
}

void CZNTFuncDelay::mf_PrepareMonitorStr(int printing)
{
    const char* unit = TimerUnitLabel(this, mui_TimeUnit);
    QByteArray on, off;
    // A delay is listed when its set or its current value is non-zero, so a value still running
    // shows even with a set delay of 0. With on 10, current on 3 and both off values 0, the text
    // holds one label and "3/10"; with all four at 0 it is empty. When printing is 1, "###" stands
    // in for the current value.
    if (mui_OnDelay != 0 || mui_CurOnDelay != 0)
        on = printing == 1 ? Format("%s(%s):\n###/%u\n", Utf8(61879).constData(), unit, mui_OnDelay)
                           : Format("%s(%s):\n%u/%u\n", Utf8(61879).constData(), unit, mui_CurOnDelay.load(), mui_OnDelay);
    if (mui_OffDelay != 0 || mui_CurOffDelay != 0)
        off = printing == 1 ? Format("%s(%s):\n###/%u", Utf8(61880).constData(), unit, mui_OffDelay)
                            : Format("%s(%s):\n%u/%u", Utf8(61880).constData(), unit, mui_CurOffDelay.load(), mui_OffDelay);
    // The on part ends with a line break, which puts the off part on its own line.
    mC_MonitorText = on + off;
}

QByteArray CZNTFuncDelay::mfC_GetParamString() const
{
    // Selects the delays as mf_PrepareMonitorStr does, but leaves out the unit and never shows a
    // current value.
    QByteArray on, off;
    if (mui_OnDelay != 0 || mui_CurOnDelay != 0)
        on = Format("%s:\n###/%u\n", Utf8(61881).constData(), mui_OnDelay);
    if (mui_OffDelay != 0 || mui_CurOffDelay != 0)
        off = Format("%s:\n###/%u", Utf8(61882).constData(), mui_OffDelay);
    return on + off;
}

ZNTParamFields<CZNTFuncDelay> CZNTFuncDelay::ParamFields()
{
    using F = ZNTParamField<CZNTFuncDelay>;
    // The flags shared by both set delays. TimeUnit lacks FromWizard, so a wizard block leaves the
    // unit alone, and the current values are copied without being compared.
    constexpr unsigned setting = InDialog | Copied | Compared | FromDecoded | FromWizard;
    static const F fields[] = {
        {"OnDelay", &CZNTFuncDelay::mui_OnDelay, setting, 9},
        {"OffDelay", &CZNTFuncDelay::mui_OffDelay, setting, 10},
        {"TimeUnit", &CZNTFuncDelay::mui_TimeUnit, InDialog | Copied | Compared | FromDecoded | DecodedSecondSeriesOnly},
        {"CurOnDelay", &CZNTFuncDelay::mui_CurOnDelay, Copied, 0},
        {"CurOffDelay", &CZNTFuncDelay::mui_CurOffDelay, Copied, 1},
    };
    return fields;
}

void CZNTFuncDelay::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    const auto* delay = dynamic_cast<const CZNTFuncDelay*>(other);
    if (!delay)
        return;
    CopyParamFields(*this, *delay, ParamFields());
    // The name has no row in the table, so CopyParamFields does not bring it along.
    mC_LogicalName = delay->mC_LogicalName;
}

void CZNTFuncDelay::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncDelay::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
    // Has to follow ReadDecodedFields, which may have changed the delays the name depends on.
    mf_UpdateIconName();
}

bool CZNTFuncDelay::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* delay = dynamic_cast<const CZNTFuncDelay*>(other);
    return delay && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *delay, ParamFields());
}

void CZNTFuncDelay::mf_SetCurrentValues(unsigned onDelay, unsigned offDelay)
{
    mui_CurOnDelay = onDelay;
    mui_CurOffDelay = offDelay;
}

void CZNTFuncDelay::mf_GetCurrentValues(unsigned* onDelay, unsigned* offDelay) const
{
    // Either pointer may be null when the caller wants just one of the values.
    if (onDelay)
        *onDelay = mui_CurOnDelay;
    if (offDelay)
        *offDelay = mui_CurOffDelay;
}

ZNTBlockParams CZNTFuncDelay::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncDelay::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncDelay::OnLButtonDblClk(unsigned)
{
    // The rules are made from this block rather than filled in here, as the counter does for its
    // dialog.
    RunOwnParamEdit(this, SeriesTimerEditRules(this, 2021, 2083, 3));
}
