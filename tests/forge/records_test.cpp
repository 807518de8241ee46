// Block records and the references they are made of, byte for byte.
#include "kinds/typecodes.h"
#include "forgetest.h"

#include "forge/devicerefs.h"
#include "forge/encode.h"
#include "forge/encodeplc.h"

#include <gtest/gtest.h>

using namespace kal::forge;
using forgetest::Hex;
using forgetest::Record;

using forgetest::Wired;

namespace {
// Letter 0 with number 0 makes `value` a constant. With a letter, `number` is the block and
// `value` picks which of its values is meant.
_compareInput Input(int letter, int number, int value) { return {letter, number, value}; }
// A reference is three bytes wide in the cases below: a kind byte, then two number bytes, low byte
// first.
QString Ref(const DevRef& r) { return Hex(r.data(), 3); }

// The bytes from..from+n-1 of a record given as hex.
QString Slice(const QString& record, int from, int n) { return record.mid(from * 3, n * 3 - 1); }

// Only the text length varies here, so the three length cases below differ in nothing else. The
// window id stays 0, unlike the cases that set -12.
DisplayValues ControlDisplayText(int n)
{
    DisplayValues v;
    v.head = {20, 'B', 20, 0};
    v.text = QByteArray(n, 'x');
    return v;
}

// A time-switch row in the four bytes `pack` makes of it, or "refused".
QString PackedRow(int (*pack)(const TimeSwitchRow&, std::uint8_t*), const TimeSwitchRow& row)
{
    // `w` is left unset because `pack` returns 0 for a row it refuses, and the bytes are turned to
    // hex only after a nonzero return.
    std::uint8_t w[4];
    return pack(row, w) ? Hex(w, 4) : QStringLiteral("refused");
}

// One table row. `actual` is a function, so nothing is encoded until the loop at the end of the
// test reaches the row. Bytes, refusals and absent records all become text, so one string
// comparison covers them.
struct Case {
    const char* name;
    std::function<QString()> actual;
    QString expected;
};
} // namespace

// Each expected string pins a wire format, so a changed byte here means a changed program image
// and not just a different internal value.
TEST(BlockRecords, ByteExamples)
{
    const Case cases[] = {
        {"J09 on type 4", [] { return Ref(DeviceRef('J', 9, 4)); }, "41 81 00"},
        {"J09 on type 3", [] { return Ref(DeviceRef('J', 9, 3)); }, "41 09 00"},
        {"P10 on type 8", [] { return Ref(DeviceRef('P', 10, 8)); }, "42 81 00"},
        {"value 9 of block 150",
         [] {
             // Value 9 has parameter 4, the first byte. The block number follows low byte first:
             // C2 01 is 01C2h = 450, so block 150 is not written as plain 150.
             const _compareInput in = Input('B', 150, 9);
             std::uint8_t out[3] = {};
             CEncodePLC::mf_EncodeWordInput(&in, out);
             return Hex(out, 3);
         },
         "04 C2 01"},
        {"constant -5", [] { return Ref(WordInputRef(Input(0, 0, -5))); }, "62 FB FF"},
        {"letter 0 with number 3", [] { return Ref(WordInputRef(Input(0, 3, 7))); }, "00 00 00"},
        {"id 11003 on type 0", [] { return QString::number(PLCBlockNumber(11003, 0)); }, "103"},
        {"id 11003 on type 9", [] { return QString::number(PLCBlockNumber(11003, 9)); }, "103"},
        {"id 11008 on type 5", [] { return QString::number(PLCBlockNumber(11008, 5)); }, "602"},
        {"id 11008 on type 3", [] { return QString::number(PLCBlockNumber(11008, 3)); }, "108"},
        {"id 10003 has none",
         [] {
             // The error is cleared first, so the 102 can only come from the lookup. FFFFh is the
             // number returned for an id that has none.
             CEncode encode;
             encode.mf_SetPLCType(3);
             encode.mui_CGError = 0;
             const int number = CEncodePLC(&encode).mfi_GetPLCID(10003);
             return QStringLiteral("%1 error %2").arg(number, 0, 16).arg(encode.mfui_GetCGError());
         },
         "ffff error 102"},
        {"O03 wired to B05",
         [] {
             // Id 11003 becomes 103 = 67h, stored low byte first. Then come the length 0Ah for ten
             // bytes, the type code, the output's own reference 42 03 00 and its source 43 05 00.
             SignalValues v{{11003, 'O', 3, 0}, true, Wired('B', 5, 0)};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSIG(v, c, d); });
         },
         "67 00 0A 0F 42 03 00 43 05 00"},
        {"Boolean 4=0*1",
         [] {
             // The expression takes one byte per character and ends the record: 19 bytes before it
             // plus 5 give 24 = 18h. Operand 4 is written 00, and operands 0 and 1 are written 01
             // and 02, with the operators from 80h up.
             BoolValues v{{3, 'B', 3, 0}, {}, "4=0*1"};
             const QString r = Record([&](EncodeContext& c, std::uint8_t* d) { return EncBOOL(v, c, d); });
             return Slice(r, 2, 1) + " | " + Slice(r, 19, 5);
         },
         "18 | 00 80 01 81 02"},
        {"formula Y=A+B*C",
         [] {
             // This is the same scheme as the Boolean expression: Y is 00, A to C are 01 to 03,
             // and the operators have bit 7 set. The 30 bytes before it plus 7 make the length 37
             // = 25h.
             FormulaValues v;
             v.head = {4, 'B', 4, 0};
             v.formula = "Y=A+B*C";
             const QString r = Record([&](EncodeContext& c, std::uint8_t* d) { return EncCALCULATION(v, c, d); });
             return Slice(r, 2, 1) + " | " + Slice(r, 30, 7);
         },
         "25 | 00 80 01 81 02 83 03"},
        {"weekly row Mon+Fri 07:30 on",
         [] {
             // Read as one big-endian number, bit 0 is on/off, bits 1-6 the minute (30), bits 7-11
             // the hour (7), bits 12-18 the weekdays and bits 19-23 the weeks. Weekday index 0 is
             // Sunday, so Monday and Friday are indexes 1 and 5 and give 22h.
             TimeSwitchRow row{0, 1};
             row.weekday = {0, 1, 0, 0, 0, 1, 0};
             row.week = {1, 1, 1, 1, 1};
             row.hour = 7;
             row.minute = 30;
             return PackedRow(SetBinaryWeek, row);
         },
         "80 FA 23 BD"},
        {"date row 24.12.2005 18:00 off",
         [] {
             // The time sits in the same bits as in a weekly row. Above it come the day in bits
             // 12-16 (24), the month in bits 17-20 (12) and the year in bits 21-26, counted from
             // 1990, so 2005 is stored as 15.
             TimeSwitchRow row{1, 0, 2005, 12, 24};
             row.hour = 18;
             return PackedRow(SetBinaryDate, row);
         },
         "81 F9 89 00"},
        {"every month day 15 06:00 on",
         [] {
             // Year 2054 with month 0 stands for every month and is not stored as a date. The year
             // field holds 8, the month field 1, and bit 27 is set, which the plain date above
             // leaves clear.
             TimeSwitchRow row{1, 1, 2054, 0, 15};
             row.hour = 6;
             return PackedRow(SetBinaryDate, row);
         },
         "89 02 F3 01"},
        {"addition B07",
         [] {
             // Each of the two word inputs takes five bytes, a three-byte reference and two zero
             // bytes. The constant 100 is 62 64 00, and value 35 of block 3 is its parameter 5
             // followed by the block number.
             ArithValues v{{7, 'B', 7, 0}, {Wired('I', 1, 0)}, Input(0, 0, 100), Input('B', 3, 35)};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncARITH(TypeCode::Addition, v, c, d); });
         },
         "07 00 14 1C 43 07 00 41 01 00 62 64 00 00 00 05 03 00 00 00"},
        {"display of a control display showing row 3 of B12",
         [] {
             // Value 46 has parameter 3 on its own, yet byte 14 is 05: the row in `stime` moves
             // the parameter on. Block 12 follows as 0C 00.
             DisplayValues v;
             v.head = {20, 'B', 20, -12};
             v.word = Input('B', 12, 46);
             v.stime = 3;
             const QString r = Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 3);
             return Slice(r, 12, 5);
         },
         "A1 00 05 0C 00"},
        {"empty telephone number",
         [] {
             // The first byte counts the bytes in use after it, so an empty number still counts
             // its 81h. The rest of the 16-byte field is zero.
             std::uint8_t f[16];
             EncodePhoneNumber("", f);
             return Hex(f, 16);
         },
         "01 81 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"'+' and eleven characters",
         [] {
             // A leading '+' changes the second byte from 81h to 91h and is not stored as a digit,
             // so the count stays 7 as in the next case.
             std::uint8_t f[16];
             EncodePhoneNumber("+4930 123456", f);
             return Hex(f, 2);
         },
         "07 91"},
        {"eleven characters without '+'",
         [] {
             // Two digits share a byte with the first in the low half, so "49" is 94. The space is
             // packed as 0, giving 10 for " 1", and the odd last digit 6 is filled up with F. Six
             // digit bytes plus the 81h make 07.
             std::uint8_t f[16];
             EncodePhoneNumber("4930 123456", f);
             return Hex(f, 5) + " " + Hex(f + 7, 1);
         },
         "07 81 94 03 10 F6"},
        {"control display with 10 displays",
         [] {
             // Eleven displays are listed but `displayCount` is 10, and the count decides: 32
             // bytes without displays plus 10 times 3 make 62 = 3Eh.
             ControlDisplayValues v;
             v.head = {30, 'B', 30, -12};
             v.displayCount = 10;
             for (int i = 1; i <= 11; ++i)
                 v.displays.push_back({i, 0});
             return Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncCONTROLDISPLAY(v, c, d); }, 3), 2, 1);
         },
         "3E"},
        {"control display without displays",
         [] {
             ControlDisplayValues v;
             v.head = {30, 'B', 30, -12};
             return Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncCONTROLDISPLAY(v, c, d); }, 3), 2, 1);
         },
         "20"},
        {"display text of 63 characters",
         [] {
             // 16 bytes before the text plus 63 characters make 79 = 4Fh, the longest text
             // accepted. One more gives error 105 in the next case.
             const DisplayValues v = ControlDisplayText(63);
             return Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 3), 2, 1);
         },
         "4F"},
        {"display text of 64 characters",
         [] {
             const DisplayValues v = ControlDisplayText(64);
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 3);
         },
         "error 105"},
        {"empty display text",
         [] {
             const DisplayValues v = ControlDisplayText(0);
             return Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 3), 2, 1);
         },
         "10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.name;
}

// Refusals and records left out, each with what the pass is told.
// Every value kind names the controller parameter an online change and a
// word input address; a wrong number would read or write another value.
TEST(BlockRecords, EveryValueKindHasItsParameterNumber)
{
    // The index is the value kind. A 0 marks a kind without a parameter, as for kinds 8, 36 and
    // 37.
    const int want[52] = {5, 7, 5, 4, 6, 8, 5, 9, 0, 4, 6, 4, 3, 5, 7, 4, 5, 7, 4, 6, 6, 7, 4, 5, 6, 7,
                          6, 7, 4, 5, 5, 6, 9, 3, 4, 5, 0, 0, 5, 5, 6, 5, 0, 7, 0, 3, 3, 17, 18, 0, 0, 4};
    for (int kind = 0; kind < 52; ++kind)
        EXPECT_EQ(CEncodePLC::GetWordParameter(kind), want[kind]) << "kind " << kind;
    // Kinds just outside the table on either side must give 0 and not read past its ends.
    EXPECT_EQ(CEncodePLC::GetWordParameter(52), 0);
    EXPECT_EQ(CEncodePLC::GetWordParameter(-1), 0);
}

// Two outcomes must stay apart: "error N" means encoding was refused with that code, while "none"
// means no record was written and no error was set.
TEST(BlockRecords, RefusedAndMissingRecords)
{
    const Case cases[] = {
        {"unwired output signal",
         [] {
             SignalValues v{{11002, 'O', 2, 0}, true};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSIG(v, c, d); });
         },
         "none"},
        {"unwired link output keeps its record",
         [] {
             // An unwired link output keeps its record, with its source written as three zero
             // bytes, whereas the unwired output above is left out.
             SignalValues v{{11401, 'A', 1, 0}, true};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSIG(v, c, d); }, 3);
         },
         "2D 01 0A 0F 46 01 00 00 00 00"},
        {"analog input I09",
         [] {
             // I08 in the next case is the last analog input accepted. An accepted input yields
             // "none", since it needs no record of its own.
             SignalValues v{{10009, 'I', 9, 0}, false};
             v.analog = true;
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSIG(v, c, d); });
         },
         "error 106"},
        {"analog input I08",
         [] {
             SignalValues v{{10008, 'I', 8, 0}, false};
             v.analog = true;
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSIG(v, c, d); });
         },
         "none"},
        {"block without a controller number",
         [] {
             PinsValues v{{65, 'B', 65, 0}};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncGATE(TypeCode::And, v, c, d); }, 1);
         },
         "error 102"},
        {"gain fed by a block",
         [] {
             GainValues v{{4, 'B', 4, 0}, {PinSource{}, Wired('B', 2, 0)}};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncGAIN(v, c, d); });
         },
         "error 109"},
        {"compare with operator 6",
         [] {
             // An operator past the known ones drops the record without an error. The next case
             // shows that the operator index is not written as it is: 3 becomes 5.
             CompareValues v{{4, 'B', 4, 0}, {}, 6};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncCOMPARE(v, c, d); });
         },
         "none"},
        {"compare '!=' writes 5",
         [] {
             CompareValues v{{4, 'B', 4, 0}, {}, 3};
             return Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncCOMPARE(v, c, d); }), 10, 1);
         },
         "05"},
        {"edge pulse with option 3",
         [] {
             PulseValues v{{4, 'B', 4, 0}, {}, 3};
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncPULSE(v, c, d); });
         },
         "none"},
        {"telephone number of 29 digits",
         [] {
             // The 16-byte field has 14 bytes left for digits after the count and the 81h or 91h
             // byte, so 28 digits fit and 29 do not.
             CallDetectValues v{{4, 'B', 4, 0}};
             v.phone = QByteArray(29, '1');
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncCD(v, c, d); }, 3);
         },
         "error 100"},
        {"SMS command text over 218 bytes",
         [] {
             SmrValues v{{4, 'B', 4, 0}};
             v.wordOutput = 1;
             v.wordChange = QByteArray(219, 'a');
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncSMR(v, c, d); }, 3);
         },
         "error 100"},
        {"e-mail over 64 characters",
         [] {
             SmsValues v{{4, 'B', 4, 0}};
             v.email = QByteArray(65, 'a');
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncGSMSMS(v, c, d); }, 3);
         },
         "error 100"},
        {"formula over 64 characters",
         [] {
             FormulaValues v;
             v.head = {4, 'B', 4, 0};
             // The "Y=" counts towards the limit: 2 + 63 = 65 characters, one over.
             v.formula = "Y=" + QByteArray(63, 'A');
             return Record([&](EncodeContext& c, std::uint8_t* d) { return EncCALCULATION(v, c, d); });
         },
         "error 110"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.name;
}

TEST(BlockRecords, TimeSwitchRowsAndLimits)
{
    // Encodes a time switch with `n` copies of one row, so the row count and the row's content can
    // be tested separately.
    auto rows = [](int n, TimeSwitchRow row) {
        TimeSwitchValues v{{5, 'B', 5, 0}};
        v.rows.assign(size_t(n), row);
        return Record([&](EncodeContext& c, std::uint8_t* d) { return EncRTC(v, c, d); });
    };
    TimeSwitchRow weekly{0, 1};
    // Hour 24 is accepted, as the full-size record shows, while minute 60 below is refused.
    weekly.hour = 24;
    // 8 bytes before the rows plus 50 times 4 make 208. As hex, each byte takes three characters
    // except the last, which has no space after it.
    EXPECT_EQ(rows(50, weekly).size(), 208 * 3 - 1) << "50 rows fill a 208-byte record";
    EXPECT_EQ(rows(51, weekly), "error 104");
    TimeSwitchRow minute60 = weekly;
    minute60.minute = 60;
    EXPECT_EQ(rows(1, minute60), "error 100");

    std::uint8_t w[4];
    TimeSwitchRow date{1, 1, 2053, 12, 31};
    ASSERT_EQ(SetBinaryDate(date, w), 4);
    // The year field has six bits counted from 1990, so 2053 gives 63, the largest it can hold.
    EXPECT_EQ((w[0] << 8 | w[1]) >> 5 & 0x3F, 63) << "year field of 2053";
    // These are the nearest refused years below and above. 2054 is left out because it is the
    // every-month marker used in the byte examples.
    for (int year : {1997, 2055}) {
        date.year = year;
        EXPECT_EQ(PackedRow(SetBinaryDate, date), "refused") << year;
    }
}

TEST(BlockRecords, SmsRemoteCommandInBitMode)
{
    SmrValues v{{4, 'B', 4, 0}};
    v.bitOn = "on";
    v.bitOff = "off";
    const QString r = Record([&](EncodeContext& c, std::uint8_t* d) { return EncSMR(v, c, d); }, 3);
    // The two texts follow each other with no separator: "on" is 6F 6E and "off" is 6F 66 66.
    EXPECT_EQ(Slice(r, 35, 7), "05 04 6F 6E 6F 66 66");
}

TEST(BlockRecords, DisplayRatioBySeries)
{
    DisplayValues v;
    v.head = {6, 'B', 6, 0};
    v.wordWired = true;
    v.word = Input('B', 2, 7);
    v.ratio = 50;
    // The same ratio is laid out differently by controller type: type 1 has 84 at byte 12, type 3
    // has 80 there with 01 after it. Code that reads these bytes must know the type first.
    EXPECT_EQ(Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 1), 12, 1), "84");
    EXPECT_EQ(Slice(Record([&](EncodeContext& c, std::uint8_t* d) { return EncDISPLAY(v, c, d); }, 3), 12, 2), "80 01");
}
