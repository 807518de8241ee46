// The communication dialog: choosing a serial port or one of the user's modems.
#include "modemfixture.h"

#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "online/commconfigdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using kal::testfakes::Control;
using kal::testfakes::PressOk;
using kal::testfakes::WhenDialog;

namespace {

// Checks what the communication dialog shows on opening and what it hands back, for modem lists
// that are odd or a modem that is silent. run() presets the dialog, takes a snapshot of its
// controls into seen, lets the test act, and then copies the dialog's flag, name and port into the
// fixture. Tests therefore compare the opening state with the outcome after the dialog itself is
// gone.
struct CommSeen {
    bool modemOn = false, modemEnabled = false, portOn = false;
    bool modemListEnabled = false, portListEnabled = false;
    QString modemText, portText;
    QStringList modems, ports;
};

class CommChoiceTest : public ModemTest {
protected:
    // Runs the dialog preset as the main window presets it; `act` works it
    // after `seen` was taken. Gives the dialog's result.
    int run(bool useModem, const QString& modemName, const QString& port,
            const std::function<void(QDialog*)>& act)
    {
        CZNTCommConfigDlg dialog(line);
        dialog.mf_SetModemFlag(useModem);
        dialog.mf_SetModemName(modemName);
        dialog.mf_SetPortName(port);
        WhenDialog([&](QDialog* d) {
            // The snapshot comes before act, so it holds the opening state whatever the test
            // clicks.
            seen = look(d);
            if (act)
                act(d);
            // Closes a dialog that act left open; otherwise exec() would keep waiting.
            if (d->isVisible())
                d->reject();
        });
        const int result = dialog.exec();
        flag = dialog.mfb_GetModemFlag();
        // The marker survives if mf_GetModemName leaves its argument alone, which an empty string
        // would not show.
        resultName = QStringLiteral("<unchanged>");
        dialog.mf_GetModemName(resultName);
        resultPort = dialog.mf_GetPortName();
        return result;
    }
    static CommSeen look(QDialog* d)
    {
        CommSeen s;
        auto* modem = Control<QRadioButton>(d, "IDC_8229");
        auto* port = Control<QRadioButton>(d, "IDC_8228");
        auto* modems = Control<QComboBox>(d, "IDC_8230");
        auto* ports = Control<QComboBox>(d, "IDC_8545");
        s.modemOn = modem->isChecked();
        s.modemEnabled = modem->isEnabled();
        s.portOn = port->isChecked();
        s.modemListEnabled = modems->isEnabled();
        s.portListEnabled = ports->isEnabled();
        s.modemText = modems->currentText();
        s.portText = ports->currentText();
        // The texts are copied out because the combo boxes don't outlive run().
        for (int i = 0; i < modems->count(); ++i)
            s.modems << modems->itemText(i);
        for (int i = 0; i < ports->count(); ++i)
            s.ports << ports->itemText(i);
        return s;
    }

    QString resultName, resultPort;
    bool flag = false;
    CommSeen seen;
};

TEST_F(CommChoiceTest, AModemThatDoesNotAnswerKeepsTheDialogOpen)
{
    modem.setSilent(true);
    bool stayed = false;
    run(true, kModem, QStringLiteral("COM3"), [&](QDialog* d) {
        PressOk(*d);
        // Visibility is read inside act, before run() rejects a dialog that is still open.
        stayed = d->isVisible();
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(messages.ids().isEmpty());
}

TEST_F(CommChoiceTest, AnUnnamedDeviceIsNotListedAndAModemWithoutAPortKeepsThePort)
{
    SaveModemDevices({{QString(), QStringLiteral("COM3"), 57600, 33600},
                      {QStringLiteral("Portless"), QString(), 57600, 33600}});
    // With no port of its own, the modem cannot bring one along, so the preset COM6 stays.
    run(true, QStringLiteral("Portless"), QStringLiteral("COM6"), {});
    EXPECT_EQ(seen.modems, QStringList{QStringLiteral("Portless")});
    EXPECT_TRUE(seen.modemOn);
    EXPECT_EQ(seen.portText, QStringLiteral("COM6"));
}

TEST_F(CommChoiceTest, OnlyUnnamedDevicesRefuseAPresetModem)
{
    // A list of only unnamed devices counts as having no modem: the modem choice is disabled and
    // the port falls back to COM1, not the preset COM5.
    SaveModemDevices({{QString(), QStringLiteral("COM3"), 57600, 33600}});
    run(true, QStringLiteral("Fake Modem"), QStringLiteral("COM5"), {});
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970});
    EXPECT_FALSE(seen.modemEnabled);
    EXPECT_TRUE(seen.portOn);
    EXPECT_EQ(seen.portText, QStringLiteral("COM1"));
    // The dialog was rejected, not confirmed, so the flag was already cleared by the failed
    // preset.
    EXPECT_FALSE(flag);
}

} // namespace
