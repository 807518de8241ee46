// Records of the time switch: kind 10, or 27 in maintenance, on either
// series. After the head, the row count at 7 and from 8 on one 4-byte word
// per row, high byte first: a weekly row (its first byte 0x80) or a dated
// one. The table says the kind; the rows tail writes, reads and compares
// the rows side by side.
#include "forge/blockrecords.h"
#include "forge/midobjects.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"
#include "kinds/typecodes.h"

#include "blocks/display/rtc.h"
#include "blocks/display/rtcrowcheck.h"

#include <algorithm>
#include <utility>

namespace kal::forge {

namespace {

void PutWord(std::uint32_t word, std::uint8_t dest[4])
{
    dest[0] = std::uint8_t(word >> 24);
    dest[1] = std::uint8_t(word >> 16);
    dest[2] = std::uint8_t(word >> 8);
    dest[3] = std::uint8_t(word);
}

std::uint32_t GetWord(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool TimeInRange(const TimeSwitchRow& row) { return row.hour >= 0 && row.hour <= 24 && row.minute >= 0 && row.minute <= 59; }

} // namespace

int SetBinaryWeek(const TimeSwitchRow& row, std::uint8_t dest[4])
{
    if (!TimeInRange(row))
        return 0;
    std::uint32_t word = 0x80000000u | std::uint32_t(row.hour) << 7 | std::uint32_t(row.minute) << 1 | (row.on ? 1u : 0u);
    for (int i = 0; i < 5; ++i)
        word |= row.week[size_t(i)] ? 1u << (19 + i) : 0u;
    for (int i = 0; i < 7; ++i)
        word |= row.weekday[size_t(i)] ? 1u << (12 + i) : 0u;
    PutWord(word, dest);
    return 4;
}

int SetBinaryDate(const TimeSwitchRow& row, std::uint8_t dest[4])
{
    if (row.year < 1998 || row.year > 2054)
        return 0;
    int yearField = row.year - 1990, repetition = 0, month = row.month;
    bool checkMonth = true;
    if (row.year == 2054) {
        yearField = 8;
        if (month == 0) {
            month = 1;
            repetition = 1;
            checkMonth = false;
        } else {
            repetition = 2;
        }
    }
    if ((checkMonth && (month < 1 || month > 12)) || row.day < 1 || row.day > 31 || !TimeInRange(row))
        return 0;
    const std::uint32_t word = 0x80000000u | std::uint32_t(yearField) << 21 | std::uint32_t(repetition) << 27
        | std::uint32_t(month) << 17 | std::uint32_t(row.day) << 12 | std::uint32_t(row.hour) << 7
        | std::uint32_t(row.minute) << 1 | (row.on ? 1u : 0u);
    PutWord(word, dest);
    return 4;
}

namespace {

using enum FieldType;

// The most rows the length byte of a record can count.
constexpr size_t kMaxEncodedRows = 50;

int WriteRow(const TimeSwitchRow& row, std::uint8_t dest[4])
{
    return row.kind == 0 ? SetBinaryWeek(row, dest) : SetBinaryDate(row, dest);
}

TimeSwitchRow ReadRow(const std::uint8_t* p)
{
    const std::uint32_t w = GetWord(p);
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

// Every row is encoded before the rows are counted, so a bad row is reported
// as such also among too many; rows past the most a record counts are
// checked but not written, so that they never run past the record.
int RowsEncode(const TimeSwitchValues& v, RecordBuilder& r, EncodeContext& ctx, int length)
{
    int at = length;
    for (const TimeSwitchRow& row : v.rows) {
        std::uint8_t word[4];
        if (WriteRow(row, word) == 0) {
            ctx.error = kErrFbdData;
            return 0;
        }
        if (at - length < 4 * int(kMaxEncodedRows))
            r.bytes(at, word, 4);
        at += 4;
    }
    if (v.rows.size() > kMaxEncodedRows) {
        ctx.error = kErrTooManyRows;
        return 0;
    }
    r.byte(7, int(v.rows.size()));
    return at;
}

int RowsDecode(const RecordReader& rec, CMidFunc<TimeSwitchValues>& m)
{
    const int rows = rec.byte(7);
    if (rows > CZNTFuncRTC::kMaxRows || 8 + 4 * rows > rec.length)
        return 11;
    std::vector<TimeSwitchRow> decoded;
    for (int i = 0; i < rows; ++i) {
        const std::uint8_t* word = rec.r + 8 + 4 * i;
        decoded.push_back(ReadRow(word));
        // A row word the row encoder would not write again as it stands (a
        // yearly row of month 0, an unknown repeat code, stray bits) is one
        // no program wrote.
        std::uint8_t again[4] = {};
        if (WriteRow(decoded.back(), again) != 4 || !std::equal(again, again + 4, word))
            return 11;
    }
    auto& rtc = static_cast<CMidFuncRTC&>(m);
    rtc.mf_SetRows(std::move(decoded));
    // Every row must be one the row dialogs could make.
    const auto settable = [](const auto& row) { return kal::display::RtcRowIsSettable(*row); };
    return std::all_of(rtc.mC_RowArray.begin(), rtc.mC_RowArray.end(), settable) ? 0 : 11;
}

int RowsCompare(const TimeSwitchValues& mid, const TimeSwitchValues& block, int)
{
    if (mid.rows.size() != block.rows.size())
        return 2;
    for (size_t i = 0; i < mid.rows.size(); ++i) {
        if (CMidFuncRTC::mfi_CompareTime(RowInfoOf(block.rows[i]), RowInfoOf(mid.rows[i])) != 0)
            return 3;
    }
    return 0;
}

// The time switch's object keeps its rows as the block does.
CMidFunc<TimeSwitchValues>* RowsMake(const RecordReader& rec) { return new CMidFuncRTC(rec.id, rec.own(), rec.d.mfi_GetPLCType()); }

constexpr RecordField<TimeSwitchValues> kTimeSwitchFields[] = {
    VariantField(&TimeSwitchValues::maintenance, 27).WrittenOnEitherSeries().Compared(1),
};
constexpr RecordLayout<TimeSwitchValues> kTimeSwitch[] = {
    {TypeCode::RTC, 10, 8, 0, kTimeSwitchFields, {RowsEncode, RowsDecode, RowsCompare, nullptr, nullptr, RowsMake}},
};

} // namespace

template <> std::span<const RecordLayout<TimeSwitchValues>> LayoutsOf() { return kTimeSwitch; }

int EncRTC(const TimeSwitchValues& v, EncodeContext& ctx, std::uint8_t* dest) { return EncodeRecord(kTimeSwitch[0], v, ctx, dest); }

} // namespace kal::forge
