#pragma once
// The application started for tests of its windows: no splash, a normal (not
// maximised) main window, success notices that close by themselves at once;
// programs made by File New with the controller-type question answered, and
// closed without the save question.
#include "app/appshell.h"
#include "app/controllertype.h"
#include "app/modelprogram.h"
#include "appstate/runstate.h"
#include "model/doc.h"
#include "model/services.h"

inline CZNTAppShell::Options TestShellOptions()
{
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    options.noticeMilliseconds = 1;
    return options;
}

inline bool StartPlainTestShell(CZNTAppShell& shell) { return shell.InitInstance({}, TestShellOptions()); }

// The controller-type question, each time it is asked, is answered with `type`.
inline void AnswerControllerType(CZNTAppShell& shell, int type)
{
    shell.mfn_AskControllerType = [type](int, kal::app::ZNTControllerChoice& c) {
        c = kal::app::mfs_ChoiceOfType(type);
        return true;
    };
}

// File New of a program of controller `type`, the type question answered.
inline bool NewTestProgram(CZNTAppShell& shell, int type)
{
    AnswerControllerType(shell, type);
    shell.OnFileNew();
    return shell.mfb_IsProgramOpen();
}

// The run state every program of the shell reaches: what the controller
// operations set when a simulation or monitoring starts or stops.
inline CZNTRunState& RunStateOf(CZNTAppShell& shell) { return *shell.mfr_Services().mp_RunState; }

// Closes the open program, if any, without its save question.
inline void CloseTestProgram(CZNTAppShell& shell)
{
    if (!shell.mfb_IsProgramOpen())
        return;
    for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
        doc->SetModifiedFlag(false);
    shell.OnFileClose();
}
