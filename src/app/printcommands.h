#pragma once
// The print commands of an open program: Print (with the print dialog),
// direct print (the shell's print verbs) and Print Preview, which hides the
// bars and the menu, shows the printed pages of every section at 100 % and
// gives the windows their show states and titles back afterwards. The
// schematic window's commands print through the same program.
#include <QString>
#include <QStringList>

#include <memory>

class CChildFrame;
class CFBDDoc;
class CZNTAppShell;
class QPrinter;

class CZNTPrintCommands {
public:
    explicit CZNTPrintCommands(CZNTAppShell& shell);
    ~CZNTPrintCommands();

    // 57607: the print dialog, then the pages chosen.
    void OnFilePrint();
    // 57608: every section at 100 % to `printer` (empty: the default
    // printer; a name ending ".pdf" writes that file). FALSE with `error`.
    bool OnFilePrintDirect(const QString& printer, QString& error);
    // 57609.
    void OnFilePrintPreview();
    // 57606: paper and orientation of the application's printer, kept for
    // the next print, direct print and preview.
    void OnFilePrintSetup();
    // The shell's print verbs: "/p FILE" prints to the default printer,
    // "/pt FILE PRINTER" to the named one. Returns the exit status: 0 when
    // printed, else non-zero with the reason on standard error.
    int mfi_RunPrintVerb(const QStringList& arguments);
    // Preview needs an editable program whose windows are not minimised.
    bool mfb_CanPreview() const;

    // The application's printer (its choice is kept between print commands).
    // Made at the first print command: building one loads the print system
    // and asks for the default printer, which the first window does not need.
    QPrinter& mfC_Printer();

    // Show states before the preview (0 maximised, 1 minimised, 2 normal,
    // 3 hidden).
    int mi_FbdFrameState = 3;
    int mi_HmiFrameState = 3;

private:
    CFBDDoc* mfpC_FbdDoc() const;
    CChildFrame* mfpC_OwnFrame() const;
    void mf_PreparePreview();
    void mf_EndPrintPreview(CChildFrame* own);

    CZNTAppShell& mr_Shell;
    std::unique_ptr<QPrinter> mp_Printer;
    QString mC_SavedFrameTitle;
    QString mC_SavedMainTitle;
    bool mb_MainMenuRemoved = false;
};
