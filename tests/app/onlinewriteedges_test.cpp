// Online writes at their edges: a port that will not open, a lost answer,
// the simulated controller and a monitored one without the model check, a
// telephone line that is not ready, the line speed without a modem, and the
// clock and date-format dialogs' own texts and help topics.
#include "controllershell.h"

#include "../linkbox/scriptedsimulator.h"
#include "common/blockclicks.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/testservices.h"
#include "common/userinput.h"

#include "app/appservices.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/onlinechange.h"
#include "editor/fbdview.h"
#include "online/errormessages.h"
#include "online/onlinelink.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using kal::testfakes::Control;
using kal::testfakes::WhenDialog;

// The message ids the link error `code` shows.
QList<unsigned> idsOfLinkErrorForEdges(int code)
{
    // A recorder of its own for this one call, so the returned list holds just what `code` shows.
    // Tests compare against it instead of writing out the message ids.
    kal::testfakes::ScriptedMessages own;
    ShowCommError(code);
    return own.ids();
}

// A simulated controller that keeps what it was sent and answers the
// date-format write as told.
class RecordingSimulatorForEdges : public ScriptedSimulator {
public:
    // Flattens the six clock words and the date format into one row, so a test compares a whole
    // write at once: 2020-05-06 07:08:09 with format 1 is kept as {2020, 5, 6, 7, 8, 9, 1}.
    int SimSetRTC(int, const std::uint16_t* clock, int dateFormat) override
    {
        clocks.push_back({clock[0], clock[1], clock[2], clock[3], clock[4], clock[5], dateFormat});
        return 0;
    }
    int SimSetRTCFormat(int, int dateFormat) override
    {
        // The format is kept before the answer is given, so a refused write is recorded too.
        formats.push_back(dateFormat);
        return formatResult;
    }
    int SimSetWordDevices(int, const tagPLCDev* devices, const int* values, int count) override
    {
        // One row per device as {letter, number, value}. The casts are needed because brace
        // initialisation of a vector of int does not allow narrowing.
        for (int i = 0; i < count; ++i)
            words.push_back({int(devices[i].letter), int(devices[i].number), values[i]});
        return 0;
    }
    std::vector<std::vector<int>> clocks, words;
    std::vector<int> formats;
    int formatResult = 0;
};

// A simulated controller whose client slots are all taken.
class NoSlotSimulatorForEdges : public ScriptedSimulator {
public:
    // The open fails before any read or write can be tried, so a test with this simulator sees the
    // message of the open itself.
    int SimOpen() override { return -1; }
};

// Runs the write commands through their real menu actions and dialogs. The helpers return the
// dialog's result, and the tests then compare the stored time, the date format, the messages and
// the frames the fake controller received.
class OnlineWriteEdges : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        // The starting time and format 1 are what a failed write must leave behind; `timeBefore`
        // repeats this same time, so the two must be changed together.
        fbd()->mf_SetCurrentTime(2020, 5, 6, 7, 8, 9);
        shell.mfpC_MainFrame()->mf_SetDateFormat(1);
    }
    void TearDown() override
    {
        // Both modes are cleared and the telephone line function is put back while the shell still
        // exists; the base TearDown comes last.
        RunStateOf(shell).mf_SetSimulating(0);
        RunStateOf(shell).mf_SetMonitoring(0);
        if (mfn_LineBefore)
            link().mfn_ConnectPhoneLine = *mfn_LineBefore;
        ControllerShell::TearDown();
    }
    // The cast is to a reference, so a service of another type throws std::bad_cast here instead
    // of handing on a null pointer.
    CZNTOnlineLink& link() { return dynamic_cast<CZNTOnlineLink&>(*shell.mfr_Services().mp_OnlineLink); }
    void replaceLine(std::function<bool()> line)
    {
        // Only the first replacement saves the function found. A second call would otherwise save
        // the test's own function, and TearDown would put that back.
        if (!mfn_LineBefore)
            mfn_LineBefore = link().mfn_ConnectPhoneLine;
        link().mfn_ConnectPhoneLine = std::move(line);
    }
    // The clock command with Enter pressed in its dialog; the dialog's result.
    int clockByEnter()
    {
        // Stays -1 if the dialog never finishes, which is neither Rejected (0) nor Accepted (1),
        // so a command that opens no dialog fails the comparison.
        int result = -1;
        // The handler is set before the command is triggered, because the trigger returns only
        // after the dialog has closed. This also keeps the captured local `result` alive for as
        // long as the handler needs it.
        WhenDialog([&](QDialog* d) {
            QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
            QTest::keyClick(Control<QWidget>(d, "IDC_8186"), Qt::Key_Return);
            // A write that did not go through can leave the dialog open. Rejecting it lets the
            // trigger return, and the result is then Rejected.
            if (d->isVisible())
                d->reject();
        });
        action(kal::app::cmd::OptCurrentTime)->trigger();
        return result;
    }
    // The date-format command: `radio` clicked, then "OK and write".
    int dateFormatWritten(const char* radio)
    {
        int result = -1;
        WhenDialog([&](QDialog* d) {
            QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
            auto* r = Control<QRadioButton>(d, radio);
            kal::testfakes::Click(r);
            // IDC_8420 is the button that also writes to the controller; plain IDOK is a different
            // button, so pressing that one would not exercise the write.
            QTest::mouseClick(Control<QAbstractButton>(d, "IDC_8420"), Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        action(kal::app::cmd::OptDateFormat)->trigger();
        return result;
    }
    void clickOn(CZNTBlockItem* block)
    {
        // The click goes to the view inside the first program frame, the way a user forces an
        // input, and not straight to the link.
        kal::testfakes::ClickBlock(qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()), block);
    }
    QDateTime storedTime() const { return fbd()->mfC_GetCurrentTime(); }
    static QDateTime timeBefore() { return QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)); }

    // Empty until `replaceLine` is first used. The optional tells "never replaced" apart from
    // "replaced, and the function found was itself empty".
    std::optional<std::function<bool()>> mfn_LineBefore;
};

TEST_F(OnlineWriteEdges, PortThatWillNotOpenIsToldOnceAndNothingIsWritten)
{
    // COM1 still leads to the fake controller while COM9 leads to a path that does not exist. If a
    // write fell back to COM1, it would show up in the controller's frames at the end.
    const QString path = controller->devicePath();
    kal::link::SetPortSettingLookup([path](const QString& key) {
        if (key == QLatin1String("Ports/COM1"))
            return path;
        return key == QLatin1String("Ports/COM9") ? QStringLiteral("/nonexistent/kal-edges-tty") : QString();
    });
    shell.mfpC_MainFrame()->mf_SetCommPort("COM9");

    // The result is Rejected, one message has been shown and the program's time has not moved: the
    // new time is taken over only after a successful write.
    EXPECT_EQ(clockByEnter(), int(QDialog::Rejected));
    EXPECT_EQ(messages.ids().size(), 1);
    EXPECT_EQ(storedTime(), timeBefore());

    // A block's device write in a running mode: the one message of the open.
    messages.clear();
    RunStateOf(shell).mf_SetMonitoring(1);
    CZNTSig* sig = kal::testfakes::PutInputSignal(*fbd(), 3, "INPUT");
    // This call goes to the service directly, with no dialog. A non-zero result reports the
    // failure to the caller, and the message count shows that the open has told the user once and
    // the write adds nothing.
    EXPECT_NE(shell.mfr_Services().mp_Online->mfi_WriteOwnDevice(sig, 1), 0);
    EXPECT_EQ(messages.ids().size(), 1);
    EXPECT_TRUE(controller->frames().empty());
}

// A link that cannot open says why: its own open code, not the link's
// stored error (none yet), whichever write asked for it.
TEST_F(OnlineWriteEdges, ALinkThatCannotOpenShowsTheOpensOwnError)
{
    kal::link::SetPortSettingLookup([](const QString& key) {
        return key == QLatin1String("Ports/COM9") ? QStringLiteral("/nonexistent/kal-edges-tty") : QString();
    });
    shell.mfpC_MainFrame()->mf_SetCommPort("COM9");
    NoSlotSimulatorForEdges noSlot;
    // Installed for both modes, but it matters only when simulating; with monitoring on, the write
    // goes to the port and meets the missing device instead.
    InstalledSimulator installed(noSlot);
    CZNTSig* sig = kal::testfakes::PutInputSignal(*fbd(), 3, "INPUT");
    auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 120), 1, fbd()), 1);

    struct Write {
        const char* what;
        std::function<void()> run;
    };
    // The same five writes run in both modes. They reach the link by different routes: two through
    // dialogs, one through a click on a block and two through the online-change functions. All
    // must end in the same single message.
    const std::vector<Write> writes = {
        {"clock", [&] { clockByEnter(); }},
        {"date format", [&] { dateFormatWritten("IDC_8187"); }},
        {"forced input", [&] { clickOn(sig); }},
        {"parameters", [&] { kal::logic::ChangeParamInCntr(delay); }},
        {"current value", [&] { kal::logic::ChangeCurValInCntr(delay, 1, 5); }},
    };
    struct Mode {
        int simulating;
        unsigned shown; // a missing port's device, a simulator without a free slot
    };
    // Ten runs in all. Not simulating, every write shows 13103, from the port; simulating, every
    // write shows 13208, from the simulator without a free slot.
    for (const Mode mode : {Mode{0, 13103}, Mode{1, 13208}})
        for (const Write& w : writes) {
            RunStateOf(shell).mf_SetSimulating(mode.simulating);
            // Forcing and online changes need a running mode; the clock and
            // date format are written in either.
            RunStateOf(shell).mf_SetMonitoring(mode.simulating ? 0 : 1);
            // Cleared before each run so that the comparison below proves exactly one message for
            // this write, not a sum over earlier ones.
            messages.clear();
            w.run();
            EXPECT_EQ(messages.ids(), QList<unsigned>{mode.shown}) << w.what << " simulating " << mode.simulating;
            // Both modes are switched off after each write, so the next one starts from the same
            // state whatever the last one did.
            RunStateOf(shell).mf_SetSimulating(0);
            RunStateOf(shell).mf_SetMonitoring(0);
        }
    // Checked once after the ten runs: neither the clock nor the date-format writes among them may
    // have changed what the program keeps.
    EXPECT_EQ(storedTime(), timeBefore());
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_GetDateFormat(), 1);
}

TEST_F(OnlineWriteEdges, LostAnswerShowsTheLinkErrorOnce)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    CZNTSig* sig = kal::testfakes::PutInputSignal(*fbd(), 3, "INPUT");
    // The port opens here, unlike in the tests above, so the failure arises later, while waiting
    // for the controller's answer.
    controller->queueFault(FakeController::Fault::Drop, 20);
    EXPECT_NE(shell.mfr_Services().mp_Online->mfi_WriteOwnDevice(sig, 1), 0);
    // Comparing the whole list checks two things: the error shown is that of link code 768, and it
    // is shown no more often than one call of ShowCommError shows it.
    EXPECT_EQ(messages.ids(), idsOfLinkErrorForEdges(768));

}

TEST_F(OnlineWriteEdges, SimulationTakesClockFormatAndWordsWithoutLineOrModelCheck)
{
    // Declared before `installed`, so it is destroyed after it and the simulator outlives its
    // installation.
    RecordingSimulatorForEdges sim;
    InstalledSimulator installed(sim);
    int lineAsked = 0;
    // Counts the question and then answers "not ready". If simulation did ask for the line, the
    // write would be refused as well as counted.
    replaceLine([&] { return ++lineAsked, false; });
    // A second-series program: a model check would refuse the first-series controller.
    fbd()->mf_SetTargetPLC(3);
    RunStateOf(shell).mf_SetSimulating(1);

    QStringList notices;
    CollectedNotices collect(shell.mfr_Services(), notices);
    EXPECT_EQ(clockByEnter(), int(QDialog::Accepted));
    ASSERT_EQ(sim.clocks.size(), 1u);
    // The six clock words are the time from SetUp, and the last value is the date format set
    // there, 1. The clock write thus carries the current format along.
    EXPECT_EQ(sim.clocks[0], (std::vector<int>{2020, 5, 6, 7, 8, 9, 1}));
    // IDC_8187 is the "mm/dd/yyyy" choice, which is format 2. The simulator must receive 2, and
    // the main frame takes over the same value once the write succeeds.
    EXPECT_EQ(dateFormatWritten("IDC_8187"), int(QDialog::Accepted));
    EXPECT_EQ(sim.formats, std::vector<int>{2});
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_GetDateFormat(), 2);
    EXPECT_EQ(lineAsked, 0);
    EXPECT_TRUE(controller->frames().empty());
    EXPECT_TRUE(messages.ids().isEmpty());

    // A word device gets the value whole.
    CZNTSig* sig = kal::testfakes::PutInputSignal(*fbd(), 4, "ANALOG INPUT DC");
    unsigned letter = 0, number = 0;
    // The device's letter and number are read from the signal and not written out, so the check
    // holds whatever address the block was given.
    sig->mf_GetDeviceInfo(letter, number);
    // 1234 must arrive unchanged. A bit device is treated differently: there, a value is turned
    // into 0 or 1.
    EXPECT_EQ(shell.mfr_Services().mp_Online->mfi_WriteOwnDevice(sig, 1234), 0);
    ASSERT_EQ(sim.words.size(), 1u);
    EXPECT_EQ(sim.words[0], (std::vector<int>{int(letter), int(number), 1234}));
}

TEST_F(OnlineWriteEdges, RefusedDateFormatIsToldAndTheOldFormatStays)
{
    RecordingSimulatorForEdges sim;
    // The simulator opens and receives the format, but answers with an error. This is a refusal by
    // the controller, not a link that failed to open, and it has its own message, 33051.
    sim.formatResult = -2;
    InstalledSimulator installed(sim);
    RunStateOf(shell).mf_SetSimulating(1);

    EXPECT_EQ(dateFormatWritten("IDC_8188"), int(QDialog::Rejected));
    EXPECT_EQ(messages.ids(), QList<unsigned>{33051});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    // The choice made in the dialog must not be kept before the controller has accepted it, so the
    // main frame still has format 1 from SetUp.
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_GetDateFormat(), 1);
}

TEST_F(OnlineWriteEdges, MonitoredControllerTakesTheClockWithoutModelCheck)
{
    // A second-series program: a model check would refuse the first-series controller.
    fbd()->mf_SetTargetPLC(3);
    RunStateOf(shell).mf_SetMonitoring(1);
    QStringList notices;
    CollectedNotices collect(shell.mfr_Services(), notices);
    EXPECT_EQ(clockByEnter(), int(QDialog::Accepted));
    EXPECT_TRUE(messages.ids().isEmpty());
    // One notice and no message box: success is told through the notices, which the collector
    // gathers here.
    EXPECT_EQ(notices.size(), 1);
    // Looks at the first byte of every frame sent. A frame of any other kind, as an added model
    // check would send, fails and is printed in hex.
    for (const QByteArray& f : controller->frames())
        EXPECT_TRUE(f[0] == char(0x15) || f[0] == char(0x31)) << f.toHex().toStdString();
}

TEST_F(OnlineWriteEdges, LineNotReadyEndsTheWriteBeforeTheLink)
{
    int lineAsked = 0;
    // The line refuses while neither mode is on, which is the case in which a write asks for it
    // first.
    replaceLine([&] { return ++lineAsked, false; });
    EXPECT_EQ(clockByEnter(), int(QDialog::Rejected));
    EXPECT_EQ(dateFormatWritten("IDC_8187"), int(QDialog::Rejected));
    // Two writes, one question each. The controller has no frames, so the refusal came before
    // anything was sent.
    EXPECT_EQ(lineAsked, 2);
    EXPECT_TRUE(controller->frames().empty());
    EXPECT_EQ(storedTime(), timeBefore());
    EXPECT_EQ(shell.mfpC_MainFrame()->mfi_GetDateFormat(), 1);
}

// Removes the "&" that marks a keyboard mnemonic, so the expected texts need not say which letter
// carries it. The text is taken by value because remove() edits it in place.
QString plainTextForEdges(QString text) { return text.remove(QLatin1Char('&')); }

TEST_F(OnlineWriteEdges, DialogTextsAndHelpTopics)
{
    // Gathers labels and group box titles into one list, so a text is found whether it stands in a
    // label or heads a group.
    auto texts = [](QDialog* d) {
        QStringList all;
        for (auto* l : d->findChildren<QLabel*>())
            all << plainTextForEdges(l->text());
        for (auto* g : d->findChildren<QGroupBox*>())
            all << plainTextForEdges(g->title());
        return all;
    };
    auto button = [](QDialog* d, const char* name) {
        QAbstractButton* b = Control<QAbstractButton>(d, name);
        // A button that is not found gives an empty string, so the comparison fails with a
        // readable difference instead of a crash.
        return b ? plainTextForEdges(b->text()) : QString();
    };
    WhenDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Текущее время в часах"));
        const QStringList all = texts(d);
        for (const char* t : {"Дата", "Время", "Часы", "Минуты", "Секунды"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(Control<QLineEdit>(d, "IDC_8171")->isReadOnly());
        EXPECT_EQ(button(d, "IDC_8185"), QStringLiteral("Вычисление..."));
        EXPECT_EQ(button(d, "IDC_8193"), QStringLiteral("Запись в контроллер"));
        EXPECT_EQ(button(d, "IDCANCEL"), QStringLiteral("Отменить"));
        EXPECT_EQ(button(d, "IDC_8130"), QStringLiteral("Справка"));
        // The help context is a base of 0x20000 plus the dialog's own number, here 131072 + 1008 =
        // 132080. The date-format dialog below uses the same base with 1015.
        EXPECT_EQ(Control<QWidget>(d, "IDC_8130")->property("helpContext").toInt(), 0x20000 + 1008);
        // The dialog is closed without writing, so this test needs no controller answer and lets
        // the trigger return.
        d->reject();
    });
    action(kal::app::cmd::OptCurrentTime)->trigger();

    WhenDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Формат даты"));
        const QStringList all = texts(d);
        for (const char* t : {"Выберите одно из следующего:", "dd = день,  mm = месяц,  yyyy = год."})
            EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;
        EXPECT_EQ(button(d, "IDC_8188"), QStringLiteral("yyyy/mm/dd"));
        EXPECT_EQ(button(d, "IDC_8189"), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(button(d, "IDC_8187"), QStringLiteral("mm/dd/yyyy"));
        EXPECT_EQ(button(d, "IDOK"), QStringLiteral("OK"));
        EXPECT_EQ(button(d, "IDC_8420"), QStringLiteral("OK и запись в контроллер"));
        EXPECT_EQ(button(d, "IDCANCEL"), QStringLiteral("Отменить"));
        EXPECT_EQ(Control<QWidget>(d, "IDC_8130")->property("helpContext").toInt(), 0x20000 + 1015);
        d->reject();
    });
    action(kal::app::cmd::OptDateFormat)->trigger();
}


// The line speed the controller's port was last set to.
speed_t lineSpeedForEdges(const QString& path)
{
    // O_NOCTTY keeps the port from becoming the test's controlling terminal, and O_NONBLOCK keeps
    // the open from waiting for a carrier.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    const bool read = fd >= 0 && tcgetattr(fd, &t) == 0;
    if (fd >= 0)
        ::close(fd);
    // Zero stands for "could not be read". It differs from B9600, so a failed read cannot pass the
    // final check of the test below.
    return read ? cfgetospeed(&t) : speed_t(0);
}

TEST_F(OnlineWriteEdges, WriteWithoutModemRunsAt9600)
{
    // Makes sure the port is not already at 9600; otherwise the last check would hold even if the
    // write had never set the speed.
    EXPECT_NE(lineSpeedForEdges(controller->devicePath()), speed_t(B9600));
    // A maximum of 57600 is chosen to differ from the expected speed: without a modem, the write
    // must still run at 9600.
    shell.mfpC_MainFrame()->mf_SetMaxSpeed("57600");
    QStringList notices;
    CollectedNotices collect(shell.mfr_Services(), notices);
    EXPECT_EQ(clockByEnter(), int(QDialog::Accepted));
    EXPECT_EQ(lineSpeedForEdges(controller->devicePath()), speed_t(B9600));
}

} // namespace
