/*
 * Carries out one run of the display manager on its own copy of the screen table, while blocks are
 * entered into and taken out of the document at once. Clicks set the current cell, the selection
 * and the enabled buttons, and the commands work from these. Each display block has one cell of
 * its own, and copy cells on other screens may show it too. Memos and lists of made and deleted
 * blocks are filled along the way, so that Cancel can undo the run. A run ends once, by OK or
 * Cancel, and destroying an unfinished run cancels it.
 */
#include "editor/dispmanageredit.h"

#include "blocks/display/display.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "model/viewservices.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>

using kal::model::ShowError;
using S = ZNTDispManagerTable;

namespace {

constexpr int kRows = ZNTDispManagerTable::kUsedRows;
constexpr int kCells = ZNTDispManagerRow::kStoredCells;
// The mark a display block carries with the number of the screen that owns it. A row opened
// through a copy cell sets 0 instead, see mf_PrepareRowForOpen.
constexpr int kOwnerMark = 12;

QByteArray noneText()
{
    return kal::platform::toCp1251(kal::platform::LoadString(61898));
}

// Cells count from 1 because grid column 0 is the control display: cell 1 is mC_Cells[0]. Passing
// 0 would index far outside the array, so callers check the column first.
ZNTDispManagerCell& cellOf(ZNTDispManagerRow& row, int cell)
{
    return row.mC_Cells[size_t(cell - 1)];
}
const ZNTDispManagerCell& cellOf(const ZNTDispManagerRow& row, int cell)
{
    return row.mC_Cells[size_t(cell - 1)];
}

// The code size reckons a screen's record from the document's table: while
// it is asked, the run's table stands there, so the cells made or removed in
// this run count.
class LentTable {
public:
    // Only the outermost instance swaps. A nested one finds `lent` already set and does nothing,
    // since a second swap would put the document's old table back in the middle of the question.
    // Inside the scope mC_Table holds the document's table, so the run's cells must not be read
    // through it.
    LentTable(CFBDDoc* doc, ZNTDispManagerTable& table, bool& lent)
        : mp_Doc(doc), mr_Table(table), mr_Lent(lent), mb_Swapped(!lent)
    {
        if (mb_Swapped) {
            std::swap(mp_Doc->mf_GetDispManagerTable(), mr_Table);
            mr_Lent = true;
        }
    }
    ~LentTable()
    {
        if (mb_Swapped) {
            std::swap(mp_Doc->mf_GetDispManagerTable(), mr_Table);
            mr_Lent = false;
        }
    }
    // A copy would swap the tables a second time when destroyed.
    LentTable(const LentTable&) = delete;
    LentTable& operator=(const LentTable&) = delete;

private:
    CFBDDoc* mp_Doc;
    ZNTDispManagerTable& mr_Table;
    bool& mr_Lent;
    bool mb_Swapped;
};

} // namespace

CZNTDisplayManagerEdit::CZNTDisplayManagerEdit(CFBDDoc* doc, const ZNTDispManagerTable& table, Factory factory)
    : mp_Doc(doc), m_Factory(std::move(factory)), mC_Table(table)
{
    // A program built from a controller read-out starts from the read-out
    // rows until the display manager has been confirmed once.
    if (mp_Doc && mp_Doc->mfr_ProgramData().mb_ReadOutTableInUse)
        mC_Table.mC_Rows = mp_Doc->mfr_ProgramData().mC_ReadOutTable.mC_Rows;
    // Later code indexes all kRows rows without asking for the size, so a shorter table is filled
    // up with empty rows.
    if (mC_Table.mC_Rows.size() < size_t(kRows))
        mC_Table.mC_Rows.resize(kRows);
    mb_ReadOnly = mp_Doc && !mp_Doc->mfb_IsEditMode();
    mi_GridRows = std::max(1, mfi_Setting(S::kGridRows));
    // The grid keeps an empty row below the screens.
    int screens = 0;
    // `screens` ends as the last used row plus one, not as the number of screens: with screens in
    // rows 0 and 4 it is 5.
    for (int r = 0; r < kRows; ++r)
        if (mfb_HasScreen(r))
            screens = r + 1;
    // With screens in rows 0 to 2 and a stored count of 3, the grid grows to 4 rows and one
    // appended row is recorded.
    if (mi_GridRows < screens + 1) {
        mi_AppendedRows += screens + 1 - mi_GridRows;
        mi_GridRows = screens + 1;
        mC_Table.mi_AddedRows = mi_AppendedRows;
    }
    // The recorded row count grows by one for every control display counted
    // from that count less one on; the program stores it as it stands.
    int seen = 0;
    // The raised count is compared again at the next control display. With a count of 3 and four
    // control displays, the second one meets 2 and makes it 4, the third meets 3 and makes it 5,
    // the fourth meets 4 and makes it 6. A single control display leaves it at 3.
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (e.value && e.value->IsA() == TypeCode::ControlDisplay && ++seen == setting(S::kCurGridRows) - 1)
            ++setting(S::kCurGridRows);
    m_Buttons.insertCDP = !mb_ReadOnly && mfb_CheckBlockItemcount();
    m_Buttons.ok = !mb_ReadOnly;
}

CZNTDisplayManagerEdit::~CZNTDisplayManagerEdit()
{
    // Cancel has to come before the lists are walked: it puts deleted blocks back into the program
    // and empties the lists, so nothing the document holds is freed below.
    if (!mb_Finished)
        mf_Cancel();
    // Blocks deleted in a confirmed run stay out of the program, and so do
    // the ones the run made and deleted again (Cancel has emptied the lists).
    for (CZNTBlockItem* block : mC_DeletedDPs)
        delete block;
    for (CZNTBlockItem* block : mC_DeletedCDPs)
        delete block;
    // After OK the made blocks belong to the document, which is recognised by finding this very
    // block under its id. Comparing the pointer and not just the number matters, as a number given
    // back may belong to another block by now.
    for (const auto* list : {&mC_NewCDPs, &mC_NewDPs})
        for (CZNTBlockItem* block : *list)
            if (mp_Doc->mfpC_GetBlockItem(block->mfi_GetId()) != block)
                delete block;
}

// ---------------------------------------------------------------- queries

bool CZNTDisplayManagerEdit::mfb_HasScreen(int r) const
{
    // The range check comes first, so that callers can pass any row, such as the one below the
    // last screen.
    return r >= 0 && r < kRows && row(r).mi_Used == 1;
}

int CZNTDisplayManagerEdit::mfi_UsedCells(int r) const
{
    int n = 0;
    for (const ZNTDispManagerCell& c : row(r).mC_Cells)
        n += c.mi_Used ? 1 : 0;
    return n;
}

// The lowest unused cell, or -1 when the row is full. Filling from the left and closing gaps in
// mf_DeleteDP keep the used cells together.
int CZNTDisplayManagerEdit::mfi_FirstFreeCell(int r) const
{
    for (int c = 1; c <= kMaxCells; ++c)
        if (!cellOf(row(r), c).mi_Used)
            return c;
    return -1;
}

bool CZNTDisplayManagerEdit::mfb_RowHolds(int r, int number) const
{
    for (const ZNTDispManagerCell& c : row(r).mC_Cells)
        if (c.mi_Used && c.mi_DisplayNo == number)
            return true;
    return false;
}

// Looks in the document first, then among the blocks made in this run, so a block that was made
// and taken out again is still found. One that was there before the run and has been deleted is
// not.
CZNTFuncDisplay* CZNTDisplayManagerEdit::mfpC_GetDisplay(int number) const
{
    auto* d = dynamic_cast<CZNTFuncDisplay*>(mp_Doc->mfpC_GetBlockItem(number));
    if (d && d->mfb_IsDisplayItem())
        return d;
    for (CZNTBlockItem* block : mC_NewDPs)
        if (int(block->mfui_GetDeviceNo()) == number)
            return dynamic_cast<CZNTFuncDisplay*>(block);
    return nullptr;
}

CZNTControlDisplay* CZNTDisplayManagerEdit::mfpC_GetControlDisplay(int number) const
{
    return dynamic_cast<CZNTControlDisplay*>(mp_Doc->mfpC_GetBlockItem(number));
}

// How a display block's cell is drawn: 0 the number only, 1 the comment above the number, 2 the
// comment only, 3 blank. A number without a block gives 0.
int CZNTDisplayManagerEdit::mfi_GetStatusofCmntSignofDP(int number) const
{
    const CZNTFuncDisplay* d = mfpC_GetDisplay(number);
    if (!d)
        return 0;
    const bool comment = d->mfb_GetCmntDspFlag() != 0, label = d->mfb_GetSigNumDspFlag() != 0;
    const bool text = !d->mfC_GetComment().isEmpty();
    // With both flags set but an empty comment the number stands alone. Without the number flag an
    // empty comment leaves nothing to draw, so that case falls through to 3.
    if (comment && label)
        return text ? 1 : 0;
    if (label)
        return 0;
    if (comment && text)
        return 2;
    return 3;
}

QString CZNTDisplayManagerEdit::mfC_Label(int number)
{
    // Pads to two digits: 7 gives "B07", 12 gives "B12".
    return number > 9 ? QStringLiteral("B%1").arg(number) : QStringLiteral("B0%1").arg(number);
}

QString CZNTDisplayManagerEdit::mfC_CellText(int r, int col, bool& top) const
{
    // `top` tells the caller that the text starts with a comment. It is cleared first, so that the
    // early returns leave it defined.
    top = false;
    if (r < 0 || r >= kRows || col < 0 || col > kMaxCells)
        return {};
    const ZNTDispManagerRow& line = row(r);
    // The comment is cut to its first six characters.
    auto commentOf = [](const CZNTBlockItem* b) { return kal::platform::fromCp1251(b->mfC_GetComment()).left(6); };
    if (col == 0) {
        if (line.mi_Used != 1)
            return {};
        const CZNTControlDisplay* cd = mfpC_GetControlDisplay(line.mi_CDPNum);
        if (cd && cd->mfb_GetCmntDspFlag() && cd->mfb_GetSigNumDspFlag() && !cd->mfC_GetComment().isEmpty()) {
            top = true;
            return commentOf(cd) + QStringLiteral("\n\n\n") + mfC_Label(line.mi_CDPNum);
        }
        return mfC_Label(line.mi_CDPNum);
    }
    const ZNTDispManagerCell& cell = cellOf(line, col);
    if (!cell.mi_Used)
        return {};
    const CZNTFuncDisplay* d = mfpC_GetDisplay(cell.mi_DisplayNo);
    // A cell whose block cannot be found takes the default branch and still shows its number.
    switch (d ? mfi_GetStatusofCmntSignofDP(cell.mi_DisplayNo) : 0) {
    case 1: top = true; return commentOf(d) + QStringLiteral("\n\n\n") + mfC_Label(cell.mi_DisplayNo);
    case 2: top = true; return commentOf(d);
    case 3: return QStringLiteral(" ");
    default: return mfC_Label(cell.mi_DisplayNo);
    }
}

int CZNTDisplayManagerEdit::mfi_GetDevNumFirstCDP() const
{
    // The topmost screen in the table counts, not the lowest number. 0 means there is no screen.
    for (int r = 0; r < kRows; ++r)
        if (mfb_HasScreen(r))
            return row(r).mi_CDPNum;
    return 0;
}

// ---------------------------------------------------------------- shared checks

bool CZNTDisplayManagerEdit::mfb_CheckBlockItemcount() const
{
    // Series other than 1 get false here, which keeps every command that makes a block closed for
    // them.
    if (mp_Doc->mfi_Series() != 1)
        return false;
    int blocks = 0;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (e.value && e.value->mfui_GetDeviceLetter() == 'B')
            ++blocks;
    // Control displays and display blocks both take 'B' numbers, so they share this limit: with
    // 199 such blocks one more may be made, with 200 none.
    return blocks < 200;
}

bool CZNTDisplayManagerEdit::mfb_ProgramFits()
{
    // The run's table has to be lent for both calls, and the usage is refreshed before the
    // document is asked. The commands call this before making a block and again after filling a
    // cell.
    LentTable lent(mp_Doc, mC_Table, mb_TableLent);
    mp_Doc->mf_DisplayUsedMemory();
    return mp_Doc->mfb_ProgramFits();
}

void CZNTDisplayManagerEdit::mf_ShowUsedMemory()
{
    LentTable lent(mp_Doc, mC_Table, mb_TableLent);
    mp_Doc->mf_DisplayUsedMemory();
}

bool CZNTDisplayManagerEdit::mfb_AddToDocument(int number, CZNTBlockItem* block)
{
    // Entering a block is done with the run's table lent too, so the document sees the rows as
    // they are being edited.
    LentTable lent(mp_Doc, mC_Table, mb_TableLent);
    return mp_Doc->mf_AddBlockItem(number, block);
}

int CZNTDisplayManagerEdit::mfui_CreateCDPItems()
{
    // Reports the limit itself and returns 0, so callers only test for a number above 0 and show
    // no second message.
    if (!mfb_CheckBlockItemcount()) {
        ShowError(61674);
        m_Buttons.insertCDP = m_Buttons.addDP = false;
        return 0;
    }
    // A negative answer from the document is turned into 0, the one value that stands for no
    // number.
    return std::max(0, mp_Doc->mfi_CreateBlockItemsId('B', 0));
}

// Takes over the block: on success the document holds it, on failure it is deleted here. After
// false the caller must not touch the pointer again.
bool CZNTDisplayManagerEdit::mfb_Enter(CZNTBlockItem* block, const QByteArray& iconName)
{
    const int number = int(block->mfui_GetDeviceNo());
    // The id is made equal to the device number, which is why the lookups in this class can pass a
    // display number to mfpC_GetBlockItem.
    block->mf_SetId(number);
    block->mf_SetIconName(iconName);
    block->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    if (!mfb_AddToDocument(number, block)) {
        delete block;
        return false;
    }
    mp_Doc->SetModifiedFlag();
    return true;
}

// Removes the block from the program without deleting it. The pointer stays valid for the lists,
// for pasting it back and for Cancel.
void CZNTDisplayManagerEdit::mf_TakeOut(CZNTBlockItem* block)
{
    // Another block may have taken the number since, and it must stay. So only a block the
    // document really holds under its id is removed.
    if (block && mp_Doc->mfpC_GetBlockItem(block->mfi_GetId()) == block)
        mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
    mp_Doc->SetModifiedFlag();
}

void CZNTDisplayManagerEdit::mf_GiveScreen(CZNTFuncDisplay* display, int cdp)
{
    if (!display)
        return;
    // try_emplace keeps the first entry. A block moved from screen 3 to 5 and then to 7 is still
    // noted with screen 3, the state Cancel has to bring back. The memo must be taken before the
    // two setters overwrite the values.
    mC_FormerScreens.try_emplace(int(display->mfui_GetDeviceNo()), display->mfui_GetCDPNum(), display->mfi_GetOwnerMark());
    display->mfui_SetCDPNum(unsigned(cdp));
    display->mf_SetOwnerMark(kOwnerMark);
}

void CZNTDisplayManagerEdit::mf_SetDPCountPerCDP(int r)
{
    // Stores the row's used cells in its control display, with the count from before the first
    // change kept for Cancel. Call it after the cells have changed, as it counts them anew.
    if (CZNTControlDisplay* cd = mfpC_GetControlDisplay(row(r).mi_CDPNum)) {
        mC_FormerCounts.try_emplace(row(r).mi_CDPNum, cd->mi_DispManagerCount);
        cd->mi_DispManagerCount = mfi_UsedCells(r);
    }
}

void CZNTDisplayManagerEdit::mf_ClearSelection()
{
    // Column -1 is what makes the selection none; row 0 by itself would be a real row. The
    // commands test the column for being at least 1.
    setting(S::kSelDPRow) = 0;
    setting(S::kSelDPCol) = -1;
    setting(S::kSelDPNum) = 0;
}

// Reads the number from the cell, so the cell must be filled before it is selected.
void CZNTDisplayManagerEdit::mf_Select(int r, int cell)
{
    setting(S::kSelDPRow) = r;
    setting(S::kSelDPCol) = cell;
    setting(S::kSelDPNum) = cellOf(row(r), cell).mi_DisplayNo;
    mb_SelectionShown = true;
}

// A new block under a number the clipboard still names: that copy is stale.
void CZNTDisplayManagerEdit::mf_StaleClipboard(int number)
{
    // Nothing happens unless the number was copied in this run. Otherwise a paste would show the
    // new block in place of the one the user copied.
    if (mC_CopyMap.erase(number) == 0)
        return;
    setting(S::kCopyDPRow) = setting(S::kCopyDPCol) = setting(S::kCopyDPNum) = 0;
    mb_ClipboardFull = false;
    m_Buttons.pasteDP = false;
}

// Asked before a block is put on a deleted list. A block made in this run stays on its own list
// only, because the destructor frees the blocks of each list and would free a doubly listed one
// twice.
bool CZNTDisplayManagerEdit::mfb_InRunList(const CZNTBlockItem* block) const
{
    for (const auto* list : {&mC_NewCDPs, &mC_NewDPs, &mC_DeletedDPs, &mC_DeletedCDPs})
        if (std::find(list->begin(), list->end(), block) != list->end())
            return true;
    return false;
}

void CZNTDisplayManagerEdit::mf_DisableAdding()
{
    // Open and Delete are left as they are, so existing blocks can still be reached when nothing
    // more can be added.
    m_Buttons.insertCDP = m_Buttons.addDP = m_Buttons.copyDP = m_Buttons.pasteDP = m_Buttons.connect = false;
}

// ---------------------------------------------------------------- click

void CZNTDisplayManagerEdit::mf_Click(int r, int col)
{
    // Clicks outside the grid change nothing, not even the current cell.
    if (r < 0 || r >= mi_GridRows || col < 0 || col > kMaxCells)
        return;
    mi_CurRow = r;
    mi_CurCol = col;
    ZNTDispManagerButtons& b = m_Buttons;
    const bool screen = mfb_HasScreen(r);
    const bool used = col > 0 && screen && cellOf(row(r), col).mi_Used;
    if (used) {
        mf_Select(r, col);
        // The screen column shows no row as the one worked on.
        mi_FocusRow = -1;
    } else {
        // The selection stays for the commands; its cell is drawn plain.
        mb_SelectionShown = false;
        mi_FocusRow = r;
    }
    // The used cells lie together from the left, so an empty last cell means there is room in the
    // row.
    const bool lastFree = screen && !cellOf(row(r), kMaxCells).mi_Used;
    b.addDP = b.copyDP = b.pasteDP = b.open = b.del = b.connect = false;
    if (!screen)
        return;
    // On the screen column, pasting is offered only while the screen has no display blocks. Adding
    // is offered as long as a cell is free.
    if (col == 0) {
        const bool empty = mfi_UsedCells(r) == 0;
        b.addDP = empty || lastFree;
        b.pasteDP = empty && mb_ClipboardFull;
        b.open = b.del = true;
    } else if (used) {
        b.addDP = lastFree;
        b.copyDP = b.open = b.del = b.connect = true;
    } else {
        b.addDP = true;
        b.pasteDP = mb_ClipboardFull;
    }
    // Commands that change the table are closed in a read-only document, while Open keeps its
    // state.
    if (mb_ReadOnly)
        b.addDP = b.copyDP = b.pasteDP = b.del = false;
}

// ---------------------------------------------------------------- insert a screen

void CZNTDisplayManagerEdit::mf_InsertCDP()
{
    if (mb_ReadOnly || !m_Buttons.insertCDP)
        return;
    // The room is checked before a number is asked for, so a full program uses up none.
    if (!mfb_ProgramFits()) {
        ShowError(13335);
        return;
    }
    const int number = mfui_CreateCDPItems();
    if (number <= 0)
        return;
    // The first argument selects the kind of block: 1 for a control display here, 2 for a display
    // block in mfi_NewDisplay.
    CZNTBlockItem* block = m_Factory ? m_Factory(1, unsigned(number), 0) : nullptr;
    if (!block || !mfb_Enter(block, "CONTROL DISPLAY")) {
        m_Buttons.insertCDP = m_Buttons.addDP = false;
        return;
    }
    if (auto* cd = dynamic_cast<CZNTControlDisplay*>(block))
        cd->mb_TableSource = 1;
    mC_NewCDPs.push_back(block);
    mb_ScreenAdded = true;

    int target = mi_CurRow;
    if (mfb_HasScreen(mi_CurRow)) {
        // Above the current screen: the rows from here on move down.
        std::move_backward(mC_Table.mC_Rows.begin() + target, mC_Table.mC_Rows.begin() + kRows - 1,
                           mC_Table.mC_Rows.begin() + kRows);
        ++mi_GridRows;
        // Rows kept in the settings must move with the screens: on an insert at row 2, a selection
        // in row 4 becomes 5 and one in row 1 stays. The copy row moves only with a copy column
        // above 0, since 0 or -1 there means it names no cell.
        for (int s : {S::kCopyDPRow, S::kSelDPRow})
            if (setting(s) >= target && (s != S::kCopyDPRow || setting(S::kCopyDPCol) > 0))
                ++setting(s);
    } else {
        // From an empty row the new screen does not go where the user clicked but into the first
        // row without one, counted from the top.
        target = 0;
        while (target < kRows - 1 && mfb_HasScreen(target))
            ++target;
        // Keeps an empty row below the new screen: with 4 grid rows and screens in rows 0 to 2,
        // the target is 3 and the grid grows to 5.
        if (target >= mi_GridRows - 1) {
            mi_GridRows = target + 2;
            mC_Table.mi_AddedRows = ++mi_AppendedRows;
        }
    }
    ZNTDispManagerRow& line = row(target);
    // After the move the row still holds the old screen's cells, so it is cleared before the new
    // number goes in.
    line = ZNTDispManagerRow();
    line.mi_Used = 1;
    line.mi_CDPNum = number;
    ++mC_Table.mi_RowCount;
    // Works only once the row carries the number and the document holds the block, because the
    // control display is looked up by that number.
    mf_SetDPCountPerCDP(target);

    mi_FocusRow = target;
    mi_CurRow = target;
    mi_CurCol = 0;
    mb_SelectionShown = false;
    // These stay closed until the next click works them out for the new row.
    m_Buttons.copyDP = m_Buttons.pasteDP = m_Buttons.addDP = m_Buttons.connect = m_Buttons.open = m_Buttons.del = false;
    // The number may have belonged to a display block that was copied and then deleted in this
    // run.
    mf_StaleClipboard(number);
}

// ---------------------------------------------------------------- add a display block

void CZNTDisplayManagerEdit::mf_AddDP()
{
    if (mb_ReadOnly)
        return;
    // This first check covers the program as it stands; the one after mfi_NewDisplay covers the
    // new block and its cell.
    if (!mfb_ProgramFits()) {
        ShowError(13335);
        mf_DisableAdding();
        return;
    }
    mp_Doc->mf_SetAskOnce(true);
    if (!mfb_HasScreen(mi_CurRow)) {
        ShowError(61670);
        return;
    }
    const int r = mi_CurRow;
    const int cell = mfi_FirstFreeCell(r);
    if (cell < 0) {
        m_Buttons.addDP = m_Buttons.pasteDP = false;
        return;
    }
    const int number = mfi_NewDisplay(r, cell, nullptr);
    if (number <= 0) {
        // Below zero the block was refused and the adding commands are closed already, so Open and
        // Delete follow. At 0 no number was left.
        if (number < 0)
            m_Buttons.open = m_Buttons.del = false;
        return;
    }
    // The screen's record grew by the cell as well.
    if (!mfb_ProgramFits()) {
        ShowError(13335);
        mf_DropNewDisplay(r, cell);
        m_Buttons.insertCDP = m_Buttons.addDP = m_Buttons.copyDP = m_Buttons.pasteDP = false;
        m_Buttons.open = m_Buttons.del = false;
        return;
    }
    mi_CurCol = cell;
    mi_FocusRow = r;
    mf_StaleClipboard(number);
    // Asked again because this block may be the one that reaches the limit. In that case Copy,
    // Open, Delete and Connect stay closed until the next click.
    const bool count = mfb_CheckBlockItemcount();
    m_Buttons.copyDP = m_Buttons.open = m_Buttons.del = count;
    m_Buttons.connect = count && mi_CurCol != 0;
    if (cell == kMaxCells)
        m_Buttons.addDP = m_Buttons.pasteDP = false;
}

// A new display block of row `r`'s screen in cell `cell`, with the
// parameters of `copyOf` when given. Its number; 0 without a number left,
// -1 when it did not fit (the adding commands are closed then).
int CZNTDisplayManagerEdit::mfi_NewDisplay(int r, int cell, const CZNTFuncDisplay* copyOf)
{
    const int number = mfui_CreateCDPItems();
    if (number <= 0)
        return 0;
    const int cdp = row(r).mi_CDPNum;
    // The factory gets the screen's number along with the block's own.
    CZNTBlockItem* block = m_Factory ? m_Factory(2, unsigned(number), unsigned(cdp)) : nullptr;
    if (auto* d = dynamic_cast<CZNTFuncDisplay*>(block)) {
        if (copyOf)
            d->mf_Copy(copyOf);
        // Set after mf_Copy, so that the new block belongs to this screen whatever the copy
        // brought over from its source.
        d->mfui_SetCDPNum(unsigned(cdp));
        d->mf_SetOwnerMark(kOwnerMark);
    }
    if (!block || !mfb_Enter(block, "DISPLAY MANAGER DISPLAY")) {
        mf_DisableAdding();
        mf_ClearSelection();
        return -1;
    }
    mC_NewDPs.push_back(block);
    // Used, the number, and copy flag 0: this is the block's own cell.
    cellOf(row(r), cell) = {1, number, 0};
    mf_Select(r, cell);
    ++setting(S::kDPCount);
    mf_SetDPCountPerCDP(r);
    return number;
}

// Undoes mfi_NewDisplay when the program turns out too small. The number is read first, as
// mf_DeleteDP empties the cell.
void CZNTDisplayManagerEdit::mf_DropNewDisplay(int r, int cell)
{
    const int number = cellOf(row(r), cell).mi_DisplayNo;
    const auto made = std::find_if(mC_NewDPs.begin(), mC_NewDPs.end(),
                                   [number](CZNTBlockItem* b) { return int(b->mfui_GetDeviceNo()) == number; });
    if (made != mC_NewDPs.end()) {
        CZNTBlockItem* block = *made;
        // The block leaves the list before it is deleted. Otherwise Cancel or the destructor would
        // later work on a freed pointer.
        mC_NewDPs.erase(made);
        mf_TakeOut(block);
        // Gives the number back, since the block never became part of the edited program.
        mp_Doc->mf_DecrementBlockId();
        delete block;
    }
    mf_DeleteDP(r, cell);
    // mf_DeleteDP selects a neighbouring cell or the screen column; after a failed command nothing
    // is to stay selected.
    mf_ClearSelection();
}

// Undoes mf_PasteDP for the cell it just filled. That was the first free one, so nothing lies to
// its right and no cells need to move up.
void CZNTDisplayManagerEdit::mf_DropPastedCell(int r, int cell)
{
    const ZNTDispManagerCell placed = cellOf(row(r), cell);
    // Flag 1 means the block belongs to another screen and only this cell goes. Flag 0 means the
    // paste brought a deleted block back into the program.
    if (placed.mi_CopyFlag == 0) {
        // A block taken back for its own cell leaves the program again.
        if (CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(placed.mi_DisplayNo)) {
            if (!mfb_InRunList(block))
                mC_DeletedDPs.push_back(block);
            mf_TakeOut(block);
        }
        mb_CopySourceRemoved = true;
        // -1 and not 0: mf_PasteDP gives up at column 0, so -1 says that the source cell is gone
        // while the block can still be pasted.
        setting(S::kCopyDPRow) = setting(S::kCopyDPCol) = -1;
    }
    cellOf(row(r), cell) = ZNTDispManagerCell();
    --setting(S::kDPCount);
    mf_SetDPCountPerCDP(r);
    mf_ClearSelection();
    mf_DisableAdding();
}

// ---------------------------------------------------------------- copy and paste

void CZNTDisplayManagerEdit::mf_CopyDP()
{
    // Only a selected display block in the current row can be copied. After a click on an empty
    // cell of another row the old selection does not count.
    if (setting(S::kSelDPRow) != mi_CurRow || setting(S::kSelDPCol) < 1) {
        ShowError(61671);
        return;
    }
    if (mb_CopySourceRemoved) {
        // The former copy source was taken back but never placed.
        CZNTBlockItem* former = mp_Doc->mfpC_GetBlockItem(setting(S::kCopyDPNum));
        if (former && mfb_InRunList(former) && !mfb_RowHolds(0, setting(S::kCopyDPNum)))
            mf_TakeOut(former);
        mb_CopySourceRemoved = false;
    }
    setting(S::kCopyDPRow) = setting(S::kSelDPRow);
    setting(S::kCopyDPCol) = setting(S::kSelDPCol);
    setting(S::kCopyDPNum) = setting(S::kSelDPNum);
    mb_ClipboardFull = true;
    const int number = setting(S::kCopyDPNum);
    // Notes the screen the block belonged to when it was first copied, for mf_ResumeDeletedItems.
    // Later copies of the same number do not change it.
    if (const CZNTFuncDisplay* d = mfpC_GetDisplay(number))
        mC_CopyMap.try_emplace(number, int(d->mfui_GetCDPNum()));
}

void CZNTDisplayManagerEdit::mf_PasteDP()
{
    if (mb_ReadOnly)
        return;
    if (!mfb_ProgramFits()) {
        ShowError(13335);
        m_Buttons.addDP = m_Buttons.pasteDP = false;
        return;
    }
    mp_Doc->mf_SetAskOnce(true);
    // Column 0 means nothing has been copied; a source that was deleted has -1 and passes.
    if (setting(S::kCopyDPCol) == 0 || !mb_ClipboardFull)
        return;
    if (mb_CopySourceRemoved)
        setting(S::kCopyDPRow) = setting(S::kCopyDPCol) = -1;
    const int number = setting(S::kCopyDPNum);
    if (!mfb_CheckBlockItemcount()) {
        ShowError(61674);
        m_Buttons.insertCDP = m_Buttons.addDP = false;
        return;
    }
    // A row shows the same block only once, so pasting it again on that screen makes a new block
    // with its own number and the same parameters.
    if (mfb_RowHolds(mi_CurRow, number)) {
        mf_PasteDuplicate(mi_CurRow, number);
        return;
    }
    const int r = mi_CurRow;
    const int placed = mf_PasteDP(r, number);
    // The screen's record grew by the copy cell.
    if (placed > 0 && !mfb_ProgramFits()) {
        ShowError(13335);
        mf_DropPastedCell(r, placed);
    }
}

int CZNTDisplayManagerEdit::mf_PasteDP(int r, int number)
{
    if (!mfb_HasScreen(r)) {
        ShowError(61672);
        return 0;
    }
    const int cell = mfi_FirstFreeCell(r);
    if (cell < 0)
        return 0;
    // Asks the document directly and not mfpC_GetDisplay, which would also find a made block that
    // has been taken out and so hide that it must be entered again.
    CZNTFuncDisplay* display = dynamic_cast<CZNTFuncDisplay*>(mp_Doc->mfpC_GetBlockItem(number));
    bool takenBack = false;
    if (!display) {
        // The block went in this run: it comes back as this screen's own.
        auto holds = [number](const std::vector<CZNTBlockItem*>& list) {
            return std::find_if(list.begin(), list.end(),
                                [number](CZNTBlockItem* b) { return int(b->mfui_GetDeviceNo()) == number; });
        };
        auto it = holds(mC_DeletedDPs);
        std::vector<CZNTBlockItem*>* list = &mC_DeletedDPs;
        if (it == mC_DeletedDPs.end()) {
            it = holds(mC_NewDPs);
            list = &mC_NewDPs;
            if (it == mC_NewDPs.end())
                return 0;
        }
        display = dynamic_cast<CZNTFuncDisplay*>(*it);
        if (!display)
            return 0;
        // The block gets its new screen before it is entered. If B12 was deleted from screen 3 and
        // is pasted on screen 5, it now belongs to 5, and the memo keeps 3 for Cancel.
        mf_GiveScreen(display, row(r).mi_CDPNum);
        display->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        if (!mfb_AddToDocument(number, display)) {
            m_Buttons.insertCDP = m_Buttons.addDP = m_Buttons.copyDP = m_Buttons.pasteDP = false;
            m_Buttons.connect = m_Buttons.open = m_Buttons.del = false;
            mf_ClearSelection();
            return 0;
        }
        // Back in the program, the block must leave the deleted list or the destructor would free
        // it after OK. A block made in this run stays on its list, because Cancel still has to
        // remove it.
        if (list == &mC_DeletedDPs)
            mC_DeletedDPs.erase(it);
        takenBack = true;
    }
    // A block still in the program gets a copy cell, flag 1. One that was taken back has no other
    // cell, so this one becomes its own.
    cellOf(row(r), cell) = {1, number, takenBack ? 0 : 1};
    // The clipboard now points at the new cell, so the next paste on another screen makes an
    // ordinary copy.
    if (takenBack) {
        setting(S::kCopyDPRow) = r;
        setting(S::kCopyDPCol) = cell;
        mb_CopySourceRemoved = false;
    } else {
        mi_CurCol = cell;
    }
    mf_Select(r, cell);
    ++setting(S::kDPCount);
    mf_SetDPCountPerCDP(r);
    m_Buttons.open = m_Buttons.del = m_Buttons.connect = m_Buttons.copyDP = true;
    if (mfi_FirstFreeCell(r) < 0)
        m_Buttons.addDP = m_Buttons.pasteDP = false;
    return cell;
}

// A second display block with the copied one's parameters, for a screen
// that shows the copied one already.
void CZNTDisplayManagerEdit::mf_PasteDuplicate(int r, int number)
{
    // Does nothing when the row is full or the copied block cannot be found, for without a source
    // there are no parameters to take over.
    const int cell = mfi_FirstFreeCell(r);
    const CZNTFuncDisplay* source = mfpC_GetDisplay(number);
    if (cell < 0 || !source)
        return;
    // mfi_NewDisplay has already shown the message or closed the buttons, so no more is needed
    // here.
    if (mfi_NewDisplay(r, cell, source) <= 0)
        return;
    if (!mfb_ProgramFits()) {
        ShowError(13335);
        mf_DropNewDisplay(r, cell);
        mf_DisableAdding();
        return;
    }
    m_Buttons.open = m_Buttons.del = m_Buttons.connect = m_Buttons.copyDP = true;
    if (mfi_FirstFreeCell(r) < 0)
        m_Buttons.addDP = m_Buttons.pasteDP = false;
}

// ---------------------------------------------------------------- delete

int CZNTDisplayManagerEdit::mfi_checkForCopies(int number, int& cell) const
{
    // Searches row by row from the top, so the copy on the uppermost screen takes the block over.
    // `cell` is written only when one is found.
    for (int r = 0; r < kRows; ++r)
        for (int c = 1; c <= kCells; ++c) {
            const ZNTDispManagerCell& x = cellOf(row(r), c);
            if (x.mi_Used && x.mi_CopyFlag == 1 && x.mi_DisplayNo == number) {
                cell = c;
                return r;
            }
        }
    return -1;
}

// Called when a block loses its own cell. If B12 belongs to screen 3 and screen 5 shows a copy,
// screen 5 becomes its owner; without a copy the block leaves the program but is kept. The cell
// being deleted has flag 0 or is already marked unused, so the search cannot pick it.
void CZNTDisplayManagerEdit::mf_HandOnOrRemove(int number)
{
    CZNTFuncDisplay* display = mfpC_GetDisplay(number);
    int cell = 0;
    const int r = mfi_checkForCopies(number, cell);
    if (r >= 0) {
        cellOf(row(r), cell).mi_CopyFlag = 0;
        // The clipboard follows to the cell that now owns the block, as the old source cell is
        // about to go.
        if (setting(S::kCopyDPNum) == number && setting(S::kCopyDPCol) != 0) {
            setting(S::kCopyDPRow) = r;
            setting(S::kCopyDPCol) = cell;
        }
        mf_GiveScreen(display, row(r).mi_CDPNum);
        mp_Doc->SetModifiedFlag();
        return;
    }
    if (!display)
        return;
    if (!mfb_InRunList(display))
        mC_DeletedDPs.push_back(display);
    mf_TakeOut(display);
    // The copied block can still be pasted: mf_PasteDP then takes it back from the lists.
    if (setting(S::kCopyDPNum) == number && mb_ClipboardFull)
        mb_CopySourceRemoved = true;
}

void CZNTDisplayManagerEdit::mf_DeleteDP(int r, int cell)
{
    ZNTDispManagerRow& line = row(r);
    // Closes the gap: of cells 1 to 4 with cell 2 deleted, 3 moves to 2 and 4 to 3. The last
    // stored cell has no right neighbour and is cleared separately.
    for (int c = cell; c < kCells; ++c)
        cellOf(line, c) = cellOf(line, c + 1);
    cellOf(line, kCells) = ZNTDispManagerCell();
    --setting(S::kDPCount);
    mf_SetDPCountPerCDP(r);
    const int used = mfi_UsedCells(r);
    // With no display block left, the selection goes to the screen column.
    if (used == 0) {
        setting(S::kSelDPRow) = r;
        setting(S::kSelDPCol) = 0;
        setting(S::kSelDPNum) = 0;
        mi_CurCol = 0;
        m_Buttons.copyDP = m_Buttons.pasteDP = m_Buttons.open = m_Buttons.del = m_Buttons.addDP = false;
        m_Buttons.connect = false;
        return;
    }
    // Selects the block that moved into the gap, or the new last one: deleting cell 3 of 3 leaves
    // 2 used and selects cell 2.
    mi_CurCol = std::min(cell, used);
    mf_Select(r, mi_CurCol);
}

// Keys of other screens that lead to screen `cdp` are reset to none; with
// `remember` the old texts are kept for Cancel.
void CZNTDisplayManagerEdit::mf_ResetControlDisplayCombos(int cdp, bool remember)
{
    const QByteArray none = noneText();
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value);
        if (!cd || int(cd->mfui_GetDeviceNo()) == cdp)
            continue;
        // All slots are set in one call, so the ones that stay are read and written back
        // unchanged.
        std::array<QByteArray, 4> keys, targets;
        bool changed = false;
        for (int slot = 1; slot <= CZNTControlDisplay::kEntries; ++slot) {
            keys[size_t(slot - 1)] = cd->mfC_GetArrow(slot);
            targets[size_t(slot - 1)] = cd->mfC_GetCDP(slot);
            // The screen a key leads to is known only from its target text, so that text is turned
            // back into a number for the comparison.
            if (CZNTControlDisplay::mfi_CDPOfTargetText(cd->mfC_GetCDP(slot)) != cdp)
                continue;
            if (remember)
                mC_KeyMemos.push_back({int(cd->mfui_GetDeviceNo()), cdp, slot, cd->mfC_GetArrow(slot), cd->mfC_GetCDP(slot)});
            keys[size_t(slot - 1)] = targets[size_t(slot - 1)] = none;
            changed = true;
        }
        if (changed)
            cd->mf_SetKeysAndTargets(keys, targets);
    }
}

void CZNTDisplayManagerEdit::mf_DeleteScreen(int r)
{
    // The number is taken first, as the row is overwritten further down and the keys of other
    // screens are still searched for it.
    const int cdp = row(r).mi_CDPNum;
    // Display blocks whose home is this screen go to their first copy
    // elsewhere, or leave the program.
    std::vector<int> owned;
    // The numbers are collected before anything is removed, because mf_HandOnOrRemove takes blocks
    // out of the very map this loop walks.
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (auto* d = dynamic_cast<CZNTFuncDisplay*>(e.value); d && d->mfb_IsDisplayItem() && int(d->mfui_GetCDPNum()) == cdp)
            owned.push_back(int(d->mfui_GetDeviceNo()));
    // Counted before the cells are marked unused, for the total of display cells corrected below.
    const int cells = mfi_UsedCells(r);
    // This row's copies must not take over what they only show.
    for (ZNTDispManagerCell& c : row(r).mC_Cells)
        c.mi_Used = 0;
    for (int number : owned)
        mf_HandOnOrRemove(number);
    if (CZNTControlDisplay* cd = mfpC_GetControlDisplay(cdp)) {
        // A control display made in this run is on the list of new ones already, where Cancel
        // finds it.
        if (!mfb_InRunList(cd))
            mC_DeletedCDPs.push_back(cd);
        mf_TakeOut(cd);
    }
    mf_ResetControlDisplayCombos(cdp, true);
    std::move(mC_Table.mC_Rows.begin() + r + 1, mC_Table.mC_Rows.begin() + kRows, mC_Table.mC_Rows.begin() + r);
    // After the move the last row would still hold its old contents and show the same screen twice
    // if it was in use.
    row(kRows - 1) = ZNTDispManagerRow();
    --mC_Table.mi_RowCount;
    setting(S::kDPCount) -= cells;
    --mi_GridRows;
    // The copy source in a lower row moved up by one with its screen. A source in the deleted row
    // was already passed on or marked as removed.
    if (setting(S::kCopyDPRow) > r)
        --setting(S::kCopyDPRow);
    mf_ClearSelection();
}

bool CZNTDisplayManagerEdit::mf_Delete()
{
    if (mb_ReadOnly)
        return false;
    if (kal::platform::ShowMessage(13073, kal::platform::MessageIcon::Question, kal::platform::MessageButtons::YesNo)
        != kal::model::IdYes)
        return false;
    const int r = mi_CurRow;
    if (!mfb_HasScreen(r))
        return false;
    if (mi_CurCol != 0) {
        // Taken by value, because both handing on and deleting change the row.
        const ZNTDispManagerCell cell = cellOf(row(r), mi_CurCol);
        if (!cell.mi_Used)
            return false;
        // Deleting a copy cell leaves its block to the owning screen; only the owner's cell passes
        // the block on or removes it.
        if (cell.mi_CopyFlag != 1)
            mf_HandOnOrRemove(cell.mi_DisplayNo);
        mp_Doc->SetModifiedFlag();
        mf_DeleteDP(r, mi_CurCol);
        mf_AfterCellDelete();
        return true;
    }
    if (mi_GridRows < 2) {
        ShowError(61673);
        return false;
    }
    mf_DeleteScreen(r);
    mf_AfterScreenDelete();
    return true;
}

// After a display block's cell went: its row is the one worked on, and a
// number given back opens Insert CDP again.
void CZNTDisplayManagerEdit::mf_AfterCellDelete()
{
    mf_ShowUsedMemory();
    mi_FocusRow = mi_CurRow;
    if (!mfb_CheckBlockItemcount() || mb_ReadOnly) {
        m_Buttons.insertCDP = m_Buttons.addDP = m_Buttons.pasteDP = false;
        return;
    }
    m_Buttons.insertCDP = true;
    // In a run that added a screen, a display block left selected opens
    // adding beside it and, with a block copied, pasting.
    if (mb_ScreenAdded) {
        // The selection is checked against the table before use, since its column may be 0 or -1
        // after a delete.
        const int r = setting(S::kSelDPRow), c = setting(S::kSelDPCol);
        m_Buttons.addDP = c > 0 && c <= kCells && r >= 0 && r < kRows && cellOf(row(r), c).mi_Used;
        m_Buttons.pasteDP = m_Buttons.addDP && mb_ClipboardFull;
    }
}

void CZNTDisplayManagerEdit::mf_AfterScreenDelete()
{
    mf_ShowUsedMemory();
    mi_GridRows = std::max(mi_GridRows, kMinGridRows);
    mi_CurCol = 0;
    ZNTDispManagerButtons& b = m_Buttons;
    // The rows have moved up, so the current row now holds the screen that followed the deleted
    // one, if there was one.
    const bool screen = mfb_HasScreen(mi_CurRow);
    if (screen)
        mi_FocusRow = mi_CurRow;
    b.open = b.del = screen;
    b.connect = b.copyDP = false;
    if (!mfb_HasScreen(0))
        b.copyDP = b.pasteDP = b.open = b.del = b.addDP = b.connect = false;
    if (!mfb_CheckBlockItemcount() || mb_ReadOnly) {
        b.insertCDP = b.addDP = b.pasteDP = false;
        return;
    }
    b.insertCDP = true;
    // Pasting needs the same free cell as adding, so it follows addDP.
    b.addDP = screen && mfi_FirstFreeCell(mi_CurRow) > 0;
    b.pasteDP = b.addDP && mb_ClipboardFull;
}

// ---------------------------------------------------------------- open and connect

void CZNTDisplayManagerEdit::mf_PrepareRowForOpen()
{
    if (!mfb_HasScreen(mi_CurRow))
        return;
    const int cdp = row(mi_CurRow).mi_CDPNum;
    // A block shown on several screens carries a single mark, so it is set afresh for the row
    // about to be opened: 0 where the row shows a copy, the owner's mark and this screen's number
    // where the block is at home.
    for (const ZNTDispManagerCell& c : row(mi_CurRow).mC_Cells) {
        CZNTFuncDisplay* d = c.mi_Used ? mfpC_GetDisplay(c.mi_DisplayNo) : nullptr;
        if (!d)
            continue;
        d->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        if (c.mi_CopyFlag == 1) {
            d->mf_SetOwnerMark(0);
        } else {
            d->mfui_SetCDPNum(unsigned(cdp));
            d->mf_SetOwnerMark(kOwnerMark);
        }
    }
}

void CZNTDisplayManagerEdit::mf_ConnectSelected(int connectionType, int letter, int number, int valueKind)
{
    // Works on the selection, not on the current cell, and does nothing when no display block is
    // selected.
    CZNTFuncDisplay* d = mfpC_GetDisplay(setting(S::kSelDPNum));
    if (!d || setting(S::kSelDPCol) < 1)
        return;
    d->mfi_SetConnectionType(connectionType);
    d->mf_SetConDetailsofDP(letter, number, valueKind, 1);
    mp_Doc->SetModifiedFlag();
}

// ---------------------------------------------------------------- OK and Cancel

void CZNTDisplayManagerEdit::mf_OK()
{
    if (mb_Finished)
        return;
    // Set at once, so that neither a second call nor the destructor's Cancel can undo the
    // confirmed run. The edited table stays in mC_Table; it is not handed to the document here.
    mb_Finished = true;
    bool anyScreen = false;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        anyScreen = anyScreen || (e.value && e.value->IsA() == TypeCode::ControlDisplay);
    setting(S::kGridRows) = mi_GridRows;
    mC_Table.mf_SetEmpty(!anyScreen);
    setting(S::kCopyDPRow) = setting(S::kCopyDPCol) = setting(S::kCopyDPNum) = 0;
    // From now on the program's table is the only one: screens rebuilt from
    // a read-out follow it too, so what is written next is what was edited.
    const int first = mfi_GetDevNumFirstCDP();
    // Each control display gets the same first screen number, which can have changed when rows
    // were inserted or deleted.
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value)) {
            cd->mi_FirstCDP = first;
            cd->mb_TableSource = 1;
        }
    mf_ClearSelection();
    setting(S::kLastRow) = mi_CurRow;
    setting(S::kLastCol) = mi_CurCol;
    // The totals are counted from the rows themselves and replace the ones the commands kept up
    // step by step.
    int screens = 0, cells = 0;
    for (int r = 0; r < kRows; ++r)
        if (mfb_HasScreen(r)) {
            ++screens;
            cells += mfi_UsedCells(r);
        }
    mC_Table.mi_RowCount = screens;
    setting(S::kDPCount) = cells;
    mf_ShowUsedMemory();
    // The next run then starts from the confirmed table and not from the read-out rows.
    mp_Doc->mfr_ProgramData().mb_ReadOutTableInUse = 0;
}

void CZNTDisplayManagerEdit::mf_Cancel()
{
    if (mb_Finished)
        return;
    mb_Finished = true;
    // Blocks made in this run leave again and give their numbers back.
    for (auto* list : {&mC_NewCDPs, &mC_NewDPs}) {
        // Backwards through each list, so the numbers of its blocks are given back in the reverse
        // of the order they were taken.
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            CZNTBlockItem* block = *it;
            // Keys set in this run may lead to the new screen. They are reset without a memo,
            // because a memo would bring back the link to a screen that is gone.
            if (list == &mC_NewCDPs)
                mf_ResetControlDisplayCombos(int(block->mfui_GetDeviceNo()), false);
            // The block is about to be deleted, and its memo must not be applied below to another
            // block that has its number.
            mC_FormerScreens.erase(int(block->mfui_GetDeviceNo()));
            mf_TakeOut(block);
            mp_Doc->mf_DecrementBlockId();
            delete block;
        }
        list->clear();
    }
    // Only now are the numbers free: a deleted block may come back under one that a new block used
    // in between.
    mf_ResumeDeletedItems();
    // Display blocks handed to another screen get their own screen back.
    for (const auto& [number, former] : mC_FormerScreens)
        if (auto* d = dynamic_cast<CZNTFuncDisplay*>(mp_Doc->mfpC_GetBlockItem(number))) {
            d->mfui_SetCDPNum(former.first);
            d->mf_SetOwnerMark(former.second);
        }
    for (const auto& [cdp, count] : mC_FormerCounts)
        if (CZNTControlDisplay* cd = mfpC_GetControlDisplay(cdp))
            cd->mi_DispManagerCount = count;
    // Needs the deleted screens back in the document. If a key of screen 2 led to screen 4 and
    // both were deleted, screen 2 must exist again before its key can be restored.
    mf_SetBackControlDisplayCombos();
    mf_ClearSelection();
    // Asked without lending the run's table, since after Cancel the document's own table counts.
    mp_Doc->mf_DisplayUsedMemory();
    if (mp_Doc->mfr_ProgramData().mb_ReadOutTableInUse)
        for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
            if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value))
                cd->mb_TableSource = 0;
    // The diagram's stores go as after OK, also after a Cancel that changed
    // nothing, which is no change the guard would see.
    for (CZNTViewServices* view : mp_Doc->mf_GetViews())
        view->mf_ClearUndoBuffer();
}

void CZNTDisplayManagerEdit::mf_ResumeDeletedItems()
{
    for (auto* list : {&mC_DeletedCDPs, &mC_DeletedDPs}) {
        for (CZNTBlockItem* block : *list) {
            const bool screen = list == &mC_DeletedCDPs;
            block->mf_SetIconName(screen ? "CONTROL DISPLAY" : "DISPLAY MANAGER DISPLAY");
            block->mf_SetWndId(CFBDDoc::kDispManagerWndId);
            if (auto* d = dynamic_cast<CZNTFuncDisplay*>(block)) {
                // A block copied in this run returns to the screen noted when it was copied. The
                // memos applied after this in mf_Cancel have the last word.
                const auto copied = mC_CopyMap.find(int(d->mfui_GetDeviceNo()));
                if (copied != mC_CopyMap.end())
                    d->mfui_SetCDPNum(unsigned(copied->second));
            }
            // The program held these before the run, so they fit again.
            mp_Doc->mf_GetBlockItemsMap()->SetAt(quint16(block->mfi_GetId()), block);
            mp_Doc->SetModifiedFlag();
        }
        // The document holds these blocks again, so they must not stay on a list the destructor
        // frees.
        list->clear();
    }
}

void CZNTDisplayManagerEdit::mf_SetBackControlDisplayCombos()
{
    for (const KeyMemo& memo : mC_KeyMemos) {
        CZNTControlDisplay* cd = mfpC_GetControlDisplay(memo.cdp);
        if (!cd)
            continue;
        // The current texts are read for each memo and only its slot is replaced, so several memos
        // for one screen add up instead of undoing each other.
        std::array<QByteArray, 4> keys, targets;
        for (int slot = 1; slot <= CZNTControlDisplay::kEntries; ++slot) {
            keys[size_t(slot - 1)] = cd->mfC_GetArrow(slot);
            targets[size_t(slot - 1)] = cd->mfC_GetCDP(slot);
        }
        keys[size_t(memo.slot - 1)] = memo.key;
        targets[size_t(memo.slot - 1)] = memo.target;
        cd->mf_SetKeysAndTargets(keys, targets);
    }
    mC_KeyMemos.clear();
}
