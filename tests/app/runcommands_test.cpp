// While the simulated controller runs, the diagram's context menu reaches a
// timer's current-value dialog.
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "editor/fbdview.h"
#include "model/fbddoc.h"
#include "online/monitorthread.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

using namespace kal::app;

// Opens the dialog the way a user would, then returns to editing. The timer block is placed before
// the run starts, the menu is built for a point on that block, and the command is triggered with a
// callback already queued to dismiss the dialog. The object name noted by that callback shows
// which dialog came up.
TEST(RunCommands, TheContextMenuOpensATimersCurrentValueWhileSimulating)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTMonitorThread::msi_PassPauseMs = 20;
    CZNTAppShell shell;
    ASSERT_TRUE(mfb_StartTestShell(shell));
    AnswerControllerType(shell, 0);
    shell.OnFileNew();
    auto* fbd = static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc());
    auto* view = qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget());
    ASSERT_TRUE(fbd && view);
    auto* delay = kal::testfakes::NewBlock<CZNTFuncDelay>(*fbd, {200, 120});
    ASSERT_TRUE(delay);

    shell.mfpC_MainFrame()->mfpC_Action(cmd::Simulation)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    const DocRect r = delay->mfC_GetIconRect();
    // The middle of the icon is worked out in document coordinates and then converted in place, as
    // the menu is asked for at a point of the view.
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    view->mf_DocToClient(at);
    std::unique_ptr<QMenu> menu(view->mfpC_PrepareContextMenu(at));
    ASSERT_TRUE(menu);
    QAction* change = menu->findChild<QAction*>(QStringLiteral("ID_33070"));
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->isEnabled());
    QString opened;
    // Queued before trigger(), because a modal dialog holds that call until it closes; the
    // callback then runs inside the dialog's own event loop. With no dialog up, opened stays empty
    // and the name check fails.
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->reject();
        }
    });
    change->trigger();
    shell.mfpC_MainFrame()->mfpC_Action(cmd::Simulation)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_EQ(opened, QStringLiteral("IDD_1355"));
    shell.OnFileClose();
    // The pause is static and outlives this test.
    CZNTMonitorThread::msi_PassPauseMs = 200;
}
