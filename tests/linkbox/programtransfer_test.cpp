// Program transfer against the fake controller: writing a code image,
// reading it back, passwords, the type fit and the radio-clock patch.
#include "linktestsupport.h"

#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/linkerrors.h"
#include "linkbox/programtransfer.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>
#include <vector>

using namespace kal::link;

namespace {

std::array<std::uint8_t, IMAGE_HEADER_SIZE>& Header(CEncode& e) { return e.m_ExecuteParameter.mB_Bytes; }

// Stores the sum the controller checks: over the records, or over the
// whole 5000 bytes when a second-series program carries link tables.
void storeSum(CEncode& e)
{
    // The range summed depends on type and link memory: a type 3 program with link memory 1 is
    // summed up to LINK_TABLE_END, a type 2 program with the same setting only over its used
    // bytes.
    const int linkMemory = Header(e)[HEADER_LINK_MEMORY];
    const bool tables = e.mfi_GetPLCType() > 2 && (linkMemory == 1 || linkMemory == 2);
    const std::uint16_t sum = e.mf_CalcSum(tables ? LINK_TABLE_END : e.mfi_GetPLCUsedResource());
    Header(e)[0] = std::uint8_t(sum & 0xFF);
    Header(e)[1] = std::uint8_t(sum >> 8);
}

// A code image as code generation lays it out: header, `records` bytes of
// block records, and the sum over both.
void buildImage(CEncode& e, int plcType, int records, int linkMemory = 0, std::uint16_t password = 0xFFFF)
{
    auto& header = Header(e);
    auto& code = e.mB_ExecuteCode;
    // Both buffers are cleared first, because the link's encoder is reused and a longer image
    // before this one would leave bytes behind.
    header.fill(0);
    code.fill(0);
    header[2] = 0x00;
    header[3] = 0x01;
    header[4] = 3; // record count
    const QByteArray name("PUMP_STATION-2");
    std::copy(name.begin(), name.end(), header.begin() + HEADER_NAME);
    header[HEADER_PASSWORD] = std::uint8_t(password & 0xFF);
    header[HEADER_PASSWORD + 1] = std::uint8_t(password >> 8);
    header[HEADER_LINK_MEMORY] = std::uint8_t(linkMemory);
    header[0x7F] = 2;
    header[0x80] = 3;
    // Since 7 is odd, the pattern repeats only after 256 bytes. A chunk of 246 bytes written at a
    // wrong chunk boundary therefore does not match by chance.
    for (int i = 0; i < records; ++i)
        code[size_t(i)] = std::uint8_t((i * 7 + 3) & 0xFF);
    // Choice 1 fills 300 bytes from 4700, choice 2 fills 600 bytes from 4400.
    if (linkMemory > 0) // link tables at the top of the first 5000 code bytes
        for (int i = linkMemory == 1 ? 4700 : 4400; i < 5000; ++i)
            code[size_t(i)] = std::uint8_t(i & 0xFF);
    e.mi_PLCUsedResource = records;
    e.mf_SetPLCType(plcType);
    e.mi_PLCCodeStatus = 1;
    // Comes last, because the sum depends on the type, the used size and all bytes set above.
    storeSum(e);
}

// Returns a copy of the header and the first codeBytes of code, so the result stays as it is when
// the encoder is rebuilt.
QByteArray imageBytes(CEncode& e, int codeBytes)
{
    return QByteArray(reinterpret_cast<const char*>(Header(e).data()), IMAGE_HEADER_SIZE) +
           QByteArray(reinterpret_cast<const char*>(e.mB_ExecuteCode.data()), codeBytes);
}

// The header and the first codeBytes of the decoder's buffers; the rest of
// the code buffer must be zero, as a read leaves what it did not read.
QByteArray DecodedImage(CDecode& decoder, int codeBytes)
{
    // The check on the rest is an EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    const QByteArray code(reinterpret_cast<const char*>(decoder.mB_DecodeCode.data()), CDecode::kCodeSize);
    EXPECT_EQ(code.mid(codeBytes), QByteArray(CDecode::kCodeSize - codeBytes, 0));
    std::uint8_t* header = nullptr;
    int size = 0;
    decoder.mf_GetExeHeaderInfo(header, size);
    return QByteArray(reinterpret_cast<const char*>(header), size) + code.left(codeBytes);
}

} // namespace

// Starts each test with an open link to a type 3 controller that has no password; the password
// value 0xFFFF stands for none.
class TransferTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The remembered password is static and shared by all links, so it is reset before and
        // after each test to keep one test from answering for another.
        CLinkbox::mui_PLCPassword = 0xFFFF;
        controller->setType(3);
        controller->setMemory(HEADER_PASSWORD, QByteArray("\xFF\xFF", 2));
        link.mf_SetControllerType(3);
        ASSERT_EQ(link.Open(QStringLiteral("COM1")), 0);
    }
    void TearDown() override
    {
        link.Close();
        CLinkbox::mui_PLCPassword = 0xFFFF;
        LinkTest::TearDown();
    }
    // Address and length of every program-memory write.
    std::vector<std::pair<int, int>> writes() const
    {
        std::vector<std::pair<int, int>> list;
        // Bytes 1 and 2 hold the address, low byte first, and byte 3 the length. The casts matter
        // where char is signed: a length of 246 would otherwise come out negative.
        for (const QByteArray& f : framesOf(0x21))
            list.emplace_back(std::uint8_t(f[1]) | (std::uint8_t(f[2]) << 8), std::uint8_t(f[3]));
        return list;
    }
    CEncode& coder() { return link.mfr_Encode(); }
    CLinkbox link;
};

TEST_F(TransferTest, WrittenImageReadsBackIdentically)
{
    buildImage(coder(), 3, 600, 0, 1234);
    ASSERT_EQ(link.WriteProgram(0), 0);
    // 856 bytes in chunks of 246, the last shorter, at consecutive addresses.
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{0, 246}, {246, 246}, {492, 246}, {738, 118}}));
    EXPECT_EQ(controller->memory(0, 856), imageBytes(coder(), 600));
    // Then the sum and program checks, the key-change word and the keep memory.
    const std::vector<QByteArray> frames = controller->frames();
    // Guards the indexing from the end of the list below.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[frames.size() - 4], QByteArray(1, 0x13));
    EXPECT_EQ(frames[frames.size() - 3], QByteArray(1, 0x12));
    EXPECT_EQ(frames[frames.size() - 2], QByteArray("\x31\x01\x60\x11\x00\x00\x00", 7));
    EXPECT_EQ(frames.back(), QByteArray("\x11\x00", 2));
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 1234); // the written program's, so no asking next time

    // Word 19 holds the stored size including the header, 256 + 600, and tells the read how much
    // to fetch.
    ASSERT_EQ(controller->word(19), 856);
    // Sets a wrong type on purpose, so that type 3 afterwards can only come from the read.
    link.mf_SetControllerType(0);
    ASSERT_EQ(link.ReadProgram(0), 0);
    EXPECT_EQ(DecodedImage(link.mfr_Decode(), 600), imageBytes(coder(), 600));
    EXPECT_EQ(link.mfr_Decode().mfi_GetPLCType(), 3);
    EXPECT_EQ(link.mfi_ControllerType(), 3) << "the link speaks to the type it read";
}

TEST_F(TransferTest, LinkTablesFollowTheRecords)
{
    // The tables go to 256 plus their place in the code: 256 + 4700 = 4956 with 300 bytes sent as
    // 246 + 54, and 256 + 4400 = 4656 with 600 bytes sent as 246 + 246 + 108.
    for (const auto& [choice, address, chunks] :
         {std::tuple{1, 4956, std::vector<int>{246, 54}}, std::tuple{2, 4656, std::vector<int>{246, 246, 108}}}) {
        SCOPED_TRACE(choice);
        controller->clearLog();
        buildImage(coder(), 3, 100, choice);
        ASSERT_EQ(link.WriteProgram(0), 0);
        // Header and records come first: 256 + 100 = 356 bytes, sent as 246 + 110. The empty space
        // up to the tables is not sent.
        std::vector<std::pair<int, int>> expected{{0, 246}, {246, 110}};
        for (int at = address; const int chunk : chunks) {
            expected.emplace_back(at, chunk);
            at += chunk;
        }
        EXPECT_EQ(writes(), expected);

        // This size covers header and records only, so the read must reach the tables without its
        // help.
        controller->setWord(19, 356);
        ASSERT_EQ(link.ReadProgram(0), 0);
        // The whole area up to the tables' end.
        EXPECT_EQ(DecodedImage(link.mfr_Decode(), 5000), imageBytes(coder(), 5000));
    }
}

TEST_F(TransferTest, RefusalsSendNoProgram)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int result;
    };
    // The program the link writes for has its controller's data protected.
    std::atomic<int> programProtection{1};
    // Each entry spoils one condition of an otherwise acceptable write. The password bytes D2 04
    // are 1234, low byte first, while the link remembers none.
    const std::vector<Case> cases = {
        {"password not entered", [&] { controller->setMemory(HEADER_PASSWORD, QByteArray("\xD2\x04", 2)); }, -7},
        {"running", [&] { controller->setWord(8, 2); }, -3},
        {"edited on the keys", [&] { controller->setWord(8, 1); }, -3},
        {"no generated code", [&] { coder().mi_PLCCodeStatus = 0; }, -2},
        {"type 6 program on a type 3 controller", [&] { coder().mf_SetPLCType(6); }, -4},
        {"unknown controller", [&] { controller->setWord(3, 5); }, -4},
        {"both expansions", [&] { controller->setWord(28, 4), controller->setWord(29, 4); }, -8},
        {"write-protected data", [&] { link.mf_SetWriteProtection(&programProtection); }, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A state in which the write would succeed is rebuilt for each case, and arrange runs
        // after it. Otherwise the previous case's refusal could hide this one.
        buildImage(coder(), 3, 300);
        controller->setType(3);
        controller->setWord(8, 0);
        controller->setMemory(HEADER_PASSWORD, QByteArray("\xFF\xFF", 2));
        link.mf_SetWriteProtection(nullptr);
        controller->clearLog();
        c.arrange();
        EXPECT_EQ(link.WriteProgram(0), c.result);
        // Only program writes are ruled out here; the link may read from the controller to find
        // the reason.
        EXPECT_TRUE(framesOf(0x21).empty());
    }
    // The protection flag is local to this test, so the link must not keep pointing at it.
    link.mf_SetWriteProtection(nullptr);
}

TEST_F(TransferTest, RefusedSumAndLinkErrors)
{
    buildImage(coder(), 3, 300);
    // Changes the stored sum but not the bytes it covers, so the image is sent and then fails the
    // controller's check with -5.
    Header(coder())[0] ^= 0x55; // the controller's sum will differ
    EXPECT_EQ(link.WriteProgram(0), -5);

    buildImage(coder(), 3, 300);
    controller->queueFault(FakeController::Fault::Drop, 3);
    EXPECT_EQ(link.WriteProgram(0), -1);
    EXPECT_NE(link.GetCommError(), 0);
}

TEST(TransferTables, ControllerTypeFromItsWords)
{
    struct Row {
        int r1, r3, r5, r28, r29, type;
    };
    // The last two words tell variants of one base apart: 3, 8, 6 is type 3 when both are 0, type
    // 4 with 4 in r28, type 5 with 4 in r29, and unsupported with both. The first word matters
    // too: 6, 4, 4, 4 is type 1 when r1 is 2 but unsupported when r1 is 3.
    const Row rows[] = {
        {1, 4, 2, 0, 0, 0},   {2, 6, 4, 4, 4, 1},   {1, 12, 8, 0, 0, 2},  {3, 8, 6, 0, 0, 3},
        {1, 8, 6, 4, 0, 4},   {3, 8, 6, 0, 4, 5},   {3, 15, 9, 0, 0, 6},  {3, 15, 9, 4, 0, 7},
        {3, 15, 9, 0, 4, 8},  {3, 6, 4, 0, 0, 9},   {3, 6, 4, 4, 4, PLC_TYPE_UNSUPPORTED},
        {3, 8, 6, 4, 4, PLC_TYPE_UNSUPPORTED},      {3, 4, 2, 0, 0, PLC_TYPE_UNKNOWN},
        {1, 8, 6, 2, 0, PLC_TYPE_UNKNOWN},          {3, 10, 6, 0, 0, PLC_TYPE_UNKNOWN},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LinkPLCTypeOf(r.r1, r.r3, r.r5, r.r28, r.r29), r.type)
            << r.r1 << " " << r.r3 << " " << r.r5 << " " << r.r28 << " " << r.r29;
}

TEST(TransferTables, ProgramTypeFitsController)
{
    // Rows: program types 3..9; columns: controller types 0..9.
    // s silent, w warning 61711, r refused.
    const char* table[7] = {
        "sssswwswwr", // 3
        "ssswswwswr", // 4
        "ssswwswwsr", // 5
        "sssrrrswwr", // 6
        "sssrrrwswr", // 7
        "sssrrrwwsr", // 8
        "sssswwswws", // 9
    };
    // The fit is not symmetric: a type 3 program goes silently onto a type 6 controller, while a
    // type 6 program is refused on type 3.
    for (int program = 3; program <= 9; ++program)
        for (int plc = 0; plc <= 9; ++plc) {
            const char want = table[program - 3][plc];
            const TypeFit fit = LinkTypeFit(program, plc);
            const char got = fit == TypeFit::Refuse ? 'r' : fit == TypeFit::Warn ? 'w' : 's';
            EXPECT_EQ(got, want) << "program " << program << " on " << plc;
        }
    // A program type below the table is silent even on controller 9, which refuses program types 3
    // to 8.
    EXPECT_EQ(LinkTypeFit(0, 9), TypeFit::Silent);
}

TEST_F(TransferTest, FitWarningIsShownAndTheWriteGoesOn)
{
    // Collects the message numbers that the link shows, so the warning can be checked by its id.
    kal::testfakes::ScriptedMessages messages;
    buildImage(coder(), 4, 50);
    EXPECT_EQ(link.WriteProgram(0), 0); // type 4 program on a type 3 controller
    EXPECT_EQ(messages.ids(), QList<unsigned>{61711});
    EXPECT_FALSE(framesOf(0x21).empty());

    messages.clear();
    controller->setType(6);
    buildImage(coder(), 3, 50);
    EXPECT_EQ(link.WriteProgram(0), 0);
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST(TransferTables, DivisionsAndChunks)
{
    // Each division gets 1000 / 3 = 333 bytes and the last also takes the remainder, 334. The
    // entry after the used ones can still be read and has length 0.
    const std::vector<Division> three = LinkDivisions(1000, 3);
    EXPECT_EQ(three[0].start, 0);
    EXPECT_EQ(three[1].start, 333);
    EXPECT_EQ(three[2].start, 666);
    EXPECT_EQ(three[2].length, 334);
    EXPECT_EQ(three[3].length, 0);
    // An exact multiple of 246 gives no empty chunk at the end, and one byte more gives a chunk of
    // 1.
    EXPECT_EQ(LinkMemoryChunks(492), (std::vector<int>{246, 246}));
    EXPECT_EQ(LinkMemoryChunks(247), (std::vector<int>{246, 1}));
    EXPECT_TRUE(LinkMemoryChunks(0).empty());

    CLinkbox link;
    // Accepted division counts end at 20; both 0 and 21 are refused with -2.
    EXPECT_EQ(link.SetRWDivision(0), -2);
    EXPECT_EQ(link.SetRWDivision(21), -2);
    EXPECT_EQ(link.SetRWDivision(20), 0);
}

TEST_F(TransferTest, WriteInDivisionsSendsTheSameBytes)
{
    buildImage(coder(), 3, 700);
    ASSERT_EQ(link.SetRWDivision(3), 0);
    // The divisions are written in ascending order, and the sum check comes only with the last
    // one.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(link.WriteProgram(i), 0);
    EXPECT_EQ(controller->memory(0, 956), imageBytes(coder(), 700));
    EXPECT_EQ(framesOf(0x13).size(), 1u); // checked once, after the last
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(link.ReadProgram(i), 0);
    EXPECT_EQ(DecodedImage(link.mfr_Decode(), 700), imageBytes(coder(), 700));
    // A later division never sends an image that a read prepared.
    controller->clearLog();
    // Division 1 relies on an image prepared by a write of division 0. The reads above came in
    // between, so it is refused with -2.
    EXPECT_EQ(link.WriteProgram(1), -2);
    EXPECT_TRUE(framesOf(0x21).empty());
}

TEST_F(TransferTest, PasswordsBySeries)
{
    struct Case {
        int series;
        std::uint16_t stored, remembered, result;
        int readProtected;
    };
    // The result is the password still to be entered, or 0xFFFF when none is needed. A stored
    // 15000 counts as none on series 0, but on series 1 it is a password that also sets read
    // protection, even when it is already remembered. On series 1, 20000 counts as none.
    const Case cases[] = {
        {0, 0xFFFF, 0xFFFF, 0xFFFF, 0}, {0, 1234, 0xFFFF, 1234, 0},  {0, 1234, 1234, 0xFFFF, 0},
        {0, 15000, 0xFFFF, 0xFFFF, 0},  {0, 15000, 15000, 0xFFFF, 0}, {1, 15000, 15000, 0xFFFF, 1},
        {1, 15000, 0xFFFF, 15000, 1},   {1, 1234, 0xFFFF, 1234, 0},  {1, 20000, 0xFFFF, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.series << " " << c.stored << " " << c.remembered);
        link.mf_SetControllerType(c.series == 1 ? 3 : 0);
        CLinkbox::mui_PLCPassword = c.remembered;
        // Cleared for each row, so that a 1 from the row before cannot pass for this one's result.
        link.mb_ReadProtected = 0;
        controller->setMemory(HEADER_PASSWORD, QByteArray(1, char(c.stored & 0xFF)) + char(c.stored >> 8));
        EXPECT_EQ(link.ReadPLCPassword(), c.result);
        EXPECT_EQ(link.mb_ReadProtected, c.readProtected);
    }
    controller->queueFault(FakeController::Fault::Drop, 3);
    // A failed read gives 0xFFFE, which keeps it apart from 0xFFFF for no password.
    EXPECT_EQ(link.ReadPLCPassword(), 0xFFFE);
}

TEST_F(TransferTest, RememberedPasswordBySeries)
{
    // Series 0 ignores 12000 and keeps the old 42, but takes 9999. Series 1 takes 12000 as well.
    // On both, 0xFFFF clears what is remembered.
    link.mf_SetControllerType(0);
    CLinkbox::mui_PLCPassword = 42;
    link.SetPLCPassword(12000);
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 42);
    link.SetPLCPassword(9999);
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 9999);
    link.SetPLCPassword(0xFFFF);
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 0xFFFF);
    link.mf_SetControllerType(3);
    link.SetPLCPassword(12000);
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 12000);
    link.SetPLCPassword(0xFFFF);
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 0xFFFF);
}

TEST_F(TransferTest, StoredSizeBelowTheHeaderReadsAnEmptyProgram)
{
    // Fills 44 bytes beyond the header, so any code read by mistake would show. The password bytes
    // become 0x5A5A, that is 23130, which does not stop the read.
    controller->setMemory(0, QByteArray(300, '\x5A'));
    for (int size : {0, 100, -5}) {
        SCOPED_TRACE(size);
        controller->clearLog();
        controller->setWord(19, size);
        ASSERT_EQ(link.ReadProgram(0), 0);
        EXPECT_EQ(DecodedImage(link.mfr_Decode(), 0), QByteArray(256, '\x5A'));
    }
    // A size beyond the series' memory is cut to it.
    controller->setMemory(0, QByteArray(3000, '\x5A'));
    // On type 0 the code is cut to 1500 bytes although 3000 are claimed, and DecodedImage checks
    // that nothing after them was filled.
    controller->setType(0);
    controller->setWord(19, 3000);
    ASSERT_EQ(link.ReadProgram(0), 0);
    EXPECT_EQ(DecodedImage(link.mfr_Decode(), 1500), QByteArray(256 + 1500, '\x5A'));
}

TEST_F(TransferTest, ReadRefusals)
{
    // Each step removes the previous obstacle before setting the next. The codes are those of
    // reading: a missing password is -5 here but -7 when writing, an unknown controller -2 instead
    // of -4, and both expansions -6 instead of -8.
    controller->setMemory(HEADER_PASSWORD, QByteArray("\x01\x00", 2));
    EXPECT_EQ(link.ReadProgram(0), -5);
    controller->setMemory(HEADER_PASSWORD, QByteArray("\xFF\xFF", 2));
    controller->setWord(3, 7);
    EXPECT_EQ(link.ReadProgram(0), -2);
    controller->setWord(3, 8), controller->setWord(28, 4), controller->setWord(29, 4);
    EXPECT_EQ(link.ReadProgram(0), -6);
}

TEST_F(TransferTest, ProgramNamesAreReadBackAsStoredAndKeptInsideTheirFolder)
{
    struct Case {
        QByteArray stored;
        bool usableAsFile;
    };
    const Case cases[] = {
        {"PUMP 1", true},
        {"A.B-C_D(2)", true},
        {kal::platform::toCp1251(u"НАСОС"), true},
        {"../..\\etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        buildImage(coder(), 3, 40);
        // Clears the name that buildImage put there; after the shorter "PUMP 1" its tail would
        // otherwise remain.
        std::fill(Header(coder()).begin() + HEADER_NAME, Header(coder()).begin() + HEADER_NAME + 32, 0);
        std::copy(c.stored.begin(), c.stored.end(), Header(coder()).begin() + HEADER_NAME);
        // The name lies under the sum, so without a new sum the controller would refuse the write.
        storeSum(coder());
        ASSERT_EQ(link.WriteProgram(0), 0);
        std::uint8_t stamp[6];
        QByteArray name;
        ASSERT_EQ(link.ReadProgramUniq(stamp, name), 0);
        EXPECT_EQ(name, c.stored + ".kal");
        // Only where the name becomes a file is it checked.
        const QString file = kal::platform::storedNameFile(kal::platform::relDir(), name);
        // An empty result means that the name cannot become a file. The link itself still returned
        // the stored bytes unchanged.
        EXPECT_EQ(!file.isEmpty(), c.usableAsFile) << file.toStdString();
        if (!file.isEmpty()) {
            EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(kal::platform::relDir()).absolutePath());
            EXPECT_EQ(QFileInfo(file).fileName(), kal::platform::fromCp1251(name));
        }
    }
}

TEST_F(TransferTest, RadioClockPatchKeepsTheSumRight)
{
    buildImage(coder(), 3, 200);
    ASSERT_EQ(link.WriteProgram(0), 0);
    // Changes the image on this side only; the controller still holds the old bytes until the
    // patch below.
    Header(coder())[218] = 5, Header(coder())[219] = 1, Header(coder())[220] = 0xFE;
    controller->clearLog();
    ASSERT_EQ(link.mfi_WriteRadioClockInfo(), 0);
    // The three bytes go out one at a time, and the two bytes of the sum follow after them.
    EXPECT_EQ(writes(), (std::vector<std::pair<int, int>>{{218, 1}, {219, 1}, {220, 1}, {0, 2}}));
    EXPECT_EQ(controller->memory(218, 3), QByteArray("\x05\x01\xFE", 3));
    // The image's own sum is renewed only now, for the comparison, so the patch had to work out
    // its sum without it.
    storeSum(coder());
    EXPECT_EQ(controller->memory(0, 2), QByteArray(reinterpret_cast<const char*>(Header(coder()).data()), 2));
    EXPECT_EQ(framesOf(0x13).size(), 1u); // accepted by the controller's own sum check
}

TEST_F(TransferTest, RadioClockPatchOnABusyController)
{
    kal::testfakes::ScriptedMessages messages;
    // A running controller is refused with -3 at once. With run state 1 the user is asked first,
    // and No ends the call with 12.
    controller->setWord(8, 2);
    EXPECT_EQ(link.mfi_WriteRadioClockInfo(), -3);
    controller->setWord(8, 1);
    controller->clearLog();
    messages.answer(kal::platform::IdNo);
    EXPECT_EQ(link.mfi_WriteRadioClockInfo(), 12);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13261});
    // Repeated frames are counted apart from the log, so both are added to show that nothing
    // followed the run-state read.
    EXPECT_EQ(int(controller->frames().size()) + controller->repeatCount(), 1); // the run state only
    // A stored program whose sum covers the password bytes at 50.
    controller->setMemory(HEADER_SUM, QByteArray("\xFE\x01", 2));
    messages.answer(kal::platform::IdYes);
    EXPECT_EQ(link.mfi_WriteRadioClockInfo(), 0);
    // After Yes the patch goes through and the run state has been set back from 1 to 0.
    EXPECT_EQ(controller->word(8), 0);
}

TEST(TransferSimulator, ReadGoesNowhereOnSimOne)
{
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    EXPECT_EQ(link.ReadProgram(0), -4);
    EXPECT_EQ(link.ReadPLCPassword(), 0xFFFF);
    EXPECT_EQ(link.mfi_WriteRadioClockInfo(), 0);
    // Writing to the simulator depends on this status, not on the mi_PLCCodeStatus that a
    // controller write looks at.
    link.mfr_Encode().mi_SimCodeStatus = 0;
    EXPECT_EQ(link.WriteProgram(0), -2);
    link.Close();
}
