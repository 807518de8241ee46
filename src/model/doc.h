#pragma once
// Common base of the two documents of a program (FBD and schematic): the
// per-document members, the program's own data (held by its FBD document
// and reached from either) and the services common to both.
#include "model/accusiginfo.h"
#include "model/docrect.h"
#include "model/programdata.h"
#include "model/summertime.h"
#include "model/usericonbase.h"
#include "model/wireturn.h"
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSet>
#include <functional>
#include <memory>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

class CZNTBlockItem;
class CZNTConnect;
class CZNTDocHost;
class CZNTFbdIoRect;
class CZNTPin;
class CZNTSig;
class CZNTViewServices;
class CZNTRunState;
struct CZNTServices;
struct CZNTGrid;
class QPainter;

using CZNTBlockMap = kal::platform::WordObjectMap<CZNTBlockItem>;

class CZNTDoc : public kal::platform::Object {
    KAL_DECLARE_DYNAMIC(CZNTDoc)
public:
    CZNTDoc();
    ~CZNTDoc() override;

    // ---- virtual operations of the document base
    virtual unsigned IsA() const { return 0; }
    // Enters an item under its id; FALSE when the document refuses it, and
    // then the caller keeps the item.
    virtual bool mf_AddBlockItem(int id, CZNTBlockItem* item) { return false; }
    // Enters an item that already belonged to the program (put back after a
    // refused move or an undo, or under a new key): the controller's memory
    // is not asked again and no number is given back. FALSE only when
    // another item holds the id. A document that never asks the memory
    // (the schematic) puts back as it adds.
    virtual bool mfb_PutBackBlockItem(int id, CZNTBlockItem* item) { return mf_AddBlockItem(id, item); }
    virtual void mf_RemoveBlockItem(int id) {}
    virtual CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number) const;
    virtual CZNTBlockItem* mfpC_GetBlockItem(int id) const;
    virtual CZNTPin* mfpC_GetPinObj(int blockId, int pin) const;
    virtual CZNTConnect* mfpC_GetConnectObj(int wireId) const { return nullptr; }
    virtual CZNTBlockMap* mf_GetBlockItemsMap() const { return nullptr; }
    virtual unsigned mfui_GetBaseColor() const { return 0x80FFFF; }
    virtual void mf_SaveCopyAs(const QString& path) {}
    virtual void mf_ChangeWndIdofUserFuncItems(int oldWnd, int newWnd) {}
    virtual void Serialize101(kal::platform::Archive& ar);
    void Serialize(kal::platform::Archive& ar) override;
    // The save question; TRUE to go on.
    virtual bool SaveModified();

    // ---- what the drawing objects ask of their document (the FBD and
    // schematic documents answer; the base has no sheets)
    // Base rectangle of a sheet (FBD) or of the schematic picture.
    virtual DocRect mfC_GetBaseRect(int wndId) const { return DocRect(0, 0, 0, 0); }
    // The FBD document's two rebuilding states (code-generation preparation,
    // sheet rebuilding): pins keep their wire ids without testing them.
    virtual bool mfb_IsRebuilding() const { return false; }
    virtual bool mfb_IsPasting() const { return false; }
    // TRUE once the document is complete (objects arriving later are pasted).
    virtual bool mfb_IsLoaded() const { return false; }
    // I/O slots of a sheet (FBD document only).
    virtual std::vector<CZNTFbdIoRect*> mf_GetIoRects(int wndId) const { return {}; }
    virtual CZNTFbdIoRect* mfpC_GetIoRect(unsigned letter, unsigned number, int wndId) const;
    // A new vacant item for a slot (FBD document only).
    virtual CZNTSig* mfpC_CreateVacantSignal(CZNTFbdIoRect* slot) { return nullptr; }
    // Input and output counts of the base unit of the program's controller.
    virtual void mf_GetBaseIoCounts(int& inputs, int& outputs) const;
    // Wire colours: ON, OFF and edit colour (0x00BBGGRR).
    virtual void mf_GetWireClrInfo(unsigned& on, unsigned& off, unsigned& edit) const;
    // Picture of a pin type (FBD document).
    virtual QImage mfpC_GetPinBmp(int pinType) const;
    virtual void mf_DisplayUsedMemory() {}
    // Computes the code size now and says whether the program fits; a
    // document without a code generator always fits.
    virtual bool mfb_ProgramFits();
    // The code bytes the block records may take (the link-device tables
    // left out) and the bytes the program uses, from code generation; FALSE
    // when there are no figures (then size checks pass).
    bool mfb_CodeCapacity(int& capacity, int& used);
    // User-function ids of the FBD document's pasted functions.
    virtual bool mfb_IsPastedUserFuncId(int id) const { return false; }
    // Moves the link-device table entries of a block to a new key (FBD).
    virtual void mf_MoveLinkDeviceKey(int oldId, int newId) {}
    // Display blocks of the control-display layer forget an input device.
    virtual void mf_UnbindDisplayInputs(unsigned letter, unsigned number) {}
    // Display blocks of the control-display layer follow a renumbered block.
    virtual void mf_RebindDisplayInputs(unsigned letter, unsigned oldNumber, unsigned newNumber) {}
    // Pointer position the view stored before snapping it to the grid.
    QPoint mfC_GetRawPointer() const { return mC_RawPointer; }
    void mf_SetRawPointer(QPoint p) { mC_RawPointer = p; }

    // ---- views
    void mf_AddView(CZNTViewServices* view);
    void mf_RemoveView(CZNTViewServices* view);
    const std::vector<CZNTViewServices*>& mf_GetViews() const { return m_Views; }
    void UpdateAllViews();
    void SetModifiedFlag(bool modified = true)
    {
        mb_Modified = modified;
        if (modified)
            ++mu_ChangeCount;
    }
    bool IsModified() const { return mb_Modified; }
    // How often the document was marked modified: two readings tell whether
    // anything between them changed it.
    unsigned mfu_GetChangeCount() const { return mu_ChangeCount; }
    // The modified state with its count, noted before a write or a trial
    // that marks the document and put back after it: the document is then
    // as unchanged as it was.
    struct ModifiedState {
        bool modified = false;
        unsigned changes = 0;
    };
    ModifiedState mfC_GetModifiedState() const { return {mb_Modified, mu_ChangeCount}; }
    void mf_RestoreModifiedState(const ModifiedState& state)
    {
        mb_Modified = state.modified;
        mu_ChangeCount = state.changes;
    }
    const QString& GetPathName() const { return mC_PathName; }
    // The path, and the document's own title again: a program read from a
    // file is titled as a new one is.
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return mC_Title; }
    void SetTitle(const QString& title) { mC_Title = title; }
    CZNTDoc* mfpC_GetPartnerDoc() const { return mp_PartnerDoc; }
    void mf_SetPartnerDoc(CZNTDoc* doc) { mp_PartnerDoc = doc; }
    // The controller type of the program (0..9), as its FBD document holds
    // it, and that type's series (0: types 0..2, 1: types 3..9); both 0
    // outside a program. A document that stands in for the FBD document
    // answers its type itself.
    virtual int mfi_TargetPLC() const;
    int mfi_Series() const;
    // The controller type of the program (0..9); 0 outside a program.
    int mfi_ControllerType() const;
    // The services of the program this document belongs to; an empty set
    // (every service absent) until the program is handed one.
    const CZNTServices& mfr_Services() const;
    const CZNTServices* mfpC_Services() const { return mp_Services; }
    void mf_SetServices(const CZNTServices* services);
    // The main window as this program sees it (titles, menus, palettes,
    // saving, its settings); null when the program has none.
    CZNTDocHost* mfp_DocHost() const;
    // The turn in which new wires take their columns: the program's, or
    // this document's own while it has no services that hold one.
    CZNTWireTurn& mfr_WireTurn();
    // Whether a simulation or monitoring runs, in this program or another:
    // while one does, no program is edited. A document without a run state
    // among its services is always in edit mode.
    bool mfb_IsEditMode() const;
    bool mfb_IsSimulating() const;
    bool mfb_IsMonitoring() const;
    // The run state the controller operations start and stop the runs
    // through; null when the document has none.
    CZNTRunState* mfp_RunState() const;
    // The grid the views snap to and show: the program's, or this
    // document's own (a new program's grid) while it has no services that
    // hold one.
    CZNTGrid& mfr_Grid();
    const CZNTGrid& mfr_Grid() const;
    // The data of the program this document belongs to (its id counters):
    // the FBD document's, or this document's own outside a program.
    CZNTProgramData& mfr_ProgramData();
    const CZNTProgramData& mfr_ProgramData() const;
    // The format of a stream this document's program writes or takes in
    // outside its file; without a document, a new program's.
    static kal::platform::ArchiveFormat mfo_FormatOf(const CZNTDoc* doc)
    {
        return doc ? doc->mfr_ProgramData().mfo_Format() : CZNTProgramData().mfo_Format();
    }

    // ---- program-wide operations
    void mf_SetIconSet(int set) { mfr_ProgramData().mi_IconSet = set; }
    int mfi_GetIconSet() const { return mfr_ProgramData().mi_IconSet; }
    // The icon set of `program`, or a new program's without one.
    static int mfi_IconSetOf(const CZNTDoc* program)
    {
        return program ? program->mfi_GetIconSet() : CZNTProgramData::kDefaultIconSet;
    }
    // The program's user icons and palette-button registry.
    bool mfb_AddUserIcon(const QByteArray& name, CZNTUserIconBase* icon);
    CZNTUserIconBase* mfpC_GetUserIcon(const QByteArray& name) const;
    void mf_RemoveUserIcon(const QByteArray& name, int iconSet);
    bool mfb_AddAccUSigInfo(quint16 id, int kind, int flag, const QByteArray& name);
    CZNTAccUSigInfo* mfpC_GetAccUSigInfo(quint16 id) const;
    bool mfb_RemoveAccUSigInfo(quint16 id);
    kal::platform::WordObjectMap<CZNTAccUSigInfo>* mfpC_GetAccUSigList() { return &mfr_ProgramData().mC_AccUSigList; }
    const kal::platform::WordObjectMap<CZNTAccUSigInfo>* mfpC_GetAccUSigList() const
    {
        return &mfr_ProgramData().mC_AccUSigList;
    }
    kal::platform::StringObjectMap<CZNTUserIconBase>* mfpC_GetUserIconMap() { return &mfr_ProgramData().mC_UserIcons; }
    // The serial port the main window is set to (COM1 without one).
    QString mfs_GetCommPort() const;
    CZNTSummerTime* mfpC_GetSummerTime() { return &mfr_ProgramData().mC_SummerTime; }
    const CZNTSummerTime* mfpC_GetSummerTime() const { return &mfr_ProgramData().mC_SummerTime; }
    void mf_SetSummerTime(const CZNTSummerTime& rule) { mfr_ProgramData().mC_SummerTime = rule; }
    // Edits the program-wide rule in `program`'s dialog of the controller
    // series; a change marks `program` modified.
    static void mf_EditSummerTime(CZNTDoc* program);
    QDateTime mfC_GetCurrentTime() const { return mfr_ProgramData().mC_CurrentTime; }
    void mf_SetCurrentTime(int year, int month, int day, int hour, int minute, int second);
    // A date in the main window's date format (0 year/month/day, 1
    // day.month.year, 2 month/day/year; 1 without a window).
    int mfi_GetDateFormat() const;
    QString mfC_FormatDate(int day, int month, int year) const;
    static QString mfC_FormatDate(int day, int month, int year, int format);
    void mf_DecrementId(unsigned letter);
    // Draws a device icon (user picture or built-in one); FALSE when none.
    bool mfb_DrawIcon(QPainter* painter, const QByteArray& name, QPoint pos, int state, bool printing = false) const;
    // The picture of `name` with its top-left corner at `pos`, at its own
    // size or, with a non-empty `size`, stretched to fill that size.
    // Without a program (`program` null) only built-in pictures are drawn.
    static bool mfb_DrawUserOrSystemIcon(const CZNTDoc* program, QPainter* painter, const QByteArray& name, QPoint pos,
                                         int state, QSize size = {});
    // A device icon on a printed page: always its OFF picture.
    static bool mfb_PrintIcon(const CZNTDoc* program, QPainter* painter, const QByteArray& name, QPoint pos);
    // After loading: the palette buttons of the program's user signals.
    void mf_RebuildUserSigButtons();
    // Enabling of the commands the base decides on.
    bool mfb_IsCommandEnabled(int commandId) const;

    // End handshake of the monitoring thread for this document.
    void mf_SignalMonitorEnd();
    void mf_ResetMonitorEnd();
    bool mfb_WaitMonitorEnd(int milliseconds);

    // ---- per-document operations
    // `wizardBlockIds`: ids of the 'B' items of a wizard result being applied.
    int mfi_CreateBlockItemsId(unsigned letter, unsigned number, const QSet<int>* wizardBlockIds = nullptr);
    // The number the next take for `letter` would hand out, left untaken
    // (-1, after the document's message, when none is left).
    int mfi_PeekBlockItemsId(unsigned letter);
    int mfi_GetFreeLinkSigNum(int outputFlag);
    bool mfb_IsDeviceUsed(unsigned letter, unsigned number) const;
    void mf_UpdateIdsAfterLoad();
    // Closes the gaps in the 'B' numbers up to `limit` (0: the series' limit).
    void mf_RenumberBlocks(int limit = 0);
    void mf_SetRunModeTitle();
    // The main window's title for a program at this path: the program's
    // name, or the untitled name when it has no file yet.
    static QString mfs_MainWindowTitle(const QString& path);
    // Sets the main window's title from the program's path again.
    void mf_SetMainWindowTitle();
    void mf_EnableRunMenus(int state, int firstPosition);
    void mf_RefreshClockBlocks();
    // Commands of the base.
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnMonitoringToggle();
    void OnSimulationToggle();
    void OnPalettePageUp();
    void OnPalettePageDown();
    bool OnUpdateControllerDiagnosis() const { return mfb_IsEditMode(); }

    // ---- document-base services
    static bool mfb_ConvertTomsecs(unsigned minutes, unsigned seconds, unsigned tenths, unsigned& result);
    static void mf_ConvertToMinAndSecs(unsigned& minutes, unsigned& seconds, unsigned& tenths, unsigned value);
    static QString mfC_FormatString(unsigned minutes, unsigned seconds, unsigned tenths);
    static QString mfC_GetFuncBarName(int paletteId);
    // The default display font of new programs, in the settings.
    static void mf_ReadFontSettings(ZNTFontInfo& font);
    static void mf_WriteFontSettings(const ZNTFontInfo& font);
    // The program's display font; without a program, a new one's before the
    // settings are read.
    ZNTFontInfo& mfr_Font() { return mfr_ProgramData().mC_Font; }
    static const ZNTFontInfo& mfr_FontOf(const CZNTDoc* program);
    void mf_InitFuncBarScroller();
    void mf_InitInputBarScroller();
    void mf_InitOutputBarScroller();
    static int mfi_ScrollerRange(int last, int visibleLess);
    void mf_UpdateFuncBar();
    void mf_UpdateUserFuncBar();
    void mf_SetSelectedItemName(const QString& name) { mC_SelectedItemName = name; }
    QString mfC_GetSelectedItemName() const { return mC_SelectedItemName; }
    void mf_ReplaceSignal(const QString& oldRef, const QString& newRef);
    int mfi_ReplaceBlockId(int oldId, int newId);
    int mfi_ReplaceUserFuncId(int oldId, int newId);
    int mfi_GetFreeUserFuncId(int start);
    int mfi_MoveUserFuncIdDown(int target);
    void mf_DecrementBlockId();
    // Gives block number `id` back when it is the last one handed out; a
    // second give-back of the same number, or one of a number still held
    // elsewhere in the sequence, changes nothing.
    void mf_GiveBackBlockId(int id);
    bool mfb_IncrementBlockId();
    // The program's self-closing notice; without one the text goes to the
    // message service.
    void mf_ShowTimedMessage(const QString& text) const;

    // ---- the FBD document's documents (the FBD one of a pair)
    CZNTDoc* mfpC_GetFbdDoc();
    const CZNTDoc* mfpC_GetFbdDoc() const;

    // ---- per-document members
    int mb_SaveConfirmed = 0;
    int mb_QuietSave = 1;
    int mi_SaveFormat = 0;
    // A version of the current format's family (300..350) the program's next
    // save writes instead of the one its format asks for; 0 when none. Files
    // of earlier releases are made this way to test how they are read.
    int mi_SaveVersion = 0;
    int mi_ZoomIndex = 2;
    // Where the next paste lands relative to the copied objects: on the grid
    // and off it.
    QPoint mC_GridPasteOffset;
    QPoint mC_PasteOffset;
    int mb_IdError = 0;

    // ---- constants and installed seams
    static inline const QByteArray mC_FileTag = QByteArrayLiteral("MORVIK");

    // Installed by the application and code generation: the built-in icon
    // pictures (at `pos`, own size for an empty `size`) and the code-size
    // calculation.
    static inline std::function<bool(QPainter*, const QByteArray& name, int state, int iconSet, QPoint pos, QSize size)>
        ms_SystemIconPainter;

protected:
    // Moves a block to a new id in this document; TRUE when it held the old one.
    bool mfb_MoveItemId(int oldId, int newId, unsigned letter, unsigned number);

private:
    void mf_ReadUserIconsAndSignals(kal::platform::Archive& ar);
    bool mfb_IdUsedInEither(int id) const;
    // The visible palette bar's first shown button, how many buttons follow
    // it and how many make a page; false when no bar is shown.
    bool mfb_VisibleBarPage(int*& first, int& rest, int& pageSize);
    void mf_ShowBarPage(int& first, int step);

    CZNTDoc* mp_PartnerDoc = nullptr;
    const CZNTServices* mp_Services = nullptr;
    CZNTWireTurn mC_OwnWireTurn;
    std::unique_ptr<CZNTGrid> mp_OwnGrid;
    CZNTProgramData mC_OwnData;
    std::vector<CZNTViewServices*> m_Views;
    bool mb_Modified = false;
    unsigned mu_ChangeCount = 0;
    QString mC_PathName;
    QString mC_Title;
    QString mC_SelectedItemName;
    QPoint mC_RawPointer;
    std::mutex m_MonitorEndLock;
    std::condition_variable m_MonitorEndCond;
    bool mb_MonitorEndSignalled = false;
};

