/*
 * Takes a document from a print command to finished pages. Each command gets a printer, through
 * the dialog or by name, and prepares it; runAndReport then builds the job from the printer's
 * geometry, counts its pages and hands it to mfb_RunPrintJob, which paints page by page while a
 * small window offers Cancel. The order matters: the geometry is right only after the printer is
 * prepared, and the page range can be clamped only after counting. A false result with an empty
 * error text means there is no message to show.
 */
#include "editor/printjob.h"

#include "editor/printdlg.h"
#include "model/fbddoc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::LoadString;

CZNTPrintingDlg::CZNTPrintingDlg(const QString& document, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_30722"));
    setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(document, this);
    name->setObjectName(QStringLiteral("IDC_201"));
    mp_Page = new QLabel(this);
    mp_Page->setObjectName(QStringLiteral("IDC_204"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    layout->addWidget(name);
    layout->addWidget(mp_Page);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTPrintingDlg::reject);
}

// Cancel, Esc and the close box all stop the job.
void CZNTPrintingDlg::reject()
{
    // Only sets a flag and hides the window; the print loop reads the flag before it starts the
    // next page.
    mb_UserAbort = true;
    hide();
}

void CZNTPrintingDlg::mf_SetPage(int page)
{
    mp_Page->setText(LoadString(61507).replace(QStringLiteral("%u"), QString::number(page)));
}

namespace kal::editor {

// Expects a printer that preparePrinter has already set to full page without margins, since
// pageRect() depends on both settings.
ZNTPrintDevice mfC_DeviceOf(QPrinter& printer)
{
    ZNTPrintDevice device;
    device.dpiX = printer.logicalDpiX();
    device.dpiY = printer.logicalDpiY();
    const QRect paint = printer.pageRect(QPrinter::DevicePixel).toRect();
    device.horzRes = paint.width();
    device.vertRes = paint.height();
    device.horzSizeMm = printer.pageRect(QPrinter::Millimeter).width();
    return device;
}

namespace {

// A printer as the page mapping expects it: no margins of its own, and the
// spooler job named after the program's print.
void preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(LoadString(32880).left(31));
}

} // namespace

// Prepares the printer only on success, so callers must not print after a false result. The ".pdf"
// test ignores case, and such a name is used as the output path without looking for a printer.
bool mfb_OpenPrinter(QPrinter& printer, const QString& name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return false;
        printer.setPrinterName(info.printerName());
        if (!printer.isValid())
            return false;
    }
    preparePrinter(printer);
    return true;
}

// The job's pages must already be counted, because every limit here comes from its total.
bool mfb_RunPrintJob(CZNTFBDPrinter& job, QPrinter& printer, int from, int to, QWidget* parent, QString& error)
{
    const int total = job.mfi_GetTotalPages();
    if (from <= 0 && to <= 0) {
        from = 1;
        to = total;
    }
    // Nothing to print when the range starts beyond the last page.
    if (total < 1 || from > total)
        return true;
    // Both ends are clamped before the direction is chosen, so stepping by one is sure to reach
    // the last page. With 5 pages, 3 to 9 prints 3, 4, 5; 3 to 0 does the same; 4 to 2 prints 4,
    // 3, 2.
    from = std::clamp(from, 1, total);
    to = std::clamp(to <= 0 ? total : to, 1, total);
    const int step = to < from ? -1 : 1;

    QPainter painter;
    // Fails before the window is shown or the parent disabled, so there is nothing to undo.
    if (!painter.begin(&printer)) {
        error = LoadString(32891);
        return false;
    }
    // The window is a top-level one of its own: disabling the main window
    // must leave its Cancel working.
    CZNTPrintingDlg window(LoadString(32880).left(31));
    window.setModal(false);
    window.show();
    if (parent)
        window.move(parent->geometry().center() - window.rect().center());
    // The loop below processes events, so without this the user could work in the parent window in
    // the middle of a print.
    if (parent)
        parent->setEnabled(false);
    bool ok = true;
    // The end test follows the printing, so one loop serves both directions and a single page.
    // newPage() is skipped for the first page, which begin() has already opened.
    for (int page = from;; page += step) {
        window.mf_SetPage(page);
        // Lets a click on Cancel arrive before the flag is tested.
        QCoreApplication::processEvents();
        // A cancelled job or a page the printer refuses is aborted without
        // a message: the user stopped it, or the printer said why itself.
        if (window.mfb_UserAbort() || (page != from && !printer.newPage())) {
            ok = false;
            break;
        }
        job.mf_PrintPage(painter, page);
        if (page == to)
            break;
    }
    if (ok) {
        painter.end();
    } else {
        // The abort must come before end(), which would otherwise complete the job. The painter is
        // then closed before the PDF file is removed.
        printer.abort();
        painter.end();
        // An aborted PDF is not left behind half written.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    }
    // Both ways out of the loop pass here; a return added earlier would leave the parent disabled.
    if (parent)
        parent->setEnabled(true);
    return ok;
}

namespace {

// Expects a prepared printer. The job copes with no range until mf_CountPages has run, so that
// call must stay ahead of mfb_RunPrintJob.
bool runAndReport(CFBDDoc* doc, QPrinter& printer, const ZNTPrintOptions& options, int from, int to, QWidget* parent,
                  QString& error)
{
    if (!options.mfb_AnyContent()) {
        error = LoadString(32879);
        return false;
    }
    CZNTFBDPrinter job(doc, mfC_DeviceOf(printer), options);
    job.mf_CountPages();
    return mfb_RunPrintJob(job, printer, from, to, parent, error);
}

} // namespace

bool mfb_PrintWithDialog(CFBDDoc* doc, QPrinter& printer, QWidget* parent)
{
    if (!doc)
        return false;
    CZNTPrintDlg dialog(&printer, doc->mfi_Series(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ZNTPrintOptions options = dialog.mfC_Options();
    if (!options.mfb_AnyContent()) {
        kal::platform::ShowMessage(32879, kal::platform::MessageIcon::Error);
        return false;
    }
    // Done after the dialog, whose accepted settings may include page margins of their own.
    preparePrinter(printer);
    int from = 0, to = 0;
    dialog.mf_GetPageRange(from, to);
    QString error;
    if (!runAndReport(doc, printer, options, from, to, parent, error)) {
        // An empty text means the user cancelled or a page was refused, so nothing is shown.
        if (!error.isEmpty())
            kal::platform::ShowMessageText(error, kal::platform::MessageIcon::Error);
        return false;
    }
    return true;
}

bool mfb_PrintDirect(CFBDDoc* doc, const QString& printerName, QWidget* parent, QString& error)
{
    if (!doc)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!mfb_OpenPrinter(printer, printerName)) {
        error = LoadString(32890).replace(QStringLiteral("%1"), printerName);
        return false;
    }
    // 0 and 0 select every page; mfb_OpenPrinter has already prepared the printer.
    return runAndReport(doc, printer, ZNTPrintOptions(), 0, 0, parent, error);
}

// The dialog's options and page range are dropped; only its changes to the printer itself carry
// over.
bool mfb_PrintDirectChoosingPrinter(CFBDDoc* doc, QPrinter& printer, QWidget* parent, QString& error)
{
    if (!doc)
        return false;
    CZNTPrintDlg dialog(&printer, doc->mfi_Series(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only the printer is taken: every section, at 100 %, every page.
    preparePrinter(printer);
    return runAndReport(doc, printer, ZNTPrintOptions(), 0, 0, parent, error);
}

} // namespace kal::editor
