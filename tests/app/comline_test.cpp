// The Com menu on the real main window: choosing a port or a modem,
// connecting the dial-up line, writing a program through it and
// disconnecting, and the call a controller command makes first.
#include "../linkbox/fakecontroller.h"
#include "officemodem.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/portmap.h"
#include "linkbox/seriallink.h"
#include "model/doc.h"
#include "model/services.h"
#include "online/modemdevices.h"
#include "online/onlineui.h"
#include "online/phonebook.h"
#include "online/tapiline.h"
#include "platform/settings.h"
#include "shellstart.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kal::app;
using kal::testfakes::Control;
using kal::testfakes::DialogAct;
using kal::testfakes::WhenDialogs;

namespace {

// Answers what a controller command asks without opening a dialog: the password is declined, the
// write options are accepted as 0 and 0, and progress is dropped. The commands can then run
// straight through in a test.
class QuietOnlineUi : public CZNTOnlineUi {
public:
    bool mfb_AskPassword(int, int, unsigned&) override { return false; }
    bool mfb_AskWriteOptions(int& relocation, int& start) override
    {
        relocation = 0;
        start = 0;
        return true;
    }
    void mf_Progress(int, int) override {}
};

class ComLine : public ::testing::Test {
protected:
    // The fake modem and controller are set up before the shell starts. The bridge ties the modem
    // to the controller's device, so what is written over a connected line turns up in
    // controller.frames().
    void SetUp() override
    {
        UseOfficeModem(modem, clock);
        kal::link::LinkTimings t;
        // A short quiet time of 50 keeps the link's purging from slowing the tests. The timings
        // are shared by the whole process, so TearDown puts the defaults back.
        t.purgeQuiet = 50;
        kal::link::LinkSetTimings(t);
        modem.setBridge(controller.devicePath());
        controller.setStoppedFirstSeries();
        CLinkbox::mui_PLCPassword = 0xFFFF;
        AnswerControllerType(shell, 0);
        ASSERT_TRUE(mfb_StartTestShell(shell));
        // The services keep a pointer to the fixture's member. It is declared before the shell, so
        // it is still there while the shell is destroyed.
        shell.mfr_Services().mp_OnlineUi = &onlineUi;
        shell.OnFileNew();
    }
    // The call is hung up before the line is shut down, then the link is detached. The fake modem
    // is released last, when nothing uses it any more.
    void TearDown() override
    {
        theTapiLine().mfb_HangUp();
        theTapiLine().mfb_Shutdown();
        kal::link::LinkDetach();
        kal::link::LinkSetTimings(kal::link::LinkDefaultTimings());
        ReleaseOfficeModem();
    }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    bool enabled(int id) const
    {
        // An action shows the state it was given at the last update, so the states are worked out
        // again before one is read.
        frame()->mf_UpdateCommandStates();
        return frame()->mfpC_Action(id)->isEnabled();
    }
    // What to do in the dialog is handed over before the command is triggered, because the trigger
    // does not come back until the dialog has closed.
    void chooseModem()
    {
        WhenDialogs({{QStringLiteral("IDD_2027"), [](QDialog* d) {
                          kal::testfakes::Click(Control<QRadioButton>(d, "IDC_8229"));
                          Control<QPushButton>(d, "IDOK")->click();
                      }}});
        frame()->mfpC_Action(cmd::ComConfig)->trigger();
    }
    // The call dialog dials `number`; the book does not have it, and the
    // question whether to add it is answered No.
    static DialogAct dial(const QString& number)
    {
        // The number is captured by value, since the act runs after dial() has returned. The edit
        // is cleared first because typed keys would be added to any number already standing there.
        return {QStringLiteral("IDD_1303"), [number](QDialog* d) {
            auto* edit = Control<QComboBox>(d, "IDC_8429")->lineEdit();
            edit->clear();
            QTest::keyClicks(edit, number);
            Control<QPushButton>(d, "IDOK")->click();
        }};
    }

    FakeController controller;
    FakeModem modem;
    TestLineClock clock;
    QuietOnlineUi onlineUi;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

TEST_F(ComLine, ConfigurationChoosesAPortOrAModem)
{
    EXPECT_FALSE(enabled(cmd::ComConnect)); // no modem chosen yet
    WhenDialogs({{QStringLiteral("IDD_2027"), [](QDialog* d) {
                      auto* ports = Control<QComboBox>(d, "IDC_8545");
                      ports->setCurrentIndex(2);
                      // Qt emits activated only for a choice made by the user, not for
                      // setCurrentIndex, so the signal is sent by hand. Index 2 is the third port,
                      // COM3.
                      Q_EMIT ports->activated(2);
                      Control<QPushButton>(d, "IDOK")->click();
                  }}});
    frame()->mfpC_Action(cmd::ComConfig)->trigger();
    // The settings are written now so that the store opened next can be read for the port just
    // chosen.
    frame()->mf_WriteSettings();
    kal::platform::SettingsStore app;
    EXPECT_EQ(app.stringOr(QStringLiteral("CommPort"), {}, 8), QStringLiteral("COM3"));
    EXPECT_TRUE(frame()->mfC_GetModemName().isEmpty());

    chooseModem();
    EXPECT_EQ(frame()->mfC_GetModemName(), kOfficeModem.toLatin1());
    // Choosing a modem leaves the port picked earlier as it was: COM3 is still reported beside the
    // modem's name.
    EXPECT_EQ(QByteArray(frame()->mfpc_GetCommPort()), QByteArray("COM3"));
    EXPECT_TRUE(enabled(cmd::ComConnect));
    EXPECT_FALSE(enabled(cmd::ComDisconnect));
}

TEST_F(ComLine, ConnectDialsWritesThroughTheModemAndDisconnects)
{
    chooseModem();
    messages.answer(kal::platform::IdNo); // do not keep the number in the book
    // An empty answer keeps the modem silent, so the dialling dialog has time to appear. The act
    // for that dialog then sends the CONNECT line itself, which proves that the dialog was up
    // while the call was still open.
    modem.setDialAnswer({}); // the modem answers once the dialling dialog shows
    bool dialingShown = false;
    WhenDialogs({dial(QStringLiteral("5551234")), {QStringLiteral("IDD_1316"), [&](QDialog*) {
                                                        dialingShown = true;
                                                        modem.answerDial("CONNECT 19200");
                                                    }}});
    frame()->mfpC_Action(cmd::ComConnect)->trigger();
    // Connecting may finish after the trigger has returned, so the test keeps the event loop going
    // for up to five seconds instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return theTapiLine().mfb_IsConnected(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return kal::testfakes::ModalDialog() == nullptr; }, 2000)); // the dialling dialog went
    EXPECT_TRUE(dialingShown);
    // The last command the modem saw is the dial command with the typed digits behind it: 5551234
    // becomes ATDT5551234.
    EXPECT_EQ(modem.commands().back(), QByteArray("ATDT5551234"));
    EXPECT_FALSE(enabled(cmd::ComConnect));
    EXPECT_TRUE(enabled(cmd::ComDisconnect));

    // Emptying the log first means that the frames counted below come from this write alone.
    controller.clearLog();
    frame()->mf_OnCommand(cmd::WriteToController);
    EXPECT_GT(controller.frames().size(), 3u); // the program went through the modem
    EXPECT_TRUE(theTapiLine().mfb_IsConnected());

    // Earlier messages, such as the question about the phone book, are dropped so that the list
    // compared below holds just the one from disconnecting.
    messages.clear();
    frame()->mfpC_Action(cmd::ComDisconnect)->trigger();
    EXPECT_EQ(messages.ids(), QList<unsigned>{32968});
    EXPECT_FALSE(theTapiLine().mfb_InCall());
    EXPECT_TRUE(enabled(cmd::ComConnect));
}

// Closing the main window drops the call before the save question, so the
// line is down even when the user stays with the program.
TEST_F(ComLine, ClosingTheWindowHangsUpEvenWhenTheUserStays)
{
    chooseModem();
    messages.answer(kal::platform::IdNo); // do not keep the number in the book
    // No act is given for the dialling dialog here: the modem keeps its ready answer and the call
    // comes up without the test's help.
    WhenDialogs({dial(QStringLiteral("5551234"))});
    frame()->mfpC_Action(cmd::ComConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return theTapiLine().mfb_IsConnected(); }, 5000));

    // The edit mark is what makes closing ask. Cancel is the scripted answer, so close() returns
    // false and the program stays open, yet the call has already ended.
    shell.mfpC_Program()->mfpC_FbdDoc()->SetModifiedFlag(true);
    messages.clear();
    messages.answer(kal::platform::IdCancel);
    EXPECT_FALSE(frame()->close());
    EXPECT_EQ(messages.ids().size(), 1); // the save question
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_FALSE(theTapiLine().mfb_InCall());
    EXPECT_TRUE(enabled(cmd::ComConnect));
    shell.mfpC_Program()->mfpC_FbdDoc()->SetModifiedFlag(false);
}

// A controller command given with a modem chosen and no call up opens the call dialog first.
// Cancel there must end the whole command, so neither a frame nor a call may follow.
TEST_F(ComLine, AControllerCommandCallsFirstAndCancelStopsIt)
{
    chooseModem();
    controller.clearLog();
    WhenDialogs({{QStringLiteral("IDD_1303"), [](QDialog* d) { Control<QPushButton>(d, "IDCANCEL")->click(); }}});
    frame()->mf_OnCommand(cmd::WriteToController);
    EXPECT_TRUE(controller.frames().empty());
    EXPECT_FALSE(theTapiLine().mfb_InCall());

    // Dialled from the command, the write goes on once the call is up.
    messages.answer(kal::platform::IdNo);
    WhenDialogs({dial(QStringLiteral("777"))});
    frame()->mf_OnCommand(cmd::WriteToController);
    // There is no waiting here, unlike after the Connect command: the command itself returns only
    // when the call is up and the write has been made.
    EXPECT_TRUE(theTapiLine().mfb_IsConnected());
    EXPECT_GT(controller.frames().size(), 3u);
}

// The modem list reached from the configuration dialog: Remove takes only
// the modem the user chose, and once it has gone no other is chosen.
TEST_F(ComLine, RemoveTakesOnlyTheChosenModem)
{
    // The list is saved afresh for each row of the table, because the row before has removed
    // modems from it.
    const std::vector<ZNTModemDevice> three{{kOfficeModem, "COM3", 57600, 33600},
                                            {"Shop modem", "COM4", 9600, 19200},
                                            {"Home modem", "COM5", 9600, 19200}};
    const auto remove = [](QDialog* d) { QTest::mouseClick(Control<QPushButton>(d, "IDC_REMOVE"), Qt::LeftButton); };
    const auto clickRow = [](QDialog* d, int row) {
        auto* list = Control<QListWidget>(d, "IDC_MODEMLIST");
        // The click goes to the viewport, which is where a Qt item view takes its mouse events,
        // and to the middle of the row's rectangle in that widget's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    const struct {
        const char* what;
        std::function<void(QDialog*)> act;
        QStringList left;
    } rows[] = {
        {"none chosen, Remove", remove, {kOfficeModem, "Shop modem", "Home modem"}},
        {"one chosen, Remove",
         [&](QDialog* d) {
             clickRow(d, 1);
             remove(d);
         },
         {kOfficeModem, "Home modem"}},
        {"one chosen, Remove twice",
         [&](QDialog* d) {
             // After row 0 has gone, Shop modem moves up to row 0. The second Remove must not take
             // it, so two modems are left and not one.
             clickRow(d, 0);
             remove(d);
             remove(d);
         },
         {"Shop modem", "Home modem"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SaveModemDevices(three);
        // The act is copied into a local so that the dialog's lambda can hold it by value.
        const auto act = row.act;
        // The two dialogs are nested. The click on IDC_MODEMS opens the modem list, whose own act
        // runs and ends with OK; only then does the first act go on to cancel the configuration
        // dialog.
        WhenDialogs({{QStringLiteral("IDD_2027"),
                      [](QDialog* d) {
                          QTest::mouseClick(Control<QPushButton>(d, "IDC_MODEMS"), Qt::LeftButton);
                          QTest::mouseClick(Control<QPushButton>(d, "IDCANCEL"), Qt::LeftButton);
                      }},
                     {QStringLiteral("IDD_MODEMS"), [act](QDialog* d) {
                          act(d);
                          QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
                      }}});
        frame()->mfpC_Action(cmd::ComConfig)->trigger();
        QStringList left;
        // The names are read back from the stored list and not from the dialog. The removal has to
        // last although the outer dialog was cancelled.
        for (const ZNTModemDevice& device : LoadModemDevices())
            left << device.name;
        EXPECT_EQ(left, row.left);
    }
}

} // namespace
