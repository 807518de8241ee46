// The intermediate objects themselves and the fields particular records
// decode into.
#include "kinds/typecodes.h"
#include "decodetest.h"

#include "forge/decode.h"
#include "forge/decoderecords.h"
#include "forge/devicerefs.h"

#include <gtest/gtest.h>

using namespace kal::forge;
using forgetest::Decoded;
using forgetest::Image;

namespace {
// Builds a record from seven leading bytes and `rest`, so `rest[n - 7]` is the byte at offset n.
// The number is put in as a single byte with zero after it and has to stay below 256.
std::vector<int> MidRec(int number, int kind, std::vector<int> rest)
{
    std::vector<int> bytes{number, 0, 0, kind, 0x43, number, 0};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
// The first list is taken by value and extended, so the caller's list stays as it was.
std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The object of one record decoded on a type.
template <class T> struct One {
    // Owns the decoded image that `object` comes from. Keep the One alive while its object is in
    // use.
    std::unique_ptr<Decoded> d;
    T* object = nullptr;
    // The record must carry number 1, because that is the object looked up. A failed decode is
    // reported but does not stop the constructor, so the tests check `object` for null before
    // using it.
    One(std::vector<int> record, int type = 6)
    {
        d = std::make_unique<Decoded>(Image().Raw(std::move(record)), type);
        EXPECT_EQ(d->result, 0);
        object = d->As<T>(1);
    }
};
} // namespace

// A pin number of -1 means that the signal has no such output. The analog input has -1 for the bit
// output and 0 for the word output, its single pin being a word pin.
TEST(MidObjects, Signals)
{
    // The constructor takes the separate letter for analog inputs, but the object then carries the
    // plain 'I'. After that the word pin, not the letter, tells an analog input from a binary one.
    const CMidSig analog(1, kLetterAnalog, 3, 0, 0);
    EXPECT_EQ(analog.mui_DevLetter, unsigned('I'));
    EXPECT_EQ(analog.mfi_GetNoOfPins(), 1);
    EXPECT_TRUE(analog.mfpC_GetPinObj(0)->mfb_IsWordPin());
    EXPECT_EQ(analog.mi_DevType, 1);
    EXPECT_EQ(analog.mC_IconName, "ANALOG INPUT DC");
    EXPECT_EQ(analog.mfi_GetOutputPinNumber(), -1);
    EXPECT_EQ(analog.mfi_GetWordOutputPinNumber(), 0);

    // `flag` matters for letter B: B4 with 1 is an output with two pins, and with 0 an input with
    // one pin.
    struct Case {
        unsigned letter, number;
        int flag, inputType;
        const char* icon;
        int pins, bitOut, output;
    };
    // The rows follow three patterns. An input has one pin, which is its bit output 0; an output
    // signal has two pins with the bit output at 1; the letter R gets no pins and -1. An empty
    // icon name says nothing about the pins: M25 has no icon and still has its pin.
    const Case cases[] = {
        {'I', 1, 0, 1, "BINARY INPUT DC", 1, 0, 0}, {'J', 9, 0, 0, "BINARY INPUT AC", 1, 0, 0},
        {'M', 0, 0, 0, "", 1, 0, 0},                {'M', 25, 0, 0, "", 1, 0, 0},
        {'M', 17, 0, 0, "ANALOG INPUT ERROR FLAG", 1, 0, 0}, {'K', 9, 0, 0, "", 1, 0, 0},
        {'K', 3, 0, 0, "+ KEY", 1, 0, 0},           {'N', 5, 0, 0, "", 2, 1, 1},
        {'N', 2, 0, 0, "AUTO LCD LIGHT NOT ALLOWED", 2, 1, 1},
        {'O', 1, 0, 0, "BINARY OUTPUT", 2, 1, 1},   {'A', 1, 0, 0, "ASI OUTPUT", 2, 1, 1},
        {'E', 1, 0, 0, "ASI INPUT", 1, 0, 0},       {'B', 4, 1, 0, "OUTPUT S", 2, 1, 1},
        {'B', 4, 0, 0, "INPUT S", 1, 0, 0},         {'R', 4, 0, 0, "", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.letter) << c.number);
        const CMidSig sig(1, c.letter, c.number, c.flag, c.inputType);
        EXPECT_EQ(sig.mC_IconName, c.icon);
        EXPECT_EQ(sig.mfi_GetNoOfPins(), c.pins);
        EXPECT_EQ(sig.mfi_GetOutputPinNumber(), c.bitOut);
        EXPECT_EQ(sig.mb_OutputSignal, c.output);
    }
}

TEST(MidObjects, PinsWiresAndOutputs)
{
    // A number above 1000 marks a display item: 1005 becomes number 5 and gets no pins. The limit
    // itself does not count, so 1000 stays 1000 and keeps its two pins.
    const CMidFuncDisplay item(1, 1005), plain(2, 1000);
    EXPECT_EQ(item.mui_DevNumber, 5u);
    EXPECT_EQ(item.mfi_GetNoOfPins(), 0);
    EXPECT_EQ(item.mw_NoPins + item.mw_CDPItem, 2);
    EXPECT_EQ(plain.mui_DevNumber, 1000u);
    EXPECT_EQ(plain.mfi_GetNoOfPins(), 2);
    EXPECT_EQ(plain.mfpC_GetOutputPinObj(), nullptr);
    // A decoded time switch has the pins of the image's controller type.
    for (int type : {0, 2, 3, 9}) {
        // The pin count changes between types 2 and 3. The word output number is 1 for the four
        // types tested, even where pin 0 is the one pin there is.
        const CMidFuncRTC rtc(1, 1, type);
        EXPECT_EQ(rtc.mfi_GetNoOfPins(), type <= 2 ? 1 : 2);
        EXPECT_EQ(rtc.mfi_GetWordOutputPinNumber(), 1);
    }
    // These kinds give null for the output pin object, so code that follows an output has to test
    // for it.
    for (unsigned code : {10312u, 10339u, 10907u}) {
        const CMidFuncGate object(1, 1, *FindMidKind(code));
        EXPECT_EQ(object.mfpC_GetOutputPinObj(), nullptr) << code;
    }

    // The wire runs from the output of input I1 to the first input of gate B5. Bonding marks the
    // pins at both ends as connected.
    CMidSig from(10001, 'I', 1, 0, 0);
    CMidFuncGate to(5, 5, *FindMidKind(TypeCode::Mid(TypeCode::Not)));
    CMidConnect wire(7);
    wire.mf_BondPin(&from, 0, &to, 0);
    EXPECT_EQ(from.mfpC_GetPinObj(0)->mb_Connected, 1);
    EXPECT_EQ(to.mfpC_GetPinObj(0)->mb_Connected, 1);
    // The call names one end of the wire and gets the device at the other: I1 leads to B, and B5
    // leads to I.
    unsigned letter = 0, number = 0;
    wire.mf_GetConnectDeviceInfo('I', 1, letter, number);
    EXPECT_EQ(letter, unsigned('B'));
    wire.mf_GetConnectDeviceInfo('B', 5, letter, number);
    EXPECT_EQ(letter, unsigned('I'));
    wire.mf_GetConnectDeviceInfo('Q', 9, letter, number);
    EXPECT_EQ(letter, unsigned('I')) << "neither end: the source";

    // The conversion must leave these letters alone, the 0 of an unset pin among them; the
    // separate analog letter tested next is the one that turns into 'I'.
    for (unsigned depend : {unsigned('A'), unsigned('I'), 0u}) {
        CMidPin pin;
        pin.mf_SetDependDevice(depend, 1);
        pin.mf_AXtoX();
        EXPECT_EQ(pin.mui_DependLetter, depend);
    }
    CMidPin analogPin;
    analogPin.mf_SetDependDevice(kLetterAnalog, 2);
    analogPin.mf_AXtoX();
    EXPECT_EQ(analogPin.mui_DependLetter, unsigned('I'));
}

// A parameter number has meaning only together with the block's type code, so both are needed to
// get the value kind back. Within one block the kinds must have different parameters: the four of
// the delay could not all come back otherwise.
TEST(MidObjects, InputParameterIsTheInverseOfTheEncodersParameter)
{
    // Value kinds each block kind offers to word inputs.
    const std::vector<std::pair<unsigned, std::vector<int>>> offered = {
        {TypeCode::Mid(TypeCode::Delay), {9, 0, 10, 1}},
        {TypeCode::Mid(TypeCode::OneShot), {11, 2}},
        {TypeCode::Mid(TypeCode::Flicker), {12, 3, 13, 4, 14, 5}},
        {TypeCode::Mid(TypeCode::Counter), {15, 6}},
        {TypeCode::Mid(TypeCode::RetTimer), {18, 16, 19, 17}},
        {TypeCode::Mid(TypeCode::UDCounter), {20, 21}},
        {TypeCode::Mid(TypeCode::DelayOneShot), {22, 23, 24, 25}},
        {TypeCode::Mid(TypeCode::RandomOneShot), {26, 27}},
        {TypeCode::Mid(TypeCode::DelayAlt), {28, 29}},
        {TypeCode::Mid(TypeCode::SpeedDetect), {30, 31, 32}},
        {TypeCode::Mid(TypeCode::PWM), {33, 34}},
        {TypeCode::Mid(TypeCode::Division), {41, 40}},
        {TypeCode::Mid(TypeCode::PID), {47, 48}},
        {TypeCode::Mid(TypeCode::Gain), {7}},
        {TypeCode::Mid(TypeCode::Addition), {35}},
        {TypeCode::Mid(TypeCode::Subtraction), {38}},
        {TypeCode::Mid(TypeCode::Multiplication), {39}},
        {TypeCode::Mid(TypeCode::Calculation), {43}},
        {TypeCode::Mid(TypeCode::GSMSMS), {45}},
        {TypeCode::Mid(TypeCode::RTC), {46}},
        {TypeCode::Mid(TypeCode::SMR), {51}},
    };
    // Goes there and back: the value kind is turned into its parameter, and the parameter with the
    // type code must give the same kind again.
    for (const auto& [code, kinds] : offered) {
        for (int kind : kinds)
            EXPECT_EQ(InputParameterOf(code, GetWordParameter(kind)), kind) << code << " value kind " << kind;
    }
    // A parameter that the block does not offer gives 0. For the delay 0 is also a real value
    // kind, so the result alone does not show that the parameter was unknown.
    EXPECT_EQ(InputParameterOf(TypeCode::Mid(TypeCode::Delay), 5), 0);
    EXPECT_EQ(InputParameterOf(TypeCode::Mid(TypeCode::Delay), 8), 0);
    EXPECT_EQ(InputParameterOf(TypeCode::Mid(TypeCode::And), 4), 0);
}

TEST(MidObjects, KindFields)
{
    // `check` casts the object without testing its class, so the kind byte in the record has to
    // fit the class named in the check.
    struct Case {
        const char* name;
        std::vector<int> record;
        std::function<void(CMidBlockItem*)> check;
    };
    const auto delay = [](CMidBlockItem* o) { return &static_cast<CMidFuncDelay*>(o)->mv; };
    // Tokens are read by the kind of block. In a Boolean expression 2, 129, 3 gives "1*2", so an
    // input's token is its number plus one and 129 is "*". In a formula 129 is "+": the tokens 0,
    // 128, 1, 129, 2 give "Y=A+B".
    const Case cases[] = {
        {"empty expression", MidRec(1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncBool*>(o)->mv.expression, ""); }},
        {"tokens 2 129 3", MidRec(1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 129, 3}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncBool*>(o)->mv.expression, "1*2"); }},
        {"formula tokens", MidRec(1, 32, Cat(std::vector<int>(23, 0), {0, 128, 1, 129, 2})),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncCalculation*>(o)->mv.formula, "Y=A+B"); }},
        {"delay of 50 x 100 ms", MidRec(1, 3, {0, 0, 0, 0, 0, 0, 0x64, 50, 0, 0x64, 0, 0}),
         [=](CMidBlockItem* o) {
             // The unit byte 0x64 decodes to unit 2 in a delay, but to 1 in the delayed toggle of
             // the next case, so the unit numbers of the two classes must not be mixed.
             EXPECT_EQ(delay(o)->onDelay, 50u);
             EXPECT_EQ(delay(o)->timeUnit, 2u);
         }},
        {"delayed toggle of 50 x 100 ms", MidRec(1, 39, {0, 0, 0, 0, 0, 0, 0x64, 50, 0}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncDelayedAlt*>(o)->mv.timeUnit, 1); }},
        {"pulse option 7", MidRec(1, 5, {0, 0, 0, 7}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncPulse*>(o)->mv.option, 2u); }},
        {"compare byte 9", MidRec(1, 9, {0, 0, 0, 9, 0, 0, 0, 0, 0, 0}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncCompare*>(o)->mv.op, 0u); }},
        {"gain numerator 0xFFFE", MidRec(1, 11, {0, 0, 0, 0, 0, 0, 0x62, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         [](CMidBlockItem* o) { EXPECT_EQ(static_cast<CMidFuncGain*>(o)->mv.numerator, -2); }},
        {"weekly rows", MidRec(1, 10, {2, 0x80, 0xFF, 0xF0, 0x01, 0x80, 0x7F, 0xF0, 0x01}),
         [](CMidBlockItem* o) {
             // The first byte is the number of rows, and four bytes follow for each. The two rows
             // differ in one byte, 0xFF against 0x7F: its cleared top bit is what turns the fifth
             // week flag from 1 to 0.
             const auto& rows = static_cast<CMidFuncRTC*>(o)->mv.rows;
             ASSERT_EQ(rows.size(), 2u);
             // Kind 0 is a weekly row, and kind 1 in the next case a dated one.
             EXPECT_EQ(rows[0].kind, 0);
             EXPECT_EQ(rows[0].weekday, (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
             EXPECT_EQ(rows[0].week, (std::array<int, 5>{1, 1, 1, 1, 1}));
             EXPECT_EQ(rows[0].hour + rows[0].minute, 0);
             EXPECT_EQ(rows[0].on, 1);
             EXPECT_EQ(rows[1].week, (std::array<int, 5>{1, 1, 1, 1, 0}));
         }},
        {"every month", MidRec(1, 10, {1, 0x89, 0x03, 0x10, 0x00}),
         [](CMidBlockItem* o) {
             // `at` throws when there is no row, which the test framework reports as a failure.
             // Month 0 is kept as it is and stands for every month.
             const TimeSwitchRow& row = static_cast<CMidFuncRTC*>(o)->mv.rows.at(0);
             EXPECT_EQ(row.kind, 1);
             EXPECT_EQ(row.year, 2054);
             EXPECT_EQ(row.month, 0);
         }},
        {"control display entries", MidRec(1, 35, Cat(std::vector<int>(25, 0), {0x43, 1, 0, 0x43, 7, 1})),
         [](CMidBlockItem* o) {
             // After 25 bytes each entry takes three: the byte 0x43, then the two numbers of the
             // pair. 0x43, 7, 1 becomes {7, 1}.
             EXPECT_EQ(static_cast<CMidFuncControlDisplay*>(o)->mv.displays,
                       (std::vector<std::pair<int, int>>{{1, 0}, {7, 1}}));
         }},
        {"display item W 0x0101", MidRec(1, 34, {0, 0, 0, 1, 2, 0x01, 0x01, 4, 0, 'x'}),
         [](CMidBlockItem* o) {
             // The record's own number 1 stays the device number, and the item gets no pins. The
             // setting words in these display cases are stored low byte first: 0x40C0 stands in
             // the record as 0xC0, 0x40.
             const auto* d = static_cast<CMidFuncDisplay*>(o);
             EXPECT_EQ(d->mfi_GetNoOfPins(), 0);
             EXPECT_EQ(d->mui_DevNumber, 1u);
             EXPECT_EQ(d->mv.text, "x");
         }},
        {"display W 0x40C0", MidRec(1, 34, {0, 0, 0, 1, 2, 0xC0, 0x40}),
         [](CMidBlockItem* o) {
             const auto& v = static_cast<CMidFuncDisplay*>(o)->mv;
             EXPECT_EQ(v.textDateTime, 1u);
             EXPECT_EQ(v.keyCombination, 1);
             EXPECT_EQ(v.level, 0u);
         }},
        {"display W 0x5B80", MidRec(1, 34, {0, 0, 0, 1, 2, 0x80, 0x5B, 0x61, 1, 0}),
         [](CMidBlockItem* o) {
             // With a key combination the word also yields a level, here 3; in the case before,
             // the combination is on with level 0.
             const auto& v = static_cast<CMidFuncDisplay*>(o)->mv;
             EXPECT_EQ(v.ratio, 100u);
             EXPECT_EQ(v.keyCombination, 1);
             EXPECT_EQ(v.level, 3u);
             EXPECT_EQ(v.barGraph, 0);
         }},
        {"display W 0x8A80", MidRec(1, 34, {0, 0, 0, 1, 2, 0x80, 0x8A, 0x61, 1, 0, 0x62, 10, 0, 0x62, 0, 0}),
         [](CMidBlockItem* o) {
             // Of the two limits at the end of the record the first, 10, is the maximum.
             const auto& v = static_cast<CMidFuncDisplay*>(o)->mv;
             EXPECT_EQ(v.barGraph, 1);
             EXPECT_EQ(v.barLength, 10u);
             EXPECT_EQ(v.gmax, 10);
         }},
    };
    // An ASSERT inside a check leaves just that check, and the loop goes on with the next record.
    // The ASSERT on the object ends the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        One<CMidBlockItem> one(c.record);
        ASSERT_NE(one.object, nullptr);
        c.check(one.object);
    }
}

TEST(MidObjects, MessagesFields)
{
    {
        // The header must be filled before the image goes to Decoded, since the telephone numbers
        // and the validity value are read from there and not from the block's record.
        Image image;
        image.header[0xD9] = 144;
        for (int destination : {2, 3}) { // both numbers "12"
            // The numbers lie in slots of 16 bytes, with destination 2 at 0x89 + 48 = 0xB9 and
            // destination 3 at 0xC9. The latter ends right before the validity byte at 0xD9. The
            // slot index is the destination plus one, hence `mB_Address[4]` for destination 3.
            const int at = 0x89 + 16 * (destination + 1);
            image.header[at] = 2, image.header[at + 1] = 0x81, image.header[at + 2] = 0x21;
        }
        image.Raw(MidRec(1, 36, {0, 0, 0, 2, 0}));
        Decoded d(image, 6);
        ASSERT_EQ(d.result, 0);
        const auto* sms = d.As<CMidFuncGSMSMS>(1);
        ASSERT_NE(sms, nullptr);
        EXPECT_EQ(sms->mui_ValidVal, 144u);
        EXPECT_EQ(sms->mB_Address[4][2], 0x21);
        // Both slots hold the same digits, so the destination has to come from the record's byte 2
        // and not from a search for the number.
        EXPECT_EQ(sms->mv.destination, 2);
    }
    for (const auto& [code, minDay, hourWeek] :
         {std::tuple{143, 720, 0}, {144, 30, 12}, {167, 0, 24}, {168, 2, 0}, {197, 0, 5}}) {
        // The code's range decides the units of the two parts. 143 gives (143 + 1) * 5 = 720
        // minutes; 144 gives 12 hours and 30 minutes; 167 gives 24 hours; 168 gives 168 - 166 = 2
        // days; 197 gives 197 - 192 = 5 weeks.
        const SmsValidityParts parts = DecodeSmsValidity(code);
        EXPECT_EQ(parts.minDay, minDay) << code;
        EXPECT_EQ(parts.hourWeek, hourWeek) << code;
    }
    QByteArray number;
    // The length byte counts the type byte too, so a length of 1 means no digits. The result is
    // then empty, without the "+" that type 0x91 would bring.
    const std::uint8_t single[16] = {1, 0x91, 0x21};
    EXPECT_TRUE(DecodePhone(single, number));
    EXPECT_EQ(number, "");
    // A length of 3 covers the type byte and two digit bytes. The low half of each comes first:
    // 0x21 gives "12", and 0xF3 gives "3" with F as filler.
    const std::uint8_t three[16] = {3, 0x91, 0x21, 0xF3};
    EXPECT_TRUE(DecodePhone(three, number));
    EXPECT_EQ(number, "+123");
    // A field of 16 bytes has room for 15 after the length byte, so a length of 16 is refused.
    const std::uint8_t tooLong[16] = {16, 0x81};
    EXPECT_FALSE(DecodePhone(tooLong, number));

    // Remote command texts split by the byte at 36.
    const auto smr = [](int flags, int split) {
        // The 23 zeros fill offsets 7 to 29, which puts the range at 30, the split byte at 36 and
        // the texts from 37 on. Keep that count when adding fields, or the later offsets shift.
        std::vector<int> rest(23, 0); // offsets 7..29
        rest[13 - 7] = flags;
        rest[14 - 7] = 1; // no telephone number
        return MidRec(1, 43, Cat(rest, {100, 0, 0, 0, 167, 5, split, 'A', 'B', 'C', 'D', 'E'})); // range 0..100
    };
    One<CMidFuncSMR> bits(smr(0, 5));
    ASSERT_NE(bits.object, nullptr);
    // The split is counted from offset 35: 35 + 5 = 40 is the place of 'D'. The first text is
    // therefore "ABC" and the second "DE".
    EXPECT_EQ(bits.object->mv.bitOn, "ABC");
    EXPECT_EQ(bits.object->mv.bitOff, "DE");
    // Flag 2 makes it a word output, and with the same split no text is taken over. The joined
    // string is empty only if the three texts are.
    One<CMidFuncSMR> word(smr(2, 5));
    ASSERT_NE(word.object, nullptr);
    EXPECT_EQ(word.object->mv.wordChange + word.object->mv.bitOn + word.object->mv.bitOff, "");
}

// The code names the first difference in a fixed order: 1 for the kind of row, 2 and 3 for weeks
// and weekdays, 4 to 6 for the date, 7 to 9 for switching state, hour and minute. Fields of the
// other kind are passed over, so a weekly row's year and a dated row's weekday give 0.
TEST(MidObjects, TimeSwitchRowComparison)
{
    CZNTrtcRowInfo weekly;
    weekly.m_nWeekDay = {1, 1, 0, 0, 0, 0, 0};
    CZNTrtcRowInfo dated;
    dated.m_nRowType = 1, dated.m_nYear = 2020, dated.m_nMonth = 2, dated.m_nDay = 29;
    // The row is taken by value, so the two base rows stay unchanged for the other cases.
    const auto changed = [](CZNTrtcRowInfo row, const std::function<void(CZNTrtcRowInfo&)>& change) {
        change(row);
        return row;
    };
    struct Case {
        CZNTrtcRowInfo block, mid;
        int code;
    };
    const Case cases[] = {
        {weekly, weekly, 0},
        {weekly, dated, 1},
        {weekly, changed(weekly, [](auto& r) { r.m_nWeekOfMonth[4] = 0; }), 2},
        {weekly, changed(weekly, [](auto& r) { r.m_nWeekDay[6] = 1; }), 3},
        {weekly, changed(weekly, [](auto& r) { r.m_nYear = 2001; }), 0},
        {dated, changed(dated, [](auto& r) { r.m_nYear = 2021; }), 4},
        {dated, changed(dated, [](auto& r) { r.m_nMonth = 3; }), 5},
        {dated, changed(dated, [](auto& r) { r.m_nDay = 28; }), 6},
        {dated, changed(dated, [](auto& r) { r.m_nWeekDay[3] = 1; }), 0},
        {dated, changed(dated, [](auto& r) { r.m_nOnOff = 1; }), 7},
        {dated, changed(dated, [](auto& r) { r.m_nHour = 1; }), 8},
        {dated, changed(dated, [](auto& r) { r.m_nMinute = 1; }), 9},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CMidFuncRTC::mfi_CompareTime(cases[i].block, cases[i].mid), cases[i].code) << i;

    // A decoded date row keeps the week flags of a new row.
    TimeSwitchRow row;
    row.kind = 1, row.year = 2030, row.month = 1, row.day = 2;
    EXPECT_EQ(RowInfoOf(row).m_nWeekOfMonth, (std::array<qint32, 5>{1, 1, 1, 1, 1}));
}
