#pragma once
// The running application: start-up in its fixed order, the one open
// program (its two documents in their windows), File New / Open / Close /
// Save / Save As, the recent-file list and the View commands that show and
// hide the program's windows.
#include "app/controllertype.h"
#include "app/printservice.h"
#include "app/programdocs.h"
#include "platform/recentfiles.h"

#include <QObject>
#include <QRect>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class CChildFrame;
class QMdiSubWindow;
class CMainFrame;
class CFBDDoc;
class CFBDWnd;
class CZNTAppServices;
struct CZNTServices;
class CZNTComCommands;
class CZNTControllerCommands;
class CZNTView;
class CZNTOptionCommands;

class CZNTAppShell : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool showSplash = true;
        int splashMilliseconds = 3500;
        // How long a success notice stays before it closes by itself.
        int noticeMilliseconds = 2000;
        bool showMaximized = true;
        // Makes the print commands at the first print; empty: the print
        // module beside the program.
        ZNTPrintCommandsFactory printCommands;
    };

    CZNTAppShell();
    ~CZNTAppShell() override;

    // Start-up; FALSE ends the program. `arguments` without the program name.
    bool InitInstance(const QStringList& arguments, const Options& options);
    bool InitInstance(const QStringList& arguments) { return InitInstance(arguments, Options()); }
    int ExitInstance();

    void OnFileNew();
    bool OpenDocumentFile(const QString& path);
    // A program read from a controller: a new one of the read type, or the
    // stored copy of the written program opened under no name of its own.
    bool mf_NewProgramOfType(int type);
    // The controller type of the program in front; with none open, the
    // type a New program gets.
    int mfi_FrontControllerType() const;
    // Keeps `type` and its series in the settings: the next New starts there.
    void mf_RememberControllerType(int type);
    bool mf_OpenRelocationCopy(const QString& path);
    void OnFileClose();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool mf_SaveChosen(bool quiet);
    // Opens the window of sub-sheet n (titled "Sub FBD (Fnn)"), hidden
    // unless a file is being opened; an existing one is reused.
    CChildFrame* mfpC_OpenSubFbdWnd(int n);
    // A new user function's sheet n with its pins, shown in a window.
    void mf_NewSubFbdWnd(int n, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs);
    void OnViewSchematic();
    void OnViewFBD();

    bool mfb_IsProgramOpen() const { return bool(mp_Program); }
    ZNTProgram* mfpC_Program() const { return mp_Program.get(); }
    const QString& mfC_ProgramPath() const { return mC_Path; }
    CMainFrame* mfpC_MainFrame() const { return mp_Frame.get(); }
    CZNTControllerCommands* mfpC_ControllerCommands() const { return mp_Controller.get(); }
    CChildFrame* mfpC_SchematicFrame() const { return mp_SchematicFrame; }
    CChildFrame* mfpC_FbdFrame(int wndId) const;
    const kal::platform::RecentFileList& mfC_RecentFiles() const { return mC_Recent; }
    // The print commands, made at the first print (the program opens its
    // print module then); null, with the reason in `error`, when printing
    // cannot be had.
    ZNTPrintCommands* mfpC_PrintCommands(QString& error);
    // The documents File New and Open make; null: none (the commands fail).
    // The program model's unless a test puts its own.
    void mf_SetProgramFactory(ZNTProgramFactory* factory) { mp_ProgramFactory = factory; }
    // The services every program of this shell reaches (after start-up).
    CZNTServices& mfr_Services();
    // Exit status of a print verb given at start-up; -1 when none was given.
    int mfi_PrintVerbResult() const { return mi_PrintVerbResult; }

    // The controller-type question of File New: FALSE when cancelled; the
    // tests replace the dialog.
    std::function<bool(int startType, kal::app::ZNTControllerChoice& choice)> mfn_AskControllerType;

    // Main window text for a program path (no path: the untitled name).
    static QString mfC_MainWindowTitle(const QString& path);

private:
    // ---- start-up, one concern each, in this order
    void mf_InitApplication();
    void mf_CreateMainFrame(const Options& options);
    void mf_ConnectMainFrame();
    void mf_InstallControllerOperations();
    void mf_InstallBlockDialogs();
    void mf_InstallWizard();
    void mf_ShowMainFrame(const Options& options);
    CZNTView* mfpC_ActiveView() const;

    bool mf_OnCommand(int id);
    bool mf_RunCommand(int id);
    void mf_OnPrintCommand(int id);
    // Preview needs an editable program whose windows are not minimised.
    bool mfb_CanPreview() const;
    bool mf_CommandState(int id, bool& enabled, bool& checked) const;
    // The program in front is edited: no simulation or monitoring runs.
    // With no program open, the application's run state answers.
    bool mfb_IsEditMode() const;
    CFBDDoc* mfpC_FbdDoc() const;
    bool mf_CloseProgram(bool askSave);
    // The program in front, or none: the application's program-open flag
    // follows it here and nowhere else.
    void mf_SetProgram(std::unique_ptr<ZNTProgram> program);
    // A program file with nothing in it: a new program of the stored type,
    // asked nothing, that takes the file's name.
    bool mf_OpenEmptyProgramFile(const QString& path);
    // A new program's documents and windows, for a controller type.
    void mf_CreateNewProgram(int controllerType);
    void mf_ShowProgramPalettes();
    void mf_ShowProgram();
    // The program's windows take the states it was saved with.
    void mf_ShowSavedStates();
    // Puts an opened program's window where it lay when saved (empty: stays).
    static void mf_PlaceFrame(CChildFrame* frame, const QRect& placement);
    // The zoom box, the main window text and the command states follow the
    // active window.
    void mf_ActiveViewChanged();
    CChildFrame* mf_MakeFrame(QWidget* view, int wndId, bool creatingSchematic);
    void mf_OnFrameClose(CChildFrame* frame);
    void mf_SheetFrameMoved(CChildFrame* frame, int oldId);
    void mf_CloseMainSheetFrame(CChildFrame* frame);
    void mf_OnFrameActivated(QMdiSubWindow* sub);
    CFBDWnd* mfpC_FbdSheet(int wndId) const;
    bool mf_SaveTo(const QString& path);
    void mf_UseProgramsType();
    static void mf_InstallQtTranslations();
    // A recent entry whose file is gone leaves the list.
    void mf_ForgetMissingRecentFile(const QString& path);

    std::unique_ptr<CMainFrame> mp_Frame;
    std::unique_ptr<CZNTAppServices> mp_Services;
    std::unique_ptr<ZNTProgramFactory> mp_ModelFactory;
    ZNTProgramFactory* mp_ProgramFactory = nullptr;
    ZNTPrintCommandsFactory mfn_MakePrintCommands;
    std::unique_ptr<ZNTPrintCommands> mp_Print;
    std::unique_ptr<CZNTOptionCommands> mp_Options;
    std::unique_ptr<CZNTControllerCommands> mp_Controller;
    std::unique_ptr<CZNTComCommands> mp_Com;
    int mi_PrintVerbResult = -1;
    std::unique_ptr<ZNTProgram> mp_Program;
    QString mC_Path;
    CChildFrame* mp_SchematicFrame = nullptr;
    std::map<int, CChildFrame*> mC_FbdFrames;
    kal::platform::RecentFileList mC_Recent{8};
};
