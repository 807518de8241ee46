// The LCD screens of a program read from a controller: its control
// displays take their keys, targets and display lists from the decoded
// records, the display blocks get their home screens, and the display
// manager's table of the read-out is rebuilt from them.
#include "online/plcreader.h"

#include "blocks/display/display.h"
#include "forge/midobjects.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"
#include "model/fbddoc.h"

namespace {

// Gives null for a null record as well as for one of another type, so the loops over the map need
// no check of their own.
const CMidFuncControlDisplay* screenRecord(const CMidBlockItem* mid)
{
    return dynamic_cast<const CMidFuncControlDisplay*>(mid);
}

// Null for a number of 0 or less, for a block that is no display, and for one whose
// mfb_IsDisplayItem is false.
CZNTFuncDisplay* displayItem(CFBDDoc& doc, int number)
{
    auto* d = number > 0 ? dynamic_cast<CZNTFuncDisplay*>(doc.mfpC_GetBlockItem(number)) : nullptr;
    return d && d->mfb_IsDisplayItem() ? d : nullptr;
}

} // namespace

bool CZNTPLCReader::mfb_IsDisplayManagerRecord(const CMidBlockItem& mid)
{
    if (screenRecord(&mid))
        return true;
    const auto* display = dynamic_cast<const CMidFuncDisplay*>(&mid);
    return display && display->mw_CDPItem != 0;
}

void CZNTPLCReader::mf_CopyControlDisplay(CZNTControlDisplay& screen, const CMidBlockItem& mid)
{
    const CMidFuncControlDisplay* record = screenRecord(&mid);
    // A record of another type leaves the screen untouched.
    if (!record)
        return;
    const kal::forge::ControlDisplayValues& v = record->mv;
    std::array<QByteArray, 4> keys, targets;
    // Keys and targets pair up by index: the key in entry 2 leads to the target in entry 2.
    for (size_t e = 0; e < 4; ++e) {
        keys[e] = CZNTControlDisplay::mfC_GetKeyText(v.keys[e]);
        targets[e] = CZNTControlDisplay::mfC_GetCDPText(v.targets[e]);
    }
    screen.mf_SetKeysAndTargets(keys, targets);
    // This window keeps the screen off the main sheet: the placement passes over its blocks when
    // it looks for a new seed.
    screen.mf_SetWndId(CFBDDoc::kDispManagerWndId);
    // Reduced to 0 or 1 because mf_RebuildControlDisplays tests for exactly 1 when it picks the
    // screen for row 0.
    screen.mb_ReadOutStart = v.firstScreen != 0 ? 1 : 0;
    screen.mi_StoredDPCount = v.displayCount;
    screen.mi_OwnCDP = int(mid.mui_DevNumber);
    screen.mb_TableSource = 0;
    // The display manager starts from the read-out table from now on.
    if (CZNTDoc* doc = screen.mfpC_GetDocument())
        doc->mfr_ProgramData().mb_ReadOutTableInUse = 1;
}

// A display block is free for screen `cdp` when no display block numbered
// `number` has that screen as its home.
bool CZNTPLCReader::mfb_IsDisplayFree(int number, int cdp) const
{
    // A display with home screen 2 is free for screen 4 but not for screen 2. A number without a
    // display block also counts as free.
    const CZNTFuncDisplay* d = displayItem(*mp_Doc, number);
    return !(d && int(d->mfui_GetCDPNum()) == cdp);
}

// Sets the home screen of the display blocks from the controller's lists. The blocks must already
// be in the document, and mf_RebuildControlDisplays relies on the homes set here.
void CZNTPLCReader::mf_InitializeDPForCDPs()
{
    for (const auto& e : mC_MidBlocks)
        if (const CMidFuncControlDisplay* record = screenRecord(e.value))
            for (const auto& [number, copy] : record->mv.displays) {
                // Number 0 ends a screen's list; entries after it are ignored.
                if (number == 0)
                    break;
                // An entry marked 1 leaves the home alone. If several screens list a display
                // without that mark, the last one in map order becomes its home.
                if (copy != 1)
                    if (CZNTFuncDisplay* d = displayItem(*mp_Doc, number)) {
                        d->mfui_SetCDPNum(record->mui_DevNumber);
                        d->mf_SetOwnerMark(12);
                    }
            }
}

// Fills the table in two passes: first from the home screens of the document's display blocks,
// then from the controller's lists, which replace the cells of the rows they match. Homes and
// start flags must therefore be set before.
void CZNTPLCReader::mf_RebuildControlDisplays()
{
    CZNTProgramData& data = mp_Doc->mfr_ProgramData();
    // Stands before the return for a program without screens, so that it takes effect there too.
    data.mf_ForgetReadOut();
    ZNTDispManagerTable& table = data.mC_ReadOutTable;
    std::vector<const CMidFuncControlDisplay*> records;
    for (const auto& e : mC_MidBlocks)
        if (const CMidFuncControlDisplay* record = screenRecord(e.value))
            records.push_back(record);
    if (records.empty())
        return;
    // The first screen takes row 0, the others follow in map order.
    std::vector<CZNTControlDisplay*> screens;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap())
        if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value))
            screens.push_back(cd);
    // The stable form keeps the map order of the rest: screens 4, 5, 6 with 5 as the start become
    // 5, 4, 6.
    std::stable_partition(screens.begin(), screens.end(), [](CZNTControlDisplay* cd) { return cd->mb_ReadOutStart == 1; });
    const int kRows = ZNTDispManagerTable::kUsedRows;
    // Screens beyond the usable rows get no row, and the row count below is capped the same way.
    for (size_t r = 0; r < screens.size() && r < size_t(kRows); ++r) {
        ZNTDispManagerRow& row = table.mC_Rows[r];
        const int cdp = int(screens[r]->mfui_GetDeviceNo());
        row.mi_Used = 1;
        row.mi_CDPNum = cdp;
        size_t cell = 0;
        for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
            auto* d = dynamic_cast<CZNTFuncDisplay*>(e.value);
            if (!d || !d->mfb_IsDisplayItem() || int(d->mfui_GetCDPNum()) != cdp || cell >= row.mC_Cells.size())
                continue;
            const int number = int(d->mfui_GetDeviceNo());
            row.mC_Cells[cell++] = {1, number, mfb_IsDisplayFree(number, cdp) ? 1 : 0};
        }
        if (screens[r]->mb_ReadOutStart == 1)
            screens[r]->mi_OwnCDP = cdp;
    }
    table.mi_RowCount = int(std::min<size_t>(screens.size(), kRows));
    // The controller's own lists of what each screen shows hold.
    for (const CMidFuncControlDisplay* record : records) {
        const int cdp = int(record->mui_DevNumber);
        auto row = std::find_if(table.mC_Rows.begin(), table.mC_Rows.begin() + kRows,
                                [cdp](const ZNTDispManagerRow& r) { return r.mi_Used == 1 && r.mi_CDPNum == cdp; });
        // A screen that got no row above has nowhere to put its list.
        if (row == table.mC_Rows.begin() + kRows)
            continue;
        const auto& listed = record->mv.displays;
        bool ended = false;
        for (size_t c = 0; c < 10; ++c) {
            // The first 0, or the end of the list, empties the remaining cells: 3, 7, 0, 9 gives
            // cells 3 and 7 and eight empty ones. This also wipes what the first pass put there.
            const int number = !ended && c < listed.size() ? listed[c].first : 0;
            ended = ended || number == 0;
            row->mC_Cells[c] = number ? ZNTDispManagerCell{1, number, mfb_IsDisplayFree(number, cdp) ? 1 : 0}
                                      : ZNTDispManagerCell();
        }
    }
    // Counted only now because the second pass may have changed the cells. A display listed on two
    // screens counts twice.
    int cells = 0;
    for (const ZNTDispManagerRow& row : table.mC_Rows)
        for (const ZNTDispManagerCell& c : row.mC_Cells)
            cells += c.mi_Used ? 1 : 0;
    table.mC_Settings[ZNTDispManagerTable::kDPCount] = cells;
    table.mf_SetEmpty(false);
    // The button on the main sheet shows that the program has screens.
    mp_Doc->mf_GetDispManagerTable().mf_SetEmpty(false);
    data.mb_ReadOutTableInUse = 1;
}

// The caller's array must hold eight entries; they are cleared first, so no mark survives from an
// earlier call.
void CZNTPLCReader::mf_MarkDisplayInputs(bool marked[8]) const
{
    for (int n = 0; n < 8; ++n)
        marked[n] = false;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        const auto* d = dynamic_cast<const CZNTFuncDisplay*>(e.value);
        if (!d || !d->mfb_IsDisplayItem() || d->mfi_GetConnectionType() != 2)
            continue;
        const _compareInput* word = d->mfs_GetWordInput();
        // The range check also protects the array: input 3 sets marked[2], while input 9 has no
        // entry.
        if (word->mi_SourceType == 'I' && word->mi_SourceNo >= 1 && word->mi_SourceNo <= 8)
            marked[word->mi_SourceNo - 1] = true;
    }
}
