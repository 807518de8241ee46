// Small helpers of copy and paste in the FBD view: the order of the objects
// read, the wires that travel with a copy, the extents that place the
// pasted group and the shift that puts it below the diagram.
#include "editor/fbdview.h"

#include "editor/pastecommon.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/slotletter.h"

#include <algorithm>
#include <climits>

using kal::editor::MoveObjectBy;
using kal::model::isInputLetter;
using kal::model::isOutputLetter;

// Set during static initialisation, before main; the pid and clock calls behind it need no
// application object.
quint32 CFBDView::mui_OwnThreadId = kal::editor::mfui_InstanceId();

// Slots come first, then comments, then blocks, each group by rising id: blocks 9 and 4, comment 7
// and slot 2 are appended as 2, 7, 4, 9. Objects of other kinds are not added to the selection.
void CFBDView::mf_SortPastedObjects(const std::vector<CZNTDrawObj*>& list)
{
    std::vector<CZNTDrawObj*> slots, comments, blocks;
    for (CZNTDrawObj* obj : list) {
        if (obj->IsA() == TypeCode::FbdIoRect)
            slots.push_back(obj);
        else if (obj->IsA() == TypeCode::Comment)
            comments.push_back(obj);
        else if (dynamic_cast<CZNTBlockItem*>(obj))
            blocks.push_back(obj);
    }
    // Appended after what the selection holds: emptying it first is the
    // caller's to decide.
    const auto byId = [](const CZNTDrawObj* a, const CZNTDrawObj* b) { return a->mfi_GetId() < b->mfi_GetId(); };
    for (auto* group : {&slots, &comments, &blocks}) {
        std::stable_sort(group->begin(), group->end(), byId);
        mC_SelectionList.insert(mC_SelectionList.end(), group->begin(), group->end());
    }
}

// Keeps just the wires whose two ends are both selected; a wire leading out of the selection stays
// behind. Such a wire is met from each of its ends, so the list is searched before adding it.
void CFBDView::mf_CollectPasteWires()
{
    mC_PasteWires.clear();
    for (CZNTDrawObj* obj : mC_SelectionList) {
        auto* block = dynamic_cast<CZNTBlockItem*>(obj);
        if (!block)
            continue;
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            if (!pin || pin->mfb_IsPinVacant())
                continue;
            CZNTBlockItem* far = block->mfpC_GetConnectBlk(i);
            CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
            if (far && wire && IsSelected(far) &&
                std::find(mC_PasteWires.begin(), mC_PasteWires.end(), wire) == mC_PasteWires.end())
                mC_PasteWires.push_back(wire);
        }
    }
}

// Here one moved end is enough, unlike in mf_CollectPasteWires. The same member list serves as
// scratch space and is left empty, so wires collected earlier for a paste are lost and must be
// collected again afterwards. Gathering first and drawing later redraws a wire between two moved
// blocks once.
void CFBDView::mf_RedrawSelectionWires(const std::function<bool(const CZNTDrawObj*)>& moved)
{
    mC_PasteWires.clear();
    for (CZNTDrawObj* obj : mC_SelectionList)
        if (auto* block = dynamic_cast<CZNTBlockItem*>(obj); block && moved(block))
            for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
                CZNTPin* pin = block->mfpC_GetPinObj(i);
                CZNTConnect* wire = pin && !pin->mfb_IsPinVacant() ? mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId())
                                                                    : nullptr;
                if (wire && std::find(mC_PasteWires.begin(), mC_PasteWires.end(), wire) == mC_PasteWires.end())
                    mC_PasteWires.push_back(wire);
            }
    for (CZNTConnect* wire : mC_PasteWires)
        wire->mf_Redraw();
    mC_PasteWires.clear();
}

int CFBDView::mfi_GetSelectionTop() const
{
    if (mC_SelectionList.empty())
        return 0;
    int top = INT_MAX;
    for (const CZNTDrawObj* obj : mC_SelectionList)
        top = std::min(top, obj->mfC_GetRect().top);
    return top;
}

// Considers only selected blocks whose device letter equals mi_PasteIoKind. The result is -1 when
// there is none, which mf_MoveSelectionToPastePoint takes as "use the top of the whole selection".
int CFBDView::mfi_GetSelectionTopOfKind() const
{
    int top = -1;
    for (const CZNTDrawObj* obj : mC_SelectionList)
        if (auto* block = dynamic_cast<const CZNTBlockItem*>(obj))
            if (int(block->mfui_GetDeviceLetter()) == mi_PasteIoKind && (top == -1 || block->mfC_GetRect().top < top))
                top = block->mfC_GetRect().top;
    return top;
}

// Looks at the current sheet only, leaving out vacant signals and sub-FBD pins. With nothing found
// the bottom stays 0 and 70 is returned, so callers get a usable starting height on an empty
// sheet.
int CFBDView::mfi_GetBlocksBottom() const
{
    int bottom = 0;
    if (CZNTBlockMap* blocks = mp_Doc->mf_GetBlockItemsMap())
        for (const auto& e : *blocks)
            if (e.value && e.value->mfi_GetWndId() == mi_CurWndId && !e.value->mfb_IsVacantSig() &&
                !e.value->mfb_IsSubFbdIoPin())
                bottom = std::max(bottom, e.value->mfC_GetRect().bottom);
    return bottom ? bottom : 70;
}

int CFBDView::mfi_GetSheetBottom() const
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!sheet || sheet->mf_GetCommentMap().GetCount() == 0)
        return 70;
    int bottom = mfi_GetBlocksBottom();
    for (const auto& e : sheet->mf_GetCommentMap())
        if (e.value)
            bottom = std::max(bottom, e.value->mfC_GetRect().bottom);
    return bottom ? bottom : 70;
}

// One shift is worked out for the whole group, so the objects keep their places relative to each
// other. With the action point at (200, 150) and the selection's left at 50 and top at 40, dx is
// 135 and dy is 95, which puts the corner at (185, 135), 15 units up and left of the point. For a
// paste into a slot, the given top replaces the selection's, so that the signal and not some
// higher object meets the point.
void CFBDView::mf_MoveSelectionToPastePoint(int top, bool intoSlot)
{
    if (mC_SelectionList.empty())
        return;
    int left = INT_MAX;
    for (const CZNTDrawObj* obj : mC_SelectionList)
        left = std::min(left, obj->mfC_GetRect().left);
    const int dx = mC_ActionPoint.x() - left - 15;
    const int dy = (mC_ActionPoint.y() - 15) - (intoSlot && top != -1 ? top : mfi_GetSelectionTop());
    for (CZNTDrawObj* obj : mC_SelectionList)
        MoveObjectBy(obj, dx, dy);
}

// Moves one object by a rule that depends on its kind: comments go down and may widen the frame,
// input and output signals mainly step sideways, and other objects go straight down.
void CFBDView::mf_ShiftPastedObject(CZNTDrawObj* obj, int d)
{
    const bool grid = mfr_Grid().mb_GridChecked != 0;
    // At least 1, because the spacing is used as a divisor below.
    const int v = std::max(1, mfr_Grid().mi_VertSpace);
    if (obj->IsA() == TypeCode::Comment) {
        if (d == 0)
            d = 70;
        // A distance off the grid goes one step further than for blocks: with a spacing of 20, a d
        // of 70 becomes 20 * (3 + 2) = 100, where a block would move 80. A distance already on the
        // grid is kept.
        if (grid && d % v != 0)
            d = v * (d / v + 2);
        MoveObjectBy(obj, 0, d);
        if (CFBDWnd* sheet = mfpC_GetCurFbdWnd())
            if (CZNTDrawObj* frame = sheet->mfpC_GetBaseRect()) {
                const DocRect f = frame->mfC_GetRect(), r = obj->mfC_GetRect();
                // The frame only grows: each side is passed as the larger of its present limit and
                // the comment's edge, so a comment that is too wide leaves the bottom limit as it
                // is.
                if (r.right > f.right - 1 || r.bottom > f.bottom - 1)
                    sheet->mf_EnlargeBaseRect(std::max(f.right - 1, r.right), std::max(f.bottom - 1, r.bottom));
            }
        return;
    }
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    const unsigned letter = block ? block->mfui_GetDeviceLetter() : 0;
    if (isInputLetter(letter) || isOutputLetter(letter)) {
        // Inputs step 30 to the right and outputs 20 to the left. They move vertically only when
        // pasting at an offset, and the grid rounding below is not applied to them.
        MoveObjectBy(obj, isInputLetter(letter) ? 30 : -20, mb_PasteAtOffset ? d - 20 : 0);
        return;
    }
    if (grid && d % v != 0)
        d = v * (d / v + 1);
    MoveObjectBy(obj, 0, d);
}

// Turns a one-pin input signal into one with two pins: a new input pin in front and the old pin
// behind it. Anything else, including a signal that already has two pins, is left alone.
void CFBDView::mf_MakeFreeSignalPins(CZNTBlockItem* sig)
{
    auto* input = dynamic_cast<CZNTSig*>(sig);
    if (!input || !input->mfb_IsInputSignal() || sig->mfi_GetNoOfPins() != 1 || !sig->mfpC_GetPinObj(0))
        return;
    CZNTPin* kept = sig->mfpC_GetPinArray().takeFirst();
    // The old pin is set up again with 1, its new index in the array, while its position, side and
    // type are kept.
    kept->mf_SetPinInfo(1, kept->mfC_GetPosition().x(), kept->mfC_GetPosition().y(), kept->mfi_GetSide(),
                        kept->mfi_GetPinType());
    auto* in = new CZNTPin(sig->mfpC_GetDocument());
    in->mf_SetPinInfo(0, 0, 12, 0, PIN_BIT_IN);
    sig->mfpC_GetPinArray() = {in, kept};
}

bool CFBDView::mfb_CheckPartnerConflict(CZNTBlockItem* obj) const
{
    return kal::editor::mfb_CheckPartnerItem(mp_Doc, obj);
}

// The user functions read by a paste. When ids ran out while their sheets
// were read, a function would stay half filled: every one of them goes
// again with its sheet, and the undo store keeps what stayed. Otherwise the
// new sheets get their windows. TRUE when a user function stayed.
bool CFBDView::mfb_SettlePastedUserFuncs()
{
    auto* fbd = mfpC_FbdDoc();
    CZNTBlockMap& read = fbd->mf_GetPastedUserFuncs();
    std::vector<int> ids;
    for (const auto& e : read)
        ids.push_back(int(e.key));
    // Only the ids are used: a function rejected earlier is freed already.
    read.RemoveAll();
    if (!ids.empty() && fbd->mb_IdError) {
        // A copy taken before the removals below, so it still lists everything the paste had
        // recorded; the store is then rebuilt from those entries that are still present.
        const std::vector<CZNTUndoRecord> added = mpC_UndoBuffer->mfC_Records();
        for (int id : ids) {
            CZNTBlockItem* uf = fbd->mfpC_GetBlockItem(id);
            if (!uf || uf->IsA() != TypeCode::UserFunc)
                continue; // went with the sheet of another one
            // Without the paste flag the wires at its pins go with it.
            fbd->mb_Pasting = 0;
            uf->mf_DeletePins();
            fbd->mb_Pasting = 1;
            fbd->mf_RemoveBlockItem(id);
            // The selection and the paste map both hold bare pointers, so the function is taken
            // out of each before it is deleted. The check on the selection further down would
            // otherwise read freed memory.
            mf_DeselectObj(uf);
            mC_PasteMap.removeIf([uf](const auto& entry) { return entry.value() == uf; });
            delete uf;
        }
        mpC_UndoBuffer->mf_RecordStillPresent(fbd, added, mi_CurWndId);
    }
    // Asked of the selection after the removals, so a function that was rejected no longer counts,
    // and frames are made only when one is left.
    const bool stayed = std::any_of(mC_SelectionList.begin(), mC_SelectionList.end(),
                                    [](const CZNTDrawObj* o) { return o->IsA() == TypeCode::UserFunc; });
    if (stayed)
        fbd->mf_CreateFramesAfterPaste();
    return stayed;
}
