// Every described record kind, walked from its description: values with
// every field set are encoded, decoded and compare equal on both series, and
// changing one compared field gives that field's code.
#include "decodetest.h"
#include "recordbench.h"

#include "blocks/arith/calculation.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/funcbool.h"
#include "common/scriptedmessages.h"
#include "forge/decoderecords.h"
#include "forge/recordlayout.h"
#include "kinds/blockkinds.h"
#include "online/plcaccess.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace kal::forge;
using forgetest::Decoded;
using forgetest::Image;
using forgetest::Wired;

namespace {

constexpr int kFirstSeries = 1, kSecondSeries = 6;

// Whether a reference field reads back the value it writes.
template <class V> bool RoundTrips(const RecordField<V>& f, qint64 value)
{
    qint64 read = -1;
    return f.codec->read(f.codec->write(value).data(), read) && read == value;
}
// The first value from `from` down a reference field reads back, if any.
template <class V> qint64 KeptBelow(const RecordField<V>& f, qint64 from)
{
    qint64 value = from;
    while (value > 0 && !RoundTrips(f, value))
        --value;
    return value;
}

// A value of the field's kind the record keeps, and another one.
template <class V> qint64 Sample(const RecordField<V>& f, int i)
{
    switch (f.type) {
    case FieldType::CodecRef: return KeptBelow(f, 1000);
    case FieldType::Flag:
    case FieldType::Choice:
    case FieldType::Variant: return 1;
    case FieldType::Mapped: return qint64(f.map->codes.size()) - 1;
    case FieldType::UnitA: return 3;
    case FieldType::UnitB: return 2;
    default: return 30 + 7 * i;
    }
}
template <class V> qint64 Other(const RecordField<V>& f, qint64 value)
{
    switch (f.type) {
    case FieldType::Flag:
    case FieldType::Choice:
    case FieldType::Variant:
    case FieldType::Mapped: return 0;
    case FieldType::CodecRef: return KeptBelow(f, value - 1);
    default: return value - 1;
    }
}

// What the tails keep, and values the decoders check against one another:
// a remote command's range and command, an SMS destination whose number the
// program has (with none set, destination 1), a display's place on the screen
// and a text it shows, the expressions, a time switch's weekly and dated rows.
template <class V> void FillTail(V& v)
{
    if constexpr (std::is_same_v<V, BoolValues>)
        v.expression = "4=0*!1+2^3";
    if constexpr (std::is_same_v<V, FormulaValues>)
        v.formula = "Y = (A+B)*C/D%A";
    if constexpr (std::is_same_v<V, SmrValues>) {
        v.minValue = -v.maxValue;
        v.wordChange = v.wordOutput == 1 ? "SET" : "";
        v.bitOn = v.wordOutput == 1 ? "" : "ON";
    }
    if constexpr (std::is_same_v<V, SmsValues>) {
        v.destination = 1;
        v.email = "ops@example.org";
    }
    if constexpr (std::is_same_v<V, DisplayValues>) {
        v.x = 1;
        v.y = 2;
        v.text = "ON";
        v.length = 4;
    }
    if constexpr (std::is_same_v<V, TimeSwitchValues>) {
        const TimeSwitchRow weekly{.on = 1, .weekday = {0, 1, 0, 1, 0, 1, 0}, .week = {1, 1, 0, 1, 1}, .hour = 6, .minute = 30};
        const TimeSwitchRow dated{.kind = 1, .year = 2030, .month = 5, .day = 6, .hour = 23, .minute = 59};
        v.rows = {weekly, dated};
    }
}

template <class V> bool IsPin(const RecordField<V>& f)
{
    return f.type == FieldType::Pin || f.type == FieldType::AnalogPin;
}

// Pin i wired to input i + 1.
template <class V> void WirePin(V& v, int i)
{
    if constexpr (kHasPins<V>)
        PinAt(v, i) = Wired('I', unsigned(i + 1));
}

// Every pin and every field set.
template <class V> V Filled(const RecordLayout<V>& layout)
{
    V v;
    v.head = {40, 'B', 40, 0};
    for (int i = 0; i < layout.pins; ++i)
        WirePin(v, i);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const auto& f = layout.fields[i];
        if (f.type == FieldType::Input)
            f.wordIn(v) = _compareInput{0, 0, int(Sample(f, int(i)))};
        else if (IsPin(f))
            WirePin(v, f.pin);
        else if (f.type == FieldType::Phone)
            v.*f.text = "+49(30)123-45*";
        else if (f.type != FieldType::Tail)
            f.setIn(v, Sample(f, int(i)));
    }
    FillTail(v);
    return v;
}

// `v` with the field `f` holding another value.
template <class V> V Changed(const RecordField<V>& f, V v)
{
    if (f.keepsWord())
        --f.wordIn(v).mi_Value;
    else if (f.type == FieldType::Phone)
        (v.*f.text).chop(1);
    else
        f.setIn(v, Other(f, f.valueIn(v)));
    return v;
}

template <class V> void WalkLayout(const RecordLayout<V>& layout, int plcType)
{
    if (!KindInSeries(layout.kind, IsSecondSeries(plcType) ? 1 : 0))
        return;
    SCOPED_TRACE(testing::Message() << "type code " << layout.typeCode << " on controller type " << plcType);
    const V v = Filled(layout);
    Image image;
    image.Encoded([&](EncodeContext& c, std::uint8_t* d) { return EncodeRecord(layout, v, c, d); }, plcType);
    Decoded decoded(image, plcType);
    ASSERT_EQ(decoded.result, 0);
    auto* mid = decoded.As<CMidFunc<V>>(40);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->IsA(), unsigned(TypeCode::Mid(int(layout.typeCode))));
    EXPECT_EQ(mid->mfi_CompareValues(v), 0);
    if constexpr (kHasPins<V>) {
        for (int i = 0; i < layout.pins; ++i) {
            EXPECT_EQ(PinAt(mid->mv, i).number, unsigned(i + 1)) << "pin " << i;
            EXPECT_TRUE(PinAt(mid->mv, i).wired) << "pin " << i;
        }
        for (const auto& f : layout.fields) {
            if (IsPin(f)) {
                EXPECT_EQ(PinAt(mid->mv, f.pin).number, unsigned(f.pin + 1)) << "pin " << f.pin;
                EXPECT_TRUE(PinAt(mid->mv, f.pin).wired) << "pin " << f.pin;
            }
        }
    }
    for (const auto& f : layout.fields) {
        if (f.compareCode == 0 || (f.secondSeriesOnly && !IsSecondSeries(plcType)))
            continue;
        EXPECT_EQ(mid->mfi_CompareValues(Changed(f, v)), f.compareCode) << "the field at " << f.at;
    }
}

} // namespace

TEST(RecordLayouts, EveryKindReadsBackAsWritten)
{
    std::apply([](auto... kinds) {
        const auto walk = [](auto kind) {
            for (const auto& layout : LayoutsOf<decltype(kind)>()) {
                WalkLayout(layout, kFirstSeries);
                WalkLayout(layout, kSecondSeries);
            }
        };
        (walk(kinds), ...);
    }, DescribedValues{});
}

// A record kind read back names one layout, and every field and pin lies
// inside the record.
TEST(RecordLayouts, EachRecordKindHasOneLayout)
{
    std::set<int> kinds;
    std::apply([&kinds](auto... values) {
        const auto collect = [&kinds](auto value) {
            for (const auto& layout : LayoutsOf<decltype(value)>()) {
                EXPECT_TRUE(kinds.insert(layout.kind).second) << "record kind " << layout.kind;
                for (const auto& f : layout.fields) {
                    if (f.type == FieldType::Variant)
                        EXPECT_TRUE(kinds.insert(f.otherKind).second) << "record kind " << f.otherKind;
                    else
                        EXPECT_LT(f.at, layout.length) << "record kind " << layout.kind;
                }
                EXPECT_LE(7 + 3 * layout.pins, layout.length);
            }
        };
        (collect(values), ...);
    }, DescribedValues{});
}

// Which series' programs hold a record kind: the first series' own display,
// the second series' extended display, LCD screen, and the toggle and
// set/reset that keep their state; every other kind both. A record of the
// other series is not understood.
TEST(RecordLayouts, RecordKindsOfEachSeries)
{
    struct Case {
        int kind;
        bool first, second;
    };
    const Case cases[] = {
        {12, true, false}, {34, false, true}, {35, false, true}, {26, false, true}, {40, false, true},
        {6, true, true},   {2, true, true},   {15, true, true},  {27, true, true},  {44, true, true},
        {46, true, true},  {0, false, false}, {47, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindInSeries(c.kind, 0), c.first) << "record kind " << c.kind;
        EXPECT_EQ(KindInSeries(c.kind, 1), c.second) << "record kind " << c.kind;
    }
    // A toggle that keeps its state.
    const Image toggle = Image().Raw({1, 0, 0, 26, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Decoded(toggle, kSecondSeries).result, 0);
    EXPECT_EQ(Decoded(toggle, kFirstSeries).result, 11);
}

// Every block a user can place, in a program of each series: read back from
// the program's image, it builds an object of its own kind with its pins,
// which compares equal to it. A kind one of the tables beside the layouts
// leaves out (the encoder's, the decoder's, the decoded objects') fails here
// by its type code.
TEST(RecordLayouts, EveryPlacedBlockReadsBackAsItself)
{
    kal::testfakes::ScriptedMessages messages;
    for (const int plcType : {kFirstSeries, kSecondSeries}) {
        forgetest::RecordBench bench(plcType);
        const int series = IsSecondSeries(plcType) ? 1 : 0;
        std::vector<CZNTBlockItem*> placed;
        for (const BlockKind& kind : BlockKinds()) {
            if (kind.deviceLetter != 'B' || kind.paletteCommand == 0 || !kal::factory::mfb_HasCreator(kind.paletteCommand)
                || kal::factory::mfui_SeriesRefusal(kind.paletteCommand, series, plcType) != 0)
                continue;
            CZNTBlockItem* block = bench.Block(kind.paletteCommand, unsigned(placed.size() + 1));
            // What a user must enter before the program is taken.
            if (auto* calculation = dynamic_cast<CZNTFuncCalculation*>(block))
                calculation->mf_SetFormula("Y=A+B");
            if (auto* logic = dynamic_cast<CZNTFuncBool*>(block))
                logic->mf_SetParams({{}, "4=0*!1+2"});
            placed.push_back(block);
        }
        for (CZNTBlockItem* block : placed) {
            const unsigned mid = TypeCode::Mid(int(block->IsA()));
            ASSERT_NE(FindMidKind(mid), nullptr) << "type code " << block->IsA();
            for (const _paramInfo& value : block->mfC_GetParamInfo())
                EXPECT_EQ(GetWordParameter(InputParameterOf(mid, value.mi_ValueNo)), value.mi_ValueNo)
                    << "type code " << block->IsA() << " value " << value.mi_ValueNo;
        }
        CZNTPLCAccess access;
        CEncode encode;
        ASSERT_TRUE(access.mfb_GenerateCode(encode, *bench.doc, 0, 0)) << "error " << encode.mui_CGError << " of block "
                                                                       << encode.mfi_GetErrObjId();
        Image image;
        image.header = encode.m_ExecuteParameter.mB_Bytes;
        image.code.assign(encode.mB_ExecuteCode.begin(), encode.mB_ExecuteCode.end());
        image.records = int(encode.ExeHeader().word(kal::header::kRecordCount));
        const Decoded decoded(image, plcType);
        ASSERT_EQ(decoded.result, 0) << "on controller type " << plcType;
        for (CZNTBlockItem* block : placed) {
            SCOPED_TRACE(testing::Message() << "type code " << block->IsA() << " on controller type " << plcType);
            CMidBlockItem* object = decoded.At(block->mfi_GetId());
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->IsA(), unsigned(TypeCode::Mid(int(block->IsA()))));
            EXPECT_EQ(object->mfi_GetNoOfPins(), block->mfi_GetNoOfPins());
            EXPECT_EQ(object->mfi_Compare(block), 0);
        }
    }
}

// Each form of a display's record reads back as written on its series: the
// fixed fields come from the table, the rest from the form.
TEST(RecordLayouts, EveryDisplayFormReadsBackAsWritten)
{
    struct Form {
        const char* name;
        int plcType;
        void (*set)(DisplayValues&);
    };
    const Form forms[] = {
        {"value", kFirstSeries, [](DisplayValues& v) { v.wordWired = true, v.word = {'I', 1, 8}, v.option = 1; }},
        {"date", kFirstSeries, [](DisplayValues& v) { v.textDateTime = 1; }},
        {"time", kFirstSeries, [](DisplayValues& v) { v.textDateTime = 2, v.option = 1; }},
        {"text", kFirstSeries, [](DisplayValues& v) { v.text = "ON  "; }},
        {"value", kSecondSeries, [](DisplayValues& v) { v.wordWired = true, v.word = {'I', 1, 8}, v.keyCombination = 1, v.level = 2; }},
        {"bar graph", kSecondSeries,
         [](DisplayValues& v) { v.wordWired = true, v.word = {'I', 1, 8}, v.barGraph = 1, v.barLength = 5, v.gmax = 90, v.gmin = -90; }},
        {"date behind the key", kSecondSeries, [](DisplayValues& v) { v.textDateTime = 1, v.keyCombination = 1, v.level = 3; }},
        {"flickering text", kSecondSeries, [](DisplayValues& v) { v.text = "AB", v.length = 4, v.fixedFlickerScroll = 1, v.flickerVal = 5; }},
        {"scrolling text", kSecondSeries, [](DisplayValues& v) { v.text = "AB", v.length = 4, v.fixedFlickerScroll = 2, v.scrollVal = 7; }},
        {"screen item", kSecondSeries, [](DisplayValues& v) { v.head.windowId = -12, v.word = {'I', 2, 8}, v.barGraph = 1, v.barLength = 3; }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(testing::Message() << form.name << " on controller type " << form.plcType);
        DisplayValues v;
        v.head = {40, 'B', 40, 0};
        v.in = Wired('I', 3);
        v.x = 1;
        v.y = 2;
        form.set(v);
        Image image;
        image.Encoded([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, form.plcType);
        Decoded decoded(image, form.plcType);
        ASSERT_EQ(decoded.result, 0);
        auto* mid = decoded.As<CMidFuncDisplay>(40);
        ASSERT_NE(mid, nullptr);
        EXPECT_EQ(mid->mfi_CompareValues(v), 0);
        EXPECT_EQ(mid->mw_CDPItem != 0, v.inDisplayManager());
    }
}

// Values the walk does not reach: a choice past its map written as it is and
// read back as the default, a negative number read back as one, a channel
// kept counted from 1, and an analog pin fed by a block refused before the
// block's number is looked at.
namespace {
template <class V, class Check> void EncodedAndRead(V v, int (*encode)(const V&, EncodeContext&, std::uint8_t*), Check check)
{
    v.head = {40, 'B', 40, 0};
    Image image;
    image.Encoded([&](EncodeContext& c, std::uint8_t* d) { return encode(v, c, d); }, kFirstSeries);
    Decoded decoded(image, kFirstSeries);
    ASSERT_EQ(decoded.result, 0);
    auto* mid = decoded.As<CMidFunc<V>>(40);
    ASSERT_NE(mid, nullptr);
    check(image.code, mid->mv);
}
} // namespace

TEST(RecordLayouts, FieldFormsAtTheirEdges)
{
    PidValues pid;
    pid.response = 5;
    pid.afterAutoTuning = 1;
    EncodedAndRead(pid, EncPID, [](const auto& bytes, const PidValues& read) {
        EXPECT_EQ(bytes[17], 5);
        EXPECT_EQ(bytes[18], 1);
        EXPECT_EQ(read.response, 0);
        EXPECT_EQ(read.afterAutoTuning, 1);
    });
    GainValues gain;
    gain.numerator = -2;
    gain.negativeClamp = -100;
    EncodedAndRead(gain, EncGAIN, [](const auto&, const GainValues& read) {
        EXPECT_EQ(read.numerator, -2);
        EXPECT_EQ(read.negativeClamp, -100);
    });
    AnalogOutputValues output;
    output.channel = 3;
    EncodedAndRead(output, EncANALOGOUTPUT, [](const auto& bytes, const AnalogOutputValues& read) {
        EXPECT_EQ(bytes[16], 4);
        EXPECT_EQ(read.channel, 3);
    });

    const GainValues unnumbered{{0, 'B', 0, 0}, {PinSource{}, Wired('B', 2)}};
    EncodeContext ctx{kFirstSeries, kFirstSeries};
    std::uint8_t record[256] = {};
    EXPECT_EQ(EncGAIN(unnumbered, ctx, record), 0);
    EXPECT_EQ(ctx.error, kErrGainInput);
}
