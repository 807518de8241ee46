// One reader per record kind: the inverse of the record encoders. A kind
// described by its layout is read from the layout; each of the others reads
// the kind's fixed head, binds the pins its references name, reads its word
// inputs and fills the values its encoder wrote from.
#include "kinds/typecodes.h"
#include "forge/decoderecords.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcrowcheck.h"
#include "forge/blockrecords.h"
#include "forge/blockvalues.h"
#include "forge/decode.h"
#include "forge/recordreader.h"
#include "forge/devicerefs.h"

#include <algorithm>
#include <utility>

namespace kal::forge {

namespace {
// One record being read.
using Rec = RecordReader;

TimeSwitchRow DecodeRow(const std::uint8_t* p)
{
    const std::uint32_t w = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    const auto bits = [w](int from, int n) { return int((w >> from) & ((1u << n) - 1)); };
    TimeSwitchRow row;
    if (p[0] == 0x80) {
        row.kind = 0;
        for (int i = 0; i < 7; ++i)
            row.weekday[size_t(i)] = bits(12 + i, 1);
        for (int i = 0; i < 5; ++i)
            row.week[size_t(i)] = bits(19 + i, 1);
    } else {
        row.kind = 1;
        row.year = bits(21, 6) + 1990;
        row.month = bits(17, 4);
        row.day = bits(12, 5);
        const int repeat = bits(27, 2);
        if (repeat == 1 || repeat == 2)
            row.year = 2054;
        if (repeat == 1)
            row.month = 0;
    }
    row.hour = bits(7, 5);
    row.minute = bits(1, 6);
    row.on = bits(0, 1);
    return row;
}

int TimeSwitch(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = new CMidFuncRTC(rec.id, rec.own());
    o = m;
    m->mv.maintenance = rec.kind() == 27 ? 1 : 0;
    const int rows = rec.byte(7);
    if (rows > CZNTFuncRTC::kMaxRows || 8 + 4 * rows > rec.length)
        return 11;
    std::vector<TimeSwitchRow> decoded;
    for (int i = 0; i < rows; ++i) {
        const std::uint8_t* word = rec.r + 8 + 4 * i;
        decoded.push_back(DecodeRow(word));
        // A row word the row encoder would not write again as it stands (a
        // yearly row of month 0, an unknown repeat code, stray bits) is one
        // no program wrote.
        std::uint8_t again[4] = {};
        const TimeSwitchRow& row = decoded.back();
        if ((row.kind == 0 ? SetBinaryWeek(row, again) : SetBinaryDate(row, again)) != 4
            || !std::equal(again, again + 4, word))
            return 11;
    }
    m->mf_SetRows(std::move(decoded));
    // Every row must be one the row dialogs could make.
    const auto& made = m->mC_RowArray;
    const auto settable = [](const auto& row) { return kal::display::RtcRowIsSettable(*row); };
    return std::all_of(made.begin(), made.end(), settable) ? 0 : 11;
}

int Signal(const Rec& rec, CMidBlockItem*& o)
{
    unsigned letter = 0, number = 0;
    if (!rec.d.GetPLCDevice(rec.r + 4, letter, number))
        return 11;
    auto* sig = new CMidSig(rec.id, letter, number, 1, CDecode::mi_RKinput);
    o = sig;
    rec.d.mfb_BindPin(rec.r, 7, sig, 0);
    return 0;
}

using KindDecoder = int (*)(const Rec&, CMidBlockItem*&);
struct RecordKindInfo {
    int head;
    KindDecoder decode;
};

// By kind code 1..46: the fixed head every record of the kind has, and its
// reader; a described kind's head is its layout's.
constexpr RecordKindInfo kKinds[47] = {
    {0, nullptr},
    {0, DecodeRecord<BoolValues>}, {0, DecodeRecord<SetResetValues>}, {0, DecodeRecord<DelayValues>},
    {0, DecodeRecord<OneShotValues>}, {0, DecodeRecord<PulseValues>}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<FlickerValues>}, {0, DecodeRecord<CounterValues>}, {0, DecodeRecord<CompareValues>}, {8, TimeSwitch}, {0, DecodeRecord<GainValues>},
    {0, DecodeRecord<DisplayValues>}, {0, DecodeRecord<Compare3Values>}, {0, DecodeRecord<Compare3Values>}, {10, Signal}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<RetTimerValues>},
    {0, DecodeRecord<UDCounterValues>}, {0, DecodeRecord<SpeedDetectValues>}, {0, DecodeRecord<PwmValues>}, {0, DecodeRecord<PinsValues>}, {8, TimeSwitch}, {0, DecodeRecord<ArithValues>},
    {0, DecodeRecord<ArithValues>}, {0, DecodeRecord<ArithValues>}, {0, DecodeRecord<ArithValues>}, {0, DecodeRecord<FormulaValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<DisplayValues>},
    {0, DecodeRecord<ControlDisplayValues>}, {0, DecodeRecord<SmsValues>}, {0, DecodeRecord<RandomOneShotValues>}, {0, DecodeRecord<DelayOneShotValues>},
    {0, DecodeRecord<DelayAltValues>}, {0, DecodeRecord<SetResetValues>}, {0, DecodeRecord<AnalogOutputValues>}, {0, DecodeRecord<PidValues>},
    {0, DecodeRecord<SmrValues>}, {0, DecodeRecord<SmrValues>}, {0, DecodeRecord<CallDetectValues>}, {0, DecodeRecord<CallDetectValues>},
};
} // namespace

bool KindInSeries(int kind, int series)
{
    switch (kind) {
    case 12: return series == 0;
    case 26: case 34: case 35: case 40: return series == 1;
    default: return true;
    }
}

int DecodeKindRecord(CDecode& decoder, const std::uint8_t* record, int length, int id, CMidBlockItem*& object)
{
    object = nullptr;
    const int kind = record[3];
    const int series = ImageSeries();
    if (kind < 1 || kind > 46 || length < kKinds[kind].head || !KindInSeries(kind, series))
        return 11;
    return kKinds[kind].decode(Rec{decoder, record, length, id}, object);
}

HeaderAddressFields AddressFieldsOf(const std::uint8_t* header)
{
    HeaderAddressFields fields;
    for (size_t i = 0; i < fields.size(); ++i)
        std::copy(header + 0x89 + 16 * i, header + 0x89 + 16 * (i + 1), fields[i].begin());
    return fields;
}

std::vector<ParameterInput> ParameterInputsOf(CMidBlockItem& object)
{
    std::vector<ParameterInput> described;
    const auto collect = [&described](const auto& layout, auto& mid) {
        for (const auto& f : layout.fields) {
            if (f.type == FieldType::Input)
                described.push_back({&f.wordIn(mid.mv), f.pin, {}});
        }
    };
    if (auto* display = dynamic_cast<CMidFuncDisplay*>(&object))
        return DisplayParameterInputs(*display);
    VisitDescribed(&object, collect);
    return described;
}

} // namespace kal::forge
