#pragma once
// The printer side of printing a program: opening a printer (the default one,
// a named one, or a PDF file for a name ending ".pdf"), the print loop over a
// page range with its printing window, and the two print commands: with the
// print dialog, and direct (no dialog, every section at 100 %).
#include "editor/fbdprinter.h"

#include <QDialog>
#include <QString>

class CFBDDoc;
class QLabel;
class QPrinter;
class QWidget;

// The small modeless window shown while pages go to the printer; its Cancel
// stops the job after the page being printed.
class CZNTPrintingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTPrintingDlg(const QString& document, QWidget* parent = nullptr);
    void mf_SetPage(int page);
    bool mfb_UserAbort() const { return mb_UserAbort; }
    void reject() override;

private:
    QLabel* mp_Page = nullptr;
    bool mb_UserAbort = false;
};

namespace kal::editor {

// The page geometry of a printer as the page mapping needs it.
ZNTPrintDevice mfC_DeviceOf(QPrinter& printer);

// Opens the printer called `name` (a name ending ".pdf": that PDF file);
// FALSE when there is none.
bool mfb_OpenPrinter(QPrinter& printer, const QString& name);

// Prints pages `from` .. `to` of a job (reversed when `to` < `from`; 0 for
// all) on an opened printer. FALSE when nothing or not all was printed:
// `error` says why when the document cannot be started, and stays empty
// when the user cancelled or a page was refused (the job is aborted).
bool mfb_RunPrintJob(CZNTFBDPrinter& job, QPrinter& printer, int from, int to, QWidget* parent, QString& error);

// Print command with the print dialog (57607) on the application's printer.
// FALSE when nothing was printed (cancelled, nothing chosen, printer
// failure: the last two reported).
bool mfb_PrintWithDialog(CFBDDoc* doc, QPrinter& printer, QWidget* parent);

// Direct print (57608) to the printer called `printerName`: every section at
// 100 %, every page. FALSE when nothing was printed, with the reason in
// `error` (empty when the user cancelled).
bool mfb_PrintDirect(CFBDDoc* doc, const QString& printerName, QWidget* parent, QString& error);

// Direct print where there is no default printer: the print dialog chooses
// one on `printer` (Cancel ends it, `error` empty); the sections and the
// page range it offers are not taken, as in any direct print.
bool mfb_PrintDirectChoosingPrinter(CFBDDoc* doc, QPrinter& printer, QWidget* parent, QString& error);

} // namespace kal::editor
