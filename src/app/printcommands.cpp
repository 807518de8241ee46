#include "app/printcommands.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/printmodule.h"
#include "editor/fbdprinter.h"
#include "editor/printjob.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

using kal::platform::LoadString;

CZNTPrintCommands::CZNTPrintCommands(CZNTAppShell& shell)
    : mfn_DefaultPrinter([] { return QPrinterInfo::defaultPrinterName(); }), mr_Shell(shell)
{
}

CZNTPrintCommands::~CZNTPrintCommands() = default;

QPrinter& CZNTPrintCommands::mfC_Printer()
{
    if (!mp_Printer)
        mp_Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *mp_Printer;
}

CFBDDoc* CZNTPrintCommands::mfpC_FbdDoc() const
{
    ZNTProgram* program = mr_Shell.mfpC_Program();
    CZNTDoc* doc = program ? program->mfpC_FbdDoc() : nullptr;
    return doc && doc->IsA() == TypeCode::FbdDoc ? static_cast<CFBDDoc*>(doc) : nullptr;
}

// The frame of the FBD sheet the command came from: the active sheet's, else
// (the schematic window, or no active window) the main sheet's.
CChildFrame* CZNTPrintCommands::mfpC_OwnFrame() const
{
    CMainFrame* main = mr_Shell.mfpC_MainFrame();
    auto* active = main ? qobject_cast<CChildFrame*>(main->mfpC_MdiArea()->activeSubWindow()) : nullptr;
    if (active && !active->mfb_IsSchematic())
        return active;
    return mr_Shell.mfpC_FbdFrame(0);
}

void CZNTPrintCommands::OnFilePrint()
{
    if (CFBDDoc* doc = mfpC_FbdDoc())
        kal::editor::mfb_PrintWithDialog(doc, mfC_Printer(), mr_Shell.mfpC_MainFrame());
}

void CZNTPrintCommands::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&mfC_Printer(), mr_Shell.mfpC_MainFrame());
    dialog.setObjectName(QStringLiteral("ZNTPrintSetup"));
    dialog.exec();
}

bool CZNTPrintCommands::OnFilePrintDirect(const QString& printer, QString& error)
{
    CFBDDoc* doc = mfpC_FbdDoc();
    if (!doc) {
        error = LoadString(61705);
        return false;
    }
    // The print verbs run without the main window.
    CMainFrame* main = mr_Shell.mfpC_MainFrame();
    QWidget* parent = main && main->isVisible() ? main : nullptr;
    const QString name = printer.isEmpty() ? mfn_DefaultPrinter() : printer;
    if (name.isEmpty())
        return kal::editor::mfb_PrintDirectChoosingPrinter(doc, mfC_Printer(), parent, error);
    return kal::editor::mfb_PrintDirect(doc, name, parent, error);
}

// The preview needs no printer: without one it lays the pages out on the
// default paper, and printing from it asks for a printer then.
void CZNTPrintCommands::mf_PreparePreview()
{
    mfC_Printer().setFullPage(true);
    mfC_Printer().setPageMargins(QMarginsF(0, 0, 0, 0));
}

void CZNTPrintCommands::OnFilePrintPreview()
{
    CFBDDoc* doc = mfpC_FbdDoc();
    CChildFrame* own = mfpC_OwnFrame();
    CMainFrame* main = mr_Shell.mfpC_MainFrame();
    if (!doc || !own || !main)
        return;
    mf_PreparePreview();
    // Record the windows' show states, hide the schematic window and show
    // the sheet maximised.
    mi_FbdFrameState = own->mfi_ShowState();
    mC_SavedFrameTitle = own->windowTitle();
    CChildFrame* hmi = mr_Shell.mfpC_SchematicFrame();
    mi_HmiFrameState = hmi ? hmi->mfi_ShowState() : 3;
    if (hmi)
        hmi->hide();
    own->showMaximized();
    mb_MainMenuRemoved = main->menuBar()->isVisible();
    if (mb_MainMenuRemoved)
        main->menuBar()->hide();
    main->mf_HideAllToolBars();
    main->mf_HidePaletteBars();
    mC_SavedMainTitle = main->windowTitle();
    const QString previewTitle = LoadString(32889);
    own->setWindowTitle(previewTitle);
    main->setWindowTitle(mC_SavedMainTitle);

    QPrintPreviewDialog preview(&mfC_Printer(), main);
    preview.setObjectName(QStringLiteral("ZNTPrintPreview"));
    preview.setWindowTitle(previewTitle);
    // Every repaint makes a new job: all sections at 100 %, the sheets tiled.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [doc](QPrinter* printer) {
        CZNTFBDPrinter job(doc, kal::editor::mfC_DeviceOf(*printer), ZNTPrintOptions());
        job.mf_CountPages();
        QPainter painter(printer);
        for (int page = 1; page <= job.mfi_GetTotalPages(); ++page) {
            if (page > 1)
                printer->newPage();
            job.mf_PrintPage(painter, page);
        }
    });
    preview.exec();
    mf_EndPrintPreview(own);
}

void CZNTPrintCommands::mf_EndPrintPreview(CChildFrame* own)
{
    CMainFrame* main = mr_Shell.mfpC_MainFrame();
    main->setWindowTitle(CZNTAppShell::mfC_MainWindowTitle(mr_Shell.mfC_ProgramPath()));
    if (mb_MainMenuRemoved) {
        mb_MainMenuRemoved = false;
        main->menuBar()->show();
    }
    for (int position = 1; position <= 9; ++position)
        main->mf_EnableMenuEntry(position, true);
    main->mf_ShowAllToolBars();
    main->mf_ShowPaletteBars();
    own->showNormal();
    QMdiArea* area = main->mfpC_MdiArea();
    if (CChildFrame* hmi = mr_Shell.mfpC_SchematicFrame()) {
        hmi->mf_RestoreShowState(mi_HmiFrameState);
        if (mi_HmiFrameState != 3)
            area->setActiveSubWindow(hmi);
    }
    own->mf_RestoreShowState(mi_FbdFrameState);
    if (mi_FbdFrameState != 3)
        area->setActiveSubWindow(own);
    else if (CChildFrame* hmi = mr_Shell.mfpC_SchematicFrame(); hmi && !hmi->isHidden())
        area->setActiveSubWindow(hmi);
    own->setWindowTitle(mC_SavedFrameTitle);
    // The frame's size change set the main title on the way; the program's
    // own title stands.
    main->setWindowTitle(CZNTAppShell::mfC_MainWindowTitle(mr_Shell.mfC_ProgramPath()));
}

// ---------------------------------------------------------------- print verbs

namespace {

// While a print verb runs there is no window to show messages in: they go
// to standard error and take their preselected answer.
class StderrMessages : public kal::platform::MessageService {
public:
    StderrMessages() : mp_Previous(kal::platform::messageService()) { kal::platform::setMessageService(this); }
    ~StderrMessages() override { kal::platform::setMessageService(mp_Previous); }
    int show(const kal::platform::Message& message) override
    {
        std::fprintf(stderr, "kal: %s\n", qPrintable(message.text));
        const QList<int> answers = kal::platform::answersOf(message.buttons);
        return answers.value(message.defaultButton, kal::platform::IdOk);
    }

private:
    kal::platform::MessageService* mp_Previous;
};

// Whether a window the program opens is seen by anyone: not on the
// platforms that draw into memory only, where a question would wait forever.
bool windowsAreSeen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int CZNTPrintCommands::mfi_RunPrintVerb(const QStringList& arguments)
{
    const bool printTo = arguments.value(0) == QLatin1String("/pt");
    const QString file = arguments.value(1);
    if (file.isEmpty() || (printTo && arguments.value(2).isEmpty())) {
        std::fprintf(stderr, "kal: usage: kal /p FILE.kal | kal /pt FILE.kal PRINTER\n");
        return 2;
    }
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        std::fprintf(stderr, "kal: %s: %s\n", qPrintable(file),
                     info.exists() ? "the file cannot be read" : "no such file");
        return 1;
    }
    const QString printer = printTo ? arguments.value(2) : QString();
    // Without a default printer the print dialog asks for one, unless no one
    // could answer it.
    if (printer.isEmpty() && mfn_DefaultPrinter().isEmpty() && !windowsAreSeen()) {
        std::fprintf(stderr, "kal: there is no default printer: name one with kal /pt FILE.kal PRINTER "
                             "(a name ending in .pdf writes that PDF file)\n");
        return 1;
    }
    StderrMessages messages;
    if (!mr_Shell.OpenDocumentFile(file)) {
        std::fprintf(stderr, "kal: %s: the program cannot be opened\n", qPrintable(file));
        return 1;
    }
    QString error;
    if (OnFilePrintDirect(printer, error))
        return 0;
    std::fprintf(stderr, "kal: %s\n", error.isEmpty() ? "printing cancelled, nothing or not all printed" : qPrintable(error));
    return 1;
}

extern "C" ZNTPrintCommands* kal_CreatePrintCommands(CZNTAppShell& shell)
{
    return new CZNTPrintCommands(shell);
}
