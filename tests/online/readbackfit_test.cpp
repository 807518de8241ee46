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
#include "forge/midreaders.h"
#include "model/dispmanager.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcreader.h"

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
Bytes ExtBar(int x, int length)
{
    return Extended(1, x, 1, 0x8080 | length << 8, {0x61, 1, 0, 0x62, 100, 0, 0x62, 0, 0});
}
// The set time of row `row` of time switch B02.
Bytes ExtSetTime(int row) { return Extended(1, 1, 1, 0xA0, {row + 2, 2, 0}); }
// Time switch B02 of `rows` weekly rows, every day at 00:00, on.
Bytes TimeSwitch(int rows)
{
    Bytes body{rows};
    for (int i = 0; i < rows; ++i)
        body.insert(body.end(), {0x80, 0xFF, 0xF0, 0x01});
    return Record(2, 10, body);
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

struct Case {
    const char* what;
    int type; // controller type: 0 first series, 3 second
    std::vector<Bytes> records;
    bool read;
};

class ReadBackFit : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Opening a file makes its blocks by their stored class names.
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
    }
    void TearDown() override
    {
        CZNTDisplayManager::mf_ForgetReadOut();
        OnlineTest::TearDown();
    }

    // The controller of `type` holds these records as its program.
    void holdProgram(int type, const std::vector<Bytes>& records)
    {
        const int words[2][3] = {{2, 4, 2}, {3, 8, 6}};
        const int series = type >= 3 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            controller->setWord(2 * i + 1, words[series][i]);
        QByteArray header(256, '\0');
        header[4] = char(records.size());
        for (int at : {0x32, 0x33, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C})
            header[at] = char(0xFF); // no program password, no display passwords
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
        {"1: value of analog input 1", 0, {FirstAnalog(10, 4)}, true},
        {"1: value at column 11", 0, {FirstAnalog(11, 4)}, false},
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
        {"2: value of analog input 1", 3, {Extended(1, 12, 4, 0x0180, {0x61, 1, 0})}, true},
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
    };
    kal::forge::MidSourceReader decoded;
    CZNTServices services;
    decoded.mf_Serve(services);
    ScriptedCodeSize codeSize;
    services.mp_CodeSize = &codeSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        theApp().mb_ProgramOpen = 0; // the read command closes the open program first
        holdProgram(c.type, c.records);
        CZNTPLCReader reader;
        if (!c.read) {
            EXPECT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui), 0);
            EXPECT_EQ(messages.ids(), QList<unsigned>{13206});
            continue;
        }
        ASSERT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui), 1) << messages.ids().value(0);
        messages.clear();
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services);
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
        CZNTDisplayManager::mf_ForgetReadOut();
    }
}

} // namespace
