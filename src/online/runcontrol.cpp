#include "online/runcontrol.h"

#include "model/hmidoc.h"
#include "model/speclcdimg.h"

#include "online/errormessages.h"
#include "appstate/runstate.h"
#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "sim/simport.h"
#include "model/blockitem.h"
#include "model/dochost.h"
#include "model/fbddoc.h"
#include "model/services.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include "online/monitorapply.h"
#include "online/monitorthread.h"
#include "online/plcaccess.h"
#include "online/watchedblocks.h"
#include "platform/messageservice.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

#include <QMetaObject>

using kal::platform::LoadString;

namespace {

CFBDDoc* fbdOf(CZNTDoc* doc)
{
    return doc ? dynamic_cast<CFBDDoc*>(doc->mfpC_GetFbdDoc()) : nullptr;
}

// How long a stop waits for the worker's end before it goes on.
constexpr int kEndWaitMs = 10000;

} // namespace

CZNTRunControl::CZNTRunControl() = default;

CZNTRunControl::~CZNTRunControl()
{
    if (mp_Fbd)
        mf_StopRunningMode(mp_Fbd);
    mp_Thread.reset();
}

void CZNTRunControl::mf_ResetSimLCD()
{
    theApp().mi_SimLCDPage = 0;
    for (auto& block : theApp().mi_SimLCDBlocks)
        block = 0;
}

// ---------------------------------------------------------------- simulation

void CZNTRunControl::OnSimulationStart(CZNTDoc* doc)
{
    CFBDDoc* fbd = fbdOf(doc);
    CZNTRunState* run = fbd ? kal::platform::RequireService(fbd->mfp_RunState(), "run state") : nullptr;
    if (!run)
        return;
    mf_ResetSimLCD();
    if (fbd->mfb_IsMonitoring()) {
        kal::platform::ShowMessage(13098, kal::platform::MessageIcon::Information);
        return;
    }
    if (fbd->mfb_IsSimulating())
        return;
    // A display text the PC cannot show is run only when the user says so.
    if (!fbd->mf_CheckDisplayCode())
        return;
    {
        CZNTPLCAccess access(QStringLiteral("SIM1"), fbd->mfr_Services().mp_OnlineUi, fbd->mfi_ControllerType(), fbd);
        if (!access.mfb_IsOpened() || !access.mfi_WriteToSimulator(fbd)) {
            kal::model::ShowError(13185);
            return;
        }
    }
    run->mf_SetSimulating(true);
    mf_EnterRunMode(fbd, doc);
}

void CZNTRunControl::OnSimulationStop(CZNTDoc* doc)
{
    CFBDDoc* fbd = fbdOf(doc);
    if (!fbd || !fbd->mfb_IsSimulating())
        return;
    mf_ResetSimLCD();
    // A key pressed on the LCD picture is not carried into the next run.
    if (auto* hmi = dynamic_cast<CHMIDoc*>(fbd->mfpC_GetPartnerDoc()))
        hmi->mi_PendingLCDKey = 0;
    // The worker sees the editing mode and leaves after its current request.
    fbd->mfp_RunState()->mf_SetSimulating(false);
    if (mp_Thread)
        mp_Thread->mf_Join();
    {
        CZNTPLCAccess access(QStringLiteral("SIM1"), fbd->mfr_Services().mp_OnlineUi, fbd->mfi_ControllerType(), fbd);
        if (access.mfb_IsOpened())
            access.mfpC_GetLink()->SetRunStop(0);
    }
    DestroySim();
    mf_EndMonitorThread(fbd);
    mf_SetMenusForRunMode(fbd, 1);
}

// ---------------------------------------------------------------- monitoring

void CZNTRunControl::mf_StartMonitoring(CZNTDoc* doc, int verify)
{
    CFBDDoc* fbd = fbdOf(doc);
    CZNTRunState* run = fbd ? kal::platform::RequireService(fbd->mfp_RunState(), "run state") : nullptr;
    if (!run)
        return;
    if (!fbd->mfb_IsMonitoring() && !fbd->mf_CheckDisplayCode())
        return;
    if (mfn_ConnectPhoneLine && !mfn_ConnectPhoneLine())
        return;
    if (fbd->mfb_IsSimulating()) {
        kal::platform::ShowMessage(13099, kal::platform::MessageIcon::Information);
        return;
    }
    if (fbd->mfb_IsMonitoring())
        return;
    if (verify) {
        if (!mfn_VerifyForMonitor || !mfn_VerifyForMonitor(fbd)) {
            fbd->mf_SignalMonitorEnd();
            return;
        }
    } else {
        // Opening checks the link and the controller's model, with their messages.
        CZNTPLCAccess access(fbd->mfs_GetCommPort(), fbd->mfr_Services().mp_OnlineUi, fbd->mfi_ControllerType(), fbd);
        if (!access.mfb_IsOpened())
            return;
    }
    fbd->mf_GenerateMapsForForge();
    fbd->mf_UpdateAfterForge();
    run->mf_SetMonitoring(true);
    mi_ShownRunState = -1;
    if (mfn_RunStateWindow)
        mfn_RunStateWindow(-1);
    mf_EnterRunMode(fbd, doc);
}

void CZNTRunControl::mf_StopMonitoring(CZNTDoc* doc)
{
    CFBDDoc* fbd = fbdOf(doc);
    if (!fbd || !fbd->mfb_IsMonitoring())
        return;
    // The controller is left as it is: running or stopped.
    fbd->mfp_RunState()->mf_SetMonitoring(false);
    if (mp_Thread)
        mp_Thread->mf_Join();
    mf_EndMonitorThread(fbd);
    mf_SetMenusForRunMode(fbd, 1);
    if (mfn_RunStateWindow)
        mfn_RunStateWindow(-2);
}

void CZNTRunControl::mf_StopRunningMode(CZNTDoc* doc)
{
    if (doc && doc->mfb_IsSimulating())
        OnSimulationStop(doc);
    else if (doc && doc->mfb_IsMonitoring())
        mf_StopMonitoring(doc);
}

// ---------------------------------------------------------------- the windows

void CZNTRunControl::mf_EnterRunMode(CFBDDoc* fbd, CZNTDoc* doc)
{
    if (mfn_EnablePalettes)
        mfn_EnablePalettes(false);
    // Started from a function's sheet, the run shows the main sheet; from
    // the schematic, the schematic stays in front.
    if (doc == fbd && fbd->mfi_GetnumofFBDwindows() > 1 && fbd->mfi_GetActiveWndId() > 0)
        fbd->mf_OpenFbdWnd(0);
    mf_SetMenusForRunMode(fbd, 0);
    if (mfn_ActivateFrame) {
        if (CZNTDoc* partner = doc->mfpC_GetPartnerDoc())
            mfn_ActivateFrame(partner);
        mfn_ActivateFrame(doc);
    }
    if (auto* schematic = dynamic_cast<CHMIDoc*>(fbd->mfpC_GetPartnerDoc()))
        mf_StartMonitorThread(schematic);
    mf_StartMonitorThread(fbd);
    mf_CutMainCaption(doc);
}

void CZNTRunControl::mf_SetMenusForRunMode(CFBDDoc* fbd, int mode)
{
    CZNTDocHost* host = fbd->mfp_DocHost();
    // A maximised window puts its buttons beside the menu bar, not into it,
    // so the menus keep their positions.
    fbd->mf_EnableRunMenus(mode, 0);
    if (mode == 1 && host) {
        host->mf_SetFrameTitle(fbd, LoadString(13132));
        if (CZNTDoc* schematic = fbd->mfpC_GetPartnerDoc())
            host->mf_SetFrameTitle(schematic, LoadString(13133));
    }
    if (mfn_CommandStatesChanged)
        mfn_CommandStatesChanged();
}

void CZNTRunControl::mf_CutMainCaption(CZNTDoc* doc)
{
    CZNTDocHost* host = doc ? doc->mfp_DocHost() : nullptr;
    if (!host)
        return;
    // The caption ends in the separator " - [" and the active document's
    // title: drop both.
    const QString title = LoadString(doc->IsA() == TypeCode::HmiDoc ? 13133 : 13132);
    QString caption = host->mfC_GetMainWindowTitle();
    const int p = int(caption.indexOf(title));
    if (p < 0)
        return;
    caption.truncate(std::max(0, p - 4));
    host->mf_SetMainWindowTitle(caption);
}

void CZNTRunControl::mf_StartMonitorThread(CZNTDoc* doc)
{
    if (mfn_ClearSelection)
        mfn_ClearSelection(doc);
    doc->mf_SetRunModeTitle();
    // The schematic offers its LCD picture; one inserted now is selected.
    if (auto* hmi = dynamic_cast<CHMIDoc*>(doc); hmi && !hmi->mfpC_GetSpecLCDImg()) {
        hmi->mf_OfferSpecLCDImg();
        if (CZNTSpecLCDImg* lcd = hmi->mfpC_GetSpecLCDImg(); lcd && mfn_SelectObject)
            mfn_SelectObject(hmi, lcd);
    }
    doc->UpdateAllViews();
    if (CZNTBlockMap* blocks = doc->mf_GetBlockItemsMap())
        for (const auto& e : *blocks)
            if (e.value && e.value->IsA() == TypeCode::FuncBool)
                e.value->mf_PrepareMonitorStr(0);
    CFBDDoc* fbd = dynamic_cast<CFBDDoc*>(doc);
    if (!fbd)
        return;
    mp_Thread.reset();
    mp_Fbd = fbd;
    mp_Thread = std::make_unique<CZNTMonitorThread>(*fbd, fbd->mfs_GetCommPort(), fbd->mfb_IsMonitoring(), this);
    mp_Thread->mf_Start();
}

void CZNTRunControl::mf_EndMonitorThread(CFBDDoc* fbd)
{
    if (mfn_EnablePalettes)
        mfn_EnablePalettes(true);
    fbd->SetTitle(LoadString(13132));
    CZNTDoc* schematic = fbd->mfpC_GetPartnerDoc();
    if (schematic)
        schematic->SetTitle(LoadString(13133));
    // The worker was joined; the wait only consumes its end signal.
    fbd->mfb_WaitMonitorEnd(mp_Thread ? kEndWaitMs : 0);
    fbd->mf_ResetMonitorEnd();
    mp_Thread.reset();
    // The program is held only while it runs: it may close once stopped.
    mp_Fbd = nullptr;
    // The LCD picture goes back to its area, unlit and without navigation.
    if (auto* hmi = dynamic_cast<CHMIDoc*>(schematic)) {
        hmi->mf_ResetSpecLCDImg();
        if (CZNTSpecLCDImg* lcd = hmi->mfpC_GetSpecLCDImg())
            lcd->mb_NavigationOff = lcd->mi_Background = 1;
    }
    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd), schematic}) {
        if (!doc || !doc->mf_GetBlockItemsMap())
            continue;
        doc->mf_ResetMonitorEnd();
        for (const auto& e : *doc->mf_GetBlockItemsMap())
            if (e.value)
                e.value->mfi_ResetIconState();
        doc->UpdateAllViews();
    }
}

// ---------------------------------------------------------------- the worker's calls

void CZNTRunControl::mf_Post(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_Context, std::move(work), Qt::QueuedConnection);
}

void CZNTRunControl::mf_RequestStop()
{
    // A request that arrives when no mode runs any more does nothing.
    mf_Post([this] {
        if (mp_Fbd)
            mf_StopRunningMode(mp_Fbd);
    });
}

void CZNTRunControl::mf_ValuesChanged()
{
    mf_Post([this] { mf_OnValues(); });
}

void CZNTRunControl::mf_ShowRunState(int state)
{
    if (mi_ShownRunState.exchange(state) == state)
        return;
    mf_Post([this, state] {
        if (mp_Fbd && mp_Fbd->mfb_IsMonitoring() && mfn_RunStateWindow)
            mfn_RunStateWindow(state == 1 ? 1 : 0);
    });
}

void CZNTRunControl::mf_ShowMessage(unsigned id)
{
    mf_Post([id] { kal::platform::ShowMessage(id, kal::platform::MessageIcon::Information); });
}

void CZNTRunControl::mf_ShowLinkError(int code)
{
    mf_Post([code] { ShowCommError(code); });
}

void CZNTRunControl::mf_OnValues()
{
    if (!mp_Fbd || mp_Fbd->mfb_IsEditMode() || !mp_Thread)
        return;
    for (const auto& record : mp_Thread->mfC_TakeRecords())
        kal::online::ApplyMonitorResult(*mp_Fbd, *record);
    // User functions have no code of their own: their pins take the states
    // of what feeds them and of what they hold.
    mp_Fbd->mf_DeduceStatesForLeftOutBlockItems();
    mp_Fbd->UpdateAllViews();
    if (CZNTDoc* schematic = mp_Fbd->mfpC_GetPartnerDoc())
        schematic->UpdateAllViews();
    mp_Thread->mf_SetWatched(kal::online::WatchedBlockIds(*mp_Fbd));
}
