// One reader per record kind: the inverse of the record encoders. A kind
// described by its layout is read from the layout; each of the others reads
// the kind's fixed head, binds the pins its references name, reads its word
// inputs and fills the values its encoder wrote from.
#include "kinds/typecodes.h"
#include "forge/decoderecords.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/displaylimits.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcrowcheck.h"
#include "forge/blockrecords.h"
#include "forge/blockvalues.h"
#include "forge/decode.h"
#include "forge/recordreader.h"
#include "forge/devicerefs.h"
#include "model/comninput.h"

#include <algorithm>
#include <utility>

namespace kal::forge {

namespace {
int Signed(const std::uint8_t* p) { return std::int16_t(ImageWord(p)); }

// The series of the controller whose program is read: 0 first, 1 second.
int ImageSeries() { return IsSecondSeries(CDecode::mi_PLCType) ? 1 : 0; }

// One record being read.
using Rec = RecordReader;

template <class V> CMidFunc<V>* Make(const Rec& rec, unsigned typeCode)
{
    return new CMidFunc<V>(rec.id, rec.own(), *FindMidKind(typeCode));
}

int Formula(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = Make<FormulaValues>(rec, TypeCode::Mid(TypeCode::Calculation));
    o = m;
    rec.pin(m, 7, 0, m->mv.in[0]);
    for (int i = 0; i < 4; ++i)
        rec.input(m, 10 + 5 * i, 1 + i, m->mv.inputs[size_t(i)]);
    if (!rec.tokens(30, kFormulaTokens, m->mv.formula))
        return 11;
    return ExpressionWritable(m->mv.formula, mfi_CheckCalcformula) ? 0 : 11;
}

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

int Gain(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = Make<GainValues>(rec, TypeCode::Mid(TypeCode::Gain));
    o = m;
    rec.pins(m, m->mv.in);
    m->mv.numerator = std::int16_t(rec.num(13));
    m->mv.denominator = std::int16_t(rec.num(16));
    m->mv.offset = std::int16_t(rec.num(19));
    m->mv.negativeClamp = std::int16_t(rec.num(22));
    m->mv.positiveClamp = std::int16_t(rec.num(25));
    return 0;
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

int AnalogOutput(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = Make<AnalogOutputValues>(rec, TypeCode::Mid(TypeCode::AnalogOutput));
    o = m;
    rec.pin(m, 7, 1, m->mv.in[1]);
    rec.pin(m, 10, 2, m->mv.in[2]);
    rec.input(m, 13, 0, m->mv.a);
    m->mv.channel = rec.byte(16) - 1;
    return 0;
}

int Pid(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = Make<PidValues>(rec, TypeCode::Mid(TypeCode::PID));
    o = m;
    PidValues& v = m->mv;
    rec.pins(m, v.in);
    v.direction = rec.byte(16);
    static constexpr int kResponse[] = {1, 0, 2};
    static constexpr int kAfterTuning[] = {2, 1, 0};
    if (rec.byte(17) <= 2)
        v.response = kResponse[rec.byte(17)];
    if (rec.byte(18) <= 2)
        v.afterAutoTuning = kAfterTuning[rec.byte(18)];
    rec.input(m, 19, 3, v.sv);
    rec.input(m, 22, 4, v.pv);
    int* const numbers[] = {&v.sampling, &v.proportionalGain, &v.integration, &v.derivative, &v.derivativeGain,
                            &v.noiseFilter, &v.upperLimit, &v.lowerLimit, &v.autoTuning};
    for (int i = 0; i < 9; ++i)
        *numbers[i] = int(rec.num(25 + 3 * i));
    return 0;
}

void HeaderPasswords(CMidFuncDisplay* m)
{
    const std::uint8_t* h = CDecode::m_DecodeParameter.mB_Bytes.data();
    for (int i = 0; i < 3; ++i)
        m->mw_Password[size_t(i)] = std::uint16_t(ImageWord(h + 0x77 + 2 * i));
}

// An analog input of the second series that measures a temperature (its
// kind in the header's analog configuration 1 or 2): its value shows four
// digits.
bool TemperatureInput(const _compareInput& word)
{
    const int n = word.mi_SourceNo;
    if (ImageSeries() != 1 || word.mi_SourceType != 'I' || n < 1 || n > 8)
        return false;
    const std::uint8_t pair = CDecode::m_DecodeParameter.mB_Bytes[size_t(0xDF + (n - 1) / 2)];
    const int kind = n % 2 ? pair & 0x0F : pair >> 4;
    return kind == 1 || kind == 2;
}

// The characters of the pattern a display block built from the record shows
// its value in, as its dialog gives it: the set time of a time-switch row,
// else the pattern of the value's kind and ratio. 0 while the value names a
// block the second pass has still to resolve.
unsigned ValuePatternWidth(const CMidFuncDisplay& m)
{
    const _compareInput& word = m.mv.word;
    if (word.mi_SourceType == int(kLetterParameter))
        return 0;
    if (!m.mv.barGraph && (m.mw_Mode & 0xFE) == 0xA0)
        return kal::display::kTimePatternWidth;
    CZNTComnInput patterns;
    patterns.mb_FourDigits = TemperatureInput(word) ? 1 : 0;
    return unsigned(patterns.mfC_GetDispFormatStr(word.mi_Value, int(m.mv.ratio)).size());
}

// What a display block built from the record would hold must be something
// its dialog on the controller's series could set, and a value display
// names what it shows. Nothing that writes programs writes other records,
// so one that does is not understood.
int SettableDisplay(const CMidFuncDisplay& m, bool value)
{
    ZNTDecodedDisplay shown;
    ReadDecoded(&m, shown);
    if (value)
        shown.patternWidth = ValuePatternWidth(m);
    const bool named = m.mv.word.mi_SourceType != 0 || m.mv.word.mi_SourceNo != 0;
    return (named || !value) && kal::display::DisplayIsSettable(shown, ImageSeries()) ? 0 : 11;
}

int FirstSeriesDisplay(const Rec& rec, CMidBlockItem*& o)
{
    auto* m = new CMidFuncDisplay(rec.id, rec.own());
    o = m;
    DisplayValues& v = m->mv;
    HeaderPasswords(m);
    rec.pin(m, 7, 0, v.in);
    v.x = unsigned(rec.byte(10));
    v.y = unsigned(rec.byte(11));
    const int format = rec.byte(12);
    m->mi_FormatBits = format & 0x3F;
    if (format & 0x80) {
        v.option = (format >> 6) & 1;
        if (format & 0x10) {
            v.textDateTime = format & 0x08 ? 2 : 1;
            return SettableDisplay(*m, false);
        }
        rec.input(m, 13, 1, v.word);
        v.wordWired = v.word.mi_SourceType != 0;
        return SettableDisplay(*m, true);
    }
    const int n = format & 0x3F;
    if (13 + n > rec.length)
        return 11;
    v.text = QByteArray(reinterpret_cast<const char*>(rec.r + 13), n);
    return SettableDisplay(*m, false);
}

// The value reference of a control-display item: no pin, no constant.
_compareInput ItemValue(const std::uint8_t* ref)
{
    unsigned n = ImageWord(ref + 1);
    if (n >= 401 && n <= 500)
        n -= 300;
    if (ref[0] == 0x61)
        return {'I', int(n), 8};
    return {int(kLetterParameter), int(n), ref[0]};
}

void DisplayText(const Rec& rec, DisplayValues& v, unsigned mode, int low, int item, int& result)
{
    v.textDateTime = 0;
    const int count = int(mode >> 8);
    if (low != item && low != 0x20 + item)
        return;
    if (count > kal::display::kTextLimit || 16 + count > rec.length) {
        result = 11;
        return;
    }
    v.length = unsigned(rec.byte(14));
    const int period = rec.byte(15);
    if (low == item) {
        v.fixedFlickerScroll = period == 0 ? 0 : 1;
        v.flickerVal = unsigned(period);
    } else {
        v.fixedFlickerScroll = 2;
        v.scrollVal = unsigned(period);
    }
    v.text = QByteArray(reinterpret_cast<const char*>(rec.r + 16), count);
}

int ExtendedDisplay(const Rec& rec, CMidBlockItem*& o)
{
    const unsigned mode = ImageWord(rec.r + 12);
    const int item = int(mode & 1);
    auto* m = new CMidFuncDisplay(rec.id, rec.own() + (item ? 1000 : 0));
    o = m;
    DisplayValues& v = m->mv;
    HeaderPasswords(m);
    m->mw_Mode = std::uint16_t(mode);
    v.x = unsigned(rec.byte(10));
    v.y = unsigned(rec.byte(11));
    if (!item)
        rec.pin(m, 7, 0, v.in);
    const auto value = [&] {
        if (item)
            v.word = ItemValue(rec.r + 14);
        else
            rec.input(m, 14, 1, v.word);
        v.wordWired = !item && v.word.mi_SourceType != 0;
    };
    const bool key = mode & 0x4000;
    v.keyCombination = key ? 1 : 0;
    v.level = key ? (mode >> 11) & 3 : 1;
    const int low = int(mode & 0xFF);
    int result = 0;
    bool showsValue = true;
    if (low == 0xC0 + item || low == 0xE0 + item) {
        showsValue = false;
        v.textDateTime = low == 0xC0 + item ? 1 : 2;
    } else if (mode > 0x8000u + unsigned(item)) {
        // A bar graph has no key check: the bits above its length are not a
        // protection level.
        v.barGraph = 1;
        v.keyCombination = 0;
        v.level = 1;
        value();
        if (rec.length < 23)
            return 11;
        v.gmax = Signed(rec.r + 18);
        v.gmin = Signed(rec.r + 21);
        v.barLength = (mode >> 8) & 0x0F;
    } else if (low == 0xA0 + item) {
        value();
        v.stime = unsigned(rec.byte(14) - 2);
    } else if (low == 0x80 + item) {
        value();
        static constexpr unsigned kRatio[] = {1, 1, 10, 100, 1000};
        const unsigned code = (mode >> 8) & 7;
        v.ratio = code <= 4 ? kRatio[code] : 1;
    } else {
        showsValue = false;
        DisplayText(rec, v, mode, low, item, result);
    }
    return result != 0 ? result : SettableDisplay(*m, showsValue);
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
    {0, DecodeRecord<FlickerValues>}, {0, DecodeRecord<CounterValues>}, {0, DecodeRecord<CompareValues>}, {8, TimeSwitch}, {28, Gain},
    {13, FirstSeriesDisplay}, {0, DecodeRecord<Compare3Values>}, {0, DecodeRecord<Compare3Values>}, {10, Signal}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>},
    {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<PinsValues>}, {0, DecodeRecord<RetTimerValues>},
    {0, DecodeRecord<UDCounterValues>}, {0, DecodeRecord<SpeedDetectValues>}, {0, DecodeRecord<PwmValues>}, {0, DecodeRecord<PinsValues>}, {8, TimeSwitch}, {0, DecodeRecord<ArithValues>},
    {0, DecodeRecord<ArithValues>}, {0, DecodeRecord<ArithValues>}, {0, DecodeRecord<ArithValues>}, {30, Formula}, {0, DecodeRecord<PinsValues>}, {14, ExtendedDisplay},
    {0, DecodeRecord<ControlDisplayValues>}, {0, DecodeRecord<SmsValues>}, {0, DecodeRecord<RandomOneShotValues>}, {0, DecodeRecord<DelayOneShotValues>},
    {0, DecodeRecord<DelayAltValues>}, {0, DecodeRecord<SetResetValues>}, {17, AnalogOutput}, {52, Pid},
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

bool ResolvedDisplaysSettable(const CMidBlockMap& blocks)
{
    for (const auto& e : blocks) {
        const auto* display = dynamic_cast<const CMidFuncDisplay*>(e.value);
        const bool named = display && (display->mv.word.mi_SourceType != 0 || display->mv.word.mi_SourceNo != 0);
        if (named && SettableDisplay(*display, true) != 0)
            return false;
    }
    return true;
}

void DisplayPicture(CMidFuncDisplay& display)
{
    const int kind = display.mv.word.mi_Value;
    display.mui_Ratio1 = 1;
    const char* picture = "";
    switch (kind) {
    case 7: {
        static const char* const kPictures[] = {"", "######", "#####.#", "####.##", "###.###"};
        static constexpr unsigned kRatios[] = {0, 1, 10, 100, 1000};
        const int code = display.mi_FormatBits & 7;
        picture = code <= 4 ? kPictures[code] : "";
        display.mui_Ratio1 = code <= 4 ? kRatios[code] : 1;
        // Only a first-series record scales by its format bits; a second-series
        // record carries its ratio in the mode word, read already.
        if (ImageSeries() == 0)
            display.mv.ratio = display.mui_Ratio1;
        break;
    }
    case 0: case 1: case 2: case 3: case 4: case 9: case 10: case 11: case 12: case 13: picture = "####.#"; break;
    case 6: case 15: picture = "#####"; break;
    case 5: case 14: picture = "######"; break;
    case 8: picture = "###"; break;
    default: break;
    }
    display.mv.text = picture;
}

std::vector<ParameterInput> ParameterInputsOf(CMidBlockItem& object)
{
    std::vector<ParameterInput> described;
    const auto collect = [&described](const auto& layout, auto& mid) {
        for (const auto& f : layout.fields) {
            if (f.type == FieldType::Input)
                described.push_back({&(mid.mv.*f.word), f.pin, {}});
        }
    };
    if (VisitDescribed(&object, collect))
        return described;
    switch (object.IsA()) {
    case TypeCode::Mid(TypeCode::Display): {
        auto* m = static_cast<CMidFuncDisplay*>(&object);
        if (m->mw_CDPItem)
            return {{&m->mv.word, -1, {}}};
        return {{&m->mv.word, 1, [](CMidBlockItem& o) { DisplayPicture(static_cast<CMidFuncDisplay&>(o)); }}};
    }
    case TypeCode::Mid(TypeCode::Calculation): {
        auto* m = static_cast<CMidFuncCalculation*>(&object);
        std::vector<ParameterInput> out;
        for (int i = 0; i < 4; ++i)
            out.push_back({&m->mv.inputs[size_t(i)], 1 + i, {}});
        return out;
    }
    case TypeCode::Mid(TypeCode::PID): {
        auto* m = static_cast<CMidFuncPID*>(&object);
        return {{&m->mv.sv, 3, {}}, {&m->mv.pv, 4, {}}};
    }
    case TypeCode::Mid(TypeCode::AnalogOutput): return {{&static_cast<CMidFuncAnalogOutput*>(&object)->mv.a, 0, {}}};
    default: return {};
    }
}

} // namespace kal::forge
