/*
 * Keeps the on time, off time, option and running values of a flicker timer block and turns them
 * into monitor and parameter texts. The table in ParamFields drives copying, comparing, the dialog
 * exchange and reading from wizard and decoded items, so a new setting needs a row there as well
 * as its place in Serialize. The running values are atomics written by the monitoring thread; they
 * are copied with the block but take no part in comparison or storage.
 */
#include "blocks/logic/flicker.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncFlicker, CZNTBlockItem, 0)

namespace {
// One bit input on the left edge, and on the right edge of the 36-wide block a bit output at 18
// and a word output at 4.
constexpr ZNTPinLayout kFlickerPins[] = {{0, 18, 0, PIN_BIT_IN}, {36, 18, 1, PIN_BIT_OUT}, {36, 4, 1, PIN_WORD_OUT}};
} // namespace

CZNTFuncFlicker::CZNTFuncFlicker()
{
    SetLogicBlockIdentity(this, "FLICKER", 1);
    mf_Init();
}

CZNTFuncFlicker::CZNTFuncFlicker(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "FLICKER", blockNo);
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncFlicker::mf_Init()
{
    mui_OnTime = 1;
    mui_OffTime = 1;
    mui_OptionMode = Continuous;
    mui_OptionCount = 1;
    // Assigning to an atomic yields the plain value, so the chain is three separate stores of 0.
    mui_CurOnTime = mui_CurOffTime = mui_CurCount = 0;
    mui_TimeUnit = 2;
    // The text is built from the mode, times and unit, so this call has to follow their
    // assignments.
    mf_PrepareMonitorStr(0);
    mC_ParamInfo = {{3, "OnFlicker", 0, -1},     {4, "CurOnFlicker", 0, -1},     {5, "OffFlicker", 0, -1},
                    {6, "CurOffFlicker", 0, -1}, {7, "Cycle or Time", 0, -1}, {8, "CurCycle or Time", 0, -1}};
}

void CZNTFuncFlicker::mf_CreatePins()
{
    CreatePinsFromTable(this, kFlickerPins);
}

void CZNTFuncFlicker::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // The answer is taken once, after the base part, and governs both directions, so that writing
    // and reading agree on whether the unit is in the record.
    const bool withUnit = RecordHoldsSecondSeriesFields(ar);
    if (ar.IsStoring()) {
        ar << quint32(mui_OnTime) << quint32(mui_OffTime) << quint32(mui_OptionMode) << quint32(mui_OptionCount);
        if (withUnit)
            ar << quint32(mui_TimeUnit);
        return;
    }
    // Unit 2 stands when the record has no unit field. A block with unit 1 stored in such a record
    // therefore comes back with unit 2.
    quint32 on = 0, off = 0, mode = 0, count = 0, unit = 2;
    ar >> on >> off >> mode >> count;
    if (withUnit)
        ar >> unit;
    mui_OnTime = on;
    mui_OffTime = off;
    mui_OptionMode = mode;
    mui_OptionCount = count;
    mui_TimeUnit = unit;
}

void CZNTFuncFlicker::mf_PrepareMonitorStr(int printing)
{
    const char* u = TimerUnitLabel(this, mui_TimeUnit);
    const QByteArray a = Utf8(61853), b = Utf8(61854);
    // Only the two counting modes have a third value to show; any other mode gives the on and off
    // parts alone.
    const bool counted = mui_OptionMode == CycleCount || mui_OptionMode == TimeCount;
    // Zero asks for the live text and any other value for the printed one. With an on time of 5
    // and a current value of 3 the live text shows 3/5, the printed one ###/5.
    if (printing == 0) {
        if (counted) {
            const QByteArray c = Utf8(mui_OptionMode == CycleCount ? 61856 : 61855);
            mC_MonitorText = Format("%s(%s) :\n%u/%u\n%s(%s) :\n%u/%u\n%s: %u/%u", a.constData(), u, mui_CurOnTime.load(), mui_OnTime,
                                    b.constData(), u, mui_CurOffTime.load(), mui_OffTime, c.constData(), mui_CurCount.load(),
                                    mui_OptionCount);
        } else {
            mC_MonitorText = Format("%s(%s) :\n%u/%u\n%s(%s) :\n%u/%u", a.constData(), u, mui_CurOnTime.load(), mui_OnTime,
                                    b.constData(), u, mui_CurOffTime.load(), mui_OffTime);
        }
        return;
    }
    if (counted) {
        // The printed text uses other captions for the count than the live text, and puts the
        // number on its own line.
        const QByteArray e = Utf8(mui_OptionMode == CycleCount ? 61857 : 61859);
        mC_MonitorText = Format("%s(%s) :\n###/%u\n%s(%s) :\n###/%u\n%s\n###/%u", a.constData(), u, mui_OnTime,
                                b.constData(), u, mui_OffTime, e.constData(), mui_OptionCount);
    } else {
        mC_MonitorText = Format("%s(%s) :\n###/%u\n%s(%s) :\n###/%u", a.constData(), u, mui_OnTime, b.constData(), u,
                                mui_OffTime);
    }
}

QByteArray CZNTFuncFlicker::mfC_GetParamString() const
{
    // Same layout as the printed monitor text, but without the unit label after each caption. It
    // is built afresh and leaves mC_MonitorText alone.
    const QByteArray a = Utf8(61853), b = Utf8(61854);
    if (mui_OptionMode == CycleCount || mui_OptionMode == TimeCount) {
        const QByteArray e = Utf8(mui_OptionMode == CycleCount ? 61857 : 61859);
        return Format("%s :\n###/%u\n%s :\n###/%u\n%s\n###/%u", a.constData(), mui_OnTime, b.constData(), mui_OffTime,
                      e.constData(), mui_OptionCount);
    }
    return Format("%s :\n###/%u\n%s :\n###/%u", a.constData(), mui_OnTime, b.constData(), mui_OffTime);
}

ZNTParamFields<CZNTFuncFlicker> CZNTFuncFlicker::ParamFields()
{
    using F = ZNTParamField<CZNTFuncFlicker>;
    // The unit has its own flag set because it does not come from the wizard and is decoded under
    // an extra condition. The running values carry Copied alone, so two blocks that differ only in
    // them still compare equal here.
    constexpr unsigned setting = InDialog | Copied | Compared | FromDecoded | FromWizard;
    static const F fields[] = {
        {"OnTime", &CZNTFuncFlicker::mui_OnTime, setting, 12},
        {"OffTime", &CZNTFuncFlicker::mui_OffTime, setting, 13},
        {"OptionMode", &CZNTFuncFlicker::mui_OptionMode, setting},
        {"OptionCount", &CZNTFuncFlicker::mui_OptionCount, setting, 14},
        {"TimeUnit", &CZNTFuncFlicker::mui_TimeUnit, InDialog | Copied | Compared | FromDecoded | DecodedSecondSeriesOnly},
        {"CurOnTime", &CZNTFuncFlicker::mui_CurOnTime, Copied, 3},
        {"CurOffTime", &CZNTFuncFlicker::mui_CurOffTime, Copied, 4},
        {"CurCount", &CZNTFuncFlicker::mui_CurCount, Copied, 5},
    };
    return fields;
}

void CZNTFuncFlicker::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    if (const auto* o = dynamic_cast<const CZNTFuncFlicker*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncFlicker::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    ReadWizardFields(*this, item, ParamFields());
}

void CZNTFuncFlicker::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    // Saved before anything is read, because the decoded fields overwrite the count. The test
    // below uses the mode just read: with keep 1, a count of 10 survives a decoded mode 0, while a
    // decoded mode 1 brings its own count.
    const unsigned count = mui_OptionCount;
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
    // Without a mode the controller keeps no count: a block of a stored copy
    // keeps its own.
    if (keep == 1 && mui_OptionMode == 0)
        mui_OptionCount = count;
}

bool CZNTFuncFlicker::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncFlicker*>(other);
    // Type first, then the base-class part, then the fields flagged as compared; the cast result
    // is not used when it is null.
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

void CZNTFuncFlicker::mf_SetCurrentValues(unsigned& on, unsigned& off, unsigned& count)
{
    // Each store is atomic by itself, but the three are not one snapshot: a reader may see a new
    // on time beside an old count.
    mui_CurOnTime = on;
    mui_CurOffTime = off;
    mui_CurCount = count;
}

void CZNTFuncFlicker::mf_GetCurrentValues(unsigned& on, unsigned& off, unsigned& count) const
{
    on = mui_CurOnTime;
    off = mui_CurOffTime;
    count = mui_CurCount;
}

ZNTBlockParams CZNTFuncFlicker::mf_GetParams() const
{
    // Parameters come out as on time, off time, option mode, option count and unit, the order the
    // header gives to the dialogs.
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncFlicker::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncFlicker::OnLButtonDblClk(unsigned)
{
    RunOwnParamEdit(this, SeriesTimerEditRules(this, 2014, 1423, 5));
}
