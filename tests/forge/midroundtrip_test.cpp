// Every record kind read back: the values a block's record was encoded
// from, decoded, compare equal with the originals on both series, and one
// changed parameter makes them differ.
#include "kinds/typecodes.h"
#include "decodetest.h"

#include <gtest/gtest.h>

using namespace kal::forge;
using forgetest::Decoded;
using forgetest::Image;

using forgetest::Wired;

namespace {
// Zero in the first two fields makes the operand a plain number, while {'I', 3, 8} in the word
// tests names a source, so the number itself sits in the third field.
_compareInput Constant(int value) { return {0, 0, value}; }
// One n serves as object id and device number: RoundTrip looks the decoded block up by objectId
// and then checks mui_DevNumber against number. A block built with BitHead(20) is therefore
// fetched as block 20.
RecordHead BitHead(int n) { return {n, 'B', unsigned(n), 0}; }

// The analog reference of a gain reads back as the input it names.
unsigned Plain(unsigned letter) { return letter == kLetterAnalog ? 'I' : letter; }

// Letter and number are compared when the original pin is wired. For an open pin the wired flag is
// the whole check, so what the decoder leaves in the other two fields does not matter.
void ExpectPin(const PinSource& decoded, const PinSource& original, int index)
{
    SCOPED_TRACE(index);
    EXPECT_EQ(decoded.wired, original.wired);
    if (original.wired) {
        EXPECT_EQ(Plain(decoded.letter), Plain(original.letter));
        EXPECT_EQ(decoded.number, original.number);
    }
}
// RoundTrip calls ExpectPins on whatever type v.in has, a single pin for the pulse or an array for
// the gates. Both overloads must stand before RoundTrip, because an unqualified call in a template
// finds helpers of this unnamed namespace only if they were declared earlier.
void ExpectPins(const PinSource& decoded, const PinSource& original) { ExpectPin(decoded, original, 0); }
template <size_t N> void ExpectPins(const std::array<PinSource, N>& decoded, const std::array<PinSource, N>& original)
{
    for (size_t i = 0; i < N; ++i)
        ExpectPin(decoded[i], original[i], int(i));
}

// The value type cannot be deduced from a lambda through std::function, which is why the tests
// name it, as in BothSeries<BoolValues>. Naming it also lets the values be written as a braced
// list.
template <class V> using Encoder = std::function<int(const V&, EncodeContext&, std::uint8_t*)>;

// Encode v on `type`, decode, and compare; then change one parameter.
template <class V>
void RoundTrip(const char* name, int type, const V& v, const Encoder<V>& encode, const std::function<void(V&)>& change)
{
    SCOPED_TRACE(testing::Message() << name << " on type " << type);
    Image image;
    // The same type number goes to the encoder and to Decoded below, since the series keep
    // different fields: a delay's time unit survives on type 6 but not on type 1.
    image.Encoded([&](EncodeContext& c, std::uint8_t* d) { return encode(v, c, d); }, type);
    Decoded d(image, type);
    // Result 0 means the record was understood; a layout the decoder refuses gives 11. ASSERT
    // leaves just this function, so the caller goes on with the next series or block kind.
    ASSERT_EQ(d.result, 0);
    const int id = v.head.objectId;
    auto* mid = d.As<CMidFunc<V>>(id);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->mui_DevNumber, v.head.number);
    EXPECT_EQ(mid->mfi_CompareValues(v), 0);
    // The requires test is settled at compile time for V, so a value type without an in member
    // skips the pin check instead of failing to compile.
    if constexpr (requires { v.in; })
        ExpectPins(mid->mv.in, v.in);
    // An empty function, passed as {} for the gates and the plain toggle, leaves this half out:
    // those cases check the round trip alone.
    if (change) {
        V changed = v;
        change(changed);
        EXPECT_NE(mid->mfi_CompareValues(changed), 0) << "a changed parameter";
    }
}

template <class V>
void BothSeries(const char* name, const V& v, const Encoder<V>& encode, const std::function<void(V&)>& change)
{
    // A field the first series does not keep must be tested through RoundTrip with type 6 instead.
    // On type 1 its changed value would compare equal, and the last check of RoundTrip would fail.
    RoundTrip(name, 1, v, encode, change);
    RoundTrip(name, 6, v, encode, change);
}

// A weekly row has kind 0 and selects by weekday and week flags, leaving the date at its defaults;
// Dated does the reverse with kind 1. The uneven weekday flags would show a shift or a reversal.
TimeSwitchRow Weekly(int hour, int minute)
{
    TimeSwitchRow row;
    row.kind = 0;
    row.on = 1;
    row.weekday = {0, 1, 1, 0, 0, 1, 0};
    row.week = {1, 0, 1, 0, 1};
    row.hour = hour, row.minute = minute;
    return row;
}
TimeSwitchRow Dated(int year, int month, int day)
{
    TimeSwitchRow row;
    row.kind = 1;
    row.year = year, row.month = month, row.day = day;
    row.hour = 23, row.minute = 59;
    return row;
}
} // namespace

TEST(DecodedKinds, LogicAndTimersRoundTrip)
{
    const std::array<PinSource, 4> four{Wired('I', 1), Wired('I', 2), Wired('M', 1), Wired('B', 9)};
    const std::array<PinSource, 2> two{Wired('I', 3), Wired('K', 2)};
    BothSeries<BoolValues>("boolean", {BitHead(1), four, "4=0*1+!(2^3)"}, EncBOOL, [](BoolValues& v) { v.expression = "4=0*1"; });
    BothSeries<SetResetValues>("set/reset", {BitHead(2), two, 1, 0}, EncSETRESET, [](SetResetValues& v) { v.priority = 0; });
    RoundTrip<SetResetValues>("set/reset keeping its output", 6, {BitHead(2), two, 0, 1}, EncSETRESET,
                              [](SetResetValues& v) { v.retentive = 0; });
    BothSeries<DelayValues>("delay", {BitHead(3), two, 3, 50, 70}, EncDELAY, [](DelayValues& v) { v.offDelay = 71; });
    RoundTrip<DelayValues>("delay unit", 6, {BitHead(3), two, 1, 50, 70}, EncDELAY, [](DelayValues& v) { v.timeUnit = 3; });
    {
        // The first series keeps no time unit: a delay whose unit differs
        // from the decoded one still compares equal there.
        Image image;
        const DelayValues written{BitHead(3), two, 3, 50, 70};
        image.Encoded([&](EncodeContext& c, std::uint8_t* d) { return EncDELAY(written, c, d); }, 1);
        Decoded d(image, 1);
        ASSERT_NE(d.As<CMidFuncDelay>(3), nullptr);
        // Unit 3 was encoded and 1 is asked for, yet the result must be 0. On type 6 the case
        // above demands that a change of unit is noticed.
        DelayValues otherUnit = written;
        otherUnit.timeUnit = 1;
        EXPECT_EQ(d.As<CMidFuncDelay>(3)->mfi_CompareValues(otherUnit), 0);
    }
    BothSeries<RetTimerValues>("retentive timer", {BitHead(4), two, 1, 2, 10, 5, 30}, EncRetTimer,
                               [](RetTimerValues& v) { v.minute = 11, v.second = 31; });
    BothSeries<OneShotValues>("one-shot", {BitHead(5), two, 1, 1, 20}, EncONESHOT, [](OneShotValues& v) { v.time = 21; });
    BothSeries<PulseValues>("pulse", {BitHead(6), Wired('I', 1), 2}, EncPULSE, [](PulseValues& v) { v.option = 1; });
    BothSeries<PinsValues>("toggle", {BitHead(7), {two[0], two[1]}}, EncALT, {});
    RoundTrip<PinsValues>("toggle keeping its state", 6, {BitHead(7), {two[0], two[1]}, 1}, EncALT, [](PinsValues& v) { v.keepState = 0; });
    BothSeries<FlickerValues>("flicker by cycles", {BitHead(8), Wired('I', 1), 2, 10, 20, 1, 5}, EncFLICKER,
                              [](FlickerValues& v) { v.count = 6; });
    BothSeries<FlickerValues>("flicker by time", {BitHead(8), Wired('I', 1), 2, 10, 20, 2, 50}, EncFLICKER,
                              [](FlickerValues& v) { v.mode = 0; });
    BothSeries<CounterValues>("counter", {BitHead(9), two, 100}, EncCOUNTER, [](CounterValues& v) { v.count = 99; });
    BothSeries<DelayAltValues>("delayed toggle", {BitHead(10), two, 2, 30}, EncDELAYEDALT, [](DelayAltValues& v) { v.timeUnit = 0; });
    BothSeries<DelayOneShotValues>("delayed one-shot", {BitHead(11), two, 0, 5, 7, 1}, EncDELAYEDONESHOT,
                                   [](DelayOneShotValues& v) { v.delayStart = 0; });
    BothSeries<RandomOneShotValues>("random one-shot", {BitHead(12), two, 1, 40, 10}, EncRANDOMONESHOT,
                                    [](RandomOneShotValues& v) { v.lower = 11; });
    // The gates share one value type and differ in the code, which the lambda captures because an
    // Encoder has no parameter for it. XOr uses two pins, Not one and the other codes four.
    for (unsigned code : {316u, 317u, 318u, 319u, 320u, 321u, 335u}) {
        std::array<PinSource, 4> pins = four;
        const int used = code == TypeCode::XOr ? 2 : code == TypeCode::Not ? 1 : 4;
        // ExpectPins checks the wired flag of all four places, so those a gate does not use are
        // emptied in the original first: for Not, I1 stays and places 1 to 3 are cleared.
        for (int i = used; i < 4; ++i)
            pins[size_t(i)] = {};
        BothSeries<PinsValues>("gate", {BitHead(13), pins},
                               [code](const PinsValues& v, EncodeContext& c, std::uint8_t* d) { return EncGATE(code, v, c, d); }, {});
    }
    // The three cases below share these rows and change one thing each: minute 59 to 58 in row 1,
    // the order of rows 0 and 1, and the maintenance flag. The swap shows that rows are compared
    // by position.
    TimeSwitchValues rtc{BitHead(14), 1, {Weekly(6, 30), Dated(2001, 12, 24), Dated(2054, 0, 1), Dated(2054, 7, 4)}};
    BothSeries<TimeSwitchValues>("time switch", rtc, EncRTC, [](TimeSwitchValues& v) { v.rows[1].minute = 58; });
    BothSeries<TimeSwitchValues>("time switch order", rtc, EncRTC, [](TimeSwitchValues& v) { std::swap(v.rows[0], v.rows[1]); });
    BothSeries<TimeSwitchValues>("maintenance time switch", rtc, EncRTC, [](TimeSwitchValues& v) { v.maintenance = 0; });
}

TEST(DecodedKinds, WordBlocksRoundTrip)
{
    const _compareInput analog{'I', 3, 8};
    BothSeries<CompareValues>("compare", {BitHead(1), {Wired('I', 1)}, 3, Constant(-5), analog}, EncCOMPARE,
                              [](CompareValues& v) { v.op = 4; });
    BothSeries<Compare3Values>("zone compare", {BitHead(2), {Wired('I', 1)}, 1, Constant(1), Constant(2), analog},
                               [](const Compare3Values& v, EncodeContext& c, std::uint8_t* d) { return EncZONECMP(v, c, d); },
                               [](Compare3Values& v) { v.option = 0; });
    BothSeries<Compare3Values>("schmitt trigger", {BitHead(3), {Wired('I', 1)}, 0, Constant(1), Constant(2), Constant(3)},
                               [](const Compare3Values& v, EncodeContext& c, std::uint8_t* d) { return EncSCHMITT(v, c, d); },
                               [](Compare3Values& v) { v.c = Constant(4); });
    // The gap at the third pin checks that the fourth keeps its place: a decoder that packed the
    // wired pins together would report I4 one place early.
    BothSeries<UDCounterValues>("up/down counter", {BitHead(4), {Wired('I', 1), Wired('I', 2), {}, Wired('I', 4)}, Constant(500)},
                                EncUDCounter, [](UDCounterValues& v) { v.setCount = Constant(501); });
    BothSeries<SpeedDetectValues>("speed detect", {BitHead(5), {Wired('I', 1)}, 10, 0, Constant(7), analog}, EncSPEEDDETECT,
                                  [](SpeedDetectValues& v) { v.period = 11; });
    BothSeries<PwmValues>("pulse width", {BitHead(6), {Wired('I', 1)}, 5, analog}, EncPULSEWIDMOD, [](PwmValues& v) { v.period = 6; });
    for (unsigned code : {331u, 332u, 333u, 334u})
        BothSeries<ArithValues>("arithmetic", {BitHead(7), {Wired('I', 1)}, Constant(-300), analog},
                                [code](const ArithValues& v, EncodeContext& c, std::uint8_t* d) { return EncARITH(code, v, c, d); },
                                [](ArithValues& v) { v.b = Constant(0); });
    // The operands include a negative value and 32767, the largest signed 16-bit number, and the
    // spaces round the equals sign must not make the comparison fail.
    FormulaValues formula{BitHead(8), {Wired('I', 1)}, {Constant(1), analog, Constant(-1), Constant(32767)}, "Y = (A+B)*C/D%A"};
    BothSeries<FormulaValues>("formula", formula, EncCALCULATION, [](FormulaValues& v) { v.formula = "Y=A"; });
    BothSeries<GainValues>("gain", {BitHead(9), {Wired('I', 1), Wired('I', 2)}, -2, 3, 4, -100, 100}, EncGAIN,
                           [](GainValues& v) { v.negativeClamp = -101; });
    BothSeries<AnalogOutputValues>("analog output", {BitHead(10), {PinSource{}, Wired('I', 1), Wired('M', 2)}, analog, 1},
                                   EncANALOGOUTPUT, [](AnalogOutputValues& v) { v.channel = 0; });
    PidValues pid{BitHead(11), {Wired('I', 1), Wired('I', 2), Wired('I', 3)}, 1, 2, 1, Constant(200), analog};
    // 65534 lies above the signed 16-bit range while autoTuning is negative, so a mix-up of signed
    // and unsigned in either field would break the comparison.
    pid.sampling = 65534, pid.proportionalGain = 75, pid.integration = 40, pid.derivative = 100;
    pid.derivativeGain = 50, pid.noiseFilter = 50, pid.upperLimit = 4000, pid.lowerLimit = 0, pid.autoTuning = -5;
    BothSeries<PidValues>("PID with a negative deviation", pid, EncPID, [](PidValues& v) { v.response = 0; });
}

TEST(DecodedKinds, DisplaysAndMessagesRoundTrip)
{
    DisplayValues text{BitHead(1), Wired('I', 1)};
    text.x = 2, text.y = 1, text.text = "HELLO";
    RoundTrip<DisplayValues>("first-series text", 1, text, EncDISPLAY, [](DisplayValues& v) { v.text = "HELLO!"; });
    DisplayValues value = text;
    value.text.clear();
    value.wordWired = true;
    value.word = {'I', 1, 8};
    value.option = 1;
    RoundTrip<DisplayValues>("first-series value", 1, value, EncDISPLAY, [](DisplayValues& v) { v.option = 0; });
    DisplayValues date = text;
    date.textDateTime = 2;
    RoundTrip<DisplayValues>("first-series time", 1, date, EncDISPLAY, [](DisplayValues& v) { v.textDateTime = 1; });

    DisplayValues scroll = text;
    // fixedFlickerScroll goes with a matching speed, 2 with scrollVal and 1 with flickerVal, so
    // each of the two cases sets and changes its own.
    scroll.fixedFlickerScroll = 2, scroll.scrollVal = 5, scroll.length = 8;
    RoundTrip<DisplayValues>("scrolling text", 6, scroll, EncDISPLAY, [](DisplayValues& v) { v.scrollVal = 6; });
    DisplayValues flicker = text;
    flicker.fixedFlickerScroll = 1, flicker.flickerVal = 3, flicker.length = 8;
    RoundTrip<DisplayValues>("flickering text", 6, flicker, EncDISPLAY, [](DisplayValues& v) { v.flickerVal = 4; });
    DisplayValues keyedDate = date;
    keyedDate.textDateTime = 1, keyedDate.keyCombination = 1, keyedDate.level = 2;
    RoundTrip<DisplayValues>("date behind a key", 6, keyedDate, EncDISPLAY, [](DisplayValues& v) { v.level = 3; });
    DisplayValues scaled = value;
    scaled.ratio = 100, scaled.keyCombination = 1, scaled.level = 3;
    RoundTrip<DisplayValues>("scaled value behind a key", 6, scaled, EncDISPLAY, [](DisplayValues& v) { v.ratio = 10; });
    DisplayValues bar = value;
    bar.barGraph = 1, bar.barLength = 10, bar.gmax = 1000, bar.gmin = -1000;
    RoundTrip<DisplayValues>("bar graph", 6, bar, EncDISPLAY, [](DisplayValues& v) { v.gmin = -999; });
    DisplayValues item = text;
    // This display has no wired pin and carries a windowId instead, so the pin check expects an
    // open pin back.
    item.in = {};
    item.head.windowId = -12;
    item.length = 5; // a field a display can have
    RoundTrip<DisplayValues>("text of a control-display screen", 6, item, EncDISPLAY, [](DisplayValues& v) { v.x = 3; });

    ControlDisplayValues screen{BitHead(20)};
    // Key codes run from 150 for OK to 157 for Left and from 158 for IN1 to 165 for IN8, with 166
    // for no key. 160 is thus IN3, and the change to 161 makes it IN4.
    screen.keys = {150, 160, 166, 157};
    screen.targets = {21, 0, 22, 0};
    screen.firstScreen = 20;
    screen.displayCount = 2;
    screen.displays = {{1, 0}, {7, 1}};
    RoundTrip<ControlDisplayValues>("control display", 6, screen, EncCONTROLDISPLAY,
                                    [](ControlDisplayValues& v) { v.keys[1] = 161; });

    // With no number set a block sends to destination 1.
    BothSeries<SmsValues>("SMS", {BitHead(2), Wired('I', 1), 1, "ops@example.org"}, EncGSMSMS,
                          [](SmsValues& v) { v.destination = 2; });
    CallDetectValues call{BitHead(3), {Wired('I', 1), Wired('I', 2)}, 1, 1, 0, "+49(30)123-45*"};
    RoundTrip<CallDetectValues>("call detect", 6, call, EncCD, [](CallDetectValues& v) { v.phone = "+49"; });
    SmrValues bits{BitHead(4), {Wired('I', 1), Wired('I', 2)}, 1, 1, 1, 0, "0123456"};
    bits.maxValue = 100, bits.minValue = -100, bits.validity = 144, bits.bitOn = "ON", bits.bitOff = "OFF";
    RoundTrip<SmrValues>("remote command, bit output", 6, bits, EncSMR, [](SmrValues& v) { v.bitOff = "OF"; });
    SmrValues word = bits;
    // With word output the record carries the change command in place of the bit commands, so
    // bitOn and bitOff are cleared to match what can be read back.
    word.wordOutput = 1, word.wordChange = "SET", word.bitOn.clear(), word.bitOff.clear();
    RoundTrip<SmrValues>("remote command, word output", 6, word, EncSMR, [](SmrValues& v) { v.minValue = -99; });
}

namespace {

// A display record whose layout no program can hold (off the screen, a field
// or bar wider than a row, more displays on a screen than its row has) is
// not understood: a program built from it could not be saved and opened.
// The edges of the screen are read.
TEST(DecodedKinds, DisplayLayoutsOffTheScreenAreNotUnderstood)
{
    // The base records are valid and use length 1 at column 1 and row 1, so a patched byte breaks
    // one limit at a time. A field of 1 at column 12 still ends inside a 12-column row; at column
    // 13 it does not, and neither does a field of 13 from column 1.
    DisplayValues text{BitHead(1), Wired('I', 1)};
    text.x = 1, text.y = 1, text.length = 1, text.text = "AB";
    DisplayValues bar{BitHead(1), Wired('I', 1)};
    bar.x = 1, bar.y = 1, bar.wordWired = true, bar.word = {'I', 1, 8};
    bar.barGraph = 1, bar.barLength = 1, bar.gmax = 100;
    ControlDisplayValues screen{BitHead(20)};
    screen.displayCount = 1;
    screen.displays = {{1, 0}};
    struct Case {
        const char* what;
        int type;      // controller type: 1 first series, 6 second
        int record;    // 0 text display, 1 bar graph, 2 screen
        // For the bar, bit 0x80 stays set and the low bits give the length: 0x8C is 12 and fits,
        // 0x8F is 15 and does not. In a screen record the low bits of byte 31 are the number of
        // displays and 0x80 marks the first screen.
        int at, value; // the byte patched
        int result;
    } cases[] = {
        {"column 0", 6, 0, 10, 0, 11},        {"column 12", 6, 0, 10, 12, 0},
        {"column 13", 6, 0, 10, 13, 11},      {"column 100", 6, 0, 10, 100, 11},
        {"row 0", 6, 0, 11, 0, 11},           {"row 4", 6, 0, 11, 4, 0},
        {"row 5", 6, 0, 11, 5, 11},           {"row 20", 6, 0, 11, 20, 11},
        {"field 0", 6, 0, 14, 0, 11},         {"field 12", 6, 0, 14, 12, 0},
        {"field 13", 6, 0, 14, 13, 11},       {"field 64", 6, 0, 14, 64, 11},
        {"bar 0", 6, 1, 13, 0x80, 11},        {"bar 12", 6, 1, 13, 0x8C, 0},
        {"bar 15", 6, 1, 13, 0x8F, 11},       {"first series column 64", 1, 0, 10, 64, 11},
        {"first series row 32", 1, 0, 11, 32, 11}, {"first series column 10 row 4", 1, 0, 10, 10, 0},
        {"first series column 11", 1, 0, 10, 11, 11}, {"first series column 12", 1, 0, 10, 12, 11},
        {"screen of 11", 6, 2, 31, 11, 0},    {"screen of 12", 6, 2, 31, 12, 11},
        {"screen of 67", 6, 2, 31, 67, 11},   {"first screen of 67", 6, 2, 31, 0x80 | 67, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        if (c.record == 2)
            image.Encoded([&](EncodeContext& ctx, std::uint8_t* d) { return EncCONTROLDISPLAY(screen, ctx, d); }, c.type);
        else
            image.Encoded([&](EncodeContext& ctx, std::uint8_t* d) { return EncDISPLAY(c.record ? bar : text, ctx, d); },
                          c.type);
        // The value goes into the encoded bytes and not into the structs, so the decoder's own
        // check decides. The image is new for each case, so patches do not add up.
        image.Patch(c.at, c.value);
        Decoded d(image, c.type);
        EXPECT_EQ(d.result, c.result);
    }
}

// A key group reads as the key the control-display dialog offers: OK to
// Left under code 0x44, IN1 to IN8 under 0x41, an empty group as no key. A
// group no program writes (another code, or a key number past the eight) is
// not understood rather than read as a key code no dialog knows.
TEST(DecodedKinds, ControlDisplayKeyGroupsOnlyOfferedKeys)
{
    ControlDisplayValues screen{BitHead(20)};
    // The four groups start as no key, so patching bytes 7 and 8 decides the first group while the
    // others stay valid.
    screen.keys = {166, 166, 166, 166};
    struct Case {
        const char* what;
        int code, number; // the first key group's code byte and key number
        // Within a code, key number n adds n - 1 to the first key: 0x44 with 8 gives 150 + 7 =
        // 157, and 0x41 with 8 gives 158 + 7 = 165. In the refused rows key is a filler that is
        // not looked at.
        int result, key;
    } cases[] = {
        {"OK", 0x44, 1, 0, 150},        {"Left", 0x44, 8, 0, 157},     {"IN1", 0x41, 1, 0, 158},
        {"IN8", 0x41, 8, 0, 165},       {"no key", 0, 0, 0, 166},      {"code 0x43", 0x43, 1, 11, 0},
        {"code 0x45", 0x45, 0, 11, 0},  {"no code, key 2", 0, 2, 11, 0}, {"code 0x44, key 0", 0x44, 0, 11, 0},
        {"code 0x44, key 9", 0x44, 9, 11, 0}, {"code 0x41, key 9", 0x41, 9, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        image.Encoded([&](EncodeContext& ctx, std::uint8_t* d) { return EncCONTROLDISPLAY(screen, ctx, d); }, 6);
        image.Patch(7, c.code).Patch(8, c.number);
        Decoded d(image, 6);
        EXPECT_EQ(d.result, c.result);
        if (c.result == 0) {
            auto* decoded = d.As<CMidFuncControlDisplay>(20);
            ASSERT_NE(decoded, nullptr);
            EXPECT_EQ(decoded->mv.keys[0], c.key);
        }
    }
}

} // namespace
