#pragma once
// What a user does to see that a change survives: File Save As under a
// chosen path, close the program and open the file again.
#include "app/appshell.h"
#include "app/mainframe.h"

#include <QString>

inline bool SaveCloseAndReopen(CZNTAppShell& shell, const QString& path)
{
    shell.mfpC_MainFrame()->mfn_AskSavePath = [path](const QString&, const QString&) { return path; };
    if (!shell.OnFileSaveAs())
        return false;
    shell.OnFileClose();
    return shell.OpenDocumentFile(path);
}
