/*
 * Turns the wizard's items into simulator objects for a trial run. CWizSimSource walks the item
 * map and passes each block item to CEncodeWizSim, where Build picks the kind by IsA(), gathers
 * the device, input sources and settings into a record and calls the matching builder. An input
 * refers to its source by the id from GetWizObjectId, so both ends must resolve the same device to
 * the same id. For 'K' and 'M' those ids live in a shared table that mf_Begin empties through
 * BeginWizGeneration.
 */
#include "wizard/trial/encodewizsim.h"

#include "forge/encode.h"
#include "forge/simbuilders.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <map>
#include <mutex>

using namespace kal::forge;

namespace {

constexpr int kMaxRows = 50;
constexpr int kErrorRows = 104;
constexpr int kErrorAnalogInput = 106;
constexpr int kLastAnalogInput = 8;
constexpr int kLastCountedId = 32766;

// Ids of keys and special relays: one per device and generation, from a
// counter that runs on across generations.
struct WizIds {
    // Guards both the counter and the table; each function that touches them takes it first.
    std::mutex lock;
    int counter = 12000;
    std::map<std::pair<unsigned, unsigned>, int> given;
};
WizIds& Ids()
{
    static WizIds ids;
    return ids;
}

RecordHead HeadOf(const CWizBlockItem* item)
{
    RecordHead head;
    if (item->GetDeviceInfo(head.letter, head.number))
        head.objectId = GetWizObjectId(head.letter, head.number);
    return head;
}

// A missing or unconnected pin gives a source that is not marked as wired, so callers need not
// check the pin count.
PinSource SourceOf(const CWizBlockItem* item, int pinNo)
{
    PinSource source;
    const CWizPin* pin = item->GetPinObj(pinNo);
    int farPin = -1;
    if (pin && pin->GetConnectedDeviceInfo(source.letter, source.number, farPin)) {
        source.sourceId = GetWizObjectId(source.letter, source.number);
        source.wired = true;
    }
    return source;
}

template <size_t N> std::array<PinSource, N> Sources(const CWizBlockItem* item)
{
    std::array<PinSource, N> in{};
    for (size_t i = 0; i < N; ++i)
        in[i] = SourceOf(item, int(i));
    return in;
}

// A word input names its source by its own record.
PinSource WordSource(const _compareInput& input)
{
    PinSource source;
    source.letter = unsigned(input.mi_SourceType);
    source.number = unsigned(input.mi_SourceNo);
    source.sourceId = GetWizObjectId(source.letter, source.number);
    source.wired = true;
    return source;
}

CSimCode* EncSIG(CWizSig* sig, SimBuild& b)
{
    if (sig->IsInputSignal()) {
        const unsigned letter = sig->GetDeviceCode();
        // Device type 1 means a word output. I5 may have one, while I9 or M1 with a word output
        // sets error 106.
        const bool analogInput = (letter == 'I' || letter == 'J') && sig->GetDeviceNumber() <= kLastAnalogInput;
        if (sig->GetDeviceType() == 1 && !analogInput)
            b.error = kErrorAnalogInput;
        // Null without an error means the input has no object of its own; blocks reach it through
        // its id.
        return nullptr;
    }
    SignalValues v;
    v.head = HeadOf(sig);
    v.outputSide = true;
    v.source = SourceOf(sig, 0);
    return SimSIG(v, b);
}

CSimCode* EncBOOL(CWizBool* item, SimBuild& b)
{
    BoolValues v{HeadOf(item), Sources<4>(item), item->GetLogicalExp()};
    return SimBOOL(v, b);
}

CSimCode* EncRTC(CWizRTC* item, SimBuild& b)
{
    const auto& rows = item->GetRowArray();
    if (int(rows.size()) > kMaxRows) {
        b.error = kErrorRows;
        return nullptr;
    }
    TimeSwitchValues v;
    v.head = HeadOf(item);
    for (const CWizrtcRowInfo& row : rows) {
        const auto& r = row.values;
        TimeSwitchRow t;
        t.kind = r[0];
        t.on = r[1];
        t.year = r[2];
        t.month = r[3];
        t.day = r[4];
        // Values 5 to 11 fill seven weekday entries and 12 to 16 five week entries, which leaves
        // 17 and 18 for hour and minute.
        std::copy(r.begin() + 5, r.begin() + 12, t.weekday.begin());
        std::copy(r.begin() + 12, r.begin() + 17, t.week.begin());
        t.hour = r[17];
        t.minute = r[18];
        v.rows.push_back(t);
    }
    return SimRTC(v, b);
}

// One builder per kind; the first-series settings (time unit 100 ms, no
// retentive set/reset output) hold for every wizard circuit.
CSimCode* Build(CWizBlockItem* item, SimBuild& b)
{
    const RecordHead head = HeadOf(item);
    // The casts below are unchecked, so each number must belong to exactly the class it is cast
    // to.
    switch (item->IsA()) {
    case 2001: return EncSIG(static_cast<CWizSig*>(item), b);
    case 2002: return EncBOOL(static_cast<CWizBool*>(item), b);
    case 2003: {
        auto* sr = static_cast<CWizSetReset*>(item);
        return SimSETRESET(SetResetValues{head, Sources<2>(item), sr->GetPriority(), 0}, b);
    }
    case 2004: {
        auto* d = static_cast<CWizDelay*>(item);
        return SimDELAY(DelayValues{head, Sources<2>(item), 2, d->GetOnDelay(), d->GetOffDelay()}, b);
    }
    case 2005:
        return SimPULSE(PulseValues{head, SourceOf(item, 0), static_cast<CWizSwitch*>(item)->GetSwitchOption()}, b);
    case 2006: {
        PinsValues v{head, {}, 0};
        v.in[0] = SourceOf(item, 0);
        v.in[1] = SourceOf(item, 1);
        return SimALT(v, b);
    }
    case 2007: {
        auto* f = static_cast<CWizFlicker*>(item);
        FlickerValues v{head, SourceOf(item, 0), 2, f->GetOnTime(), f->GetOffTime(), 0, 0};
        // Overwrites the two zeros that the record was given for mode and count.
        f->GetOption(v.mode, v.count);
        return SimFLICKER(v, b);
    }
    case 2008:
        // Only the low 16 bits of the count are kept: 70000 would become 4464.
        return SimCOUNTER(CounterValues{head, Sources<2>(item), static_cast<CWizCounter*>(item)->GetCount() & 0xFFFF}, b);
    case 2009: {
        auto* c = static_cast<CWizCompare*>(item);
        CompareValues v{head, {}, c->GetOperator(), *c->GetInputA(), *c->GetInputB()};
        // The operand records must be copied into v first, since the second and third sources are
        // read from them rather than from pins. Neither operand pointer may be null.
        v.in = {SourceOf(item, 0), WordSource(v.a), WordSource(v.b)};
        return SimCOMPARE(v, b);
    }
    case 2010: return EncRTC(static_cast<CWizRTC*>(item), b);
    case 2011: {
        auto* o = static_cast<CWizOneShot*>(item);
        return SimONESHOT(OneShotValues{head, Sources<2>(item), o->GetOption(), 2, o->GetOneShot()}, b);
    }
    case 2012: {
        GainValues v{head, Sources<2>(item), 1, 1, 0, -32768, 32767};
        return SimGAIN(v, b);
    }
    // An unknown kind sets no error, so the item is passed over and not refused.
    default: return nullptr;
    }
}

} // namespace

// Most letters have a fixed base: I3 and J3 both give 10003, O2 and P2 both give 11002. The bases
// keep letters apart only while numbers fit the gap; 'O' has 200 places before 'N' begins at
// 11200. No device (letter 0) gives -1 and an unlisted letter 0.
int GetWizObjectId(unsigned letter, unsigned number)
{
    switch (letter) {
    case 0: return -1;
    case 'A': return 11400 + int(number);
    case 'B': return int(number);
    case 'E': return 10200 + int(number);
    case 'I':
    case 'J': return 10000 + int(number);
    case 'N': return 11200 + int(number);
    case 'O':
    case 'P': return 11000 + int(number);
    case 'K':
    case 'M': {
        WizIds& ids = Ids();
        std::lock_guard lock(ids.lock);
        // A device already in the table keeps its id, so its object and all inputs naming it agree
        // within a generation.
        auto [it, added] = ids.given.try_emplace({letter, number}, 0);
        // The first id is 12001. The counter stops at 32767, and devices added after that all get
        // this number.
        if (added)
            it->second = ids.counter > kLastCountedId ? kLastCountedId + 1 : ++ids.counter;
        return it->second;
    }
    default: return 0;
    }
}

namespace kal::forge {
void BeginWizGeneration()
{
    WizIds& ids = Ids();
    std::lock_guard lock(ids.lock);
    // The counter is left alone, so the next ids continue after those of the previous generation
    // instead of starting again at 12001.
    ids.given.clear();
}

WizIdState SaveWizIds()
{
    WizIds& ids = Ids();
    std::lock_guard lock(ids.lock);
    // Returns copies, so later generations do not alter a saved state.
    return {ids.counter, ids.given};
}

void RestoreWizIds(const WizIdState& state)
{
    WizIds& ids = Ids();
    std::lock_guard lock(ids.lock);
    ids.counter = state.counter;
    ids.given = state.given;
}
} // namespace kal::forge

CSimCode* CEncodeWizSim::mfi_EncodeEachBlock(CWizBlockItem* item)
{
    // A fresh SimBuild for each item keeps one item's error from reaching the next.
    SimBuild b;
    CSimCode* object = Build(item, b);
    if (b.error) {
        // A builder may have made an object before the error was set; the caller gets null and
        // could not free it.
        delete object;
        mf_SetError(unsigned(b.error));
        return nullptr;
    }
    return object;
}

void CEncodeWizSim::mf_SetError(unsigned code)
{
    // Without an owning coder the code is dropped, and null is the only sign of failure.
    if (mpC_Encode)
        mpC_Encode->mui_CGError = code;
}

CWizSimSource::CWizSimSource(CWizMapWWToOb* items) : mpC_Items(items) {}

void CWizSimSource::mf_Begin()
{
    kal::forge::BeginWizGeneration();
    m_Pos = mpC_Items->GetStartPosition();
}

// FALSE means the end of the map. TRUE with a null object means an entry that yields nothing, such
// as an input signal or a refused item, so callers must not take null for the end.
bool CWizSimSource::mfb_Next(CEncode& coder, CSimCode*& object)
{
    object = nullptr;
    if (!m_Pos)
        return false;
    unsigned a = 0, b = 0;
    CWizObject* value = nullptr;
    mpC_Items->GetNextAssoc(m_Pos, a, b, value);
    if (auto* item = dynamic_cast<CWizBlockItem*>(value))
        object = CEncodeWizSim(&coder).mfi_EncodeEachBlock(item);
    return true;
}

int GenerateWizExecuteCode(CEncode& coder, CWizMapWWToOb* items)
{
    CWizSimSource source(items);
    return coder.mfi_GenerateExecuteCode(source);
}
