#pragma once
// The application started as the window tests want it: no splash, a normal
// (not maximised) main window, the print commands linked in (the program
// opens them from its print module).
#include "app/appshell.h"
#include "app/printcommands.h"
#include "app/programdocs.h"
#include "common/testshell.h"

inline bool mfb_StartTestShell(CZNTAppShell& shell)
{
    CZNTAppShell::Options options = TestShellOptions();
    options.printCommands = [](CZNTAppShell& s, QString&) { return std::make_unique<CZNTPrintCommands>(s); };
    return shell.InitInstance({}, options);
}
