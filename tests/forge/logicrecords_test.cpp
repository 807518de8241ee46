// The records of logic blocks, timers, counters and the time switch as a
// block of a diagram gives them: frame, pin references, settings and time
// codes by series, and the rows' words.
#include "common/fbdwiring.h"
#include "forgetest.h"
#include "recordbench.h"

#include "blocks/display/rtc.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/funcbool.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/rtcrowinfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::testfakes;

namespace {

// Places blocks from the palette in a new program, wires and sets them, and compares the record
// each one encodes to, as hex text, with a written-out expectation. Controller type 0 stands for
// the first series and 3 for the second, as kinds and time codes differ between them. The records
// share a frame of seven bytes: number in two bytes, length, kind, then 43 and the number again.
// Three bytes for each input pin and the block's settings follow, except in the time switch, which
// has no pin bytes. Wires come from NOT blocks numbered 40 and 41, seen in the records as 43 28 00
// and 43 29 00.
struct LogicRecordBench : forgetest::RecordBench {
    using RecordBench::RecordBench;
    // Wires the bit output of block `from` to pin `pin` of `to`.
    void Feed(CZNTBlockItem* from, CZNTBlockItem* to, int pin)
    {
        AddWire(*doc, from, PinOfType(from, PIN_BIT_OUT), to, pin);
    }
};

// Returns the block it was given, so that creating and setting it fit in one expression.
// mf_SetParams is called through T, so T has to be the block's own class.
template <class T>
T* WithParams(T* block, std::vector<qint64> values, QByteArray text = {})
{
    block->mf_SetParams({std::move(values), std::move(text)});
    return block;
}

} // namespace

// Palette ids of the blocks used here.
enum LogicRecordPalette {
    kPalBool = 20300, kPalSetReset = 20301, kPalDelay = 20302, kPalOneShot = 20303, kPalPulse = 20304,
    kPalAlt = 20305, kPalCounter = 20306, kPalFlicker = 20308, kPalRTC = 20310, kPalRetTimer = 20315,
    kPalShift = 20323, kPalRandom = 20325, kPalDelayOneShot = 20326, kPalDelayAlt = 20327,
    kPalAnd = 20400, kPalOr = 20401, kPalNot = 20402, kPalXOr = 20403, kPalNand = 20404, kPalNor = 20405,
};

TEST(LogicBlockRecords, BooleanAndGates)
{
    LogicRecordBench b(3);
    auto* a = b.Block(kPalNot, 40);
    auto* c = b.Block(kPalNot, 41);
    auto* boolBlock = WithParams(b.Block<CZNTFuncBool>(kPalBool, 1), {}, " 4 = 0 * 1 ");
    b.Feed(a, boolBlock, 0);
    b.Feed(c, boolBlock, 1);
    // 24 bytes (18 hex): the frame of 7, four pins of 3 with the last two unwired, and 5 for the
    // expression. Its spaces are dropped and each sign becomes one byte: output 4 is 00, `=` is
    // 80, input 0 is 01, `*` is 81 and input 1 is 02.
    EXPECT_EQ(b.Record(boolBlock), "01 00 18 01 43 01 00 43 28 00 43 29 00 00 00 00 00 00 00 00 80 01 81 02");
    boolBlock->mf_SetParams({{}, "!4=(0+1)^2*3"});
    // Position 57 skips 19 bytes of three characters each, the frame and the pins, and leaves the
    // expression. Its twelve signs give twelve bytes in the order written, beginning with 84 for
    // `!` and 00 for output 4; brackets are kept as 85 and 86.
    EXPECT_EQ(b.Record(boolBlock).mid(57), "84 00 80 85 01 82 02 86 83 03 81 04");

    const struct {
        int palette;
        QString head;
        // The pin count fixes the length byte in `head`: 7 + 3 * 4 = 19 is 13 hex, two pins give
        // 0D and one gives 0A.
        int pins;
    } gates[] = {{kPalAnd, "0A 00 13 10 43 0A 00", 4}, {kPalNand, "0B 00 13 12 43 0B 00", 4},
                 {kPalOr, "0C 00 13 11 43 0C 00", 4},  {kPalNor, "0D 00 13 13 43 0D 00", 4},
                 {kPalShift, "0E 00 13 21 43 0E 00", 4}, {kPalXOr, "0F 00 0D 14 43 0F 00", 2},
                 {kPalNot, "10 00 0A 15 43 10 00", 1}};
    // Numbers are handed out in table order from 10, and each `head` holds its number twice, so a
    // row inserted in the middle shifts the ones after it.
    unsigned number = 10;
    for (const auto& g : gates) {
        auto* gate = b.Block(g.palette, number++);
        QString expected = g.head;
        for (int pin = 0; pin < g.pins; ++pin) {
            // Every second pin stays open to show that an unwired pin keeps its three bytes, as
            // zeros, and the later pins do not move up.
            if (pin % 2 == 0) {
                b.Feed(a, gate, pin);
                expected += " 43 28 00";
            } else {
                expected += " 00 00 00"; // unwired
            }
        }
        EXPECT_EQ(b.Record(gate), expected) << g.palette;
    }
}

TEST(LogicBlockRecords, SetResetAndToggleKinds)
{
    for (int type : {0, 3}) {
        LogicRecordBench b(type);
        auto* a = b.Block(kPalNot, 40);
        const struct {
            // A priority of 5 writes 01 just as 1 does. The retentive setting changes only the
            // kind, from 02 to 28, and only on type 3; on type 0 it leaves no trace in the record.
            int priority, retentive;
            QString type;
            QString last;
        } cases[] = {{1, 0, "02", "01"}, {0, 0, "02", "00"}, {5, 1, type == 3 ? "28" : "02", "01"}};
        unsigned number = 1;
        for (const auto& c : cases) {
            auto* sr = WithParams(b.Block<CZNTFuncSetReset>(kPalSetReset, number), {c.priority, c.retentive});
            // Wiring pin 1 and leaving pin 0 open puts the zeros before the reference, which shows
            // that the pins are written by position.
            b.Feed(a, sr, 1);
            EXPECT_EQ(b.Record(sr), QStringLiteral("%1 00 0E %2 43 %1 00 00 00 00 43 28 00 %3")
                                        .arg(number, 2, 16, QLatin1Char('0'))
                                        .arg(c.type, c.last)
                                        .toUpper())
                << type << " " << c.priority << " " << c.retentive;
            ++number;
        }
        for (int retain : {0, 1}) {
            auto* alt = b.Block<CZNTFuncAlt>(kPalAlt, number);
            alt->mf_SetRetainOption(retain);
            b.Feed(a, alt, 0);
            // As with set/reset, retaining is expressed by another kind of record and only on type
            // 3; the length and the other bytes stay the same.
            const QString kind = retain && type == 3 ? "1A" : "06";
            EXPECT_EQ(b.Record(alt), QStringLiteral("%1 00 0D %2 43 %1 00 43 28 00 00 00 00")
                                         .arg(number, 2, 16, QLatin1Char('0'))
                                         .arg(kind)
                                         .toUpper())
                << type << " retain " << retain;
            ++number;
        }
    }
}

// Settings and time codes of the timers and counters on both series.
TEST(LogicBlockRecords, TimersAndCounters)
{
    // A setting is a code byte followed by the value in two bytes, low byte first: 300 is 012C
    // hex, written 2C 01. For the on/off delay and the one-shot, type 0 writes code 64 whatever
    // the unit, while type 3 picks 68, 64 or 65 from it. The retentive timer on type 3 writes
    // minute2 and second in mode 1 (12 and 34 give 0C and 22) and hour and minute in mode 0; type
    // 0 writes hour and minute in either mode.
    const struct {
        int type;
        int palette;
        std::vector<qint64> params;
        QString fields; // after the frame and pin references 0 and 1 (wired / unwired)
    } cases[] = {
        // on/off delay: on, off, unit (1 = 10 ms, 2 = 100 ms, 3 = 1 s)
        {0, kPalDelay, {5, 7, 1}, "64 05 00 64 07 00"},
        {3, kPalDelay, {5, 7, 1}, "68 05 00 68 07 00"},
        {3, kPalDelay, {5, 7, 2}, "64 05 00 64 07 00"},
        {3, kPalDelay, {300, 7, 3}, "65 2C 01 65 07 00"},
        // one-shot: time, output-reset option, unit
        {3, kPalOneShot, {300, 1, 3}, "01 65 2C 01"},
        {0, kPalOneShot, {300, 0, 3}, "00 64 2C 01"},
        // counter
        {0, kPalCounter, {500}, "62 F4 01"},
        // retentive timer: hour, minute, minute2, second, mode
        {3, kPalRetTimer, {5, 6, 12, 34, 1}, "66 0C 00 65 22 00"},
        {3, kPalRetTimer, {5, 6, 12, 34, 0}, "67 05 00 66 06 00"},
        {0, kPalRetTimer, {5, 6, 12, 34, 1}, "67 05 00 66 06 00"},
        // delayed toggle: delay, unit (0 = 10 ms, 1 = 100 ms, 2 = 1 s) on every type
        {0, kPalDelayAlt, {9, 0}, "68 09 00"},
        {3, kPalDelayAlt, {9, 1}, "64 09 00"},
        {3, kPalDelayAlt, {9, 2}, "65 09 00"},
        // delayed one-shot: delay, one-shot, unit, delay start
        {3, kPalDelayOneShot, {10, 20, 2, 1}, "01 65 0A 00 65 14 00"},
        {0, kPalDelayOneShot, {10, 20, 0, 0}, "00 68 0A 00 68 14 00"},
        // random one-shot: upper, lower, unit
        {3, kPalRandom, {30, 10, 0}, "68 1E 00 68 0A 00"},
    };
    for (const auto& c : cases) {
        // A new program for each case lets the block under test be number 2 throughout, which the
        // expected text relies on.
        LogicRecordBench b(c.type);
        auto* a = b.Block(kPalNot, 40);
        CZNTBlockItem* block = b.Block(c.palette, 2);
        // A palette id added to the table needs a branch here, or its block is encoded with the
        // settings it was created with.
        if (c.palette == kPalDelay)
            WithParams(static_cast<CZNTFuncDelay*>(block), c.params);
        else if (c.palette == kPalOneShot)
            WithParams(static_cast<CZNTFuncOneShot*>(block), c.params);
        else if (c.palette == kPalCounter)
            WithParams(static_cast<CZNTFuncCounter*>(block), c.params);
        else if (c.palette == kPalRetTimer)
            WithParams(static_cast<CZNTFuncRetTimer*>(block), c.params);
        else if (c.palette == kPalDelayAlt)
            WithParams(static_cast<CZNTFuncDelayAlt*>(block), c.params);
        else if (c.palette == kPalDelayOneShot)
            WithParams(static_cast<CZNTFuncDelayOneShot*>(block), c.params);
        else if (c.palette == kPalRandom)
            WithParams(static_cast<CZNTFuncRandomOneShot*>(block), c.params);
        b.Feed(a, block, 0);
        const QString record = b.Record(block);
        // Hex text of n bytes has 3n - 1 characters, so (size + 1) / 3 is the byte count. 13 is
        // the frame of 7 plus two pins of 3: for "64 05 00 64 07 00", 17 characters are 6 bytes
        // and the length is 19, or 13 hex.
        const int length = 13 + (c.fields.size() + 1) / 3;
        const QString head = QStringLiteral("02 00 %1 ").arg(length, 2, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(record.left(9), head) << c.palette << " on type " << c.type;
        // Position 12 is the fifth byte: the comparison goes on after the kind, which the table
        // does not list.
        EXPECT_EQ(record.mid(12), "43 02 00 43 28 00 00 00 00 " + c.fields) << c.palette << " on type " << c.type;
    }
}

TEST(LogicBlockRecords, PulseAndFlickerOptions)
{
    LogicRecordBench b(3);
    auto* a = b.Block(kPalNot, 40);
    const struct {
        // The option is not written as it stands: 0 becomes 01, 1 becomes 00 and 2 stays 02.
        // Option 3 gives no record and also no error, which is what "none" means.
        int option;
        QString record;
    } pulses[] = {{0, "01 00 0B 05 43 01 00 43 28 00 01"},
                  {1, "02 00 0B 05 43 02 00 43 28 00 00"},
                  {2, "03 00 0B 05 43 03 00 43 28 00 02"},
                  {3, "none"}};
    unsigned number = 1;
    for (const auto& p : pulses) {
        auto* pulse = WithParams(b.Block<CZNTFuncPulse>(kPalPulse, number++), {p.option});
        b.Feed(a, pulse, 0);
        EXPECT_EQ(b.Record(pulse), p.record) << p.option;
    }
    // flicker: on, off, count mode, count, unit
    const struct {
        // The count mode decides the last three bytes. Mode 1 writes the count with code 62, mode
        // 2 writes it as a time with the code of the unit, and mode 0 writes zeros even though a
        // count of 9 is set.
        std::vector<qint64> params;
        QString fields;
    } flickers[] = {{{3, 4, 1, 9, 3}, "65 03 00 65 04 00 62 09 00"},
                    {{3, 4, 2, 9, 1}, "68 03 00 68 04 00 68 09 00"},
                    {{3, 4, 0, 9, 2}, "64 03 00 64 04 00 00 00 00"}};
    for (const auto& f : flickers) {
        auto* flicker = WithParams(b.Block<CZNTFuncFlicker>(kPalFlicker, 9), f.params);
        b.Feed(a, flicker, 0);
        EXPECT_EQ(b.Record(flicker), "09 00 13 07 43 09 00 43 28 00 " + f.fields) << f.params[2];
        // Number 9 is used again in the next round, so the block leaves the document first.
        // Removing it does not destroy it, hence the delete.
        b.doc->mf_RemoveBlockItem(9);
        delete flicker;
    }
}

namespace {
// Kind 0 is a weekly row, which uses the weekday and week arrays; kind 1 is a dated row, which
// uses year, month and day. By default all five weeks of the month are set.
std::unique_ptr<CZNTrtcRowInfo> LogicRecordRow(int kind, int on, int year, int month, int day, int hour, int minute,
                                               std::array<qint32, 7> weekDays = {}, std::array<qint32, 5> weeks = {1, 1, 1, 1, 1})
{
    auto row = std::make_unique<CZNTrtcRowInfo>();
    row->m_nRowType = kind;
    row->m_nOnOff = on;
    row->m_nYear = year;
    row->m_nMonth = month;
    row->m_nDay = day;
    row->m_nHour = hour;
    row->m_nMinute = minute;
    row->m_nWeekDay = weekDays;
    row->m_nWeekOfMonth = weeks;
    return row;
}
} // namespace

TEST(LogicBlockRecords, TimeSwitchRows)
{
    LogicRecordBench b(3);
    auto* rtc = b.Block<CZNTFuncRTC>(kPalRTC, 4);
    const struct {
        // Dated rows accept the years 1998 to 2054. Month 0 is refused with 2005 but accepted with
        // 2054, where it gets a word of its own form. Hour 24 is allowed, even with minute 59,
        // while hour 25 and minute 60 are refused.
        std::shared_ptr<CZNTrtcRowInfo> row;
        // The last byte holds on/off in its lowest bit and the minute above it: 59 with off is 59
        // * 2 = 118, or 76 hex, and minute 0 with on is 01. The top bit of that byte is the lowest
        // bit of the hour, so 7:30 with on ends in 80 + 3C + 01 = BD.
        QString word; // or "error 100"
    } rows[] = {
        {LogicRecordRow(0, 1, 2054, 0, 0, 7, 30, {0, 1, 0, 0, 0, 1, 0}), "80 FA 23 BD"},
        {LogicRecordRow(0, 0, 2054, 0, 0, 24, 0, {1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}), "80 0C 1C 00"},
        {LogicRecordRow(0, 1, 2054, 0, 0, 7, 60, {1}), "error 100"},
        {LogicRecordRow(0, 1, 2054, 0, 0, 25, 0, {1}), "error 100"},
        {LogicRecordRow(1, 0, 2005, 12, 24, 18, 0), "81 F9 89 00"},
        {LogicRecordRow(1, 1, 2054, 0, 15, 6, 0), "89 02 F3 01"},
        {LogicRecordRow(1, 1, 2054, 12, 25, 0, 0), "91 19 90 01"},
        {LogicRecordRow(1, 0, 2053, 12, 31, 24, 59), "87 F9 FC 76"},
        {LogicRecordRow(1, 0, 1998, 1, 1, 0, 0), "81 02 10 00"},
        {LogicRecordRow(1, 0, 2055, 1, 1, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 1997, 12, 31, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 2005, 13, 1, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 2005, 0, 1, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 2005, 1, 0, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 2005, 1, 32, 0, 0), "error 100"},
        {LogicRecordRow(1, 0, 2005, 1, 1, 0, 60), "error 100"},
    };
    for (const auto& r : rows) {
        ZNTRtcRows one;
        // The row is copied because the list given to the block owns its rows, while the table's
        // row is still needed for the failure text.
        one.push_back(std::make_unique<CZNTrtcRowInfo>(*r.row));
        rtc->mf_SetRows(one);
        // The frame is followed by the row count and four bytes for each row, so one row makes 7 +
        // 1 + 4 = 12 bytes, or 0C.
        const QString expected = r.word.startsWith("error") ? r.word : "04 00 0C 0A 43 04 00 01 " + r.word;
        EXPECT_EQ(b.Record(rtc), expected) << r.row->m_nYear << "-" << r.row->m_nMonth << "-" << r.row->m_nDay << " "
                                            << r.row->m_nHour << ":" << r.row->m_nMinute;
    }
    // Rows in their order, the maintenance kind, and the row limit.
    ZNTRtcRows two;
    two.push_back(LogicRecordRow(1, 0, 2005, 12, 24, 18, 0));
    two.push_back(LogicRecordRow(1, 1, 2054, 0, 15, 6, 0));
    rtc->mf_SetRows(two);
    // Maintenance changes only the kind, from 0A to 1B. It is switched off again below because the
    // fifty-row check expects 0A.
    rtc->mf_SetMainte(1);
    EXPECT_EQ(b.Record(rtc), "04 00 10 1B 43 04 00 02 81 F9 89 00 89 02 F3 01");
    rtc->mf_SetMainte(0);
    ZNTRtcRows many;
    for (int i = 0; i < 50; ++i)
        many.push_back(LogicRecordRow(1, 1, 2054, 0, 15, 6, 0));
    rtc->mf_SetRows(many);
    const QString fifty = b.Record(rtc);
    EXPECT_EQ(fifty.left(23), "04 00 D0 0A 43 04 00 32") << "50 rows: 208 bytes";
    many.push_back(LogicRecordRow(1, 1, 2054, 0, 15, 6, 0));
    rtc->mf_SetRows(many);
    // The limit is on the rows, not on what the length byte can hold: 51 rows would take 8 + 4 *
    // 51 = 212 bytes, which still fits in one byte.
    EXPECT_EQ(b.Record(rtc), "error 104");
    // Every row is encoded before the rows are counted: a bad row among 51
    // is reported as a bad row; a long row array never runs past the record.
    many.back()->m_nMinute = 60;
    rtc->mf_SetRows(many);
    EXPECT_EQ(b.Record(rtc), "error 100");
    // The row is made valid again, since a bad row would be reported as 100 and hide the error for
    // too many rows.
    many.back()->m_nMinute = 0;
    // 251 rows would need 8 + 4 * 251 = 1012 bytes, far more than a one-byte length can state, and
    // must still end in the plain row-limit error.
    for (int i = 0; i < 200; ++i)
        many.push_back(LogicRecordRow(1, 1, 2054, 0, 15, 6, 0));
    rtc->mf_SetRows(many);
    EXPECT_EQ(b.Record(rtc), "error 104");
}

