// Choosing a modem in the configuration dialog whose port is unknown.
#include "modemfixture.h"

#include "common/modaldialogs.h"
#include "online/commconfigdlg.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

using kal::testfakes::Control;
using kal::testfakes::WhenDialog;

class ModemChoice : public ModemTest {};

TEST_F(ModemChoice, AModemWithoutAKnownPortKeepsThePort)
{
    // The empty second field is the port, so choosing this modem has no port to offer.
    SaveModemDevices({{QStringLiteral("Portless"), QString(), 57600, 33600}});
    CZNTCommConfigDlg dlg(line);
    dlg.mf_SetPortName("COM6");
    // The steps are set up before exec, which does not return until the dialog is closed by the
    // reject at their end.
    WhenDialog([](QDialog* d) {
        EXPECT_TRUE(Control<QRadioButton>(d, "IDC_8228")->isChecked());
        Control<QRadioButton>(d, "IDC_8229")->click();
        EXPECT_EQ(Control<QComboBox>(d, "IDC_8230")->currentText(), "Portless");
        EXPECT_EQ(Control<QComboBox>(d, "IDC_8545")->currentText(), "COM6");
        d->reject();
    });
    dlg.exec();
    // Port indexes start at 0 for COM1, so COM6 is 5.
    EXPECT_EQ(dlg.mfi_PortIndex(), 5);
}

} // namespace
