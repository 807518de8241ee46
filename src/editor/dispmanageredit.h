#pragma once
// One run of the display manager: the working copy of the display-manager
// table the user edits as a grid (a screen per row, its control display in
// column 0 and its display blocks in columns 1 to 10), the blocks made and
// removed in this run, and which commands are open. Blocks change in the
// FBD document at once; OK keeps every change, Cancel takes the new blocks
// out and puts the removed ones back as they were.
#include "model/dispmanagertable.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <vector>

class CFBDDoc;
class CZNTBlockItem;
class CZNTControlDisplay;
class CZNTFuncDisplay;

// The commands of the dialog that can be open or closed.
struct ZNTDispManagerButtons {
    bool insertCDP = false;
    bool addDP = false;
    bool copyDP = false;
    bool pasteDP = false;
    bool connect = false;
    bool open = false;
    bool del = false;
    bool ok = true;
};

class CZNTDisplayManagerEdit {
public:
    static constexpr int kMaxCells = 10;
    static constexpr int kMinGridRows = 4;
    // Makes a control display (kind 1) or a display block of screen `cdp`
    // (kind 2) numbered `number`, not yet in the document.
    using Factory = std::function<CZNTBlockItem*(int kind, unsigned number, unsigned cdp)>;

    CZNTDisplayManagerEdit(CFBDDoc* doc, const ZNTDispManagerTable& table, Factory factory);
    ~CZNTDisplayManagerEdit();
    CZNTDisplayManagerEdit(const CZNTDisplayManagerEdit&) = delete;
    CZNTDisplayManagerEdit& operator=(const CZNTDisplayManagerEdit&) = delete;

    // ---- commands
    void mf_Click(int row, int col);
    void mf_InsertCDP();
    void mf_AddDP();
    void mf_CopyDP();
    void mf_PasteDP();
    // Asks first; TRUE when something was deleted.
    bool mf_Delete();
    void mf_OK();
    void mf_Cancel();
    // Before the display dialog opens on a cell: every block of the current
    // row gets its screen (owner cells) or none (copy cells).
    void mf_PrepareRowForOpen();
    // Binds the selected display block to a source (kind 0 free, 1 a
    // block's word output, 2 an analog input).
    void mf_ConnectSelected(int connectionType, int letter, int number, int valueKind);

    // ---- what the grid shows
    const ZNTDispManagerTable& mfC_GetTable() const { return mC_Table; }
    ZNTDispManagerTable& mfC_GetTable() { return mC_Table; }
    int mfi_GetGridRows() const { return mi_GridRows; }
    int mfi_GetCurRow() const { return mi_CurRow; }
    int mfi_GetCurCol() const { return mi_CurCol; }
    int mfi_GetFocusRow() const { return mi_FocusRow; }
    int mfi_Setting(int s) const { return mC_Table.mC_Settings[size_t(s)]; }
    const ZNTDispManagerButtons& mfC_GetButtons() const { return m_Buttons; }
    bool mfb_IsReadOnly() const { return mb_ReadOnly; }
    bool mfb_ClipboardFull() const { return mb_ClipboardFull; }
    // FALSE after a click on a screen or an empty cell: the selected cell is
    // then drawn without its selected picture.
    bool mfb_SelectionShown() const { return mb_SelectionShown; }
    // TRUE when row `row` holds a screen.
    bool mfb_HasScreen(int row) const;
    // Display mode of display block `number`: 1 comment and label, 0 label,
    // 2 comment only, 3 blank.
    int mfi_GetStatusofCmntSignofDP(int number) const;
    // The text of a grid cell and whether it sits at the top of its cell.
    QString mfC_CellText(int row, int col, bool& top) const;
    // The first screen: row 0's, else the first used row's; 0 without.
    int mfi_GetDevNumFirstCDP() const;
    CFBDDoc* mfpC_GetDoc() const { return mp_Doc; }
    CZNTFuncDisplay* mfpC_GetDisplay(int number) const;
    CZNTControlDisplay* mfpC_GetControlDisplay(int number) const;
    // "B05" for 5, "B105" for 105.
    static QString mfC_Label(int number);

private:
    ZNTDispManagerRow& row(int r) { return mC_Table.mC_Rows[size_t(r)]; }
    const ZNTDispManagerRow& row(int r) const { return mC_Table.mC_Rows[size_t(r)]; }
    int& setting(int s) { return mC_Table.mC_Settings[size_t(s)]; }
    int mfi_UsedCells(int r) const;
    int mfi_FirstFreeCell(int r) const;
    bool mfb_RowHolds(int r, int number) const;
    bool mfb_CheckBlockItemcount() const;
    // The program's size with the screens as this run holds them.
    bool mfb_ProgramFits();
    void mf_ShowUsedMemory();
    bool mfb_AddToDocument(int number, CZNTBlockItem* block);
    // Reserves the next block number; 0 (after message 61674) without.
    int mfui_CreateCDPItems();
    // Enters a new block under its number; FALSE when it did not fit.
    bool mfb_Enter(CZNTBlockItem* block, const QByteArray& iconName);
    void mf_TakeOut(CZNTBlockItem* block);
    void mf_GiveScreen(CZNTFuncDisplay* display, int cdp);
    void mf_SetDPCountPerCDP(int r);
    void mf_ClearSelection();
    void mf_Select(int r, int cell);
    void mf_StaleClipboard(int number);
    bool mfb_InRunList(const CZNTBlockItem* block) const;
    // The owner cell of `number` is going: the first copy takes it over, or
    // the block leaves the program.
    void mf_HandOnOrRemove(int number);
    int mfi_checkForCopies(int number, int& cell) const;
    void mf_DeleteDP(int r, int cell);
    void mf_DeleteScreen(int r);
    void mf_ResetControlDisplayCombos(int cdp, bool remember);
    void mf_ResumeDeletedItems();
    void mf_SetBackControlDisplayCombos();
    // Places a copy cell of display block `number` in row `r`; the cell
    // placed, 0 for none.
    int mf_PasteDP(int r, int number);
    void mf_PasteDuplicate(int r, int number);
    int mfi_NewDisplay(int r, int cell, const CZNTFuncDisplay* copyOf);
    // The display block just made for cell `cell` of row `r` leaves again
    // with its number, and its cell goes.
    void mf_DropNewDisplay(int r, int cell);
    // The copy cell just placed in cell `cell` of row `r` goes again.
    void mf_DropPastedCell(int r, int cell);
    void mf_AfterCellDelete();
    void mf_AfterScreenDelete();
    void mf_DisableAdding();

    struct KeyMemo {
        int cdp;        // the control display whose key led there
        int deletedCdp; // the deleted screen
        int slot;       // 1..4
        QByteArray key;
        QByteArray target;
    };

    CFBDDoc* mp_Doc;
    Factory m_Factory;
    ZNTDispManagerTable mC_Table;
    int mi_GridRows = kMinGridRows;
    int mi_CurRow = 0;
    int mi_CurCol = 0;
    int mi_FocusRow = 0;
    int mi_AppendedRows = 0;
    bool mb_ReadOnly = false;
    bool mb_ClipboardFull = false;
    bool mb_SelectionShown = true;
    bool mb_CopySourceRemoved = false;
    bool mb_ScreenAdded = false;
    bool mb_Finished = false;
    // The run's table stands in the document while the size is reckoned.
    bool mb_TableLent = false;
    ZNTDispManagerButtons m_Buttons;
    std::vector<CZNTBlockItem*> mC_NewCDPs, mC_NewDPs, mC_DeletedDPs, mC_DeletedCDPs;
    // Display block -> the screen it belonged to when first copied.
    std::map<int, int> mC_CopyMap;
    // Display block -> its screen and owner mark before this run changed
    // them, so that Cancel can give them back.
    std::map<int, std::pair<unsigned, int>> mC_FormerScreens;
    // Control display -> its count of display blocks before this run.
    std::map<int, int> mC_FormerCounts;
    std::vector<KeyMemo> mC_KeyMemos;
};
