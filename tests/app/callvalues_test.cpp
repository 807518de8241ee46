// The call dialog's values as the main window keeps them: the next call
// opens with the connection name, number, modem and speed of the last one,
// and they are kept in the settings.
#include "callshell.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "linkbox/portmap.h"
#include "online/modemdevices.h"
#include "online/phonebook.h"
#include "online/tapiline.h"
#include "platform/settings.h"
#include "shellstart.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kal::app;
using kal::testfakes::Control;
using kal::testfakes::WhenDialogs;

using CallValuesKept = CallShellTest;

// Makes one call with typed values and hangs up, opens the dialog a second time only to read it,
// and at the end checks what was written to the settings.
TEST_F(CallValuesKept, TheNextCallOpensWithTheLastCallsValues)
{
    chooseModem();

    messages.answer(kal::platform::IdNo); // not into the phone book
    // Set up before the command is triggered, because the dialog is answered while the trigger is
    // still running.
    WhenDialogs({{QStringLiteral("IDD_1303"), [](QDialog* d) {
        for (auto [box, text] : {std::pair{"IDC_8428", "Plant"}, std::pair{"IDC_8429", "5551234"}}) {
            auto* edit = Control<QComboBox>(d, box)->lineEdit();
            // Selecting the old text makes the typed text replace it instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        auto* speeds = Control<QComboBox>(d, "IDC_8234");
        speeds->setFocus();
        QTest::keyClick(speeds, Qt::Key_F4);
        QAbstractItemView* view = speeds->view();
        // Keys sent before the list is open would not reach it, hence the wait of up to two
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        QTest::keyClick(view, Qt::Key_Home);
        // Home puts the list on entry 0, so one Down for each index step lands on 9600; at index 3
        // that is three presses. A missing entry gives -1 and no step, which the speed check below
        // would show.
        for (int i = 0; i < speeds->findText(QStringLiteral("9600")); ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
    }}});
    frame()->mfpC_Action(cmd::ComConnect)->trigger();
    // The connection is made after the dialog has closed, so it is waited for, up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return theTapiLine().mfb_IsConnected(); }, 20000));
    EXPECT_EQ(theTapiLine().mfui_Speed(), 9600u);
    frame()->mfpC_Action(cmd::ComDisconnect)->trigger();
    ASSERT_FALSE(theTapiLine().mfb_InCall());

    QStringList shown;
    WhenDialogs({{QStringLiteral("IDD_1303"), [&shown](QDialog* d) {
        for (const char* box : {"IDC_8428", "IDC_8429", "IDC_8230", "IDC_8234"})
            shown << Control<QComboBox>(d, box)->currentText();
        // Cancel places no second call, so the values seen are those of the first.
        QTest::mouseClick(Control<QPushButton>(d, "IDCANCEL"), Qt::LeftButton);
    }}});
    frame()->mfpC_Action(cmd::ComConnect)->trigger();
    EXPECT_EQ(shown, QStringList({"Plant", "5551234", kOfficeModem, "9600"}));

    // Written out here, so the settings can be checked while the main window is still open.
    frame()->mf_WriteSettings();
    kal::platform::SettingsStore app;
    EXPECT_EQ(app.stringOr(QStringLiteral("DirectedName"), {}, 100), QStringLiteral("Plant"));
    EXPECT_EQ(app.stringOr(QStringLiteral("TelephoneNumber"), {}, 100), QStringLiteral("5551234"));
    EXPECT_EQ(app.stringOr(QStringLiteral("ModemName"), {}, 100), kOfficeModem);
    EXPECT_EQ(app.stringOr(QStringLiteral("ModemBaudRate"), {}, 100), QStringLiteral("9600"));
}
