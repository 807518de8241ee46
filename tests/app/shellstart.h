#pragma once
// The application started as the window tests want it: no splash, a normal
// (not maximised) main window.
#include "app/appshell.h"

inline bool mfb_StartTestShell(CZNTAppShell& shell)
{
    CZNTAppShell::Options options;
    options.showSplash = false;
    options.showMaximized = false;
    return shell.InitInstance({}, options);
}
