// The main window's caption when a run mode starts: the separator and the
// active document's title go, and a caption without the title stays.
#include "controllershell.h"

#include "appstate/zntapp.h"
#include "app/controllercommands.h"
#include "online/runcontrol.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class RunCaption : public ControllerShell {
protected:
    void TearDown() override
    {
        run()->mf_StopRunningMode(fbd());
        ControllerShell::TearDown();
    }
    CZNTRunControl* run() const { return shell.mfpC_ControllerCommands()->mfpC_RunControl(); }
};

TEST_F(RunCaption, LosesTheDocumentTitleOnlyWhenItHoldsIt)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    // A window the start brings forward writes the caption anew; with the
    // program's windows hidden the start reads the caption set here.
    for (QMdiSubWindow* sub : frame->mfpC_MdiArea()->subWindowList())
        sub->hide();
    frame->setWindowTitle(QStringLiteral("Kaldor - [FBD (функциональная блок-схема)]"));
    run()->OnSimulationStart(fbd());
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kaldor"));
    run()->OnSimulationStop(fbd());

    frame->setWindowTitle(QStringLiteral("Kaldor - nothing else"));
    run()->OnSimulationStart(fbd());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kaldor - nothing else"));
}

} // namespace
