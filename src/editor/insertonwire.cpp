// A block put into a wire: the wire ends on an input of the new block, and
// a new wire leads from the block's output to where the wire went before.
#include "editor/fbdview.h"

#include "editor/editstate.h"
#include "editor/wordwalk.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/grid.h"
#include "model/pin.h"
#include "platform/messageservice.h"

#include <algorithm>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

// First pin of the kind (bit or word) on the input or the output side.
int firstPinOf(const CZNTBlockItem* block, bool bit, bool input)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (const CZNTPin* pin = block->mfpC_GetPinObj(i);
            pin && pin->mfb_IsBitPin() == bit && pin->mfb_IsInputPin() == input)
            return i;
    return -1;
}

} // namespace

// Shows the message that refuses the armed kind in this wire and answers
// its id; 0 when the kind fits. A gain found only behind user functions is
// reported as an error.
unsigned CFBDView::mfui_WireInsertRefusal(CZNTConnect* wire, CZNTBlockItem* source, const CZNTBlockItem* target,
                                          bool bit) const
{
    auto refuse = [](unsigned id, MessageIcon icon = MessageIcon::None) {
        ShowMessage(id, icon, MessageButtons::Ok);
        return id;
    };
    if (mr_Edit.mfi_PaletteId() == 20311 && (!source || source->IsA() != TypeCode::Sig))
        return refuse(13146);
    if (target && target->IsA() == TypeCode::Gain)
        return refuse(13146);
    CZNTWordWalk walk(mp_Doc, false);
    const bool analogInput = mr_Edit.mfi_PaletteId() >= 20202 && mr_Edit.mfi_PaletteId() <= 20205;
    if (!analogInput && walk.mfb_WordNetReachesGain(wire->mfi_GetToId(), wire->mfi_GetToPinNum()))
        return refuse(13146, MessageIcon::Error);
    if (source && source->IsA() == TypeCode::RTC && mr_Edit.mfi_PaletteId() != 20314 && !bit)
        return refuse(13339);
    if (!bit && mr_Edit.mfi_PaletteId() != 20314 && !walk.mfb_IsNonRTCWordSource(source, wire->mfi_GetFromPinNum()))
        return refuse(13339);
    return 0;
}

void CFBDView::mf_InsertBlkItemonWire()
{
    if (!mb_InsertAtMenuPoint)
        mC_MenuPoint = mC_ClickPoint;
    QPoint p = mC_MenuPoint;
    if (!mb_ChangeFunction && mfb_OutsideFrameMargins(p)) {
        ShowMessage(13068, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    CFBDDoc* fbd = mfpC_FbdDoc();
    CZNTDrawObj* hit = mfpC_HitTest(p);
    if (!fbd || !hit || hit->IsA() != TypeCode::Connect)
        return;
    auto* wire = static_cast<CZNTConnect*>(hit);
    const CZNTConnect::End to = wire->mfC_GetTo();
    CZNTBlockItem* source = fbd->mfpC_GetBlockItem(wire->mfi_GetFromId());
    CZNTBlockItem* target = fbd->mfpC_GetBlockItem(to.blockId);
    const CZNTPin* sourcePin = source ? source->mfpC_GetPinObj(wire->mfi_GetFromPinNum()) : nullptr;
    const bool bit = !sourcePin || sourcePin->mfb_IsBitPin();

    // The word inputs behind the wire lose their source for the time being.
    std::vector<std::pair<int, int>> noted;
    if (CZNTPin* end = target ? target->mfpC_GetPinObj(to.pin) : nullptr;
        end && end->mfb_IsInputPin() && !end->mfb_IsBitPin() && !end->mfb_IsPinVacant())
        mf_TellWordInputs(wire, false, &noted);
    if (mfui_WireInsertRefusal(wire, source, target, bit)) {
        mf_TellNotedInputs(noted);
        return;
    }
    CZNTBlockItem* block = mfpC_NewBlockInWire(p, bit);
    const int outId = block ? fbd->mfi_CreateConnectObjsId() : -1;
    if (!block || outId == -1) {
        if (block) {
            fbd->mf_RemoveBlockItem(block->mfi_GetId());
            fbd->mf_DecrementId('B');
            delete block;
        }
        mf_TellNotedInputs(noted);
        return;
    }
    const unsigned letter = block->mfui_GetDeviceLetter(), number = block->mfui_GetDeviceNo();
    if (target)
        if (CZNTPin* end = target->mfpC_GetPinObj(to.pin))
            end->mf_ResetPinConnect(wire->mfi_GetId());
    wire->mf_SetToPin(letter, number, firstPinOf(block, bit, true));
    wire->mf_SetToPinId(block->mfi_GetId());

    DocRect rect = wire->mfC_GetRect();
    rect.left = p.x() + block->mfC_GetRect().Width();
    auto* out = new CZNTConnect(rect, fbd);
    out->mf_SetId(outId);
    out->mf_SetWndId(mi_CurWndId);
    out->mf_SetFromPin(letter, number, firstPinOf(block, bit, false));
    out->mf_SetFromPinId(block->mfi_GetId());
    out->mf_SetToPin(to.letter, to.number, to.pin);
    out->mf_SetToPinId(to.blockId);
    out->mf_SetWidth(bit ? 2 : 4);
    fbd->mf_AddConnectObj(outId, out);
    wire->mf_Redraw();
    out->mf_Redraw();

    fbd->UpdateAllViews();
    if (CZNTDoc* partner = fbd->mfpC_GetPartnerDoc())
        partner->UpdateAllViews();
    mfi_SelectObj(nullptr, false);
    fbd->mf_CopyCommentToUserFunc(wire, true);
    fbd->mf_CopyCommentToUserFunc(out, true);
    mf_TellWordInputsOfNewBlock(block);
    mf_TellNotedInputs(noted);
    fbd->SetModifiedFlag();
}

// The new block of the armed kind at `p` (on the grid), in the document;
// NULL after the message when it cannot be made or lacks pins of the
// wire's kind. The block number goes back then.
CZNTBlockItem* CFBDView::mfpC_NewBlockInWire(QPoint p, bool bit)
{
    const int number = mp_Doc->mfi_CreateBlockItemsId('B', 0, nullptr);
    if (number == -1)
        return nullptr;
    if (mfr_Grid().mb_GridChecked)
        mf_GridTopLeft(p);
    auto* block = dynamic_cast<CZNTBlockItem*>(mfpC_CreateBlockItem(p.x(), p.y(), 'B', unsigned(number), 0, 0, 0, 0, 0));
    if (!block) {
        mp_Doc->mf_DecrementId('B');
        ShowMessage(13161, MessageIcon::Error, MessageButtons::Ok);
        return nullptr;
    }
    block->mf_SetId(number);
    block->mf_ResetAllPinConnects();
    if (firstPinOf(block, bit, true) < 0 || firstPinOf(block, bit, false) < 0) {
        mp_Doc->mf_DecrementId('B');
        delete block;
        ShowMessage(13297, MessageIcon::None, MessageButtons::Ok);
        mp_Doc->UpdateAllViews();
        return nullptr;
    }
    if (!mp_Doc->mf_AddBlockItem(number, block)) {
        // The document has said why and given the number back.
        delete block;
        return nullptr;
    }
    return block;
}
