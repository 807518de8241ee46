#include "blocks/arith/wordinputs.h"

#include "appstate/zntapp.h"
#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>
#include <set>

namespace {

constexpr unsigned kSignal = TypeCode::Sig;
constexpr unsigned kUserFunc = TypeCode::UserFunc;
constexpr unsigned kRetentiveTimer = TypeCode::RetTimer;
constexpr unsigned kTimeSwitch = TypeCode::RTC;
constexpr unsigned kSms = TypeCode::GSMSMS;
// Nested user functions are few; a chain longer than this is a loop in a
// damaged program and ends the search.
constexpr int kMaxSteps = 256;

bool isSubSheetIoLetter(unsigned letter, bool expansion)
{
    return letter == 'I' || letter == 'O' || (expansion && (letter == 'J' || letter == 'P'));
}

bool isAnalogSignal(const CZNTBlockItem* item)
{
    const QByteArray icon = item->mfC_GetIconName();
    return icon == "METER" || icon == "ANALOG INPUT DC" || icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC";
}

// The name an input signal gives its analog value by its icon, or empty.
QString analogSignalName(const CZNTBlockItem* source)
{
    if (!source || source->IsA() != kSignal)
        return {};
    const QByteArray icon = source->mfC_GetIconName();
    if (icon == "ANALOG INPUT PT100")
        return kal::platform::LoadString(33024);
    if (icon == "ANALOG INPUT TC")
        return kal::platform::LoadString(33025);
    return {};
}

bool hasSource(const _compareInput& record)
{
    return record.mi_SourceType != 0 && record.mi_SourceNo != 0;
}

// State of one walk along wires.
struct Walk {
    const CZNTWordInputHost* host;
    CZNTBlockItem* item = nullptr;
    unsigned letter = 0;
    unsigned number = 0;
    const CZNTBlockItem* pinOwner = nullptr; // whose pin leads to the item
    int pin = 0;
    bool expansion = false; // 'J' and 'P' lead out of sub-sheets too
    bool left = false;
    int steps = 0;

    bool tooLong() { return ++steps > kMaxSteps; }

    // Into user functions: behind the output pin a wire reaches, the signal
    // in the sub-sheet's slot, and the item that feeds that signal.
    void descend()
    {
        while (item && item->IsA() == kUserFunc && !tooLong()) {
            int ufPin = -1;
            if (host->mfpC_GetConnectBlk(pinOwner, pin, &ufPin) != item)
                return;
            CZNTBlockItem* signal = host->mfpC_GetSubSheetSignal(item, ufPin);
            if (!signal)
                return;
            unsigned l = 0, n = 0;
            if (!host->mfb_GetConnectDeviceInfo(signal, 0, l, n))
                return;
            CZNTBlockItem* next = host->mfpC_GetConnectBlk(signal, 0);
            if (!next)
                return;
            item = next;
            letter = l;
            number = n;
            pinOwner = signal;
            pin = 0;
        }
    }

    // Out of a sub-sheet: from its input or output signal through the pin of
    // the user-function block to what feeds that pin. FALSE when nothing does.
    bool stepOut(int sheet)
    {
        CZNTBlockItem* userFunc = host->mfpC_GetBlockItem('F', unsigned(sheet), 0);
        if (!userFunc || number == 0)
            return false;
        const int ufPin = int(number) - 1;
        int farPin = -1;
        CZNTBlockItem* far = host->mfpC_GetConnectBlk(userFunc, ufPin, &farPin);
        unsigned l = 0, n = 0;
        if (!far || !host->mfb_GetConnectDeviceInfo(userFunc, ufPin, l, n))
            return false;
        letter = l;
        number = n;
        pinOwner = userFunc;
        pin = ufPin;
        item = far;
        left = true;
        return true;
    }

    // Steps 2 to 6 of the search from the item reached by the first wire.
    CZNTBlockItem* resolve()
    {
        descend();
        int sheet = pinOwner->mfi_GetWndId();
        if (item && item->IsA() == kSignal) {
            item->mf_GetDeviceInfo(letter, number);
            sheet = item->mfi_GetWndId();
        }
        while (item && isSubSheetIoLetter(letter, expansion) && sheet != 0 && !tooLong()) {
            if (!stepOut(sheet))
                break;
            sheet = item->mfi_GetWndId();
        }
        if (left && item && item->IsA() == kUserFunc)
            descend();
        if (!item || item->IsA() == kUserFunc)
            return nullptr;
        if (item->IsA() == kSignal && (letter == 'I' || (expansion && letter == 'J')) && item->mfi_GetWndId() != 0)
            return nullptr;
        return item;
    }

    // Past plain signals reached out of a sub-sheet: an analog signal or a
    // block ends the search.
    CZNTBlockItem* passThrough(CZNTBlockItem* source)
    {
        std::set<const CZNTBlockItem*> visited;
        while (source && source->IsA() == kSignal && !isAnalogSignal(source)) {
            if (!visited.insert(source).second || tooLong())
                return source;
            const int sheet = source->mfi_GetWndId();
            source->mf_GetDeviceInfo(letter, number);
            if (sheet == 0 || !isSubSheetIoLetter(letter, expansion))
                return nullptr;
            if (!stepOut(sheet))
                return nullptr;
            if (item->IsA() == kUserFunc)
                descend();
            if (!item || item->IsA() == kUserFunc)
                return nullptr;
            if (item == source)
                return source;
            source = item;
        }
        return source;
    }
};

} // namespace

CZNTWordInputs::CZNTWordInputs(const ZNTWordPolicy& policy, int timeSlots)
    : m_Policy(policy), m_Inputs(size_t(std::max(policy.inputs, 1))), mi_TimeSlots(size_t(timeSlots), -1)
{
}

int CZNTWordInputs::mfi_InputOfPin(int pin) const
{
    if (m_Policy.hasEnablePin && pin == 0)
        return 0;
    const int n = pin - m_Policy.firstInputPin + 1;
    return n >= 1 && n <= m_Policy.inputs ? n : -1;
}

ZNTWordInput& CZNTWordInputs::mfC_Input(int n)
{
    const int index = n >= 1 && n <= int(m_Inputs.size()) ? n - 1 : int(m_Inputs.size()) - 1;
    return m_Inputs[size_t(index)];
}

const ZNTWordInput& CZNTWordInputs::mfC_Input(int n) const
{
    return const_cast<CZNTWordInputs*>(this)->mfC_Input(n);
}

CZNTWordInputHost* CZNTWordInputs::mfpC_Host(const CZNTBlockItem* owner) const
{
    return owner ? kal::arith::WordInputHost(owner->mfpC_GetDocument()) : nullptr;
}

CZNTBlockItem* CZNTWordInputs::mfpC_FindSource(const CZNTBlockItem* owner, const _compareInput& record) const
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host || record.mi_SourceType == 0)
        return nullptr;
    // An input signal that feeds a word input lies on the main sheet, also
    // for a block inside a sub-sheet.
    const bool mainSheetSignal = record.mi_SourceType == 'I' || record.mi_SourceType == 'J';
    return host->mfpC_GetBlockItem(unsigned(record.mi_SourceType), unsigned(record.mi_SourceNo),
                                   mainSheetSignal ? 0 : owner->mfi_GetWndId());
}

void CZNTWordInputs::mf_TakeDisplayMode(const CZNTBlockItem* source)
{
    if (!source || source->IsA() != kRetentiveTimer)
        return;
    const int mode = kal::arith::ReadDisplayMode(source);
    if (mode >= 0)
        mC_ComnInput.mi_TimeDispMode = mode;
}

_compareInput* CZNTWordInputs::mfps_GetInput(CZNTBlockItem* owner, int n)
{
    _compareInput& record = mfC_Input(n).mC_Record;
    mf_TakeDisplayMode(mfpC_FindSource(owner, record));
    return &record;
}

// ---------------------------------------------------------------- following a wire

ZNTSourceTrace CZNTWordInputs::mf_Trace(const CZNTBlockItem* owner, int pin, bool passThrough) const
{
    ZNTSourceTrace trace;
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return trace;
    Walk walk{host};
    walk.expansion = m_Policy.expansionLeavesSubSheet;
    if (!host->mfb_GetConnectDeviceInfo(owner, pin, walk.letter, walk.number))
        return trace;
    walk.item = host->mfpC_GetBlockItem(walk.letter, walk.number, owner->mfi_GetWndId());
    if (!walk.item)
        return trace;
    walk.pinOwner = owner;
    walk.pin = pin;
    CZNTBlockItem* source = walk.resolve();
    if (source && passThrough && walk.left)
        source = walk.passThrough(source);
    if (source) {
        trace.source = source;
        trace.letter = walk.letter;
        trace.number = walk.number;
        trace.leftSubSheet = walk.left;
    }
    return trace;
}

unsigned CZNTWordInputs::mfui_GetConnectDevIsA(const CZNTBlockItem* owner, int pin) const
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return 0;
    Walk walk{host};
    walk.expansion = m_Policy.expansionLeavesSubSheet;
    walk.item = host->mfpC_GetConnectBlk(owner, pin);
    if (!walk.item || !host->mfb_GetConnectDeviceInfo(owner, pin, walk.letter, walk.number))
        return 0;
    walk.pinOwner = owner;
    walk.pin = pin;
    const CZNTBlockItem* source = walk.resolve();
    return source ? source->IsA() : 0;
}

// ---------------------------------------------------------------- values

void CZNTWordInputs::mf_FetchByKind(const CZNTBlockItem* source, int n, int kind, bool atConnection)
{
    const unsigned type = source->IsA();
    if (type == kTimeSwitch || (type == kSms && !atConnection))
        return;
    ZNTWordInput& input = mfC_Input(n);
    qint32 value = 0;
    if (!kal::arith::ReadSourceValue(source, kind, value))
        return;
    input.mi_Value = value;
    const QString special = analogSignalName(source);
    input.mC_ValueName = special.isEmpty() ? mC_ComnInput.mfC_GetKindName(kind) : special;
}

void CZNTWordInputs::mf_ComboStrings(const CZNTBlockItem* source, int n)
{
    if (!source)
        return;
    mf_FetchByKind(source, n, CZNTComnInput::mfi_GetDefaultIVal(source), true);
}

void CZNTWordInputs::mf_SetValues(const CZNTBlockItem* source, int n)
{
    if (!source)
        return;
    const _compareInput& record = mfC_Input(n).mC_Record;
    const int kind = hasSource(record) ? record.mi_Value : CZNTComnInput::mfi_GetDefaultIVal(source);
    mf_FetchByKind(source, n, kind, false);
}

bool CZNTWordInputs::mf_ValueUpdation(CZNTBlockItem* owner)
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return false;
    for (int n = 1; n <= m_Policy.inputs; ++n) {
        unsigned letter = 0, number = 0;
        const int pin = mfi_PinOfInput(n);
        const bool wired = host->mfb_GetConnectDeviceInfo(owner, pin, letter, number);
        CZNTBlockItem* first = wired ? host->mfpC_GetBlockItem(letter, number, owner->mfi_GetWndId()) : nullptr;
        if (!first) {
            if (m_Policy.skipsUnresolvedInput || (!wired && n > 1))
                continue;
            return false;
        }
        const ZNTSourceTrace trace = mf_Trace(owner, pin, false);
        if (!trace.source)
            return false;
        mf_SetValues(trace.source, n);
    }
    return true;
}

// ---------------------------------------------------------------- wiring

bool CZNTWordInputs::mf_WireConnected(CZNTBlockItem* owner, int pin)
{
    const int n = mfi_InputOfPin(pin);
    if (!mfpC_Host(owner) || n < 0)
        return false;
    const ZNTSourceTrace trace = mf_Trace(owner, pin, true);
    if (!trace.source)
        return false;
    const bool fetch = n > 0 && m_Policy.fetchesValues;
    if (fetch)
        mf_ComboStrings(trace.source, n);
    _compareInput& record = n == 0 ? mC_Enable : mfC_Input(n).mC_Record;
    const _compareInput& saved = n == 0 ? mC_SavedEnable : mfC_Input(n).mC_Saved;
    int kind = 0;
    if (theApp().mb_ProgramWritten.load() != 0)
        kind = record.mi_Value;
    else
        kind = hasSource(record) ? record.mi_Value : CZNTComnInput::mfi_GetDefaultIVal(trace.source);
    if (unsigned(saved.mi_SourceType) == trace.letter && unsigned(saved.mi_SourceNo) == trace.number
        && saved.mi_SourceType != 0)
        record = saved;
    else
        record = _compareInput{qint32(trace.letter), qint32(trace.number), kind};
    // The value follows the kind the reference ends up with, also when a
    // saved reference of another kind came back.
    if (fetch && hasSource(record))
        mf_FetchByKind(trace.source, n, record.mi_Value, true);
    mf_TakeDisplayMode(trace.source);
    return true;
}

bool CZNTWordInputs::mf_WireDeleted(CZNTBlockItem* owner, int pin)
{
    const int n = mfi_InputOfPin(pin);
    if (!mfpC_Host(owner) || n < 0)
        return false;
    // A removal is told again while the input has no source any more (the
    // word walk reaches some inputs more than once): the saved source, with
    // the value kind the user chose, stays.
    if (n == 0) {
        if (hasSource(mC_Enable))
            mC_SavedEnable = mC_Enable;
        mC_Enable = {};
        return true;
    }
    ZNTWordInput& input = mfC_Input(n);
    if (hasSource(input.mC_Record))
        input.mC_Saved = input.mC_Record;
    input.mC_Record = {};
    input.mi_Value = 0;
    if (m_Policy.wireDeleteClearsTimeSlot && n - 1 < int(mi_TimeSlots.size()))
        mi_TimeSlots[size_t(n - 1)] = -1;
    return true;
}

bool CZNTWordInputs::mf_ResetBlkParams(CZNTBlockItem* owner)
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return false;
    bool changed = false;
    for (int n = 1; n <= m_Policy.inputs; ++n) {
        if (host->mfpC_GetConnectBlk(owner, mfi_PinOfInput(n))) {
            if (host->mfb_IsPasting())
                owner->mf_WireConnected(mfi_PinOfInput(n));
            continue;
        }
        _compareInput& record = mfC_Input(n).mC_Record;
        if (hasSource(record)) {
            record = {};
            changed = true;
        }
    }
    return changed;
}

bool CZNTWordInputs::mf_UpdateReNumBlk(CZNTBlockItem* owner)
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return false;
    bool changed = false;
    for (int n = 1; n <= m_Policy.inputs; ++n) {
        _compareInput& record = mfC_Input(n).mC_Record;
        if (record.mi_SourceType == 0)
            continue;
        // The reference names the real source, which may lie behind user
        // functions: its new number is found where the wire leads, not at
        // the near end of the wire.
        const ZNTSourceTrace trace = mf_Trace(owner, mfi_PinOfInput(n), true);
        if (!trace.source || trace.letter != unsigned(record.mi_SourceType))
            continue;
        if (unsigned(record.mi_SourceNo) != trace.number) {
            record.mi_SourceNo = qint32(trace.number);
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- time units

unsigned CZNTWordInputs::mfui_GetTimeUnit() const
{
    for (int slot = 1; slot <= m_Policy.inputs && slot < int(mi_TimeSlots.size()); ++slot)
        if (mi_TimeSlots[size_t(slot)] != -1) {
            mi_OwnTimeUnit = mi_TimeSlots[size_t(slot)];
            break;
        }
    return unsigned(mi_OwnTimeUnit);
}

// ---------------------------------------------------------------- texts

QString CZNTWordInputs::mfC_SourceValueName(const CZNTBlockItem* owner, const _compareInput& record,
                                            const CZNTComnInput& names) const
{
    const QString special = analogSignalName(mfpC_FindSource(owner, record));
    return special.isEmpty() ? names.mfC_GetMntrStr(record) : special;
}

QString CZNTWordInputs::mfC_GetMonitorLine(const CZNTBlockItem* owner, int n) const
{
    const _compareInput& record = mfC_Input(n).mC_Record;
    if (record.mi_SourceType == 0)
        return mC_ComnInput.mfC_GetMntrStr(record);
    return QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo)) + QLatin1Char(':')
        + mfC_SourceValueName(owner, record, mC_ComnInput);
}

QString CZNTWordInputs::mfC_GetParamText(const CZNTBlockItem* owner, int n) const
{
    const _compareInput& record = mfC_Input(n).mC_Record;
    if (record.mi_SourceType == 0)
        return QString::number(record.mi_Value);
    CZNTComnInput hoursAndMinutes = mC_ComnInput;
    hoursAndMinutes.mi_TimeDispMode = 0;
    const CZNTBlockItem* source = mfpC_FindSource(owner, record);
    const QString device = source
        ? kal::platform::fromCp1251(source->mf_GetDeviceName())
        : QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo));
    return mfC_SourceValueName(owner, record, hoursAndMinutes) + QStringLiteral(" (") + device + QLatin1Char(')');
}
