// The program image a write sends: every byte of the header on both
// controller series, the records and the bytes after them, the sum, the
// running-size stop and the lifetime of the coding objects.
#include "common/fbdwiring.h"
#include "forgetest.h"
#include "recordbench.h"

#include "blocks/factory/blockfactory.h"
#include "blocks/logic/funcbool.h"
#include "forge/encode.h"
#include "forge/encodeplc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/virtualdevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kal::testfakes;

namespace {

// Holds what a generation pass reads (block map, wire map, device table, program information)
// beside the coder that keeps the result. The pass gets these maps, not the document, so a block
// counts only once it is in `blocks`.
struct ImageBench : forgetest::RecordBench {
    CZNTBlockMap blocks;
    CZNTConnectMap wires;
    CZNTVirtualDevice table;
    __UserProgramInfo info;
    CEncode encode; // the image of the last pass

    explicit ImageBench(int plcType) : RecordBench(plcType) { info.mi_TargetPLC = plcType; }
    // A Boolean block whose record is 19 + `exprLength` bytes long.
    CZNTFuncBool* Bool(unsigned number, int exprLength)
    {
        auto* item = static_cast<CZNTFuncBool*>(
            kal::factory::mfpC_CreatePaletteObject(20300, QPoint(200, 40), 'B', number, doc));
        AddBlock(*doc, item, number);
        // The block is removed while it still has the id it was added under; changing the id first
        // would leave the old entry behind.
        doc->mf_RemoveBlockItem(item->mfi_GetId());
        item->mf_SetId(int(number)); // a block's id is its number, as the editor gives it
        doc->mf_AddBlockItem(int(number), item);
        // "4=0" (odd lengths) or "4=!0" (even), then "*1" pairs.
        QByteArray expr = exprLength % 2 ? "4=0" : "4=!0";
        // Each pair adds two characters, so the start decides odd or even: length 5 gives "4=0*1",
        // and 64 is "4=!0" with 30 pairs. The shortest possible length is 3.
        while (expr.size() < exprLength)
            expr += "*1";
        EXPECT_EQ(expr.size(), exprLength);
        item->mf_SetParams({{}, expr});
        blocks.SetAt(item->mfi_GetId(), item);
        return item;
    }
    int Generate(int stamp = 0, int sim = 0)
    {
        // The device table is handed over before each pass, because generation takes it from the
        // coder and not as an argument.
        encode.mf_GetmE_Virtual(&table);
        return encode.mfi_GenerateExecuteCode(sim, &info, blocks, wires, stamp);
    }
    QString HeaderHex() { return forgetest::Hex(encode.mfS_GetExePara()->mB_Bytes.data(), 256); }
};

// Every field of the program information set to something the header can show.
void FillImageInfo(__UserProgramInfo& info)
{
    // Many numbers are deliberately wider than their header field: a start month of 0x103 must
    // appear as 0x03 and a shift of 0x13C as 0x3C. The password 0x1234 shows the byte order, 34
    // then 12.
    info.mB_TimeStamp = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    info.mC_ProgramName = "PUMP STATION";
    info.mi_SummerOn = 1;
    info.mi_SummerRule = 2;
    info.mi_SummerStartMonth = 0x103;
    info.mi_SummerStartDay = 0x104;
    info.mi_SummerEndMonth = 0x10A;
    info.mi_SummerEndDay = 0x11B;
    info.mi_SummerShift = 0x13C;
    info.mw_Password = 0x1234;
    info.mi_ModemDelay = 0x105;
    info.mC_ModemInit = "ATZ";
    for (int f = 0; f < 5; ++f)
        info.mB_GsmAddress[f].fill(std::uint8_t(0x21 + f));
    info.mby_SmsValidity = 0x10;
    info.mby_RadioClockInput = 3;
    info.mby_RadioClockOn = 1;
    info.mby_RadioClockOffset = 4;
    info.mB_AnalogInputType = {0x21, 0x02, 0x10, 0x01, 0x12};
    info.mi_CopyProtect = 1;
    info.mi_SummerChangeHour = 0x103;
    info.mi_Option1 = 0x1F7;
    info.mw_Option2 = 0xA55A;
    info.mby_Option3 = 0x66;
    info.mi_Option4 = 0;
    info.mby_Option5 = 0xFD;
}

void PresetImageHeader(CEncode& encode)
{
    // Fills the header with 0xEE so that a byte the pass neither clears nor writes stands out. The
    // other values mark bytes that a pass is expected to carry over, on one series or both.
    auto& h = encode.mfS_GetExePara()->mB_Bytes;
    h.fill(0xEE);
    h[0x7D] = 0xEF;
    h[0x7E] = 0xBE;
    for (int i = 0x83; i <= 0x87; ++i)
        h[i] = std::uint8_t(0x70 + i - 0x83);
    h[0x88] = 0x99;
    h[0xEA] = 0x51;
}

std::uint16_t ImageSum(CEncode& encode, int codeBytes)
{
    std::uint16_t sum = 0;
    // Starts at 2 because bytes 0 and 1 hold the sum itself. The total wraps at 16 bits.
    for (int i = 2; i < 256; ++i)
        sum = std::uint16_t(sum + encode.mfS_GetExePara()->mB_Bytes[i]);
    for (int i = 0; i < codeBytes; ++i)
        sum = std::uint16_t(sum + encode.mB_ExecuteCode[i]);
    return sum;
}

// The header both series share, before the fields of the second series.
std::array<std::uint8_t, 256> CommonImageHeader(int stamp)
{
    // Bytes not named below are expected to be zero, so the 0xEE preset has to be gone from them.
    std::array<std::uint8_t, 256> e{};
    e[0x02] = 0x00;
    e[0x03] = 0x01;
    if (stamp) {
        const std::uint8_t s[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
        std::memcpy(&e[0x06], s, 6);
    }
    std::memcpy(&e[0x0C], "PUMP STATION", 12);
    // The summer time field holds the rule plus one, so rule 2 gives 3 and zero is left to mean no
    // summer time.
    e[0x2C] = 3;
    e[0x2D] = 0x03;
    e[0x2E] = 0x04;
    e[0x2F] = 0x0A;
    e[0x30] = 0x1B;
    e[0x31] = 0x3C;
    e[0x32] = 0x34;
    e[0x33] = 0x12;
    e[0x34] = 0x05;
    std::memcpy(&e[0x35], "ATZ", 3);
    // Three display passwords of two bytes each, all 0xFFFF as long as the program has no display
    // block.
    for (int i = 0x77; i <= 0x7C; ++i)
        e[i] = 0xFF;
    e[0x7D] = 0xEF;
    e[0x7E] = 0xBE;
    e[0x7F] = 2;
    e[0x80] = 3;
    e[0x81] = 0;
    e[0xD9] = 0xA7;
    e[0xE5] = 0x03;
    return e;
}

QString ImageHex(const std::array<std::uint8_t, 256>& bytes) { return forgetest::Hex(bytes.data(), 256); }

} // namespace

TEST(ProgramImage, FirstSeriesHeaderByteByByte)
{
    // The stamp flag decides whether the six time stamp bytes are copied; with 0 they stay zero
    // although the information holds a stamp.
    for (int stamp : {1, 0}) {
        ImageBench b(1);
        FillImageInfo(b.info);
        b.table.mf_SetStationNo(5);
        b.table.mf_SetDevice(1);
        PresetImageHeader(b.encode);
        ASSERT_EQ(b.Generate(stamp), 1);
        auto e = CommonImageHeader(stamp);
        // The sum is taken from the generated bytes, then placed in the expected header. A wrong
        // byte elsewhere still shows in the full comparison that follows.
        const std::uint16_t sum = ImageSum(b.encode, 0);
        e[0] = std::uint8_t(sum & 0xFF);
        e[1] = std::uint8_t(sum >> 8);
        EXPECT_EQ(b.HeaderHex(), ImageHex(e)) << "stamp flag " << stamp;
        EXPECT_EQ(b.encode.mfi_GetPLCType(), 1);
        EXPECT_EQ(b.encode.mfi_GetExeCodeStatus(0), 1);
        EXPECT_EQ(b.encode.mfi_GetPLCUsedResource(), 0);
        EXPECT_EQ(b.encode.mui_CGError, 0u);
        EXPECT_EQ(b.encode.mfi_GetErrObjId(), -1);
    }
}

TEST(ProgramImage, SecondSeriesHeaderByteByByte)
{
    for (int option4 : {0, 1}) {
        ImageBench b(3);
        FillImageInfo(b.info);
        b.info.mi_Option4 = option4;
        b.table.mf_SetStationNo(5);
        b.table.mf_SetDevice(1);
        PresetImageHeader(b.encode);
        ASSERT_EQ(b.Generate(1), 1);
        auto e = CommonImageHeader(1);
        // The station number appears on this series only; the first series leaves 0x82 at zero for
        // the same table.
        e[0x82] = 5;
        for (int i = 0x83; i <= 0x87; ++i)
            e[i] = std::uint8_t(0x70 + i - 0x83);
        e[0x88] = 0x99;
        // Five fields of 16 bytes run from 0x89 to 0xD8, ending right before the byte set next.
        for (int f = 0; f < 5; ++f)
            std::memset(&e[0x89 + 16 * f], 0x21 + f, 16);
        e[0xD9] = 0x10;
        e[0xDA] = 3;
        e[0xDB] = 1;
        e[0xDC] = 4;
        // The decoder reads this byte back as the link memory mode. In mode 1 the word table
        // starts at code byte 4850 with 50 entries of three bytes, which ends at 5000, the length
        // used for the sum below.
        e[0xDE] = 1;
        const std::uint8_t analog[] = {0x21, 0x02, 0x10, 0x01, 0x12};
        std::memcpy(&e[0xDF], analog, 5);
        e[0xE4] = 0x02;
        e[0xE6] = 0xF7;
        e[0xE7] = 0x5A;
        e[0xE8] = 0xA5;
        e[0xE9] = 0x66;
        // Option 4 changes a single bit of the kept byte: 0 sets bit 1, turning 0x51 into 0x53,
        // and 1 leaves it clear.
        e[0xEA] = option4 ? 0x51 : 0x53;
        e[0xEB] = 0x05;
        // Link memory 1: the sum covers the first 5000 code bytes.
        const std::uint16_t sum = ImageSum(b.encode, 5000);
        e[0] = std::uint8_t(sum & 0xFF);
        e[1] = std::uint8_t(sum >> 8);
        EXPECT_EQ(b.HeaderHex(), ImageHex(e)) << "option 4 " << option4;
    }
}

TEST(ProgramImage, NameInitStringSummerRuleAndCopyProtection)
{
    // The rows sit on the limits: a name of exactly 32 bytes and a longer one, an init string of
    // 64 bytes and one of 65, and summer rules on both sides of the highest valid one, 4. Rule 5,
    // or summer time switched off, gives 0.
    const struct {
        QByteArray name, init;
        int summerOn, rule;
        int series;
        int field2C, fieldE4;
    } cases[] = {
        {QByteArray(32, 'N'), QByteArray(64, 'M'), 1, 0, 0, 1, 0x00},
        {QByteArray(40, 'N'), QByteArray(65, 'M'), 1, 4, 0, 5, 0x00},
        {"X", "", 0, 3, 1, 0, 0x02},
        {"X", "A", 1, 5, 1, 0, 0x02},
        {"\xFF\xFE", "\xC0", 1, 3, 1, 4, 0x02},
    };
    for (const auto& c : cases) {
        ImageBench b(c.series ? 3 : 0);
        b.info.mC_ProgramName = c.name;
        b.info.mC_ModemInit = c.init;
        b.info.mi_SummerOn = c.summerOn;
        b.info.mi_SummerRule = c.rule;
        b.info.mi_CopyProtect = 1;
        ASSERT_EQ(b.Generate(), 1);
        const auto& h = b.encode.mfS_GetExePara()->mB_Bytes;
        const QByteArray name(reinterpret_cast<const char*>(&h[0x0C]), 32);
        EXPECT_EQ(name, c.name.left(32).leftJustified(32, '\0')) << c.name.constData();
        const QByteArray init(reinterpret_cast<const char*>(&h[0x35]), 64);
        // The two texts treat excess length differently: a long name is cut to 32 bytes, but an
        // init string over 64 bytes is dropped whole and its field stays zero.
        EXPECT_EQ(init, c.init.size() <= 64 ? c.init.leftJustified(64, '\0') : QByteArray(64, '\0'))
            << c.init.size();
        EXPECT_EQ(h[0x2C], c.field2C) << c.rule;
        EXPECT_EQ(h[0xE4], c.fieldE4);
        EXPECT_EQ(h[0x77], 0xFF);
        // Bytes above 127 count as 128..255 in the sum.
        const std::uint16_t sum = ImageSum(b.encode, 0);
        EXPECT_EQ(h[0] | (h[1] << 8), sum);
    }
}

// Records back to back from offset 0, zero after them, the count in the
// header; display passwords only with a display block.
TEST(ProgramImage, RecordsCountAndDisplayPasswords)
{
    ImageBench b(3);
    b.info.mw_DisplayPasswords = {42, 0xFFFF, 9999};
    // The code area is dirtied first, so the zeros expected behind the records must come from the
    // pass itself.
    std::memset(b.encode.mB_ExecuteCode.data(), 0xCC, CEncode::kCodeSize);
    b.Bool(1, 5);
    b.Bool(150, 9);
    ASSERT_EQ(b.Generate(), 1);
    const auto& h = b.encode.mfS_GetExePara()->mB_Bytes;
    EXPECT_EQ(h[4] | (h[5] << 8), 2);
    // A Boolean record is 19 bytes plus its expression, so lengths 5 and 9 give 24 and 28.
    EXPECT_EQ(b.encode.mfi_GetPLCUsedResource(), 24 + 28);
    const auto& code = b.encode.mB_ExecuteCode;
    // The first record is block 1 or block 150 (450): the map's order.
    const int first = code[0] | (code[1] << 8);
    const int firstLength = code[2];
    EXPECT_TRUE((first == 1 && firstLength == 24) || (first == 450 && firstLength == 28)) << first << " " << firstLength;
    const int second = code[firstLength] | (code[firstLength + 1] << 8);
    // Block numbers above 100 are written 300 higher on this series, so block 150 becomes 450.
    // Comparing the sums 1 + 450 and 24 + 28 holds for either order of the records.
    EXPECT_EQ(first + second, 451);
    EXPECT_EQ(code[2] + code[firstLength + 2], 52);
    for (int i = 52; i < CEncode::kCodeSize; ++i)
        ASSERT_EQ(code[i], 0) << "code byte " << i;
    EXPECT_EQ(h[0x77], 0xFF);
    EXPECT_EQ(h[0x78], 0xFF);
    EXPECT_EQ(h[0] | (h[1] << 8), ImageSum(b.encode, 52));

    auto* display = static_cast<CZNTBlockItem*>(kal::factory::mfpC_CreatePaletteObject(20314, QPoint(300, 40), 'B', 2, b.doc));
    AddBlock(*b.doc, display, 2);
    b.blocks.SetAt(display->mfi_GetId(), display);
    ASSERT_EQ(b.Generate(), 1);
    // `h` refers to the same image, now rewritten by the second pass. Each password is stored low
    // byte first: 42 is 2A 00 and 9999 is 0F 27, while 0xFFFF stays as an unset one looks.
    EXPECT_EQ(forgetest::Hex(&h[0x77], 6), "2A 00 FF FF 0F 27");
}

// Above 7936 bytes the pass stops at once: the record count is never stored.
TEST(ProgramImage, RunningSizeStopsThePassAtOnce)
{
    ImageBench b(3);
    // After 95 records the size is 7885, still within the limit; the next one makes it 7968 and
    // ends the pass with 101.
    for (int n = 1; n <= 100; ++n)
        b.Bool(unsigned(n), 64);
    // 100 records of 83 bytes: the 96th passes 7936.
    EXPECT_EQ(b.Generate(), 101);
    const auto& h = b.encode.mfS_GetExePara()->mB_Bytes;
    EXPECT_EQ(h[4] | (h[5] << 8), 0);
    EXPECT_EQ(b.encode.mfi_GetExeCodeStatus(0), 0);
    // Running out of space is not the fault of one block, so no object id is reported.
    EXPECT_EQ(b.encode.mfi_GetErrObjId(), -1);
}

TEST(ProgramImage, EachCodingObjectKeepsItsOwnImageAndError)
{
    ImageBench b(3);
    b.Bool(3, 7);
    // `first` outlives `second`, so its error can still be checked after another coder has come
    // and gone.
    CEncode first;
    {
        CEncode second;
        second.mf_GetmE_Virtual(&b.table);
        // Simulation flag 1 makes the pass create execution objects, one for the single block
        // here, and they are kept in the coder that ran it.
        ASSERT_EQ(second.mfi_GenerateExecuteCode(1, &b.info, b.blocks, b.wires, 0), 1);
        EXPECT_EQ(second.m_SimExecuteCode.size(), 1u);
        EXPECT_EQ(first.m_SimExecuteCode.size(), 0u) << "another coding object's objects are its own";
        EXPECT_EQ(first.mfi_GetExeCodeStatus(1), 0);
    }
    // A coder without an owner keeps its error to itself.
    CEncodePLC orphan;
    orphan.mf_SetError(104);
    EXPECT_EQ(first.mui_CGError, 0u);
    // Given an owner, the coder passes its error on: 104 set here appears in `first`, which the
    // orphan's identical error left at 0.
    CEncodePLC owned(&first);
    owned.mf_SetError(104);
    EXPECT_EQ(first.mui_CGError, 104u);
}

