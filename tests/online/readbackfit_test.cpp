// A program read from a controller either opens again after it is saved or
// is not read at all ("contents not understood"): every record must hold
// something a block of its kind could be given on the controller's series,
// in its dialog and in the program file. One record at a time is put into
// the controller, at and past each edge.
#include "onlinefixture.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "app/midreaders.h"
#include "model/dispmanager.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcreader.h"

#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<int>;

// A block record of B `number`: the frame, then the bytes from offset 7.
Bytes Record(int number, int kind, const Bytes& body)
{
    Bytes r{number & 0xFF, number >> 8, 0, kind, 0x43, number & 0xFF, number >> 8};
    r.insert(r.end(), body.begin(), body.end());
    r[2] = int(r.size());
    return r;
}

Bytes Text(int n, char c = 'A') { return Bytes(size_t(n), c); }
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// First series: pin 0, column, row, format byte, then the value or the text.
Bytes FirstText(int x, int y, const Bytes& text)
{
    return Record(1, 12, Join({0, 0, 0, x, y, int(text.size())}, text));
}
Bytes FirstFormat(int x, int y, int format, const Bytes& tail = {}) { return Record(1, 12, Join({0, 0, 0, x, y, format}, tail)); }
// The value of analog input 1.
Bytes FirstAnalog(int x, int y) { return FirstFormat(x, y, 0x80, {0x61, 1, 0}); }

// Second series: pin 0, column, row, mode word, then by kind.
Bytes Extended(int number, int x, int y, int mode, const Bytes& tail)
{
    return Record(number, 34, Join({0, 0, 0, x, y, mode & 0xFF, mode >> 8}, tail));
}
// A text of n characters in a field of `width`; scroll or fixed/flicker with `period`.
Bytes ExtText(int x, int y, int width, int n, bool scroll = false, int period = 0, int item = 0)
{
    return Extended(1, x, y, n << 8 | (scroll ? 0x20 : 0) | item, Join({width, period}, Text(n)));
}
// A fixed text of these controller codes in a field of 12.
Bytes ExtCodes(const Bytes& text) { return Extended(1, 1, 1, int(text.size()) << 8, Join({12, 0}, text)); }
Bytes ExtBar(int x, int length)
{
    return Extended(1, x, 1, 0x8080 | length << 8, {0x61, 1, 0, 0x62, 100, 0, 0x62, 0, 0});
}
// The set time of row `row` of time switch B02.
Bytes ExtSetTime(int row, int x = 1) { return Extended(1, x, 1, 0xA0, {row + 2, 2, 0}); }
// Parameter `code` of block B02 shown from column x, scaled by `ratio` (its code 1..4).
Bytes ExtParameter(int x, int code, int ratio = 1) { return Extended(1, x, 1, ratio << 8 | 0x80, {code, 2, 0}); }
Bytes FirstParameter(int x, int code) { return FirstFormat(x, 1, 0x80, {code, 2, 0}); }
// On-delay B02 of 1.0 s, whose on-delay setting is parameter 4.
Bytes OnDelay() { return Record(2, 3, {0, 0, 0, 0, 0, 0, 0x64, 10, 0, 0x64, 10, 0}); }
// Gain B02 of 1/1, shown as its value.
Bytes Gain()
{
    return Record(2, 11, {0, 0, 0, 0, 0, 0, 0x62, 1, 0, 0x62, 1, 0, 0x62, 0, 0, 0x62, 0, 0x80, 0x62, 0xFF, 0x7F});
}
// Time switch B02 of `rows` weekly rows, every day at 00:00, on.
Bytes TimeSwitch(int rows)
{
    Bytes body{rows};
    for (int i = 0; i < rows; ++i)
        body.insert(body.end(), {0x80, 0xFF, 0xF0, 0x01});
    return Record(2, 10, body);
}
// One time-switch row as its 32-bit word, most significant byte first.
Bytes RowWord(unsigned word) { return {int(word >> 24), int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)}; }
// A weekly row on the days and weeks flagged (bit 0 Sunday, bit 0 the first week), switching on.
Bytes WeeklyRow(unsigned days, unsigned weeks, unsigned hour, unsigned minute)
{
    return RowWord(1u << 31 | weeks << 19 | days << 12 | hour << 7 | minute << 1 | 1);
}
// A date row: repeat 0 the date, 1 every month, 2 every year; at 12:00.
Bytes DateRow(unsigned repeat, unsigned year, unsigned month, unsigned day)
{
    const unsigned field = repeat == 0 ? year - 1990 : 8;
    return RowWord(1u << 31 | repeat << 27 | field << 21 | month << 17 | day << 12 | 12u << 7 | 1);
}
// Time switch B02 with these rows.
Bytes TimeSwitchOf(const std::vector<Bytes>& rows)
{
    Bytes body{int(rows.size())};
    for (const Bytes& row : rows)
        body.insert(body.end(), row.begin(), row.end());
    return Record(2, 10, body);
}

// The 16-byte telephone-number field of a number made of "0123456789-()*",
// with a leading '+' when `international`.
Bytes PhoneField(const QByteArray& number, bool international = false)
{
    static const QByteArray kCodes = "0123456789-()*";
    Bytes field(16, 0);
    field[1] = international ? 0x91 : 0x81;
    for (int i = 0; i < number.size(); ++i)
        field[size_t(2 + i / 2)] |= int(kCodes.indexOf(number[i])) << (i % 2 ? 4 : 0);
    if (number.size() % 2)
        field[size_t(2 + number.size() / 2)] |= 0xF0;
    field[0] = 1 + int(number.size() + 1) / 2;
    return field;
}
// Call detection B06 for the number.
Bytes CallDetect(const Bytes& phone) { return Record(6, 45, Join({0, 0, 0, 0, 0, 0, 0}, phone)); }
// SMS B05 to destination `to` with the e-mail address.
Bytes Sms(int to, const Bytes& email) { return Record(5, 36, Join({0, 0, 0, to, int(email.size())}, email)); }
// A remote command B07 with a bit output (ON and OFF texts) or a word output
// (its change text), its word range and number "123".
Bytes RemoteCommand(bool word, const QByteArray& on, const QByteArray& off, int min = 0, int max = 100)
{
    Bytes body{0, 0, 0, 0, 0, 0, word ? 0x02 : 0};
    const Bytes phone = PhoneField("123");
    body.insert(body.end(), phone.begin(), phone.end());
    body.insert(body.end(), {max & 0xFF, (max >> 8) & 0xFF, min & 0xFF, (min >> 8) & 0xFF, 167});
    const QByteArray text = on + off;
    body.insert(body.end(), {int(text.size()), word || on.isEmpty() ? (word ? 0 : 2) : (off.isEmpty() ? 0 : 2 + int(on.size()))});
    for (char c : text)
        body.push_back(quint8(c));
    return Record(7, 43, body);
}

// LCD screen B03 (the first) showing display B01.
Bytes Screen() { return Record(3, 35, Join(Bytes(24, 0), {0x81, 0x43, 1, 0})); }

// Z = A * A * ... * A with `products` times "* A": 3 + 2 x products characters.
Bytes LongExpression(int products)
{
    Bytes tokens{0, 128, 1};
    for (int i = 0; i < products; ++i)
        tokens.insert(tokens.end(), {129, 1});
    return tokens;
}
// Boolean block B04 fed by nothing, with these expression tokens.
Bytes Boolean(const Bytes& tokens) { return Record(4, 1, Join(Bytes(12, 0), tokens)); }

// Header offsets of the SMS address fields: SMS centre, gateway, numbers 1..3.
constexpr int kSmsCentre = 0x89, kGateway = 0x99;
constexpr int Destination(int n) { return 0xA9 + 16 * (n - 1); }

struct Case {
    const char* what;
    int type; // controller type: 0 first series, 3 second
    std::vector<Bytes> records;
    bool read;
    std::vector<std::pair<int, Bytes>> header = {}; // bytes put into the header at their offsets
};

class ReadBackFit : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Opening a file makes its blocks by their stored class names.
        RegisterStoredBlockClasses();
    }

    // The controller of `type` holds these records as its program.
    void holdProgram(int type, const std::vector<Bytes>& records, const std::vector<std::pair<int, Bytes>>& patches = {})
    {
        const int words[2][3] = {{2, 4, 2}, {3, 8, 6}};
        const int series = type >= 3 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            controller->setWord(2 * i + 1, words[series][i]);
        QByteArray header(256, '\0');
        header[4] = char(records.size());
        for (int at : {0x32, 0x33, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C})
            header[at] = char(0xFF); // no program password, no display passwords
        for (const auto& [at, bytes] : patches)
            for (size_t i = 0; i < bytes.size(); ++i)
                header[at + int(i)] = char(bytes[i]);
        QByteArray code;
        for (const Bytes& r : records)
            for (int b : r)
                code += char(b);
        controller->setMemory(0, header);
        controller->setMemory(256, code);
        controller->setWord(19, 256 + int(code.size()));
    }

    StateGuard guard;
};

TEST_F(ReadBackFit, AReadProgramOpensAgainAfterItsSaveOrIsNotRead)
{
    const Case cases[] = {
        // First series: a screen of 4 rows of 10 columns.
        {"1: text at the screen's last cell", 0, {FirstText(10, 4, Text(1))}, true},
        {"1: text of 63 characters", 0, {FirstText(1, 1, Text(63))}, true},
        {"1: column 11", 0, {FirstText(11, 1, Text(1))}, false},
        {"1: column 12", 0, {FirstText(12, 1, Text(1))}, false},
        {"1: column 0", 0, {FirstText(0, 1, Text(1))}, false},
        {"1: row 0", 0, {FirstText(1, 0, Text(1))}, false},
        {"1: row 5", 0, {FirstText(1, 5, Text(1))}, false},
        {"1: '}', the last character the screen shows", 0, {FirstText(1, 1, {'}'})}, true},
        {"1: '~', a character the screen does not show", 0, {FirstText(1, 1, {'~'})}, false},
        {"1: date", 0, {FirstFormat(1, 2, 0x90)}, true},
        {"1: time", 0, {FirstFormat(6, 2, 0x98)}, true},
        // A value, date or time starts where its dialog would let its
        // pattern end on the row: "###" to column 8, "####.#" and "######"
        // to 5, a date ("dd/mm/yyyy") at 1, "hh:mm" to 6.
        {"1: value of analog input 1 from column 8", 0, {FirstAnalog(8, 4)}, true},
        {"1: value of analog input 1 from column 9", 0, {FirstAnalog(9, 4)}, false},
        {"1: value of analog input 1 from column 10", 0, {FirstAnalog(10, 4)}, false},
        {"1: value at column 11", 0, {FirstAnalog(11, 4)}, false},
        {"1: on-delay from column 5", 0, {OnDelay(), FirstParameter(5, 4)}, true},
        {"1: on-delay from column 6", 0, {OnDelay(), FirstParameter(6, 4)}, false},
        {"1: on-delay from column 10", 0, {OnDelay(), FirstParameter(10, 4)}, false},
        {"1: gain from column 5", 0, {Gain(), FirstParameter(5, 1)}, true},
        {"1: gain from column 6", 0, {Gain(), FirstParameter(6, 1)}, false},
        {"1: gain from column 10", 0, {Gain(), FirstParameter(10, 1)}, false},
        {"1: date from column 2", 0, {FirstFormat(2, 2, 0x90)}, false},
        {"1: time from column 7", 0, {FirstFormat(7, 2, 0x98)}, false},
        {"1: value of a constant", 0, {FirstFormat(1, 1, 0x80, {0x62, 5, 0})}, false},
        {"1: value of nothing", 0, {FirstFormat(1, 1, 0x80, {0, 0, 0})}, false},
        // Second series: 4 rows of 12 columns.
        {"2: text field ending at the row's end", 3, {ExtText(11, 4, 2, 2)}, true},
        {"2: text field past the row's end", 3, {ExtText(12, 4, 2, 2)}, false},
        {"2: text field of 12", 3, {ExtText(1, 1, 12, 12)}, true},
        {"2: text field of 13", 3, {ExtText(1, 1, 13, 1)}, false},
        {"2: text field of 0", 3, {ExtText(1, 1, 0, 1)}, false},
        {"2: column 13", 3, {ExtText(13, 1, 1, 1)}, false},
        {"2: row 5", 3, {ExtText(1, 5, 1, 1)}, false},
        {"2: text of 63 characters", 3, {ExtText(1, 1, 12, 63)}, true},
        {"2: text of 64 characters", 3, {ExtText(1, 1, 12, 64)}, false},
        {"2: flicker period 255", 3, {ExtText(1, 1, 4, 4, false, 255)}, true},
        {"2: scroll ending at the row's end", 3, {ExtText(9, 1, 4, 8, true, 0)}, true},
        {"2: scroll past the row's end", 3, {ExtText(10, 1, 4, 8, true, 3)}, false},
        {"2: date from column 3", 3, {Extended(1, 3, 1, 0xC0, {})}, true},
        {"2: date from column 4", 3, {Extended(1, 4, 1, 0xC0, {})}, false},
        {"2: time from column 8", 3, {Extended(1, 8, 1, 0xE0, {})}, true},
        {"2: time from column 9", 3, {Extended(1, 9, 1, 0xE0, {})}, false},
        {"2: a Cyrillic text", 3, {ExtCodes({0x80, 0x9F, 0xBF})}, true},
        {"2: a text holding 0x00", 3, {ExtCodes({'A', 0x00, 'B'})}, false},
        {"2: a text holding 0x1F", 3, {ExtCodes({0x1F})}, false},
        {"2: a text holding '~'", 3, {ExtCodes({'~'})}, false},
        {"2: a text holding 0xC0", 3, {ExtCodes({0xC0})}, false},
        {"2: value of analog input 1 from column 10", 3, {Extended(1, 10, 4, 0x0180, {0x61, 1, 0})}, true},
        {"2: value from column 11", 3, {Extended(1, 11, 4, 0x0180, {0x61, 1, 0})}, false},
        {"2: value from column 12", 3, {Extended(1, 12, 4, 0x0180, {0x61, 1, 0})}, false},
        // Longer patterns: "#####" to column 8, "######" and "####.#" to 7.
        {"2: on-delay from column 8", 3, {OnDelay(), ExtParameter(8, 4)}, true},
        {"2: on-delay from column 9", 3, {OnDelay(), ExtParameter(9, 4)}, false},
        {"2: on-delay from column 10", 3, {OnDelay(), ExtParameter(10, 4)}, false},
        {"2: gain from column 7", 3, {Gain(), ExtParameter(7, 1)}, true},
        {"2: gain from column 8", 3, {Gain(), ExtParameter(8, 1)}, false},
        {"2: gain from column 10", 3, {Gain(), ExtParameter(10, 1)}, false},
        {"2: on-delay in tenths from column 7", 3, {OnDelay(), ExtParameter(7, 4, 2)}, true},
        {"2: on-delay in tenths from column 8", 3, {OnDelay(), ExtParameter(8, 4, 2)}, false},
        {"2: set time from column 8", 3, {TimeSwitch(1), ExtSetTime(1, 8)}, true},
        {"2: set time from column 9", 3, {TimeSwitch(1), ExtSetTime(1, 9)}, false},
        {"2: set time from column 12", 3, {TimeSwitch(1), ExtSetTime(1, 12)}, false},
        {"2: bar of 1 from column 12", 3, {ExtBar(12, 1)}, true},
        {"2: value of a constant", 3, {Extended(1, 1, 1, 0x0180, {0x62, 5, 0})}, false},
        {"2: bar of 12 from column 1", 3, {ExtBar(1, 12)}, true},
        {"2: bar of 12 from column 2", 3, {ExtBar(2, 12)}, false},
        {"2: bar of 0", 3, {ExtBar(1, 0)}, false},
        {"2: bar of 13", 3, {ExtBar(1, 13)}, false},
        {"2: set time of row 50", 3, {TimeSwitch(50), ExtSetTime(50)}, true},
        {"2: set time of row 51", 3, {TimeSwitch(50), ExtSetTime(51)}, false},
        {"2: set time of row 0", 3, {TimeSwitch(1), ExtSetTime(0)}, false},
        {"2: screen item at the row's end", 3, {Screen(), ExtText(11, 1, 2, 2, false, 0, 1)}, true},
        {"2: screen item past the row's end", 3, {Screen(), ExtText(12, 1, 2, 2, false, 0, 1)}, false},
        // Record kinds one series does not have.
        {"2: a first-series text display", 3, {FirstText(1, 1, Text(2))}, false},
        {"1: a second-series text display", 0, {ExtText(1, 1, 2, 2)}, false},
        {"1: an LCD screen", 0, {Screen()}, false},
        {"2: an addition", 3, {Record(5, 28, {0, 0, 0, 0x62, 1, 0, 0, 0, 0x62, 2, 0, 0, 0})}, true},
        {"1: a toggle kept over a power cut", 0, {Record(5, 26, {0, 0, 0, 0, 0, 0})}, false},
        {"1: a toggle", 0, {Record(5, 6, {0, 0, 0, 0, 0, 0})}, true},
        // What the program file holds of other kinds.
        {"2: time switch of 50 rows", 3, {TimeSwitch(50)}, true},
        {"2: time switch of 51 rows", 3, {TimeSwitch(51)}, false},
        {"1: Z = A * B", 0, {Boolean({0, 128, 1, 129, 2})}, true},
        {"1: Z = A *", 0, {Boolean({0, 128, 1, 129})}, false},
        {"1: an expression of 63 characters", 0, {Boolean(LongExpression(30))}, true},
        {"1: an expression of 65 characters", 0, {Boolean(LongExpression(31))}, false},
        // Time-switch rows the row dialogs could make.
        {"2: every day at 23:59", 3, {TimeSwitchOf({WeeklyRow(0x7F, 0x1F, 23, 59)})}, true},
        {"2: hour 24", 3, {TimeSwitchOf({WeeklyRow(0x7F, 0x1F, 24, 0)})}, false},
        {"2: minute 60", 3, {TimeSwitchOf({WeeklyRow(0x7F, 0x1F, 0, 60)})}, false},
        {"2: a weekly row on no day", 3, {TimeSwitchOf({WeeklyRow(0, 0x1F, 6, 0)})}, false},
        {"2: a weekly row in no week", 3, {TimeSwitchOf({WeeklyRow(0x02, 0, 6, 0)})}, false},
        {"2: 31 December 2053", 3, {TimeSwitchOf({DateRow(0, 2053, 12, 31)})}, true},
        {"2: 29 February 2004", 3, {TimeSwitchOf({DateRow(0, 2004, 2, 29)})}, true},
        {"2: 29 February 2005", 3, {TimeSwitchOf({DateRow(0, 2005, 2, 29)})}, false},
        {"2: month 13", 3, {TimeSwitchOf({DateRow(0, 2005, 13, 1)})}, false},
        {"2: every 29 February", 3, {TimeSwitchOf({DateRow(2, 0, 2, 29)})}, true},
        {"2: every 31 April", 3, {TimeSwitchOf({DateRow(2, 0, 4, 31)})}, false},
        {"2: every month on the 31st", 3, {TimeSwitchOf({DateRow(1, 0, 1, 31)})}, true},
        {"2: every month on day 0", 3, {TimeSwitchOf({DateRow(1, 0, 1, 0)})}, false},
        {"2: every year in month 0", 3, {TimeSwitchOf({DateRow(2, 0, 0, 5)})}, false},
        {"2: repeat code 3", 3, {TimeSwitchOf({DateRow(3, 0, 3, 1)})}, false},
        // Messaging blocks as their dialogs take them.
        {"2: SMS to destination 3", 3, {Sms(3, Text(64, 'a'))}, true, {{Destination(3), PhoneField("0171")}}},
        {"2: SMS to destination 1, no number set", 3, {Sms(1, Text(1, 'a'))}, true},
        {"2: SMS to destination 2, whose number is empty", 3, {Sms(2, Text(1, 'a'))}, false,
         {{Destination(1), PhoneField("123")}, {Destination(3), PhoneField("456")}}},
        {"2: SMS to destination 3, no number set", 3, {Sms(3, Text(1, 'a'))}, false},
        // The SMS settings' numbers as its dialog takes them.
        {"2: SMS numbers of every form", 3, {}, true,
         {{kSmsCentre, PhoneField("49(171)123-45", true)}, {kGateway, PhoneField("0180")},
          {Destination(2), PhoneField(QByteArray(20, '7'))}}},
        {"2: number 1 of -12", 3, {}, false, {{Destination(1), PhoneField("-12")}}},
        {"2: number 2 of ()", 3, {}, false, {{Destination(2), PhoneField("()")}}},
        {"2: number 3 of +", 3, {}, false, {{Destination(3), {2, 0x91, 0xFF}}}},
        {"2: a gateway of 21 digits", 3, {}, false, {{kGateway, PhoneField(QByteArray(21, '7'))}}},
        {"2: an SMS centre of -5", 3, {}, false, {{kSmsCentre, PhoneField("-5")}}},
        {"2: number 1 of 24 digits", 3, {}, false, {{Destination(1), PhoneField(QByteArray(24, '7'))}}},
        {"2: an SMS centre of 28 digits", 3, {}, false, {{kSmsCentre, PhoneField(QByteArray(28, '7'))}}},
        // The first series has no SMS settings; numbers in its header must
        // still be ones the settings take.
        {"1: SMS numbers of every form", 0, {}, true,
         {{kSmsCentre, PhoneField("49(171)123-45", true)}, {Destination(2), PhoneField(QByteArray(20, '7'))}}},
        {"1: number 1 of -12", 0, {}, false, {{Destination(1), PhoneField("-12")}}},
        {"1: number 1 of 21 digits", 0, {}, false, {{Destination(1), PhoneField(QByteArray(21, '7'))}}},
        {"1: number 1 of 22 digits", 0, {}, false, {{Destination(1), PhoneField(QByteArray(22, '7'))}}},
        {"1: number 1 of 24 digits", 0, {}, false, {{Destination(1), PhoneField(QByteArray(24, '7'))}}},
        {"1: number 1 of ()", 0, {}, false, {{Destination(1), PhoneField("()")}}},
        {"1: number 1 of +", 0, {}, false, {{Destination(1), {2, 0x91, 0xFF}}}},
        {"1: an SMS centre of -5", 0, {}, false, {{kSmsCentre, PhoneField("-5")}}},
        {"2: SMS to destination 4", 3, {Sms(4, Text(1, 'a'))}, false},
        {"2: SMS to destination 0", 3, {Sms(0, Text(1, 'a'))}, false},
        {"2: SMS to an address of 65 characters", 3, {Sms(1, Text(65, 'a'))}, false},
        {"2: a call from +49(30)123-45*", 3, {CallDetect(PhoneField("49(30)123-45*", true))}, true},
        {"2: a call from 20 digits", 3, {CallDetect(PhoneField(QByteArray(20, '7')))}, true},
        {"2: a call from 21 digits", 3, {CallDetect(PhoneField(QByteArray(21, '7')))}, false},
        {"2: a call from -1", 3, {CallDetect(PhoneField("-1"))}, false},
        {"2: a call from ()", 3, {CallDetect(PhoneField("()"))}, false},
        {"2: a command ON, OFF", 3, {RemoteCommand(false, "ON", "OFF")}, true},
        {"2: a command OFF only", 3, {RemoteCommand(false, "", "OFF")}, true},
        {"2: a command with no text yet", 3, {RemoteCommand(false, "", "")}, true},
        {"2: a command with a full stop", 3, {RemoteCommand(false, "O.N", "OFF")}, false},
        {"2: a command of 32 characters", 3, {RemoteCommand(false, QByteArray(32, 'X'), "")}, true},
        {"2: a command of 33 characters", 3, {RemoteCommand(false, QByteArray(33, 'X'), "")}, false},
        {"2: a word command", 3, {RemoteCommand(true, "SET", "")}, true},
        {"2: a word range of one value", 3, {RemoteCommand(true, "SET", "", 5, 5)}, false},
    };
    kal::app::MidSourceReader decoded;
    CZNTServices services;
    decoded.mf_Serve(services);
    ScriptedCodeSize codeSize;
    services.mp_CodeSize = &codeSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        theApp().mb_ProgramOpen = 0; // the read command closes the open program first
        holdProgram(c.type, c.records, c.header);
        CZNTPLCReader reader;
        if (!c.read) {
            EXPECT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui, 0), 0);
            EXPECT_EQ(messages.ids(), QList<unsigned>{13206});
            continue;
        }
        ASSERT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui, 0), 1) << messages.ids().value(0);
        messages.clear();
        // The program read is made for the type read, as the read command makes it.
        EXPECT_EQ(reader.mfr_GetInfo().mi_TargetPLC, c.type);
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services, reader.mfr_GetInfo().mi_TargetPLC);
        ASSERT_TRUE(program);
        reader.mp_Doc = program.mp_Fbd.get();
        EXPECT_EQ(reader.mfi_BuildDocument(), 1);
        const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
        reader.mf_FreeMiddleCode();
        program.mf_Close();
        CZNTProgram reopened = CZNTProgramFile::mfC_OpenContents(saved, QString(), &services);
        EXPECT_TRUE(reopened);
        EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().value(0);
        reopened.mf_Close();
    }
}

// The flag bit of an address field's length byte belongs to the three
// destinations; on the SMS centres it is passed over and the number is read,
// so a read and a write back keep it.
TEST_F(ReadBackFit, AnSmsCentreWithTheFlagBitKeepsItsNumber)
{
    const auto flagged = [](const QByteArray& number) {
        Bytes field = PhoneField(number);
        field[0] |= 0x80;
        return field;
    };
    holdProgram(3, {}, {{kSmsCentre, flagged("0171")}, {kGateway, flagged("0180")}, {Destination(1), flagged("123")}});
    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui, 0), 1) << messages.ids().value(0);
    CZNTServices services;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services, reader.mfr_GetInfo().mi_TargetPLC);
    ASSERT_TRUE(program);
    reader.mp_Doc = program.mp_Fbd.get();
    EXPECT_EQ(reader.mfi_BuildDocument(), 1);
    const ZNTSmsSettings& sms = program.mp_Fbd->mfC_GetSmsSettings();
    EXPECT_EQ(sms.mC_MobileNo, QByteArray("0171"));
    EXPECT_EQ(sms.mC_Gateway, QByteArray("0180"));
    EXPECT_EQ(sms.mC_Dest[0].mC_Phone, QByteArray("123"));
    EXPECT_EQ(sms.mC_Dest[0].mi_Gateway, 1);
    reader.mf_FreeMiddleCode();
    program.mf_Close();
}

} // namespace
