#pragma once
// The main window with a new first-series program, "Ports/COM1" mapped to
// the fake controller and the scripted message service and dialogs.
#include "../online/onlinefixture.h"

#include "app/appshell.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "model/services.h"
#include "model/fbddoc.h"
#include "model/grid.h"
#include "online/monitorthread.h"
#include "shellstart.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <functional>
#include <thread>

// The events run until `done` holds or ten seconds pass (only a failing
// test waits that long; a loaded machine may take seconds).
inline bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

class ControllerShell : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        CZNTMonitorThread::msi_PassPauseMs = 20;
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfr_Services().mp_OnlineUi = &ui;
        shell.mfpC_MainFrame()->resize(1024, 768);
        // The settings of an earlier test in this process may name another port.
        shell.mfpC_MainFrame()->mf_SetCommPort("COM1");
        ASSERT_TRUE(NewTestProgram(shell, 0));
    }
    void TearDown() override
    {
        // A read program is new: it goes without its save question.
        if (ZNTProgram* program = shell.mfpC_Program())
            for (CZNTDoc* doc : {program->mfpC_FbdDoc(), program->mfpC_SchematicDoc()})
                doc->SetModifiedFlag(false);
        shell.OnFileClose();
        shell.ExitInstance();
        CZNTMonitorThread::msi_PassPauseMs = 200;
        OnlineTest::TearDown();
    }
    // A new program of controller type 3 on a second-series controller.
    void newSecondSeriesProgram()
    {
        controller->setType(3);
        controller->setWord(2, 240);
        AnswerControllerType(shell, 3);
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 3);
        ASSERT_EQ(fbd()->mfi_Series(), 1);
    }
    QAction* action(int id) const { return shell.mfpC_MainFrame()->mfpC_Action(id); }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    // The grid of the window's programs.
    CZNTGrid& programGrid() { return *shell.mfr_Services().mp_Grid; }

    CZNTAppShell shell;
};
