/*
 * Routes the command ids of the Controller and Options menus to the open diagram, to the
 * controller on the port, or to the run control for simulation and monitoring. One method carries
 * a command out and another answers the enabled and checked state for the same ids, so a new id
 * needs an entry in both. The constructor ties the run control to the windows through callbacks
 * and gives the frame four start and stop callbacks in return. The destructor first ends a running
 * mode and then empties those four, because they capture this object.
 */
#include "app/controllercommands.h"

#include "appstate/runstate.h"
#include "app/appservices.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/readcommand.h"
#include "model/fbddoc.h"
#include "model/services.h"
#include "editor/zntview.h"
#include "blocks/display/clockdlgs.h"
#include "online/onlineuiimpl.h"
#include "online/onlinelink.h"
#include "online/plcaccess.h"
#include "online/runcontrol.h"
#include "online/runstatewnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace cmd = kal::app::cmd;

CZNTControllerCommands::CZNTControllerCommands(CMainFrame* frame, CZNTAppServices& services,
                                               std::function<CFBDDoc*()> currentFbd)
    : mp_Frame(frame), mr_Services(services.mfr_Services()), mfn_CurrentFbd(std::move(currentFbd)),
      mp_RunControl(std::make_unique<CZNTRunControl>()), mr_OnlineLink(services.mfr_OnlineLink()),
      mp_Read(std::make_unique<CZNTReadCommand>(frame, services.mfr_Services()))
{
    // Copied from the member, because the parameter was already moved from in the initialiser
    // list.
    mp_Read->mfn_CurrentFbd = mfn_CurrentFbd;
    mf_InstallRunModes();
}

CZNTControllerCommands::~CZNTControllerCommands()
{
    // The stop must come while the run control and its callbacks still exist; the members are
    // destroyed only after this body.
    mf_StopRunningMode();
    mp_Frame->mfn_StartSimulation = mp_Frame->mfn_StopSimulation = nullptr;
    mp_Frame->mfn_StartMonitoring = mp_Frame->mfn_StopMonitoring = nullptr;
}

// Gives the run control its access to the windows. The lambdas hold the frame as a raw pointer, so
// the frame must outlive the run control; capturing this is sound because this object owns the run
// control.
void CZNTControllerCommands::mf_InstallRunModes()
{
    CZNTRunControl& run = *mp_RunControl;
    CMainFrame* frame = mp_Frame;
    run.mfn_EnablePalettes = [frame](bool on) { frame->mf_EnablePaletteBars(on); };
    run.mfn_CommandStatesChanged = [frame] { frame->mf_UpdateCommandStates(); };
    run.mfn_ConnectPhoneLine = [frame] { return frame->mfb_ConnectPhoneLine(); };
    // A new access object is built for each verify from the document's own port and controller
    // type. Only a result of exactly 1 counts as verified; every other value makes the callback
    // answer false.
    run.mfn_VerifyForMonitor = [](CFBDDoc* fbd) {
        CZNTPLCAccess access(fbd->mfs_GetCommPort(), fbd->mfr_Services().mp_OnlineUi, fbd->mfi_ControllerType(), fbd);
        return access.mfi_VerifyForMonitor(fbd) == 1;
    };
    // Hands a null object to each CZNTView of the document; view services of another kind fail the
    // cast and are skipped.
    run.mfn_ClearSelection = [](CZNTDoc* doc) {
        for (CZNTViewServices* v : doc->mf_GetViews())
            if (auto* view = dynamic_cast<CZNTView*>(v))
                view->mfi_SelectObj(nullptr, false);
    };
    run.mfn_SelectObject = [](CZNTDoc* doc, CZNTDrawObj* obj) {
        for (CZNTViewServices* v : doc->mf_GetViews())
            if (auto* view = dynamic_cast<CZNTView*>(v))
                view->mfi_SelectObj(obj, false);
    };
    // The state is a small code: -2 destroys the window, -1 creates and shows a new one in place
    // of an old one, 1 shows running and every other value shows stopped. Without a window the
    // last two do nothing, so a -1 has to come first.
    run.mfn_RunStateWindow = [this](int state) {
        if (state == -2) {
            mp_RunStateWnd.reset();
        } else if (state == -1) {
            mp_RunStateWnd = std::make_unique<CZNTRunStateWnd>(mp_Frame);
            mp_RunStateWnd->show();
        } else if (mp_RunStateWnd) {
            state == 1 ? mp_RunStateWnd->mf_ShowRunning() : mp_RunStateWnd->mf_ShowStopped();
        }
    };
    // The run modes come forward in the document's window the user had on
    // top: of a program's sheets, the one opened last stays above the others.
    run.mfn_ActivateFrame = [frame](CZNTDoc* doc) {
        // StackingOrder lists the windows from bottom to top, so a larger index lies nearer to the
        // user. With visible sheets at indexes 1 and 4 the loop ends with the one at 4.
        const QList<QMdiSubWindow*> stack = frame->mfpC_MdiArea()->subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow* top = nullptr;
        for (CZNTViewServices* v : doc->mf_GetViews()) {
            auto* view = dynamic_cast<CZNTView*>(v);
            auto* sub = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
            if (sub && sub->isVisible() && (!top || stack.indexOf(sub) > stack.indexOf(top)))
                top = sub;
        }
        // When no window of the document is visible, the active window stays as it is.
        if (top)
            frame->mfpC_MdiArea()->setActiveSubWindow(top);
    };
    // The toolbar toggles of the documents reach the run modes through the frame.
    frame->mfn_StartSimulation = [this](CZNTDoc* doc) { mp_RunControl->OnSimulationStart(doc); };
    frame->mfn_StopSimulation = [this](CZNTDoc* doc) { mp_RunControl->OnSimulationStop(doc); };
    // The 0 is the same argument the MonitoringStart command passes; VerifyAndMonitor passes 1
    // instead.
    frame->mfn_StartMonitoring = [this](CZNTDoc* doc) { mp_RunControl->mf_StartMonitoring(doc, 0); };
    frame->mfn_StopMonitoring = [this](CZNTDoc* doc) { mp_RunControl->mf_StopMonitoring(doc); };
}

// An active window that belongs to neither the diagram nor its partner falls back to fbd, so the
// result stays within the open program. The caller must pass a diagram, because its partner is
// looked up as soon as another document's view is active.
CZNTDoc* CZNTControllerCommands::mfpC_CommandDoc(CFBDDoc* fbd) const
{
    QMdiSubWindow* sub = mp_Frame->mfpC_MdiArea()->activeSubWindow();
    auto* view = sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
    CZNTDoc* doc = view ? view->GetDocument() : nullptr;
    return doc && (doc == fbd || doc == fbd->mfpC_GetPartnerDoc()) ? doc : fbd;
}

void CZNTControllerCommands::mf_StopRunningMode()
{
    // The diagram is asked for at each call rather than kept, since it changes with the open
    // program; a null answer means there is nothing to stop.
    if (CFBDDoc* fbd = mfn_CurrentFbd())
        mp_RunControl->mf_StopRunningMode(fbd);
}

// The start and stop ids go straight to the run control, while the two toggles first ask whether
// they are enabled. A known id ends with a refresh of the command states and true, even when its
// toggle was disabled; an unknown id returns false without a refresh.
bool CZNTControllerCommands::mfb_OnRunModeCommand(int id, CFBDDoc* fbd)
{
    CZNTDoc* doc = mfpC_CommandDoc(fbd);
    switch (id) {
    case cmd::SimulationStart: mp_RunControl->OnSimulationStart(doc); break;
    case cmd::SimulationStop: mp_RunControl->OnSimulationStop(doc); break;
    case cmd::MonitoringStart: mp_RunControl->mf_StartMonitoring(doc, 0); break;
    case cmd::VerifyAndMonitor: mp_RunControl->mf_StartMonitoring(doc, 1); break;
    case cmd::MonitoringStop: mp_RunControl->mf_StopMonitoring(doc); break;
    case cmd::Simulation:
        // The diagram decides whether the toggle is enabled, but the toggle runs on doc, which can
        // be the diagram's partner.
        if (fbd->mfb_IsCommandEnabled(id))
            doc->OnSimulationToggle();
        break;
    case cmd::Monitoring:
        if (fbd->mfb_IsCommandEnabled(id))
            doc->OnMonitoringToggle();
        break;
    default: return false;
    }
    mp_Frame->mf_UpdateCommandStates();
    return true;
}

// True means that the id belongs here, not that something ran: a disabled command is still
// reported as handled.
bool CZNTControllerCommands::mfb_OnCommand(int id, CFBDDoc* fbd)
{
    // These commands hold the window while the controller answers: it is
    // painted whole first, so the menu they came from does not stay on it.
    switch (id) {
    case cmd::ReadFromController:
    case cmd::WriteToController:
    case cmd::VerifyController:
    case cmd::RunController:
    case cmd::StopController:
    case cmd::ClearController:
    case cmd::Diagnosis:
        // repaint draws at once; update would only queue a paint that waits until the command has
        // returned.
        mp_Frame->repaint();
        break;
    default:
        break;
    }
    if (id == cmd::ReadFromController) {
        // Also without a program: the read makes one.
        if (mr_Services.mp_RunState->mfb_IsEditMode())
            mp_Read->mf_Run();
        return true;
    }
    // The cases below call into the diagram, so without one the id is reported as not handled.
    if (!fbd)
        return false;
    switch (id) {
    case cmd::WriteToController:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_WritetoPLC();
        return true;
    case cmd::VerifyController:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_VerifyPLCData();
        return true;
    case cmd::RunController:
    case cmd::StopController:
    case cmd::ClearController:
    case cmd::Diagnosis:
        if (fbd->mfb_IsCommandEnabled(id))
            mf_OnControllerCommand(id);
        return true;
    case cmd::OptPassword:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_SetPassword();
        return true;
    case cmd::OptWireColors:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->OnChangeWireClrInfo();
        return true;
    case cmd::OptUsedMemory:
        fbd->mf_DisplayCodeInfo();
        return true;
    case cmd::OptCurrentTime:
        mf_OnCurrentTime(fbd);
        return true;
    case cmd::OptDateFormat:
        mf_OnDateFormat(fbd);
        return true;
    default:
        return mfb_OnRunModeCommand(id, fbd);
    }
}

// The start and stop ids set only `enabled` and leave `checked` as the caller passed it. An
// unknown id changes neither and returns false. Each use of fbd tests it for null first, so this
// can be asked without a program.
bool CZNTControllerCommands::mfb_CommandState(int id, CFBDDoc* fbd, bool& enabled, bool& checked) const
{
    switch (id) {
    case cmd::ReadFromController:
        checked = false;
        enabled = mr_Services.mp_RunState->mfb_IsEditMode();
        return true;
    case cmd::OptCurrentTime:
    case cmd::OptDateFormat:
        checked = false;
        enabled = fbd != nullptr;
        return true;
    case cmd::WriteToController:
    case cmd::VerifyController:
    case cmd::OptPassword:
    case cmd::OptWireColors:
    case cmd::OptUsedMemory:
        checked = false;
        enabled = fbd && fbd->mfb_IsCommandEnabled(id);
        return true;
    case cmd::RunController:
    case cmd::StopController:
    case cmd::ClearController:
    case cmd::Diagnosis:
        checked = false;
        enabled = fbd && fbd->mfb_IsCommandEnabled(id);
        return true;
    case cmd::SimulationStart:
    case cmd::MonitoringStart:
    case cmd::VerifyAndMonitor:
        enabled = fbd && fbd->mfb_IsEditMode();
        return true;
    case cmd::SimulationStop:
        enabled = fbd && fbd->mfb_IsSimulating();
        return true;
    case cmd::MonitoringStop:
        enabled = fbd && fbd->mfb_IsMonitoring();
        return true;
    case cmd::Simulation:
    case cmd::Monitoring:
        // Shown pressed while their mode runs.
        enabled = fbd && fbd->mfb_IsCommandEnabled(id);
        checked = fbd && (id == cmd::Simulation ? fbd->mfb_IsSimulating() : fbd->mfb_IsMonitoring());
        return true;
    default:
        return false;
    }
}

// The phone line is brought up first; if that fails, nothing is sent to the controller.
void CZNTControllerCommands::mf_OnControllerCommand(int id)
{
    if (!mp_Frame->mfb_ConnectPhoneLine())
        return;
    // The port and the controller type come from the frame, and the diagram from the palette
    // document. Without such a document the access object gets a null diagram.
    CZNTDoc* front = mp_Frame->mfpC_PaletteDocument();
    CZNTPLCAccess access(mp_Frame->mfs_GetCommPort(), mr_Services.mp_OnlineUi, mp_Frame->mfi_FrontControllerType(),
                         front ? front->mfpC_GetFbdDoc() : nullptr);
    switch (id) {
    case cmd::RunController: access.mfb_RunPLC(1); break;
    case cmd::StopController: access.mfb_StopPLCChecked(1); break;
    case cmd::ClearController: access.mfb_ClearPLC(); break;
    // Diagnosis lands here, the one id left of the four that mfb_OnCommand passes on.
    default: access.mfb_ShowDiagnosis(); break;
    }
}

void CZNTControllerCommands::mf_OnCurrentTime(CFBDDoc* fbd)
{
    CMainFrame* frame = mp_Frame;
    // The dialog gets the controller write as a callback. The frame's date format is read when the
    // callback runs, not when the dialog opens. Raw pointers are enough in the capture, because
    // the dialog is a local that ends with this method.
    CZNTCurTimeDlg dlg(frame, *fbd, [this, frame, fbd](int year, int month, int day, int hour, int minute, int second) {
        return mr_OnlineLink.mfb_WriteClockToCntr(*fbd, year, month, day, hour, minute, second, frame->mfi_GetDateFormat());
    });
    if (CZNTOnlineUiImpl::ms_Exec(dlg) == QDialog::Accepted)
        fbd->mf_RefreshClockBlocks();
}

void CZNTControllerCommands::mf_OnDateFormat(CFBDDoc* fbd)
{
    CZNTDateFormatDlg dlg(mp_Frame, *fbd, mp_Frame->mfi_GetDateFormat(),
                          [this, fbd](int format) { return mr_OnlineLink.mfb_WriteDateFormatToCntr(*fbd, format); });
    if (CZNTOnlineUiImpl::ms_Exec(dlg) != QDialog::Accepted)
        return;
    // Set before the refresh, so whatever reads the frame's format during it finds the new one. A
    // rejected dialog never gets here and leaves the format alone.
    mp_Frame->mf_SetDateFormat(dlg.mi_DateFormat);
    fbd->mf_RefreshClockBlocks();
}
