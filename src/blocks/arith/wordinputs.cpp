/*
 * Keeps a block's input references in step with its wires and fetches offline values through them.
 * A connected wire is traced to its real source, whose letter, number and value kind become the
 * stored reference; the kind then decides which value and name are fetched. Deleting the wire
 * moves the reference to a saved copy, which a later connection to the same device can bring back.
 * Refreshing, pasting and renumbering work on these same records, and the text methods read them.
 * The retentive timer's display mode is shared by all inputs of a block.
 */
#include "blocks/arith/wordinputs.h"

#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/sourcetrace.h"
#include "platform/archive.h"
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

// 'I' and 'O' count for every block, 'J' and 'P' just for those whose policy lets expansion
// signals leave a sub-sheet.
bool isSubSheetIoLetter(unsigned letter, bool expansion)
{
    return letter == 'I' || letter == 'O' || (expansion && (letter == 'J' || letter == 'P'));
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

// A record lacking either part is not a reference: its mi_Value is then a plain constant and must
// not be read as a value kind.
bool hasSource(const _compareInput& record)
{
    return record.mi_SourceType != 0 && record.mi_SourceNo != 0;
}

// The word inputs' end of a walk: what a trace that ends at a user function
// or at an input signal inside a sub-sheet yields is no source.
CZNTBlockItem* resolve(ZNTSourceWalk& walk, bool expansion)
{
    CZNTBlockItem* item =
        walk.mfpC_Trace({.descendFirst = true, .expansionClimbs = expansion, .analogOnlyOnMain = false});
    if (!item || item->IsA() == kUserFunc)
        return nullptr;
    // Window id 0 is the main sheet, so an 'I' signal there passes as a source while the same
    // letter on a sub-sheet does not. A 'J' is tested in this way just when expansion is set.
    if (item->IsA() == kSignal && (walk.letter == 'I' || (expansion && walk.letter == 'J')) && item->mfi_GetWndId() != 0)
        return nullptr;
    return item;
}

// Past plain signals reached out of a sub-sheet: an analog signal or a
// block ends the search.
CZNTBlockItem* passThrough(ZNTSourceWalk& walk, CZNTBlockItem* source, bool expansion)
{
    // Remembers the signals already passed, so wires that lead back to one of them end the loop
    // instead of running forever.
    std::set<const CZNTBlockItem*> visited;
    while (source && source->IsA() == kSignal && !IsAnalogSignal(source)) {
        if (!visited.insert(source).second || walk.mfb_TooLong())
            return source;
        // The sheet is read before the walk moves, because mfb_StepOut needs the sheet being left,
        // not the one reached.
        const int sheet = source->mfi_GetWndId();
        walk.item = source;
        walk.mf_TakeOwnDevice();
        // A plain signal on the main sheet has no outer sheet to go to, so the search yields no
        // source there. The same holds for a letter that does not cross sheets or a step out that
        // fails.
        if (sheet == 0 || !isSubSheetIoLetter(walk.letter, expansion) || !walk.mfb_StepOut(sheet))
            return nullptr;
        walk.mf_Descend();
        if (!walk.item || walk.item->IsA() == kUserFunc)
            return nullptr;
        // The walk came back to the signal it started from, so no further progress is possible and
        // that signal is the answer.
        if (walk.item == source)
            return source;
        source = walk.item;
    }
    return source;
}

} // namespace

// At least one input is allocated even for a policy with none, since mfC_Input falls back to the
// last element. A time slot of -1 means empty.
CZNTWordInputs::CZNTWordInputs(const ZNTWordPolicy& policy, int timeSlots)
    : m_Policy(policy), m_Inputs(size_t(std::max(policy.inputs, 1))), mi_TimeSlots(size_t(timeSlots), -1)
{
}

// With firstInputPin 1 and two inputs, pin 2 gives 2 - 1 + 1 = 2, while pin 3 gives 3, which is
// out of range and becomes -1. The enable test comes first because pin 0 would otherwise also end
// as -1.
int CZNTWordInputs::mfi_InputOfPin(int pin) const
{
    if (m_Policy.hasEnablePin && pin == 0)
        return 0;
    const int n = pin - m_Policy.firstInputPin + 1;
    return n >= 1 && n <= m_Policy.inputs ? n : -1;
}

ZNTWordInput& CZNTWordInputs::mfC_Input(int n)
{
    // Zero is out of range as well and would return the last input, so callers that may hold 0 for
    // the enable input must branch before calling.
    const int index = n >= 1 && n <= int(m_Inputs.size()) ? n - 1 : int(m_Inputs.size()) - 1;
    return m_Inputs[size_t(index)];
}

const ZNTWordInput& CZNTWordInputs::mfC_Input(int n) const
{
    // The cast lets both overloads share one index rule; the other overload changes nothing
    // itself.
    return const_cast<CZNTWordInputs*>(this)->mfC_Input(n);
}

// Time slots and the display mode are left alone.
void CZNTWordInputs::mf_Clear()
{
    for (int n = 1; n <= mfi_GetInputCount(); ++n) {
        ZNTWordInput& input = mfC_Input(n);
        input.mC_Record = {};
        input.mC_Saved = {};
        input.mi_Value = 0;
        input.mC_ValueName.clear();
    }
    mC_Enable = {};
    mC_SavedEnable = {};
}

// Both branches must keep the same field order, since the archive is read back in the order it was
// written. Saved references, fetched values and names are not stored here.
void CZNTWordInputs::mf_SerializeRecord(kal::platform::Archive& ar, int n)
{
    _compareInput& record = mfC_Input(n).mC_Record;
    if (ar.IsStoring())
        ar << record.mi_SourceType << record.mi_SourceNo << record.mi_Value;
    else
        ar >> record.mi_SourceType >> record.mi_SourceNo >> record.mi_Value;
}

CZNTWordInputHost* CZNTWordInputs::mfpC_Host(const CZNTBlockItem* owner) const
{
    return owner ? kal::arith::WordInputHost(owner->mfpC_GetDocument()) : nullptr;
}

CZNTBlockItem* CZNTWordInputs::mfpC_FindSource(const CZNTBlockItem* owner, const _compareInput& record) const
{
    // A null owner gives a null host, so the owner can be used freely after this test.
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host || record.mi_SourceType == 0)
        return nullptr;
    // An input signal that feeds a word input lies on the main sheet, also
    // for a block inside a sub-sheet.
    const bool mainSheetSignal = record.mi_SourceType == 'I' || record.mi_SourceType == 'J';
    // For a block on sheet 2, a reference to 'B' 3 is looked up on sheet 2, but one to 'I' 2 on
    // sheet 0.
    return host->mfpC_GetBlockItem(unsigned(record.mi_SourceType), unsigned(record.mi_SourceNo),
                                   mainSheetSignal ? 0 : owner->mfi_GetWndId());
}

void CZNTWordInputs::mf_TakeDisplayMode(const CZNTBlockItem* source)
{
    if (!source || source->IsA() != kRetentiveTimer)
        return;
    // A negative mode means none could be read; the mode taken earlier then stays.
    const int mode = kal::arith::ReadDisplayMode(source);
    if (mode >= 0)
        mC_ComnInput.mi_TimeDispMode = mode;
}

_compareInput* CZNTWordInputs::mfps_GetInput(CZNTBlockItem* owner, int n)
{
    _compareInput& record = mfC_Input(n).mC_Record;
    // Reading an input can change the block's display mode. Unless the policy limits this to input
    // A, the input read last with a retentive timer as source decides the mode.
    if (n == 1 || !m_Policy.onlyInputATakesMode)
        mf_TakeDisplayMode(mfpC_FindSource(owner, record));
    return &record;
}

// ---------------------------------------------------------------- following a wire

ZNTSourceTrace CZNTWordInputs::mf_Trace(const CZNTBlockItem* owner, int pin, bool passThroughSignals) const
{
    ZNTSourceTrace trace;
    const CZNTWordInputHost* host = mfpC_Host(owner);
    if (!host)
        return trace;
    const bool expansion = m_Policy.expansionLeavesSubSheet;
    ZNTSourceWalk walk{host};
    if (!host->mfb_GetConnectDeviceInfo(owner, pin, walk.letter, walk.number))
        return trace;
    // The near end of the wire lies on the owner's own sheet; the walk may change sheets from
    // there.
    walk.item = host->mfpC_GetBlockItem(walk.letter, walk.number, owner->mfi_GetWndId());
    if (!walk.item)
        return trace;
    // A user function is entered through the pin the wire reaches.
    if (host->mfpC_GetConnectBlk(owner, pin, &walk.pin) != walk.item)
        walk.pin = -1;
    CZNTBlockItem* source = resolve(walk, expansion);
    // Plain signals are followed further just when the walk has left a sub-sheet; otherwise the
    // signal itself stays the source.
    if (source && passThroughSignals && walk.left)
        source = passThrough(walk, source, expansion);
    // Letter and number come from the walk's final position, so they name the real source and not
    // the device at the near end. Without a source the trace stays empty.
    if (source) {
        trace.source = source;
        trace.letter = walk.letter;
        trace.number = walk.number;
        trace.leftSubSheet = walk.left;
    }
    return trace;
}

// Plain signals are not passed through here, so the answer can be the signal type where mf_Trace
// with pass-through would go on to a block.
unsigned CZNTWordInputs::mfui_GetConnectDevIsA(const CZNTBlockItem* owner, int pin) const
{
    const CZNTWordInputHost* host = mfpC_Host(owner);
    ZNTSourceWalk walk{host};
    if (!host || !walk.mfb_StartAt(owner, pin))
        return 0;
    const CZNTBlockItem* source = resolve(walk, m_Policy.expansionLeavesSubSheet);
    return source ? source->IsA() : 0;
}

// ---------------------------------------------------------------- values

void CZNTWordInputs::mf_FetchByKind(const CZNTBlockItem* source, int n, int kind, bool atConnection)
{
    const unsigned type = source->IsA();
    // A time switch has no value fetched at all, and a message block just at the moment its wire
    // is connected, not on a refresh.
    if (type == kTimeSwitch || (type == kSms && !atConnection))
        return;
    ZNTWordInput& input = mfC_Input(n);
    qint32 value = 0;
    // Value and name change together or not at all: a kind the source cannot supply leaves both as
    // they were.
    if (!kal::arith::ReadSourceValue(source, kind, value))
        return;
    input.mi_Value = value;
    const QString special = analogSignalName(source);
    input.mC_ValueName = special.isEmpty() ? mC_ComnInput.mfC_GetKindName(kind, source->mfi_Series()) : special;
}

void CZNTWordInputs::mf_ComboStrings(const CZNTBlockItem* source, int n)
{
    if (!source)
        return;
    // The default kind is used without looking at the input's record, which may still describe an
    // earlier source when a wire is being connected.
    mf_FetchByKind(source, n, CZNTComnInput::mfi_GetDefaultIVal(source), true);
}

void CZNTWordInputs::mf_SetValues(const CZNTBlockItem* source, int n)
{
    if (!source)
        return;
    const _compareInput& record = mfC_Input(n).mC_Record;
    // Without a source the record's mi_Value is a constant, so the source's default kind stands in
    // for it.
    const int kind = hasSource(record) ? record.mi_Value : CZNTComnInput::mfi_GetDefaultIVal(source);
    mf_FetchByKind(source, n, kind, false);
}

int CZNTWordInputs::mfi_KindOfName(const CZNTBlockItem* source, int n) const
{
    const QString& name = mfC_Input(n).mC_ValueName;
    if (name.isEmpty())
        return -1;
    const QString special = analogSignalName(source);
    // Such a signal goes by its one special name, so the combo list is not searched and any other
    // name counts as unknown.
    if (!special.isEmpty())
        return name == special ? 8 : -1;
    const int type = int(source->IsA());
    const int series = source->mfi_Series();
    // The position in the name list is not the kind itself: mf_LoadValue translates it for this
    // type and series.
    const int index = int(mC_ComnInput.mf_GetComboNames(type, series).indexOf(name));
    if (index < 0)
        return -1;
    int kind = -1;
    mC_ComnInput.mf_LoadValue(kind, type, index, series);
    return kind;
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
            // With the default policy an unwired input 1 ends the refresh and an unwired input 2
            // is passed over, but a wire whose near block cannot be found ends it for either.
            // Inputs handled earlier keep their refreshed values.
            if (m_Policy.skipsUnresolvedInput || (!wired && n > 1))
                continue;
            return false;
        }
        const ZNTSourceTrace trace = mf_Trace(owner, pin, false);
        // Once the near block exists, a failed trace ends the refresh even under
        // skipsUnresolvedInput.
        if (!trace.source)
            return false;
        if (m_Policy.refreshRenamesInputs) {
            mf_SetValues(trace.source, n);
            continue;
        }
        const int kind = mfi_KindOfName(trace.source, n);
        // An unknown name is no failure: the input keeps its value and the loop goes on.
        if (kind >= 0)
            mf_FetchByKind(trace.source, n, kind, false);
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
    // Nothing has been written yet, so a wire without a real source leaves the record and the
    // saved reference intact.
    if (!trace.source)
        return false;
    const bool fetch = n > 0 && m_Policy.fetchesValues;
    // This first fetch takes the default kind. If the kind settled on below cannot be read, the
    // default's value and name remain.
    if (fetch)
        mf_ComboStrings(trace.source, n);
    _compareInput& record = n == 0 ? mC_Enable : mfC_Input(n).mC_Record;
    const _compareInput& saved = n == 0 ? mC_SavedEnable : mfC_Input(n).mC_Saved;
    int kind = 0;
    const CZNTDoc* doc = owner->mfpC_GetDocument();
    // Once the program is written, the stored kind is kept even if the record has no source;
    // before that, a record without one takes the source's default kind.
    if (doc && doc->mfr_ProgramData().mb_ProgramWritten.load() != 0)
        kind = record.mi_Value;
    else
        kind = hasSource(record) ? record.mi_Value : CZNTComnInput::mfi_GetDefaultIVal(trace.source);
    // The saved reference comes back for the device it names, unless that
    // device is now of a kind without the saved value (its function was
    // changed in place and kept its number).
    const bool savedValueOffered =
        n == 0 || CZNTComnInput::mfi_GetSourceType(saved.mi_Value) == int(trace.source->IsA());
    // If B03 was saved with a kind the user chose, reconnecting B03 restores that kind, whereas
    // connecting B04 builds a new record. The test for type 0 keeps an empty saved record from
    // being restored.
    if (unsigned(saved.mi_SourceType) == trace.letter && unsigned(saved.mi_SourceNo) == trace.number
        && saved.mi_SourceType != 0 && savedValueOffered)
        record = saved;
    else
        record = _compareInput{qint32(trace.letter), qint32(trace.number), kind};
    // The value follows the kind the reference ends up with, also when a
    // saved reference of another kind came back.
    if (fetch && hasSource(record))
        mf_FetchByKind(trace.source, n, record.mi_Value, true);
    // Done for the enable input as well, and from the traced source directly, without a lookup
    // through the record.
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
    // The record is emptied after the copy above, so a repeated call finds no source and cannot
    // overwrite the saved reference with nothing. The value name is not cleared.
    input.mC_Record = {};
    if (!m_Policy.wireDeleteKeepsValue)
        input.mi_Value = 0;
    // A block may keep fewer slots than it has inputs, hence the bounds check.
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
            // The call goes to the block, not to this object's own method, so whatever the block
            // does on a connection happens too. It does not count as a change in the result.
            if (host->mfb_IsPasting())
                owner->mf_WireConnected(mfi_PinOfInput(n));
            continue;
        }
        _compareInput& record = mfC_Input(n).mC_Record;
        // A constant has no source and so survives; a reference whose wire is missing is dropped
        // without being saved.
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
        // A different letter means the wire now leads to another sort of device, which is not a
        // renumbering, so the record stays as it is.
        if (!trace.source || trace.letter != unsigned(record.mi_SourceType))
            continue;
        if (unsigned(record.mi_SourceNo) != trace.number) {
            // Just the number changes: when B05 becomes B04, 5 turns into 4 and the chosen value
            // kind is kept.
            record.mi_SourceNo = qint32(trace.number);
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- time units

unsigned CZNTWordInputs::mfui_GetTimeUnit() const
{
    // The search begins at slot 1 and leaves slot 0 out. With four inputs and slots -1, -1, 2, 0
    // it stops at slot 2 and returns 2. If the searched slots are all empty, the unit found by an
    // earlier call is returned, which is why the member is mutable.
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
    // The special name of an analog signal wins over the name of the record's kind. A null owner
    // finds no source and counts as series 0.
    const QString special = analogSignalName(mfpC_FindSource(owner, record));
    return special.isEmpty() ? names.mfC_GetMntrStr(record, owner ? owner->mfi_Series() : 0) : special;
}

QString CZNTWordInputs::mfC_GetMonitorLine(const CZNTBlockItem* owner, int n) const
{
    const _compareInput& record = mfC_Input(n).mC_Record;
    if (record.mi_SourceType == 0)
        return mC_ComnInput.mfC_GetMntrStr(record, owner ? owner->mfi_Series() : 0);
    // The number is padded to two digits, so 'B' and 3 give "B03" and 'B' and 12 give "B12".
    return QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo)) + QLatin1Char(':')
        + mfC_SourceValueName(owner, record, mC_ComnInput);
}

QString CZNTWordInputs::mfC_GetParamText(const CZNTBlockItem* owner, int n) const
{
    const _compareInput& record = mfC_Input(n).mC_Record;
    if (record.mi_SourceType == 0)
        return QString::number(record.mi_Value);
    // Works on a copy, so that setting the mode to 0 for this text does not change the mode the
    // monitor text uses.
    CZNTComnInput names = mC_ComnInput;
    if (!m_Policy.paramTextByDisplayMode)
        names.mi_TimeDispMode = 0;
    const CZNTBlockItem* source = mfpC_FindSource(owner, record);
    // If the source cannot be found, the device name is built from the record, so a reference to
    // 'B' 3 still reads "B03".
    const QString device = source
        ? kal::platform::fromCp1251(source->mf_GetDeviceName())
        : QString::asprintf("%c%02d", char(record.mi_SourceType), int(record.mi_SourceNo));
    return mfC_SourceValueName(owner, record, names) + QStringLiteral(" (") + device + QLatin1Char(')');
}
