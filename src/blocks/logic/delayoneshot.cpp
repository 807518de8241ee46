/*
 * Holds the settings and running values of a timer block with a delay and a one-shot time, and
 * moves them between the archive, the dialog, decoded data and the monitor text. Copying,
 * comparing, decoding and dialog exchange all go through the field table of ParamFields, whose
 * flags decide which fields take part, while Serialize lists its fields by hand. The current
 * values are atomics that the monitoring thread shares with the UI, and they are not written to
 * the archive.
 */
#include "blocks/logic/delayoneshot.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/timerpins.h"

using kal::platform::Archive;
using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncDelayOneShot, CZNTBlockItem, 0)

CZNTFuncDelayOneShot::CZNTFuncDelayOneShot()
{
    // No pins are made in this constructor body; block number 1 is only a starting value.
    SetLogicBlockIdentity(this, "DELAYED ONE SHOT", 1);
    mf_InitParams();
}

CZNTFuncDelayOneShot::CZNTFuncDelayOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc)
    : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "DELAYED ONE SHOT", blockNo);
    // Inside a constructor a virtual call stops at the class being built, so this runs this
    // class's own pin table.
    mf_CreatePins();
    mf_InitParams();
}

void CZNTFuncDelayOneShot::mf_InitParams()
{
    mui_DelayTime = 1;
    mui_OneShotTime = 1;
    mi_TimeUnit = 1;
    mi_DelayStart = 0;
    mui_CurDelay = 0;
    mui_CurOneShot = 0;
    mC_ParamInfo = {{4, "Delay", 0, -1}, {5, "CurDelay", 0, -1}, {6, "OneShot", 0, -1}, {7, "CurOneShot", 0, -1}};
}

void CZNTFuncDelayOneShot::mf_CreatePins()
{
    CreatePinsFromTable(this, kTimerPins);
}

void CZNTFuncDelayOneShot::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    if (ar.IsStoring()) {
        // These four 32-bit values, in this order, are the record format after the base class's
        // part. The reading branch must change together with this line.
        ar << quint32(mui_DelayTime) << quint32(mui_OneShotTime) << qint32(mi_TimeUnit) << qint32(mi_DelayStart);
        return;
    }
    quint32 delay = 0, oneShot = 0;
    qint32 unit = 1, start = 0;
    ar >> delay >> oneShot >> unit >> start;
    mui_DelayTime = delay;
    mui_OneShotTime = oneShot;
    mi_TimeUnit = unit;
    mi_DelayStart = start;
}

void CZNTFuncDelayOneShot::mf_PrepareMonitorStr(int printing)
{
    // Each load() is a separate atomic read, so the two running values may come from slightly
    // different moments. With a delay of 50 and a current value of 12 the screen shows 12/50, the
    // printout ###/50.
    const QByteArray l1 = Utf8(61877), l2 = Utf8(61851);
    const char* unit = UnitLabelOf012(mi_TimeUnit);
    if (printing == 1)
        mC_MonitorText = Format("%s(%s) :\n###/%u\n%s :\n###/%u", l1.constData(), unit, mui_DelayTime, l2.constData(),
                                mui_OneShotTime);
    else
        mC_MonitorText = Format("%s(%s) :\n%u/%u\n%s :\n%u/%u", l1.constData(), unit, mui_CurDelay.load(), mui_DelayTime,
                                l2.constData(), mui_CurOneShot.load(), mui_OneShotTime);
}

QByteArray CZNTFuncDelayOneShot::mfC_GetParamString() const
{
    // Start values 0 and 1 each have a text; any other value leaves the part after the equals sign
    // empty.
    const QByteArray start = mi_DelayStart == 0 ? Utf8(61840) : mi_DelayStart == 1 ? Utf8(61839) : QByteArray();
    // The temporary byte arrays live until the whole expression ends, so their constData()
    // pointers stay valid while Format runs.
    return Format("%s :\n###/%u\n%s :\n###/%u\n%s = %s", Utf8(61877).constData(), mui_DelayTime, Utf8(61851).constData(),
                  mui_OneShotTime, Utf8(61878).constData(), start.constData());
}

ZNTParamFields<CZNTFuncDelayOneShot> CZNTFuncDelayOneShot::ParamFields()
{
    using F = ZNTParamField<CZNTFuncDelayOneShot>;
    constexpr unsigned setting = InDialog | Copied | Compared | FromDecoded;
    static const F fields[] = {
        {"DelayTime", &CZNTFuncDelayOneShot::mui_DelayTime, setting, 22},
        {"OneShotTime", &CZNTFuncDelayOneShot::mui_OneShotTime, setting, 24},
        {"TimeUnit", &CZNTFuncDelayOneShot::mi_TimeUnit, InDialog | FromDecoded},
        {"DelayStart", &CZNTFuncDelayOneShot::mi_DelayStart, InDialog | FromDecoded},
        {"CurDelay", &CZNTFuncDelayOneShot::mui_CurDelay, Copied, 23},
        {"CurOneShot", &CZNTFuncDelayOneShot::mui_CurOneShot, Copied, 25},
    };
    return fields;
}

void CZNTFuncDelayOneShot::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    // A block of another type gives only its base-class part.
    if (const auto* o = dynamic_cast<const CZNTFuncDelayOneShot*>(other))
        CopyParamFields(*this, *o, ParamFields());
}

void CZNTFuncDelayOneShot::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ReadDecodedFields(*this, item, ParamFields());
}

bool CZNTFuncDelayOneShot::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* o = dynamic_cast<const CZNTFuncDelayOneShot*>(other);
    // The null test comes first, so *o is reached only when the other block has this type.
    return o && CZNTBlockItem::mfb_IsEqual(other, flag) && ParamFieldsEqual(*this, *o, ParamFields());
}

void CZNTFuncDelayOneShot::mf_SetCurrentValues(const unsigned* delay, const unsigned* oneShot)
{
    // A null pointer means the caller has no news for that value, and the stored one stays.
    if (delay)
        mui_CurDelay = *delay;
    if (oneShot)
        mui_CurOneShot = *oneShot;
}

void CZNTFuncDelayOneShot::mf_GetCurrentValues(unsigned* delay, unsigned* oneShot) const
{
    if (delay)
        *delay = mui_CurDelay;
    if (oneShot)
        *oneShot = mui_CurOneShot;
}

ZNTBlockParams CZNTFuncDelayOneShot::mf_GetParams() const
{
    return GetParamFields(*this, ParamFields());
}

void CZNTFuncDelayOneShot::mf_SetParams(const ZNTBlockParams& params)
{
    SetParamFields(*this, params, ParamFields());
}

void CZNTFuncDelayOneShot::OnLButtonDblClk(unsigned)
{
    // The online indexes follow the parameter order of the header: 0 delay, 1 one-shot, 2 unit, 3
    // delay start. Index 2 is the one left out.
    ZNTParamEditRules rules;
    rules.dialogId = 2061;
    rules.onlineValues = {0, 1, 3}; // the unit cannot change while a program runs
    RunOwnParamEdit(this, rules);
}
