#include "app/optioncommands.h"

#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/dedicatedconndlg.h"
#include "app/fontdlg.h"
#include "app/mainframe.h"
#include "app/memorydlgs.h"
#include "app/optiondlgs.h"
#include "app/modelprogram.h"
#include "forge/memoryuse.h"
#include "kinds/programheader.h"
#include "kinds/typecodes.h"
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/viewservices.h"
#include "platform/messageservice.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace cmd = kal::app::cmd;

namespace {

// After a type change the shown sheet's title block takes the width of the
// series: 400 units on the first; on the second the main sheet's takes 320,
// which leaves room for the display-manager button beside it.
void fitTitleBlockToSeries(CFBDDoc* doc, int wndId, int series)
{
    if (series == 1 && wndId != 0)
        return;
    CFBDWnd* sheet = doc->mfpC_GetFBDWindow(wndId);
    CZNTFbdTitleRect* title = sheet ? sheet->mfpC_GetTitleRect() : nullptr;
    if (!title)
        return;
    DocRect r = title->mfC_GetRect();
    r.right = r.left + (series == 1 ? 320 : 400);
    title->mf_AlignWithBaseRect(r);
}

} // namespace

CFBDDoc* CZNTOptionCommands::mfpC_Doc() const
{
    ZNTProgram* program = mr_Shell.mfpC_Program();
    return program ? dynamic_cast<CFBDDoc*>(program->mfpC_FbdDoc()) : nullptr;
}

// The diagram always offers the GSM and serial settings; the schematic
// only while the program can be edited.
bool CZNTOptionCommands::mfb_GsmSerialOffered() const
{
    CMainFrame* frame = mr_Shell.mfpC_MainFrame();
    QMdiSubWindow* active = frame ? frame->mfpC_MdiArea()->activeSubWindow() : nullptr;
    const auto* view = active ? qobject_cast<const CZNTView*>(active->widget()) : nullptr;
    const bool schematic = view && view->GetDocument() && view->GetDocument()->IsA() == TypeCode::HmiDoc;
    return !schematic || view->GetDocument()->mfb_IsEditMode();
}

bool CZNTOptionCommands::mfb_OnCommand(int id)
{
    switch (id) {
    case cmd::OptControllerType: OnControllerType(); return true;
    case cmd::OptAnalogInput: OnAnalogInput(); return true;
    case cmd::OptGsmSerial:
        if (CFBDDoc* doc = mfpC_Doc(); doc && mfb_GsmSerialOffered())
            doc->OnGSMSerialCom();
        return true;
    case cmd::OptDedicatedConn:
        if (CFBDDoc* doc = mfpC_Doc(); doc && doc->mfi_Series() == 1) {
            CZNTDedicatedConnDlg dlg(*doc, [doc] { return kal::forge::CodeInfoOf(*doc).mi_CodeSize; }, mr_Shell.mfpC_MainFrame());
            dlg.exec();
        }
        return true;
    case cmd::OptRadioClock: {
        CZNTRadioClockDlg dlg(mfpC_Doc(), mr_Shell.mfpC_MainFrame());
        dlg.exec();
        return true;
    }
    case cmd::OptLanguage: {
        CZNTLanguageDlg dlg(mfpC_Doc(), mr_Shell.mfpC_MainFrame());
        dlg.exec();
        return true;
    }
    case cmd::OptMenuKeys: {
        CZNTMenuKeyDlg dlg(mfpC_Doc(), mr_Shell.mfpC_MainFrame());
        dlg.exec();
        return true;
    }
    case cmd::OptDisplayFont: kal::app::OnDisplayFont(mfpC_Doc(), mr_Shell.mfpC_MainFrame()); return true;
    default: return false;
    }
}

bool CZNTOptionCommands::mfb_CommandState(int id, bool& enabled, bool& checked) const
{
    checked = false;
    switch (id) {
    case cmd::OptControllerType:
        enabled = mfpC_Doc() && mfpC_Doc()->mfb_IsEditMode();
        return true;
    case cmd::OptGsmSerial:
        enabled = mfpC_Doc() && mfb_GsmSerialOffered();
        return true;
    case cmd::OptDisplayFont:
        enabled = mfpC_Doc() != nullptr;
        return true;
    case cmd::OptDedicatedConn:
    case cmd::OptAnalogInput:
    case cmd::OptRadioClock:
    case cmd::OptLanguage:
    case cmd::OptMenuKeys:
        enabled = mfpC_Doc() && mfpC_Doc()->mfi_Series() == 1;
        return true;
    default:
        return false;
    }
}

void CZNTOptionCommands::OnControllerType()
{
    CFBDDoc* doc = mfpC_Doc();
    if (!doc || !mr_Shell.mfn_AskControllerType)
        return;
    kal::app::ZNTControllerChoice choice;
    if (!mr_Shell.mfn_AskControllerType(doc->mfui_GetTargetPLC(), choice))
        return;
    const int type = kal::app::mfi_ControllerTypeOf(choice);
    if (type < 0)
        return;
    // The undo records, which hold slots and numbers of the old type, go
    // with the change: the command's guard empties every store it leaves.
    if (doc->mf_ChangeTargetPLC(type))
        for (CZNTDoc* d : {static_cast<CZNTDoc*>(doc), doc->mfpC_GetPartnerDoc()})
            if (d)
                for (CZNTViewServices* view : d->mf_GetViews())
                    view->mf_InvalidateAll();
    QMdiSubWindow* sub = mr_Shell.mfpC_MainFrame()->mfpC_MdiArea()->activeSubWindow();
    auto* shown = sub ? qobject_cast<CZNTView*>(sub->widget()) : nullptr;
    fitTitleBlockToSeries(doc, shown ? shown->mfi_GetCurWndId() : 0, doc->mfi_Series());
    for (CZNTViewServices* view : doc->mf_GetViews())
        view->mf_InvalidateAll();
    // A refused change still leaves the registry and the palettes in line
    // with the type the program has.
    mr_Shell.mf_RememberControllerType(doc->mfi_ControllerType());
    CMainFrame* frame = mr_Shell.mfpC_MainFrame();
    frame->mb_UserPaletteLoaded = 0;
    frame->mf_RefreshPalettes();
    if (doc->mfi_Series() == 0)
        mf_DropSecondSeriesSettings(doc);
    frame->mf_UpdateSeriesPane();
}

void CZNTOptionCommands::mf_DropSecondSeriesSettings(CFBDDoc* doc)
{
    // The first series knows passwords up to 9999 only; a longer one would
    // be cut on writing, so the program goes without one and the user is told.
    const unsigned password = doc->mfui_GetUserPassword() & 0xFFFF;
    if (password > kal::kHighestFirstSeriesPassword && password != 0xFFFF) {
        doc->mf_ChangePassWord(0xFFFF);
        kal::platform::ShowMessage(13260, kal::platform::MessageIcon::Information);
    }
    doc->mf_SetUserCopyToMemProt(0);
    doc->mi_MenuKeys = 1;
    doc->mi_DisplayLanguage = 0;
}

void CZNTOptionCommands::OnAnalogInput()
{
    CZNTAnalogInputDlg dlg(mfpC_Doc(), mr_Shell.mfpC_MainFrame());
    dlg.exec();
}
