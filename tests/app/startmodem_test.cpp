// The dial-up settings the main window reads at start: a stored modem is
// looked up among the modems set up; one that is gone leaves a direct
// connection on COM1.
#include "shellstart.h"

#include "app/mainframe.h"
#include "common/scriptedmessages.h"
#include "online/modemdevices.h"
#include "online/tapiline.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

struct StoredDialUp {
    QString modem;
    QString expectedModem, expectedSpeed, expectedPort;
    bool goneMessage;
    bool modemsSetUp = true;
};

class StartModem : public ::testing::TestWithParam<StoredDialUp> {
protected:
    // The line lists its devices once, when it is first used: an earlier test
    // that used it without setting modems up must not decide what this one finds.
    void SetUp() override { theTapiLine().mfb_Shutdown(); }
    void TearDown() override { SaveModemDevices({}); }
};

TEST_P(StartModem, TheStoredModemGivesThePortOrFallsBackToCom1)
{
    const StoredDialUp& c = GetParam();
    if (c.modemsSetUp)
        SaveModemDevices({{QStringLiteral("Line Modem"), QStringLiteral("COM3"), 57600, 33600}});
    else
        SaveModemDevices({});
    {
        kal::platform::SettingsStore store;
        store.WriteString(QStringLiteral("CommPort"), QStringLiteral("COM2"));
        store.WriteString(QStringLiteral("ModemName"), c.modem);
        store.WriteString(QStringLiteral("ModemBaudRate"), QStringLiteral("33600"));
    }
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    CMainFrame* frame = shell.mfpC_MainFrame();
    EXPECT_EQ(QString::fromLatin1(frame->mfC_GetModemName()), c.expectedModem);
    EXPECT_EQ(QString::fromLatin1(frame->mfC_GetMaxSpeed()), c.expectedSpeed);
    EXPECT_STREQ(frame->mfpc_GetCommPort(), qPrintable(c.expectedPort));
    EXPECT_EQ(messages.ids().contains(32970u), c.goneMessage);
    shell.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartModem,
    ::testing::Values(
        // A known modem: its port replaces the stored one.
        StoredDialUp{QStringLiteral("Line Modem"), QStringLiteral("Line Modem"), QStringLiteral("33600"),
                     QStringLiteral("COM3"), false},
        // A modem the line manager no longer knows: a direct link on COM1.
        StoredDialUp{QStringLiteral("Gone Modem"), QString(), QString(), QStringLiteral("COM1"), true},
        // No line device at all: nothing is looked up and nothing changes.
        StoredDialUp{QStringLiteral("Gone Modem"), QStringLiteral("Gone Modem"), QStringLiteral("33600"),
                     QStringLiteral("COM2"), false, false}));

} // namespace
