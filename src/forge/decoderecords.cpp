// One reader per record kind: the inverse of the record encoders. Every
// block kind is read from its layout, which also says the series whose
// programs hold it; the signal record, which is no block, names its device
// and binds the pin its reference names.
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
    auto* sig = new CMidSig(rec.id, letter, number, 1, rec.d.mfi_GetInputType());
    o = sig;
    rec.d.mfb_BindPin(rec.r, 7, sig, 0);
    return 0;
}

using KindDecoder = int (*)(const Rec&, CMidBlockItem*&);

// The reader of a record kind and the series whose programs hold it.
struct KindReader {
    KindDecoder read = nullptr;
    std::array<bool, 2> onSeries{};
};
using KindReaders = std::array<KindReader, 256>;

// The record kinds of V's layouts: each layout's own, on the series that
// hold it, and a variant field's other kind, which only the second series
// writes unless the field says either does.
template <class V> void EnterLayouts(KindReaders& readers)
{
    for (const RecordLayout<V>& layout : LayoutsOf<V>()) {
        const auto enter = [&readers](int kind, bool first, bool second) {
            KindReader& reader = readers[size_t(kind)];
            reader.read = DecodeRecord<V>;
            reader.onSeries[0] = reader.onSeries[0] || first;
            reader.onSeries[1] = reader.onSeries[1] || second;
        };
        const bool first = layout.series != SeriesScope::SecondOnly;
        const bool second = layout.series != SeriesScope::FirstOnly;
        enter(layout.kind, first, second);
        for (const RecordField<V>& f : layout.fields) {
            if (f.type == FieldType::Variant)
                enter(f.otherKind, first && f.eitherSeries, second);
        }
    }
}

// Every record kind's reader, taken from the layouts once.
const KindReaders& Readers()
{
    static const KindReaders readers = [] {
        KindReaders all{};
        all[size_t(kSignalRecordKind)] = {Signal, {true, true}};
        [&all]<class... V>(std::tuple<V...>*) { (EnterLayouts<V>(all), ...); }(static_cast<DescribedValues*>(nullptr));
        return all;
    }();
    return readers;
}
} // namespace

bool KindInSeries(int kind, int series)
{
    return kind >= 0 && kind < int(Readers().size()) && (series == 0 || series == 1)
        && Readers()[size_t(kind)].onSeries[size_t(series)];
}

int DecodeKindRecord(CDecode& decoder, const HeaderView& header, const std::uint8_t* record, int length, int id,
                     CMidBlockItem*& object)
{
    object = nullptr;
    const KindReader& reader = Readers()[record[3]];
    if (!reader.read || !reader.onSeries[size_t(decoder.mfi_ImageSeries())])
        return 11;
    return reader.read(Rec{decoder, header, record, length, id}, object);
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
