/*
 * Keeps one sheet of a function block diagram: its frame, title block, slot columns, comments and
 * window state. Blocks and wires stay in the document's maps and belong to a sheet by its id, yet
 * they are deleted with it. Slots are reachable by id through mC_IoRects and by position through
 * mC_PinOrder, which holds all inputs, then all outputs, then the expansion slots. The bit, word
 * and expansion counts must agree with both, so base slots are laid or removed first and expansion
 * slots are laid after them. User-function blocks lead to further sheets, which the counting and
 * closing methods follow recursively.
 */
#include "model/fbdwnd.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/draworder.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdtitlerect.h"
#include "model/iorect.h"
#include "model/mapvalues.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/slotletter.h"
#include "model/viewforget.h"
#include "model/viewservices.h"
#include "platform/strings.h"

#include <utility>
#include <vector>

using kal::platform::Archive;
using kal::model::isSlotLetter;

KAL_IMPLEMENT_SERIAL(CFBDWnd, kal::platform::Object, 0)

namespace {

// The distance from one slot's bottom edge to the next one's, used to work out how far the frame
// must reach before the slots themselves exist.
constexpr int kPitch = CZNTFbdIoRect::kSize + CZNTFbdIoRect::kGap; // 54

// The result is a separate list, so callers may delete, renumber or move items to another sheet
// while walking it. Without a document or an item map it is empty, so a caller that gets an item
// may rely on both.
std::vector<CZNTBlockItem*> itemsOfSheet(const CZNTDoc* doc, int wndId)
{
    std::vector<CZNTBlockItem*> out;
    if (!doc || !doc->mf_GetBlockItemsMap())
        return out;
    for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap()))
        if (item->mfi_GetWndId() == wndId)
            out.push_back(item);
    return out;
}

} // namespace

CFBDWnd::CFBDWnd() = default;

CFBDWnd::CFBDWnd(CZNTDoc* doc, int wndId, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs, int expansionInputs,
                 int expansionOutputs)
    : mp_Doc(doc), mi_WndId(wndId)
{
    // The frame comes first because the slots take their horizontal position from it, and the
    // expansion slots come last because their numbers and pin order continue after the base slots.
    mf_InitFrameAndTitle();
    // mf_AddIoRects takes both bit counts before both word counts, unlike this constructor, so the
    // arguments are swapped here on purpose.
    mf_AddIoRects(bitInputs, bitOutputs, wordInputs, wordOutputs);
    mf_CreateExpansionIoRects(expansionInputs, expansionOutputs);
    mi_SlotsRead = 0;
    mb_SpecialRemoval = 0;
}

// Builds the frame and the title block before any slot is laid. A sub-sheet copies its fill colour
// from sheet 0, and keeps the frame's own default when there is no host or sheet 0 has no frame
// yet.
void CFBDWnd::mf_InitFrameAndTitle()
{
    mp_BaseRect = new CZNTFbdBaseRect(kStandardFrame, mp_Doc);
    mp_BaseRect->mf_SetWndId(mi_WndId);
    if (mi_WndId != 0)
        if (CZNTFbdHost* host = mfpC_Host())
            if (CFBDWnd* main = host->mfpC_GetFbdWnd(0); main && main != this && main->mp_BaseRect)
                mp_BaseRect->mf_SetFillColor(main->mp_BaseRect->mfui_GetFillColor());
    const int top = kStandardFrame.top;
    const int right = mp_Doc && mp_Doc->mfi_Series() == 1 ? 362 : 442;
    // The block is 30 high and ends 3 above the frame: with a frame top of 100 it spans 67 to 97.
    mp_TitleRect = new CZNTFbdTitleRect(DocRect(42, top - 33, right, top - 3), mp_Doc);
    mp_TitleRect->mf_SetWndId(mi_WndId);
}

CFBDWnd::~CFBDWnd()
{
    // The window is told first, while the sheet is still whole; after that both pointers are
    // cleared, so nothing below reaches a view through them.
    if (mp_Frame)
        mp_Frame->mf_SheetDeleted();
    mp_View = nullptr;
    mp_Frame = nullptr;
    delete mp_BaseRect;
    delete mp_TitleRect;
    mp_BaseRect = nullptr;
    mp_TitleRect = nullptr;
    if (CZNTFbdHost* host = mfpC_Host())
        for (CZNTConnect* wire : host->mf_GetConnectObjs())
            if (wire->mfi_GetWndId() == mi_WndId)
                mfp_TakeOutWire(host, wire); // the wire goes with its sheet
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        delete slot;
    mC_IoRects.RemoveAll();
    mC_PinOrder.clear();
    mC_Comments.deleteAll();
    // A user-function block deletes its own sub-sheet, which takes that
    // sheet's blocks out of the document's map but never one of this sheet.
    std::vector<std::pair<int, CZNTBlockItem*>> items;
    // The id is stored beside the pointer because deleting one item may delete others in this
    // list. An id can then still be looked up where the pointer may no longer be followed.
    for (CZNTBlockItem* item : itemsOfSheet(mp_Doc, mi_WndId))
        items.emplace_back(item->mfi_GetId(), item);
    for (const auto& [id, item] : items) {
        // Only the pointer's value is compared here; the item is touched only once the map
        // confirms that it still holds it under that id.
        if (mp_Doc->mf_GetBlockItemsMap()->Lookup(quint16(id)) != item)
            continue; // gone with another block (a damaged file can nest sheets oddly)
        mp_Doc->mf_RemoveBlockItem(id);
        delete item;
    }
    // The own maps only index the document's objects of this sheet.
    mC_OwnBlocks.RemoveAll();
    mC_OwnWires.RemoveAll();
}

CZNTFbdHost* CFBDWnd::mfpC_Host() const { return mfpC_FbdHostOf(mp_Doc); }

// ---- bookkeeping

void CFBDWnd::mf_GetIoCounts(int& inputs, int& outputs) const
{
    // Expansion slots are not part of these totals. Their numbers start right after them, so with
    // 12 inputs the first 'J' slot is number 13.
    inputs = mi_BitInputs + mi_WordInputs;
    outputs = mi_BitOutputs + mi_WordOutputs;
}

// Gives the id a slot has on a sheet, with -1 standing for this sheet. On the main sheet the
// document decides, and the fixed bases serve only without one. Sub-sheets get blocks of 30 ids
// per side: I3 on sheet 2 is 3 + 60 + 39970 = 40033 and O3 is 50033. Sheet 1 therefore ends at I30
// = 40030 and sheet 2 starts at 40031, so a number above 30 would run into the next sheet's ids.
int CFBDWnd::mfi_GetIoRectId(unsigned letter, int number, int wndId) const
{
    const int sheet = wndId == -1 ? mi_WndId : wndId;
    if (sheet == 0)
        return mp_Doc ? mp_Doc->mfi_CreateBlockItemsId(letter, unsigned(number))
                      : number + (letter == 'I' || letter == 'J' ? 10000 : 11000);
    return number + 30 * sheet + (letter == 'I' ? 39970 : 49970);
}

CZNTFbdIoRect* CFBDWnd::mfpC_GetIoRect(unsigned letter, int number) const
{
    if (!isSlotLetter(letter))
        return nullptr;
    CZNTFbdIoRect* found = nullptr;
    for (auto it = mC_IoRects.begin(); it != mC_IoRects.end(); ++it)
        if (it->value->mfui_GetLetter() == letter && int(it->value->mfui_GetNumber()) == number)
            found = it->value;
    // The real number has precedence; only a miss with an expansion letter and a number from 1 to
    // 4 goes on.
    if (found || (letter != 'J' && letter != 'P') || number < 1 || number > 4)
        return found;
    // Expansion slots are also known by 1..4.
    int inputs = 0, outputs = 0;
    mf_GetIoCounts(inputs, outputs);
    const int total = letter == 'J' ? inputs : outputs;
    // With 12 inputs, J1 is looked up again as J13. The recursion ends because the total is at
    // least 1, so the number grows with each call until it passes 4.
    return total > 0 ? mfpC_GetIoRect(letter, number + total) : nullptr;
}

CZNTFbdIoRect* CFBDWnd::mfpC_GetIoRectById(int id) const
{
    // The map's keys have 16 bits, so a larger id must be turned away before the cast: 65537 would
    // otherwise find the slot with id 1.
    return (id < 0 || id > 0xFFFF) ? nullptr : mC_IoRects.Lookup(quint16(id));
}

void CFBDWnd::mf_AddIoRect(CZNTFbdIoRect* slot)
{
    if (slot)
        mC_IoRects.SetAt(quint16(slot->mfi_GetId()), slot);
}

void CFBDWnd::mf_RemoveIoRect(int id) { mC_IoRects.RemoveKey(quint16(id)); }

QList<CZNTFbdIoRect*> CFBDWnd::mf_GetIoRectList() const
{
    QList<CZNTFbdIoRect*> out;
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        out.append(slot);
    return out;
}

// Lists one side from top to bottom, the base slots before the expansion slots. A number without a
// slot is skipped, so the list can be shorter than the counts and an index in it need not match a
// slot number.
QList<CZNTFbdIoRect*> CFBDWnd::mf_GetColumn(bool inputs) const
{
    int in = 0, out = 0;
    mf_GetIoCounts(in, out);
    QList<CZNTFbdIoRect*> column;
    const unsigned main = inputs ? 'I' : 'O', expansion = inputs ? 'J' : 'P';
    const int total = inputs ? in : out, extra = inputs ? mi_ExpInputs : mi_ExpOutputs;
    for (int n = 1; n <= total; ++n)
        if (CZNTFbdIoRect* slot = mfpC_GetIoRect(main, n))
            column.append(slot);
    for (int k = 1; k <= extra; ++k)
        if (CZNTFbdIoRect* slot = mfpC_GetIoRect(expansion, total + k))
            column.append(slot);
    return column;
}

void CFBDWnd::mf_SetPinOrderId(int index, int id)
{
    if (index < 0)
        return;
    // Growing fills the positions in between with 0, which stands for a position not yet given to
    // a slot.
    if (index >= mC_PinOrder.size())
        mC_PinOrder.resize(index + 1);
    mC_PinOrder[index] = id;
}

int CFBDWnd::mfi_GetIoRectIdOfPin(int index) const
{
    // An index outside the list gives -1, but a position that is still blank gives 0, so callers
    // can meet both.
    return index >= 0 && index < mC_PinOrder.size() ? mC_PinOrder[index] : -1;
}

int CFBDWnd::mfi_GetPinIndexOfIoRect(int id) const { return int(mC_PinOrder.indexOf(id)); }

CZNTComment* CFBDWnd::mfpC_GetComment(int id) const
{
    return (id < 0 || id > 0xFFFF) ? nullptr : mC_Comments.Lookup(quint16(id));
}

// The key is the comment's own id: undo, delete and the file find a comment
// by its id, so one filed under another id would be lost to them.
void CFBDWnd::mf_AddComment(int id, CZNTComment* comment)
{
    comment->mf_SetId(id);
    mC_Comments.SetAt(quint16(id), comment);
}

void CFBDWnd::mf_RemoveComment(int id) { mC_Comments.RemoveKey(quint16(id)); }

unsigned CFBDWnd::mfui_GetBaseRectColor() const { return mp_BaseRect ? mp_BaseRect->mfui_GetFillColor() : 0x80FFFF; }

void CFBDWnd::mf_SetBaseRectColor(unsigned color)
{
    if (mp_BaseRect)
        mp_BaseRect->mf_SetFillColor(color);
    if (mp_Doc) {
        mp_Doc->SetModifiedFlag();
        mp_Doc->UpdateAllViews();
    }
}

// Looks at the 'I' or 'O' slots only, never at expansion slots. When that side has none, the
// answer is the bottom of the frame and not its top, which is why mf_AddIoRects starts a sheet
// without inputs from kFrameTop instead.
int CFBDWnd::mfi_GetLastIoRectBottom(int inputs) const
{
    const unsigned letter = inputs ? 'I' : 'O';
    int bottom = 0;
    bool any = false;
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        if (slot->mfui_GetLetter() == letter) {
            // The first slot's value is taken as it is, so the result does not depend on the
            // initial 0.
            bottom = any ? std::max(bottom, slot->mfC_GetRect().bottom) : slot->mfC_GetRect().bottom;
            any = true;
        }
    if (!any)
        return mp_BaseRect ? mp_BaseRect->mfC_GetRect().bottom : kStandardFrame.bottom;
    return bottom;
}

CZNTDrawObj* CFBDWnd::mfpC_HitTest(QPoint point) const
{
    // Three units of tolerance on each side, so that a thin wire can be hit without pointing at it
    // exactly.
    const DocRect probe(point.x() - 3, point.y() - 3, point.x() + 3, point.y() + 3);
    if (mp_TitleRect && mp_TitleRect->mfb_Intersects(probe))
        return mp_TitleRect;
    // Slots are tried before the document's items, so a point on a signal inside its slot yields
    // the slot.
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        if (slot->mfb_Intersects(probe))
            return slot;
    // Of objects of one kind lying over each other, the one drawn on top.
    auto topmost = [&probe, this](const auto& bottomFirst, bool anySheet) -> CZNTDrawObj* {
        // The drawing order runs from bottom to top, so it is walked backwards. Blocks and wires
        // come from maps shared by all sheets and need the sheet test; the comments are this
        // sheet's own and skip it.
        for (auto it = bottomFirst.rbegin(); it != bottomFirst.rend(); ++it)
            if ((anySheet || (*it)->mfi_GetWndId() == mi_WndId) && (*it)->mfb_Intersects(probe))
                return *it;
        return nullptr;
    };
    if (mp_Doc && mp_Doc->mf_GetBlockItemsMap())
        if (CZNTDrawObj* item = topmost(kal::model::DrawingOrder(*mp_Doc->mf_GetBlockItemsMap()), false))
            return item;
    if (CZNTFbdHost* host = mfpC_Host())
        if (CZNTDrawObj* wire = topmost(kal::model::DrawingOrder(host->mf_GetConnectObjs()), false))
            return wire;
    return topmost(kal::model::DrawingOrder(mC_Comments), true);
}

// Grows the frame to hold a point, leaving 30 beyond it: with the bottom at 500, a y of 520 moves
// it to 550, while a y of 500 changes nothing. The frame never shrinks here, and an unchanged
// rectangle is ignored by mf_SetBaseRect.
void CFBDWnd::mf_EnlargeBaseRect(int x, int y)
{
    if (!mp_BaseRect)
        return;
    DocRect r = mp_BaseRect->mfC_GetRect();
    if (y > r.bottom)
        r.bottom = y + 30;
    if (x > r.right)
        r.right = x + 30;
    mf_SetBaseRect(r);
}

void CFBDWnd::mf_SetBaseRect(const DocRect& r)
{
    if (!mp_BaseRect)
        return;
    const DocRect old = mp_BaseRect->mfC_GetRect();
    if (r == old)
        return;
    mp_BaseRect->mf_SetRect(r);
    // A frame of another size is a change of the program, whatever the
    // edit that asked for it goes on to do.
    if (mp_Doc)
        mp_Doc->SetModifiedFlag();
    // Only a moved right edge affects the slots and the title block, so a change in height alone
    // ends here. The old rectangle goes along because the frame already holds the new one.
    if (r.right == old.right)
        return;
    mp_BaseRect->mf_MoveIoRects(mp_View, old, 4);
    if (mp_TitleRect)
        mp_TitleRect->mf_AlignWithBaseRect(r);
}

// Returns the number of 'B' blocks on this sheet and on the sheets nested below it. User functions
// are not part of the result but are added to userFuncs, which is never reset here, so the
// outermost caller must set it to 0 first.
int CFBDWnd::mfi_GetNoOfBlocks(int& userFuncs) const
{
    int count = 0;
    CZNTFbdHost* host = mfpC_Host();
    for (CZNTBlockItem* item : itemsOfSheet(mp_Doc, mi_WndId)) {
        if (item->IsA() == TypeCode::UserFunc || item->IsA() == TypeCode::RegdUserFunc) {
            ++userFuncs;
            // A user function's block id and its sheet id differ by 9899, so block 9900 opens
            // sheet 1. The same offset is used wherever this code goes from a block to its sheet.
            const int sheet = item->mfi_GetId() - 9899;
            if (CFBDWnd* sub = host ? host->mfpC_GetFbdWnd(sheet) : nullptr; sub && sub != this)
                count += sub->mfi_GetNoOfBlocks(userFuncs);
        } else if (item->mfui_GetDeviceLetter() == 'B') {
            ++count;
        }
    }
    return count;
}

// ---- frame windows

QString CFBDWnd::mfC_GetSubSheetTitle(int wndId)
{
    // The sheet number is padded to two digits, so sheet 7 ends in "(F07)".
    return QStringLiteral("%1 (F%2)").arg(kal::platform::LoadString(13240)).arg(wndId, 2, 10, QLatin1Char('0'));
}

void CFBDWnd::mf_SaveFrameState()
{
    if (!mp_View || !mp_Frame)
        return;
    // The frame is read as it shows: a closed one is not shown for it, nor a
    // maximised or minimised one restored, so the others keep their states.
    mC_Placement = mp_Frame->mfC_GetPlacement();
    // The codes are 3 for hidden, 1 for minimised, 0 for maximised and 2 for normal, and
    // mf_RestoreFrameState reads the same ones. Visibility is tested first because a hidden window
    // can still count as minimised or maximised.
    if (!mp_Frame->mfb_IsVisible())
        mi_ShowState = 3;
    else if (mp_Frame->mfb_IsMinimized())
        mi_ShowState = 1;
    else if (mp_Frame->mfb_IsMaximized())
        mi_ShowState = 0;
    else
        mi_ShowState = 2;
    const QPoint scroll = mp_View->mfC_GetScrollPos();
    mi_ScrollX = scroll.x();
    mi_ScrollY = scroll.y();
}

void CFBDWnd::mf_RestoreFrameState()
{
    if (!mp_View || !mp_Frame)
        return;
    // A hidden or minimised window is not activated. A value outside the known codes is shown as a
    // normal window.
    switch (mi_ShowState) {
    case 3: mp_Frame->mf_Hide(); break;
    case 1: mp_Frame->mf_ShowMinimized(); break;
    case 0: mp_Frame->mf_ShowMaximized(); mp_Frame->mf_Activate(); break;
    default: mp_Frame->mf_ShowNormal(); mp_Frame->mf_Activate(); break;
    }
}

// Closes the windows of this sheet and of the user functions below it; the main sheet's own window
// stays open. With markDeleted the sheets are also flagged and recorded as hidden, otherwise each
// keeps the state its window had before closing. Sheets of registered user functions are not
// followed, unlike in mfi_GetNoOfBlocks.
void CFBDWnd::mf_CloseFbdFrames(bool markDeleted)
{
    CZNTFbdHost* host = mfpC_Host();
    if (mp_View && mp_Frame) {
        if (markDeleted) {
            mb_Deleted = 1;
            mi_ShowState = 3;
        }
        if (mp_Frame->mfb_IsVisible()) {
            // The state is read before the window closes, since a closed window can no longer tell
            // it, and is written back afterwards.
            int recorded = mi_ShowState;
            if (!markDeleted)
                recorded = mp_Frame->mfb_IsMaximized() ? 0 : mp_Frame->mfb_IsMinimized() ? 1 : 2;
            // The active sheet is remembered and set again, so closing a window does not leave
            // another sheet recorded as the active one.
            const int active = host ? host->mfi_GetActiveWndId() : 0;
            if (mi_WndId != 0)
                mp_Frame->mf_Close();
            if (host)
                host->mf_SetActiveWndId(active);
            if (!markDeleted)
                mi_ShowState = recorded;
        }
    }
    if (!host)
        return;
    for (CZNTBlockItem* item : itemsOfSheet(mp_Doc, mi_WndId))
        if (item->IsA() == TypeCode::UserFunc)
            if (CFBDWnd* sub = host->mfpC_GetFbdWnd(item->mfi_GetId() - 9899); sub && sub != this)
                sub->mf_CloseFbdFrames(markDeleted);
}

void CFBDWnd::mf_ResetDeletedFlag()
{
    // Only the flag is taken back: a sheet that mf_CloseFbdFrames marked keeps the recorded state
    // 3, so restoring its window state leaves it hidden.
    mb_Deleted = 0;
    CZNTFbdHost* host = mfpC_Host();
    if (!host)
        return;
    for (CZNTBlockItem* item : itemsOfSheet(mp_Doc, mi_WndId))
        if (item->IsA() == TypeCode::UserFunc)
            if (CFBDWnd* sub = host->mfpC_GetFbdWnd(item->mfi_GetId() - 9899); sub && sub != this)
                sub->mf_ResetDeletedFlag();
}

// Moves the sheet and everything on it to another sheet id. New slot ids are worked out first,
// then the objects are changed, and only then are the maps re-keyed, because removal needs the old
// keys. mi_WndId changes last, so until then the new id has to be passed along explicitly.
void CFBDWnd::mf_ChangeWndId(int newId)
{
    const int oldId = mi_WndId;
    if (mp_Frame) {
        mp_Frame->mf_SheetRenumbered(newId);
        mp_Frame->mf_SetTitle(mfC_GetSubSheetTitle(newId));
    }
    if (mp_BaseRect)
        mp_BaseRect->mf_SetWndId(newId);
    if (mp_TitleRect)
        mp_TitleRect->mf_SetWndId(newId);

    // Every slot takes its id on the new sheet; the items in the slots and
    // their wires follow.
    struct Rekey {
        CZNTFbdIoRect* slot;
        int oldId;
        int newId;
    };
    std::vector<Rekey> rekeyed;
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects)) {
        const int fresh = mfi_GetIoRectId(slot->mfui_GetLetter(), int(slot->mfui_GetNumber()), newId);
        rekeyed.push_back({slot, slot->mfi_GetId(), fresh});
        slot->mf_SetWndId(newId);
        slot->mf_SetId(fresh);
    }
    // An id that belongs to none of the slots comes back unchanged, which callers read as nothing
    // to do.
    auto freshId = [&rekeyed](int old) {
        for (const Rekey& r : rekeyed)
            if (r.oldId == old)
                return r.newId;
        return old;
    };
    std::vector<std::pair<int, CZNTBlockItem*>> movedItems;
    for (CZNTBlockItem* item : itemsOfSheet(mp_Doc, oldId)) {
        item->mf_SetWndId(newId);
        const unsigned letter = item->mfui_GetDeviceLetter();
        // Only signals in 'I' and 'O' slots share their slot's id and must follow it. Blocks and
        // other items just change sheets and keep their ids and wires.
        if (item->IsA() != TypeCode::Sig || (letter != 'I' && letter != 'O'))
            continue;
        const int old = item->mfi_GetId();
        const int fresh = freshId(old);
        if (fresh == old)
            continue;
        item->mf_SetId(fresh);
        movedItems.emplace_back(old, item);
        for (int i = 0; i < item->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = item->mfpC_GetPinObj(i);
            CZNTConnect* wire = pin && mp_Doc ? mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr;
            if (!wire)
                continue;
            // A wire ends at an input pin and starts at an output pin, so the pin's direction
            // tells which end gets the new id. Letter and number are passed back unchanged.
            if (pin->mfb_IsInputPin())
                wire->mf_ChangeDeviceInfo(true, wire->mfC_GetTo().letter, wire->mfC_GetTo().number, fresh);
            else
                wire->mf_ChangeDeviceInfo(false, wire->mfC_GetFrom().letter, wire->mfC_GetFrom().number, fresh);
        }
    }
    if (CZNTFbdHost* host = mfpC_Host())
        for (CZNTConnect* wire : host->mf_GetConnectObjs())
            if (wire->mfi_GetWndId() == oldId)
                wire->mf_SetWndId(newId);
    for (CZNTComment* comment : valuesOf(mC_Comments))
        comment->mf_SetWndId(newId);

    // Re-key the slot map, the document's item map and the pin order.
    for (const Rekey& r : rekeyed)
        mC_IoRects.RemoveKey(quint16(r.oldId));
    // All old keys are gone before the first new one is set. Done slot by slot, a new key equal to
    // another slot's old key would be removed again.
    for (const Rekey& r : rekeyed)
        mC_IoRects.SetAt(quint16(r.newId), r.slot);
    if (mp_Doc) {
        // The items already carry their new ids, so the old key has to come from the saved pair.
        // Again every old entry goes before any new one is put back.
        for (auto [old, item] : movedItems)
            mp_Doc->mf_RemoveBlockItem(old);
        for (auto [old, item] : movedItems)
            mp_Doc->mfb_PutBackBlockItem(item->mfi_GetId(), item);
    }
    for (qsizetype i = 0; i < mC_PinOrder.size(); ++i)
        mC_PinOrder[i] = freshId(mC_PinOrder[i]);
    mi_WndId = newId;
}

// ---- slot layout

CZNTFbdIoRect* CFBDWnd::mfpC_NewSlot(unsigned letter, int number, int top, bool inputSide)
{
    const DocRect frame = mp_BaseRect ? mp_BaseRect->mfC_GetRect() : kStandardFrame;
    const int w = frame.right - frame.left;
    // Inputs start at x 30 and outputs at the frame's width plus 30, so a frame 400 wide puts its
    // outputs at 430. Only the width counts, not where the frame's left edge stands.
    const int left = inputSide ? 30 : w + 30;
    auto* slot = new CZNTFbdIoRect(letter, unsigned(number), DocRect(left, top, left + CZNTFbdIoRect::kSize, top + CZNTFbdIoRect::kSize),
                                   mp_Doc);
    // Id and sheet must be set before the slot is filed, as the map takes its key from the slot.
    slot->mf_SetId(mfi_GetIoRectId(letter, number));
    slot->mf_SetWndId(mi_WndId);
    mf_AddIoRect(slot);
    if (mp_Doc && mp_Doc->mfpC_CreateVacantSignal(slot))
        slot->mf_SetIconPresent(true);
    return slot;
}

void CFBDWnd::mf_RaiseFrameBottom(int bottom)
{
    // The frame only ever grows here. The rectangle is set directly and not through
    // mf_SetBaseRect, so laying out slots does not by itself mark the document as changed; the
    // view's scroll range is updated instead.
    if (!mp_BaseRect || mp_BaseRect->mfC_GetRect().bottom >= bottom)
        return;
    DocRect r = mp_BaseRect->mfC_GetRect();
    r.bottom = bottom;
    mp_BaseRect->mf_SetRect(r);
    if (mp_View)
        mp_View->mf_SetScrollSizes(mp_View->mfC_DocSizeToDevice(QSize(r.right + 92, r.bottom + 42)));
}

int CFBDWnd::mfi_CreateIoRectsForTarget()
{
    // Starts over: all slots go and both columns are built from the controller type, adopting
    // signals the document already has. Without a host the counts stay 0 and the sheet ends up
    // without slots. The number of outputs is returned.
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        delete slot;
    mC_IoRects.RemoveAll();
    CZNTFbdHost* host = mfpC_Host();
    int inputs = 0, outputs = 0;
    if (host)
        host->mf_CalculateIO(host->mfui_GetTargetPLC(), inputs, outputs);
    mC_PinOrder.fill(0, inputs + outputs);
    const DocRect frame = mp_BaseRect ? mp_BaseRect->mfC_GetRect() : kStandardFrame;
    const int w = frame.right - frame.left;

    auto layColumn = [&](unsigned letter, int count, int firstOrder, bool inputSide) {
        // Holds the bottom of the slot laid last. After an existing signal it takes that signal's
        // position, so new slots continue below it even where the spacing is irregular.
        int y = frame.top;
        for (int i = 1; i <= count; ++i) {
            CZNTBlockItem* existing = mp_Doc ? mp_Doc->mfpC_GetBlockItem(letter, unsigned(i)) : nullptr;
            CZNTFbdIoRect* slot;
            if (existing) {
                // A signal that is already there (a program without slot
                // records) gives its slot; inputs sit 5 further right.
                DocRect r = existing->mfC_GetRect();
                if (inputSide)
                    r.OffsetRect(5, 0);
                // A signal's picture is larger than its slot by this margin on every side, so the
                // slot is found by shrinking the picture's rectangle.
                r.DeflateRect(CZNTFbdIoRect::kItemMargin, CZNTFbdIoRect::kItemMargin);
                slot = new CZNTFbdIoRect(letter, unsigned(i), r, mp_Doc);
                slot->mf_SetIconPresent(true);
            } else {
                const int left = inputSide ? 30 : w + 30;
                slot = new CZNTFbdIoRect(letter, unsigned(i), DocRect(left, y + 30, left + 24, y + 54), mp_Doc);
            }
            slot->mf_SetId(mfi_GetIoRectId(letter, i));
            slot->mf_SetWndId(mi_WndId);
            mf_AddIoRect(slot);
            if (!existing && mp_Doc && mp_Doc->mfpC_CreateVacantSignal(slot))
                slot->mf_SetIconPresent(true);
            // Outputs are placed behind all inputs: with 12 inputs, O3 gets position 12 + 3 - 1 =
            // 14.
            mC_PinOrder[firstOrder + i - 1] = slot->mfi_GetId();
            y = slot->mfC_GetRect().bottom;
        }
    };
    layColumn('I', inputs, 0, true);
    if (outputs > 0)
        layColumn('O', outputs, inputs, false);
    mi_BitInputs = inputs;
    mi_BitOutputs = outputs;
    // Every slot laid here counts as a bit slot, and no expansion slots remain; those need a call
    // of mf_CreateExpansionIoRects afterwards.
    mi_WordInputs = mi_WordOutputs = 0;
    mi_ExpInputs = mi_ExpOutputs = 0;
    mf_FitFrameToSlots();
    return outputs;
}

void CFBDWnd::mf_AddIoRects(int bitInputs, int bitOutputs, int wordInputs, int wordOutputs)
{
    // Adds slots below the present ones and never removes any. Expansion slots must be gone before
    // the totals change, since their numbers and positions depend on them; mf_ReshapeMainSheet
    // removes them first and lays them again afterwards.
    const int newIn = bitInputs + wordInputs, newOut = bitOutputs + wordOutputs;
    int curIn = 0, curOut = 0;
    mf_GetIoCounts(curIn, curOut);
    // If either column would become shorter nothing is done, not even for the column that would
    // grow, so callers shrink first.
    if (newIn < curIn || newOut < curOut)
        return;
    // All four counts are compared, not the totals: turning a bit input into a word input keeps
    // the total but must still retype the slots of a sub-sheet.
    if (bitInputs == mi_BitInputs && bitOutputs == mi_BitOutputs && wordInputs == mi_WordInputs && wordOutputs == mi_WordOutputs)
        return;

    bool anyInput = false;
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        anyInput = anyInput || slot->mfui_GetLetter() == 'I';
    int inBottom = anyInput ? mfi_GetLastIoRectBottom(1) : kFrameTop;
    int outBottom = anyInput ? mfi_GetLastIoRectBottom(0) : kFrameTop;

    // Outputs always follow all inputs in the pin order.
    mC_PinOrder.resize(std::max<qsizetype>(mC_PinOrder.size(), newIn + newOut));
    // Outputs move back to make room for the new inputs, the last one first so that none is
    // overwritten. Going from 2 inputs to 4 with 3 outputs, positions 4, 3 and 2 move to 6, 5 and
    // 4. Positions 2 and 3 are left blank for inputs 3 and 4.
    if (newIn > curIn)
        for (int j = curOut - 1; j >= 0; --j) {
            mC_PinOrder[newIn + j] = mC_PinOrder[curIn + j];
            mC_PinOrder[curIn + j] = 0;
        }

    // Makes room for the longer column plus 30 below it: with the last input ending at 400, two
    // more need 400 + 108 + 30 = 538, and the second of them ends at 508.
    mf_RaiseFrameBottom(std::max(inBottom + kPitch * (newIn - curIn) + 30, outBottom + kPitch * (newOut - curOut) + 30));

    // On a sub-sheet the split between bit and word can change without a change in number, so the
    // slots already there are brought in line too. The main sheet's slots keep their signals.
    const bool subSheet = mi_WndId != 0;
    if (subSheet)
        for (int i = 1; i <= curIn; ++i)
            if (CZNTFbdIoRect* slot = mfpC_GetIoRect('I', i))
                mf_RetypeSlot(slot, true, i, false);
    for (int i = curIn + 1; i <= newIn; ++i) {
        CZNTFbdIoRect* slot = mfpC_NewSlot('I', i, inBottom + 30, true);
        inBottom = slot->mfC_GetRect().bottom;
        mC_PinOrder[i - 1] = slot->mfi_GetId();
    }
    if (subSheet)
        for (int j = 1; j <= curOut; ++j)
            if (CZNTFbdIoRect* slot = mfpC_GetIoRect('O', j))
                mf_RetypeSlot(slot, false, j, false);
    for (int j = curOut + 1; j <= newOut; ++j) {
        CZNTFbdIoRect* slot = mfpC_NewSlot('O', j, outBottom + 30, false);
        outBottom = slot->mfC_GetRect().bottom;
        mC_PinOrder[newIn + j - 1] = slot->mfi_GetId();
    }
    mi_LastInputBottom = inBottom;
    mi_LastOutputBottom = outBottom;
    mi_BitInputs = bitInputs;
    mi_BitOutputs = bitOutputs;
    mi_WordInputs = wordInputs;
    mi_WordOutputs = wordOutputs;
    mi_LaidOutInputs = newIn;
    mi_LaidOutOutputs = newOut;
}

void CFBDWnd::mf_CreateExpansionIoRects(int inputs, int outputs)
{
    // Lays the expansion slots below the base columns without removing earlier ones, so those must
    // have gone already. With 12 inputs, 8 outputs and 4 expansion inputs, J13 to J16 take
    // positions 20 to 23; expansion outputs would follow them.
    mi_ExpInputs = mi_ExpOutputs = 0;
    int inTotal = 0, outTotal = 0;
    mf_GetIoCounts(inTotal, outTotal);
    mC_PinOrder.resize(inTotal + outTotal + inputs + outputs);
    // The last input is found by its position in the pin order. Without inputs the index is -1, no
    // slot is found, and the fallback answers with the lowest 'I' slot or the frame.
    if (CZNTFbdIoRect* last = mfpC_GetIoRectById(mfi_GetIoRectIdOfPin(inTotal - 1)))
        mi_LastInputBottom = last->mfC_GetRect().bottom;
    else
        mi_LastInputBottom = mfi_GetLastIoRectBottom(1);
    mi_LastOutputBottom = mfi_GetLastIoRectBottom(0);
    if (inputs + outputs > 0)
        mf_RaiseFrameBottom(std::max(mi_LastInputBottom + kPitch * inputs + 30, mi_LastOutputBottom + kPitch * outputs + 30));
    int bottom = mi_LastInputBottom;
    for (int k = 1; k <= inputs; ++k) {
        CZNTFbdIoRect* slot = mfpC_NewSlot('J', inTotal + k, bottom + 30, true);
        bottom = slot->mfC_GetRect().bottom;
        mC_PinOrder[inTotal + outTotal + k - 1] = slot->mfi_GetId();
    }
    bottom = mi_LastOutputBottom;
    for (int k = 1; k <= outputs; ++k) {
        CZNTFbdIoRect* slot = mfpC_NewSlot('P', outTotal + k, bottom + 30, false);
        bottom = slot->mfC_GetRect().bottom;
        mC_PinOrder[inTotal + outTotal + inputs + k - 1] = slot->mfi_GetId();
    }
    mi_ExpInputs = inputs;
    mi_ExpOutputs = outputs;
}

void CFBDWnd::mf_FitFrameToSlots()
{
    int lowest = 0;
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        lowest = std::max(lowest, slot->mfC_GetRect().bottom);
    // Without slots the lowest edge stays 0 and the frame is left alone.
    if (lowest > 0)
        mf_RaiseFrameBottom(lowest + CZNTFbdIoRect::kGap);
}

void CFBDWnd::mf_DeleteSlot(CZNTFbdIoRect* slot)
{
    // The slot takes its signal along.
    DeselectInAllViews(mp_Doc, slot->mfpC_GetItem());
    // Views may hold the slot or its signal as selected, so both are let go before they are freed.
    DeselectInAllViews(mp_Doc, slot);
    mC_IoRects.RemoveKey(quint16(slot->mfi_GetId()));
    // The later positions move down by one, so the order stays without gaps after each removal.
    mC_PinOrder.removeOne(slot->mfi_GetId());
    delete slot;
}

// A wire and all its branch wires leave the document; each one's comment
// goes to the user function's pins first.
void CFBDWnd::mf_DeleteWireTree(CZNTConnect* wire)
{
    if (!wire || !mp_Doc)
        return;
    CZNTFbdHost* host = mfpC_Host();
    // The ids are copied because each branch takes itself off this wire's list when it goes, which
    // would change the list during the walk. Branches go first, while their parent can still be
    // found.
    const QList<int> subs = wire->mfC_GetSubWires();
    for (int id : subs)
        mf_DeleteWireTree(mp_Doc->mfpC_GetConnectObj(id));
    if (host)
        host->mf_CopyCommentToUserFunc(wire);
    if (CZNTPin* from = mp_Doc->mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum()))
        from->mf_ResetPinConnect(wire->mfi_GetId());
    // The block at the end is told of the loss before its pin forgets the wire, the same order as
    // in CFBDDoc::mf_DeleteBlockWithWires.
    if (CZNTBlockItem* to = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId()))
        to->mf_WireDeleted(wire->mfi_GetToPinNum());
    if (CZNTPin* to = mp_Doc->mfpC_GetPinObj(wire->mfi_GetToId(), wire->mfi_GetToPinNum()))
        to->mf_ResetPinConnect(wire->mfi_GetId());
    if (CZNTConnect* parent = mp_Doc->mfpC_GetConnectObj(wire->mfi_GetParentWireId()))
        parent->mf_DeleteSubWire(wire->mfi_GetId());
    mfp_TakeOutWire(host, wire); // freed here unless the document keeps it
}

// A sub-sheet slot takes the kind of its user-function pin: pin signal
// name, kind and pin types; a wire that no longer fits goes.
void CFBDWnd::mf_RetypeSlot(CZNTFbdIoRect* slot, bool input, int number, bool onlyOnKindChange)
{
    CZNTFbdHost* host = mfpC_Host();
    auto* sig = dynamic_cast<CZNTSig*>(slot->mfpC_GetItem());
    if (!host || !sig)
        return;
    const bool bit = host->mfb_IsUserFuncBitPin(mi_WndId, input, number);
    CZNTPin* first = sig->mfpC_GetPinObj(0);
    // Read before the pin types are changed below. A signal without pins counts as unchanged.
    const bool wasBit = first ? first->mfb_IsBitPin() : bit;
    sig->mf_SetIconName(bit ? QByteArrayLiteral("SUBFBD IO PIN") : QByteArrayLiteral("SUBFBD WORD IO PIN"));
    sig->mf_SetDeviceType(bit ? 0 : 1);
    // The types are seen from inside the sheet: an input slot feeds the sheet, so its pin is an
    // output, while an output slot takes a value in at its first pin and passes it on at the
    // second.
    if (first)
        first->mf_SetPinType(input ? (bit ? PIN_BIT_OUT : PIN_WORD_OUT) : (bit ? PIN_BIT_IN : PIN_WORD_IN));
    if (CZNTPin* second = sig->mfpC_GetPinObj(1); second && !input)
        second->mf_SetPinType(bit ? PIN_BIT_OUT : PIN_WORD_OUT);
    for (int i = 0; i < sig->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = sig->mfpC_GetPinObj(i);
        CZNTConnect* wire = pin && mp_Doc ? mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr;
        if (!wire)
            continue;
        const int width = wire->mfi_GetWireThickness();
        // Bit wires are 2 thick and word wires 4, so the thickness tells which kind of value a
        // wire was drawn for.
        const bool fits = (bit && width == 2) || (!bit && width == 4);
        // After a removal only a change of the slot's own kind costs it its wires. When slots are
        // added or the split changes, each wire is measured against the new kind, and one of any
        // other thickness goes.
        const bool drop = onlyOnKindChange ? wasBit != bit : !fits;
        if (!drop) {
            wire->mf_Redraw();
            continue;
        }
        if (input) {
            mf_DeleteWireTree(wire);
        } else {
            // An output pin's wire goes by itself.
            if (host)
                host->mf_CopyCommentToUserFunc(wire);
            wire->mf_ResetConnectPin();
            mfp_TakeOutWire(host, wire); // freed here unless the document keeps it
        }
    }
}

// Shortens a column to its first count slots; for the expansion letters count is ignored and all
// of them go. The result is 1 in every case, even for an unknown letter, and tells nothing about
// what was removed.
int CFBDWnd::mfi_RemoveIoRects(unsigned letter, int count)
{
    int inputs = 0, outputs = 0;
    mf_GetIoCounts(inputs, outputs);
    int present = 0;
    switch (letter) {
    case 'I': present = inputs; break;
    case 'O': present = outputs; break;
    case 'J': present = mi_ExpInputs; count = 0; break;
    case 'P': present = mi_ExpOutputs; count = 0; break;
    default: return 1;
    }
    CZNTFbdHost* host = mfpC_Host();
    // Special signals go only if the user agreed and the change leads from type 2 or above to type
    // 0 or 1. The host must therefore still report the old type when this runs.
    if (mb_SpecialRemoval && host && host->mfi_GetNewTargetPLC() <= 1 && host->mfui_GetTargetPLC() >= 2)
        mf_DeleteSpecialSignals();
    // Cutting 12 inputs to 8 removes I9 to I12. The totals were read before, so expansion numbers
    // stay right during the loop, and the counts are changed only after it.
    for (int k = count + 1; k <= present; ++k) {
        const int number = letter == 'J' ? inputs + k : letter == 'P' ? outputs + k : k;
        if (CZNTFbdIoRect* slot = mfpC_GetIoRect(letter, number))
            mf_DeleteSlot(slot);
    }
    if (mi_WndId != 0 && (letter == 'I' || letter == 'O'))
        for (int k = 1; k <= count; ++k)
            if (CZNTFbdIoRect* slot = mfpC_GetIoRect(letter, k))
                mf_RetypeSlot(slot, letter == 'I', k, true);
    // What remains is recorded as bit slots only. A caller with word slots must give the true
    // split afterwards, as mf_AdjustIORects does.
    switch (letter) {
    case 'I': mi_BitInputs = count; mi_WordInputs = 0; break;
    case 'O': mi_BitOutputs = count; mi_WordOutputs = 0; break;
    case 'J': mi_ExpInputs = count; break;
    default: mi_ExpOutputs = count; break;
    }
    // Nothing stays selected in either picture.
    if (mp_View)
        mp_View->mf_DeselectAll();
    if (mp_Doc) {
        if (CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc()) {
            for (CZNTViewServices* view : partner->mf_GetViews()) {
                view->mf_DeselectAll();
                view->mf_InvalidateAll();
            }
            partner->UpdateAllViews();
        }
        mp_Doc->UpdateAllViews();
    }
    return 1;
}

// Brings a sheet to the given counts, shrinking before growing because mf_AddIoRects does nothing
// while either column is too long.
void CFBDWnd::mf_AdjustIORects(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
{
    mf_GetIoCounts(mi_LaidOutInputs, mi_LaidOutOutputs);
    mi_RequestedInputs = bitInputs + wordInputs;
    mi_RequestedOutputs = bitOutputs + wordOutputs;
    if (mi_RequestedInputs < mi_LaidOutInputs)
        mfi_RemoveIoRects('I', mi_RequestedInputs);
    if (mi_RequestedOutputs < mi_LaidOutOutputs)
        mfi_RemoveIoRects('O', mi_RequestedOutputs);
    // The single counts are compared so that a change of kind also gets through. Going from 5 bit
    // and 2 word inputs to 3 and 1, the removal leaves 4 and 0, and the one word input then calls
    // mf_AddIoRects, which retypes the slots.
    if (bitInputs > mi_BitInputs || wordInputs > mi_WordInputs || bitOutputs > mi_BitOutputs || wordOutputs > mi_WordOutputs) {
        mf_AddIoRects(bitInputs, bitOutputs, wordInputs, wordOutputs);
        if (mp_View && mp_BaseRect) {
            // The frame's bottom at the window's lower side, in the scroll
            // bars' pixels.
            QPoint scroll = mp_View->mfC_GetScrollPos();
            const int bottom = mp_View->mfC_DocSizeToDevice(QSize(0, mp_BaseRect->mfC_GetRect().bottom)).height();
            // With the frame's bottom at 900 pixels and a window 600 high the view scrolls to 300;
            // a frame that fits entirely gives 0.
            scroll.ry() = std::max(0, bottom - mp_View->mfC_GetClientDeviceSize().height());
            mp_View->mf_SetScrollPos(scroll);
            mp_View->mf_InvalidateAll();
        }
    }
    mi_BitInputs = bitInputs;
    mi_WordInputs = wordInputs;
    mi_BitOutputs = bitOutputs;
    mi_WordOutputs = wordOutputs;
}

// Asks before slots in use go, and changes no slot. Sub-sheets agree without a question. The first
// slot in use settles the answer, so one column never asks twice.
bool CFBDWnd::mfb_ConfirmIoRectRemoval(unsigned letter, int count)
{
    if (mi_WndId != 0)
        return true;
    int inputs = 0, outputs = 0;
    mf_GetIoCounts(inputs, outputs);
    int present = letter == 'I' ? inputs : letter == 'O' ? outputs : letter == 'J' ? mi_ExpInputs : mi_ExpOutputs;
    if (letter == 'J' || letter == 'P')
        count = 0;
    CZNTFbdHost* host = mfpC_Host();
    for (int k = count + 1; k <= present; ++k) {
        const int number = letter == 'J' ? inputs + k : letter == 'P' ? outputs + k : k;
        CZNTFbdIoRect* slot = mfpC_GetIoRect(letter, number);
        auto* sig = slot ? dynamic_cast<CZNTSig*>(slot->mfpC_GetItem()) : nullptr;
        CZNTBlockItem* item = slot ? slot->mfpC_GetItem() : nullptr;
        if (!item)
            continue;
        // A vacant signal or a sub-sheet pin is no loss, unless a wire is connected to it.
        const bool placeholder = (item->mfb_IsVacantSig() || item->mfb_IsSubFbdIoPin()) && !(sig && sig->mfb_HasConnectedPin());
        if (placeholder)
            continue;
        // The host's flag is cleared with the question, so the checks of the other columns in the
        // same change pass without asking again.
        if (host && host->mfb_GetAskOnce()) {
            host->mf_SetAskOnce(false);
            if (kal::platform::ShowMessage(13101, kal::platform::MessageIcon::Question, kal::platform::MessageButtons::YesNo)
                == kal::platform::IdNo)
                return false;
        }
        return true;
    }
    return true;
}

// The link points, the special output and the markers M06 and M07 that
// only the 12-input, 8-output controller of the first series has.
static bool isSpecialOf12x8(const CZNTBlockItem* item)
{
    const int id = item->mfi_GetId();
    const unsigned letter = item->mfui_GetDeviceLetter();
    const unsigned number = item->mfui_GetDeviceNo();
    return (id >= 10201 && id <= 10204) || (id >= 11401 && id <= 11404) || id == 11201
           || (letter == 'M' && (number == 6 || number == 7));
}

bool CFBDWnd::mfb_HasSpecialSignals() const
{
    // Both the diagram and its partner document are searched, since either one may hold such a
    // signal.
    for (const CZNTDoc* doc : {static_cast<const CZNTDoc*>(mp_Doc), mp_Doc ? static_cast<const CZNTDoc*>(mp_Doc->mfpC_GetPartnerDoc()) : nullptr}) {
        if (!doc || !doc->mf_GetBlockItemsMap())
            continue;
        for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap()))
            if (isSpecialOf12x8(item))
                return true;
    }
    return false;
}

void CFBDWnd::mf_DeleteSpecialSignals()
{
    // Wires are cut only for this sheet's own document, because mf_DeleteWireTree looks up wires
    // and pins there. In the partner document only the item itself goes.
    for (CZNTDoc* doc : {mp_Doc, mp_Doc ? mp_Doc->mfpC_GetPartnerDoc() : nullptr}) {
        if (!doc || !doc->mf_GetBlockItemsMap())
            continue;
        for (CZNTBlockItem* item : valuesOf(*doc->mf_GetBlockItemsMap())) {
            if (!isSpecialOf12x8(item))
                continue;
            // No wire may keep pointing at a signal that is gone, nor a view.
            if (doc == mp_Doc)
                for (int pin = 0; pin < item->mfi_GetNoOfPins(); ++pin)
                    if (CZNTPin* p = item->mfpC_GetPinObj(pin); p && !p->mfb_IsPinVacant())
                        mf_DeleteWireTree(doc->mfpC_GetConnectObj(p->mfi_GetRawWireId()));
            for (CZNTViewServices* view : doc->mf_GetViews())
                view->mf_Deselect(item);
            doc->mf_RemoveBlockItem(item->mfi_GetId());
            delete item;
        }
    }
}

bool CFBDWnd::mfb_ConfirmSpecialSignalRemoval()
{
    if (mi_WndId != 0)
        return true;
    CZNTFbdHost* host = mfpC_Host();
    // There is a question only when the type goes from 2 or above to 0 or 1 and such signals
    // exist. Otherwise the answer is yes and mb_SpecialRemoval keeps its value.
    if (!host || host->mfi_GetNewTargetPLC() > 1 || host->mfui_GetTargetPLC() < 2 || !mfb_HasSpecialSignals())
        return true;
    if (kal::platform::ShowMessage(33052, kal::platform::MessageIcon::Question, kal::platform::MessageButtons::YesNo)
        == kal::platform::IdNo) {
        mb_SpecialRemoval = 0;
        return false;
    }
    // Nothing is deleted yet: mfi_RemoveIoRects and CFBDDoc::mf_ReshapeMainSheet read this flag
    // once all questions are answered.
    mb_SpecialRemoval = 1;
    return true;
}

void CFBDWnd::mf_ShiftForOldFormat(int dx, bool frame)
{
    // Only the left edge moves, so the frame's width changes: with dx 5, a frame from 40 to 440
    // becomes 45 to 440. The input slots below move as a whole, from 30 to 35, whether or not the
    // frame does; the other slots stay.
    if (mp_BaseRect && frame) {
        DocRect r = mp_BaseRect->mfC_GetRect();
        r.left += dx;
        mp_BaseRect->mf_SetRect(r);
        // The title block stands on the frame's left edge: read, it was put
        // where the frame stood as stored.
        if (mp_TitleRect) {
            DocRect t = mp_TitleRect->mfC_GetRect();
            t.left += dx;
            mp_TitleRect->mf_SetRect(t);
        }
    }
    for (CZNTFbdIoRect* slot : valuesOf(mC_IoRects))
        if (slot->mfui_GetLetter() == 'I') {
            DocRect r = slot->mfC_GetRect();
            r.left += dx;
            r.right += dx;
            slot->mf_SetRect(r);
        }
}
