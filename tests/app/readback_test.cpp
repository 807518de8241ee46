// Controller > Write, then Controller > Read on the main window: the program
// comes back as it was drawn when its relocation copy is kept, and is built
// and placed anew without it.
#include "readbackshell.h"
#include "seriesfollow.h"

#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/readcommand.h"
#include "common/modaldialogs.h"
#include "common/savereopen.h"
#include "common/scripteddialogs.h"
#include "linkbox/portmap.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "editor/wordinputs.h"
#include "common/fbdwiring.h"
#include "common/testshell.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "blocks/display/calendardlg.h"
#include "online/onlineuiimpl.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <set>

using namespace kal::app;

namespace {

class ReadBack : public ReadBackShell {
protected:

    // I01 -> delay B001 (12 s on-delay) -> O01, drawn at (300, 200), written.
    void writeProgram()
    {
        auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
        delay->mf_SetParams({{12, 0, 3}, {}});
        kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
        kal::testfakes::AddWire(*fbd(), delay, delay->mfi_GetNoOfPins() - 1, fbd()->mfpC_GetBlockItem('O', 1), 0);
        drawnAt = delay->mfC_GetRect();
        action(cmd::WriteToController)->trigger();
        ASSERT_EQ(ui.optionAsks, 1);
        fbd()->SetModifiedFlag(false);
        shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    }
    CZNTFuncDelay* readDelay() const { return dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem('B', 1)); }
    // Controller > Write, and the drawing's copy forgotten: a read builds the program anew.
    void writeWithoutTheCopy()
    {
        action(cmd::WriteToController)->trigger();
        ASSERT_EQ(ui.optionAsks, 1) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
        fbd()->SetModifiedFlag(false);
        shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
        QDir(kal::platform::relDir()).removeRecursively();
    }

    DocRect drawnAt;
    int calendarYear = 2030;
};

} // namespace

TEST_F(ReadBack, WithTheCopyTheDrawingComesBackAsWritten)
{
    writeProgram();
    shell.OnFileClose();
    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen()) << messages.ids().size();
    EXPECT_TRUE(shown.isEmpty()) << "no choice asked: the copy matched";
    CZNTFuncDelay* delay = readDelay();
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->mfC_GetRect(), drawnAt) << "where it was drawn";
    EXPECT_EQ(delay->mfui_GetOnDelay(), 12u);
    EXPECT_TRUE(fbd()->GetPathName().isEmpty()) << "saving asks for a name: the copy stays in the rel folder";
    EXPECT_TRUE(messages.ids().isEmpty());
}

// Configuration shows the device behind the chosen COM port; a device typed
// there carries the write and the read that follow, and a device that is not
// there is named in the message.
TEST_F(ReadBack, TheDeviceChosenForAPortCarriesTheWriteAndTheRead)
{
    using kal::testfakes::Control;
    kal::link::SetPortSettingLookup({}); // the settings themselves
    struct Restore {
        ~Restore() { kal::link::SavePortDevicePath(4, {}); }
    } restore;
    const auto configure = [this](const QString& device) {
        QString shown;
        kal::testfakes::WhenDialogs({{QStringLiteral("IDD_2027"), [&](QDialog* d) {
                                          auto* ports = Control<QComboBox>(d, "IDC_8545");
                                          ports->setCurrentIndex(4);
                                          Q_EMIT ports->activated(4);
                                          auto* devices = Control<QComboBox>(d, "IDC_PORTDEVICE");
                                          shown = devices->currentText();
                                          devices->lineEdit()->selectAll();
                                          QTest::keyClicks(devices->lineEdit(), device);
                                          QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
                                      }}});
        action(cmd::ComConfig)->trigger();
        return shown;
    };
    EXPECT_EQ(configure(controller->devicePath()), QStringLiteral("/dev/ttyUSB0")) << "COM5 opens its default";
    EXPECT_EQ(kal::link::PortNameDevicePath(QStringLiteral("COM5")), controller->devicePath());
    EXPECT_EQ(QByteArray(shell.mfpC_MainFrame()->mfpc_GetCommPort()), QByteArray("COM5"));

    writeProgram();
    shell.OnFileClose();
    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(readDelay()) << "read back through COM5";
    EXPECT_EQ(readDelay()->mfui_GetOnDelay(), 12u);
    EXPECT_TRUE(messages.ids().isEmpty());

    const QString missing = QStringLiteral("/dev/kal-no-such-device");
    EXPECT_EQ(configure(missing), controller->devicePath()) << "the dialog shows the device chosen before";
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    shell.OnFileClose();
    action(cmd::ReadFromController)->trigger();
    ASSERT_EQ(messages.ids(), QList<unsigned>{13103});
    EXPECT_EQ(messages.last().argument, QStringLiteral("COM5: ") + missing);
}

namespace {

// What the write's progress window showed on the screen: the bar's value at
// every paint of the bar, and the window's text.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    std::set<int> painted;
    QString label;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* bar = qobject_cast<QProgressBar*>(o);
        if (e->type() != QEvent::Paint || !bar || bar->window()->objectName() != QLatin1String("TransferProgress"))
            return false;
        painted.insert(bar->value());
        if (auto* text = bar->window()->findChild<QLabel*>())
            label = text->text();
        return false;
    }
};

} // namespace

// The real progress window: shown and painted at once, with its text, and
// its bar moves with the frames while the program goes out.
TEST_F(ReadBack, TheWriteProgressIsPaintedAndMovesWhileTheProgramGoesOut)
{
    CZNTOnlineUiImpl windows(shell.mfpC_MainFrame());
    shell.mfr_Services().mp_OnlineUi = &windows;
    ProgressWatch watch;
    auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
    kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
    controller->clearLog();
    action(cmd::WriteToController)->trigger();
    shell.mfr_Services().mp_OnlineUi = &ui;
    EXPECT_GE(controller->frames().size(), 4u) << "the program went out";
    EXPECT_GE(watch.painted.size(), 2u) << "painted at the start and again as frames went";
    EXPECT_FALSE(watch.label.isEmpty());
    EXPECT_FALSE(shell.mfpC_MainFrame()->findChild<QProgressDialog*>(QStringLiteral("TransferProgress")))
        << "gone when the write ended";
}

TEST_F(ReadBack, WithoutTheCopyTheAutomaticBuildPlacesTheBlocks)
{
    writeProgram();
    QDir(kal::platform::relDir()).removeRecursively();
    action(cmd::ReadFromController)->trigger();
    EXPECT_EQ(shown, QStringList{"IDD_1014"});
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    CZNTFuncDelay* delay = readDelay();
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->mfui_GetOnDelay(), 12u);
    const DocRect in = fbd()->mfpC_GetBlockItem('I', 1)->mfC_GetRect();
    EXPECT_GT(delay->mfC_GetRect().left, in.right + 15) << "right of I01, past the channel of its wire";
    EXPECT_EQ(delay->mfC_GetRect().top, in.top);
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 2) << "both wires came back";
}

// A type-3 program: I01 a PT100 input wired into a compare block's A as the
// editor wires it, the compare's output driving Q01. Read back without the
// drawing's copy, the compare comes back with its operator and constant,
// wired to I01, and I01 shows its PT100 picture again.
TEST_F(ReadBack, APT100InputIntoACompareComesBackOnTheSecondSeries)
{
    newSecondSeriesProgram();
    CZNTSig* pt100 = kal::testfakes::PutInputSignal(*fbd(), 1, "ANALOG INPUT PT100");
    auto* compare = kal::testfakes::AddBlock(*fbd(), new CZNTFuncCompare(QPoint(300, 200), 1, fbd()), 1);
    compare->mf_SetOperator(1);
    compare->mfps_GetInputB()->mi_Value = 250;
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), pt100, 0, compare, 1), true, nullptr);
    kal::testfakes::AddWire(*fbd(), compare, compare->mfi_GetNoOfPins() - 1, fbd()->mfpC_GetBlockItem('O', 1), 0);
    ASSERT_EQ(compare->mfps_GetInputA()->mi_SourceType, 'I') << "the wire told the word input its source";
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    auto* got = dynamic_cast<CZNTFuncCompare*>(fbd()->mfpC_GetBlockItem('B', 1));
    ASSERT_TRUE(got) << "the compare block came back";
    EXPECT_EQ(got->mfui_GetOperator(), 1u);
    EXPECT_EQ(got->mfps_GetInputB()->mi_Value, 250);
    EXPECT_EQ(got->mfps_GetInputA()->mi_SourceType, 'I');
    EXPECT_EQ(got->mfps_GetInputA()->mi_SourceNo, 1);
    CZNTBlockItem* input = fbd()->mfpC_GetBlockItem('I', 1);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->mfC_GetIconName(), QByteArray("ANALOG INPUT PT100"));
    EXPECT_FALSE(got->mfpC_GetPinObj(1)->mfb_IsPinVacant()) << "A is wired";
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 2) << "both wires came back";
}

// Unwired thermocouple and PT100 inputs on I01 and I02 have no record, but
// the program's header keeps their kinds: read back without the drawing's
// copy, both slots show their sensors again, so the controller verifies as
// holding the program read from it.
TEST_F(ReadBack, UnwiredTemperatureInputsComeBackFromTheHeader)
{
    newSecondSeriesProgram();
    kal::testfakes::PutInputSignal(*fbd(), 1, "ANALOG INPUT TC");
    kal::testfakes::PutInputSignal(*fbd(), 2, "ANALOG INPUT PT100");
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen()) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
    const QByteArray icons[] = {"ANALOG INPUT TC", "ANALOG INPUT PT100"};
    for (unsigned n = 1; n <= 2; ++n) {
        CZNTBlockItem* input = fbd()->mfpC_GetBlockItem('I', n);
        ASSERT_TRUE(input) << n;
        EXPECT_EQ(input->mfC_GetIconName(), icons[n - 1]) << n;
        EXPECT_TRUE(fbd()->mfpC_GetFbdWnd(0)->mfpC_GetIoRect('I', n)->mfb_IsIconPresent()) << n;
        EXPECT_EQ(input->mfC_GetRect(), fbd()->mfpC_GetFbdWnd(0)->mfpC_GetIoRect('I', n)->mfC_GetRect().Inflated(15, 15));
    }
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem('I', 3)->mfb_IsVacantSig()) << "an empty input stays empty";
    messages.clear();
    action(cmd::VerifyController)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13181}) << "the controller holds the program read from it";
}

// The controller keeps no text for a date or a time display: a program built
// from what was read shows the date and the time patterns in their LCD cells.
TEST_F(ReadBack, DisplaysOfTheDateAndTheTimeShowTheirPatternsAgain)
{
    newSecondSeriesProgram();
    shell.mfpC_MainFrame()->mf_SetDateFormat(0);
    const struct {
        unsigned option;
        const char* pattern;
    } displays[] = {{1, "yyyy/mm/dd"}, {2, "hh:mm"}};
    for (unsigned n = 1; n <= 2; ++n) {
        auto* display = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 150 * int(n)), n, fbd()), n);
        display->mf_SetTextDisplayParams(0, 1, n, n == 1 ? 10 : 5, 0, displays[n - 1].pattern, 0, 0, 0,
                                         displays[n - 1].option, 0, true);
    }
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    for (unsigned n = 1; n <= 2; ++n) {
        auto* display = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', n));
        ASSERT_TRUE(display) << n;
        EXPECT_EQ(display->mfui_GetTextDateTimeOpt(), displays[n - 1].option);
        EXPECT_EQ(display->mfC_GetText(), QByteArray(displays[n - 1].pattern));
    }
}

// A controller whose program puts a display off the screen or gives it a
// field wider than a row (a damaged image) is not read: the user is told its
// contents are not understood, and no program is built that saving would
// keep and opening refuse. At the screen's edges the read program is saved
// and opened again.
TEST_F(ReadBack, ADisplayOffTheScreenIsNotReadAndOneAtItsEdgesSavesAndOpens)
{
    newSecondSeriesProgram();
    auto* display = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 150), 1, fbd()), 1);
    display->mf_SetTextDisplayParams(0, 1, 1, 2, 2, "AB", 0, 0, 0, 0, 0, true);
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());
    // The display's record in the controller's program: records follow the
    // 256-byte header, each giving its length in its third byte.
    const QByteArray header = controller->memory(0, 256);
    const int records = quint8(header[4]) | quint8(header[5]) << 8;
    int at = 256, record = -1;
    for (int r = 0; r < records && record < 0; ++r) {
        const QByteArray head = controller->memory(at, 4);
        if (quint8(head[3]) == 34)
            record = at;
        at += quint8(head[2]);
    }
    ASSERT_GT(record, 0);

    const struct {
        const char* what;
        int column, row, field;
        bool read;
    } cases[] = {{"column 100", 100, 1, 2, false}, {"column 0, row 0", 0, 0, 2, false}, {"row 20", 1, 20, 2, false},
                 {"field 64", 1, 1, 64, false},   {"a field past its row's end", 12, 4, 2, false},
                 {"the screen's edges", 12, 4, 1, true}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        controller->setMemory(record + 10, QByteArray(1, char(c.column)) + char(c.row));
        controller->setMemory(record + 14, QByteArray(1, char(c.field)));
        action(cmd::ReadFromController)->trigger();
        if (!c.read) {
            EXPECT_EQ(messages.ids(), QList<unsigned>{13206});
            EXPECT_FALSE(shell.mfb_IsProgramOpen());
            continue;
        }
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        EXPECT_TRUE(messages.ids().isEmpty());
        ASSERT_TRUE(SaveCloseAndReopen(shell, dir.path() + QStringLiteral("/read.kal")));
        const auto* reopened = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', 1));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->mfui_GetPositionX(), 12u);
        EXPECT_EQ(reopened->mfui_GetPositionY(), 4u);
        EXPECT_EQ(reopened->mfui_GetPositionL(), 1u);
        EXPECT_EQ(reopened->mfC_GetText(), QByteArray("AB"));
    }
}

TEST_F(ReadBack, AProgramFileThatDoesNotMatchIsRefusedAndTheBuildFollows)
{
    QTemporaryDir dir;
    const QString other = dir.path() + "/other.kal";
    ASSERT_TRUE(SaveAs(shell, other)); // an empty program
    writeProgram();
    QDir(kal::platform::relDir()).removeRecursively();
    answer = [](QDialog& d) {
        d.findChild<QRadioButton*>("IDC_8186")->setChecked(true);
        d.accept();
        return int(QDialog::Accepted);
    };
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [&](const QString&) { return other; };
    action(cmd::ReadFromController)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13182});
    ASSERT_TRUE(readDelay()) << "the automatic build followed";
    EXPECT_TRUE(fbd()->GetPathName().isEmpty());
}

TEST_F(ReadBack, TheClockDialogWritesOnEnterAndTheControllerRefusesYear2054)
{
    // The calendar takes the day as the test names it: the controller, not
    // the calendar, is to refuse 2054.
    kal::testfakes::ScriptedDialogs calendar;
    calendar.always = [this](QDialog& d) {
        ASSERT_EQ(d.objectName(), "IDD_2032");
        auto& picked = static_cast<CZNTCalendarDlg&>(d);
        picked.mi_Year = calendarYear;
        picked.mi_Month = 6;
        picked.mi_Day = 15;
        picked.done(QDialog::Accepted);
    };
    answer = [](QDialog& d) {
        d.show();
        QTest::mouseClick(d.findChild<QPushButton*>("IDC_8185"), Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Return); // the default button writes
        return d.result();
    };
    for (int year : {2054, 2030}) {
        SCOPED_TRACE(year);
        calendarYear = year;
        messages.clear();
        action(cmd::OptCurrentTime)->trigger();
        EXPECT_EQ(shown.last(), "IDD_1008");
        EXPECT_EQ(messages.ids(), year == 2054 ? QList<unsigned>{13140} : QList<unsigned>{})
            << (messages.shown().empty() ? QString() : messages.last().text).toStdString();
    }
    EXPECT_EQ(fbd()->mfC_GetCurrentTime().date(), QDate(2030, 6, 15)) << "kept only after the written clock";
}

// Options > Radio clock on a second-series program: "write to the
// controller" patches the program the controller holds and keeps the
// settings; a running controller refuses, and the settings stay as before.
TEST_F(ReadBack, TheRadioClockIsWrittenIntoTheStoredProgram)
{
    controller->setType(3);
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    AnswerControllerType(shell, 3);
    shell.OnFileNew();
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 3u);
    action(cmd::WriteToController)->trigger();
    ASSERT_TRUE(messages.shown().empty()) << messages.last().stringId;
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        controller->setWord(8, running ? 2 : 0);
        messages.clear();
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_TRUE(d && d->objectName() == "IDD_2094");
            d->findChild<QCheckBox*>("IDC_8582")->setChecked(true);
            d->findChild<QComboBox*>("IDC_8488")->setCurrentIndex(2);
            d->findChild<QLineEdit*>("IDC_8011")->setText("2.5");
            d->findChild<QPushButton*>("IDC_8193")->click();
        });
        action(cmd::OptRadioClock)->trigger();
        if (!running) {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(controller->memory(218, 3), QByteArray("\x03\x01\x05", 3));
            EXPECT_EQ(fbd()->mb_UseDCF77, 1);
            EXPECT_EQ(fbd()->mi_AntennaInput, 2);
            EXPECT_EQ(fbd()->md_RadioClockOffset, 2.5);
            fbd()->mb_UseDCF77 = 0;
            fbd()->mi_AntennaInput = 0;
            fbd()->md_RadioClockOffset = 0;
        } else {
            EXPECT_EQ(messages.ids(), QList<unsigned>{13201});
            EXPECT_EQ(fbd()->mb_UseDCF77, 0);
            EXPECT_EQ(fbd()->md_RadioClockOffset, 0.0);
        }
    }
    controller->setWord(8, 0);
}

TEST_F(OnlineTest, AStoredProgramLaidOutForTheOtherExpansionDirectionDoesNotFit)
{
    // A controller with expansion inputs holding a program that uses one.
    controller->setType(3);
    controller->setWord(28, 4);
    const int writtenType = 4;
    {
        CZNTProgram written = CZNTProgramFile::mfC_NewProgram(nullptr, writtenType);
        ASSERT_TRUE(written);
        CFBDDoc& fbd = *written.mp_Fbd;
        CZNTBlockItem* expansion = nullptr;
        for (CZNTFbdIoRect* slot : fbd.mfpC_GetFbdWnd(0)->mf_GetIoRectList())
            if (slot->mfui_GetLetter() == 'J' && !expansion)
                expansion = slot->mfpC_GetItem();
        ASSERT_TRUE(expansion) << "the type has expansion input slots";
        auto* delay = kal::testfakes::AddBlock(fbd, new CZNTFuncDelay(QPoint(300, 200), 1, &fbd), 1);
        kal::testfakes::AddWire(fbd, expansion, 0, delay, 0);
        kal::testfakes::AddWire(fbd, delay, delay->mfi_GetNoOfPins() - 1, fbd.mfpC_GetBlockItem('O', 1), 0);
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd.mfi_ControllerType());
        ASSERT_EQ(access.mfi_WriteToPLC(&fbd), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
        written.mf_Close();
    }
    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui, writtenType), 1);
    int inputs = 0, outputs = 0;
    reader.mf_GetExpansionIO(inputs, outputs);
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(outputs, 0);
    const std::pair<int, bool> stored[] = {{4, true}, {3, true}, {5, false}}; // type, fits
    for (const auto& [type, fits] : stored) {
        CZNTProgram copy = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        ASSERT_TRUE(copy);
        EXPECT_EQ(CZNTReadCommand::mfb_ExpansionFits(reader, *copy.mp_Fbd), fits) << "stored type " << type;
        copy.mf_Close();
    }
    reader.mf_FreeMiddleCode();
}

// Display blocks of the second series read back without the drawing's copy:
// each kind of item takes the settings the controller keeps for it, and the
// program's display passwords come back as four digits.
TEST_F(ReadBack, DisplayItemsTakeTheirSettingsBackByKind)
{
    newSecondSeriesProgram();
    auto add = [this](unsigned n) {
        return kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 120 * int(n)), n, fbd()), n);
    };
    // Texts: flicker and scroll.
    add(1)->mf_SetTextDisplayParams(0, 2, 1, 3, 3, "ABCDEF", 1, 7, 10, 0, 0, false);
    add(2)->mf_SetTextDisplayParams(0, 1, 2, 4, 4, "WXYZ", 2, 10, 5, 0, 0, true);
    // Date with the special key and a protection level; time without the key.
    add(3)->mf_SetTextDisplayParams(0, 1, 3, 10, 10, "yyyy/mm/dd", 0, 10, 10, 1, 2, true);
    add(4)->mf_SetTextDisplayParams(0, 1, 4, 5, 5, "hh:mm", 0, 10, 10, 2, 3, false);
    // An analog input shown as a bar graph, and a gain's value shown divided.
    // (Blocks are numbered as the palette numbers them: a block's number is its object id.)
    CZNTFuncDisplay* bar = add(5);
    CZNTFuncDisplay* divided = add(6);
    CZNTSig* in1 = kal::testfakes::PutInputSignal(*fbd(), 1, "ANALOG INPUT DC");
    CZNTSig* in2 = kal::testfakes::PutInputSignal(*fbd(), 2, "ANALOG INPUT DC");
    auto* gain = kal::testfakes::AddBlock(*fbd(), new CZNTFuncGain(QPoint(150, 700), 7, fbd()), 7);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), in2, 0, gain, kal::testfakes::PinOfType(gain, PIN_WORD_IN)), true, nullptr);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), in1, 0, bar, 1), true, nullptr);
    const int gainOut = kal::testfakes::PinOfType(gain, PIN_WORD_OUT);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), gain, gainOut, divided, 1), true, nullptr);
    ASSERT_TRUE(bar->mfb_IsWired() && divided->mfb_IsWired());
    const int barKind = bar->mfps_GetWordInput()->mi_Value;
    const int dividedKind = divided->mfps_GetWordInput()->mi_Value;
    bar->mf_SetValueDisplayParams(barKind, 3, 1, bar->mfC_GetText(), false, true, 1, 10, 500, 6, 0, 1);
    divided->mf_SetValueDisplayParams(dividedKind, 2, 2, divided->mfC_GetText(), true, false, 100, 1, 1, 1, 3, 1);
    // A time switch's second row shown with the special key and level 1.
    CZNTFuncDisplay* setTime = add(8);
    auto* clock = kal::testfakes::AddBlock(*fbd(), new CZNTFuncRTC(QPoint(150, 900), 9, fbd()), 9);
    ZNTRtcRows rows;
    for (int hour : {7, 19}) {
        rows.push_back(std::make_unique<CZNTrtcRowInfo>());
        rows.back()->m_nHour = hour;
        rows.back()->m_nWeekDay.fill(1);
    }
    clock->mf_SetRows(rows);
    clock->mf_RegisterRowValues();
    const int clockOut = kal::testfakes::PinOfType(clock, PIN_WORD_OUT);
    ASSERT_GE(clockOut, 0);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), clock, clockOut, setTime, 1), true, nullptr);
    setTime->mf_SetValueDisplayParams(46, 1, 3, setTime->mfC_GetText(), true, false, 1, 1, 1, 1, 1, 2);
    fbd()->mf_SetDisplayPassword(1, "0007");
    fbd()->mf_SetDisplayPassword(2, "");
    fbd()->mf_SetDisplayPassword(3, "1234");
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());
    messages.clear();
    action(cmd::VerifyController)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13181}) << "the controller holds the program just written";
    fbd()->mf_SetDisplayPassword(1, "9999");

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen()) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
    auto got = [this](unsigned n) { return dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', n)); };
    for (unsigned n = 1; n <= 6; ++n)
        ASSERT_TRUE(got(n)) << n;
    EXPECT_EQ(got(1)->mfC_GetText(), QByteArray("ABCDEF"));
    EXPECT_EQ(got(1)->mfui_GetPositionL(), 3u);
    EXPECT_EQ(got(1)->mfui_GetFixedFlickerScrollOpt(), 1u);
    EXPECT_EQ(got(1)->mfui_GetFlickerVal(), 7u);
    EXPECT_EQ(got(2)->mfui_GetFixedFlickerScrollOpt(), 2u);
    EXPECT_EQ(got(2)->mfui_GetScrollVal(), 5u);
    EXPECT_EQ(got(2)->mfui_GetPositionY(), 2u);
    EXPECT_EQ(got(3)->mfui_GetTextDateTimeOpt(), 1u);
    EXPECT_EQ(got(3)->mfui_GetPositionL(), 10u);
    EXPECT_TRUE(got(3)->mfb_GetCheckOption1());
    EXPECT_EQ(got(3)->mfui_GetSLevel(), 2u);
    EXPECT_EQ(got(4)->mfui_GetTextDateTimeOpt(), 2u);
    EXPECT_EQ(got(4)->mfui_GetPositionL(), 5u);
    EXPECT_FALSE(got(4)->mfb_GetCheckOption1());
    for (unsigned n = 1; n <= 4; ++n)
        EXPECT_FALSE(got(n)->mfb_IsWired()) << n;
    // The bar graph keeps its range and length; the divided value its ratio and level.
    EXPECT_TRUE(got(5)->mfb_IsWired());
    EXPECT_EQ(got(5)->mfps_GetWordInput()->mi_SourceType, 'I');
    EXPECT_EQ(got(5)->mfps_GetWordInput()->mi_Value, barKind);
    EXPECT_TRUE(got(5)->mfb_GetCheckOption2());
    EXPECT_EQ(got(5)->mfui_GetGminVal(), 10);
    EXPECT_EQ(got(5)->mfui_GetGmaxVal(), 500);
    EXPECT_EQ(got(5)->mfui_GetPositionLG(), 6u);
    EXPECT_EQ(got(5)->mfui_GetPositionX(), 3u);
    EXPECT_TRUE(got(6)->mfb_IsWired());
    EXPECT_EQ(got(6)->mfps_GetWordInput()->mi_SourceType, 'B');
    EXPECT_EQ(got(6)->mfps_GetWordInput()->mi_SourceNo, 7);
    EXPECT_EQ(got(6)->mfps_GetWordInput()->mi_Value, dividedKind);
    EXPECT_FALSE(got(6)->mfb_GetCheckOption2());
    EXPECT_EQ(got(6)->mfui_GetRatio(), 100u);
    EXPECT_TRUE(got(6)->mfb_GetCheckOption1());
    EXPECT_EQ(got(6)->mfui_GetSLevel(), 3u);
    auto* rowShown = got(8);
    ASSERT_TRUE(rowShown);
    EXPECT_EQ(rowShown->mfps_GetWordInput()->mi_SourceNo, 9);
    EXPECT_EQ(rowShown->mfps_GetWordInput()->mi_Value, 46);
    EXPECT_EQ(rowShown->mfui_GetStime(), 2u);
    EXPECT_EQ(rowShown->mfui_GetSLevel(), 1u);
    EXPECT_TRUE(rowShown->mfb_GetCheckOption1());
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(1), QByteArray("0007"));
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(2), QByteArray());
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(3), QByteArray("1234"));
}

// The first series keeps a display's text, special-key option, ratio (of a
// gain's value) and user option.
TEST_F(ReadBack, AFirstSeriesDisplayKeepsItsOptionAndRatio)
{
    auto* shown = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 150), 1, fbd()), 1);
    auto* text = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(300, 300), 2, fbd()), 2);
    auto* gain = kal::testfakes::AddBlock(*fbd(), new CZNTFuncGain(QPoint(150, 450), 3, fbd()), 3);
    CZNTSig* in1 = kal::testfakes::PutInputSignal(*fbd(), 1, "ANALOG INPUT DC");
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), in1, 0, gain, kal::testfakes::PinOfType(gain, PIN_WORD_IN)), true, nullptr);
    const int gainOut = kal::testfakes::PinOfType(gain, PIN_WORD_OUT);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), gain, gainOut, shown, 1), true, nullptr);
    const int kind = shown->mfps_GetWordInput()->mi_Value;
    shown->mf_SetDisplayParams(kind, 2, 3, shown->mfC_GetText(), false, 10, 0);
    text->mf_SetDisplayParams(0, 1, 1, "HELLO", false, 1, 0);
    ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen()) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
    auto* v = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', 1));
    auto* t = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', 2));
    ASSERT_TRUE(v && t);
    EXPECT_EQ(v->mfps_GetWordInput()->mi_SourceType, 'B');
    EXPECT_EQ(v->mfps_GetWordInput()->mi_SourceNo, 3);
    EXPECT_EQ(v->mfps_GetWordInput()->mi_Value, kind);
    EXPECT_FALSE(v->mfb_GetOption());
    EXPECT_EQ(v->mfui_GetRatio(), 10u);
    EXPECT_EQ(v->mfui_GetPositionX(), 2u);
    EXPECT_EQ(v->mfui_GetPositionY(), 3u);
    EXPECT_EQ(t->mfC_GetText(), QByteArray("HELLO"));
    EXPECT_FALSE(t->mfb_GetOption());
}

// A program read from a controller of the other series than the program in
// front brings its own series' palettes and menus, whether it comes back as
// its kept copy (opened) or is built anew (a new program of the read type).
TEST_F(ReadBack, AProgramOfTheOtherSeriesBringsItsOwnPalettesAndMenus)
{
    struct Case {
        int controllerType, frontType;
        bool keepCopy;
    };
    kal::testfakes::WriteLibraryOfBothSeries();
    // The fake controller starts as a first-series one and is made a
    // second-series one for the last two cases.
    for (const Case& c : {Case{0, 3, false}, Case{0, 3, true}, Case{3, 0, false}, Case{3, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "controller type " << c.controllerType << ", program in front of type "
                                          << c.frontType << (c.keepCopy ? ", copy kept" : ", no copy"));
        if (c.controllerType == 3) {
            newSecondSeriesProgram();
        } else {
            shell.mfpC_Program()->mfpC_FbdDoc()->SetModifiedFlag(false);
            shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
            ASSERT_TRUE(NewTestProgram(shell, 0));
        }
        ui.optionAsks = 0;
        if (c.keepCopy) {
            action(cmd::WriteToController)->trigger();
            fbd()->SetModifiedFlag(false);
            shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
        } else {
            ASSERT_NO_FATAL_FAILURE(writeWithoutTheCopy());
        }
        ASSERT_TRUE(NewTestProgram(shell, c.frontType));
        bool enabled = false;
        kal::testfakes::PagedThrough(*shell.mfpC_MainFrame(), cmd::SelectFunc, ZNTPaletteBar::Function, enabled);

        action(cmd::ReadFromController)->trigger();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        kal::testfakes::ExpectFrameFollowsType(*shell.mfpC_MainFrame(), c.controllerType);
        fbd()->SetModifiedFlag(false);
        shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    }
    QDir(theApp().userFuncDir()).removeRecursively();
}
