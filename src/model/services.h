#pragma once
// The services the documents, views and dialogs ask of the rest of the
// program, grouped by concern. The application builds one set at start-up,
// before any program is read, and hands it to every program it makes; a
// document reaches it through `CZNTDoc::mfr_Services()`, and so does every
// object that holds the document. Tests build the set they need, with real
// or scripted members. A member left null is a service this program does
// not offer: the document acts headless there.

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CFBDDoc;
class CWizMapWWToOb;
class CWizSpecialSigInfo;
class CZNTBlockItem;
class CZNTConnect;
class CZNTDoc;
class CZNTOle;
class CZNTSig;
class CZNTSummerTime;
class CZNTCommentDialog; // model/comment.h
class CZNTTitleDialogs;  // model/fbdtitlerect.h
struct ZNTComSettings;
class CZNTViewDialogs; // the editor's: its views' questions to the user
class CZNTEditorHost;  // the editor's: the main window as its views see it
class CZNTEditState;   // the editor's: the tool and the gesture under way
class CZNTDocHost;     // model/dochost.h
class CZNTFbdDocServices;      // model/fbdservices.h
class CZNTDialogLauncher;      // model/dialoglauncher.h
class CZNTUserFuncLibServices; // userfunc/userfunclib.h
class CZNTParamDialogs;        // blocks/logic/paramdialogs.h
class CZNTWordEditServices;    // blocks/arith/wordedit.h
class CWizRuleEditing;         // wizard/model/wizbool.h
class CZNTLogicSourceReader;   // blocks/logic/logicsources.h
class CZNTDecodedWordReader;    // blocks/arith/decodedwords.h
class CZNTDecodedMessageReader; // blocks/display/decodedmessages.h
class CZNTDecodedIds;           // model/decodedids.h
namespace kal::wizard {
class CWizItemDialogs; // wizard/model/wizservices.h
}
class QString;
class QWidget;
class CZNTOnlineServices;      // model/onlineservices.h
class CZNTAnalogValueServices; // model/onlineservices.h
class CZNTOnlineLinkService;   // blocks/logic/onlinechange.h
class CZNTOnlineUi;            // online/onlineui.h
class CZNTDisplayDialogs;      // blocks/display/displayblockdialogs.h
class CZNTUserFuncDialog;      // model/userfunc.h
class CZNTLayoutProgress;      // routing/layoutprogress.h
class CZNTWireTurn;            // model/wireturn.h
class CZNTRunState;            // appstate/runstate.h
struct CZNTGrid;               // model/grid.h

// The schematic's questions and openers.
class CZNTSchematicServices {
public:
    virtual ~CZNTSchematicServices() = default;
    // At the start of a run, the offer of the LCD panel picture: 1 Yes, 0 No;
    // `dontShow` the box's state.
    virtual int mfi_AskInsertSpecLCDImg(bool& dontShow) = 0;
    // A double-click on an embedded object opens its content (`ctrl` held).
    virtual void mf_OpenObjectContent(CZNTOle* ole, bool ctrl) = 0;
};

// The code generator's estimate of a program's size.
struct ZNTCodeSize {
    int mi_Capacity = 0; // code bytes the controller holds (0: no diagram)
    int mi_Used = 0;     // code bytes the program takes
    int mi_Blocks = 0;   // blocks the program takes
    // Code bytes a second-series program keeps at the top of its code area
    // for the link-device tables: the block records may take the rest.
    int mi_LinkTables = 0;
};

class CZNTCodeSizeServices {
public:
    virtual ~CZNTCodeSizeServices() = default;
    // TRUE when the document's program still fits the controller; sets the
    // application's flag.
    virtual bool mfb_ProgramFits(CZNTDoc& doc) = 0;
    // The figures of the document's program now.
    virtual ZNTCodeSize mfo_CodeSize(CZNTDoc& doc) = 0;
};

// The editor's rules on word wires and on the display-manager table, which
// the diagram document follows.
class CZNTDiagramRules {
public:
    virtual ~CZNTDiagramRules() = default;
    // Repairs the display-manager table of a second-series file older than
    // version 331 after loading (display blocks of missing screens go).
    virtual bool mfb_RemoveInvalidDPs(CFBDDoc& doc) = 0;
    // The word inputs the word output of `sig` reaches, across user
    // functions and their sheets.
    virtual bool mfb_TraceWords(CFBDDoc& doc, CZNTSig* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached) = 0;
    // Every word input `wire` feeds, also inside user functions, forgets its
    // source: the wire is about to go.
    virtual void mf_WordWireRemoved(CFBDDoc& doc, CZNTConnect* wire) = 0;
    // TRUE when the word rules allow `wire` as if it were drawn now (a wire
    // brought back by undo or redo).
    virtual bool mfb_WordWireAllowed(CZNTDoc& doc, CZNTConnect* wire) = 0;
};

// The wizard's result: its items and special signals become blocks and
// wires of the main sheet.
class CZNTWizardApplier {
public:
    virtual ~CZNTWizardApplier() = default;
    virtual bool mfb_Apply(CFBDDoc& doc, const CWizMapWWToOb& items,
                           const std::map<int, std::unique_ptr<CWizSpecialSigInfo>>& specials) = 0;
};

// The program's settings dialogs the documents open.
class CZNTSettingsDialogs {
public:
    virtual ~CZNTSettingsDialogs() = default;
    // The summer-time rule in the dialog of controller series 0 or 1; TRUE
    // on OK with the rule as the dialog stores it.
    virtual bool mfb_EditSummerTime(int series, CZNTSummerTime& rule) = 0;
    // The GSM/serial dialog: starts from and returns the settings; TRUE on
    // OK. It may write into the document while it is open; cancelled, it
    // leaves in `settings` the document's settings as its opening made them.
    virtual bool mfb_EditGsmSerial(CFBDDoc& doc, ZNTComSettings& settings) = 0;
};

// The self-closing notice of a success (it closes itself after 2000 ms).
class CZNTNotices {
public:
    virtual ~CZNTNotices() = default;
    virtual void mf_ShowTimedNotice(const QString& text) = 0;
};

// Commands of the main window that a dialog starts.
class CZNTWindowCommands {
public:
    virtual ~CZNTWindowCommands() = default;
    // The controller clock command (Options, current time).
    virtual void mf_ControllerClock() = 0;
};

// The Open dialog of the ".bmp" pictures a user function or a user signal
// is drawn with.
class CZNTPictureFiles {
public:
    virtual ~CZNTPictureFiles() = default;
    // The file the user picks in `folder`, with the preview box when
    // `preview` is set; empty when cancelled.
    virtual QString mfC_AskBitmapFile(QWidget* parent, const QString& folder, bool preview) = 0;
};

struct CZNTServices {
    CZNTSchematicServices* mp_Schematic = nullptr;
    CZNTCodeSizeServices* mp_CodeSize = nullptr;
    CZNTViewDialogs* mp_ViewDialogs = nullptr;
    CZNTDiagramRules* mp_DiagramRules = nullptr;
    CZNTWizardApplier* mp_WizardApplier = nullptr;
    CZNTWindowCommands* mp_WindowCommands = nullptr;
    CZNTTitleDialogs* mp_TitleDialogs = nullptr;
    CZNTCommentDialog* mp_CommentDialog = nullptr;
    CZNTSettingsDialogs* mp_SettingsDialogs = nullptr;
    CZNTFbdDocServices* mp_FbdDoc = nullptr;
    CZNTDialogLauncher* mp_DialogLauncher = nullptr;
    CZNTUserFuncLibServices* mp_UserFuncLib = nullptr;
    // The blocks' parameter dialogs, and the word blocks' edit with its
    // online change.
    CZNTParamDialogs* mp_ParamDialogs = nullptr;
    CZNTWordEditServices* mp_WordEdit = nullptr;
    // The wizard items' parameter dialogs and the Boolean item's rules.
    kal::wizard::CWizItemDialogs* mp_ItemDialogs = nullptr;
    CWizRuleEditing* mp_RuleEditing = nullptr;
    CZNTPictureFiles* mp_PictureFiles = nullptr;
    // The values of decoded objects and wizard items for the blocks made
    // of them: logic and analog, word, display and messaging blocks.
    CZNTLogicSourceReader* mp_SourceReader = nullptr;
    CZNTDecodedWordReader* mp_DecodedWords = nullptr;
    CZNTDecodedMessageReader* mp_DecodedMessages = nullptr;
    // The object ids of decoded objects, for every block made of one.
    CZNTDecodedIds* mp_DecodedIds = nullptr;
    // The self-closing notices of successes.
    CZNTNotices* mp_Notices = nullptr;
    // The main window, as the documents and the views see it; the shell
    // owns it.
    CZNTDocHost* mp_DocHost = nullptr;
    CZNTEditorHost* mp_EditorHost = nullptr;
    // While the program runs: device writes, forced analog values and the
    // online changes of a block's parameters and current values.
    CZNTOnlineServices* mp_Online = nullptr;
    CZNTAnalogValueServices* mp_AnalogValue = nullptr;
    CZNTOnlineLinkService* mp_OnlineLink = nullptr;
    // The controller operations' windows: password, write options,
    // progress and diagnosis.
    CZNTOnlineUi* mp_OnlineUi = nullptr;
    // What shows that a drawing the program lays out itself is being laid
    // out (a read-back, a wizard result).
    CZNTLayoutProgress* mp_LayoutProgress = nullptr;
    // The block kinds' own dialogs.
    CZNTDisplayDialogs* mp_DisplayDialogs = nullptr;
    CZNTUserFuncDialog* mp_UserFuncDialog = nullptr;
    // What the user is doing with the mouse, shared by every view of the
    // program (the tool, the drag under way), and, inside it, the turn in
    // which the program's new wires take their columns.
    CZNTEditState* mp_EditState = nullptr;
    CZNTWireTurn* mp_WireTurn = nullptr;
    // Whether a simulation or monitoring runs: the application's one run
    // state, shared by every program. Without it the program is edited.
    CZNTRunState* mp_RunState = nullptr;
    // The grid of every editor of the program: switched in one, switched
    // in all.
    CZNTGrid* mp_Grid = nullptr;
    // The summer-time rule in use: a new program starts with it, and a
    // program that closes leaves its own behind.
    CZNTSummerTime* mp_SummerTimeInUse = nullptr;
};
