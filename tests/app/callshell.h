#pragma once
// The main window started with a new program and the modem "Office Modem
// 56K" behind the fake modem: the set-up of the tests that call out through
// the Com menu.
#include "officemodem.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "online/tapiline.h"
#include "shellstart.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

class CallShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseOfficeModem(modem, clock);
        AnswerControllerType(shell, 0);
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.OnFileNew();
    }
    void TearDown() override
    {
        theTapiLine().mfb_HangUp();
        theTapiLine().mfb_Shutdown();
        ReleaseOfficeModem();
    }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    // Chooses the modem in the configuration dialog, as the user does.
    void chooseModem()
    {
        using kal::testfakes::Control;
        kal::testfakes::WhenDialogs({{QStringLiteral("IDD_2027"), [](QDialog* d) {
                                          kal::testfakes::Click(Control<QRadioButton>(d, "IDC_8229"));
                                          QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
                                      }}});
        frame()->mfpC_Action(kal::app::cmd::ComConfig)->trigger();
    }

    FakeModem modem;
    TestLineClock clock;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};
