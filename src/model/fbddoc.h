#pragma once
// The FBD document: every block, signal item, wire and sheet of a program's
// function-block diagram, the link-device table and the program-wide
// controller settings that travel with the program.
#include "model/comsettings.h"
#include "model/dispmanagertable.h"
#include "model/doc.h"
#include "model/fbdhost.h"
#include "model/smssettings.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFBDWnd;
class CWizMapWWToOb;
class CWizSpecialSigInfo;
class CZNTConnect;
class CZNTVirtualDevice;

// A wizard result's special-signal records, keyed by object id.
using CWizSpecialSigMap = std::map<int, std::unique_ptr<CWizSpecialSigInfo>>;

using CZNTConnectMap = kal::platform::WordObjectMap<CZNTConnect>;
using CZNTFbdWndMap = kal::platform::WordObjectMap<CFBDWnd>;

class CFBDDoc : public CZNTDoc, public CZNTFbdHost {
    KAL_DECLARE_SERIAL(CFBDDoc)
public:
    static constexpr int kLastWireId = 998;
    static constexpr int kDispManagerWndId = -12;

    CFBDDoc();
    ~CFBDDoc() override;

    // ---- document operations
    unsigned IsA() const override { return 101; }
    bool OnNewDocument();
    // File New: the main sheet gets the slots of the target type, its
    // expansion slots after them, and a frame that holds them all.
    void mf_LayOutNewMainSheet();
    // Saving goes through the schematic document, which writes the program.
    bool OnSaveDocument(const QString& path);
    void Serialize(kal::platform::Archive& ar) override;
    void Serialize101(kal::platform::Archive& ar) override;
    void mf_SerailizeRTCVariable(kal::platform::Archive& ar);

    // ---- the wizard's result: its items and special signals become blocks
    // and wires of the main sheet, through the program's applier.
    bool mfb_ChangePrograms(const CWizMapWWToOb& items, const CWizSpecialSigMap& specials);

    // ---- items
    bool mf_AddBlockItem(int id, CZNTBlockItem* item) override;
    bool mfb_PutBackBlockItem(int id, CZNTBlockItem* item) override;
    void mf_RemoveBlockItem(int id) override;
    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number) const override;
    CZNTBlockItem* mfpC_GetBlockItem(int id) const override;
    CZNTConnect* mfpC_GetConnectObj(int wireId) const override;
    CZNTBlockMap* mf_GetBlockItemsMap() const override { return const_cast<CZNTBlockMap*>(&m_BlockItems); }
    void mf_ChangeWndIdofUserFuncItems(int oldWnd, int newWnd) override;
    CZNTConnectMap& mf_GetConnectItemsMap() { return m_ConnectItems; }
    CZNTFbdWndMap& mf_GetFbdWndMap() { return m_FbdWnds; }
    CZNTBlockMap& mf_GetPastedUserFuncs() { return m_PastedUserFuncs; }
    int mfi_GetBlockItemCount(int wndId) const;
    int mfi_GetConnectObjCount(int wndId) const;
    void mf_UpdateReNumBlk();

    // ---- wire ids 0..998
    int mfi_CreateConnectObjsId();
    void mf_DecreamentConnectObjsId();
    void mf_CalcConObjsIdAfterSerialize();
    void mf_UpdateIdAfterCreation();
    void mf_RenumberConnectObjs();
    int mfi_GetNextConnectId() const { return mi_NextConnectId; }

    // ---- slots and sheets
    CZNTSig* mfpC_CreateVacantSignal(CZNTFbdIoRect* slot) override;
    CFBDWnd* mfpC_NewFbdWnd(int wndId, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs);
    void mf_AddFbdWnd(int wndId, CFBDWnd* sheet);
    void mf_RemoveFbdWnd(int wndId);
    CFBDWnd* mfpC_GetFBDWindow(int wndId) const;
    int mfi_GetNumFBDWnds() const { return m_FbdWnds.GetCount(); }
    int mfi_GetnumofFBDwindows() const { return m_FbdWnds.GetCount(); }
    std::vector<CZNTFbdIoRect*> mf_GetIoRects(int wndId) const override;
    CZNTFbdIoRect* mfpC_GetIoRect(unsigned letter, unsigned number, int wndId) const override;
    DocRect mfC_GetBaseRect(int wndId) const override;
    void mf_AdjustIORects(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs, int wndId);
    void mf_SetWndId(int id) { mi_CurWndId = id; }
    int mfi_GetWndId() const { return mi_CurWndId; }
    static void mf_CalculateIO(int type, int& inputs, int& outputs, int& expInputs, int& expOutputs);

    // ---- writing an earlier file format (fbdoldformat.cpp)
    // What an earlier format cannot hold, over both documents.
    bool mfb_HasSubSheets() const;
    bool mfb_HasCommentsOrTitle() const;
    bool mfb_HasSeries2Items() const;
    bool mfb_HasNewSpecialSignals() const;
    bool mfb_HasExpansionSignals() const;
    bool mfb_HasSpecialSignalsOf12x8() const;
    // The conversions that drop it.
    void mf_RemoveComments();
    void mf_RemoveUserFuncBlocks();
    // `fromSeries` is the series the program had before the save's first
    // conversion: re-laying the slots has already made it a first-series one.
    void mf_RemoveSeries2Items(int fromSeries);
    void mf_RemoveNewSpecialSignals();
    // The main sheet re-laid for the smallest controller (type 0): first
    // the sheet's consent (it may ask once), then the change.
    bool mfb_ConfirmIoToType0();
    void mf_ConvertIoToType0();
    // Before an earlier format is written: block numbers above 64 close up.
    void mf_PrepareIdsForOldFormat();

    // ---- controller type of the program (fbdtypechange.cpp)
    static bool CheckNewFunctionalities() { return false; }
    // TRUE when the program fits a first-series controller (only a move
    // from the second series to the first is tested).
    bool CheckMemAndBlock(int oldType, int newType);
    // TRUE when the type changed; FALSE when the type is the same, the
    // program does not fit or the user said No to any question (type, slots
    // and user-function palette then stay as they were).
    bool mf_ChangeTargetPLC(int newType);
    void mf_DeleteExpandedIIO(unsigned letter);
    void mf_DeleteRK1Blocks();
    // The Edit menu's function popups follow the series; when the menu bar
    // lacks them, the refresh stays pending.
    void SetRK1InsertChangeFuncMenu();
    // FALSE, after message 13155, when a signal's icon has no picture or is
    // a user signal of another kind or device type than the signal.
    bool mfb_IsValidUserSig(CZNTBlockItem* signal) const;
    void mf_UpdateDeviceStructures(CZNTBlockItem* block);
    int mfi_GetNewTargetPLC() const override { return mi_NewTargetPLC < 0 ? int(mui_TargetPLC) : mi_NewTargetPLC; }
    int mi_NewTargetPLC = -1;
    int mi_PrevTargetPLC = 0;
    int mb_MenuRefresh = 0;
    int mb_MenuPending = 1;

    // ---- link-device table
    CZNTVirtualDevice* mfpC_GetVirtualDevice() const { return m_pVirtualDevice; }
    bool mf_InsertBlkIntoCommnDevice(CZNTBlockItem* block);
    bool mf_RemoveUserFuncFromDedCommn(CZNTBlockItem* block);
    void mf_ResetCommunicationManager();
    void mf_MoveLinkDeviceKey(int oldId, int newId) override;
    void mf_UnbindDisplayInputs(unsigned letter, unsigned number) override;
    void mf_RebindDisplayInputs(unsigned letter, unsigned oldNumber, unsigned newNumber) override;

    // ---- pins
    static unsigned mfui_GetPinBmpResID(int pinType);

    // ---- state the objects ask for
    bool mfb_IsRebuilding() const override { return mb_ChangingIds != 0 || mb_Preparing != 0; }
    bool mfb_IsPasting() const override { return mb_Pasting != 0; }
    bool mfb_IsLoaded() const override { return mb_Loaded != 0; }
    void mf_SetLoaded(bool on) { mb_Loaded = on ? 1 : 0; }
    bool mfb_IsPastedUserFuncId(int id) const override { return m_PastedUserFuncs.Contains(quint16(id)); }
    void mf_GetWireClrInfo(unsigned& on, unsigned& off, unsigned& edit) const override;
    void mf_SetWireClrInfo(unsigned on, unsigned off, unsigned edit);
    void mf_GetBaseIoCounts(int& inputs, int& outputs) const override;
    int mfi_CreateCommentListId() { return mi_CommentListId++; }

    // ---- CZNTFbdHost
    bool mfb_IsGeneratingCode() const override { return mb_Preparing != 0; }
    bool mfb_IsRestoringLayout() const override { return mb_BulkReroute != 0; }
    int mfi_GetPasteVersion() const override;
    std::vector<CZNTConnect*> mf_GetConnectObjs() const override;
    void mf_AddConnectObj(int id, CZNTConnect* wire) override;
    void mf_RemoveConnectObj(int id) override;
    void mf_SaveDeletedForUndo(int wndId, std::unique_ptr<CZNTDrawObj> obj) override;
    void mf_AddToUpdateList(CZNTConnect* wire) override;
    CFBDWnd* mfpC_GetFbdWnd(int wndId) const override { return mfpC_GetFBDWindow(wndId); }
    int mfui_GetTargetPLC() const override { return int(mui_TargetPLC); }
    void mf_CalculateIO(int type, int& inputs, int& outputs) const override;
    bool mfb_IsUserFuncBitPin(int wndId, bool input, int pinNumber) const override;
    bool mfb_GetAskOnce() const override { return mb_MemFullMsg != 0; }
    void mf_SetAskOnce(bool on) override { mb_MemFullMsg = on ? 1 : 0; }
    int mfi_TranslateBlockId(int id) const override;
    unsigned mfui_TranslateDeviceNo(unsigned number) const override;
    int mfi_GetActiveWndId() const override { return mi_ActiveWndId; }
    void mf_SetActiveWndId(int id) override { mi_ActiveWndId = id; }

    // ---- program settings
    void mf_SetTargetPLC(unsigned type) { mui_TargetPLC = type; }
    unsigned mfui_GetUserPassword() const { return mui_UserPassword; }
    void mf_SetUserPassword(unsigned password) { mui_UserPassword = quint16(password); }
    void mf_ChangePassWord(unsigned password) { mui_UserPassword = quint16(password); }
    int mf_GetUserCopyToMemProt() const { return mb_CopyToMemProt; }
    void mf_SetUserCopyToMemProt(int on) { mb_CopyToMemProt = on; }
    void mf_GetTimeStamp(quint8* buf) const;
    void mf_SetTimeStamp(const quint8* buf);
    QByteArray mfC_GetModemInitStr() const { return mC_ModemInitStr; }
    void mf_SetModemInitStr(const QByteArray& s) { mC_ModemInitStr = s; mC_CurInitStr = s; }
    int mfi_GetModemDelay() const { return mi_ModemDelay; }
    void mf_SetModemDelay(int n) { mi_ModemDelay = n; mi_CurDelay = n; }
    QByteArray mfC_GetGSMInitStr() const { return mC_GSMInitStr; }
    void mf_SetGSMInitStr(const QByteArray& s) { mC_GSMInitStr = s; mC_CurInitStr = s; }
    int mfi_GetGSMDelay() const { return mi_GSMDelay; }
    void mf_SetGSMDelay(int n) { mi_GSMDelay = n; mi_CurDelay = n; }
    int mf_GetSelection() const { return mi_LineSelection; }
    void mf_SetSelection(int n) { mi_LineSelection = n; }
    bool mfb_RemoteAccess() const { return mb_RemoteAccess != 0; }
    int mfb_GetBoolOperator() const { return mb_BoolOperator; }
    void mf_SetBoolOperator(int n);
    // The SIM PIN packed as the controller takes it (ConvertPinToBCD).
    void mf_sPinCode();

    // ---- communication settings (fbdcomsettings.cpp)
    // The editor's word trace (none without the program's rules).
    bool mfb_TraceWordConnection(CZNTSig* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached) override;
    ZNTComSettings mfs_GetComSettings() const;
    void mf_SetComSettings(const ZNTComSettings& settings);
    void OnGSMSerialCom();
    // Decodes the format word a controller reports into the serial choices.
    void mf_Comformat(unsigned word);

    // ---- commands (through the services of fbdservices.h)
    void mf_WritetoPLC();
    void mf_VerifyPLCData();
    void mf_DisplayCodeInfo();
    void mf_DisplayUsedMemory() override;
    void mf_SetPassword();
    void OnChangeWireClrInfo();
    void OnOpenWizard();
    bool mfb_IsCommandEnabled(int command) const;

    // ---- sheets
    bool mfb_FindMaximizedWnd();
    void mf_GetMaxViewID();
    void mf_OpenFbdWnd(int wndId);
    // Frames of the sub-sheets after a program was read, and after a paste
    // brought sheets without a view.
    void mf_CreateFramesAfterSer();
    void mf_CreateFramesAfterPaste();

    // ---- user functions and code generation
    void mf_CopyCommentToUserFunc(CZNTConnect* wire) override;
    void mf_CopyCommentToUserFunc(CZNTConnect* wire, bool copy);
    void mf_DeleteAndSaveWire(int wireId, bool isInput);
    bool mf_DetectUserFuncWireThenDeleteAndUpdate(CZNTConnect* wire);
    void mf_updateUserFuncWiresForForge(CZNTConnect* wire, std::vector<CZNTConnect*>& out);

    // ---- the flat diagram code generation reads (codegenprep.cpp)
    // Dissolves the user functions into their sub-sheets' blocks; must be
    // followed by mf_UpdateAfterForge, which puts everything back (use
    // CZNTForgeMaps so an exception cannot leave the diagram flattened).
    void mf_GenerateMapsForForge();
    void mf_UpdateAfterForge();
    // Monitoring: the states of the user functions left out of the code,
    // from the blocks inside them.
    void mf_DeduceStatesForLeftOutBlockItems();
    // A temporary copy of a wire about to change, deleted after restoring.
    void mf_PutIntoUpdateList(CZNTConnect* wire);
    bool mfb_IsDeducingUserFuncStates() const override;

    // ---- program-wide settings of the display and messaging blocks
    // Display passwords of protection levels 1..3: empty or "0001".."9999".
    // Every display record carries them; loading takes them.
    QByteArray mfC_GetDisplayPassword(int level) const;
    void mf_SetDisplayPassword(int level, const QByteArray& password);
    // The screen and SMS texts against what PC and controller show: TRUE
    // when every screen text shows on the PC or the user goes on anyway;
    // TRUE when a text needs a controller that shows Cyrillic.
    bool mf_CheckDisplayCode();
    bool mf_CheckRussianCode() const;
    ZNTSmsSettings& mfC_GetSmsSettings() { return mC_SmsSettings; }
    const ZNTSmsSettings& mfC_GetSmsSettings() const { return mC_SmsSettings; }
    // Set while the objects of a relocation copy are read back: the
    // program-wide settings their records carry are read and dropped.
    int mb_ReadingBlockMap = 0;

    // ---- display-manager table (stored once with the program)
    ZNTDispManagerTable& mf_GetDispManagerTable() { return mC_DispManager; }

    // ---- items and ids
    CZNTBlockMap m_BlockItems;
    CZNTConnectMap m_ConnectItems;
    CZNTFbdWndMap m_FbdWnds;
    CZNTBlockMap m_PastedUserFuncs;
    int mi_NextConnectId = 0;
    int mb_SearchFreeConnectId = 0;
    int mi_CommentListId = 0;
    // The highest comment id a sheet read into this document had; a sheet's
    // comments read later keep the counter past it.
    int mi_HighestCommentRead = 0;
    CZNTVirtualDevice* m_pVirtualDevice = nullptr;
    int mb_RegisterDevices = 0;
    int mb_BulkRemove = 0;
    int mb_MemFullMsg = 1;

    // ---- sheets and editing state
    int mi_CurWndId = 0;
    int mi_ActiveWndId = 0;
    int mi_LowestWndId = 0;
    QList<qint32> m_UFInputKinds;
    QList<qint32> m_UFOutputKinds;
    int mb_UFKindsFromLists = 0;
    int mb_Pasting = 0;
    int mb_PasteIdsLeft = 1;
    int mb_PasteMsgShown = 1;   // once-flag of message 61708 during a paste
    int mb_PasteRejectMsg = 1;  // cleared when a pasted item was refused
    int mb_PasteOverflow = 0;   // the code no longer fits after a pasted item
    int mb_BulkReroute = 0;
    int mb_ChangingIds = 0;
    int mb_CreatedNew = 0;
    int mb_Preparing = 0;
    int mb_UserFuncRead = 0;
    int mi_PasteVersion = 350;
    int mb_Renumbering = 0;
    int mb_Loaded = 0;
    // Code-generation preparation: objects taken out of the maps (and
    // temporary wire copies), the wires found on user-function pins whose
    // far ends are looked at after a pass, the pass stamp, the saved word
    // inputs and the wire snapshots.
    struct _savedWordInputs {
        int mi_Id = 0;
        std::array<std::array<qint32, 3>, 4> mC_Inputs{};
    };
    struct _savedWire {
        int mi_Id = 0;
        int mi_ParentId = -1;
        QList<int> mC_SubWires;
        QList<QPoint> mC_Points;
        // Where the wire's column runs between its ends, kept with the file:
        // moving its ends for the code changes it.
        int mi_Ratio = 0;
        unsigned mui_FromLetter = 0, mui_FromNumber = 0;
        int mi_FromPin = 0, mi_FromId = 0;
        int mb_FromPinHeld = 0;
        unsigned mui_ToLetter = 0, mui_ToNumber = 0;
        int mi_ToPin = 0, mi_ToId = 0;
    };
    std::vector<CZNTDrawObj*> mC_UpdateList;
    std::vector<CZNTConnect*> mC_PendingWires;
    std::map<int, _savedWordInputs> mC_SavedInputs;
    std::vector<_savedWire> mC_SavedWires;
    int mi_PassStamp = 1;
    // Old and new ids and numbers of the objects of a registered function's
    // sheet being read (entry k: the k-th object read), -1 when unused.
    static constexpr int kTranslationEntries = 999;
    QList<qint32> mC_OldIds, mC_NewIds, mC_OldNumbers, mC_NewNumbers;

    // ---- program settings
    unsigned mui_TargetPLC = 0;
    std::array<quint8, 6> m_TimeStamp{};
    quint16 mui_UserPassword = 0xFFFF;
    int mb_CopyToMemProt = 0;
    int mi_LineSelection = 0;
    quint16 mw_ComFormat = 0x8020;
    // The communication format a program of this series starts with.
    void mf_SetSeriesComFormat() { mw_ComFormat = mfi_Series() == 1 ? 0x8000 : 0x8020; }
    QByteArray mC_ModemInitStr;
    int mi_ModemDelay = 0;
    QByteArray mC_GSMInitStr;
    int mi_GSMDelay = 0;
    QByteArray mC_CurInitStr;
    int mi_CurDelay = 0;
    int mb_CustomModemStr = 0;
    int mb_CustomGSMStr = 0;
    int mi_ModemModel = 0;
    int mi_GSMModel = 0;
    int mi_DataBits = 1;
    int mi_StopBits = 0;
    int mi_Parity = 0;
    int mi_ModemBaud = 0;
    int mi_OtherBaud = 5;
    quint8 mb_RemoteAccess = 0;
    int mb_RemoteAccessInt = 0;
    QByteArray mC_PinCode;
    std::array<quint8, 6> mC_PinCodeBCD{};
    int mb_PinInQuotes = 0;
    int mb_PinInQuotes2 = 0;
    int mb_UseDCF77 = 0;
    int mi_AntennaInput = 0;
    double md_RadioClockOffset = 0.0;
    int mi_TempScale = 0;
    int mi_SMSTimeZone = 0;
    quint16 mui_SMSPassword = 0xFFFF;
    int mi_RingNumber = 3;
    int mi_MenuKeys = 1;
    int mi_DisplayLanguage = 0;
    int mb_DispManagerApplied = 0;

    // ---- display
    unsigned mdw_WireOnColor = 255;
    unsigned mdw_WireOffColor = 0xFF0000;
    unsigned mdw_WireEditColor = 0;
    int mb_BoolOperator = 1;

private:
    bool mfb_EnterBlockItem(int id, CZNTBlockItem* item);
    bool mfb_RegistersDevice(const CZNTBlockItem* item) const;
    bool mfb_ConfirmTypeChange(CFBDWnd* sheet, const int (&newIo)[4]);
    void mf_ReshapeMainSheet(CFBDWnd* sheet, const int (&oldIo)[4], const int (&newIo)[4]);
    void mf_FitMainSheetToItsSlots(CFBDWnd* sheet);
    void mf_RenumberForFirstSeries();
    void mf_DropDedicatedConnection();
    void mf_DeleteBlockWithWires(CZNTBlockItem* block);
    void mf_RegisterBlock(CZNTBlockItem* block);
    int mfi_GetMissingKey(int start) const;
    void mf_RenumberId(int gap);
    void mf_SerializeDispManager(kal::platform::Archive& ar);
    void mf_ReadDispManagerItems(kal::platform::Archive& ar);
    void mf_SerializeMainSheet(kal::platform::Archive& ar);

    ZNTDispManagerTable mC_DispManager;
    std::array<unsigned, 3> mC_ReadColors{};
    std::array<QByteArray, 3> mC_DisplayPasswords;
    ZNTSmsSettings mC_SmsSettings;

private:
    void mf_SaveWordInputs();
    void mf_WriteBackWordInputs();
    void mf_SnapshotWires();
    void mf_RestoreWires();
    std::vector<CZNTBlockItem*> mf_CollectUserFuncs() const;
    void mf_ChangeBeforeGenCode(int blockId, int number);
    void mf_DissolveSelfWire(CZNTBlockItem* signal, CZNTConnect* outer);
    void mf_JoinThroughSlot(CZNTBlockItem* signal, CZNTConnect* outer, CZNTBlockItem* far, int farPin, bool input);
    void mf_CheckUserFuncWire(CZNTConnect* outer);
    CZNTBlockItem* mfpC_SlotSignal(int sheetId, int pin) const;
    void mf_TakeOutBlock(CZNTBlockItem* block);
    void mf_SortUpdateList();
    void mf_DeduceStates(int blockId);
    int mfi_GetIconState(CZNTBlockItem* block, int pin);
};

CFBDDoc* mfpC_FbdDocOf(CZNTDoc* doc);

// Keeps a document's diagram flattened for code generation for one scope:
// whatever leaves the scope, the user functions are put back.
class CZNTForgeMaps {
public:
    explicit CZNTForgeMaps(CFBDDoc* doc) : mp_Doc(doc)
    {
        if (mp_Doc)
            mp_Doc->mf_GenerateMapsForForge();
    }
    ~CZNTForgeMaps()
    {
        if (mp_Doc)
            mp_Doc->mf_UpdateAfterForge();
    }
    CZNTForgeMaps(const CZNTForgeMaps&) = delete;
    CZNTForgeMaps& operator=(const CZNTForgeMaps&) = delete;

private:
    CFBDDoc* mp_Doc;
};
