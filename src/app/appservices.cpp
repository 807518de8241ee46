#include "app/appservices.h"

#include "app/appviewdialogs.h"
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "app/fbddocservicesui.h"
#include "app/layoutprogressdlg.h"
#include "app/userfunclibui.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "editor/sigdlg.h"
#include "app/mainframe.h"
#include "blocks/analog/analogvalueui.h"
#include "blocks/arith/wordeditdialogs.h"
#include "app/timedmsgdlg.h"
#include "blocks/display/displaydialogs.h"
#include "blocks/display/summertimedlgs.h"
#include "blocks/logic/logicdialogs.h"
#include "model/titledialogs.h"
#include "model/userfuncdlg.h"
#include "online/gsmserialcomdlg.h"
#include "online/onlinelink.h"
#include "online/onlineuiimpl.h"
#include "editor/diagramrules.h"
#include "editor/editstate.h"
#include "editor/schematicservicesui.h"
#include "forge/memoryuse.h"
#include "app/midreaders.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/ui/itemdialogs.h"
#include "wizard/ui/ruleediting.h"

namespace {

// The program's settings dialogs: summer time in the time switch's
// dialogs, the serial-port settings with their model files.
class SettingsDialogs : public CZNTSettingsDialogs {
public:
    bool mfb_EditSummerTime(int series, CZNTSummerTime& rule) override
    {
        return kal::display::EditSummerTime(series, rule);
    }
    bool mfb_EditGsmSerial(CFBDDoc& doc, ZNTComSettings& settings) override
    {
        return CZNTGSMSerialComDlg::mfb_Run(&doc, settings);
    }
};

// The main window's commands that dialogs start.
class FrameCommands : public CZNTWindowCommands {
public:
    explicit FrameCommands(CMainFrame* frame) : mp_Frame(frame) {}
    void mf_ControllerClock() override { mp_Frame->mf_OnCommand(kal::app::cmd::OptCurrentTime); }

private:
    CMainFrame* mp_Frame;
};

// Success notices of the documents close by themselves.
class TimedNotices : public CZNTNotices {
public:
    explicit TimedNotices(int milliseconds) : mi_Milliseconds(milliseconds) {}
    void mf_ShowTimedNotice(const QString& text) override
    {
        CZNTTimedMsgDlg box(nullptr, mi_Milliseconds);
        box.mf_SetText(text);
        box.exec();
    }

private:
    int mi_Milliseconds;
};

// One simulation or monitoring at a time for the whole application: every
// program of every shell shares the application's run state.
CZNTRunState& ApplicationRunState() { return theApp().mfr_RunState(); }

} // namespace

CZNTAppServices::CZNTAppServices(CZNTAppShell* shell, CMainFrame* frame, int noticeMilliseconds)
    : mp_Schematic(std::make_unique<CZNTSchematicServicesUi>(frame)),
      // Every edit checks that the program still fits, and the memory pane
      // shows the share of the controller's memory it takes.
      mp_CodeSize(std::make_unique<kal::forge::CodeSizeEstimate>()),
      // The user icon dialogs of the Tools menu; the palettes follow them.
      mp_ViewDialogs(std::make_unique<CZNTAppViewDialogs>(frame)),
      // Word wires follow the editor's rules wherever the diagram changes.
      mp_DiagramRules(std::make_unique<CZNTEditorDiagramRules>()),
      // A finished wizard's design becomes blocks and wires of the main sheet.
      mp_WizardApplier(std::make_unique<CZNTWizardResultApplier>()),
      // The time switch's dialog runs the controller clock command.
      mp_WindowCommands(std::make_unique<FrameCommands>(frame)),
      // The model's own dialogs: title block and comment.
      mp_TitleDialogs(std::make_unique<CZNTTitleDialogsUi>()),
      mp_CommentDialog(std::make_unique<CZNTCommentDialogUi>()),
      mp_SettingsDialogs(std::make_unique<SettingsDialogs>()),
      // The diagram's own commands: program transfers, password, memory
      // pane, wizard, palettes and the windows of pasted sub-sheets.
      mp_FbdDoc(std::make_unique<CZNTAppFbdServices>(shell, frame)),
      // A double-click on a signal or a gate opens the signal dialog.
      mp_DialogLauncher(std::make_unique<CZNTEditorDialogLauncher>()),
      // The user-function library's registration dialog, exchange files
      // and palette.
      mp_UserFuncLib(std::make_unique<CZNTUserFuncLibUi>(frame)),
      // A double-click on a block opens its parameter dialog; a word
      // block's changes go to a running controller.
      mp_ParamDialogs(std::make_unique<CZNTLogicParamDialogs>()),
      mp_WordEdit(std::make_unique<CZNTWordEditDialogs>()),
      // The wizard's items edit their parameters in the blocks' dialogs;
      // its Boolean items define their function in the Set Rule dialog.
      mp_ItemDialogs(std::make_unique<CWizItemDialogsUi>()),
      mp_RuleEditing(std::make_unique<CRuleEditingUi>()),
      // The bitmap Open dialog of the user-function and user-icon dialogs.
      mp_PictureFiles(std::make_unique<CZNTPictureFilesUi>()),
      // Blocks read back from a controller or made by the wizard take the
      // values of their decoded objects and items, whatever their kind.
      mp_SourceReader(std::make_unique<kal::app::MidSourceReader>()),
      mp_Notices(std::make_unique<TimedNotices>(noticeMilliseconds)),
      // While the program runs: forcing by a click, the analog value
      // dialog and the online changes of a block.
      mp_OnlineLink(std::make_unique<CZNTOnlineLink>(*frame, ApplicationRunState())),
      mp_AnalogValue(std::make_unique<CZNTAnalogValueUi>()),
      // The controller operations' password, write options, progress and
      // diagnosis windows.
      mp_OnlineUi(std::make_unique<CZNTOnlineUiImpl>(frame)),
      // A long layout of a read-back or a wizard result shows its progress.
      mp_LayoutProgress(std::make_unique<CZNTLayoutProgressDlg>(frame)),
      // The display and messaging blocks' parameter dialogs.
      mp_DisplayDialogs(std::make_unique<CZNTDisplayDialogsUi>()),
      // A double-click on a user function opens its properties.
      mp_UserFuncDialog(std::make_unique<CZNTUserFuncDialogUi>()),
      // The tool, the drag under way and the wires' turn: one for the
      // program's views, begun afresh with the program's services.
      mp_EditState(std::make_unique<CZNTEditState>())
{
    mp_OnlineLink->mfn_ConnectPhoneLine = [frame] { return frame->mfb_ConnectPhoneLine(); };
    mC_Services.mp_Schematic = mp_Schematic.get();
    mC_Services.mp_CodeSize = mp_CodeSize.get();
    mC_Services.mp_ViewDialogs = mp_ViewDialogs.get();
    mC_Services.mp_DiagramRules = mp_DiagramRules.get();
    mC_Services.mp_WizardApplier = mp_WizardApplier.get();
    mC_Services.mp_WindowCommands = mp_WindowCommands.get();
    mC_Services.mp_TitleDialogs = mp_TitleDialogs.get();
    mC_Services.mp_CommentDialog = mp_CommentDialog.get();
    mC_Services.mp_SettingsDialogs = mp_SettingsDialogs.get();
    mC_Services.mp_FbdDoc = mp_FbdDoc.get();
    mC_Services.mp_DialogLauncher = mp_DialogLauncher.get();
    mC_Services.mp_UserFuncLib = mp_UserFuncLib.get();
    mC_Services.mp_ParamDialogs = mp_ParamDialogs.get();
    mC_Services.mp_WordEdit = mp_WordEdit.get();
    mC_Services.mp_ItemDialogs = mp_ItemDialogs.get();
    mC_Services.mp_RuleEditing = mp_RuleEditing.get();
    mC_Services.mp_PictureFiles = mp_PictureFiles.get();
    mp_SourceReader->mf_Serve(mC_Services);
    mC_Services.mp_Notices = mp_Notices.get();
    // The main window is the shell's; the documents ask it for titles,
    // menus, palettes and saving, the views for their zoom box.
    mC_Services.mp_DocHost = frame;
    mC_Services.mp_EditorHost = frame;
    mC_Services.mp_Online = mp_OnlineLink.get();
    mC_Services.mp_AnalogValue = mp_AnalogValue.get();
    mC_Services.mp_OnlineLink = mp_OnlineLink.get();
    mC_Services.mp_OnlineUi = mp_OnlineUi.get();
    mC_Services.mp_LayoutProgress = mp_LayoutProgress.get();
    mC_Services.mp_DisplayDialogs = mp_DisplayDialogs.get();
    mC_Services.mp_UserFuncDialog = mp_UserFuncDialog.get();
    mC_Services.mp_EditState = mp_EditState.get();
    mC_Services.mp_WireTurn = &mp_EditState->mfr_WireTurn();
    mC_Services.mp_RunState = &ApplicationRunState();
    mC_Services.mp_Grid = &mC_Grid;
    mC_Services.mp_SummerTimeInUse = &mC_SummerTimeInUse;
}

CZNTAppServices::~CZNTAppServices() = default;
