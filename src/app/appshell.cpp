#include "app/appshell.h"
#include "appstate/runstate.h"
#include "app/appservices.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "userfunc/ui/userfuncregdlg.h"
#include "blocks/analog/analogdialog.h"
#include "app/comcommands.h"
#include "blocks/display/displaydialogs.h"
#include "app/controllercommands.h"
#include "app/readcommand.h"
#include "online/plcaccess.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/controllertypedlg.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "app/optioncommands.h"
#include "app/printmodule.h"
#include "app/splashdlg.h"
#include "app/systemicons.h"
#include "app/timedmsgdlg.h"
#include "appstate/zntapp.h"
#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "editor/undobuffer.h"
#include "editor/editorhost.h"
#include "editor/zntview.h"
#include "model/sig.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "online/tapiline.h"
#include "model/hmidoc.h"
#include "forge/memoryuse.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/editguard.h"
#include "model/savepath.h"
#include "model/titledialogs.h"
#include "platform/messageservice.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "wizard/apply/wizardapply.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>

using namespace kal::app;
using kal::platform::LoadString;

namespace {

// Scrolls the view back to a saved position once its window has its place
// and size; a position of 0 leaves that direction at the start.
void scrollBackLater(CZNTView* view, QPoint saved)
{
    if (saved.x() <= 0 && saved.y() <= 0)
        return;
    QTimer::singleShot(0, view, [view, saved] {
        QPoint scroll = view->mfC_GetScrollPos();
        if (saved.x() > 0)
            scroll.setX(saved.x());
        if (saved.y() > 0)
            scroll.setY(saved.y());
        view->mf_SetScrollPos(scroll);
    });
}

// The framework's "command failed" message.
void showCommandFailed()
{
    kal::platform::ShowMessage(61705, kal::platform::MessageIcon::Error);
}

} // namespace

CZNTAppShell::CZNTAppShell() : mfn_MakePrintCommands(kal::app::mfC_OpenPrintModule)
{
    mfn_AskControllerType = [this](int startType, ZNTControllerChoice& choice) {
        CZNTControllerTypeDlg dlg(mp_Frame.get());
        dlg.mf_SetControllerType(startType);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        choice = dlg.mfs_Choice();
        return true;
    };
}

CZNTAppShell::~CZNTAppShell()
{
    ExitInstance();
}

CZNTServices& CZNTAppShell::mfr_Services()
{
    return mp_Services->mfr_Services();
}

QString CZNTAppShell::mfC_MainWindowTitle(const QString& path)
{
    return CZNTDoc::mfs_MainWindowTitle(path);
}

// ---------------------------------------------------------------- start-up

bool CZNTAppShell::InitInstance(const QStringList& arguments, const Options& options)
{
    CZNTApp& app = theApp();
    app.mb_StartingUp = 1;
    {
        // The start reads its settings through one open settings file
        // instead of opening (and looking for) it again for every value.
        const kal::platform::SettingsBatch settings;
        mf_InitApplication();
        mf_CreateMainFrame(options);
        mf_ConnectMainFrame();
        mf_InstallControllerOperations();
        mf_InstallBlockDialogs();
        mf_InstallWizard();
    }

    if (options.printCommands)
        mfn_MakePrintCommands = options.printCommands;
    mp_Options = std::make_unique<CZNTOptionCommands>(*this);
    // The print verbs print the program and end: no splash, no main window.
    const bool printVerb = !arguments.isEmpty() && (arguments.first() == QLatin1String("/p") || arguments.first() == QLatin1String("/pt"));
    if (printVerb) {
        QString error;
        ZNTPrintCommands* print = mfpC_PrintCommands(error);
        if (!print)
            std::fprintf(stderr, "kal: %s\n", qPrintable(error));
        mi_PrintVerbResult = print ? print->mfi_RunPrintVerb(arguments) : 1;
        app.mb_StartingUp = 0;
        return true;
    }
    mf_ShowMainFrame(options);
    // Command line: a file opens in the shown window, so that a message about
    // it appears over the program; without one the program starts empty.
    if (!arguments.isEmpty())
        OpenDocumentFile(arguments.first());
    app.mb_StartingUp = 0;
    app.mb_ClosingProgram = 0;

    // Library folders under the base folder, made when missing.
    app.setBaseDir(kal::platform::baseDir());
    kal::platform::createStandardFolders();
    QDir::setCurrent(app.baseDir());
    // The commands show from the start what can be done.
    mp_Frame->mf_UpdateCommandStates();
    return true;
}

void CZNTAppShell::mf_InitApplication()
{
    QCoreApplication::setApplicationName(LoadString(33028));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAL_VERSION));
    mf_InstallQtTranslations();
    mC_Recent.Load();
    // The stored classes of the program's two documents.
    mf_RegisterModelClasses();
    // Built-in icon tables: the documents draw device and block pictures
    // through them.
    CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int state, int set, QPoint pos, QSize size) {
        return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, state, set, pos, size);
    };
}

void CZNTAppShell::mf_CreateMainFrame(const Options& options)
{
    mp_Frame = std::make_unique<CMainFrame>();
    // Until a program opens, the type last used holds (with the first
    // series' palettes until a program or File New says otherwise).
    int lastType = 0;
    CZNTRegistry().mfb_ReadInt(QStringLiteral("LastOrlanControllerType"), &lastType);
    mp_Frame->mf_HoldControllerType((lastType >= 0 && lastType <= 9) ? lastType : 0, 0);
    // The services every program reaches, made before any program is.
    mp_Services = std::make_unique<CZNTAppServices>(this, mp_Frame.get(), options.noticeMilliseconds);
    mp_ModelFactory = mfp_MakeModelProgramFactory(mp_Services->mfr_Services());
    mp_ProgramFactory = mp_ModelFactory.get();
}

// The main window's commands, the active view's commands and the window
// events reach the shell.
void CZNTAppShell::mf_ConnectMainFrame()
{
    mp_Frame->mfn_AppCommand = [this](int id) { return mf_OnCommand(id); };
    mp_Frame->mfn_CommandState = [this](int id, bool& enabled, bool& checked) { return mf_CommandState(id, enabled, checked); };
    mp_Frame->mfn_OpenDocumentFile = [this](const QString& path) { OpenDocumentFile(path); };
    // Leaving the program ends a running mode and drops a dial-up call
    // before the save question, whatever the answer to it.
    mp_Frame->mfn_CanClose = [this] {
        if (mp_Controller)
            mp_Controller->mf_StopRunningMode();
        theTapiLine().mfb_HangUp();
        return mf_CloseProgram(true);
    };
    // The save question writes as File Save does: the file joins the recent list.
    mp_Frame->mfn_WriteProgram = [this](CZNTDoc*, const QString& path) { return mf_SaveTo(path); };
    mp_Frame->mfn_ViewCommandState = [this](int id, bool& enabled, bool& checked) {
        const CZNTView* view = mfpC_ActiveView();
        if (!view || !view->GetDocument())
            return false;
        enabled = view->mfb_IsCommandEnabled(id, checked);
        return true;
    };
    mp_Frame->mfn_ViewCommand = [this](int id) {
        CZNTView* view = mfpC_ActiveView();
        return view && view->mfb_OnCommand(id);
    };
    mp_Frame->mfn_NewSubFbdWnd = [this](int n, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs) {
        mf_NewSubFbdWnd(n, bitInputs, wordInputs, bitOutputs, wordOutputs);
    };
    mp_Frame->mf_UpdateRecentFiles(mC_Recent);
    // The zoom box and the main window text follow the window activated.
    connect(mp_Frame->mfpC_MdiArea(), &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { mf_OnFrameActivated(sub); });
}

CZNTView* CZNTAppShell::mfpC_ActiveView() const
{
    QMdiSubWindow* sub = mp_Frame->mfpC_MdiArea()->activeSubWindow();
    return sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
}

// Controller operations: their commands and their dialogs.
void CZNTAppShell::mf_InstallControllerOperations()
{
    mp_Controller = std::make_unique<CZNTControllerCommands>(mp_Frame.get(), *mp_Services, [this] { return mfpC_FbdDoc(); });
    mp_Com = std::make_unique<CZNTComCommands>(mp_Frame.get());
    CZNTComCommands::mf_Install(mp_Frame.get());
    CZNTReadCommand& read = mp_Controller->mfr_ReadCommand();
    read.mfn_CloseProgram = [this] { return mf_CloseProgram(true); };
    read.mfn_NewProgram = [this](int type) { return mf_NewProgramOfType(type); };
    read.mfn_OpenRelocationCopy = [this](const QString& path) { return mf_OpenRelocationCopy(path); };
    read.mfn_OpenProgram = [this](const QString& path) { return OpenDocumentFile(path); };
}

// The block kinds' own parameter and current-value dialogs, the screens of
// the LCD navigation and the display blocks' sources.
void CZNTAppShell::mf_InstallBlockDialogs()
{
    kal::analog::RegisterAnalogDialogs();
    kal::display::RegisterDisplayDialogs();
}

void CZNTAppShell::mf_InstallWizard()
{
    // The wizard's items hand their common part to the blocks made of them.
    CZNTWizardApply::mf_Install();
}

void CZNTAppShell::mf_ShowMainFrame(const Options& options)
{
    if (options.showSplash) {
        CZNTSplashDlg splash(nullptr, options.splashMilliseconds);
        splash.exec();
    }
    if (options.showMaximized)
        mp_Frame->showMaximized();
    else
        mp_Frame->show();
}

void CZNTAppShell::mf_InstallQtTranslations()
{
    // Qt's own texts (file dialogs, message-box buttons) speak the
    // program's language; without the translation files they stay English.
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        translator = qt;
    } else {
        delete qt;
    }
}

int CZNTAppShell::ExitInstance()
{
    if (!mp_Frame)
        return 0;
    // Everything that keeps its settings on the way out writes the file once.
    kal::platform::SettingsBatch settings;
    mf_CloseProgram(false);
    mp_ProgramFactory = nullptr;
    mp_ModelFactory.reset();
    // The controller commands write through the services' online link.
    mp_Controller.reset();
    mp_Services.reset();
    mp_Com.reset();
    mp_Print.reset();
    mp_Options.reset();
    mp_Frame.reset();
    CZNTDoc::ms_SystemIconPainter = nullptr;
    return 0;
}

// ---------------------------------------------------------------- commands

// The application's own commands move, add or delete nothing on a sheet:
// what they change in the program cannot be undone.
bool CZNTAppShell::mf_OnCommand(int id)
{
    const ZNTEditGuard noted(mfpC_FbdDoc(), {ZNTEditKind::Command, id});
    const bool done = mf_RunCommand(id);
    noted.mf_Finish(mfpC_FbdDoc());
    return done;
}

bool CZNTAppShell::mf_RunCommand(int id)
{
    switch (id) {
    case cmd::FileNew: OnFileNew(); return true;
    case cmd::FileClose: OnFileClose(); return true;
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
    case cmd::FilePrintSetup:
    case cmd::FilePrintDirect: mf_OnPrintCommand(id); return true;
    case cmd::FileSave: OnFileSave(); return true;
    case cmd::FileSaveAs: OnFileSaveAs(); return true;
    case cmd::ViewSchematic: OnViewSchematic(); return true;
    case cmd::ViewFbd: OnViewFBD(); return true;
    case cmd::FbdWizard:
        if (CFBDDoc* fbd = mfpC_FbdDoc())
            fbd->OnOpenWizard();
        return true;
    case cmd::AppAbout: {
        CZNTAboutDlg about(mp_Frame.get());
        about.exec();
        return true;
    }
    default:
        return (mp_Options && mp_Options->mfb_OnCommand(id)) || (mp_Com && mp_Com->mfb_OnCommand(id)) ||
               (mp_Controller && mp_Controller->mfb_OnCommand(id, mfpC_FbdDoc()));
    }
}

ZNTPrintCommands* CZNTAppShell::mfpC_PrintCommands(QString& error)
{
    if (!mp_Print)
        mp_Print = mfn_MakePrintCommands(*this, error);
    return mp_Print.get();
}

void CZNTAppShell::mf_OnPrintCommand(int id)
{
    QString error;
    ZNTPrintCommands* print = mfpC_PrintCommands(error);
    if (!print) {
        kal::platform::ShowMessageText(error, kal::platform::MessageIcon::Error);
        return;
    }
    switch (id) {
    case cmd::FilePrint: print->OnFilePrint(); break;
    case cmd::FilePrintPreview: print->OnFilePrintPreview(); break;
    case cmd::FilePrintSetup: print->OnFilePrintSetup(); break;
    case cmd::FilePrintDirect:
        // A cancelled print says nothing.
        if (!print->OnFilePrintDirect(QString(), error) && !error.isEmpty())
            kal::platform::ShowMessageText(error, kal::platform::MessageIcon::Error);
        break;
    }
}

bool CZNTAppShell::mfb_CanPreview() const
{
    if (!mfpC_FbdDoc() || !mfb_IsEditMode())
        return false;
    const CChildFrame* fbd = mfpC_FbdFrame(0);
    const CChildFrame* hmi = mfpC_SchematicFrame();
    return !(fbd && fbd->mfi_ShowState() == 1) && !(hmi && hmi->mfi_ShowState() == 1);
}

bool CZNTAppShell::mfb_IsEditMode() const
{
    if (mp_Program)
        return mp_Program->mfpC_FbdDoc()->mfb_IsEditMode();
    const CZNTRunState* run = mp_Services ? mp_Services->mfr_Services().mp_RunState : nullptr;
    return !run || run->mfb_IsEditMode();
}

CFBDDoc* CZNTAppShell::mfpC_FbdDoc() const
{
    return mp_Program ? dynamic_cast<CFBDDoc*>(mp_Program->mfpC_FbdDoc()) : nullptr;
}

bool CZNTAppShell::mf_CommandState(int id, bool& enabled, bool& checked) const
{
    checked = false;
    switch (id) {
    case cmd::FileNew:
    case cmd::AppAbout:
        enabled = true;
        return true;
    case cmd::ViewSchematic:
        enabled = mfb_IsProgramOpen() && mfb_IsEditMode();
        mp_Frame->mfpC_Action(id)->setText(LoadString(mp_SchematicFrame && mp_SchematicFrame->isVisible() ? 13128 : 13129));
        return true;
    case cmd::ViewFbd: {
        enabled = mfb_IsProgramOpen() && mfb_IsEditMode();
        bool visible = false;
        for (const auto& [wnd, frame] : mC_FbdFrames)
            visible = visible || frame->isVisible();
        mp_Frame->mfpC_Action(id)->setText(LoadString(visible ? 13130 : 13131));
        return true;
    }
    case cmd::FileClose:
    case cmd::FileSave:
    case cmd::FileSaveAs:
        enabled = mfb_IsProgramOpen();
        return true;
    case cmd::FilePrint:
        // Not while a simulation or monitoring runs.
        enabled = mfb_IsProgramOpen() && mp_Program->mfpC_FbdDoc()->mfb_IsCommandEnabled(id);
        return true;
    case cmd::FilePrintPreview:
        enabled = mfb_CanPreview();
        return true;
    case cmd::FilePrintSetup:
        // The printer is the application's, with or without a program.
        enabled = true;
        return true;
    case cmd::FbdWizard:
        // First series, edit mode, the main sheet; the schematic view in
        // front refuses it (the document's sheet in front is the last FBD one).
        enabled = mfpC_FbdDoc() && mfpC_FbdDoc()->mfi_Series() == 0 && mfpC_FbdDoc()->mfb_IsCommandEnabled(id)
                  && mfpC_ActiveView() && mfpC_ActiveView()->IsA() == 201;
        return true;
    default:
        return (mp_Options && mp_Options->mfb_CommandState(id, enabled, checked)) ||
               (mp_Com && mp_Com->mfb_CommandState(id, enabled, checked)) ||
               (mp_Controller && mp_Controller->mfb_CommandState(id, mfpC_FbdDoc(), enabled, checked));
    }
}

// ---------------------------------------------------------------- program life

void CZNTAppShell::mf_SetProgram(std::unique_ptr<ZNTProgram> program)
{
    mp_Program = std::move(program);
    theApp().mb_ProgramOpen = mp_Program ? 1 : 0;
}

bool CZNTAppShell::mf_CloseProgram(bool askSave)
{
    if (!mp_Program)
        return true;
    CZNTApp& app = theApp();
    app.mb_ClosingProgram = 1;
    // The question comes while a simulation or monitoring still runs: Cancel
    // leaves it running.
    if (askSave && !mp_Program->mfb_SaveModified()) {
        app.mb_ClosingProgram = 0;
        return false;
    }
    mp_Frame->mf_ShowToolBars();
    // A running simulation or monitoring ends before the documents go.
    if (mp_Controller)
        mp_Controller->mf_StopRunningMode();
    // The program's own controller type and summer-time rule are the ones
    // in use once it goes.
    mf_UseProgramsType();
    // The frames may be inside their own close handling: they go later,
    // and their views forget the documents now.
    for (CChildFrame* frame : mp_Frame->findChildren<CChildFrame*>()) {
        if (auto* view = qobject_cast<CZNTView*>(frame->widget()))
            view->mf_DetachDocument();
        frame->hide();
        mp_Frame->mfpC_MdiArea()->removeSubWindow(frame);
        frame->deleteLater();
    }
    mp_SchematicFrame = nullptr;
    mC_FbdFrames.clear();
    mp_Frame->mf_SetPaletteDocument(nullptr);
    mf_SetProgram(nullptr);
    mC_Path.clear();
    mp_Frame->mf_HidePaletteBars();
    mp_Frame->mf_HideToolBars();
    mp_Frame->mf_SetProgramMenus(false);
    mp_Frame->mf_SetMemoryPaneText(QString());
    mp_Frame->setWindowTitle(LoadString(3));
    app.mb_ClosingProgram = 0;
    return true;
}

CChildFrame* CZNTAppShell::mf_MakeFrame(QWidget* view, int wndId, bool creatingSchematic)
{
    auto* frame = new CChildFrame(wndId < 0 ? mp_Program->mfpC_SchematicDoc() : mp_Program->mfpC_FbdDoc(), wndId);
    frame->setWidget(view);
    frame->mfn_OnClose = [this](CChildFrame* f) { mf_OnFrameClose(f); };
    frame->mfn_OnSize = [this](CChildFrame* f) {
        // A maximised window shows the sheets whole: the first views of both
        // documents fit their scroll sizes to their base rectangles.
        if (f->isMaximized())
            for (CChildFrame* first : {mp_SchematicFrame, mfpC_FbdFrame(0)})
                if (auto* view = first ? qobject_cast<CZNTView*>(first->widget()) : nullptr)
                    view->mf_FitScrollToBase();
        mp_Frame->setWindowTitle(mfC_MainWindowTitle(mC_Path));
    };
    frame->mfn_OnSheetMoved = [this](CChildFrame* f, int oldId) { mf_SheetFrameMoved(f, oldId); };
    mp_Frame->mfpC_MdiArea()->addSubWindow(frame);
    const int sheets = mp_Program->mfi_GetNumFbdWnds();
    frame->move(CChildFrame::mfC_InitialPosition(creatingSchematic, sheets > 0 ? sheets : int(mC_FbdFrames.size()) + 1));
    frame->resize(CChildFrame::mfC_InitialSize(mp_Frame->mfpC_MdiArea()->viewport()->size(), frame->pos()));
    if (auto* zview = qobject_cast<CZNTView*>(view))
        zview->OnInitialUpdate();
    mp_Program->mf_FrameCreated(wndId, frame, view);
    return frame;
}

void CZNTAppShell::mf_SheetFrameMoved(CChildFrame* frame, int oldId)
{
    if (const auto it = mC_FbdFrames.find(oldId); it != mC_FbdFrames.end() && it->second == frame)
        mC_FbdFrames.erase(it);
    const int n = frame->mfi_GetWndId();
    if (n == CChildFrame::kNoSheet) {
        // The sheet of a user function that can no longer come back: its
        // view lets go of it now, the window goes once the work that
        // deleted the sheet is over (it may be walking the views).
        if (auto* view = qobject_cast<CFBDView*>(frame->widget()))
            view->mf_DetachFbdWnd();
        frame->hide();
        frame->deleteLater();
        return;
    }
    mC_FbdFrames[n] = frame;
    if (auto* view = qobject_cast<CFBDView*>(frame->widget()))
        view->mfpC_SetFbdWnd(n);
}

void CZNTAppShell::mf_ShowProgram()
{
    CZNTApp& app = theApp();
    app.mb_CreatingSchematic = 1;
    mp_SchematicFrame = mf_MakeFrame(mp_Program->mfpC_CreateSchematicView(), -1, true);
    mp_SchematicFrame->setWindowTitle(LoadString(13133));
    app.mb_CreatingSchematic = 0;
    CChildFrame* fbd = mf_MakeFrame(mp_Program->mfpC_CreateFbdView(0), 0, false);
    fbd->setWindowTitle(LoadString(13132));
    mC_FbdFrames[0] = fbd;
    // An opened program's windows go back where they lay before they take
    // their saved states, so a window saved maximised or minimised is
    // restored to its place.
    mf_PlaceFrame(mp_SchematicFrame, mp_Program->mfC_SavedFramePlacement(-1));
    mf_PlaceFrame(fbd, mp_Program->mfC_SavedFramePlacement(0));
    // The sheets keep the states they were saved with while their windows
    // take them.
    const int opening = app.mb_OpeningFile.exchange(1);
    for (int n : mp_Program->mfC_SubSheetIds())
        if (CChildFrame* sub = mfpC_OpenSubFbdWnd(n))
            mf_PlaceFrame(sub, mp_Program->mfC_SavedFramePlacement(n));
    mf_ShowSavedStates();
    app.mb_OpeningFile = opening;
    // The view scrolls back to where it was once its window has its size.
    if (auto* view = qobject_cast<CZNTView*>(mp_SchematicFrame->widget()))
        QTimer::singleShot(0, view, [view, scroll = mp_Program->mfC_SchematicScroll()] { view->mf_SetScrollPos(scroll); });
    mp_Frame->mf_SetPaletteDocument(mp_Program->mfpC_FbdDoc());
    mp_Frame->mf_SetProgramMenus(true);
    mp_Frame->mf_UpdatePaletteBitmaps();
    mp_Frame->setWindowTitle(mfC_MainWindowTitle(mC_Path));
    mp_Program->mfpC_FbdDoc()->mf_DisplayUsedMemory();
    mf_ActiveViewChanged();
}

void CZNTAppShell::mf_ShowSavedStates()
{
    // The diagram's window opens maximised when a sheet's window was saved
    // maximised; otherwise it is shown normal, also when it was saved
    // minimised or closed.
    const std::vector<int> subSheets = mp_Program->mfC_SubSheetIds();
    bool maximised = mp_Program->mfi_FbdShowState(0) == 0;
    for (int n : subSheets)
        maximised = maximised || mp_Program->mfi_FbdShowState(n) == 0;
    std::vector<std::pair<CChildFrame*, int>> states{{mp_SchematicFrame, mp_Program->mfi_SchematicShowState()},
                                                     {mfpC_FbdFrame(0), maximised ? 0 : 2}};
    for (int n : subSheets)
        if (CChildFrame* sub = mfpC_FbdFrame(n))
            states.emplace_back(sub, mp_Program->mfi_FbdShowState(n));
    // Only the window in front shows maximised: showing another after it
    // would restore it, so the maximised ones come last, each brought to the
    // front and maximised as the user does; the last of them stays in front.
    // Without one the main sheet's window is in front.
    for (const auto& [frame, state] : states)
        if (state != 0)
            frame->mf_RestoreShowState(state);
    QMdiArea* area = mp_Frame->mfpC_MdiArea();
    area->setActiveSubWindow(mfpC_FbdFrame(0));
    for (const auto& [frame, state] : states)
        if (state == 0) {
            frame->show();
            area->setActiveSubWindow(frame);
            frame->showMaximized();
        }
}

void CZNTAppShell::mf_PlaceFrame(CChildFrame* frame, const QRect& placement)
{
    if (frame && !placement.isEmpty())
        frame->mf_SetNormalGeometry(placement);
}

void CZNTAppShell::mf_ActiveViewChanged()
{
    QMdiSubWindow* sub = mp_Frame->mfpC_MdiArea()->activeSubWindow();
    if (auto* view = sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr)
        view->OnActivateView(true);
    mp_Frame->mf_UpdateCommandStates();
}

void CZNTAppShell::mf_OnFrameClose(CChildFrame* frame)
{
    mp_Frame->mf_EndGestures();
    if (frame->mfb_IsSchematic()) {
        // The schematic window only hides while an FBD window is shown;
        // otherwise closing it closes the program.
        bool fbdShown = false;
        for (const auto& [wnd, f] : mC_FbdFrames)
            fbdShown = fbdShown || f->isVisible();
        if (!fbdShown) {
            OnFileClose();
            return;
        }
        // The diagram's window takes over: maximised when this one was.
        const bool maximised = frame->isMaximized();
        if (maximised)
            frame->showNormal();
        frame->hide();
        if (CChildFrame* main = mfpC_FbdFrame(0); main && main->isVisible()) {
            if (maximised)
                main->showMaximized();
            mp_Frame->mfpC_MdiArea()->setActiveSubWindow(main);
        }
        return;
    }
    if (frame->mfi_GetWndId() == 0) {
        mf_CloseMainSheetFrame(frame);
        return;
    }
    // A sub-sheet closed by itself stays closed when the FBD windows come back.
    if (CFBDWnd* sheet = mfpC_FbdSheet(frame->mfi_GetWndId()))
        sheet->mf_SetShowState(3);
    frame->hide();
    if (CChildFrame* main = mfpC_FbdFrame(0); main && main->isVisible())
        mp_Frame->mfpC_MdiArea()->setActiveSubWindow(main);
}

CFBDWnd* CZNTAppShell::mfpC_FbdSheet(int wndId) const
{
    auto* fbd = mp_Program ? dynamic_cast<CFBDDoc*>(mp_Program->mfpC_FbdDoc()) : nullptr;
    return fbd ? fbd->mfpC_GetFBDWindow(wndId) : nullptr;
}

// The main sheet's window takes its sub-sheets' windows with it; without the
// schematic window nothing of the program would be left, so the program closes.
void CZNTAppShell::mf_CloseMainSheetFrame(CChildFrame* frame)
{
    if (!mp_SchematicFrame || !mp_SchematicFrame->isVisible()) {
        OnFileClose();
        return;
    }
    if (CFBDWnd* main = mfpC_FbdSheet(0)) {
        main->mf_CloseFbdFrames(false);
        main->mf_SetShowState(3);
    }
    frame->hide();
    mp_Frame->mfpC_MdiArea()->setActiveSubWindow(mp_SchematicFrame);
}

// The sheet whose window has the focus is the document's active sheet: the
// commands that act on the main sheet only look at it.
void CZNTAppShell::mf_OnFrameActivated(QMdiSubWindow* sub)
{
    auto* frame = qobject_cast<CChildFrame*>(sub);
    auto* view = sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
    // A gesture begun in another window cannot end in this one.
    mp_Frame->mf_EndGestures(view);
    if (frame && view && !frame->mfb_IsSchematic())
        if (auto* fbd = dynamic_cast<CFBDDoc*>(frame->mfpC_GetDocument())) {
            fbd->mf_SetActiveWndId(view->mfi_GetCurWndId());
            // The sheet keeps how its window shows (maximised, minimised,
            // normal) for the file; while a file opens, the windows take
            // the states it holds instead.
            if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(view->mfi_GetCurWndId());
                sheet && frame->isVisible() && !theApp().mb_OpeningFile.load())
                sheet->mf_SetShowState(frame->mfi_ShowState());
        }
    if (frame && frame->mfb_IsSchematic() && frame->isVisible() && mfb_IsEditMode())
        if (auto* hmi = dynamic_cast<CHMIDoc*>(frame->mfpC_GetDocument()))
            hmi->mi_FrameState = frame->mfi_ShowState();
    if (view)
        view->OnActivateView(true);
    mp_Frame->mf_UpdateCommandStates();
}

CChildFrame* CZNTAppShell::mfpC_FbdFrame(int wndId) const
{
    const auto it = mC_FbdFrames.find(wndId);
    return it == mC_FbdFrames.end() ? nullptr : it->second;
}

void CZNTAppShell::OnFileNew()
{
    CZNTApp& app = theApp();
    if (app.mb_StartingUp.load())
        return;
    // The format of the program given up for the new one (the current
    // format without one) decides below whether the series is kept.
    const CFBDDoc* before = mfpC_FbdDoc();
    const int lastVersion = CZNTDoc::mfo_FormatOf(before).version;
    if (!mf_CloseProgram(true))
        return;

    CZNTRegistry reg;
    int series = 0;
    reg.mfb_ReadInt(QStringLiteral("LastControllerSeriesType"), &series);
    int type = series == 1 ? 3 : 0;
    reg.mfb_ReadInt(QStringLiteral("LastOrlanControllerType"), &type);
    mp_Frame->mf_HoldControllerType(type, series);
    if (app.mb_AskControllerType.load()) {
        ZNTControllerChoice choice;
        if (!mfn_AskControllerType(type, choice))
            return;
        const int chosen = mfi_ControllerTypeOf(choice);
        if (chosen < 0)
            return;
        if (choice.series != series)
            reg.mfb_WriteInt(QStringLiteral("SecondLastOrlanControllerType"), type);
        type = chosen;
        series = choice.series;
        mp_Frame->mf_HoldControllerType(type, series);
    }
    reg.mfb_WriteInt(QStringLiteral("LastOrlanControllerType"), type);
    if (lastVersion >= 300)
        reg.mfb_WriteInt(QStringLiteral("LastControllerSeriesType"), series);
    mp_Frame->mf_UpdateSeriesPane();
    mf_CreateNewProgram(type);
    // The controller password entered for the program before does not
    // serve the new one.
    if (mp_Program)
        CZNTPLCAccess::mf_ClearPassword();
}

bool CZNTAppShell::mf_NewProgramOfType(int type)
{
    if (!mf_CloseProgram(true))
        return false;
    mp_Frame->mf_HoldControllerType(type, CZNTApp::seriesOfType(type));
    mp_Frame->mf_UpdateSeriesPane();
    mf_CreateNewProgram(type);
    return mp_Program != nullptr;
}

bool CZNTAppShell::mf_OpenRelocationCopy(const QString& path)
{
    if (!OpenDocumentFile(path))
        return false;
    // The copy stays in the rel folder: saving asks for the program's own name.
    const int index = int(mC_Recent.files().indexOf(mC_Path));
    if (index >= 0) {
        mC_Recent.Remove(index);
        mC_Recent.Save();
        mp_Frame->mf_UpdateRecentFiles(mC_Recent);
    }
    mC_Path.clear();
    for (CZNTDoc* doc : {mp_Program->mfpC_FbdDoc(), mp_Program->mfpC_SchematicDoc()})
        if (doc)
            doc->SetPathName(QString());
    mp_Frame->setWindowTitle(mfC_MainWindowTitle(mC_Path));
    return true;
}

void CZNTAppShell::mf_CreateNewProgram(int controllerType)
{
    CZNTApp& app = theApp();
    ZNTProgramFactory* factory = mp_ProgramFactory;
    std::unique_ptr<ZNTProgram> program = factory ? factory->mfp_CreateNew(controllerType) : nullptr;
    if (!program) {
        showCommandFailed();
        return;
    }
    mf_SetProgram(std::move(program));
    mC_Path.clear();
    mf_ShowProgramPalettes();
    app.mb_ClosingProgram = 0;
    mf_ShowProgram();
}

// The palettes of the program now in front, for its series. The documents
// were made before a file told them the series it holds, so every page's
// range is taken again here; the program's own user signals follow the
// built-in ones, and the user-function palette loads again when next shown.
void CZNTAppShell::mf_ShowProgramPalettes()
{
    mp_Frame->mf_SetPaletteDocument(mp_Program->mfpC_FbdDoc());
    const int series = mp_Frame->mfi_PaletteSeries();
    CZNTPaletteRanges& ranges = mp_Frame->mfr_PaletteRanges();
    ranges.mfi_ResetInputBarRange(series);
    ranges.mfi_ResetOutputBarRange(series);
    ranges.mfi_ResetFuncBarRange(series);
    ranges.mf_ResetUserFuncBar();
    mp_Frame->mf_CreateSignalPalettes();
    mp_Frame->mf_CreateFuncPaletteButtons();
    mp_Frame->mf_InitPaletteBars();
    if (CZNTDoc* fbd = mp_Program->mfpC_FbdDoc())
        fbd->mf_RebuildUserSigButtons();
    mp_Frame->mf_ShowToolBars();
    mp_Frame->mb_UserPaletteLoaded = 0;
}

bool CZNTAppShell::OpenDocumentFile(const QString& path)
{
    CZNTApp& app = theApp();
    ZNTProgramFactory* factory = mp_ProgramFactory;
    if (factory && factory->mfb_HoldsNoProgram(path))
        return mf_OpenEmptyProgramFile(path);
    // A file that does not read leaves the open program open: it is tried,
    // as the open reads it, before the program is asked about and closed.
    if (mp_Program && factory && !factory->mfb_CanOpen(path)) {
        // The trial's scratch documents reset the palette scroller.
        mp_Frame->mf_RefreshPalettes();
        mf_ForgetMissingRecentFile(path);
        return false;
    }
    app.mb_OpeningFile = 1;
    if (!mf_CloseProgram(true)) {
        app.mb_OpeningFile = 0;
        return false;
    }
    app.mb_ClosingProgram = 1;
    std::unique_ptr<ZNTProgram> program = factory ? factory->mfp_Open(path) : nullptr;
    app.mb_ClosingProgram = 0;
    app.mb_OpeningFile = 0;
    if (!program) {
        if (!factory)
            showCommandFailed();
        mf_ForgetMissingRecentFile(path);
        return false;
    }
    mf_SetProgram(std::move(program));
    mC_Path = QFileInfo(path).absoluteFilePath();
    mf_ShowProgramPalettes();
    mf_ShowProgram();
    // An opened program shows its stored zoom.
    const int zoom = mp_Program->mfi_ZoomIndex();
    // Each window shows its own document's zoom; the box shows the active one's.
    for (CChildFrame* frame : mp_Frame->findChildren<CChildFrame*>())
        if (auto* view = qobject_cast<CZNTView*>(frame->widget()))
            view->mf_SetZoom(view->GetDocument() ? view->GetDocument()->mi_ZoomIndex : zoom);
    // The main sheet's view scrolls back to where it was saved once its
    // window has its size; a position of 0 leaves that direction at the start.
    if (CChildFrame* main = mfpC_FbdFrame(0))
        if (auto* view = qobject_cast<CZNTView*>(main->widget()))
            if (const CFBDWnd* sheet = mfpC_FbdSheet(0))
                scrollBackLater(view, sheet->mfC_GetScroll());
    mC_Recent.Add(mC_Path);
    mC_Recent.Save();
    mp_Frame->mf_UpdateRecentFiles(mC_Recent);
    mf_ActiveViewChanged();
    return true;
}

bool CZNTAppShell::mf_OpenEmptyProgramFile(const QString& path)
{
    CZNTApp& app = theApp();
    if (!mf_CloseProgram(true))
        return false;
    mp_Frame->mf_HidePaletteBars();
    mp_Frame->mf_HideToolBars();
    app.mb_StartingUp = 0;
    app.mb_AskControllerType = 0;
    OnFileNew();
    app.mb_AskControllerType = 1;
    if (!mp_Program)
        return false;
    // A later Save writes the new program into that file.
    mC_Path = QFileInfo(path).absoluteFilePath();
    for (CZNTDoc* doc : {mp_Program->mfpC_FbdDoc(), mp_Program->mfpC_SchematicDoc()})
        if (doc)
            doc->SetPathName(mC_Path);
    if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Program->mfpC_SchematicDoc()))
        hmi->mf_SetOpenedFlag();
    mp_Frame->setWindowTitle(mfC_MainWindowTitle(mC_Path));
    mC_Recent.Add(mC_Path);
    mC_Recent.Save();
    mp_Frame->mf_UpdateRecentFiles(mC_Recent);
    return true;
}

void CZNTAppShell::mf_ForgetMissingRecentFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    const int index = int(mC_Recent.files().indexOf(QFileInfo(path).absoluteFilePath()));
    if (index < 0)
        return;
    mC_Recent.Remove(index);
    mC_Recent.Save();
    mp_Frame->mf_UpdateRecentFiles(mC_Recent);
}

void CZNTAppShell::OnFileClose()
{
    if (!mp_Program)
        return;
    const int type = mfi_FrontControllerType();
    if (!mf_CloseProgram(true))
        return;
    CZNTPLCAccess::mf_ClearPassword();
    mf_RememberControllerType(type);
}

int CZNTAppShell::mfi_FrontControllerType() const
{
    return mp_Frame->mfi_FrontControllerType();
}

void CZNTAppShell::mf_RememberControllerType(int type)
{
    CZNTRegistry reg;
    reg.mfb_WriteInt(QStringLiteral("LastOrlanControllerType"), type);
    reg.mfb_WriteInt(QStringLiteral("LastControllerSeriesType"), CZNTApp::seriesOfType(type));
}

// The program going out of view leaves its controller as the one chosen last.
void CZNTAppShell::mf_UseProgramsType()
{
    const CZNTDoc* fbd = mp_Program ? mp_Program->mfpC_FbdDoc() : nullptr;
    if (!fbd)
        return;
    mp_Frame->mf_HoldControllerType(fbd->mfi_ControllerType(), fbd->mfi_Series());
    if (CZNTSummerTime* inUse = fbd->mfr_Services().mp_SummerTimeInUse)
        *inUse = *fbd->mfpC_GetSummerTime();
}

bool CZNTAppShell::mf_SaveTo(const QString& path)
{
    if (!mp_Program || path.isEmpty())
        return false;
    if (!mp_Program->mfb_Write(path))
        return false;
    mC_Path = QFileInfo(path).absoluteFilePath();
    mp_Frame->mf_ProgramSaved(mC_Path);
    mp_Frame->setWindowTitle(mfC_MainWindowTitle(mC_Path));
    mC_Recent.Add(mC_Path);
    mC_Recent.Save();
    mp_Frame->mf_UpdateRecentFiles(mC_Recent);
    return true;
}

bool CZNTAppShell::OnFileSave()
{
    return mf_SaveChosen(true);
}

bool CZNTAppShell::OnFileSaveAs()
{
    const bool saved = mf_SaveChosen(false);
    // An earlier format may have moved the program to the first series.
    if (mp_Program)
        mp_Frame->mf_RefreshPalettes();
    return saved;
}

// Where and in which format the program goes: a plain Save onto its file
// keeps the format it was read in; otherwise the dialog offers the formats.
// An earlier format may first convert the program, after the user agreed.
bool CZNTAppShell::mf_SaveChosen(bool quiet)
{
    if (!mp_Program)
        return false;
    // A saved program offers its folder and its name up to the first dot; a
    // new one its name without the extension.
    QString folder, name = LoadString(13160);
    if (!mC_Path.isEmpty()) {
        const QFileInfo info(mC_Path);
        folder = info.absolutePath();
        name = info.fileName().section(QLatin1Char('.'), 0, 0);
    }
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Program->mfpC_FbdDoc());
    if (!fbd) {
        // A program without a diagram document knows no earlier formats.
        if (quiet && !mC_Path.isEmpty())
            return mf_SaveTo(mC_Path);
        int format = 1;
        QString chosen = mp_Frame->mfC_AskSavePath(nullptr, folder, name, format);
        if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".kal");
        return !chosen.isEmpty() && mf_SaveTo(chosen);
    }
    const QString path = kal::model::GetSavePathName(*fbd, mC_Path, quiet, [&](kal::model::ZNTSaveType& type) {
        int format = 1;
        QString chosen = mp_Frame->mfC_AskSavePath(fbd, folder, name, format);
        type = kal::model::ZNTSaveType(format >= 1 && format <= 4 ? format : 1);
        if (!chosen.isEmpty() && type != kal::model::SaveAllFiles && QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".kal");
        return chosen;
    });
    if (path.trimmed().isEmpty())
        return false;
    fbd->mf_PrepareIdsForOldFormat();
    const bool saved = mf_SaveTo(path);
    // The next File New starts from the type of the program saved last.
    if (saved)
        kal::platform::SettingsStore().WriteInt(QStringLiteral("LastOrlanControllerType"), quint32(mfi_FrontControllerType()));
    // Written in an earlier format, the program now counts as the first
    // series' smallest controller does: the pane shows what opening it shows.
    if (saved && fbd->mfr_ProgramData().mi_FileVersion < 300)
        fbd->mf_DisplayUsedMemory();
    return saved;
}

void CZNTAppShell::mf_NewSubFbdWnd(int n, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
{
    auto* fbd = mp_Program ? dynamic_cast<CFBDDoc*>(mp_Program->mfpC_FbdDoc()) : nullptr;
    if (!fbd) {
        showCommandFailed();
        return;
    }
    if (!fbd->mfpC_NewFbdWnd(n, bitInputs, wordInputs, bitOutputs, wordOutputs)) {
        kal::platform::ShowMessageText(QStringLiteral("Unable to create FBD Window."));
        return;
    }
    if (CChildFrame* frame = mfpC_OpenSubFbdWnd(n))
        if (auto* view = qobject_cast<CZNTView*>(frame->widget()))
            view->OnInitialUpdate();
}

CChildFrame* CZNTAppShell::mfpC_OpenSubFbdWnd(int n)
{
    if (!mp_Program || n < 1) {
        showCommandFailed();
        return nullptr;
    }
    if (CChildFrame* existing = mfpC_FbdFrame(n))
        return existing;
    QWidget* view = mp_Program->mfpC_CreateFbdView(n);
    if (!view) {
        showCommandFailed();
        return nullptr;
    }
    CChildFrame* frame = mf_MakeFrame(view, n, false);
    mC_FbdFrames[n] = frame;
    frame->setWindowTitle(QString::asprintf("%s (F%02d)", qPrintable(LoadString(13240)), n));
    if (auto* zview = qobject_cast<CZNTView*>(view); zview && mp_Program->mfpC_FbdDoc()) {
        zview->mf_SetZoom(mp_Program->mfpC_FbdDoc()->mi_ZoomIndex);
        // The view scrolls back to where the sheet was kept scrolled once
        // its window has its place and size.
        if (const CFBDWnd* sheet = mfpC_FbdSheet(n))
            scrollBackLater(zview, sheet->mfC_GetScroll());
    }
    if (theApp().mb_OpeningFile.load())
        frame->show();
    else
        frame->hide();
    return frame;
}

void CZNTAppShell::OnViewSchematic()
{
    if (!mp_SchematicFrame)
        return;
    if (mp_SchematicFrame->isVisible()) {
        mf_OnFrameClose(mp_SchematicFrame);
        return;
    }
    mp_SchematicFrame->showNormal();
    mp_Frame->mfpC_MdiArea()->setActiveSubWindow(mp_SchematicFrame);
}

void CZNTAppShell::OnViewFBD()
{
    CChildFrame* main = mfpC_FbdFrame(0);
    if (!main)
        return;
    bool visible = false;
    for (const auto& [wnd, f] : mC_FbdFrames)
        visible = visible || f->isVisible();
    if (visible) {
        // The main sheet keeps how its window showed, for the command that
        // brings the windows back.
        const int shown = main->isMaximized() ? 0 : main->isMinimized() ? 1 : 2;
        mf_OnFrameClose(main);
        if (CFBDWnd* sheet = mfpC_FbdSheet(0); sheet && main->isHidden())
            sheet->mf_SetShowState(shown);
        return;
    }
    // The sub-sheets that went with the main sheet's window come back as they were.
    for (int n : mp_Program->mfC_SubSheetIds())
        if (CFBDWnd* sheet = mfpC_FbdSheet(n); sheet && !sheet->mfb_IsDeleted() && mfpC_FbdFrame(n))
            sheet->mf_RestoreFrameState();
    // The document's current sheet is opened as any sheet is: maximised
    // when its window was, else normal, with nothing selected.
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Program->mfpC_FbdDoc());
    if (CFBDWnd* current = fbd ? fbd->mfpC_GetFBDWindow(fbd->mfi_GetWndId()) : nullptr; current && current->mfpC_GetFrame()) {
        fbd->mf_OpenFbdWnd(fbd->mfi_GetWndId());
        return;
    }
    // The main sheet's window comes back maximised when it was, else normal.
    const CFBDWnd* sheet = mfpC_FbdSheet(0);
    if (sheet && sheet->mfi_GetShowState() == 0)
        main->showMaximized();
    else
        main->showNormal();
    mp_Frame->mfpC_MdiArea()->setActiveSubWindow(main);
}
