#pragma once
// What the application shell asks of printing: the print commands of the
// open program and the shell's print verbs. The commands that do the work
// (printcommands.h) need the print system; the program keeps them in a
// module of their own that it opens at the first print, so that a start
// without printing never loads the print system.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CZNTAppShell;

class ZNTPrintCommands {
public:
    virtual ~ZNTPrintCommands() = default;
    // 57607: the print dialog, then the pages chosen.
    virtual void OnFilePrint() = 0;
    // 57608: every section at 100 % to `printer` (empty: the default
    // printer, or where there is none the one the print dialog chooses; a
    // name ending ".pdf" writes that file). FALSE when nothing was printed,
    // with the reason in `error`, empty when the user cancelled.
    virtual bool OnFilePrintDirect(const QString& printer, QString& error) = 0;
    // 57609.
    virtual void OnFilePrintPreview() = 0;
    // 57606: paper and orientation of the application's printer, kept for
    // the next print, direct print and preview.
    virtual void OnFilePrintSetup() = 0;
    // The shell's print verbs: "/p FILE" prints to the default printer,
    // "/pt FILE PRINTER" to the named one. Returns the exit status: 0 when
    // printed, else non-zero with the reason on standard error.
    virtual int mfi_RunPrintVerb(const QStringList& arguments) = 0;
};

// Makes the print commands of a shell; null, with the reason in `error`,
// when printing cannot be had.
using ZNTPrintCommandsFactory = std::function<std::unique_ptr<ZNTPrintCommands>(CZNTAppShell& shell, QString& error)>;
