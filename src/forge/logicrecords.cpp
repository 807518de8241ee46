// Records of the signals, the bit-logic blocks, the timers, the counters and
// the time switch.
#include "forge/blockrecords.h"
#include "forge/recordframe.h"
#include "kinds/typecodes.h"

namespace kal::forge {

namespace {
// Pin references 0..n-1 at 7, 10, 13, ...
void Pins(RecordBuilder& r, const PinSource* in, int n)
{
    for (int i = 0; i < n; ++i)
        r.pin(7 + 3 * i, in[i]);
}

int BoolToken(char c)
{
    switch (c) {
    case '0': case '1': case '2': case '3': return c - '0' + 1;
    case '4': return 0;
    case '=': return 128;
    case '*': return 129;
    case '+': return 130;
    case '^': return 131;
    case '!': return 132;
    case '(': return 133;
    case ')': return 134;
    default: return 0;
    }
}

void PutWord(std::uint32_t word, std::uint8_t dest[4])
{
    dest[0] = std::uint8_t(word >> 24);
    dest[1] = std::uint8_t(word >> 16);
    dest[2] = std::uint8_t(word >> 8);
    dest[3] = std::uint8_t(word);
}

bool TimeInRange(const TimeSwitchRow& row) { return row.hour >= 0 && row.hour <= 24 && row.minute >= 0 && row.minute <= 59; }
} // namespace

int EncSIG(const SignalValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    const unsigned letter = v.head.letter;
    bool record = false;
    if (v.outputSide)
        record = v.source.wired || v.pin1Wired || (letter != 'O' && letter != 'P');
    else if (letter == 'B')
        record = true;
    else if (v.analog && ((letter == 'I' && v.head.number > 8) || (letter != 'I' && letter != 'J')))
        ctx.error = kErrAnalogSignal;
    if (!record)
        return 0;
    RecordBuilder r(v.head, 15, ctx);
    if (!r.ok())
        return 0;
    if (v.outputSide)
        r.pin(7, v.source);
    return r.finish(10, dest);
}

int EncBOOL(const BoolValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 1, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 4);
    QByteArray text = v.expression;
    if (!mfi_CheckBOOLexp(text, ctx))
        return 0;
    int length = 19;
    for (char c : text) {
        if (c != ' ')
            r.byte(length++, BoolToken(c));
    }
    return r.finish(length, dest);
}

int EncSETRESET(const SetResetValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, IsSecondSeries(ctx.plcType) && v.retentive == 1 ? 40 : 2, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    r.byte(13, v.priority ? 1 : 0);
    return r.finish(14, dest);
}

int EncDELAY(const DelayValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 3, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    const int code = TimeCodeA(ctx.plcType, v.timeUnit);
    r.constant(13, code, int(v.onDelay));
    r.constant(16, code, int(v.offDelay));
    return r.finish(19, dest);
}

int EncRetTimer(const RetTimerValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 22, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    if (v.mode != 0 && IsSecondSeries(ctx.plcType)) {
        r.constant(13, kConstMinutes, int(v.minute2));
        r.constant(16, kConstSeconds, int(v.second));
    } else {
        r.constant(13, kConstHours, int(v.hour));
        r.constant(16, kConstMinutes, int(v.minute));
    }
    return r.finish(19, dest);
}

int EncONESHOT(const OneShotValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 4, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    r.byte(13, v.resetOption ? 1 : 0);
    r.constant(14, TimeCodeA(ctx.plcType, v.timeUnit), int(v.time));
    return r.finish(17, dest);
}

int EncPULSE(const PulseValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    // Options beyond the three edges have no record.
    static constexpr int kEdge[] = {1, 0, 2};
    if (v.option > 2)
        return 0;
    RecordBuilder r(v.head, 5, ctx);
    if (!r.ok())
        return 0;
    r.pin(7, v.in);
    r.byte(10, kEdge[v.option]);
    return r.finish(11, dest);
}

int EncALT(const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, IsSecondSeries(ctx.plcType) && v.keepState == 1 ? 26 : 6, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    return r.finish(13, dest);
}

int EncFLICKER(const FlickerValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 7, ctx);
    if (!r.ok())
        return 0;
    r.pin(7, v.in);
    const int code = TimeCodeA(ctx.plcType, v.timeUnit);
    r.constant(10, code, int(v.onTime));
    r.constant(13, code, int(v.offTime));
    if (v.mode == 1)
        r.constant(16, kConstNumber, int(v.count));
    else if (v.mode == 2)
        r.constant(16, code, int(v.count));
    return r.finish(19, dest);
}

int EncCOUNTER(const CounterValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 8, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    r.constant(13, kConstNumber, int(v.count));
    return r.finish(16, dest);
}

int EncDELAYEDALT(const DelayAltValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 39, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    r.constant(13, TimeCodeB(v.timeUnit), int(v.delay));
    return r.finish(16, dest);
}

int EncDELAYEDONESHOT(const DelayOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 38, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    r.byte(13, v.delayStart == 1 ? 1 : 0);
    const int code = TimeCodeB(v.timeUnit);
    r.constant(14, code, int(v.delay));
    r.constant(17, code, int(v.oneShot));
    return r.finish(20, dest);
}

int EncRANDOMONESHOT(const RandomOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    RecordBuilder r(v.head, 37, ctx);
    if (!r.ok())
        return 0;
    Pins(r, v.in.data(), 2);
    const int code = TimeCodeB(v.timeUnit);
    r.constant(13, code, int(v.upper));
    r.constant(16, code, int(v.lower));
    return r.finish(19, dest);
}

int EncGATE(unsigned typeCode, const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    struct Layout { unsigned typeCode; int recordType; int pins; };
    static constexpr Layout kLayouts[] = {
        {TypeCode::And, 16, 4}, {TypeCode::Nand, 18, 4}, {TypeCode::Or, 17, 4}, {TypeCode::Nor, 19, 4},
        {TypeCode::XOr, 20, 2}, {TypeCode::Not, 21, 1}, {TypeCode::Shift, 33, 4},
    };
    for (const Layout& l : kLayouts) {
        if (l.typeCode != typeCode)
            continue;
        RecordBuilder r(v.head, l.recordType, ctx);
        if (!r.ok())
            return 0;
        Pins(r, v.in.data(), l.pins);
        return r.finish(7 + 3 * l.pins, dest);
    }
    ctx.error = kErrFbdData;
    return 0;
}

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

int EncRTC(const TimeSwitchValues& v, EncodeContext& ctx, std::uint8_t* dest)
{
    // Counted first: a record of more rows would not fit its length byte.
    if (v.rows.size() > 50) {
        ctx.error = kErrTooManyRows;
        return 0;
    }
    RecordBuilder r(v.head, v.maintenance == 1 ? 27 : 10, ctx);
    if (!r.ok())
        return 0;
    int at = 8;
    for (const TimeSwitchRow& row : v.rows) {
        std::uint8_t word[4];
        if ((row.kind == 0 ? SetBinaryWeek(row, word) : SetBinaryDate(row, word)) == 0) {
            ctx.error = kErrFbdData;
            return 0;
        }
        r.bytes(at, word, 4);
        at += 4;
    }
    r.byte(7, int(v.rows.size()));
    return r.finish(at, dest);
}

} // namespace kal::forge
