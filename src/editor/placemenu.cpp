// Function blocks and gates chosen from the Edit menu or the context menu:
// the command arms the block's palette id, and the block then goes to the
// menu point, into the wire there, in place of the selected block, or (with
// nothing selected) to the next click on the sheet.
#include "editor/fbdview.h"

#include "blocks/factory/blockfactory.h"
#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "editor/undobuffer.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "kinds/fbdorigin.h"
#include "model/grid.h"
#include "platform/messageservice.h"

#include <array>
#include <utility>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

// Menu command and the palette id it arms.
constexpr std::array<std::pair<int, int>, 40> kInsertCommands{{
    {33149, 20318}, {13031, 20305}, {61960, 20328}, {13026, 20300}, {33153, 20322}, {33217, 20331},
    {13034, 20309}, {13033, 20306}, {13028, 20302}, {33150, 20327}, {33151, 20326}, {13045, 20314},
    {33152, 20321}, {13032, 20308}, {13036, 20311}, {33166, 20324}, {13048, 20315}, {33154, 20320},
    {33155, 20303}, {61959, 20329}, {13030, 20304}, {33156, 20317}, {33141, 20325}, {13043, 20312},
    {13027, 20301}, {33157, 20323}, {33216, 20330}, {33165, 20316}, {33159, 20319}, {13035, 20310},
    {13264, 20307}, {13044, 20313}, {13037, 20400}, {13038, 20401}, {13040, 20403}, {13039, 20402},
    {13041, 20404}, {13042, 20405}, {33208, 20324}, {61600, 20324},
}};

} // namespace

int CZNTView::mfi_PaletteIdOfInsertCommand(int commandId)
{
    for (const auto& [command, palette] : kInsertCommands)
        if (command == commandId)
            return palette;
    return 0;
}

CZNTDrawObj* CZNTView::mfpC_CreateBlockItem(int x, int y, unsigned letter, unsigned number, int, int, int, int, int)
{
    CZNTDrawObj* obj = kal::factory::mfpC_CreatePaletteObject(mr_Edit.mfi_PaletteId(), QPoint(x, y), letter, number, mp_Doc);
    if (obj)
        obj->mf_SetWndId(mfi_GetCurWndId());
    return obj;
}

int CZNTView::mfi_PlacingAllowance(int paletteId)
{
    if (paletteId == 20300 || (paletteId >= 20400 && paletteId <= 20404))
        return 62;
    return paletteId == 20307 ? 74 : 50;
}

bool CZNTView::mfb_OutsideFrameMargins(QPoint p) const
{
    const DocRect f = mp_Doc ? mp_Doc->mfC_GetBaseRect(mfi_GetCurWndId()) : DocRect(0, 0, 0, 0);
    if (f.IsRectEmpty())
        return true;
    return p.y() > f.bottom - 1 - mfi_PlacingAllowance(mr_Edit.mfi_PaletteId()) || p.x() + 36 >= f.right - 15 ||
           p.x() < f.left + 41 || p.y() < f.top + 15;
}

void CZNTView::OnInsertFunction(int commandId)
{
    // A pressed palette button would otherwise place its own object at the
    // next click: its tool goes down before the command's kind is armed.
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_ReleasePaletteButtons();
    mr_Edit.mf_SetPaletteId(mfi_PaletteIdOfInsertCommand(commandId));
    if (mfb_IsPlaceAtOnce())
        PlacingBlockitem();
}

bool CZNTView::mfb_IsPlaceAtOnce()
{
    if (mb_InsertAtMenuPoint)
        return true;
    if (mC_SelectionList.empty()) {
        mf_SetCursor(ZNTCursor::Cross);
        mr_Edit.mf_SetTool(ZNTEditTool::Place);
        return false;
    }
    const unsigned first = mC_SelectionList.front()->IsA();
    if (first == TypeCode::Connect) {
        mf_SetCursor(ZNTCursor::Arrow);
        mb_InsertOnWire = 1;
        return true;
    }
    if (first == TypeCode::Comment) {
        mr_Edit.mf_SetTool(ZNTEditTool::Place);
        return false;
    }
    mf_SetCursor(ZNTCursor::Arrow);
    return true;
}

// On an FBD sheet the grid starts at its origin and a block keeps clear of
// the frame's top and bottom; the schematic's grid starts at its origin.
void CZNTView::mf_GridTopLeft(QPoint& p)
{
    const DocRect f = mp_Doc ? mp_Doc->mfC_GetBaseRect(mfi_GetCurWndId()) : DocRect(0, 0, 0, 0);
    if (f.IsRectEmpty())
        return;
    const int hs = mfr_Grid().mi_HorzSpace, vs = mfr_Grid().mi_VertSpace;
    if (mp_Doc->IsA() != TypeCode::FbdDoc) {
        if (hs > 0 && vs > 0 && p.x() > 0 && p.x() <= f.right - hs)
            p = QPoint(hs * int(double(p.x()) / hs + 0.5), vs * int(double(p.y()) / vs + 0.5));
        mC_MenuPoint = p;
        return;
    }
    const QPoint snapped = kal::editor::mfC_FbdSnapPoint(p, f, hs, vs);
    const int x = snapped.x() - kFbdOriginX;
    int y = snapped.y() - kFbdOriginY;
    if (y < 15)
        y += vs;
    else if (y > f.bottom - 15)
        y -= vs;
    p = QPoint(x + kFbdOriginX, y + kFbdOriginY);
    mC_MenuPoint = p;
}

// Ends a menu placing that made nothing.
void CZNTView::mf_EndMenuPlacing(bool keepMenuPoint)
{
    mf_SetCursor(ZNTCursor::Arrow);
    mr_Edit.mf_PutDownTool();
    mf_ReleaseCapture();
    if (!keepMenuPoint)
        mb_InsertAtMenuPoint = 0;
    if (mp_Doc)
        mp_Doc->mf_DisplayUsedMemory();
}

void CZNTView::PlacingBlockitem()
{
    if (!mp_Doc)
        return;
    if (CZNTFbdHost* host = mfpC_FbdHostOf(mp_Doc))
        host->mf_SetAskOnce(true);
    mf_StartUndoStep();
    if (mb_InsertOnWire && mp_Doc->IsA() == TypeCode::FbdDoc) {
        mf_InsertBlkItemonWire();
        mb_InsertOnWire = 0;
        mf_EndMenuPlacing(false);
        return;
    }
    QPoint p = mC_MenuPoint;
    if (mfr_Grid().mb_GridChecked)
        mf_GridTopLeft(p);
    CZNTBlockItem* old = nullptr;
    if (mb_ChangeFunction) {
        CZNTDrawObj* target = mb_InsertAtMenuPoint ? mfpC_HitTest(mC_MenuPoint)
                                                   : (mC_SelectionList.empty() ? nullptr : mC_SelectionList.front());
        old = dynamic_cast<CZNTBlockItem*>(target);
        if (!old || !IsFunctionBlock(old)) {
            // Only a function block can change its function.
            mf_EndMenuPlacing(false);
            return;
        }
    } else if (mfb_OutsideFrameMargins(p)) {
        ShowMessage(13068, MessageIcon::None, MessageButtons::Ok);
        mf_EndMenuPlacing(true);
        return;
    }
    const int number = old ? int(old->mfui_GetDeviceNo()) : mp_Doc->mfi_CreateBlockItemsId('B', 0, nullptr);
    if (number == -1) {
        mf_EndMenuPlacing(false);
        return;
    }
    auto* block = dynamic_cast<CZNTBlockItem*>(mfpC_CreateBlockItem(p.x(), p.y(), 'B', unsigned(number), 0, 0, 0, 0, 0));
    if (!block) {
        if (!old)
            mp_Doc->mf_DecrementId('B');
        ShowMessage(13161, MessageIcon::Error, MessageButtons::Ok);
        mf_EndMenuPlacing(false);
        return;
    }
    block->mf_SetId(old ? old->mfi_GetId() : number);
    if (old) {
        mf_ChangeFunction(block, old);
        return;
    }
    block->mf_ResetAllPinConnects();
    if (!mp_Doc->mf_AddBlockItem(block->mfi_GetId(), block)) {
        // The document has said why (controller memory) and let it go.
        delete block;
        mf_EndMenuPlacing(false);
        return;
    }
    mp_Doc->UpdateAllViews();
    mpC_UndoBuffer->mf_AddNewObject(block);
    mfi_SelectObj(nullptr, false);
    mb_InsertAtMenuPoint = 0;
    mp_Doc->SetModifiedFlag();
    mp_Doc->mf_DisplayUsedMemory();
}
