// Whole programs: the program file's top level with its versions, saving and
// opening ".kal" files, and damaged files.
#include "fakes.h"
#include "../../bench/programfile/largeprogram.h"

#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/shape.h"
#include "model/virtualdevice.h"
#include "platform/compoundfile.h"
#include "platform/strings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <memory>
#include <random>

namespace {

// Programs are made and written in the current file format.
void useCurrentFormat()
{
    RegisterModelClasses();
    kal::test::recordFileVersion() = 350;
}

// A program of controller type `type`: signals in the main sheet's slots, a
// wire with a branch, a comment, title details and, on the second series,
// link-device settings.
CZNTProgram buildProgram(int type)
{
    useCurrentFormat();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
    CFBDDoc& fbd = *program.mp_Fbd;
    CZNTBlockItem* in1 = fbd.mfpC_GetBlockItem(10001);
    CZNTBlockItem* out1 = fbd.mfpC_GetBlockItem(11001);
    CZNTBlockItem* out2 = fbd.mfpC_GetBlockItem(11002);
    if (!in1 || !out1 || !out2)
        return program;
    in1->mf_SetComment("Start");
    CZNTConnect* trunk = addWire(fbd, in1, 0, out1, 0);
    addWire(fbd, in1, 0, out2, 0, trunk->mfi_GetId());
    CFBDWnd* main = fbd.mfpC_GetFBDWindow(0);
    auto* comment = new CZNTComment(DocRect(100, 100, 200, 140), &fbd);
    comment->mf_SetId(fbd.mfi_CreateCommentListId());
    comment->mf_SetText("Pump control");
    main->mf_AddComment(comment->mfi_GetId(), comment);
    CZNTTitleInfo info = main->mfpC_GetTitleRect()->mfC_GetTitleInfo();
    info.mf_SetProjectName("Station 4");
    main->mfpC_GetTitleRect()->mf_SetTitleInfo(info);
    main->mfpC_GetTitleRect()->mf_SetTitleText("Pumps");
    fbd.mf_SetUserPassword(1234);
    fbd.mf_SetModemInitStr("ATZ");
    if (CZNTApp::seriesOfType(type) == 1) {
        fbd.mfpC_GetVirtualDevice()->mf_SetDevice(2);
        fbd.mfpC_GetVirtualDevice()->mf_SetStationNo(3);
        fbd.mi_RingNumber = 7;
        fbd.mi_DisplayLanguage = 6;
    }
    auto* shape = new CZNTRect(DocRect(10, 10, 50, 40), program.mp_Hmi.get());
    shape->mf_SetId(program.mp_Hmi->mfi_CreateShapeId());
    shape->mf_SetWndId(-1);
    program.mp_Hmi->mf_AddShape(shape->mfi_GetId(), shape);
    return program;
}

qint32 dwordAt(const QByteArray& bytes, qsizetype at)
{
    qint32 v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

QByteArray contentsOf(CZNTProgram& program) { return CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi); }

// Every object of a program by kind and id, each in its own record, so
// two programs can be compared object by object whatever their map order.
std::map<std::string, QByteArray> objectsOf(CZNTProgram& program, bool withFunctionBlocks = true)
{
    std::map<std::string, QByteArray> out;
    kal::test::recordFileVersion() = 350;
    auto record = [](kal::platform::Object* object) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setFormat(kal::test::programFormat());
        ar.WriteObject(object);
        return bytes;
    };
    auto add = [&](const std::string& kind, const auto& map) {
        for (const auto& e : map)
            out[kind + std::to_string(e.key)] = record(e.value);
    };
    auto addBlocks = [&](const CZNTBlockMap& map) {
        for (const auto& e : map)
            if (withFunctionBlocks || e.value->mfui_GetDeviceLetter() != 'F')
                out["block" + std::to_string(e.key)] = record(e.value);
    };
    addBlocks(program.mp_Fbd->m_BlockItems);
    add("wire", program.mp_Fbd->m_ConnectItems);
    add("hmi", program.mp_Hmi->mC_SignalItems);
    add("shape", program.mp_Hmi->mC_Shapes);
    for (const auto& sheet : program.mp_Fbd->m_FbdWnds) {
        const std::string id = std::to_string(sheet.key);
        add("slot" + id + ":", sheet.value->mf_GetIoRectsMap());
        add("comment" + id + ":", sheet.value->mf_GetCommentMap());
        out["frame" + id] = record(sheet.value->mfpC_GetBaseRect());
        out["title" + id] = record(sheet.value->mfpC_GetTitleRect());
        out["name" + id] = sheet.value->mfC_GetWndName();
    }
    out["base"] = record(program.mp_Hmi->mfpC_GetBaseRect());
    return out;
}

// The kinds and ids of the objects that differ between two programs.
std::string differingObjects(CZNTProgram& a, CZNTProgram& b, bool withFunctionBlocks = true)
{
    const auto left = objectsOf(a, withFunctionBlocks), right = objectsOf(b, withFunctionBlocks);
    std::string out;
    for (const auto& [key, bytes] : left) {
        auto it = right.find(key);
        if (it == right.end())
            out += key + " missing; ";
        else if (it->second != bytes)
            out += key + " differs; ";
    }
    for (const auto& [key, bytes] : right)
        if (!left.count(key))
            out += key + " added; ";
    return out;
}

class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override { useCurrentFormat(); }
    FakeMessages messages;
    QTemporaryDir dir;
};

} // namespace

// Two programs open side by side, and a third read into and dropped: each
// numbers its own blocks, user functions and objects, and keeps its own
// summer-time rule.
TEST_F(ProgramFile, EachProgramKeepsItsOwnIdsAndSummerTimeRule)
{
    CZNTProgram first = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc& one = *first.mp_Fbd;
    one.mfpC_GetSummerTime()->mi_Rule = 1;
    EXPECT_EQ(one.mfi_CreateBlockItemsId('B', 0), 1);
    EXPECT_EQ(one.mfi_CreateBlockItemsId('F', 0), 9900);
    EXPECT_EQ(one.mfi_CreateBlockItemsId('M', 1), 12000);
    CZNTProgram second = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc& two = *second.mp_Fbd;
    EXPECT_EQ(two.mfi_CreateBlockItemsId('B', 0), 1);
    EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(contentsOf(first).left(40)));
    EXPECT_EQ(one.mfi_CreateBlockItemsId('B', 0), 2);
    EXPECT_EQ(first.mp_Hmi->mfi_CreateBlockItemsId('B', 0), 3) << "the schematic takes the program's numbers";
    EXPECT_EQ(one.mfi_CreateBlockItemsId('F', 0), 9901);
    EXPECT_EQ(one.mfi_CreateBlockItemsId('K', 1), 12001);
    EXPECT_EQ(two.mfi_CreateBlockItemsId('B', 0), 2);
    EXPECT_EQ(one.mfpC_GetSummerTime()->mi_Rule, 1);
    EXPECT_EQ(first.mp_Hmi->mfpC_GetSummerTime()->mi_Rule, 1);
    EXPECT_EQ(two.mfpC_GetSummerTime()->mi_Rule, 3);
}

// The icon set, display font, command counter and controller time are the
// program's own: another program made, read whole or refused half-read
// leaves them alone, and one read takes those of its file.
TEST_F(ProgramFile, EachProgramKeepsItsOwnIconSetFontAndClock)
{
    CZNTProgram first = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    CFBDDoc& one = *first.mp_Fbd;
    one.mf_SetIconSet(3);
    one.mfr_Font() = ZNTFontInfo{"Arial", 9, 700, 1};
    one.mfr_ProgramData().mw_NextCommandId = 20510;
    one.mf_SetCurrentTime(2030, 6, 15, 1, 2, 3);
    const QByteArray saved = contentsOf(first);
    auto firstUnchanged = [&] {
        EXPECT_EQ(one.mfi_GetIconSet(), 3);
        EXPECT_EQ(first.mp_Hmi->mfi_GetIconSet(), 3) << "the schematic draws in its program's set";
        EXPECT_EQ(one.mfr_Font().mC_FaceName, QByteArray("Arial"));
        EXPECT_EQ(one.mfr_Font().mi_Size, 9);
        EXPECT_EQ(one.mfr_ProgramData().mw_NextCommandId, 20510);
        EXPECT_EQ(one.mfC_GetCurrentTime(), QDateTime(QDate(2030, 6, 15), QTime(1, 2, 3)));
    };
    CZNTProgram second = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    firstUnchanged();
    CFBDDoc& two = *second.mp_Fbd;
    EXPECT_EQ(two.mfi_GetIconSet(), 2);
    EXPECT_EQ(two.mfr_ProgramData().mw_NextCommandId, 20500);
    two.mf_SetIconSet(0);
    two.mfr_Font().mC_FaceName = "Courier";
    {
        CZNTProgram copy = CZNTProgramFile::mfC_OpenContents(saved);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy.mp_Fbd->mfi_GetIconSet(), 3);
        EXPECT_EQ(copy.mp_Fbd->mfr_Font().mi_Weight, 700);
        EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(contentsOf(second).left(60)));
    }
    firstUnchanged();
    EXPECT_EQ(two.mfi_GetIconSet(), 0);
    EXPECT_EQ(two.mfr_Font().mC_FaceName, QByteArray("Courier"));
}

// A program's user signals are its own: another program made, read or
// dropped beside it neither sees nor takes them.
TEST_F(ProgramFile, EachProgramHoldsItsOwnUserSignals)
{
    CZNTProgram first = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    first.mp_Fbd->mfb_AddAccUSigInfo(20501, 0, 0, "LAMP");
    const QByteArray saved = contentsOf(first);
    CZNTProgram second = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    EXPECT_FALSE(second.mp_Hmi->mfpC_GetAccUSigInfo(20501));
    {
        CZNTProgram copy = CZNTProgramFile::mfC_OpenContents(saved);
        ASSERT_TRUE(copy);
        ASSERT_TRUE(copy.mp_Hmi->mfpC_GetAccUSigInfo(20501)) << "the schematic reaches its program's";
        EXPECT_NE(copy.mp_Fbd->mfpC_GetAccUSigInfo(20501), first.mp_Fbd->mfpC_GetAccUSigInfo(20501));
        EXPECT_TRUE(copy.mp_Fbd->mfb_RemoveAccUSigInfo(20501));
    }
    EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(saved.left(40)));
    ASSERT_TRUE(first.mp_Fbd->mfpC_GetAccUSigInfo(20501));
    EXPECT_EQ(first.mp_Fbd->mfpC_GetAccUSigInfo(20501)->mC_Name, QByteArray("LAMP"));
    EXPECT_FALSE(second.mp_Fbd->mfpC_GetAccUSigInfo(20501));
}

TEST_F(ProgramFile, SavedAndOpenedAgainObjectByObject)
{
    for (int type : {0, 3, 7}) {
        SCOPED_TRACE(type);
        CZNTProgram program = buildProgram(type);
        ASSERT_TRUE(program);
        const QString path = dir.filePath(QStringLiteral("p%1.kal").arg(type));
        ASSERT_TRUE(program.mp_Hmi->OnSaveDocument(path));
        const QByteArray saved = contentsOf(program);

        CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(messages.shown.empty());
        CFBDDoc& fbd = *opened.mp_Fbd;
        EXPECT_EQ(fbd.mfui_GetTargetPLC(), type);
        EXPECT_EQ(fbd.mfui_GetUserPassword(), 1234u);
        EXPECT_EQ(fbd.mfC_GetModemInitStr(), QByteArray("ATZ"));
        EXPECT_EQ(fbd.mfi_GetConnectObjCount(0), 2);
        EXPECT_EQ(fbd.mfi_GetNextConnectId(), 2);
        EXPECT_EQ(fbd.mfpC_GetBlockItem(10001)->mfC_GetComment(), QByteArray("Start"));
        CFBDWnd* main = fbd.mfpC_GetFBDWindow(0);
        ASSERT_TRUE(main);
        EXPECT_EQ(main->mfpC_GetTitleRect()->mfC_GetTitleInfo().mfC_GetProjectName(), QByteArray("Station 4"));
        ASSERT_EQ(main->mf_GetCommentMap().GetCount(), 1);
        EXPECT_GE(fbd.mfi_CreateCommentListId(), 1);
        EXPECT_EQ(fbd.mfpC_GetConnectObj(1)->mfi_GetParentWireId(), 0);
        EXPECT_EQ(opened.mp_Hmi->mC_Shapes.GetCount(), 1);
        if (type >= 3) {
            EXPECT_EQ(fbd.mfpC_GetVirtualDevice()->mui_GetDevice(), 2u);
            EXPECT_EQ(fbd.mfpC_GetVirtualDevice()->mui_GetStationNo(), 3);
            EXPECT_EQ(fbd.mi_RingNumber, 7);
            EXPECT_EQ(fbd.mi_DisplayLanguage, 6);
        }
        // Every object comes back as it was; only the order within a map may differ.
        EXPECT_EQ(differingObjects(opened, program), "");
        EXPECT_EQ(contentsOf(opened).size(), saved.size());
    }
}

TEST_F(ProgramFile, OlderVersionsHoldAFirstSeriesProgram)
{
    for (int format : {3, 2}) {
        SCOPED_TRACE(format);
        CZNTProgram program = buildProgram(1);
        ASSERT_TRUE(program);
        program.mp_Fbd->mi_SaveFormat = format;
        CFBDWnd* main = program.mp_Fbd->mfpC_GetFBDWindow(0);
        main->mf_SetFramePlacement(DocRect(300, 200, 900, 650));
        main->mf_SetScroll(QPoint(30, 40));
        const DocRect input = program.mp_Fbd->mfpC_GetBlockItem(10001)->mfC_GetRect();
        const QByteArray saved = contentsOf(program);
        // Input signals are written 5 further left and stay where they were.
        EXPECT_EQ(program.mp_Fbd->mfpC_GetBlockItem(10001)->mfC_GetRect(), input);
        const qint32 version = dwordAt(saved, 0);
        EXPECT_EQ(version, format == 3 ? 200 : 101);
        CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
        ASSERT_TRUE(opened);
        EXPECT_EQ(format == 3, opened.mp_Hmi->mfb_GetLoadedV200());
        EXPECT_EQ(format == 2, opened.mp_Hmi->mfb_GetLoadedV101());
        EXPECT_EQ(opened.mp_Fbd->mfui_GetTargetPLC(), 1u);
        EXPECT_EQ(opened.mp_Fbd->mfi_GetConnectObjCount(0), 2);
        EXPECT_EQ(opened.mp_Fbd->mfC_GetModemInitStr(), QByteArray("ATZ"));
        if (format == 3) {
            EXPECT_EQ(differingObjects(opened, program), "");
        } else {
            // The oldest format's window keeps its size at the top left.
            const CFBDWnd* back = opened.mp_Fbd->mfpC_GetFBDWindow(0);
            EXPECT_EQ(back->mfC_GetFramePlacement(), DocRect(20, 20, 620, 470));
            EXPECT_EQ(back->mfC_GetScroll(), QPoint(30, 40));
        }
        // Read from an old file, a program is written back in that format.
        const QByteArray again = contentsOf(opened);
        EXPECT_EQ(dwordAt(again, 0), dwordAt(saved, 0));
        EXPECT_EQ(again.size(), saved.size());
    }
}

// The earlier formats know only the first series: a second-series program
// still marked for one (it was moved there after such a save) is written in
// the current format, type and all, and the open program is left as it is.
TEST_F(ProgramFile, ASecondSeriesProgramMarkedForAnEarlierFormatIsWrittenInTheCurrentOne)
{
    for (int format : {3, 2}) {
        SCOPED_TRACE(format);
        CZNTProgram program = buildProgram(5);
        program.mp_Fbd->mi_SaveFormat = format;
        const QByteArray saved = contentsOf(program);
        EXPECT_EQ(dwordAt(saved, 0), 350);
        EXPECT_EQ(program.mp_Fbd->mfui_GetTargetPLC(), 5u);
        CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened.mp_Fbd->mfui_GetTargetPLC(), 5u);
    }
}

// A file is read in the series of the type it holds, whatever program was
// made before it; a damaged type above 9 counts as the second series, as the
// program's save then writes it.
TEST_F(ProgramFile, ReadingFollowsTheSeriesOfTheTypeItReads)
{
    for (const unsigned stored : {0u, 3u, 12u}) {
        CZNTProgram program = buildProgram(stored > 9 ? 3 : int(stored));
        ASSERT_TRUE(program);
        program.mp_Fbd->mf_SetTargetPLC(stored);
        const QByteArray saved = contentsOf(program);
        for (int before : {0, 5}) {
            SCOPED_TRACE(QStringLiteral("stored %1, type made before %2").arg(stored).arg(before).toStdString());
            const CZNTProgram last = CZNTProgramFile::mfC_NewProgram(nullptr, before);
            ASSERT_TRUE(last);
            CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened.mp_Fbd->mfui_GetTargetPLC(), stored);
            EXPECT_EQ(differingObjects(opened, program), "");
        }
    }
}

TEST_F(ProgramFile, ContentsOfAMinimalProgramByteForByte)
{
    CZNTProgram program = buildProgram(0);
    const QByteArray contents = contentsOf(program);
    // Version, writer version, then the shared program data.
    QByteArray expected;
    auto dword = [&expected](qint32 v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    auto string = [&expected](const QByteArray& s) { expected.append(char(s.size())).append(s); };
    dword(350);
    dword(350);
    const ZNTFontInfo& font = program.mp_Fbd->mfr_Font();
    string(font.mC_FaceName);
    dword(font.mi_Size);
    dword(font.mi_Weight);
    dword(font.mb_Italic);
    string("MORVIK");
    dword(program.mp_Fbd->mfr_ProgramData().mi_NextUserFuncId);
    dword(program.mp_Fbd->mfi_GetIconSet());
    expected.append("\0\0\0\0", 4); // no user icons, no palette buttons
    ASSERT_GE(contents.size(), expected.size());
    EXPECT_EQ(contents.left(expected.size()), expected);
    // The schematic's base rectangle is the first object record after the
    // summer-time rule: a new class record of its own name.
    const QByteArray baseRect = QByteArray("\xFF\xFF\x00\x00\x0F\x00", 6) + "CZNTHmiBaseRect";
    EXPECT_GT(contents.indexOf(baseRect, expected.size()), 0);

    // The FBD part opens with the controller type, the time stamp, the
    // password and the modem fields.
    QByteArray fbd;
    auto fdword = [&fbd](qint32 v) { fbd.append(reinterpret_cast<const char*>(&v), 4); };
    fdword(0);                      // controller type 0
    fbd.append(QByteArray(6, '\0')); // time stamp
    fbd.append("\xD2\x04", 2);     // password 1234
    fdword(0);                      // modem delay
    fbd.append(char(3)).append("ATZ");
    fbd.append(char(0));            // GSM command
    for (qint32 v : {0, 0})         // GSM delay, line
        fdword(v);
    fbd.append(char(0));            // remote access
    fbd.append(char(0));            // PIN
    for (qint32 v : {0, 0, 0, 1, 0, 0, 5}) // models, parity, data bits, stop bits, bauds
        fdword(v);
    fbd.append("\x20\x80", 2);     // format word of the first series
    fdword(2);                      // zoom index
    EXPECT_GT(contents.indexOf(fbd), 0);
}

TEST_F(ProgramFile, VersionGatesAndTheFileTag)
{
    CZNTProgram program = buildProgram(0);
    const QByteArray good = contentsOf(program);
    auto withVersion = [&good](qint32 v) {
        QByteArray bytes = good;
        std::memcpy(bytes.data(), &v, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        unsigned message;
    };
    QByteArray badTag = good;
    badTag.replace(QByteArray("MORVIK"), QByteArray("MORVIQ"));
    const std::vector<Case> cases = {
        {"version 2", withVersion(2), 61728},
        {"version 0", withVersion(0), 61728},
        {"version 351", withVersion(351), 13096},
        {"wrong file tag", badTag, 61728},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(c.bytes));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.front(), c.message);
    }
}

TEST_F(ProgramFile, Version250IsReadAsTwoHundredAndWrittenBackAs200)
{
    CZNTProgram program = buildProgram(2);
    program.mp_Fbd->mi_SaveFormat = 3;
    QByteArray bytes = contentsOf(program);
    const qint32 v250 = 250;
    std::memcpy(bytes.data(), &v250, 4);
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(bytes);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened.mp_Hmi->mfb_GetLoadedV200());
    const QByteArray again = contentsOf(opened);
    EXPECT_EQ(dwordAt(again, 0), 200);
    EXPECT_EQ(again.size(), bytes.size());
    EXPECT_EQ(differingObjects(opened, program), "");
}

// The older formats keep the input slots 5 further left; reading puts them
// back also where the frame's stored edge is not the usual one.
TEST_F(ProgramFile, InputSlotsOfAnOlderFormatComeBackWhereTheyWere)
{
    CZNTProgram program = buildProgram(0);
    program.mp_Fbd->mi_SaveFormat = 3;
    CFBDWnd* main = program.mp_Fbd->mfpC_GetFBDWindow(0);
    DocRect frame = main->mfpC_GetBaseRect()->mfC_GetRect();
    frame.left = 48;
    main->mfpC_GetBaseRect()->mf_SetRect(frame);
    const DocRect slot = main->mfpC_GetIoRect('I', 1)->mfC_GetRect();
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(contentsOf(program));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetIoRect('I', 1)->mfC_GetRect(), slot);
}

namespace {

// Opens a program (and drops it again) whose main sheet holds a comment at
// id 30.
void openProgramWithCommentAt30()
{
    CZNTProgram earlier = buildProgram(0);
    CFBDWnd* main = earlier.mp_Fbd->mfpC_GetFBDWindow(0);
    auto* comment = new CZNTComment(DocRect(100, 200, 200, 240), earlier.mp_Fbd.get());
    comment->mf_SetId(30);
    main->mf_AddComment(30, comment);
    ASSERT_TRUE(CZNTProgramFile::mfC_OpenContents(contentsOf(earlier)));
}

} // namespace

// Comment ids of a program whose sheets hold none start afresh, whatever
// programs were opened before it.
TEST_F(ProgramFile, AProgramWithoutCommentsNumbersItsCommentsAfresh)
{
    openProgramWithCommentAt30();
    CZNTProgram plain = CZNTProgramFile::mfC_NewProgram();
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(contentsOf(plain));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.mp_Fbd->mfi_CreateCommentListId(), 1);
}

// A program's next comment id follows the comments its own sheets hold, not
// those of a program opened before it.
TEST_F(ProgramFile, AProgramNumbersItsCommentsPastItsOwnOnly)
{
    openProgramWithCommentAt30();
    CZNTProgram later = buildProgram(0);
    ASSERT_EQ(later.mp_Fbd->mfpC_GetFBDWindow(0)->mf_GetCommentMap().GetCount(), 1);
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(contentsOf(later));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.mp_Fbd->mfi_CreateCommentListId(), 1);
}

TEST_F(ProgramFile, OnlyProgramFilePathsAreSaved)
{
    CZNTProgram program = buildProgram(0);
    program.mp_Hmi->SetModifiedFlag(true);
    const QString txt = dir.filePath(QStringLiteral("program.txt"));
    EXPECT_FALSE(program.mp_Hmi->OnSaveDocument(txt));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{61728});
    EXPECT_FALSE(QFile::exists(txt));
    EXPECT_TRUE(program.mp_Hmi->IsModified());

    messages.shown.clear();
    const QString upper = dir.filePath(QStringLiteral("PROGRAM.KAL"));
    EXPECT_TRUE(program.mp_Hmi->OnSaveDocument(upper));
    EXPECT_TRUE(messages.shown.empty());
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(upper));
    EXPECT_EQ(file.stream(QStringLiteral("Contents")), contentsOf(program));
    EXPECT_FALSE(program.mp_Hmi->IsModified());
}

TEST_F(ProgramFile, OtherStreamsOfAnOpenedFileAreKept)
{
    CZNTProgram program = buildProgram(0);
    const QString path = dir.filePath(QStringLiteral("kept.kal"));
    ASSERT_TRUE(program.mp_Hmi->OnSaveDocument(path));
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(path));
    file.setStream(QStringLiteral("ObjectPool/_1/Ole"), "picture");
    ASSERT_TRUE(file.Save(path));
    CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened.mp_Hmi->OnSaveDocument(path));
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.stream(QStringLiteral("ObjectPool/_1/Ole")), QByteArray("picture"));
}

TEST_F(ProgramFile, BlockMapModeWritesOnlyTheRelocationMap)
{
    CZNTProgram program = buildProgram(4);
    const QString path = dir.filePath(QStringLiteral("map.rel"));
    ASSERT_TRUE(program.mp_Hmi->mf_SaveBlockMap(path));
    EXPECT_EQ(program.mp_Hmi->mb_BlockMapMode, 0);
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(path));
    const QByteArray map = file.stream(QStringLiteral("Contents"));
    EXPECT_EQ(dwordAt(map, 0), 350);
    EXPECT_EQ(dwordAt(map, 4), 4);
    const quint16 count = quint16(dwordAt(map, 8) & 0xFFFF);
    EXPECT_EQ(count, program.mp_Fbd->m_BlockItems.GetCount());
    // Ends with the modem and GSM model indices.
    EXPECT_EQ(map.right(8), QByteArray(8, '\0'));
}

// A damaged file of the oldest format with its main window's edges at the
// ends of the int range: their difference overflowed; the window now takes
// the largest size a window has.
TEST_F(ProgramFile, MainWindowEdgesAtTheEndsOfTheIntRangeGiveTheLargestWindow)
{
    CZNTProgram program = buildProgram(1);
    ASSERT_TRUE(program);
    program.mp_Fbd->mi_SaveFormat = 2;
    program.mp_Fbd->mfpC_GetFBDWindow(0)->mf_SetFramePlacement(DocRect(300, 200, 4680, 9049));
    QByteArray bytes = contentsOf(program);
    const auto dwords = [](std::initializer_list<qint32> values) {
        QByteArray out;
        for (qint32 v : values)
            for (int i = 0; i < 4; ++i)
                out.append(char(quint32(v) >> (8 * i)));
        return out;
    };
    const qsizetype at = bytes.indexOf(dwords({300, 200, 4680, 9049}));
    ASSERT_GE(at, 0);
    bytes.replace(at, 16, dwords({INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
    CZNTProgram read = CZNTProgramFile::mfC_OpenContents(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.mp_Fbd->mfpC_GetFBDWindow(0)->mfC_GetFramePlacement(), DocRect(20, 20, 20 + 0x7FFF, 20 + 0x7FFF));
}

// A damaged file's slot whose id lies past the sheet's slot keys took the
// place of the slot under the id's lower 16 bits (which nobody freed then):
// the file is refused.
TEST_F(ProgramFile, ASlotIdPastTheSlotKeysIsRefused)
{
    CZNTProgram program = buildProgram(0);
    CFBDWnd* main = program.mp_Fbd->mfpC_GetFBDWindow(0);
    const QList<CZNTFbdIoRect*> slots = main->mf_GetIoRectList();
    ASSERT_GE(slots.size(), 2);
    const int id = slots[1]->mfi_GetId();
    slots[1]->mf_SetId(slots[0]->mfi_GetId() + 0x10000);
    const QByteArray bytes = contentsOf(program);
    slots[1]->mf_SetId(id);
    EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(bytes));
}

TEST_F(ProgramFile, DamagedFilesNeverCrashAndLeaveTheOpenProgramAlone)
{
    CZNTProgram open = buildProgram(3);
    const QByteArray openBefore = contentsOf(open);
    const QByteArray fontBefore = open.mp_Fbd->mfr_Font().mC_FaceName;
    const int nextBlock = open.mp_Fbd->mfr_ProgramData().mi_NextBlockId;

    CZNTProgram other = buildProgram(4);
    other.mp_Fbd->mfr_Font().mC_FaceName = "Arial";
    const QByteArray good = contentsOf(other);
    other = CZNTProgram();
    useCurrentFormat();

    std::mt19937 random(7);
    std::vector<QByteArray> damaged;
    for (int cut = 0; cut < good.size(); cut += 29)
        damaged.push_back(good.left(cut));
    for (int i = 0; i < 150; ++i) {
        QByteArray bytes = good;
        const int at = int(random() % unsigned(bytes.size()));
        bytes[at] = char(bytes[at] ^ char(1 << (random() % 8)));
        damaged.push_back(bytes);
    }
    int refused = 0;
    for (const QByteArray& bytes : damaged) {
        CZNTProgram read = CZNTProgramFile::mfC_OpenContents(bytes);
        if (!read) {
            ++refused;
            EXPECT_EQ(open.mp_Fbd->mfr_Font().mC_FaceName, fontBefore);
            EXPECT_EQ(open.mp_Fbd->mfr_ProgramData().mi_NextBlockId, nextBlock);
            EXPECT_EQ(open.mp_Fbd->mfui_GetTargetPLC(), 3);
            EXPECT_EQ(open.mp_Fbd->mfi_Series(), 1);
        }
        read = CZNTProgram();
        useCurrentFormat();
    }
    EXPECT_GT(refused, int(good.size() / 29));
    EXPECT_EQ(contentsOf(open), openBefore);
}

// With no program open, a file that fails half-way leaves none open: the
// documents it made and deleted leave the application's flag as they found it.
TEST_F(ProgramFile, ADamagedFileReadWithNoProgramOpenLeavesNoneOpen)
{
    CZNTProgram other = buildProgram(4);
    const QByteArray good = contentsOf(other);
    other = CZNTProgram();
    useCurrentFormat();
    ASSERT_EQ(theApp().mb_ProgramOpen, 0);
    EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(good.left(good.size() / 2)));
    EXPECT_EQ(theApp().mb_ProgramOpen, 0);
}

namespace {

// A control display of the display manager, as far as the program file cares.
class TestControlDisplay : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(TestControlDisplay)
public:
    TestControlDisplay() = default;
    TestControlDisplay(int id, CZNTDoc* doc) : CZNTBlockItem(QPoint(10, 10), QByteArray("CDP"), doc, 30, 30)
    {
        mf_SetId(id);
        mf_SetWndId(CFBDDoc::kDispManagerWndId);
    }
    unsigned IsA() const override { return 907; }
};
KAL_IMPLEMENT_SERIAL(TestControlDisplay, CZNTBlockItem, 0)

} // namespace

TEST_F(ProgramFile, TheDisplayManagerTableIsStoredOnceWithItsItems)
{
    kal::platform::registerClass(KAL_CLASS(TestControlDisplay));
    CZNTProgram program = buildProgram(6);
    CFBDDoc& fbd = *program.mp_Fbd;
    for (int id : {12500, 12501})
        fbd.m_BlockItems.SetAt(quint16(id), new TestControlDisplay(id, &fbd));
    ZNTDispManagerTable& table = fbd.mf_GetDispManagerTable();
    table.mC_Settings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    table.mC_Rows.resize(2);
    table.mC_Rows[1].mi_Used = 1;
    table.mC_Rows[1].mi_CDPNum = 2;
    table.mC_Rows[1].mC_Cells[10] = {1, 7, 1};
    // Two views on the main sheet change nothing.
    FakeView first(&fbd), second(&fbd);
    fbd.mf_AddView(&first);
    fbd.mf_AddView(&second);
    const QByteArray saved = contentsOf(program);
    fbd.mf_RemoveView(&first);
    fbd.mf_RemoveView(&second);
    QByteArray settings;
    for (qint32 v : table.mC_Settings)
        settings.append(reinterpret_cast<const char*>(&v), 4);
    const qsizetype at = saved.indexOf(settings);
    ASSERT_GT(at, 4);
    EXPECT_EQ(dwordAt(saved, at - 4), 2); // two control displays
    EXPECT_EQ(saved.indexOf(settings, at + 1), -1);

    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.mp_Fbd->mf_GetDispManagerTable(), table);
    EXPECT_EQ(opened.mp_Fbd->mfi_GetBlockItemCount(CFBDDoc::kDispManagerWndId), 2);

    // A row count the file cannot hold is refused.
    QByteArray damaged = saved;
    const qint32 huge = 900;
    std::memcpy(damaged.data() + at - 4, &huge, 4);
    messages.shown.clear();
    EXPECT_FALSE(CZNTProgramFile::mfC_OpenContents(damaged));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{61728});
}

TEST_F(ProgramFile, SchematicCommentIdsContinueAfterLoading)
{
    CZNTProgram program = buildProgram(0);
    auto* note = new CZNTComment(DocRect(5, 5, 60, 30), program.mp_Hmi.get());
    note->mf_SetId(7);
    note->mf_SetWndId(-1);
    program.mp_Hmi->mf_AddComment(7, note);
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(contentsOf(program));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened.mp_Hmi->mfpC_GetComment(7));
    EXPECT_GT(opened.mp_Hmi->mfi_CreateCommentId(), 7);
    EXPECT_EQ(opened.mp_Hmi->mfi_CreateShapeId(), 1);
}

// An image on the schematic groups drawings the schematic holds. A file
// whose image holds a drawing of its own (stored whole inside the image,
// belonging to nothing) or a comment is damaged: it is refused, and what was
// read of it goes with it.
TEST_F(ProgramFile, AnImageHoldsOnlyDrawingsOfTheSchematic)
{
    enum Member { SchematicRect, RectOfItsOwn, SchematicComment };
    for (Member member : {SchematicRect, RectOfItsOwn, SchematicComment}) {
        SCOPED_TRACE(int(member));
        CZNTProgram program = buildProgram(3);
        CHMIDoc& hmi = *program.mp_Hmi;
        CZNTDrawObj* held = (*hmi.mC_Shapes.begin()).value;
        std::unique_ptr<CZNTRect> stray;
        if (member == RectOfItsOwn) {
            stray = std::make_unique<CZNTRect>(DocRect(70, 10, 90, 40), &hmi);
            held = stray.get();
        } else if (member == SchematicComment) {
            auto* note = new CZNTComment(DocRect(5, 5, 60, 30), &hmi);
            note->mf_SetId(7);
            note->mf_SetWndId(-1);
            hmi.mf_AddComment(7, note);
            held = note;
        }
        auto* group = new CZNTImageGroup;
        group->mC_Members.push_back(held);
        hmi.mC_ImageGroups.SetAt(1, group);
        const QByteArray contents = contentsOf(program);

        CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(contents);
        EXPECT_EQ(bool(opened), member == SchematicRect);
        if (!opened)
            continue;
        ASSERT_EQ(opened.mp_Hmi->mC_ImageGroups.GetCount(), 1);
        const CZNTImageGroup* read = (*opened.mp_Hmi->mC_ImageGroups.begin()).value;
        ASSERT_EQ(read->mC_Members.size(), 1u);
        EXPECT_EQ(read->mC_Members.front(), (*opened.mp_Hmi->mC_Shapes.begin()).value);
    }
}

TEST_F(ProgramFile, TheDiagramSavesThroughTheSchematicAndHitTestsFindItems)
{
    CZNTProgram program = buildProgram(3);
    const QString path = dir.filePath(QStringLiteral("through.kal"));
    ASSERT_TRUE(program.mp_Fbd->OnSaveDocument(path));
    EXPECT_EQ(program.mp_Fbd->mfui_GetTargetPLC(), 3);
    EXPECT_TRUE(QFile::exists(path));

    CHMIDoc& hmi = *program.mp_Hmi;
    CZNTDrawObj* shape = hmi.mfpC_GetShape(0);
    ASSERT_TRUE(shape);
    EXPECT_EQ(hmi.mfpC_HitTest(QPoint(12, 12)), shape);
    EXPECT_EQ(hmi.mfpC_HitTest(QPoint(300, 300)), nullptr);
    hmi.SetModifiedFlag(false);
    hmi.mf_SetBaseRectColor(0x123456);
    EXPECT_EQ(hmi.mfui_GetBaseColor(), 0x123456u);
    EXPECT_TRUE(hmi.IsModified());
}

// The large program of the benchmarks: every object comes back with the same
// record. Map entries that share a bucket swap on every read and write, so
// the bytes repeat every second save, and so do the records of function
// blocks, which hold their sub-sheets' maps.
TEST_F(ProgramFile, LargeProgramRoundTripsWithPeriodTwo)
{
    CZNTProgram program = makeLargeProgram();
    ASSERT_TRUE(program);
    const LargeProgramSize size = sizeOf(program);
    EXPECT_EQ(size.sheets, 100);
    EXPECT_EQ(size.userFunctions, 99);
    std::vector<QByteArray> saved;
    std::vector<CZNTProgram> opened;
    opened.reserve(3);
    CZNTProgram* current = &program;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString path = dir.filePath(QStringLiteral("large%1.kal").arg(round));
        ASSERT_TRUE(current->mp_Hmi->OnSaveDocument(path));
        saved.push_back(contentsOf(*current));
        opened.push_back(CZNTProgramFile::mfC_Open(path));
        ASSERT_TRUE(opened.back());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(differingObjects(opened.back(), program, false), "");
        current = &opened.back();
    }
    EXPECT_EQ(differingObjects(opened[2], opened[0]), "");
    EXPECT_EQ(saved[2], saved[0]);
    EXPECT_EQ(saved[1].size(), saved[0].size());
}

// Each document of an opened program carries its own title, as a new one
// does; the file's name is not part of it.
TEST_F(ProgramFile, AnOpenedProgramsDocumentsKeepTheirTitles)
{
    CZNTProgram program = buildProgram(2);
    const QString path = dir.filePath(QStringLiteral("titled.kal"));
    ASSERT_TRUE(program.mp_Hmi->OnSaveDocument(path));
    CZNTProgram opened = CZNTProgramFile::mfC_Open(path);
    ASSERT_TRUE(opened);
    for (const CZNTProgram* p : {&program, &opened}) {
        EXPECT_EQ(p->mp_Fbd->GetTitle(), kal::platform::LoadString(13132));
        EXPECT_EQ(p->mp_Hmi->GetTitle(), kal::platform::LoadString(13133));
    }
}
