// A program read from the controller without a stored copy is built anew:
// its blocks are placed column by column from the inputs towards the outputs,
// its wires drawn, and its program-wide settings are the controller's.
#include "controllershell.h"

#include "app/commandids.h"
#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/paramdialogs.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/testservices.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/virtualdevice.h"
#include "online/plcreader.h"
#include "online/readplacement.h"
#include "online/relfileinfo.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <QRadioButton>
#include <QPushButton>
#include <QTest>

using namespace kal::testfakes;

namespace {

class ReadOutBuild : public ControllerShell {
protected:
    // Writes the open program to the controller (no relocation copy).
    void writeOpenProgram()
    {
        QStringList notices;
        CollectedNotices collect(shell.mfr_Services(), notices);
        ui.relocation = 0;
        ui.start = 0;
        action(kal::app::cmd::WriteToController)->trigger();
        ASSERT_EQ(notices.size(), 1) << "the write did not succeed: " << messages.ids().size();
    }
    // Reads the controller's program; the automatic build is chosen.
    void readAndBuild()
    {
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        bool asked = false;
        WhenDialogs({{"IDD_1014", [&asked](QDialog* d) {
                          asked = true;
                          auto* automatic = Control<QRadioButton>(d, "IDC_8185");
                          QTest::mouseClick(automatic, Qt::LeftButton, {}, QPoint(8, automatic->height() / 2));
                          QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
                      }}});
        action(kal::app::cmd::ReadFromController)->trigger();
        ASSERT_TRUE(asked);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    // Reads the controller's program expecting its stored copy: no question.
    void readStoredCopy()
    {
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        auto asked = std::make_shared<bool>(false);
        WhenDialog([asked](QDialog* d) {
            *asked = true;
            d->reject();
        });
        action(kal::app::cmd::ReadFromController)->trigger();
        QApplication::processEvents(); // the check is spent before the next read
        ASSERT_FALSE(*asked);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    // Opens the stored copy as a program, lets `edit` change it and saves it.
    void editStoredCopy(const QString& path, const std::function<void(CFBDDoc&)>& edit)
    {
        mf_CloseTestProgram(shell);
        const QString program = QDir(kal::platform::baseDir()).filePath("copy.kal");
        QFile::remove(program);
        ASSERT_TRUE(QFile::copy(path, program));
        ASSERT_TRUE(shell.OpenDocumentFile(program));
        edit(*fbd());
        ASSERT_TRUE(shell.OnFileSave());
        mf_CloseTestProgram(shell);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(program, path));
        QFile::remove(program);
    }
    CZNTBlockItem* block(int id) const { return fbd()->mfpC_GetBlockItem(id); }
    DocRect rectOf(int id) const
    {
        CZNTBlockItem* b = block(id);
        EXPECT_TRUE(b) << "no object " << id;
        return b ? b->mfC_GetRect() : DocRect();
    }
    CFBDWnd* mainSheet() const { return fbd()->mfpC_GetFBDWindow(0); }
    DocRect frame() const { return mainSheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
    CZNTSig* putOutputSignal(unsigned number)
    {
        CFBDDoc& doc = *fbd();
        const int id = doc.mfi_CreateBlockItemsId('O', number);
        CZNTBlockItem* vacant = doc.mfpC_GetBlockItem(id);
        doc.mf_RemoveBlockItem(id);
        delete vacant;
        auto* sig = new CZNTSig(doc.mfpC_GetIoRect('O', number, 0)->mfC_GetRect().TopLeft(), "RELAY COIL", 'O', number,
                                0, 1, &doc);
        sig->mf_SetId(id);
        doc.mf_AddBlockItem(id, sig);
        return sig;
    }
    template <class Gate>
    Gate* gate(unsigned number)
    {
        return AddBlock(*fbd(), new Gate(QPoint(0, 0), number, fbd()), number);
    }
};

constexpr int kBitOut = 0, kBitIn = 2;

TEST_F(ReadOutBuild, BlocksGoInColumnsRightOfTheirSourcesAndUnfedBlocksStartBelow)
{
    CZNTGrid::mb_GridChecked = 0;
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* b1 = gate<CZNTFuncAnd>(1);
    auto* b2 = gate<CZNTFuncOr>(2);
    auto* b3 = gate<CZNTFuncNot>(3);
    auto* b4 = gate<CZNTFuncAnd>(4);
    auto* b5 = gate<CZNTFuncNot>(5);
    CZNTSig* o1 = putOutputSignal(1);
    AddWire(doc, i1, 0, b1, PinOfType(b1, kBitIn));
    AddWire(doc, i1, 0, b2, PinOfType(b2, kBitIn));
    AddWire(doc, b1, PinOfType(b1, kBitOut), b3, PinOfType(b3, kBitIn));
    AddWire(doc, b3, PinOfType(b3, kBitOut), o1, 0);
    AddWire(doc, b4, PinOfType(b4, kBitOut), b5, PinOfType(b5, kBitIn));
    writeOpenProgram();
    readAndBuild();

    const int i1Id = 10001, o1Id = fbd()->mfi_CreateBlockItemsId('O', 1);
    // Signals take their slot, inflated by 15, and the slot knows it holds one.
    for (auto [letter, id] : {std::pair{'I', i1Id}, std::pair{'O', o1Id}}) {
        CZNTFbdIoRect* slot = fbd()->mfpC_GetIoRect(letter, 1, 0);
        EXPECT_EQ(rectOf(id), slot->mfC_GetRect().Inflated(15, 15)) << letter;
        EXPECT_TRUE(slot->mfb_IsIconPresent()) << letter;
    }
    const DocRect in = rectOf(i1Id), r1 = rectOf(1), r2 = rectOf(2), r3 = rectOf(3), r4 = rectOf(4), r5 = rectOf(5);
    // Column 1: both blocks I01 feeds, stacked from I01's top.
    EXPECT_EQ(r1.left, in.right + 15);
    EXPECT_EQ(r2.left, in.right + 15);
    const DocRect upper = r1.top < r2.top ? r1 : r2, lower = r1.top < r2.top ? r2 : r1;
    EXPECT_EQ(upper.top, in.top);
    EXPECT_EQ(lower.top, upper.bottom);
    // Column 2: what B01 feeds, right of it, at the top of the column's
    // first source (which of the two comes first is the implementer's).
    EXPECT_EQ(r3.left, r1.right + 15);
    EXPECT_TRUE(r3.top == r1.top || r3.top == r2.top) << r3.top;
    // B04 has no input wired and nothing feeds it: it starts a group at x 81
    // below everything placed so far; B05 follows it to the right.
    // A new block's rectangle starts at (-15, -15) (icon at 0, 0): it moves
    // by 96 to the right and by the lowest bottom down.
    const int lowest = std::max({frame().top + 70, r1.bottom, r2.bottom, r3.bottom});
    EXPECT_EQ(r4.left, 81);
    EXPECT_EQ(r4.top, lowest - 15);
    EXPECT_EQ(r5.left, r4.right + 15);
    EXPECT_EQ(r5.top, r4.top);
    EXPECT_GE(frame().bottom, r5.bottom);
    // Bit wires are drawn 2 wide.
    for (CZNTConnect* wire : fbd()->mf_GetConnectObjs())
        EXPECT_EQ(wire->mfi_GetWireThickness(), 2);
    EXPECT_EQ(int(fbd()->mf_GetConnectObjs().size()), 5);
}

TEST_F(ReadOutBuild, ABlockPastTheFrameWidensTheSheetAndMovesTheOutputs)
{
    CZNTGrid::mb_GridChecked = 0;
    CFBDDoc& doc = *fbd();
    const DocRect frameBefore = frame();
    const DocRect slotBefore = doc.mfpC_GetIoRect('O', 1, 0)->mfC_GetRect();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    CZNTBlockItem* from = i1;
    for (unsigned n = 1; n <= 6; ++n) { // a chain I01 -> B01 -> ... -> B06 -> O01
        auto* g = gate<CZNTFuncNot>(n);
        AddWire(doc, from, from == i1 ? 0 : PinOfType(from, kBitOut), g, PinOfType(g, kBitIn));
        from = g;
    }
    CZNTSig* o1 = putOutputSignal(1);
    AddWire(doc, from, PinOfType(from, kBitOut), o1, 0);
    for (unsigned n = 7; n <= 10; ++n) { // four more fed by I01 stack down past the frame
        auto* g = gate<CZNTFuncAnd>(n);
        AddWire(doc, i1, 0, g, PinOfType(g, kBitIn));
    }
    writeOpenProgram();
    readAndBuild();

    int rightmost = 0, lowest = 0;
    for (int id = 1; id <= 10; ++id) {
        rightmost = std::max(rightmost, rectOf(id).right);
        lowest = std::max(lowest, rectOf(id).bottom);
    }
    ASSERT_GT(rightmost, frameBefore.right);
    EXPECT_EQ(frame().right, rightmost + 30);
    ASSERT_GT(lowest, frameBefore.bottom);
    EXPECT_EQ(frame().bottom, lowest + 15);
    // The output slot moved right as far as the frame grew, with its signal.
    const DocRect slot = fbd()->mfpC_GetIoRect('O', 1, 0)->mfC_GetRect();
    EXPECT_EQ(slot.left - slotBefore.left, frame().right - frameBefore.right);
    EXPECT_EQ(slot.top, slotBefore.top);
    EXPECT_EQ(rectOf(fbd()->mfi_CreateBlockItemsId('O', 1)), slot.Inflated(15, 15));
}

// Snapping of a placed block's corner: h x R((left - 54) / h) + 39 and
// v x R((top - 42) / v) + 27, the vertical part at least 15 + 27.
TEST_F(ReadOutBuild, PlacedBlocksSnapToTheGrid)
{
    struct Case {
        QPoint in;
        int h, v;
        QPoint out;
    } cases[] = {
        {{200, 44}, 8, 8, {183, 42}},   // R(18.25) = 18; t = 0 gives 15
        {{200, 100}, 8, 8, {183, 83}},  // t = 8 x R(7.25) = 56
        {{58, 51}, 8, 8, {47, 42}},     // R(0.5) = 1; t = 8 is not above 8
        {{84, 57}, 10, 5, {69, 42}},    // R(3) = 3; t = 15 is above 5
        {{84, 250}, 10, 20, {69, 227}}, // t = 20 x R(10.4) = 200
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZNTReadPlacement::mfC_SnapToGrid(c.in, c.h, c.v), c.out) << c.in.x() << "," << c.in.y();

    // The build snaps with the grid on.
    CZNTGrid::mb_GridChecked = 1;
    CZNTGrid::mi_HorzSpace = 8;
    CZNTGrid::mi_VertSpace = 8;
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* b1 = gate<CZNTFuncAnd>(1);
    AddWire(doc, i1, 0, b1, PinOfType(b1, kBitIn));
    writeOpenProgram();
    readAndBuild();
    const DocRect in = rectOf(10001), r1 = rectOf(1);
    const auto round = [](double x) { return int(x + 0.5); };
    const int t = 8 * round((in.top - 42) / 8.0);
    EXPECT_EQ(r1.left, 8 * round((in.right + 15 - 54) / 8.0) + 39);
    EXPECT_EQ(r1.top, (t <= 8 ? 15 : t) + 27);
}

// The program-wide settings of a second-series program come back from the
// controller's header into the built program.
TEST_F(ReadOutBuild, SecondSeriesSettingsComeFromTheController)
{
    const int words[5] = {3, 8, 6, 0, 0}, numbers[5] = {1, 3, 5, 28, 29}; // type 3
    for (int i = 0; i < 5; ++i)
        controller->setWord(numbers[i], words[i]);
    theApp().mi_ControllerSeries = 1;
    ASSERT_TRUE(mfb_NewTestProgram(shell, 3));
    const CZNTSummerTime before = *CZNTDoc::mfpC_GetSummerTime();
    CZNTSummerTime rule;
    rule.mi_Enabled = 1;
    rule.mi_Rule = 4;
    rule.mi_StartMonth = 4;
    rule.mi_StartDay = 2;
    rule.mi_EndMonth = 9;
    rule.mi_EndDay = 3;
    rule.mi_Adjustment = 30;
    rule.mi_ChangeHour = 3;
    CZNTDoc::mf_SetSummerTime(rule);

    CFBDDoc& doc = *fbd();
    doc.mf_SetUserPassword(1234);
    doc.mfpC_GetVirtualDevice()->mf_SetStationNo(5);
    doc.mfpC_GetVirtualDevice()->mf_SetDevice(1);
    doc.mi_LineSelection = 2;
    doc.mw_ComFormat = 0x8030 | 0x0100; // GSM, 7 data bits
    doc.mf_SetGSMInitStr("AT+CX");
    doc.mf_SetGSMDelay(4);
    doc.mC_PinCode = "4321";
    doc.mb_RemoteAccess = 1;
    doc.mb_PinInQuotes = 1;
    doc.mi_GSMModel = 2;
    doc.mi_ModemModel = 1;
    ZNTSmsSettings& sms = doc.mfC_GetSmsSettings();
    sms.mC_MobileNo = "+7(495)12-3";
    sms.mC_Gateway = "5551";
    sms.mC_Dest[0].mC_Phone = "777";
    sms.mC_Dest[1].mC_Phone = "+4912345";
    sms.mC_Dest[1].mi_Gateway = 1;
    sms.mui_ValidVal = 100;
    doc.mb_UseDCF77 = 1;
    doc.mi_AntennaInput = 3;
    doc.md_RadioClockOffset = -2.5;
    doc.mi_TempScale = 1;
    doc.mb_CopyToMemProt = 1;
    doc.mi_RingNumber = 5;
    doc.mi_SMSTimeZone = -3;
    doc.mui_SMSPassword = 4321;
    doc.mi_MenuKeys = 0;
    doc.mi_DisplayLanguage = 6;
    auto* b1 = gate<CZNTFuncAnd>(1);
    (void)b1;
    writeOpenProgram();
    CZNTDoc::mf_SetSummerTime(CZNTSummerTime());
    ui.passwords.push_back(1234);
    readAndBuild();

    CFBDDoc& read = *fbd();
    EXPECT_EQ(read.mfui_GetTargetPLC(), 3);
    EXPECT_EQ(theApp().mi_TargetPLCType.load(), 3);
    EXPECT_EQ(theApp().mi_ControllerSeries.load(), 1);
    const CZNTSummerTime& got = *CZNTDoc::mfpC_GetSummerTime();
    EXPECT_EQ(got.mi_Rule, 4);
    EXPECT_EQ(got.mi_StartMonth, 4);
    EXPECT_EQ(got.mi_StartDay, 2);
    EXPECT_EQ(got.mi_EndMonth, 9);
    EXPECT_EQ(got.mi_EndDay, 3);
    EXPECT_EQ(got.mi_Adjustment, 30);
    EXPECT_EQ(got.mi_ChangeHour, 3);
    EXPECT_EQ(got.mi_Enabled, 1);
    CZNTDoc::mf_SetSummerTime(before);

    EXPECT_EQ(read.mfui_GetUserPassword(), 1234u);
    EXPECT_EQ(read.mfpC_GetVirtualDevice()->mui_GetStationNo(), 5);
    EXPECT_EQ(read.mfpC_GetVirtualDevice()->mui_GetDevice(), 1u);
    EXPECT_EQ(read.mi_LineSelection, 2);
    EXPECT_EQ(read.mw_ComFormat, 0x8130);
    EXPECT_EQ(read.mi_DataBits, 0);
    EXPECT_EQ(read.mfC_GetGSMInitStr(), QByteArray("AT+CX"));
    EXPECT_EQ(read.mfC_GetModemInitStr(), QByteArray("AT+CX"));
    EXPECT_EQ(read.mfi_GetGSMDelay(), 4);
    EXPECT_EQ(read.mfi_GetModemDelay(), 4);
    EXPECT_EQ(read.mb_CustomModemStr, 1);
    EXPECT_EQ(read.mb_CustomGSMStr, 1);
    EXPECT_EQ(read.mi_GSMModel, 0);
    EXPECT_EQ(read.mi_ModemModel, 0);
    EXPECT_EQ(read.mC_PinCode, QByteArray("4321"));
    EXPECT_EQ(int(read.mb_RemoteAccess), 1);
    EXPECT_EQ(read.mb_PinInQuotes, 1);
    const ZNTSmsSettings& got2 = read.mfC_GetSmsSettings();
    EXPECT_EQ(got2.mC_MobileNo, QByteArray("+7(495)12-3"));
    EXPECT_EQ(got2.mC_Gateway, QByteArray("5551"));
    EXPECT_EQ(got2.mC_Dest[0].mC_Phone, QByteArray("777"));
    EXPECT_EQ(got2.mC_Dest[1].mC_Phone, QByteArray("+4912345"));
    EXPECT_EQ(got2.mC_Dest[0].mi_Gateway, 0);
    EXPECT_EQ(got2.mC_Dest[1].mi_Gateway, 1);
    EXPECT_EQ(got2.mui_ValidVal, 100u);
    EXPECT_EQ(read.mb_UseDCF77, 1);
    EXPECT_EQ(read.mi_AntennaInput, 3);
    EXPECT_EQ(read.md_RadioClockOffset, -2.5);
    EXPECT_EQ(read.mi_TempScale, 1);
    EXPECT_EQ(read.mb_CopyToMemProt, 1);
    EXPECT_EQ(read.mi_RingNumber, 5);
    EXPECT_EQ(read.mi_SMSTimeZone, -3);
    EXPECT_EQ(read.mui_SMSPassword, 4321);
    EXPECT_EQ(read.mi_MenuKeys, 0);
    EXPECT_EQ(read.mi_DisplayLanguage, 6);
}

// Header bytes as another program may have left them: the communication
// kind follows bits 4-5 of the format word, a GSM number field longer than
// 15 reads as empty.
TEST_F(ReadOutBuild, HeaderFieldsDecideKindAndNumbers)
{
    const int words[5] = {3, 8, 6, 0, 0}, numbers[5] = {1, 3, 5, 28, 29};
    for (int i = 0; i < 5; ++i)
        controller->setWord(numbers[i], words[i]);
    theApp().mi_ControllerSeries = 1;
    ASSERT_TRUE(mfb_NewTestProgram(shell, 3));
    fbd()->mfC_GetSmsSettings().mC_MobileNo = "12345";
    fbd()->mfC_GetSmsSettings().mC_Gateway = "678  ";
    gate<CZNTFuncAnd>(1);
    writeOpenProgram();
    struct Case {
        std::uint8_t formatLow;
        int kind;
    } cases[] = {{0x00, 0}, {0x10, 3}, {0x20, 1}, {0x30, 2}};
    for (const Case& c : cases) {
        controller->setMemory(0x7D, QByteArray(1, char(c.formatLow)));
        controller->setMemory(0x89, QByteArray(1, char(16))); // first number: length 16
        readAndBuild();
        EXPECT_EQ(fbd()->mi_LineSelection, c.kind) << int(c.formatLow);
        EXPECT_EQ(fbd()->mfC_GetSmsSettings().mC_MobileNo, QByteArray());
        EXPECT_EQ(fbd()->mfC_GetSmsSettings().mC_Gateway, QByteArray("678"));
    }
}

// Second series: analog inputs that feed a word input show the kind of
// input the controller was set up for, word wires are 4 wide, and the link
// tables bind the blocks and values they name.
TEST_F(ReadOutBuild, AnalogInputsAndLinkBindingsComeBack)
{
    const int words[5] = {3, 8, 6, 0, 0}, numbers[5] = {1, 3, 5, 28, 29};
    for (int i = 0; i < 5; ++i)
        controller->setWord(numbers[i], words[i]);
    theApp().mi_ControllerSeries = 1;
    ASSERT_TRUE(mfb_NewTestProgram(shell, 3));
    CFBDDoc& doc = *fbd();
    doc.mfpC_GetVirtualDevice()->mf_SetDevice(1);
    doc.mi_TempScale = 1;
    const char* icons[] = {"ANALOG INPUT PT100", "ANALOG INPUT TC", "ANALOG INPUT"};
    for (unsigned n = 1; n <= 3; ++n) {
        CZNTSig* in = PutInputSignal(doc, n, icons[n - 1]);
        auto* cmp = AddBlock(doc, new CZNTFuncCompare(QPoint(0, 0), n, &doc), n);
        *cmp->mfps_GetInputA() = {'I', int(n), 0};
        *cmp->mfs_GetInputA() = {'I', int(n), 0};
        AddWire(doc, in, 0, cmp, PinOfType(cmp, 3));
    }
    auto* andGate = gate<CZNTFuncAnd>(4);
    CZNTVirtualDevice& links = *doc.mfpC_GetVirtualDevice();
    andGate->mf_SetBitLinkBound(1);
    andGate->mf_SetBitLinkSlot(3);
    links.mf_RemoveDevice(4);
    links.mf_GetBoundBits().SetAt(4, andGate);
    auto* sum = AddBlock(doc, new CZNTFuncAddition(QPoint(0, 0), 5, &doc), 5);
    ASSERT_FALSE(sum->mfC_GetParamInfo().isEmpty());
    const int valueNo = sum->mfC_GetParamInfo()[0].mi_ValueNo;
    sum->mf_SetValueLinkFlag(0, 1);
    sum->mf_SetValueLinkDevice(0, 7);
    links.mf_RemoveDevice(5);
    links.mf_GetBoundWords().SetAt(5, sum);
    writeOpenProgram();
    ui.passwords.clear();
    readAndBuild();

    CFBDDoc& read = *fbd();
    const char* expected[] = {"ANALOG INPUT PT100", "ANALOG INPUT TC", "ANALOG INPUT DC"};
    for (unsigned n = 1; n <= 3; ++n)
        EXPECT_EQ(read.mfpC_GetBlockItem(10000 + int(n))->mfC_GetIconName(), QByteArray(expected[n - 1])) << n;
    EXPECT_EQ(read.mi_TempScale, 1);
    for (CZNTConnect* wire : read.mf_GetConnectObjs())
        EXPECT_EQ(wire->mfi_GetWireThickness(), 4);
    EXPECT_EQ(int(read.mf_GetConnectObjs().size()), 3);

    CZNTVirtualDevice& got = *read.mfpC_GetVirtualDevice();
    CZNTBlockItem* b4 = read.mfpC_GetBlockItem(4);
    ASSERT_TRUE(b4);
    EXPECT_EQ(b4->mfb_GetBitLinkBound(), 1);
    EXPECT_EQ(b4->mfi_GetBitLinkSlot(), 3);
    EXPECT_TRUE(got.mf_GetBoundBits().Contains(4));
    EXPECT_FALSE(got.mf_GetCandidateBits().Contains(4));
    CZNTBlockItem* b5 = read.mfpC_GetBlockItem(5);
    ASSERT_TRUE(b5);
    const _paramInfo& value = b5->mfC_GetParamInfo()[0];
    EXPECT_EQ(value.mi_ValueNo, valueNo);
    EXPECT_EQ(value.mi_LinkFlag, 1);
    EXPECT_EQ(value.mi_LinkDevice, 7);
    EXPECT_TRUE(got.mf_GetBoundWords().Contains(5));
}

// A program written with its relocation copy comes back as drawn, with the
// controller's parameters and settings; a copy that no longer has the same
// blocks and wires is not taken.
TEST_F(ReadOutBuild, AStoredCopyComesBackAsDrawnWithTheControllersValues)
{
    CZNTGrid::mb_GridChecked = 0;
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* delay = AddBlock(doc, new CZNTFuncDelay(QPoint(300, 200), 1, &doc), 1);
    ZNTBlockParams params = delay->mf_GetParams();
    params.values[0] = 5;
    delay->mf_SetParams(params);
    delay->mf_SetComment("pump");
    AddWire(doc, i1, 0, delay, PinOfType(delay, kBitIn));
    const DocRect drawn = delay->mfC_GetRect();
    doc.mi_ModemModel = 2;
    doc.mi_GSMModel = 1;
    {
        QStringList notices;
        CollectedNotices collect(shell.mfr_Services(), notices);
        ui.relocation = 1;
        action(kal::app::cmd::WriteToController)->trigger();
        ASSERT_EQ(notices.size(), 1);
    }
    quint8 stamp[6];
    doc.mf_GetTimeStamp(stamp);
    const QString copy = CZNTRelFileInfo().mfC_Folder() + "/" + RelocationName(stamp);
    editStoredCopy(copy, [](CFBDDoc& d) {
        auto* b = dynamic_cast<CZNTFuncDelay*>(d.mfpC_GetBlockItem(1));
        ASSERT_TRUE(b);
        ZNTBlockParams p = b->mf_GetParams();
        p.values[0] = 9;
        b->mf_SetParams(p);
        d.SetModifiedFlag(true);
    });
    controller->setMemory(0x34, QByteArray(1, char(7))); // power-on delay
    ASSERT_TRUE(mfb_NewTestProgram(shell, 0));
    readStoredCopy();

    auto* read = dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetRect(), drawn);
    EXPECT_EQ(read->mfC_GetComment(), QByteArray("pump"));
    EXPECT_EQ(read->mf_GetParams().values[0], 5);
    EXPECT_EQ(fbd()->mfi_GetModemDelay(), 7);
    EXPECT_EQ(fbd()->mfi_GetGSMDelay(), 7);
    EXPECT_EQ(fbd()->mi_ModemModel, 2); // same (empty) texts: the models stay
    EXPECT_EQ(fbd()->mi_GSMModel, 1);
    EXPECT_EQ(fbd()->mb_CustomModemStr, 1);
    EXPECT_EQ(fbd()->mb_CustomGSMStr, 1);
    EXPECT_FALSE(fbd()->mfb_IsGeneratingCode());

    // Another block in the copy: the copy is not the controller's program.
    editStoredCopy(copy, [](CFBDDoc& d) {
        AddBlock(d, new CZNTFuncAnd(QPoint(0, 0), 2, &d), 2);
        d.SetModifiedFlag(true);
    });
    ASSERT_TRUE(mfb_NewTestProgram(shell, 0));
    readAndBuild();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(2));
    EXPECT_EQ(rectOf(1).left, rectOf(10001).right + 15);
}

// What the decode gives that the editor cannot take: a wire between pins
// that cannot be joined is dropped; a record of no known kind is left out
// with its wires (13206 once), the rest of the program is built.
TEST_F(ReadOutBuild, WhatTheEditorCannotTakeIsLeftOut)
{
    CZNTGrid::mb_GridChecked = 0;
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* b1 = gate<CZNTFuncAnd>(1);
    auto* b2 = gate<CZNTFuncNot>(2);
    auto* b3 = AddBlock(doc, new CZNTFuncCompare(QPoint(0, 0), 3, &doc), 3);
    AddWire(doc, i1, 0, b1, PinOfType(b1, kBitIn));
    AddWire(doc, b1, PinOfType(b1, kBitOut), b2, PinOfType(b2, kBitIn));
    const int wordIn = PinOfType(b3, 3);
    writeOpenProgram();

    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC("COM1", &ui), 1);
    CMidConnect* toB2 = nullptr;
    for (const auto& entry : reader.mfr_GetMidWires())
        if (entry.value->mi_ToBlockId == 2)
            toB2 = entry.value;
    ASSERT_TRUE(toB2);
    toB2->mi_ToBlockId = 3; // a bit output on a word input
    toB2->mui_ToNumber = 3;
    toB2->mi_ToPin = wordIn;
    auto* unknown = new CMidUnknown(50, 'B', 50, 0, nullptr);
    reader.mfr_GetMidBlocks().SetAt(50, unknown);
    ASSERT_TRUE(mfb_NewTestProgram(shell, 0));
    reader.mp_Doc = fbd();
    messages.clear();
    reader.mfi_BuildDocument();
    reader.mfr_GetMidBlocks().RemoveKey(50);
    delete unknown;

    EXPECT_EQ(messages.ids(), QList<unsigned>{13206});
    for (int id : {1, 2, 3})
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem(id)) << id;
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(50));
    EXPECT_EQ(int(fbd()->mf_GetConnectObjs().size()), 1);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(3)->mfpC_GetPinObj(wordIn)->mfi_GetRawWireId(), -1);
    CZNTBlockItem* r1 = fbd()->mfpC_GetBlockItem(1);
    EXPECT_EQ(r1->mfpC_GetPinObj(PinOfType(r1, kBitOut))->mfi_GetRawWireId(), -1);
}

} // namespace
