#pragma once
// The print commands of an open program: Print (with the print dialog),
// direct print (the shell's print verbs) and Print Preview, which hides the
// bars and the menu, shows the printed pages of every section at 100 % and
// gives the windows their show states and titles back afterwards. The
// schematic window's commands print through the same program. They live in
// the print module (printmodule.h); the tests make them directly.
#include "app/printservice.h"

#include <functional>
#include <memory>

class CChildFrame;
class CFBDDoc;
class CZNTAppShell;
class QPrinter;

class CZNTPrintCommands : public ZNTPrintCommands {
public:
    explicit CZNTPrintCommands(CZNTAppShell& shell);
    ~CZNTPrintCommands() override;

    void OnFilePrint() override;
    bool OnFilePrintDirect(const QString& printer, QString& error) override;
    void OnFilePrintPreview() override;
    void OnFilePrintSetup() override;
    int mfi_RunPrintVerb(const QStringList& arguments) override;

    // The application's printer (its choice is kept between print commands).
    // Made at the first print command: building one loads the print system
    // and asks for the default printer, which the first window does not need.
    QPrinter& mfC_Printer();
    // The name of the machine's default printer, empty when it has none.
    std::function<QString()> mfn_DefaultPrinter;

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
