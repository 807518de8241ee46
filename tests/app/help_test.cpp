// The program has no help browser: every help button of the dialogs keeps
// its topic and is greyed, and the main window's help commands, F1 among
// them, are greyed as well.
#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertypedlg.h"
#include "app/fontdlg.h"
#include "app/mainframe.h"
#include "app/memorydlgs.h"
#include "app/wirecolordlg.h"
#include "editor/printdlg.h"
#include "model/userfuncdlg.h"
#include "online/modeminitcmddlg.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QPrinter>

namespace {

// The button is found by its caption, since the dialogs give no common name for it here. A failed
// ASSERT leaves just this helper, so the calling test still goes on to its next dialog.
void expectGreyedHelp(QDialog& dialog, int topic)
{
    QList<QAbstractButton*> help;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("Справка"))
            help << button;
    // This also guards the indexing below: with no such button help[0] would not exist. The
    // dialog's object name in the output tells which of the many calls failed.
    ASSERT_EQ(help.size(), 1) << dialog.objectName().toStdString();
    EXPECT_FALSE(help[0]->isEnabled()) << dialog.objectName().toStdString();
    EXPECT_EQ(help[0]->property("helpContext").toInt(), topic) << dialog.objectName().toStdString();
}

TEST(Help, EveryDialogsHelpButtonIsGreyedAndKeepsItsTopic)
{
    {
        // Each dialog lives in a block of its own and is destroyed before the next is made.
        CZNTMemInfoDlg dialog;
        expectGreyedHelp(dialog, 0x20000 + 1307);
    }
    {
        CZNTUsedMemoryDlg dialog;
        expectGreyedHelp(dialog, 0x20000 + 1307);
    }
    {
        CZNTControllerTypeDlg dialog;
        expectGreyedHelp(dialog, 0x20000 + 1298);
    }
    {
        CZNTModemInitCmdDlg dialog;
        expectGreyedHelp(dialog, 0x20000 + 1306);
    }
    {
        CZNTUserFuncDlg dialog(CZNTUserFunc::Properties{});
        expectGreyedHelp(dialog, 0x20000 + CZNTUserFuncDlg::kDialogId);
    }
    {
        CZNTFontDlg dialog(QFont{});
        expectGreyedHelp(dialog, 133082);
    }
    {
        CZNTWireColorDlg dialog;
        expectGreyedHelp(dialog, 0x20000 + 2024);
    }
    {
        // The printer is declared before the dialog that takes its address, so it is destroyed
        // after it.
        QPrinter printer;
        CZNTPrintDlg dialog(&printer, 0);
        expectGreyedHelp(dialog, CZNTPrintDlg::kHelpContext);
    }
}

TEST(Help, TheMainWindowsHelpCommandsAndF1AreGreyed)
{
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    CMainFrame* frame = shell.mfpC_MainFrame();
    // The enabled states are brought up to date before they are read.
    frame->mf_UpdateCommandStates();
    for (int id : {kal::app::cmd::HelpIndex, kal::app::cmd::ContextHelp, kal::app::cmd::Help}) {
        QAction* action = frame->mfpC_Action(id);
        ASSERT_TRUE(action) << id;
        EXPECT_FALSE(action->isEnabled()) << id;
    }
    // Greying leaves the key assigned: F1 still belongs to the disabled command.
    EXPECT_EQ(frame->mfpC_Action(kal::app::cmd::Help)->shortcut(), QKeySequence(Qt::Key_F1));
}

} // namespace
