/*
 * Answers a diagram document's requests by handing them to the main frame, the shell, a modal
 * dialog or a controller access object. The service object keeps only the shell and frame
 * pointers, so a request leaves no state behind in it. Each write or verify builds its own access
 * object and reads the port and controller type anew. Showing the memory figures holds the
 * monitoring worker, while a finished wizard run clears the active view's state before the memory
 * display is renewed.
 */
#include "app/fbddocservicesui.h"

#include "app/appshell.h"
#include "app/controllercommands.h"
#include "app/mainframe.h"
#include "app/memorydlgs.h"
#include "app/wirecolordlg.h"
#include "appstate/zntapp.h"
#include "editor/zntview.h"
#include "forge/memoryuse.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/services.h"
#include "model/virtualdevice.h"
#include "online/onlineuiimpl.h"
#include "online/monitorthread.h"
#include "online/passworddlg.h"
#include "online/runcontrol.h"
#include "online/plcaccess.h"
#include "wizard/ui/wizardentry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

int CZNTAppFbdServices::mfi_GetUsedMemoryRate(CFBDDoc* doc)
{
    return doc ? kal::forge::UsedMemoryRate(*doc) : 0;
}

void CZNTAppFbdServices::mf_SetMemoryPaneText(const QString& text)
{
    if (mp_Frame)
        mp_Frame->mf_SetMemoryPaneText(text);
}

namespace {

// The monitoring worker waits while the used memory is computed and shown.
class UsedMemoryMonitorHold {
public:
    UsedMemoryMonitorHold(CZNTAppShell* shell, const CZNTDoc& doc)
    {
        CZNTControllerCommands* commands = shell ? shell->mfpC_ControllerCommands() : nullptr;
        CZNTRunControl* run = commands ? commands->mfpC_RunControl() : nullptr;
        // A document in edit mode, or a missing shell, command object or run control, leaves the
        // pointer null; constructor and destructor then do nothing.
        if (!doc.mfb_IsEditMode() && run)
            mp_Thread = run->mfpC_GetMonitorThread();
        if (mp_Thread)
            mp_Thread->mf_Suspend();
    }
    ~UsedMemoryMonitorHold()
    {
        if (mp_Thread)
            mp_Thread->mf_Resume();
    }
    // A copy would resume the worker a second time for a single suspend.
    UsedMemoryMonitorHold(const UsedMemoryMonitorHold&) = delete;
    UsedMemoryMonitorHold& operator=(const UsedMemoryMonitorHold&) = delete;

private:
    CZNTMonitorThread* mp_Thread = nullptr;
};

} // namespace

void CZNTAppFbdServices::mf_ShowUsedMemory(CFBDDoc* doc)
{
    if (!doc)
        return;
    // The hold lives until the function returns, so the worker stays suspended while the figures
    // are computed and also while the modal dialog is open.
    const UsedMemoryMonitorHold hold(mp_Shell, *doc);
    const __CodeInfo info = kal::forge::CodeInfoOf(*doc);
    // Both dialogs take the same five figures through the base reference; the link memory is set
    // separately because only the series 1 dialog receives it.
    auto fill = [&info](CZNTMemInfoDlg& dlg) {
        dlg.mi_UsedMemory = info.mi_CodeSize;
        dlg.mi_MemoryCapacity = info.mi_CodeCapacity;
        dlg.mi_UsedBlocks = info.mi_BlockCount;
        dlg.mi_BlockLimit = info.mi_BlockLimit;
        dlg.mi_InputSignals = info.mi_InputSignals;
    };
    if (doc->mfi_Series() == 1) {
        CZNTUsedMemoryDlg dlg(mp_Frame);
        fill(dlg);
        // The link tables take their bytes out of the program memory.
        if (const CZNTVirtualDevice* links = doc->mfpC_GetVirtualDevice())
            dlg.mi_LinkMemory = links->mfi_GetLinkProgMemory();
        dlg.exec();
    } else {
        CZNTMemInfoDlg dlg(mp_Frame);
        fill(dlg);
        dlg.exec();
    }
}

void CZNTAppFbdServices::mf_ReloadUserFuncPalette(int series)
{
    if (!mp_Frame)
        return;
    // The series number counts from zero: 0 loads the Series1 buttons, any other value takes the
    // second loader.
    if (series == 0)
        mp_Frame->mf_LoadSeries1UserFuncButtons();
    else
        mp_Frame->mf_LoadUserFuncButtons();
    mp_Frame->mb_UserPaletteLoaded = 1;
    mp_Frame->mf_SetUserFuncScroll();
}

bool CZNTAppFbdServices::mfb_RefreshFunctionMenus()
{
    return mp_Frame && mp_Frame->mfb_RefreshFunctionMenus();
}

bool CZNTAppFbdServices::mfb_ConnectPhoneLine()
{
    return mp_Frame && mp_Frame->mfb_ConnectPhoneLine();
}

int CZNTAppFbdServices::mfi_WriteToPLC(CFBDDoc* doc)
{
    // Without a document the access gets no online UI and falls back on the frame's controller
    // type.
    CZNTPLCAccess access(mp_Frame->mfs_GetCommPort(), doc ? doc->mfr_Services().mp_OnlineUi : nullptr,
                         doc ? doc->mfi_ControllerType() : mp_Frame->mfi_FrontControllerType(), doc);
    bool monitor = false;
    const int written = access.mfi_WriteToPLC(doc, &monitor);
    // Monitoring needs three things: a nonzero write result, the flag set by the write, and a
    // document to monitor.
    if (written && monitor && doc)
        mp_Frame->mf_StartMonitoring(doc);
    return written;
}

int CZNTAppFbdServices::mfi_VerifyPLCData(CFBDDoc* doc)
{
    CZNTPLCAccess access(mp_Frame->mfs_GetCommPort(), doc ? doc->mfr_Services().mp_OnlineUi : nullptr,
                         doc ? doc->mfi_ControllerType() : mp_Frame->mfi_FrontControllerType(), doc);
    return access.mfi_VerifyPLCData(doc, 1);
}

bool CZNTAppFbdServices::mfb_AskPassword(int series, unsigned& password, int& copyProtection)
{
    // Both reference arguments go in as the dialog's starting values and are overwritten only
    // after acceptance, so a cancelled dialog leaves the caller's values as they were.
    CZNTPasswordDlg dlg(series, mp_Frame);
    dlg.mf_SetMode(0);
    dlg.mf_SetPassword(password);
    dlg.mf_SetCopyProtect(copyProtection);
    if (CZNTOnlineUiImpl::ms_Exec(dlg) != QDialog::Accepted)
        return false;
    password = dlg.mfui_GetPassword();
    copyProtection = dlg.mfb_GetCopyProtect() ? 1 : 0;
    return true;
}

// The active view forgets its selection and undo steps once the wizard has
// written its design: the design may have changed or deleted what they refer
// to. A cancelled wizard changed nothing, and both stay.
static void ForgetViewState(CMainFrame* frame)
{
    QMdiSubWindow* sub = frame ? frame->mfpC_MdiArea()->activeSubWindow() : nullptr;
    auto* view = sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
    if (!view)
        return;
    // Also after an OK that changed nothing, which the command's guard
    // would not see.
    view->mf_ClearUndoBuffer();
    // The loop walks a copy, because deselecting changes the view's own selection during the
    // iteration.
    const std::vector<CZNTDrawObj*> selection = view->mfC_Selection();
    for (CZNTDrawObj* obj : selection)
        view->mf_DeselectObj(obj);
    view->mf_InvalidateAll();
}

void CZNTAppFbdServices::mf_RunWizard(CFBDDoc* doc)
{
    if (!doc)
        return;
    if (!kal::wizard::RunWizard(doc))
        return;
    // Reached only when the wizard reports success; a false result returns above, leaving view and
    // memory display alone.
    ForgetViewState(mp_Frame);
    doc->mf_DisplayUsedMemory();
}

bool CZNTAppFbdServices::mfb_AskWireColors(unsigned& on, unsigned& off, unsigned& edit)
{
    return CZNTWireColorDlg::mfb_AskColors(mp_Frame, on, off, edit);
}

// Sheets that came with a pasted user function get their window as a newly
// made sub-sheet does: hidden until the user function is opened.
void CZNTAppFbdServices::mf_OpenSubFbdWnd(CFBDDoc* doc, CFBDWnd* sheet)
{
    const ZNTProgram* program = mp_Shell ? mp_Shell->mfpC_Program() : nullptr;
    // Only the diagram of the shell's current program gets a window: the shell is given just the
    // sheet's window id, which would not tell it about another document.
    if (!program || !doc || !sheet || program->mfpC_FbdDoc() != doc)
        return;
    mp_Shell->mfpC_OpenSubFbdWnd(sheet->mfi_GetWndId());
}
