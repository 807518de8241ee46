/*
 * Keeps two separate pairs of set values, hours with minutes and minutes with seconds, and a mode
 * that picks the pair in use. Copying, comparing and editing go through the ParamFields table.
 * Decoded items are read by hand because the mode decides which pair receives the two numbers, and
 * Serialize because some records lack the mode and the second pair. The series of the controller
 * also matters: it can overrule the mode in the display and it selects the dialog.
 */
#include "blocks/logic/rettimer.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/timerpins.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncRetTimer, CZNTBlockItem, 0)

CZNTFuncRetTimer::CZNTFuncRetTimer()
{
    SetLogicBlockIdentity(this, "RETENTIVE TIMER", 1);
    mf_Init();
}

CZNTFuncRetTimer::CZNTFuncRetTimer(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "RETENTIVE TIMER", blockNo);
    mf_CreatePins();
    mf_Init();
}

// Both pairs start at 1:0 and mode 0 makes hours and minutes the active one.
void CZNTFuncRetTimer::mf_Init()
{
    mui_Hour = 1;
    mui_Minute = 0;
    mui_CurFirst = mui_CurSecond = 0;
    mui_Minute2 = 1;
    mui_Second = 0;
    mi_Mode = 0;
    // Must follow the assignments above, since the text is built from them. With mode 0 the series
    // is not asked for, as the test of the mode comes first.
    mf_PrepareMonitorStr(0);
    mC_ParamInfo = {{4, "SetHour", 0, -1}, {5, "CurHour", 0, -1}, {6, "SetMinute", 0, -1}, {7, "CurMinute", 0, -1}};
}

// Renames the value entries after a change of mode. The numbers 4 to 7 stay with their positions
// and only the meaning moves: number 6 is SetMinute in mode 0 and SetSecond otherwise.
void CZNTFuncRetTimer::mf_NameValuesForMode()
{
    static const char* const hm[] = {"SetHour", "CurHour", "SetMinute", "CurMinute"};
    static const char* const ms[] = {"SetMinute", "CurMinute", "SetSecond", "CurSecond"};
    for (int i = 0; i < 4 && i < mC_ParamInfo.size(); ++i) {
        mC_ParamInfo[i].mi_ValueNo = 4 + i;
        mC_ParamInfo[i].mC_Name = mi_Mode == 0 ? hm[i] : ms[i];
    }
}

void CZNTFuncRetTimer::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncRetTimer::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // Asked once for both directions, so that storing and loading agree on whether the mode and
    // the second pair follow the first two numbers.
    const bool withMode = RecordHoldsSecondSeriesFields(ar);
    if (ar.IsStoring()) {
        ar << quint32(mui_Hour) << quint32(mui_Minute);
        if (withMode)
            ar << qint32(mi_Mode) << quint32(mui_Minute2) << quint32(mui_Second);
        return;
    }
    // These starting values stand in for fields the record does not hold: mode 0 and a
    // minutes:seconds pair of 1:0, as in mf_Init.
    quint32 hour = 0, minute = 0, minute2 = 1, second = 0;
    qint32 mode = 0;
    ar >> hour >> minute;
    if (withMode)
        ar >> mode >> minute2 >> second;
    mui_Hour = hour;
    mui_Minute = minute;
    mi_Mode = mode;
    mui_Minute2 = minute2;
    mui_Second = second;
}

void CZNTFuncRetTimer::mf_PrepareMonitorStr(int printing)
{
    // The first series always runs the hours:minutes pair, whatever the mode
    // says, so that pair is the one shown there.
    const bool minSec = mi_Mode == 1 && IsSecondSeries(this);
    const unsigned first = minSec ? mui_Minute2 : mui_Hour;
    const unsigned second = minSec ? mui_Second : mui_Minute;
    // Printed text gives the set time without the live values. This case comes before the check of
    // the mode, so printing yields a text for every mode.
    if (printing) {
        mC_MonitorText = Format("%s/%u:%u", Utf8(61843).constData(), first, second);
        return;
    }
    if (mi_Mode != 0 && mi_Mode != 1) {
        mC_MonitorText.clear();
        return;
    }
    // Live time first, set time after the slash: 2 minutes 10 seconds out of 5 minutes 30 seconds
    // reads "2:10/5:30". Numbers are not padded with zeros.
    mC_MonitorText = Format("%s\n %u:%u/%u:%u", Utf8(minSec ? 61842 : 61841).constData(), mui_CurFirst.load(), mui_CurSecond.load(),
                            first, second);
}

ZNTParamFields<CZNTFuncRetTimer> CZNTFuncRetTimer::ParamFields()
{
    using F = ZNTParamField<CZNTFuncRetTimer>;
    // Only the hours:minutes pair is compared: the first series runs no other.
    static const F fields[] = {
        {"Hour", &CZNTFuncRetTimer::mui_Hour, InDialog | Copied | Compared},
        {"Minute", &CZNTFuncRetTimer::mui_Minute, InDialog | Copied | Compared},
        {"Minute2", &CZNTFuncRetTimer::mui_Minute2, InDialog | Copied},
        {"Second", &CZNTFuncRetTimer::mui_Second, InDialog | Copied},
        {"Mode", &CZNTFuncRetTimer::mi_Mode, InDialog | Copied},
        {"CurFirst", &CZNTFuncRetTimer::mui_CurFirst, Copied},
        {"CurSecond", &CZNTFuncRetTimer::mui_CurSecond, Copied},
    };
    return fields;
}

void CZNTFuncRetTimer::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncRetTimer*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncRetTimer::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTSourceValues v;
    // Three values are needed, the pair and the mode. If they cannot be read, the mode and both
    // pairs keep what they had.
    if (!ReadMid(*this, item, v, 3))
        return;
    mi_Mode = int(v.values[2]);
    // The same numbers mean different times: 5, 30 with mode 1 is 5 minutes 30 seconds, with mode
    // 0 it is 5 hours 30 minutes. The pair not chosen stays untouched.
    if (mi_Mode != 0) {
        mui_Minute2 = unsigned(v.values[0]);
        mui_Second = unsigned(v.values[1]);
    } else {
        mui_Hour = unsigned(v.values[0]);
        mui_Minute = unsigned(v.values[1]);
    }
}

bool CZNTFuncRetTimer::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncRetTimer*>(other);
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

ZNTBlockParams CZNTFuncRetTimer::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncRetTimer::mf_SetParams(const ZNTBlockParams& params)
{
    // Remembered before SetParamFields overwrites it, so the value names are redone only when the
    // mode really changes.
    const int mode = mi_Mode;
    SetParamFields(*this, params, ParamFields());
    if (mi_Mode != mode)
        mf_NameValuesForMode();
}

void CZNTFuncRetTimer::OnLButtonDblClk(unsigned)
{
    const bool series2 = IsSecondSeries(this);
    ZNTParamEditRules rules;
    rules.dialogId = series2 ? 2081 : 1300;
    RunOwnParamEdit(this, rules);
}
