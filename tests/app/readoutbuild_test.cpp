// A program read from the controller: built anew without its stored copy
// (blocks placed column by column from the inputs towards the outputs, its
// wires drawn, its settings the controller's), or its stored copy reopened
// with the controller's values.
#include "controllershell.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/layoutprogressdlg.h"
#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/paramdialogs.h"
#include "common/drawnwires.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/randomprogram.h"
#include "common/seedcount.h"
#include "common/testservices.h"
#include "editor/zntview.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/sig.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "routing/netrouting.h"
#include "online/relfileinfo.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <QRadioButton>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <climits>
#include <random>
#include <set>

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
        ASSERT_EQ(notices.size(), 1) << "the write did not succeed: " << testing::PrintToString(messages.ids());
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
        CloseTestProgram(shell);
        const QString program = QDir(kal::platform::baseDir()).filePath("copy.kal");
        QFile::remove(program);
        ASSERT_TRUE(QFile::copy(path, program));
        ASSERT_TRUE(shell.OpenDocumentFile(program));
        edit(*fbd());
        ASSERT_TRUE(shell.OnFileSave());
        CloseTestProgram(shell);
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
    CZNTSig* putOutputSignal(unsigned number) { return PutOutputSignal(*fbd(), number, "RELAY COIL"); }
    // Every wire joins its own pins, none seems joined to another output's,
    // and the drawing is still the controller's program.
    void expectDrawnCleanAndVerified()
    {
        for (const auto& e : fbd()->mf_GetConnectItemsMap())
            expectJoinsItsPins(*fbd(), *e.value);
        expectNoFalseConnection(*fbd());
        CZNTPLCAccess access("COM1", &ui, fbd()->mfi_ControllerType());
        EXPECT_EQ(access.mfi_VerifyForMonitor(fbd()), 1);
    }
    // The program of `seed`, of `fewest` to `most` blocks, written to a
    // controller of the series and read back without its stored drawing.
    // The seed picks the controller type, every type of the series in turn,
    // and the grid, on for odd seeds.
    void readBackRandomProgram(int series, int seed, int fewest, int most)
    {
        const int type = series == 0 ? seed % 3 : 3 + seed % 7;
        SCOPED_TRACE(testing::Message() << "controller type " << type);
        programGrid().mb_GridChecked = seed % 2;
        controller->setType(type);
        if (series == 0) { // stopped, as the fixture starts it, of the type's size
            const int inputs = controller->word(3), outputs = controller->word(5);
            controller->setStoppedFirstSeries();
            controller->setWord(3, inputs);
            controller->setWord(5, outputs);
        }
        CloseTestProgram(shell);
        ASSERT_TRUE(NewTestProgram(shell, type));
        ASSERT_EQ(fbd()->mfi_Series(), series);
        std::mt19937 random{unsigned(seed)};
        BuildRandomProgram(*fbd(), random, fewest + int(random() % unsigned(most - fewest + 1)));
        ASSERT_NO_FATAL_FAILURE(writeOpenProgram());
        ASSERT_NO_FATAL_FAILURE(readAndBuild());
        expectDrawnCleanAndVerified();
    }
    template <class Gate>
    Gate* gate(unsigned number)
    {
        return AddBlock(*fbd(), new Gate(QPoint(0, 0), number, fbd()), number);
    }
};

constexpr int kBitOut = 0, kWordOut = 1, kBitIn = 2, kWordIn = 3;

// The window of a long layout, as the main window shows it.
QDialog* layoutProgressOf(const QWidget* frame) { return frame->findChild<QDialog*>(QStringLiteral("LayoutProgress")); }

// Counts the paint events of the main window and what it holds while the
// window of a long layout is up.
class PaintsDuringLayout : public QObject {
public:
    explicit PaintsDuringLayout(QWidget* frame) : mp_Frame(frame) { qApp->installEventFilter(this); }
    ~PaintsDuringLayout() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == mp_Frame && layoutProgressOf(mp_Frame))
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget* mp_Frame;
};

// A block placed past the frame widens the sheet past its right edge; the
// output slots and their signals move with the frame and keep a channel
// for their wires, and a column that reaches below it lowers the frame's
// bottom to its bottom + 15.
TEST_F(ReadOutBuild, ABlockPastTheFrameWidensTheSheetAndMovesTheOutputs)
{
    programGrid().mb_GridChecked = 0;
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
    EXPECT_GE(frame().right, rightmost + 30);
    ASSERT_GT(lowest, frameBefore.bottom);
    EXPECT_EQ(frame().bottom, lowest + 15);
    // The output slot moved right as far as the frame grew, with its signal.
    const DocRect slot = fbd()->mfpC_GetIoRect('O', 1, 0)->mfC_GetRect();
    EXPECT_EQ(slot.left - slotBefore.left, frame().right - frameBefore.right);
    EXPECT_GE(slot.left, rightmost + 30) << "a channel for the wire to the output";
    EXPECT_EQ(slot.top, slotBefore.top);
    EXPECT_EQ(rectOf(fbd()->mfi_CreateBlockItemsId('O', 1)), slot.Inflated(15, 15));
    // The window scrolls to all of the sheet as built.
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(view);
    EXPECT_GE(view->mfC_GetScrollSize().width(), frame().right);
    EXPECT_GE(view->mfC_GetScrollSize().height(), frame().bottom);
}

// A program built anew is drawn with its wires: each runs in straight runs
// from its output pin, or from a wire of that pin it branches off, to its
// input pin, with the width of what it carries; the program is still the
// controller's. Both series, with and without the grid.
TEST_F(ReadOutBuild, EveryWireIsDrawnBetweenItsPins)
{
    const int gridBefore = programGrid().mb_GridChecked;
    struct Case {
        int series;
        int grid;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        programGrid().mb_GridChecked = c.grid;
        if (c.series == 1) {
            controller->setType(3);
            CloseTestProgram(shell);
            ASSERT_TRUE(NewTestProgram(shell, 3));
        }
        CFBDDoc& doc = *fbd();
        CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
        auto* both = gate<CZNTFuncAnd>(1);
        auto* inverted = gate<CZNTFuncNot>(2);
        auto* sum = AddBlock(doc, new CZNTFuncAddition(QPoint(0, 0), 3, &doc), 3);
        auto* compare = AddBlock(doc, new CZNTFuncCompare(QPoint(0, 0), 4, &doc), 4);
        AddWire(doc, i1, 0, both, PinOfType(both, kBitIn, 0)); // I01 three times: two branches
        AddWire(doc, i1, 0, both, PinOfType(both, kBitIn, 1));
        AddWire(doc, i1, 0, inverted, PinOfType(inverted, kBitIn));
        AddWire(doc, sum, PinOfType(sum, kWordOut), compare, PinOfType(compare, kWordIn));
        compare->mf_WireConnected(PinOfType(compare, kWordIn));
        AddWire(doc, compare, PinOfType(compare, kBitOut), both, PinOfType(both, kBitIn, 2));
        AddWire(doc, both, PinOfType(both, kBitOut), putOutputSignal(1), 0);
        AddWire(doc, inverted, PinOfType(inverted, kBitOut), putOutputSignal(2), 0);
        writeOpenProgram();
        readAndBuild();

        CFBDDoc& read = *fbd();
        ASSERT_EQ(read.mf_GetConnectItemsMap().GetCount(), 7);
        int branches = 0;
        for (const auto& e : read.mf_GetConnectItemsMap()) {
            const CZNTConnect* wire = e.value;
            SCOPED_TRACE(wire->mfi_GetId());
            expectJoinsItsPins(read, *wire);
            branches += wire->mfi_GetParentWireId() != -1;
            CZNTBlockItem* from = read.mfpC_GetBlockItem(wire->mfi_GetFromId());
            ASSERT_TRUE(from);
            const bool bit = from->mfpC_GetPinObj(wire->mfi_GetFromPinNum())->mfb_IsBitPin();
            EXPECT_EQ(wire->mfi_GetWireThickness(), bit ? 2 : 4);
        }
        EXPECT_EQ(branches, 2);
        CZNTPLCAccess access("COM1", &ui, read.mfi_ControllerType());
        EXPECT_EQ(access.mfi_VerifyForMonitor(&read), 1);
    }
    programGrid().mb_GridChecked = gridBefore;
}


// A program read back without its stored drawing shows no connection it
// does not have: random programs of 1 to 64 blocks on every controller type
// of both series, with and without the grid, each still the controller's
// program. Each seed makes one program, so a seed that fails can be told
// apart; 152, 639 and 910 once needed their wires laid in another order.
TEST_F(ReadOutBuild, RandomProgramsShowOnlyTheirOwnConnections)
{
    const std::vector<int> seeds = DrawingSeedList(3, {152, 639, 910});
    for (int series : {0, 1})
        for (int seed : seeds) {
            SCOPED_TRACE(testing::Message() << "series " << series << ", seed " << seed);
            ASSERT_NO_FATAL_FAILURE(readBackRandomProgram(series, seed, 1, 64));
        }
}

// Large programs, 150 to 200 blocks, fit only the second series: every type
// of it in turn.
TEST_F(ReadOutBuild, LargeRandomProgramsShowOnlyTheirOwnConnections)
{
    for (int seed : DrawingSeedList(1, {})) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ASSERT_NO_FATAL_FAILURE(readBackRandomProgram(1, seed, 150, 200));
    }
}

// The largest program a user can read back, 200 blocks on the second
// series: its wires find clean ways only after several rounds.
TEST_F(ReadOutBuild, TheLargestProgramShowsOnlyItsOwnConnections)
{
    controller->setType(3);
    ASSERT_TRUE(NewTestProgram(shell, 3));
    std::mt19937 random{1};
    BuildRandomProgram(*fbd(), random, 200);
    writeOpenProgram();
    readAndBuild();
    int blocks = 0;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        blocks += e.value && e.value->mfui_GetDeviceLetter() == 'B';
    ASSERT_EQ(blocks, 200);
    expectDrawnCleanAndVerified();
}

// A read-back whose layout takes more than half a second shows its
// progress over the main window, and the main window goes on painting; a
// quicker one shows nothing. The progress window's clock moves on by the
// case's tick each time it is read, and the main window asks to be painted
// again meanwhile, as when it is uncovered.
TEST_F(ReadOutBuild, ALongLayoutShowsItsProgressAndTheWindowPaints)
{
    controller->setType(3);
    ASSERT_TRUE(NewTestProgram(shell, 3));
    std::mt19937 random{11};
    BuildRandomProgram(*fbd(), random, 30);
    writeOpenProgram();
    QWidget* frame = shell.mfpC_MainFrame();
    ASSERT_TRUE(frame->isVisible());
    CZNTLayoutProgress* const shown = shell.mfr_Services().mp_LayoutProgress;
    for (qint64 tick : {100, 0}) {
        SCOPED_TRACE(tick);
        qint64 now = 0;
        int seen = 0, mostDone = 0;
        PaintsDuringLayout paints(frame);
        CZNTLayoutProgressDlg progress(frame, [&] {
            now += tick;
            if (QDialog* dialog = layoutProgressOf(frame)) {
                seen += dialog->isVisible();
                if (auto* bar = dialog->findChild<QProgressBar*>())
                    mostDone = std::max(mostDone, bar->value());
                frame->update();
            }
            return now;
        });
        shell.mfr_Services().mp_LayoutProgress = &progress;
        readAndBuild();
        shell.mfr_Services().mp_LayoutProgress = shown;
        if (tick > 0) {
            EXPECT_GT(seen, 1) << "shown through the layout";
            EXPECT_GT(mostDone, 0) << "its bar advanced";
            EXPECT_GT(paints.count, 0);
        } else {
            EXPECT_EQ(seen, 0);
        }
        EXPECT_FALSE(layoutProgressOf(frame)) << "gone when the drawing is laid out";
        expectDrawnCleanAndVerified();
    }
}

// Header bytes as another program may have left them: the communication
// kind follows bits 4-5 of the format word, a GSM number field longer than
// 15 reads as empty.
// Free signals placed from the palette on the sheet come back on their own
// side: an unwired push button and DC input are inputs again, though the
// controller keeps them as the records of free signals nothing drives, and
// a free lamp a block drives is an output.
TEST_F(ReadOutBuild, FreeSignalsComeBackOnTheirOwnSide)
{
    ASSERT_NO_FATAL_FAILURE(newSecondSeriesProgram());
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(view);
    view->viewport()->resize(1000, 700);
    const auto place = [&](int paletteId, QPoint at) -> CZNTBlockItem* {
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        shell.mfpC_MainFrame()->mf_OnCommand(paletteId);
        view->mf_DocToClient(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    };
    const QPoint corner = frame().TopLeft();
    CZNTBlockItem* button = place(20208, corner + QPoint(150, 60));
    CZNTBlockItem* dc = place(20201, corner + QPoint(150, 140));
    CZNTBlockItem* lamp = place(20102, corner + QPoint(300, 220));
    ASSERT_TRUE(button);
    ASSERT_TRUE(dc);
    ASSERT_TRUE(lamp);
    for (CZNTBlockItem* sig : {button, dc, lamp})
        ASSERT_EQ(sig->mfui_GetDeviceLetter(), unsigned('B'));
    auto* driver = gate<CZNTFuncNot>(10);
    AddWire(*fbd(), driver, PinOfType(driver, kBitOut), lamp, 0);
    const int buttonId = button->mfi_GetId(), dcId = dc->mfi_GetId(), lampId = lamp->mfi_GetId();

    ASSERT_NO_FATAL_FAILURE(writeOpenProgram());
    ASSERT_NO_FATAL_FAILURE(readAndBuild());

    for (const int id : {buttonId, dcId}) {
        auto* sig = dynamic_cast<CZNTSig*>(block(id));
        ASSERT_TRUE(sig) << id;
        EXPECT_TRUE(sig->mfb_IsInputSignal()) << id;
        EXPECT_EQ(sig->mfC_GetIconName(), "INPUT S") << id;
    }
    auto* driven = dynamic_cast<CZNTSig*>(block(lampId));
    ASSERT_TRUE(driven);
    EXPECT_TRUE(driven->mfb_IsOutputSignal());
    EXPECT_EQ(driven->mfC_GetIconName(), "OUTPUT S");
    expectDrawnCleanAndVerified();
}

TEST_F(ReadOutBuild, HeaderFieldsDecideKindAndNumbers)
{
    controller->setType(3);
    ASSERT_TRUE(NewTestProgram(shell, 3));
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

// A program written with its relocation copy comes back as drawn, with the
// controller's parameters and settings; a copy that no longer has the same
// blocks and wires is not taken.
TEST_F(ReadOutBuild, AStoredCopyComesBackAsDrawnWithTheControllersValues)
{
    programGrid().mb_GridChecked = 0;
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
    ASSERT_TRUE(NewTestProgram(shell, 0));
    readStoredCopy();

    auto* read = dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetRect(), drawn);
    EXPECT_EQ(read->mfC_GetComment(), QByteArray("pump"));
    EXPECT_EQ(read->mf_GetParams().values[0], 5);
    // The program was written for a modem: the controller's command and
    // delay are the modem's; the GSM settings stay as the copy has them.
    EXPECT_EQ(fbd()->mfi_GetModemDelay(), 7);
    EXPECT_EQ(fbd()->mfi_GetGSMDelay(), 0);
    EXPECT_EQ(fbd()->mi_ModemModel, 2); // same (empty) text: the model stays
    EXPECT_EQ(fbd()->mi_GSMModel, 1);
    EXPECT_EQ(fbd()->mb_CustomModemStr, 1);
    EXPECT_FALSE(fbd()->mfb_IsGeneratingCode());

    // Another block in the copy: the copy is not the controller's program.
    editStoredCopy(copy, [](CFBDDoc& d) {
        AddBlock(d, new CZNTFuncAnd(QPoint(0, 0), 2, &d), 2);
        d.SetModifiedFlag(true);
    });
    ASSERT_TRUE(NewTestProgram(shell, 0));
    readAndBuild();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(2));
    EXPECT_GT(rectOf(1).left, rectOf(10001).right + 15);
}

// What the decode gives that the editor cannot take: a wire between pins
// that cannot be joined is dropped; a record of no known kind is left out
// with its wires (13206 once), the rest of the program is built.
TEST_F(ReadOutBuild, WhatTheEditorCannotTakeIsLeftOut)
{
    programGrid().mb_GridChecked = 0;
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
    ASSERT_EQ(reader.mfi_ReadFromPLC("COM1", &ui, fbd()->mfi_ControllerType()), 1);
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
    ASSERT_TRUE(NewTestProgram(shell, 0));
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
