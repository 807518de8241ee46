#pragma once
// The application started for tests of its windows and palettes: no splash,
// a normal (not maximised) main window; programs made by File New with the
// type question answered, and closed without the save question.
#include "app/appshell.h"
#include "app/controllertype.h"
#include "app/modelprogram.h"
#include "model/doc.h"

inline bool StartPlainTestShell(CZNTAppShell& shell)
{
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    return shell.InitInstance({}, options);
}

// File New of a program of controller `type`, the type question answered.
inline bool NewPlainTestProgram(CZNTAppShell& shell, int type)
{
    shell.mfn_AskControllerType = [type](int, kal::app::ZNTControllerChoice& c) {
        c = kal::app::mfs_ChoiceOfType(type);
        return true;
    };
    shell.OnFileNew();
    return shell.mfb_IsProgramOpen();
}

// Closes the open program, if any, without its save question.
inline void ClosePlainTestProgram(CZNTAppShell& shell)
{
    if (!shell.mfb_IsProgramOpen())
        return;
    for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
        doc->SetModifiedFlag(false);
    shell.OnFileClose();
}
