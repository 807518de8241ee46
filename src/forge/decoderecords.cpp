// One reader per record kind: the inverse of the record encoders. Every
// block kind is read from its layout; the signal record, which is no block,
// names its device and binds the pin its reference names.
#include "kinds/typecodes.h"
#include "forge/decoderecords.h"

#include "blocks/display/decodedmessages.h"
#include "forge/blockrecords.h"
#include "forge/blockvalues.h"
#include "forge/decode.h"
#include "forge/recordreader.h"
#include "forge/devicerefs.h"

#include <algorithm>

namespace kal::forge {

namespace {
// One record being read.
using Rec = RecordReader;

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
    {0, DecodeRecord<FlickerValues>}, {0, DecodeRecord<CounterValues>}, {0, DecodeRecord<CompareValues>}, {0, DecodeRecord<TimeSwitchValues>}, {0, DecodeRecord<GainValues>},
    {0, DecodeRecord<DisplayValues>}, {0, DecodeRecord<Compare3Values>}, {0, DecodeRecord<Compare3Values>}, {10, Signal}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<RetTimerValues>},
    {0, DecodeRecord<UDCounterValues>}, {0, DecodeRecord<SpeedDetectValues>}, {0, DecodeRecord<PwmValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<TimeSwitchValues>}, {0, DecodeRecord<ArithValues>},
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
