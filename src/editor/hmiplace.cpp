// Placing the armed palette item on the schematic: special outputs under
// their fixed ids, link and sensor-error signals after their dialogs, system
// signals and everything else under the next free number of their letter.
// An item whose icon would hang over the frame is refused at the press,
// before it is made or numbered. The press makes the item and shows it
// where it goes; the release puts it into the program. An analog signal
// cannot live here. Also the signals and comments
// pulled off the sheet, which leave the window as a drag, and the
// current-value command of the context menu.
#include "editor/hmiview.h"

#include "blocks/logic/paramedit.h"
#include "blocks/factory/blockfactory.h"
#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "editor/placingdialogs.h"
#include "editor/placingroom.h"
#include "editor/undobuffer.h"
#include "appstate/commandids.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/messages.h"

using kal::model::ShowError;
namespace cmd = kal::app::cmd;

namespace {

// The letter a palette id places on the schematic.
unsigned letterOf(int id)
{
    if ((id >= 20216 && id <= 20222) || (id >= 20232 && id <= 20241))
        return 'M';
    if (id >= 20224 && id <= 20231)
        return 'K';
    return 'B';
}

bool isSpecialOutput(int id)
{
    return id == 20113 || (id >= 20115 && id <= 20117);
}

} // namespace

// ---------------------------------------------------------------- press

void CHMIView::mf_PlacePress(unsigned flags, QPoint p)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const CZNTEditorHost* host = mfp_EditorHost();
    if (mr_Edit.mfi_PaletteId() == cmd::UserFuncPalette || (host && host->mfb_IsUserFuncPaletteShown()))
        return;
    mfi_SelectObj(nullptr, false);
    if (!hmi->mfpC_GetBaseRect()->mfC_GetRect().PtInRect(p)) {
        ShowError(13082);
        mf_EndPlacing();
        return;
    }
    // The placing's own refusals first, then the frame's room, before a
    // dialog asks for anything.
    const int id = mr_Edit.mfi_PaletteId();
    if (isSpecialOutput(id)) {
        const unsigned n = id == 20113 ? 1 : unsigned(id - 20113);
        if (hmi->mfpC_GetBlockItem(int(11200 + n))) {
            ShowError(61708);
            mf_EndPlacing();
            return;
        }
        if (!mfb_PlacingHasRoom(p))
            return;
        mfb_HoldPlacedItem(mfpC_MakePaletteItem(p, 'N', n), int(11200 + n), 0);
        return;
    }
    if (id == 20114 || id == 20223) {
        mf_PlaceLinkSignal(flags, p, id == 20114);
        return;
    }
    if (id == 20240) {
        if (!mfb_PlacingHasRoom(p))
            return;
        CZNTSensorErrorDlg dlg(hmi, this);
        if (dlg.exec() != QDialog::Accepted)
            return mf_EndPlacing();
        const int objId = hmi->mfi_PeekBlockItemsId('M');
        if (objId == -1)
            return mf_EndPlacing();
        auto* sig = mfpC_MakePaletteItem(p, 'M', unsigned(dlg.mfi_GetNumber()));
        if (sig)
            sig->mf_SetCommentInfo(dlg.mfC_GetComment(), dlg.mfb_ShowComment(), dlg.mfb_ShowSigNum(), 1);
        mfb_HoldPlacedItem(sig, objId, 'M');
        return;
    }
    const unsigned letter = letterOf(id);
    const int objId = hmi->mfi_PeekBlockItemsId(letter);
    if (objId == -1)
        return mf_EndPlacing();
    if (!mfb_PlacingHasRoom(p))
        return;
    mfb_HoldPlacedItem(mfpC_MakePaletteItem(p, letter, unsigned(objId)), objId, letter);
}

void CHMIView::mf_PlaceLinkSignal(unsigned, QPoint p, bool output)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    const int free = hmi->mfi_GetFreeLinkSigNum(output ? 1 : 0);
    if (free == -1)
        return mf_EndPlacing();
    if (!mfb_PlacingHasRoom(p))
        return;
    CZNTLinkIODlg dlg(output ? 1 : 0, free, hmi, this);
    if (dlg.exec() != QDialog::Accepted)
        return mf_EndPlacing();
    const int n = dlg.mfi_GetNumber();
    auto* sig = mfpC_MakePaletteItem(p, output ? 'A' : 'E', unsigned(n));
    if (sig)
        sig->mf_SetCommentInfo(dlg.mfC_GetComment(), dlg.mfb_ShowComment(), dlg.mfb_ShowSigNum(), 1);
    mfb_HoldPlacedItem(sig, (output ? 11400 : 10200) + n, 0);
}

CZNTBlockItem* CHMIView::mfpC_MakePaletteItem(QPoint p, unsigned letter, unsigned number)
{
    CZNTDrawObj* obj = kal::factory::mfpC_CreatePaletteObject(mr_Edit.mfi_PaletteId(), p, letter, number, mp_Doc);
    auto* item = dynamic_cast<CZNTBlockItem*>(obj);
    if (!item)
        delete obj;
    return item;
}

// The new item, numbered `id` (from `numberedBy`'s next number, when not
// 0), is held until the release puts it in; FALSE (the tool given up) when
// nothing was made.
bool CHMIView::mfb_HoldPlacedItem(CZNTBlockItem* item, int id, unsigned numberedBy)
{
    if (!item) {
        ShowError(13161);
        mf_EndPlacing();
        return false;
    }
    item->mf_SetId(id);
    item->mf_SetWndId(-1);
    return mfb_HoldPlaced(item, numberedBy, ZNTPlacingEnds::AtRelease);
}

// The item joins the schematic, taking the number its press showed, as one
// step, selected alone; FALSE (the tool given up) when the document
// refused it.
bool CHMIView::mfb_PutInPlaced(ZNTPlacing& placing)
{
    std::unique_ptr<CZNTBlockItem> made = std::move(placing.preview);
    viewport()->update();
    const ZNTNextIds before = mp_Doc->mfr_ProgramData().mfC_NextIds();
    if (!mfb_TakePlacedNumber(placing.numberedBy, *made)) {
        mf_EndPlacing();
        return false;
    }
    if (!mp_Doc->mf_AddBlockItem(made->mfi_GetId(), made.get())) {
        mp_Doc->mfr_ProgramData().mf_PutBackNextIds(before);
        mf_EndPlacing();
        return false;
    }
    CZNTBlockItem* item = made.release();
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(item);
    mfi_SelectObj(item, false);
    return true;
}

// A refused placing puts the tool down; the item stays armed until one is
// made.
void CHMIView::mf_EndPlacing()
{
    mr_Edit.mf_PutDownTool();
    mf_SetCursor(ZNTCursor::Arrow);
    mf_ReleaseCapture();
}

bool CHMIView::mfb_PlacingHasRoom(QPoint p)
{
    if (kal::editor::mfb_PaletteItemHasRoom(this, mp_Doc, -1, mr_Edit.mfi_PaletteId(), p))
        return true;
    mf_EndPlacing();
    return false;
}

// ---------------------------------------------------------------- release

void CHMIView::mf_PlaceRelease(unsigned flags, QPoint doc)
{
    ZNTPlacing* placing = mfp_InFlight<ZNTPlacing>();
    if (CZNTBlockItem* made = placing ? placing->preview.get() : nullptr) {
        if (made->IsA() == TypeCode::Sig && made->mfb_GetDeviceType() == 1) {
            // An analog signal cannot live on the schematic: refused, it
            // never joined the program, and the step before stays.
            ShowError(13139);
            placing->preview.reset();
            viewport()->update();
            return;
        }
        if (!mfb_PutInPlaced(*placing))
            return;
    }
    if (mC_SelectionList.empty())
        return;
    CZNTDrawObj* placed = mC_SelectionList.back();
    auto* item = dynamic_cast<CZNTBlockItem*>(placed);
    if (item)
        item->mf_EndPlacing(this, flags, doc);
    else
        placed->OnLButtonUp(this, flags, doc);
    mfi_SelectObj(nullptr, false);
    mp_Doc->SetModifiedFlag();
}

// ---------------------------------------------------------------- pulled off

bool CHMIView::mfb_PulledOut(const CZNTDrawObj* obj) const
{
    const bool comment = obj->IsA() == TypeCode::Comment;
    if (!comment && !dynamic_cast<const CZNTBlockItem*>(obj))
        return false;
    const DocRect base = mfpC_GetHmiDoc()->mfpC_GetBaseRect()->mfC_GetRect();
    const DocRect r = obj->mfC_GetRect().Normalized();
    if (r.right < base.left - 1 || r.bottom < base.top - 1)
        return true;
    const DocRect client = mfC_GetClientDocRect();
    return (r.top > base.bottom + 15 || r.left > base.right + 15) &&
           (r.top > client.bottom - 30 || r.left > client.right - 30);
}

// ---------------------------------------------------------------- current value

void CHMIView::OnChangeCurrentValue()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !mb_CurValAllowed || mfb_IsEditMode())
        return;
    auto* block = dynamic_cast<CZNTBlockItem*>(hmi->mfpC_HitTest(mC_MenuPoint));
    mf_RunGuarded({ZNTEditKind::Dialog, block ? int(block->IsA()) : 0},
                  [block] { kal::logic::ChangeCurrentValueCommand(block, false); });
}
