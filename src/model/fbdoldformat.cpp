// What the earlier file formats cannot hold, and the conversions that drop
// it before a program is written in one of them: sub-sheets and user
// functions, comments, second-series blocks and signals, the new special
// signals and the main sheet's slots beyond the smallest controller.
#include "model/fbddoc.h"

#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/iorect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/viewforget.h"
#include "model/viewservices.h"
#include "model/mapvalues.h"

#include <algorithm>
#include <array>


namespace {

bool isSeries2Signal(const QByteArray& icon)
{
    return icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC" || icon == "CONTROL DISPLAY"
        || icon == "DISPLAY MANAGER DISPLAY";
}

bool isNewSpecialSignal(const QByteArray& icon)
{
    static const std::array<const char*, 13> names{
        "INITIAL PULSE NORMAL OPEN", "INITIAL PULSE NORMAL CLOSE", "CD ON", "GSM NETWORK REGISTRATION",
        "REMOTE ACCESS", "DCF77 DECODING ACTIVE", "DCF77 DECODING SUCCESSFUL", "DCF77 DECODING UNSUCCESSFUL",
        "2DA POWER SUPPLY", "LCD LIGHT CONTROLLER", "AUTO LCD LIGHT NOT ALLOWED", "DISPLAY FB CONTROLLER",
        "ANALOG INPUT ERROR FLAG"};
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return icon == name; });
}

bool isSeries2Item(const CZNTBlockItem* item)
{
    const unsigned type = item->IsA();
    if (type == TypeCode::RTC)
        return item->mfi_GetNoOfPins() > 1; // only with its word output
    return IsSecondSeriesKind(int(type)) || isSeries2Signal(item->mfC_GetIconNameV());
}

template <class Pick>
bool anyItem(const CZNTDoc* doc, Pick pick)
{
    const CZNTBlockMap* items = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (!items)
        return false;
    for (CZNTBlockItem* item : valuesOf(*items))
        if (pick(item))
            return true;
    return false;
}

// Picked first, removed and deleted after the walk.
template <class Pick>
void removeItems(CZNTDoc* doc, Pick pick)
{
    if (!doc || !doc->mf_GetBlockItemsMap())
        return;
    std::vector<CZNTBlockItem*> doomed;
    for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap()))
        if (pick(item))
            doomed.push_back(item);
    for (CZNTBlockItem* item : doomed) {
        DeselectInAllViews(doc, item);
        doc->mf_RemoveBlockItem(item->mfi_GetId());
        delete item;
    }
}

void deleteComments(CZNTDoc* doc, kal::platform::WordObjectMap<CZNTComment>& comments)
{
    for (CZNTComment* comment : valuesOf(comments))
        DeselectInAllViews(doc, comment);
    comments.deleteAll();
}

// Saving in an earlier format also runs on the way out, where no guard
// watches.
void clearUndoAndRedraw(CZNTDoc* doc)
{
    if (!doc)
        return;
    for (CZNTViewServices* view : doc->mf_GetViews()) {
        view->mf_ClearUndoBuffer();
        view->mf_InvalidateAll();
    }
}

} // namespace

bool CFBDDoc::mfb_HasSubSheets() const
{
    int live = 0;
    for (CFBDWnd* sheet : valuesOf(m_FbdWnds))
        live += sheet->mfb_IsDeleted() ? 0 : 1;
    return live > 1;
}

bool CFBDDoc::mfb_HasCommentsOrTitle() const
{
    for (CFBDWnd* sheet : valuesOf(m_FbdWnds))
        if (!sheet->mfb_IsDeleted() && sheet->mf_GetCommentMap().GetCount() > 0)
            return true;
    if (const CFBDWnd* main = mfpC_GetFBDWindow(0))
        if (const CZNTFbdTitleRect* title = main->mfpC_GetTitleRect(); title && title->mfC_GetTitleInfo().mfi_GetModified())
            return true;
    const auto* hmi = dynamic_cast<const CHMIDoc*>(mfpC_GetPartnerDoc());
    return hmi && hmi->mf_GetCommentMap().GetCount() > 0;
}

bool CFBDDoc::mfb_HasSeries2Items() const
{
    return anyItem(this, isSeries2Item) || anyItem(mfpC_GetPartnerDoc(), isSeries2Item);
}

bool CFBDDoc::mfb_HasNewSpecialSignals() const
{
    auto special = [](const CZNTBlockItem* item) { return isNewSpecialSignal(item->mfC_GetIconNameV()); };
    return anyItem(this, special) || anyItem(mfpC_GetPartnerDoc(), special);
}

bool CFBDDoc::mfb_HasExpansionSignals() const
{
    return anyItem(this, [](const CZNTBlockItem* item) {
        const unsigned letter = item->mfui_GetDeviceLetter();
        return item->IsA() == TypeCode::Sig && (letter == 'J' || letter == 'P');
    });
}

bool CFBDDoc::mfb_HasSpecialSignalsOf12x8() const
{
    auto special = [](const CZNTBlockItem* item) {
        const int id = item->mfi_GetId();
        return (id >= 10201 && id <= 10204) || (id >= 11401 && id <= 11404)
            || (item->mfui_GetDeviceLetter() == 'M' && (item->mfui_GetDeviceNo() == 6 || item->mfui_GetDeviceNo() == 7));
    };
    return anyItem(this, special) || anyItem(mfpC_GetPartnerDoc(), special);
}

void CFBDDoc::mf_RemoveComments()
{
    // Only the main sheet's comments go; a sub-sheet keeps its own.
    if (CFBDWnd* main = mfpC_GetFBDWindow(0))
        deleteComments(this, main->mf_GetCommentMap());
    if (auto* hmi = dynamic_cast<CHMIDoc*>(mfpC_GetPartnerDoc()))
        deleteComments(hmi, hmi->mf_GetCommentMap());
    SetModifiedFlag();
    clearUndoAndRedraw(this);
    clearUndoAndRedraw(mfpC_GetPartnerDoc());
}

void CFBDDoc::mf_RemoveUserFuncBlocks()
{
    // Picked first, removed after the walk.
    std::vector<CZNTBlockItem*> doomed;
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        if (block->IsA() == TypeCode::UserFunc)
            doomed.push_back(block);
    for (CZNTBlockItem* block : doomed) {
        if (CFBDWnd* sheet = mfpC_GetFBDWindow(block->mfi_GetId() - 9899)) {
            sheet->mf_CloseFbdFrames(true);
            sheet->mf_SetDeleted(true);
        }
        mf_DeleteBlockWithWires(block);
    }
    SetModifiedFlag();
    clearUndoAndRedraw(this);
}

void CFBDDoc::mf_RemoveSeries2Items(int fromSeries)
{
    mf_DeleteRK1Blocks();
    // Blocks that stay but change between the series (the time switch's
    // word output) adapt; the schematic's copies go with their kind.
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        block->mf_ChangeSeries(fromSeries, 0);
    removeItems(mfpC_GetPartnerDoc(),
                [](const CZNTBlockItem* item) { return isSeries2Item(item) || item->IsA() == TypeCode::RTC; });
    mC_DispManager.mf_ClearDisplayManagerTable();
    // The table of a controller read-out goes with the screens.
    mfr_ProgramData().mf_ForgetReadOut();
    SetModifiedFlag();
    clearUndoAndRedraw(this);
    clearUndoAndRedraw(mfpC_GetPartnerDoc());
}

void CFBDDoc::mf_RemoveNewSpecialSignals()
{
    std::vector<CZNTBlockItem*> doomed;
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        if (isNewSpecialSignal(block->mfC_GetIconNameV()))
            doomed.push_back(block);
    for (CZNTBlockItem* block : doomed)
        mf_DeleteBlockWithWires(block);
    removeItems(mfpC_GetPartnerDoc(), [](const CZNTBlockItem* item) { return isNewSpecialSignal(item->mfC_GetIconNameV()); });
    SetModifiedFlag();
    clearUndoAndRedraw(this);
    clearUndoAndRedraw(mfpC_GetPartnerDoc());
}

bool CFBDDoc::mfb_ConfirmIoToType0()
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(0);
    int io[4] = {};
    mf_CalculateIO(0, io[0], io[1], io[2], io[3]);
    return sheet && mfb_ConfirmTypeChange(sheet, io);
}

// A sheet re-laid for fewer slots looks as a new one of its type: the frame
// ends under its slots, or under the lowest object it holds when that is
// lower, with the slots packed up as a shortened frame packs them, and the
// view shows it from the top.
void CFBDDoc::mf_FitMainSheetToItsSlots(CFBDWnd* sheet)
{
    CZNTFbdBaseRect* frame = sheet->mfpC_GetBaseRect();
    if (!frame)
        return;
    int inputs = 0, outputs = 0, right = CZNTFbdBaseRect::kMinRight;
    sheet->mf_GetIoCounts(inputs, outputs);
    constexpr int pitch = CZNTFbdIoRect::kSize + CZNTFbdIoRect::kGap;
    int bottom = std::max(CFBDWnd::kStandardFrame.bottom, inputs * pitch + CZNTFbdBaseRect::kPackedFirstTop);
    frame->mf_GetMinFrameSize(bottom, right);
    CZNTViewServices* view = sheet->mfpC_GetView();
    const DocRect rect = frame->mfC_GetRect();
    if (bottom < rect.bottom)
        frame->mf_MoveHandleTo(6, QPoint(rect.right, bottom), view);
    if (view) {
        view->mf_SetScrollPos(QPoint(0, 0));
        view->mf_InvalidateAll();
    }
}

void CFBDDoc::mf_ConvertIoToType0()
{
    CFBDWnd* sheet = mfpC_GetFBDWindow(0);
    if (!sheet)
        return;
    int oldIo[4] = {}, newIo[4] = {};
    mf_CalculateIO(int(mui_TargetPLC), oldIo[0], oldIo[1], oldIo[2], oldIo[3]);
    mf_CalculateIO(0, newIo[0], newIo[1], newIo[2], newIo[3]);
    mf_ReshapeMainSheet(sheet, oldIo, newIo);
    mf_FitMainSheetToItsSlots(sheet);
    // The program is now one for the smallest controller, for the file
    // being written and for everything that reads the type afterwards.
    mf_SetTargetPLC(0);
    SetModifiedFlag();
    clearUndoAndRedraw(this);
    clearUndoAndRedraw(mfpC_GetPartnerDoc());
}

// A save empties the stores (every sheet's view is one of the document's)
// also when it changes nothing, and also on the way out, where no guard
// watches.
void CFBDDoc::mf_PrepareIdsForOldFormat()
{
    for (CZNTDoc* doc : {static_cast<CZNTDoc*>(this), mfpC_GetPartnerDoc()})
        if (doc)
            for (CZNTViewServices* view : doc->mf_GetViews())
                view->mf_ClearUndoBuffer();
    if (mi_SaveFormat != 2 && mi_SaveFormat != 3)
        return;
    auto above64 = [](const CZNTBlockItem* item) { return item->mfui_GetDeviceNo() > 64 && item->mfui_GetDeviceLetter() == 'B'; };
    if (!anyItem(this, above64) && !anyItem(mfpC_GetPartnerDoc(), above64))
        return;
    mf_RenumberBlocks(200);
    mf_RenumberConnectObjs();
    mf_UpdateReNumBlk();
    SetModifiedFlag();
}
