// Settings the main window hands to its dialogs and takes back: the station
// number of a dedicated connection, and the communication port chosen in the
// configuration.
#include "editor/editorshell.h"

#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "model/virtualdevice.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

// Passes whether the field drops a digit, OK refuses 16 or the number is adjusted: only the range
// of what ends up stored is checked.
TEST_F(EditorShell, AStationAboveFifteenIsNeverStored)
{
    fbd()->mfpC_GetVirtualDevice()->mf_SetStationNo(3);
    // Shows that the handler ran; without it the preset 3 would satisfy the range checks although
    // no dialog had opened.
    bool ran = false;
    whenDialog([&](QDialog* dlg) {
        ran = true;
        auto* station = dlg->findChild<QSpinBox*>(QStringLiteral("IDC_8490"));
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("IDOK"));
        if (!station || !ok) {
            // FAIL leaves only this lambda, so the dialog has to be closed first.
            dlg->reject();
            FAIL() << "no station field or OK";
        }
        station->setFocus();
        // Selects the present number so that the typed digits replace it instead of joining it.
        QTest::keyClick(station, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(station, QStringLiteral("16"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // An OK that refuses the entry leaves the dialog open; closing it lets the command return.
        if (dlg->isVisible())
            dlg->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::OptDedicatedConn);
    ASSERT_TRUE(ran);
    const int stored = fbd()->mfpC_GetVirtualDevice()->mui_GetStationNo();
    EXPECT_GE(stored, 0);
    EXPECT_LE(stored, 15);
}

TEST_F(EditorShell, ThePortChoiceIsTakenBackOnlyAfterOk)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    frame->mf_SetModemName({});
    frame->mf_SetCommPort("COM2");
    const auto pickNextPort = [](QDialog* dlg, const char* button) {
        auto* ports = dlg->findChild<QComboBox*>(QStringLiteral("IDC_8545"));
        auto* close = dlg->findChild<QPushButton*>(QLatin1String(button));
        if (!ports || !close) {
            dlg->reject();
            FAIL() << "no port list or " << button;
        }
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM2")) << "the window's port is preset";
        ports->setFocus();
        // One entry down, from COM2 to COM3; Cancel must discard this step and OK must store it.
        QTest::keyClick(ports, Qt::Key_Down);
        QTest::mouseClick(close, Qt::LeftButton);
    };
    whenDialog([&](QDialog* dlg) { pickNextPort(dlg, "IDCANCEL"); });
    frame->mf_OnCommand(kal::app::cmd::ComConfig);
    EXPECT_STREQ(frame->mfpc_GetCommPort(), "COM2");
    // The preset check in this second round also shows that the cancelled choice did not linger in
    // the dialog.
    whenDialog([&](QDialog* dlg) { pickNextPort(dlg, "IDOK"); });
    frame->mf_OnCommand(kal::app::cmd::ComConfig);
    EXPECT_STREQ(frame->mfpc_GetCommPort(), "COM3");
    EXPECT_TRUE(frame->mfC_GetModemName().isEmpty());
}
