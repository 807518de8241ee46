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

// The signal record: its device at 4, the pin's source at 7.
int Signal(const Rec& rec, CMidBlockItem*& o)
{
    unsigned letter = 0, number = 0;
    if (rec.length < 10 || !rec.d.GetPLCDevice(rec.r + 4, letter, number))
        return 11;
    auto* sig = new CMidSig(rec.id, letter, number, 1, CDecode::mi_RKinput);
    o = sig;
    rec.d.mfb_BindPin(rec.r, 7, sig, 0);
    return 0;
}

using KindDecoder = int (*)(const Rec&, CMidBlockItem*&);

// The reader of each record kind 1..46.
constexpr KindDecoder kKinds[47] = {
    nullptr,
    /* 1 */ DecodeRecord<BoolValues>, DecodeRecord<SetResetValues>, DecodeRecord<DelayValues>,
    /* 4 */ DecodeRecord<OneShotValues>, DecodeRecord<PulseValues>, DecodeRecord<PinsValues>,
    /* 7 */ DecodeRecord<FlickerValues>, DecodeRecord<CounterValues>, DecodeRecord<CompareValues>,
    /* 10 */ DecodeRecord<TimeSwitchValues>, DecodeRecord<GainValues>, DecodeRecord<DisplayValues>,
    /* 13 */ DecodeRecord<Compare3Values>, DecodeRecord<Compare3Values>, Signal,
    /* 16 */ DecodeRecord<PinsValues>, DecodeRecord<PinsValues>, DecodeRecord<PinsValues>,
    /* 19 */ DecodeRecord<PinsValues>, DecodeRecord<PinsValues>, DecodeRecord<PinsValues>,
    /* 22 */ DecodeRecord<RetTimerValues>, DecodeRecord<UDCounterValues>, DecodeRecord<SpeedDetectValues>,
    /* 25 */ DecodeRecord<PwmValues>, DecodeRecord<PinsValues>, DecodeRecord<TimeSwitchValues>,
    /* 28 */ DecodeRecord<ArithValues>, DecodeRecord<ArithValues>, DecodeRecord<ArithValues>,
    /* 31 */ DecodeRecord<ArithValues>, DecodeRecord<FormulaValues>, DecodeRecord<PinsValues>,
    /* 34 */ DecodeRecord<DisplayValues>, DecodeRecord<ControlDisplayValues>, DecodeRecord<SmsValues>,
    /* 37 */ DecodeRecord<RandomOneShotValues>, DecodeRecord<DelayOneShotValues>, DecodeRecord<DelayAltValues>,
    /* 40 */ DecodeRecord<SetResetValues>, DecodeRecord<AnalogOutputValues>, DecodeRecord<PidValues>,
    /* 43 */ DecodeRecord<SmrValues>, DecodeRecord<SmrValues>, DecodeRecord<CallDetectValues>,
    /* 46 */ DecodeRecord<CallDetectValues>,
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

int DecodeKindRecord(CDecode& decoder, const HeaderView& header, const std::uint8_t* record, int length, int id,
                     CMidBlockItem*& object)
{
    object = nullptr;
    const int kind = record[3];
    const int series = ImageSeries();
    if (kind < 1 || kind > 46 || !KindInSeries(kind, series))
        return 11;
    return kKinds[kind](Rec{decoder, header, record, length, id}, object);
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
