/*
 * Gives the analog and comparison blocks their shared handling of inputs, edits and the timers
 * that feed them. Wire events go to the base class first; pins that are not word inputs then have
 * their source recorded here. For time units, mf_CheckWireConnected traces a pin to its timer and
 * records unit and id, then mf_SetConnectDelete compares the recorded pairs, sets the
 * wire-deletion flag and locks the timers. Releasing a lock first asks the analog blocks of the
 * document whether one of them still needs it.
 */
#include "blocks/analog/analogblock.h"

#include "blocks/arith/wordsource.h"
#include "blocks/logic/logicsources.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "platform/archive.h"
#include "platform/codepage.h"

#include <algorithm>

KAL_IMPLEMENT_DYNAMIC(CZNTAnalogBlock, CZNTWordBlock)

CZNTAnalogBlock::CZNTAnalogBlock(const ZNTWordPolicy& policy, int pinCount, const Identity& identity)
    : CZNTWordBlock(policy, pinCount), mi_SourceTimerIds(size_t(pinCount), 0), m_BitRecords(size_t(pinCount)),
      m_BitSaved(size_t(pinCount))
{
    mC_IconName = identity.icon;
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
    mi_DeviceType = identity.deviceType;
}

CZNTAnalogBlock::CZNTAnalogBlock(QPoint position, unsigned number, CZNTDoc* doc, const ZNTWordPolicy& policy,
                                 int pinCount, const Identity& identity)
    : CZNTWordBlock(position, identity.width, identity.height, doc, policy, pinCount),
      mi_SourceTimerIds(size_t(pinCount), 0), m_BitRecords(size_t(pinCount)), m_BitSaved(size_t(pinCount))
{
    mC_IconName = identity.icon;
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mi_DeviceType = identity.deviceType;
}


void CZNTAnalogBlock::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTWordBlock::mf_CopyFromMid(item, keep);
    // The block's current parameter list sets how many values are read. A block that lists none
    // reads nothing, and a failed read leaves the parameters as they were.
    const size_t count = mfC_GetOwnParams().size();
    ZNTSourceValues v;
    if (count > 0 && kal::logic::ReadMid(*this, item, v, count)) {
        std::vector<qint32> params;
        for (size_t i = 0; i < count; ++i)
            params.push_back(qint32(v.values[i]));
        mf_SetOwnParams(params);
    }
    mf_PrepareMonitorStr(0);
}

void CZNTAnalogBlock::mf_SerializeInput(kal::platform::Archive& ar, int n)
{
    m_Inputs.mf_SerializeRecord(ar, n);
}

void CZNTAnalogBlock::mf_ClearInputs()
{
    m_Inputs.mf_Clear();
}

void CZNTAnalogBlock::mf_SetReferableValues(const QList<_paramInfo>& values)
{
    mC_ParamInfo = values;
    mi_ParamCount = int(values.size());
}

void CZNTAnalogBlock::mf_SetMonitorText(const QString& text)
{
    mC_MonitorText = kal::platform::toCp1251(text);
}

QString CZNTAnalogBlock::mfC_DeviceText(int n) const
{
    const _compareInput& record = m_Inputs.mfC_Input(n).mC_Record;
    // Two digits are a minimum: number 3 gives B03, number 120 gives B120.
    return QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo));
}

QString CZNTAnalogBlock::mfC_DevicePrefix(int n) const
{
    if (!mfb_IsWired(n))
        return {};
    const _compareInput& record = m_Inputs.mfC_Input(n).mC_Record;
    int inputs = 0, outputs = 0;
    if (mp_Doc) {
        // The counts come from the FBD document when there is one, otherwise from the block's own
        // document; without a document both stay 0.
        const CZNTDoc* fbd = mp_Doc->mfpC_GetFbdDoc();
        (fbd ? fbd : mp_Doc)->mf_GetBaseIoCounts(inputs, outputs);
    }
    const QByteArray name = CZNTBlockItem::mf_GetDeviceName(unsigned(record.mi_SourceType),
                                                            unsigned(record.mi_SourceNo), inputs, outputs);
    return kal::platform::fromCp1251(name) + QLatin1Char(':');
}

void CZNTAnalogBlock::mf_FillEditState(ZNTWordEditState& state) const
{
    CZNTWordBlock::mf_FillEditState(state);
    state.mi_Params = mfC_GetOwnParams();
}

void CZNTAnalogBlock::mf_ApplyEditState(const ZNTWordEditState& state, bool online)
{
    CZNTWordBlock::mf_ApplyEditState(state, online);
    // A list of another length is ignored, so mf_SetOwnParams gets exactly as many values as the
    // block lists.
    if (state.mi_Params.size() == mfC_GetOwnParams().size())
        mf_SetOwnParams(state.mi_Params);
}

QString CZNTAnalogBlock::mfC_ParamText() const
{
    return kal::platform::fromCp1251(mC_MonitorText);
}

QByteArray CZNTAnalogBlock::mfC_GetParamString() const
{
    return kal::platform::toCp1251(mfC_ParamText());
}

// ---------------------------------------------------------------- bit inputs

void CZNTAnalogBlock::mf_WireConnected(int pin)
{
    CZNTWordBlock::mf_WireConnected(pin);
    // Word inputs are left to the base class; from here on only bit pins inside the record array,
    // in an FBD document, are handled.
    if (m_Inputs.mfi_InputOfPin(pin) >= 0 || pin < 0 || pin >= int(m_BitRecords.size()) || !mfb_IsFbdDoc())
        return;
    const ZNTSourceTrace trace = m_Inputs.mf_Trace(this, pin, true);
    if (!trace.source)
        return;
    const _compareInput& saved = m_BitSaved[size_t(pin)];
    // A wire put back to the same letter and number gets its saved record again; a different
    // source starts a fresh one with 0 in the third field. A saved letter of 0 means nothing was
    // saved.
    const bool same = saved.mi_SourceType != 0 && unsigned(saved.mi_SourceType) == trace.letter
        && unsigned(saved.mi_SourceNo) == trace.number;
    m_BitRecords[size_t(pin)] = same ? saved : _compareInput{qint32(trace.letter), qint32(trace.number), 0};
}

void CZNTAnalogBlock::mf_WireDeleted(int pin)
{
    CZNTWordBlock::mf_WireDeleted(pin);
    const ZNTTimeUnitRule* rule = mfpC_TimeUnitRule();
    // Only the unit is dropped here. The timer's id stays recorded, but without a unit the pin no
    // longer counts in a pair.
    if (rule && rule->wireDeleteForgetsUnit && mfb_IsFbdDoc()
        && std::find(rule->pins.begin(), rule->pins.end(), pin) != rule->pins.end())
        mf_ClearTimeUnit(pin, false);
    if (m_Inputs.mfi_InputOfPin(pin) >= 0 || pin < 0 || pin >= int(m_BitRecords.size()) || !mfb_IsFbdDoc())
        return;
    // The record is saved before it is cleared, so that mf_WireConnected can restore it; the
    // cleared one makes mfb_IsPinEmpty report the pin as free.
    m_BitSaved[size_t(pin)] = m_BitRecords[size_t(pin)];
    m_BitRecords[size_t(pin)] = {};
}

// ---------------------------------------------------------------- time units

namespace {

bool isTimer(unsigned type)
{
    return type == TypeCode::Delay || type == TypeCode::OneShot || type == TypeCode::Flicker
        || type == TypeCode::RetTimer || type == TypeCode::DelayAlt || type == TypeCode::DelayOneShot
        || type == TypeCode::RandomOneShot;
}

} // namespace

bool CZNTAnalogBlock::mfb_IsPinEmpty(int pin) const
{
    // Input 0 is the enable record, higher numbers are word inputs, and a negative result means a
    // bit pin. A pin outside the record array counts as empty.
    const int n = m_Inputs.mfi_InputOfPin(pin);
    if (n == 0)
        return m_Inputs.mC_Enable.mi_SourceType == 0;
    if (n > 0)
        return m_Inputs.mfC_Input(n).mC_Record.mi_SourceType == 0;
    return pin < 0 || pin >= int(m_BitRecords.size()) || m_BitRecords[size_t(pin)].mi_SourceType == 0;
}

int CZNTAnalogBlock::mfi_SetTimeUnit()
{
    if (const ZNTTimeUnitRule* rule = mfpC_TimeUnitRule())
        for (int pin : rule->pins)
            if (!mfb_IsPinEmpty(pin))
                mf_CheckWireConnected(pin);
    return 0;
}

void CZNTAnalogBlock::mf_CheckWireConnected(int pin)
{
    if (!mfb_IsFbdDoc())
        return;
    CZNTBlockItem* source = m_Inputs.mf_Trace(this, pin, false).source;
    if (!source)
        return;
    const unsigned type = source->IsA();
    // These three types go through the conversion of units 1..3; the remaining timer types deliver
    // a unit that is stored as it is. A source that is no timer changes nothing.
    if (type == TypeCode::Delay || type == TypeCode::OneShot || type == TypeCode::Flicker)
        mf_CompareTimeUnits(pin, source);
    else if (isTimer(type))
        mf_CompareTimeUnitsRK1(pin, source);
}

void CZNTAnalogBlock::mf_CompareTimeUnits(int pin, CZNTBlockItem* source)
{
    const unsigned unit = source->mfui_GetTimeUnit();
    // Units 1..3 are stored as 0..2, so unit 2 becomes 1. With another unit the slot keeps its
    // former value, while the timer's id is recorded all the same.
    if (unit >= 1 && unit <= 3)
        m_Inputs.mfi_TimeSlot(pin) = qint32(unit) - 1;
    mi_SourceTimerIds[size_t(pin)] = source->mfi_GetId();
    mf_SetConnectDelete();
}

void CZNTAnalogBlock::mf_CompareTimeUnitsRK1(int pin, CZNTBlockItem* source)
{
    m_Inputs.mfi_TimeSlot(pin) = source->mfi_GetTimeUnit();
    mi_SourceTimerIds[size_t(pin)] = source->mfi_GetId();
    mf_SetConnectDelete();
}

void CZNTAnalogBlock::mf_SetConnectDelete()
{
    const ZNTTimeUnitRule* rule = mfpC_TimeUnitRule();
    if (!rule)
        return;
    bool differ = false, equal = false;
    for (size_t i = 0; i < rule->pins.size(); ++i)
        for (size_t j = i + 1; j < rule->pins.size(); ++j) {
            // A pair counts only when both pins have a unit. Units 0, 0 and 1 on three pins set
            // both flags, and the test below lets the difference win.
            const qint32 a = mfi_GetPinTimeUnit(rule->pins[i]), b = mfi_GetPinTimeUnit(rule->pins[j]);
            if (a == -1 || b == -1)
                continue;
            differ = differ || a != b;
            equal = equal || a == b;
        }
    // Under flagBySeries, differing units raise the flag only for a document of series 1 and clear
    // it otherwise. If no pair is complete, the flag keeps its value.
    if (differ)
        mb_WireDelete = !rule->flagBySeries || (mp_Doc && mp_Doc->mfi_Series() == 1) ? 1 : 0;
    else if (equal)
        mb_WireDelete = 0;
    mf_SetConnect();
}

template <class Visit>
void CZNTAnalogBlock::mf_ForEachLockedPair(Visit visit) const
{
    const ZNTTimeUnitRule* rule = mfpC_TimeUnitRule();
    if (!rule)
        return;
    for (size_t i = 0; i < rule->pins.size(); ++i)
        for (size_t j = i + 1; j < rule->pins.size(); ++j) {
            const int p = rule->pins[i], q = rule->pins[j];
            if (mfi_GetPinTimeUnit(p) == -1 || mfi_GetPinTimeUnit(q) == -1)
                continue;
            const int a = mi_SourceTimerIds[size_t(p)], b = mi_SourceTimerIds[size_t(q)];
            // A rule may demand two different timers for a pair; one timer feeding both pins then
            // needs no lock. Without such a demand the same id is visited as both a and b.
            if (rule->needsDifferentTimers && rule->needsDifferentTimers(p, q) && a == b)
                continue;
            visit(a, b);
        }
}

void CZNTAnalogBlock::mf_SetConnect()
{
    mf_ForEachLockedPair([this](int a, int b) {
        // This only sets locks. Taking one off is left to mf_ReleaseTimeUnitLocks, because another
        // block may depend on the same timer.
        for (int id : {a, b})
            if (CZNTBlockItem* timer = mfpC_GetSourceTimerById(id))
                timer->mf_SetTimeUnitLock(true);
    });
}

bool CZNTAnalogBlock::mfb_NeedsLock(int timerId) const
{
    bool needed = false;
    mf_ForEachLockedPair([&](int a, int b) { needed = needed || a == timerId || b == timerId; });
    return needed;
}

CZNTBlockItem* CZNTAnalogBlock::mfpC_GetSourceTimerById(int id) const
{
    if (id == 0 || !mp_Doc)
        return nullptr;
    CZNTBlockItem* item = mp_Doc->mfpC_GetBlockItem(id);
    // The type is tested again on lookup, so an id that leads to something other than a timer
    // yields null.
    return item && isTimer(item->IsA()) ? item : nullptr;
}

CZNTBlockItem* CZNTAnalogBlock::mfpC_GetSourceTimer(int pin) const
{
    return pin >= 0 && pin < int(mi_SourceTimerIds.size()) ? mfpC_GetSourceTimerById(mi_SourceTimerIds[size_t(pin)])
                                                             : nullptr;
}

qint32 CZNTAnalogBlock::mfi_GetPinTimeUnit(int pin) const
{
    return pin >= 0 && pin < m_Inputs.mfi_GetTimeSlotCount() ? m_Inputs.mfi_TimeSlot(pin) : -1;
}

void CZNTAnalogBlock::mf_ClearTimeUnit(int pin, bool forgetTimer)
{
    if (pin >= 0 && pin < m_Inputs.mfi_GetTimeSlotCount())
        m_Inputs.mfi_TimeSlot(pin) = -1;
    if (forgetTimer && pin >= 0 && pin < int(mi_SourceTimerIds.size()))
        mi_SourceTimerIds[size_t(pin)] = 0;
}

void CZNTAnalogBlock::mf_ReleaseTimeUnitLocks(int pin)
{
    // The ids are copied first, because the next call zeroes the pin's own entry and that timer
    // must be looked at too.
    const std::vector<int> recorded = mi_SourceTimerIds;
    mf_ClearTimeUnit(pin, true);
    const CZNTWordInputHost* host = kal::arith::WordInputHost(mp_Doc);
    for (int id : recorded) {
        CZNTBlockItem* timer = mfpC_GetSourceTimerById(id);
        if (!timer)
            continue;
        // The lock stays if one of the host's analog blocks still has a locked pair with this
        // timer. Without a host nothing is asked and the lock comes off.
        bool needed = false;
        if (host)
            for (CZNTBlockItem* item : host->mf_GetBlockItemsInMapOrder()) {
                const auto* other = dynamic_cast<const CZNTAnalogBlock*>(item);
                needed = needed || (other && other->mfb_NeedsLock(id));
            }
        if (!needed)
            timer->mf_SetTimeUnitLock(false);
    }
    // Runs last, so that pairs this block still holds are locked again even if the loop has just
    // released their timers.
    mf_SetConnect();
}
