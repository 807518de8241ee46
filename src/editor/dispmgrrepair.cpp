/*
 * Takes display blocks out of a program when their screen or the display-manager table no longer
 * supports them. A first pass checks the displays against their screen block and its table row and
 * notes what has to go; a second clears the table and deletes the blocks. Keeping the two apart
 * means that all are judged before anything changes. A program left without a control display has
 * its table set empty.
 */
#include "editor/dispmgrrepair.h"

#include "blocks/display/display.h"
#include "kinds/typecodes.h"
#include "model/fbddoc.h"
#include "model/mapvalues.h"

#include <vector>

namespace kal::editor {
namespace {

struct ZNTInvalidDP {
    int mi_DisplayId = 0;
    int mi_CDPId = 0; // the screen to take out with it, 0 for none
};

// Only a cell with copy flag 0 counts: a display that stands in the row merely as a copy is not
// held by it.
bool holdsOwnCell(const ZNTDispManagerRow& row, int displayId)
{
    for (const ZNTDispManagerCell& cell : row.mC_Cells)
        if (cell.mi_DisplayNo == displayId && cell.mi_CopyFlag == 0)
            return true;
    return false;
}

const ZNTDispManagerRow* screenRow(const ZNTDispManagerTable& table, int cdp)
{
    const size_t rows = std::min<size_t>(table.mC_Rows.size(), ZNTDispManagerTable::kUsedRows - 1);
    for (size_t r = 0; r < rows; ++r)
        if (table.mC_Rows[r].mi_CDPNum == cdp && table.mC_Rows[r].mi_Used == 1)
            return &table.mC_Rows[r];
    return nullptr;
}

// The screen's rows go; no cell keeps naming the removed display block,
// not even as a copy on another screen.
void clearRowsOf(ZNTDispManagerTable& table, const ZNTInvalidDP& record)
{
    const size_t rows = std::min<size_t>(table.mC_Rows.size(), ZNTDispManagerTable::kUsedRows - 1);
    for (size_t r = 0; r < rows; ++r) {
        ZNTDispManagerRow& row = table.mC_Rows[r];
        // A record without a screen carries 0 here, so it meets only rows that name no screen
        // anyway.
        if (row.mi_CDPNum == record.mi_CDPId) {
            row.mi_CDPNum = 0;
            row.mi_Used = 0;
        }
        for (ZNTDispManagerCell& cell : row.mC_Cells)
            if (cell.mi_DisplayNo == record.mi_DisplayId)
                cell = ZNTDispManagerCell();
    }
}

void removeBlock(CFBDDoc* doc, int id)
{
    CZNTBlockItem* block = doc->mfpC_GetBlockItem(id);
    // Two displays may name the same screen without a row: of the records {5, 3} and {6, 3} the
    // first deletes screen 3, and the second finds nothing here.
    if (!block)
        return;
    doc->mf_RemoveBlockItem(id);
    delete block;
}

bool hasControlDisplay(const CFBDDoc* doc)
{
    for (CZNTBlockItem* block : valuesOf(*doc->mf_GetBlockItemsMap()))
        if (block->IsA() == TypeCode::ControlDisplay)
            return true;
    return false;
}

} // namespace

bool mfb_RemoveInvalidDPs(CFBDDoc* doc)
{
    if (!doc || !doc->mf_GetBlockItemsMap())
        return false;
    ZNTDispManagerTable& table = doc->mf_GetDispManagerTable();
    std::vector<ZNTInvalidDP> records;
    bool needed = false;
    for (CZNTBlockItem* block : valuesOf(*doc->mf_GetBlockItemsMap())) {
        auto* display = dynamic_cast<CZNTFuncDisplay*>(block);
        if (!display || block->mfC_GetIconNameV() != "DISPLAY MANAGER DISPLAY")
            continue;
        const int cdp = int(display->mfui_GetCDPNum());
        const CZNTBlockItem* screen = doc->mfpC_GetBlockItem(cdp);
        if (!screen)
            continue;
        const int id = block->mfi_GetId();
        if (screen->IsA() != TypeCode::ControlDisplay) {
            records.push_back({id, 0});
            needed = true;
        } else if (const ZNTDispManagerRow* row = screenRow(table, cdp)) {
            // This record leaves needed as it is: the display goes only when another one in the
            // same run sets it.
            if (!holdsOwnCell(*row, id))
                records.push_back({id, 0});
        } else {
            records.push_back({id, cdp});
            needed = true;
        }
    }
    if (needed)
        for (const ZNTInvalidDP& record : records) {
            clearRowsOf(table, record);
            removeBlock(doc, record.mi_DisplayId);
            if (record.mi_CDPId != 0)
                removeBlock(doc, record.mi_CDPId);
        }
    // Asked after the removals, since they may have taken the last screen, but also when nothing
    // was removed; the return value does not tell of the emptying.
    if (!hasControlDisplay(doc))
        table.mf_SetEmpty(true);
    return needed;
}

} // namespace kal::editor
