#pragma once
// What a user does to see that a change survives: File Save As under a
// chosen path, close the program and open the file again.
#include "app/appshell.h"
#include "app/mainframe.h"

#include <QString>

// File Save As, the path chosen in its dialog being `path`; true when saved.
inline bool SaveAs(CZNTAppShell& shell, const QString& path)
{
    shell.mfpC_MainFrame()->mfn_AskSavePath = [path](const QString&, const QString&) { return path; };
    return shell.OnFileSaveAs();
}

// File Save As with the file type `type` chosen in its dialog (1 the current
// format, 2 "Version V1.**", 3 "Version V1.50").
inline bool SaveAsVersion(CZNTAppShell& shell, const QString& path, int type)
{
    shell.mfpC_MainFrame()->mfn_AskSaveType = [type] { return type; };
    return SaveAs(shell, path);
}

inline bool SaveCloseAndReopen(CZNTAppShell& shell, const QString& path)
{
    if (!SaveAs(shell, path))
        return false;
    shell.OnFileClose();
    return shell.OpenDocumentFile(path);
}
