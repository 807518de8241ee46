#pragma once
// The application started as the window tests want it: no splash, a normal
// (not maximised) main window, the print commands linked in (the program
// opens them from its print module).
#include "app/appshell.h"
#include "app/controllertype.h"
#include "app/printcommands.h"
#include "app/programdocs.h"
#include "model/doc.h"

inline bool mfb_StartTestShell(CZNTAppShell& shell)
{
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    options.printCommands = [](CZNTAppShell& s, QString&) { return std::make_unique<CZNTPrintCommands>(s); };
    return shell.InitInstance({}, options);
}

// File New of a program of controller `type`, the type question answered.
inline bool mfb_NewTestProgram(CZNTAppShell& shell, int type)
{
    shell.mfn_AskControllerType = [type](int, kal::app::ZNTControllerChoice& c) {
        c = kal::app::mfs_ChoiceOfType(type);
        return true;
    };
    shell.OnFileNew();
    return shell.mfb_IsProgramOpen();
}

// Closes the open program, if any, without its save question.
inline void mf_CloseTestProgram(CZNTAppShell& shell)
{
    if (!shell.mfb_IsProgramOpen())
        return;
    for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
        doc->SetModifiedFlag(false);
    shell.OnFileClose();
}
