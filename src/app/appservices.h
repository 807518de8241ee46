#pragma once
// The composition root: every service the documents, views and dialogs ask
// for, built once at start-up (before any program is read) and owned here.
// The shell hands `mfr_Services()` to every program it makes; the code
// reaches its services through the document it holds.
#include "model/grid.h"
#include "model/summertime.h"
#include "model/services.h"

#include <memory>

class CMainFrame;
class CZNTAppFbdServices;
class CZNTAppShell;
class CZNTAppViewDialogs;
class CZNTDisplayDialogsUi;
class CZNTUserFuncDialogUi;
class CZNTEditState;
class CZNTEditorDialogLauncher;
class CZNTAnalogValueUi;
class CZNTOnlineLink;
class CZNTOnlineUiImpl;
class CZNTLayoutProgressDlg;
class CZNTUserFuncLibUi;
class CZNTPictureFilesUi;
class CZNTEditorDiagramRules;
class CZNTSchematicServicesUi;
class CZNTWizardResultApplier;
class CZNTLogicParamDialogs;
class CZNTWordEditDialogs;
class CWizItemDialogsUi;
class CRuleEditingUi;
namespace kal::forge {
class CodeSizeEstimate;
}
namespace kal::app {
class MidSourceReader;
}

class CZNTAppServices {
public:
    // `frame` is the parent of the dialogs the services show; `shell` opens
    // the windows of the program's sheets; a success notice stays
    // `noticeMilliseconds` before it closes by itself.
    CZNTAppServices(CZNTAppShell* shell, CMainFrame* frame, int noticeMilliseconds);
    ~CZNTAppServices();
    CZNTAppServices(const CZNTAppServices&) = delete;
    CZNTAppServices& operator=(const CZNTAppServices&) = delete;

    // Every program the shell makes points here; a test may put a scripted
    // member in place of a real one.
    CZNTServices& mfr_Services() { return mC_Services; }
    // The controller clock commands write through the program's online link.
    CZNTOnlineLink& mfr_OnlineLink() { return *mp_OnlineLink; }

private:
    std::unique_ptr<CZNTSchematicServicesUi> mp_Schematic;
    std::unique_ptr<kal::forge::CodeSizeEstimate> mp_CodeSize;
    std::unique_ptr<CZNTAppViewDialogs> mp_ViewDialogs;
    std::unique_ptr<CZNTEditorDiagramRules> mp_DiagramRules;
    std::unique_ptr<CZNTWizardResultApplier> mp_WizardApplier;
    std::unique_ptr<CZNTWindowCommands> mp_WindowCommands;
    std::unique_ptr<CZNTTitleDialogs> mp_TitleDialogs;
    std::unique_ptr<CZNTCommentDialog> mp_CommentDialog;
    std::unique_ptr<CZNTSettingsDialogs> mp_SettingsDialogs;
    std::unique_ptr<CZNTAppFbdServices> mp_FbdDoc;
    std::unique_ptr<CZNTEditorDialogLauncher> mp_DialogLauncher;
    std::unique_ptr<CZNTUserFuncLibUi> mp_UserFuncLib;
    std::unique_ptr<CZNTLogicParamDialogs> mp_ParamDialogs;
    std::unique_ptr<CZNTWordEditDialogs> mp_WordEdit;
    std::unique_ptr<CWizItemDialogsUi> mp_ItemDialogs;
    std::unique_ptr<CRuleEditingUi> mp_RuleEditing;
    std::unique_ptr<CZNTPictureFilesUi> mp_PictureFiles;
    std::unique_ptr<kal::app::MidSourceReader> mp_SourceReader;
    std::unique_ptr<CZNTNotices> mp_Notices;
    std::unique_ptr<CZNTOnlineLink> mp_OnlineLink;
    std::unique_ptr<CZNTAnalogValueUi> mp_AnalogValue;
    std::unique_ptr<CZNTOnlineUiImpl> mp_OnlineUi;
    std::unique_ptr<CZNTLayoutProgressDlg> mp_LayoutProgress;
    std::unique_ptr<CZNTDisplayDialogsUi> mp_DisplayDialogs;
    std::unique_ptr<CZNTUserFuncDialogUi> mp_UserFuncDialog;
    std::unique_ptr<CZNTEditState> mp_EditState;
    CZNTGrid mC_Grid;
    CZNTSummerTime mC_SummerTimeInUse;
    CZNTServices mC_Services;
};
