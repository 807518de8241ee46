// The generation pass: header, record area, limits, sum, link tables, the
// code-size estimate and the program stamp.
#include "kinds/typecodes.h"
#include "forgetest.h"

#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/smr.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/virtualdevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
class UserFuncItem : public CZNTBlockItem {
public:
    unsigned IsA() const override { return TypeCode::UserFunc; }
};

// A block map that owns its blocks.
struct Program {
    CEncode encode; // the image of the last pass over the program
    CZNTBlockMap blocks;
    CZNTConnectMap wires;
    // blocks stores bare pointers; owned keeps the objects behind them alive as long as the
    // Program, so a second pass over the same map still finds them.
    std::vector<std::unique_ptr<CZNTBlockItem>> owned;
    int nextId = 1;

    // An id of 0 takes the number from nextId; a given id does not move nextId on, so it has to
    // stay clear of the numbers handed out. The raw pointer is taken first because the move into
    // owned empties block.
    template <class T> T* Add(std::unique_ptr<T> block, int id = 0)
    {
        T* raw = block.get();
        id = id ? id : nextId++;
        raw->mf_SetId(id);
        raw->mf_SetDeviceInfo('B', unsigned(id));
        blocks.SetAt(id, raw);
        owned.push_back(std::move(block));
        return raw;
    }
    // A Boolean block whose record is `bytes` long (22..83, 19 + tokens).
    CZNTFuncBool* Bool(int bytes)
    {
        // Past a fixed 19 bytes the record grows by one per character. Pairs of "*1" added to the
        // three of "4=0" reach an odd count: 82 bytes need 63, which is 3 plus 30 pairs.
        QByteArray text = "4=0";
        const int tokens = bytes - 19;
        text += (tokens % 2 == 0) ? "*!1" : "";
        while (text.size() < tokens)
            text += "*1";
        auto block = std::make_unique<CZNTFuncBool>();
        block->mf_SetParams({{}, text});
        return Add(std::move(block));
    }
    // Records of exactly `bytes` bytes in all.
    void FillTo(int bytes)
    {
        // An And record has 19 bytes, so one of them makes an odd total even: 1501 leaves 1482,
        // filled by 17 records of 82, one of 66 and one of 22. The total must be 19, even from 22
        // up, or odd from 41 up.
        if (bytes % 2 == 1) {
            Add(std::make_unique<CZNTFuncAnd>());
            bytes -= 19;
        }
        while (bytes > 0) {
            int take = std::min(bytes, 82);
            // A remainder below 22 bytes is too short for a Boolean record, so this one shrinks to
            // leave exactly 22. With 88 to go, 82 would leave 6, so 66 is taken.
            if (bytes - take > 0 && bytes - take < 22)
                take = bytes - 22;
            Bool(take);
            bytes -= take;
        }
    }
};

__UserProgramInfo Info(int type)
{
    __UserProgramInfo info;
    info.mi_TargetPLC = type;
    info.mC_ProgramName = "TEST";
    return info;
}

int Pass(Program& p, const __UserProgramInfo& info, CZNTVirtualDevice* table = nullptr, int stamp = 1)
{
    // The table is set before the pass even when it is null, so one from an earlier call does not
    // linger. The pass returns 1 for success, 100 for a leftover user function and 101 for too
    // many bytes.
    p.encode.mf_GetmE_Virtual(table);
    return p.encode.mfi_GenerateExecuteCode(0, &info, p.blocks, p.wires, stamp);
}

const std::uint8_t* H(Program& p) { return p.encode.m_ExecuteParameter.mB_Bytes.data(); }
// Low byte first: 0x20 followed by 0x80 reads as 0x8020.
int H16(Program& p, int at) { return H(p)[at] | H(p)[at + 1] << 8; }
} // namespace

TEST(GenerationPass, EmptyProgram)
{
    Program p;
    ASSERT_EQ(Pass(p, Info(0)), 1);
    EXPECT_EQ(H16(p, 4), 0);
    EXPECT_EQ(p.encode.mfi_GetPLCUsedResource(), 0);
    EXPECT_EQ(p.encode.mfi_GetExeCodeStatus(0), 1);
    int sum = 0;
    // Bytes 0 and 1 hold the sum itself, so adding starts at 2; the empty program has no record
    // bytes to add.
    for (int i = 2; i < 256; ++i)
        sum += H(p)[i];
    EXPECT_EQ(H16(p, 0), sum & 0xFFFF);
}

TEST(GenerationPass, SizeLimitsBySeries)
{
    struct Case {
        int type, bytes, result;
    };
    // Type 0 is tried at 1500 bytes and type 3 at 5000, then one byte over. The overflow belongs
    // to the program and to no single block, hence the object id of -1.
    for (const Case c : {Case{0, 1500, 1}, Case{0, 1501, 101}, Case{3, 5000, 1}, Case{3, 5001, 101}}) {
        Program p;
        p.FillTo(c.bytes);
        EXPECT_EQ(Pass(p, Info(c.type)), c.result) << c.type << " " << c.bytes;
        EXPECT_EQ(p.encode.mfi_GetErrObjId(), -1);
    }
}

TEST(GenerationPass, UserFunctionLeftInTheMapNamesItself)
{
    Program p;
    p.Add(std::make_unique<CZNTFuncAnd>());
    p.Add(std::make_unique<UserFuncItem>(), 9);
    EXPECT_EQ(Pass(p, Info(0)), 100);
    EXPECT_EQ(p.encode.mfi_GetErrObjId(), 9);
    EXPECT_EQ(p.encode.mfi_GetExeCodeStatus(0), 0);
}

// The display passwords guard the display blocks' key combination: the
// header carries them only when the program has a display block.
TEST(GenerationPass, DisplayPasswordsOnlyWithADisplayBlock)
{
    Program p;
    p.Add(std::make_unique<CZNTFuncAnd>());
    __UserProgramInfo info = Info(3);
    info.mw_DisplayPasswords = {42, 0xFFFF, 9999};
    ASSERT_EQ(Pass(p, info), 1);
    for (int at : {0x77, 0x79, 0x7B})
        EXPECT_EQ(H16(p, at), 0xFFFF) << at;
    // The same Program is passed again with the block added, so the header must be rebuilt and not
    // keep the 0xFFFF words of the first pass.
    p.Add(std::make_unique<CZNTFuncDisplay>());
    ASSERT_EQ(Pass(p, info), 1);
    EXPECT_EQ(H16(p, 0x77), 42);
    EXPECT_EQ(H16(p, 0x79), 0xFFFF);
    EXPECT_EQ(H16(p, 0x7B), 9999);
}

TEST(GenerationPass, LinkTablesAndTheirSum)
{
    Program p;
    p.FillTo(100);
    auto* valued = p.Add(std::make_unique<CZNTFuncAnd>(), 120);
    valued->mfC_GetParamInfo().append({5, "OnDelay", 1, 0});
    valued->mfC_GetParamInfo().append({7, "Far", 1, 50}); // outside the 50 entries: skipped
    auto* bound = p.Add(std::make_unique<CZNTFuncAnd>(), 7);
    bound->mf_SetBitLinkSlot(2);
    CZNTVirtualDevice table;
    table.mf_SetDevice(1);
    table.mf_GetBoundWords().SetAt(120, valued);
    table.mf_GetBoundBits().SetAt(7, bound);

    ASSERT_EQ(Pass(p, Info(3), &table), 1);
    const auto& code = p.encode.mB_ExecuteCode;
    // Entries are three bytes long. The bit table starts at 4700, so slot 2 lies at 4706, and its
    // 50 entries end where the word table starts, at 4850. An entry 50 there would fall at 5000,
    // past the area, and the zeros at 4853 show that it did not land in entry 1.
    EXPECT_EQ(forgetest::Hex(code.data() + 4850, 3), "05 A4 01");
    EXPECT_EQ(forgetest::Hex(code.data() + 4700 + 6, 3), "43 07 00");
    EXPECT_EQ(forgetest::Hex(code.data() + 4853, 3), "00 00 00");
    EXPECT_EQ(H(p)[0xDE], 1);
    EXPECT_EQ(p.encode.mfi_GetPLCUsedResource(), 100 + 38);
    EXPECT_EQ(H16(p, 0), p.encode.mf_CalcSum(5000));
    // The sum runs over 5000 bytes, not the 138 of the records. Were the two equal, the check
    // before could not tell whether the tables were included.
    EXPECT_NE(p.encode.mf_CalcSum(5000), p.encode.mf_CalcSum(138));
}

TEST(GenerationPass, RecordsMayNotReachTheLinkTables)
{
    Program p;
    // 4702 is just past 4700, where the tables begin. They claim their space once the device is 1,
    // even with nothing bound; setting it to 0 gives the records the room back.
    p.FillTo(4702);
    CZNTVirtualDevice table;
    table.mf_SetDevice(1);
    EXPECT_EQ(Pass(p, Info(3), &table), 101);
    table.mf_SetDevice(0);
    EXPECT_EQ(Pass(p, Info(3), &table), 1);
}

TEST(GenerationPass, HeaderFields)
{
    Program p;
    __UserProgramInfo info = Info(1);
    // A name of 32 characters fills 0x0C to 0x2B with no terminator, so the rule byte at 0x2C
    // shows whether the name runs over. The rule is stored plus one: 3 becomes 4.
    info.mC_ProgramName = QByteArray(32, 'N');
    info.mC_ModemInit = QByteArray(65, 'M');
    info.mB_TimeStamp = {1, 2, 3, 4, 5, 6};
    info.mi_SummerChangeHour = 3;
    info.mi_SummerOn = 1;
    info.mi_SummerRule = 3;
    // These bytes are set before the pass to see what it keeps: 0x7D and 0x7E must survive, while
    // the 0x55 at 0x88 must be cleared with the rest of 0x82 to 0xD8.
    p.encode.m_ExecuteParameter.mB_Bytes[0x7D] = 0x20;
    p.encode.m_ExecuteParameter.mB_Bytes[0x7E] = 0x80;
    p.encode.m_ExecuteParameter.mB_Bytes[0x88] = 0x55;
    ASSERT_EQ(Pass(p, info, nullptr, 0), 1);

    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(H(p)) + 0x0C, 32), QByteArray(32, 'N'));
    EXPECT_EQ(H(p)[0x2C], 4) << "summer-time rule code + 1 right after the full name";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(H(p)) + 0x35, 64), QByteArray(64, '\0'));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(H(p)) + 6, 6), QByteArray(6, '\0')) << "stamp flag 0";
    EXPECT_EQ(H16(p, 0x7D), 0x8020);
    EXPECT_EQ(H(p)[0xD9], 0xA7);
    EXPECT_EQ(H(p)[0xE5], 3);
    EXPECT_EQ(H16(p, 0x02), 0x0100);
    EXPECT_EQ(H16(p, 0x77), 0xFFFF);
    for (int i = 0x82; i <= 0xD8; ++i)
        ASSERT_EQ(H(p)[i], 0) << i;
    for (int i = 0xE6; i <= 0xEB; ++i)
        ASSERT_EQ(H(p)[i], 0) << i;

    info.mi_SummerRule = 3;
    ASSERT_EQ(Pass(p, info, nullptr, 1), 1);
    EXPECT_EQ(H(p)[6], 1);
}

TEST(GenerationPass, TwoPassesGiveTheSameImage)
{
    Program p;
    p.FillTo(777);
    ASSERT_EQ(Pass(p, Info(3)), 1);
    // These are copies, since the second pass writes to the same two arrays.
    const auto header = p.encode.m_ExecuteParameter.mB_Bytes;
    const auto code = p.encode.mB_ExecuteCode;
    ASSERT_EQ(Pass(p, Info(3)), 1);
    EXPECT_EQ(header, p.encode.m_ExecuteParameter.mB_Bytes);
    EXPECT_EQ(code, p.encode.mB_ExecuteCode);
}

TEST(CodeSize, FitsByLinkMemory)
{
    struct Case {
        int type, linkMemory, bytes, fits;
    };
    // A step of link memory costs 300 bytes, two tables of 50 entries at 3 bytes, which takes 5000
    // to 4700 and then 4400.
    const Case cases[] = {
        {3, 1, 4700, 1}, {3, 1, 4701, 0}, {3, 2, 4400, 1}, {3, 2, 4401, 0},
        {3, 0, 5000, 1}, {3, 0, 5001, 0}, {1, 0, 1600, 1},
    };
    for (const Case& c : cases) {
        Program p;
        p.FillTo(c.bytes);
        CZNTVirtualDevice table;
        table.mf_SetDevice(unsigned(c.linkMemory));
        p.encode.mf_GetmE_Virtual(&table);
        __CodeInfo info;
        const __UserProgramInfo program = Info(c.type);
        p.encode.mfi_CalcCodeSize(&program, p.blocks, p.wires, &info);
        // The estimate gives the full size even past the capacity. mfb_CodeFits takes no arguments
        // and answers for the program just measured, so it must follow mfi_CalcCodeSize.
        EXPECT_EQ(info.mi_CodeSize, c.bytes);
        EXPECT_EQ(p.encode.mfb_CodeFits(), c.fits != 0) << c.type << " " << c.linkMemory << " " << c.bytes;
    }
}

// The display, SMS and remote-command blocks count with their texts: their
// records carry them, so a longer text needs more of the controller.
TEST(CodeSize, DisplaysAndMessagingBlocksCountTheirTexts)
{
    auto display = [](int wnd, int option, const QByteArray& text, int letter, int kind, bool bar) {
        auto block = std::make_unique<CZNTFuncDisplay>();
        block->mf_SetWndId(wnd);
        block->mfui_SetTextDateTimeOpt(unsigned(option));
        block->mfC_SetText(text);
        block->mfps_GetWordInput()->mi_SourceType = letter;
        block->mfps_GetWordInput()->mi_SourceNo = letter ? 3 : 0;
        block->mfps_GetWordInput()->mi_Value = kind;
        block->mfb_SetCheckOption2(bar);
        return block;
    };
    auto remote = [](int kind, const QByteArray& on, const QByteArray& off, const QByteArray& change) {
        auto block = std::make_unique<CZNTFnSMR>();
        ZNTSmrEdit edit;
        block->mf_FillEdit(edit);
        edit.mi_OutputKind = kind;
        edit.mC_BitOn = on;
        edit.mC_BitOff = off;
        edit.mC_WordChange = change;
        block->mf_SetEdit(edit);
        return block;
    };
    struct Case {
        const char* what;
        int type;
        std::function<std::unique_ptr<CZNTBlockItem>()> make;
        int bytes;
    };
    // The sums show which texts count. A display text loses its trailing blanks, so "HELLO  " adds
    // 5, and a date adds nothing. The bit commands add 2 + 4 with the leading blank kept, and the
    // change command is left out there. The e-mail address loses the blanks at both ends.
    const Case cases[] = {
        {"sheet text", 3, [&] { return display(0, 0, "HELLO  ", 0, 0, false); }, 16 + 5},
        {"sheet date", 3, [&] { return display(0, 1, "yyyy/mm/dd", 0, 0, false); }, 14},
        {"screen value", 3, [&] { return display(-12, 0, "####", 'B', 3, false); }, 17},
        {"screen bar", 3, [&] { return display(-12, 0, "####", 'I', 8, true); }, 23},
        {"screen row time", 3, [&] { return display(-12, 0, "hh:mm", 'B', 46, true); }, 17},
        {"screen text", 3, [&] { return display(-12, 0, "AB ", 0, 0, false); }, 16 + 2},
        {"first series text", 1, [&] { return display(0, 0, "AB ", 0, 0, false); }, 13 + 2},
        {"first series time", 1, [&] { return display(0, 2, "hh:mm", 0, 0, false); }, 13},
        {"bit commands", 3, [&] { return remote(0, "ON", " OFF", "IGNORED"); }, 37 + 6},
        {"change command", 3, [&] { return remote(1, "ON", "OFF", "SET"); }, 37 + 3},
        {"e-mail", 3,
         [] {
             auto sms = std::make_unique<CZNTFuncGSMSMS>();
             sms->mf_SetEMail(" a@b.c ");
             return std::unique_ptr<CZNTBlockItem>(std::move(sms));
         },
         12 + 5},
    };
    for (const Case& c : cases) {
        Program p;
        p.Add(c.make());
        CZNTVirtualDevice table;
        p.encode.mf_GetmE_Virtual(&table);
        __CodeInfo info;
        const __UserProgramInfo program = Info(c.type);
        p.encode.mfi_CalcCodeSize(&program, p.blocks, p.wires, &info);
        EXPECT_EQ(info.mi_CodeSize, c.bytes) << c.what;
    }
}

TEST(CodeSize, EmptyProgram)
{
    Program p;
    // Starting from 1 shows that the fields are written and not just left at zero.
    __CodeInfo info{1, 1, 1, 1, 1};
    const __UserProgramInfo program = Info(5);
    p.encode.mfi_CalcCodeSize(&program, p.blocks, p.wires, &info);
    EXPECT_EQ(info.mi_CodeSize, 0);
    EXPECT_EQ(info.mi_BlockCount, 0);
    EXPECT_EQ(info.mi_InputSignals, 0);
    EXPECT_EQ(info.mi_CodeCapacity, 5000);
    EXPECT_EQ(info.mi_BlockLimit, 200);
    EXPECT_TRUE(p.encode.mfb_CodeFits());
}

TEST(ProgramStamp, UniqueNameAndStamp)
{
    const std::uint8_t stamp[6] = {0x00, 0x1A, 0x5F, 0x3C, 0x00, 0xFF};
    QString name;
    GetUniqFileName(stamp, name);
    EXPECT_EQ(name, "001A5F3C00FF.REL");

    std::uint8_t fresh[6] = {};
    const auto before = std::uint32_t(QDateTime::currentSecsSinceEpoch());
    GetTimeStamp(fresh);
    // Bytes 2 to 5 hold the seconds, high byte first. The first is widened to unsigned before the
    // shift by 24, which could otherwise reach the sign bit of an int. The slack of two seconds
    // below lets the clock tick between the calls.
    const std::uint32_t seconds = std::uint32_t(fresh[2]) << 24 | fresh[3] << 16 | fresh[4] << 8 | fresh[5];
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, before + 2);
}
