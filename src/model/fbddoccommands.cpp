// The FBD document's own commands and the services the sheets and the
// code-generation preparation use.
#include "model/services.h"
#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdservices.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/messages.h"
#include <algorithm>
#include "model/editguard.h"
#include "model/pin.h"
#include "model/userfunc.h"
#include "model/viewservices.h"
#include "model/wordsource.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

namespace {
// The services for a command the user gave: reported when the program has none.
CZNTFbdDocServices* requiredServices(const CFBDDoc& doc)
{
    return kal::platform::RequireService(doc.mfr_Services().mp_FbdDoc, "FBD document services");
}
} // namespace

// ---------------------------------------------------------------- commands

bool CFBDDoc::OnSaveDocument(const QString& path)
{
    // This document writes nothing itself: the partner HMI document does the saving. With no
    // partner, or one of another class, the cast gives null and the save counts as failed.
    auto* hmi = dynamic_cast<CHMIDoc*>(mfpC_GetPartnerDoc());
    return hmi && hmi->OnSaveDocument(path);
}

void CFBDDoc::mf_WritetoPLC()
{
    CZNTFbdDocServices* services = requiredServices(*this);
    if (!services || !services->mfb_ConnectPhoneLine())
        return;
    services->mfi_WriteToPLC(this);
}

void CFBDDoc::mf_VerifyPLCData()
{
    CZNTFbdDocServices* services = requiredServices(*this);
    if (!services || !services->mfb_ConnectPhoneLine())
        return;
    if (services->mfi_VerifyPLCData(this) == 1)
        kal::platform::ShowMessage(13181, kal::platform::MessageIcon::Information);
}

void CFBDDoc::mf_DisplayCodeInfo()
{
    if (CZNTFbdDocServices* services = requiredServices(*this))
        services->mf_ShowUsedMemory(this);
}

void CFBDDoc::mf_DisplayUsedMemory()
{
    // Follows every change of the program; without services there is no pane to fill.
    CZNTFbdDocServices* services = mfr_Services().mp_FbdDoc;
    if (!services)
        return;
    // A rate of -1 means there is no figure, and the pane keeps its text. A rate of 42 is shown as
    // "42" followed by string resource 57672.
    const int rate = services->mfi_GetUsedMemoryRate(this);
    if (rate != -1)
        services->mf_SetMemoryPaneText(QString::number(rate) + kal::platform::LoadString(57672));
}

void CFBDDoc::mf_SetPassword()
{
    CZNTFbdDocServices* services = requiredServices(*this);
    if (!services)
        return;
    // The dialog gets copies, so when it returns false the document keeps its old password and
    // protection flag.
    unsigned password = mui_UserPassword;
    int protection = mb_CopyToMemProt;
    if (!services->mfb_AskPassword(mfi_Series(), password, protection))
        return;
    // The document stores the password in 16 bits. Only series 1 keeps the protection choice; any
    // other series gets 0, whatever the dialog returned.
    mui_UserPassword = quint16(password);
    mb_CopyToMemProt = mfi_Series() == 1 ? protection : 0;
    SetModifiedFlag(true);
}

void CFBDDoc::OnChangeWireClrInfo()
{
    CZNTFbdDocServices* services = requiredServices(*this);
    if (!services)
        return;
    // These are copies too. Leaving here also comes before the undo stores are emptied, so a
    // cancelled choice costs the user no undo steps.
    unsigned on = mdw_WireOnColor, off = mdw_WireOffColor, edit = mdw_WireEditColor;
    if (!services->mfb_AskWireColors(on, off, edit))
        return;
    // A wire an undo would bring back keeps the colour it had.
    EmptyProgramUndoStores(this);
    mf_SetWireClrInfo(on, off, edit);
    for (const auto& e : m_ConnectItems)
        if (e.value && e.value->mfi_GetParentWireId() == -1) {
            e.value->mf_SetColor(edit);
            e.value->mf_InvalidateAllViews();
        }
    // The grid dots of both windows are drawn in the edit colour.
    if (mfr_Grid().mb_GridChecked && mfr_Grid().mb_ShowGrid) {
        UpdateAllViews();
        if (CZNTDoc* partner = mfpC_GetPartnerDoc())
            partner->UpdateAllViews();
    }
}

void CFBDDoc::OnOpenWizard()
{
    // The test is made in the handler itself, so the wizard runs only in edit mode with window 0
    // active, whoever calls this.
    if (!mfb_IsCommandEnabled(32827))
        return;
    if (CZNTFbdDocServices* services = requiredServices(*this))
        services->mf_RunWizard(this);
}

bool CFBDDoc::mfb_ChangePrograms(const CWizMapWWToOb& items, const CWizSpecialSigMap& specials)
{
    CZNTWizardApplier* applier = kal::platform::RequireService(mfr_Services().mp_WizardApplier, "wizard result");
    return applier && applier->mfb_Apply(*this, items, specials);
}

bool CFBDDoc::mfb_TraceWordConnection(CZNTSig* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached)
{
    // Missing rules are not reported here, unlike a missing wizard applier: the answer is false
    // and `reached` is left untouched.
    CZNTDiagramRules* rules = mfr_Services().mp_DiagramRules;
    return rules && rules->mfb_TraceWords(*this, sig, reached);
}

bool CFBDDoc::mfb_IsCommandEnabled(int command) const
{
    switch (command) {
    case 32788: case 32790: case 32939: case 32847: case 32938:
        return mfb_IsEditMode();
    case 32827:
        return mfb_IsEditMode() && mi_ActiveWndId == 0;
    case 32933:
        return true;
    default:
        return CZNTDoc::mfb_IsCommandEnabled(command);
    }
}

// ---------------------------------------------------------------- sheets

bool CFBDDoc::mfb_FindMaximizedWnd()
{
    // Show state 0 is the maximized one, as mf_OpenFbdWnd treats it. One such sheet is enough:
    // states 2, 0, 2 all become 0 and the result is true. With no 0 among them the states stay as
    // they are.
    bool any = false;
    for (const auto& e : m_FbdWnds)
        any = any || e.value->mfi_GetShowState() == 0;
    if (any)
        for (const auto& e : m_FbdWnds)
            e.value->mf_SetShowState(0);
    return any;
}

void CFBDDoc::mf_GetMaxViewID()
{
    // The sheet frame that reaches lowest, not the window showing it: the
    // automatic print scale fits this frame for every sheet.
    int lowest = INT_MIN;
    for (const auto& e : m_FbdWnds) {
        if (!e.value || !e.value->mfpC_GetBaseRect())
            continue;
        const int bottom = e.value->mfpC_GetBaseRect()->mfC_GetRect().bottom;
        // With `>=` a tie goes to the sheet met later in the map: bottoms 800, 1200, 1200 select
        // the third. If no sheet has a frame, mi_LowestWndId keeps its former value.
        if (bottom >= lowest) {
            lowest = bottom;
            mi_LowestWndId = e.key;
        }
    }
}

void CFBDDoc::mf_OpenFbdWnd(int wndId)
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(wndId);
    if (!sheet)
        return;
    if (!sheet->mfpC_GetView() || !sheet->mfpC_GetFrame()) {
        kal::model::ShowError(13300);
        return;
    }
    sheet->mfpC_GetView()->mf_DeselectAll();
    // Any state other than 0 is shown at normal size and recorded as 2, so state 0 alone survives
    // as maximized.
    if (sheet->mfi_GetShowState() != 0) {
        sheet->mfpC_GetFrame()->mf_ShowNormal();
        sheet->mf_SetShowState(2);
    } else {
        sheet->mfpC_GetFrame()->mf_ShowMaximized();
    }
    sheet->mfpC_GetFrame()->mf_Activate();
}

void CFBDDoc::mf_CreateFramesAfterSer()
{
    // Sub-sheets need a window each; one report for the whole program.
    CZNTFbdDocServices* services = m_FbdWnds.GetCount() > 1 ? requiredServices(*this) : mfr_Services().mp_FbdDoc;
    for (const auto& e : m_FbdWnds) {
        // The main sheet is skipped. Without services no window is opened, yet the sub-sheet is
        // still asked to restore its frame state.
        if (e.key == 0)
            continue;
        if (services)
            services->mf_OpenSubFbdWnd(this, e.value);
        e.value->mf_RestoreFrameState();
    }
    theApp().mb_OpeningFile = 0;
}

void CFBDDoc::mf_CreateFramesAfterPaste()
{
    std::vector<CFBDWnd*> fresh;
    // The sheets without a view are listed before any window is opened, so sheets that already had
    // one are left out of all the steps below.
    for (const auto& e : m_FbdWnds)
        if (!e.value->mfpC_GetView())
            fresh.push_back(e.value);
    CZNTFbdDocServices* services = fresh.empty() ? mfr_Services().mp_FbdDoc : requiredServices(*this);
    for (CFBDWnd* sheet : fresh) {
        const int wndId = sheet->mfi_GetWndId();
        if (services)
            services->mf_OpenSubFbdWnd(this, sheet);
        std::vector<CZNTConnect*> wires;
        // Inserting at the front reverses the map order: wires met as 4, 7, 9 are recalculated as
        // 9, 7, 4.
        for (const auto& e : m_ConnectItems)
            if (e.value->mfi_GetWndId() == wndId)
                wires.insert(wires.begin(), e.value);
        for (CZNTConnect* wire : wires) {
            wire->mf_CalcWires();
            RelearnWordSource(*this, *wire);
        }
        mb_Pasting = 1;
        for (const auto& e : m_BlockItems)
            if (e.value->mfi_GetWndId() == wndId)
                e.value->mf_ResetBlkParams();
        mb_Pasting = 0;
        // The device number of a user function is the window id of its sheet, so this finds the
        // blocks that stand for the new sheet, on whichever sheet they lie.
        for (const auto& e : m_BlockItems)
            if (e.value->IsA() == TypeCode::UserFunc && int(e.value->mfui_GetDeviceNo()) == wndId)
                static_cast<CZNTUserFunc*>(e.value)->mf_UpdatePinComments();
    }
}

// ---------------------------------------------------------------- user-function comments

void CFBDDoc::mf_CopyCommentToUserFunc(CZNTConnect* wire) { mf_CopyCommentToUserFunc(wire, true); }

void CFBDDoc::mf_CopyCommentToUserFunc(CZNTConnect* wire, bool copy)
{
    if (!wire)
        return;
    // Both ends are tried, since a wire may join two user functions. Say the wire ends at pin 3 of
    // a function with device number 2: window 2 is looked up, it names the block that stands for
    // pin 3 inside the sheet, and that block takes the comment of the block connected to the pin
    // from outside.
    for (const bool fromEnd : {true, false}) {
        CZNTBlockItem* block = mfpC_GetBlockItem(fromEnd ? wire->mfi_GetFromId() : wire->mfi_GetToId());
        const int pin = fromEnd ? wire->mfi_GetFromPinNum() : wire->mfi_GetToPinNum();
        if (!block || block->IsA() != TypeCode::UserFunc || !block->mfpC_GetPinObj(pin))
            continue;
        int otherId = -1;
        block->mfb_GetConnectDeviceId(pin, otherId);
        CZNTBlockItem* other = mfpC_GetBlockItem(otherId);
        CFBDWnd* sheet = mfpC_GetFBDWindow(int(block->mfui_GetDeviceNo()));
        if (!sheet)
            continue;
        const int slotId = sheet->mfi_GetIoRectIdOfPin(pin);
        if (slotId == -1)
            continue;
        if (CZNTBlockItem* sig = mfpC_GetBlockItem(slotId)) {
            // When `copy` is false, or nothing is found at the other side, the empty comment wipes
            // the old one.
            sig->mf_SetComment(copy && other ? other->mfC_GetComment() : QByteArray());
            // Functions inside the sheet that the pin signal feeds take it on.
            sig->mf_UpdateUserFuncComments();
        }
    }
}

// ---------------------------------------------------------------- code-generation wire routines

void CFBDDoc::mf_DeleteAndSaveWire(int wireId, bool isInput)
{
    CZNTConnect* wire = mfpC_GetConnectObj(wireId);
    if (!wire)
        return;
    // The wire object is not deleted. It leaves the map further down, while mC_UpdateList keeps
    // the pointer, stamped with the current pass.
    wire->mf_SetTakenOut(true);
    wire->mf_SetPinsReset(1);
    wire->mf_SetPassStamp(mi_PassStamp);
    mC_UpdateList.push_back(wire);
    // Sub-wires are taken out first, by the same routine and all the way down; for an input wire
    // they are left alone.
    if (!isInput)
        for (int sub : wire->mfC_GetSubWires())
            mf_DeleteAndSaveWire(sub, false);
    m_ConnectItems.RemoveKey(quint16(wireId));
    if (isInput) {
        wire->mf_ResetConnectPin();
        return;
    }
    for (int id : {wire->mfi_GetFromId(), wire->mfi_GetToId()})
        if (CZNTBlockItem* block = mfpC_GetBlockItem(id))
            for (CZNTPin* pin : block->mfpC_GetPinArray())
                if (pin)
                    pin->mf_ResetPinConnect(wireId);
}

bool CFBDDoc::mf_DetectUserFuncWireThenDeleteAndUpdate(CZNTConnect* wire)
{
    // The wire is marked and listed before the decision, so it is in mC_UpdateList even when the
    // result is false and it stays in the map.
    wire->mf_SetTakenOut(true);
    wire->mf_SetPinsReset(1);
    wire->mf_SetPassStamp(mi_PassStamp);
    mC_UpdateList.push_back(wire);
    CZNTBlockItem* from = mfpC_GetBlockItem(wire->mfi_GetFromId());
    CZNTBlockItem* to = mfpC_GetBlockItem(wire->mfi_GetToId());
    auto touchesFunction = [](CZNTBlockItem* b) { return b->IsA() == TypeCode::UserFunc || b->mfb_IsSubFbdIoPin(); };
    // A wire stays only if both end blocks exist and neither is a user function or an I/O pin of a
    // sub-sheet. A missing end therefore leads to removal as well.
    if (from && to && !touchesFunction(from) && !touchesFunction(to))
        return false;
    m_ConnectItems.RemoveKey(quint16(wire->mfi_GetId()));
    wire->mf_ResetConnectPin();
    return true;
}

void CFBDDoc::mf_updateUserFuncWiresForForge(CZNTConnect* wire, std::vector<CZNTConnect*>& out)
{
    for (int sub : wire->mfC_GetSubWires())
        if (CZNTConnect* s = mfpC_GetConnectObj(sub)) {
            // Sub-wires come out deepest first: if the wire has sub-wire B and B has sub-wire C,
            // `out` receives C, then B. The starting wire itself is not added.
            mf_updateUserFuncWiresForForge(s, out);
            out.push_back(s);
        }
}
