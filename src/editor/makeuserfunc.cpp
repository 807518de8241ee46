// A user function made from blocks framed with the rubber band: the group
// moves into the new function's own sheet, and every wire crossing the
// group's border is cut in two at a pin of the new block. The logic of the
// diagram stays as it was; only its drawing is folded.
#include "editor/fbdview.h"

#include "editor/editorhost.h"
#include "editor/editstate.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/slotletter.h"
#include "model/userfunc.h"
#include "routing/netrouting.h"

#include <algorithm>
#include <climits>
#include <set>

using kal::model::ShowError;
using kal::model::isSlotLetter;

namespace {

// The channel right of the blocks the wires to the new sheet's output pins
// need besides a track each: the stubs of the pins on both sides and two
// tracks more.
constexpr int kOutputChannel = 2 * CZNTNetRouting::kPinStub + 2 * CZNTNetRouting::kTrackPitch;

struct BorderCounts {
    int bitInputs = 0, wordInputs = 0, bitOutputs = 0, wordOutputs = 0;
    int inputs() const { return bitInputs + wordInputs; }
    int outputs() const { return bitOutputs + wordOutputs; }
};

// The wires the fold moved into the new sheet or joined to the new block
// on sheet `sheetId`, which keep the editor's routes for now.
QList<CZNTConnect*> foldedWires(CFBDDoc& doc, int sheetId, int subSheet, int blockId)
{
    QList<CZNTConnect*> wires;
    for (CZNTConnect* wire : doc.mf_GetConnectObjs())
        if (wire->mfi_GetWndId() == subSheet
            || (wire->mfi_GetWndId() == sheetId && (wire->mfi_GetFromId() == blockId || wire->mfi_GetToId() == blockId)))
            wires.append(wire);
    std::sort(wires.begin(), wires.end(), [](const CZNTConnect* a, const CZNTConnect* b) { return a->mfi_GetId() < b->mfi_GetId(); });
    return wires;
}

// The other wires of sheet `sheetId` that the new block, taller than the
// band it was framed with, now stands on: they ran clean before the fold.
QList<CZNTConnect*> wiresUnder(CFBDDoc& doc, int sheetId, const CZNTBlockItem& block)
{
    const DocRect body = block.mfC_GetIconRect().Normalized();
    const auto runsOver = [&body](QPoint a, QPoint b) {
        const DocRect run(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1);
        return run.Intersects(body);
    };
    QList<CZNTConnect*> wires;
    for (CZNTConnect* wire : doc.mf_GetConnectObjs()) {
        if (wire->mfi_GetWndId() != sheetId || wire->mfi_GetFromId() == block.mfi_GetId() || wire->mfi_GetToId() == block.mfi_GetId())
            continue;
        const QList<QPoint>& p = wire->mfp_GetPoints();
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            if (runsOver(p[i], p[i + 1])) {
                wires.append(wire);
                break;
            }
    }
    std::sort(wires.begin(), wires.end(), [](const CZNTConnect* a, const CZNTConnect* b) { return a->mfi_GetId() < b->mfi_GetId(); });
    return wires;
}

} // namespace

bool CFBDView::mfb_InGroup(int blockId) const
{
    return std::any_of(mC_SelectionList.begin(), mC_SelectionList.end(),
                       [blockId](const CZNTDrawObj* obj) { return obj->mfi_GetId() == blockId && obj->IsA() != TypeCode::Connect && obj->IsA() != TypeCode::Comment; });
}

// FALSE when a signal path leaves the group and comes back into it.
bool CFBDView::mfb_CheckNoReentry(CZNTBlockItem* block, bool start, std::set<int>& visited) const
{
    visited.insert(block->mfi_GetId());
    CFBDDoc* fbd = mfpC_FbdDoc();
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        if (!pin || pin->mfb_IsInputPin())
            continue;
        std::vector<CZNTConnect*> wires{fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId())};
        for (std::size_t k = 0; k < wires.size(); ++k) {
            CZNTConnect* wire = wires[k];
            if (!wire || wires.size() > 2000)
                continue;
            for (int sub : wire->mfC_GetSubWires())
                wires.push_back(fbd->mfpC_GetConnectObj(sub));
            const int to = wire->mfi_GetToId();
            if (mfb_InGroup(to)) {
                if (!start)
                    return false;
            } else if (to != block->mfi_GetId() && !visited.count(to)) {
                CZNTBlockItem* next = fbd->mfpC_GetBlockItem(to);
                if (next && !mfb_CheckNoReentry(next, false, visited))
                    return false;
            }
        }
    }
    return true;
}

// Counts the user function's pins a wire of the group needs; an output
// feeding k blocks outside needs k outputs.
void CFBDView::mf_CountBorderWire(CZNTConnect* wire, bool input, int counts[4]) const
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (input) {
        if (mfb_InGroup(wire->mfi_GetFromId()))
            return;
        CZNTPin* source = fbd->mfpC_GetPinObj(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum());
        ++counts[source && !source->mfb_IsBitPin() ? 1 : 0];
        return;
    }
    std::vector<CZNTConnect*> wires{wire};
    for (std::size_t k = 0; k < wires.size() && k < 2000; ++k) {
        CZNTConnect* w = wires[k];
        if (!w)
            continue;
        for (int sub : w->mfC_GetSubWires())
            wires.push_back(fbd->mfpC_GetConnectObj(sub));
        if (mfb_InGroup(w->mfi_GetToId()))
            continue;
        CZNTPin* end = fbd->mfpC_GetPinObj(w->mfi_GetToId(), w->mfi_GetToPinNum());
        ++counts[end && !end->mfb_IsBitPin() ? 3 : 2];
    }
}

bool CFBDView::mfb_CheckSelectionForUserFunc(int counts[4])
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    std::fill(counts, counts + 4, 0);
    for (CZNTDrawObj* obj : mC_SelectionList) {
        const unsigned kind = obj->IsA();
        if (kind == TypeCode::FbdIoRect || kind == TypeCode::FbdTitleRect)
            return false;
        auto* block = dynamic_cast<CZNTBlockItem*>(obj);
        if (!block)
            continue;
        if (isSlotLetter(block->mfui_GetDeviceLetter()))
            return false;
        std::set<int> visited;
        if (!mfb_CheckNoReentry(block, true, visited))
            return false;
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            if (!pin || pin->mfi_GetRawWireId() == -1)
                continue;
            CZNTConnect* wire = fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
            if (!wire)
                pin->mf_SetWireId();
            else
                mf_CountBorderWire(wire, pin->mfb_IsInputPin(), counts);
        }
    }
    return counts[0] > 0 && counts[2] > 0;
}

// The kind (1 bit, 0 word) of each pin of the new block, in the order the
// rewiring hands the pins out.
void CFBDView::mf_SetUserFuncPinKinds(int inputs, int outputs)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    fbd->m_UFInputKinds = QList<qint32>(inputs, -1);
    fbd->m_UFOutputKinds = QList<qint32>(outputs, -1);
    int in = 0, out = 0;
    auto pinKind = [fbd](int blockId, int pin) {
        CZNTPin* p = fbd->mfpC_GetPinObj(blockId, pin);
        return p && !p->mfb_IsBitPin() ? 0 : 1;
    };
    for (auto it = mC_SelectionList.rbegin(); it != mC_SelectionList.rend(); ++it) {
        auto* block = dynamic_cast<CZNTBlockItem*>(*it);
        for (int i = 0; block && i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            CZNTConnect* wire = pin ? fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr;
            if (!wire)
                continue;
            if (pin->mfb_IsInputPin()) {
                if (!mfb_InGroup(wire->mfi_GetFromId()) && in < inputs)
                    fbd->m_UFInputKinds[in++] = pinKind(wire->mfi_GetFromId(), wire->mfi_GetFromPinNum());
                continue;
            }
            mf_ForEachWireOfTree(wire, [&](CZNTConnect* w) {
                if (!mfb_InGroup(w->mfi_GetToId()) && out < outputs)
                    fbd->m_UFOutputKinds[out++] = pinKind(w->mfi_GetToId(), w->mfi_GetToPinNum());
            });
        }
    }
}

// Every wire of a tree: the wire itself first, then each branch in branch
// order with its own branches after it. The wire's own destination thus
// takes the first of the output pins the tree hands out.
void CFBDView::mf_ForEachWireOfTree(CZNTConnect* wire, const std::function<void(CZNTConnect*)>& visit, int depth)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    if (!wire || depth > 200)
        return;
    visit(wire);
    for (int sub : wire->mfC_GetSubWires())
        if (CZNTConnect* branch = fbd->mfpC_GetConnectObj(sub); branch && branch != wire)
            mf_ForEachWireOfTree(branch, visit, depth + 1);
}

CZNTConnect* CFBDView::mfpC_AddFoldWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int wndId, bool bit)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    const int id = fbd->mfi_CreateConnectObjsId();
    if (id == -1)
        return nullptr;
    const QPoint start = from->mfC_GetPinPosition(fromPin);
    auto* wire = new CZNTConnect(DocRect(start, start), fbd);
    wire->mf_SetId(id);
    wire->mf_SetWndId(wndId);
    wire->mf_SetWidth(bit ? 2 : 4);
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    fbd->mf_AddConnectObj(id, wire);
    wire->mf_CalcWires();
    return wire;
}

CZNTBlockItem* CFBDView::mfpC_SubSheetIcon(int n, int pin) const
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(n);
    CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(sheet->mfi_GetIoRectIdOfPin(pin)) : nullptr;
    return slot && slot->mfb_IsIconPresent() ? fbd->mfpC_GetBlockItem(slot->mfi_GetId()) : nullptr;
}

void CFBDView::mf_RewireSelection(CZNTUserFunc* uf, int inputs)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    const int n = int(uf->mfui_GetDeviceNo());
    int nextIn = 0, nextOut = inputs;
    for (auto it = mC_SelectionList.rbegin(); it != mC_SelectionList.rend(); ++it) {
        auto* block = dynamic_cast<CZNTBlockItem*>(*it);
        if (!block)
            continue;
        block->mf_SetWndId(n);
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            CZNTConnect* wire = pin ? fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId()) : nullptr;
            if (!wire)
                continue;
            if (pin->mfb_IsInputPin()) {
                if (mfb_InGroup(wire->mfi_GetFromId())) {
                    wire->mf_SetWndId(n);
                } else {
                    const bool bit = pin->mfb_IsBitPin();
                    wire->mf_ChangeWireInfo(uf->mfi_GetId(), nextIn, false);
                    uf->mfpC_GetPinObj(nextIn)->mf_SetPinConnect(wire->mfi_GetId());
                    pin->mf_ResetPinConnect(wire->mfi_GetId());
                    if (CZNTBlockItem* icon = mfpC_SubSheetIcon(n, nextIn))
                        mfpC_AddFoldWire(icon, 0, block, i, n, bit);
                    ++nextIn;
                }
            } else {
                mf_ForEachWireOfTree(wire, [&](CZNTConnect* w) {
                    if (mfb_InGroup(w->mfi_GetToId())) {
                        w->mf_SetWndId(n);
                        return;
                    }
                    CZNTBlockItem* outside = fbd->mfpC_GetBlockItem(w->mfi_GetToId());
                    const int outsidePin = w->mfi_GetToPinNum();
                    if (CZNTPin* end = outside ? outside->mfpC_GetPinObj(outsidePin) : nullptr) {
                        end->mf_ResetPinConnect(w->mfi_GetId());
                        mfpC_AddFoldWire(uf, nextOut, outside, outsidePin, mi_CurWndId, end->mfb_IsBitPin());
                    }
                    w->mf_SetWndId(n);
                    if (CZNTBlockItem* icon = mfpC_SubSheetIcon(n, nextOut)) {
                        w->mf_SetToPin(icon->mfui_GetDeviceLetter(), icon->mfui_GetDeviceNo(), 0);
                        w->mf_SetToPinId(icon->mfi_GetId());
                    }
                    ++nextOut;
                });
            }
            if (CZNTConnect* again = fbd->mfpC_GetConnectObj(pin->mfi_GetRawWireId()))
                again->mf_Redraw();
        }
    }
    // The outer wires on the new block's inputs follow its pins.
    for (int k = 0; k < inputs; ++k)
        if (CZNTConnect* wire = fbd->mfpC_GetConnectObj(uf->mfpC_GetPinObj(k)->mfi_GetRawWireId()))
            wire->mf_Redraw();
}

void CFBDView::OnMakeUserFunc()
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (mC_SelectionList.empty() || !fbd || !sheet)
        return;
    if (!mb_RubberBandSelection) {
        ShowError(13304);
        return;
    }
    int counts[4];
    if (!mfb_CheckSelectionForUserFunc(counts)) {
        ShowError(61456);
        return;
    }
    const int inputs = counts[0] + counts[1], outputs = counts[2] + counts[3];
    if (inputs > 30 || outputs > 30) {
        ShowError(inputs > 30 ? 61461 : 61462);
        return;
    }
    // Each border crossing needs one new wire; without enough free ids the
    // fold would cut the logic, so nothing is changed.
    if (int(fbd->mf_GetConnectObjs().size()) + inputs + outputs > 999) {
        ShowError(13306);
        return;
    }
    mr_Edit.mf_SetPaletteId(20380);
    const int id = fbd->mfi_CreateBlockItemsId('F', 0, nullptr);
    if (id == -1) {
        mr_Edit.mf_PutDownTool();
        return;
    }
    const int n = id - 9899;
    mf_SetUserFuncPinKinds(inputs, outputs);
    fbd->mb_UFKindsFromLists = 1;
    mb_RegdUserFuncChosen = 0;
    const int height = 15 * std::max({inputs, outputs, 2});
    auto* uf = dynamic_cast<CZNTUserFunc*>(mfpC_CreateBlockItem(mi_NewUFPosX, mi_NewUFPosY, 'F', unsigned(n), counts[0],
                                                                counts[1], counts[2], counts[3], height));
    if (uf) {
        uf->mf_SetId(id);
        uf->mf_SetWndId(mi_CurWndId);
    }
    if (!uf || !fbd->mf_AddBlockItem(id, uf)) {
        delete uf;
        fbd->mb_UFKindsFromLists = 0;
        return;
    }
    sheet->mf_EnlargeBaseRect(uf->mfC_GetRect().right, uf->mfC_GetRect().bottom);
    mf_FitScrollToBase();
    if (CZNTEditorHost* host = mfp_EditorHost())
        host->mf_NewSubFbdWnd(n, counts[0], counts[1], counts[2], counts[3]);
    CFBDWnd* subSheet = fbd->mfpC_GetFBDWindow(n);
    if (!subSheet) {
        // Without its sheet the new block would be an empty shell.
        fbd->mf_RemoveBlockItem(id);
        delete uf;
        fbd->mb_UFKindsFromLists = 0;
        return;
    }
    mf_MoveSelectionToOrigin();
    fbd->mb_ChangingIds = 1;
    mf_RewireSelection(uf, inputs);
    fbd->mb_ChangingIds = 0;
    mf_MoveSelectedComments(n);
    DocRect extent(0, 0, 0, 0);
    for (CZNTDrawObj* obj : mC_SelectionList) {
        extent.right = std::max(extent.right, obj->mfC_GetRect().right);
        extent.bottom = std::max(extent.bottom, obj->mfC_GetRect().bottom);
        // A block's number stands right of it.
        if (const auto* block = dynamic_cast<const CZNTBlockItem*>(obj))
            extent.right = std::max(extent.right, BlockLabelRect(block).right);
    }
    // The function's output pins stand at the new sheet's right edge: the
    // wires into them need a channel right of the blocks, with a track for
    // each and the pins' stubs on both sides.
    subSheet->mf_EnlargeBaseRect(extent.right + kOutputChannel + CZNTNetRouting::kTrackPitch * outputs, extent.bottom);
    // The editor's routes of the wires cut at the border, and of the new
    // sheet's pin wires, take one of a few columns between the same two
    // rows of pins: several nets come to lie on one line; and the new block
    // may stand on wires that ran below the band. Each that runs into a
    // block or onto another output's wire is laid on a clean way among the
    // others; the rest keep the way they have.
    for (CZNTConnect* wire : foldedWires(*fbd, mi_CurWndId, n, id) + wiresUnder(*fbd, mi_CurWndId, *uf))
        LayDrawnWireClear(*fbd, wire);
    mfi_SelectObj(nullptr, false);
    uf->mf_UpdatePinComments();
    fbd->SetModifiedFlag();
    fbd->UpdateAllViews();
    fbd->mb_UFKindsFromLists = 0;
}

void CFBDView::mf_MoveSelectionToOrigin()
{
    int left = INT_MAX, top = INT_MAX;
    for (CZNTDrawObj* obj : mC_SelectionList) {
        left = std::min(left, obj->mfC_GetRect().left);
        top = std::min(top, obj->mfC_GetRect().top);
    }
    const int dx = std::max(0, left - 80), dy = std::max(0, top - 45);
    for (CZNTDrawObj* obj : mC_SelectionList) {
        DocRect r = obj->mfC_GetRect();
        r.OffsetRect(-dx, -dy);
        obj->mf_SetRect(r);
    }
}

void CFBDView::mf_MoveSelectedComments(int n)
{
    CFBDDoc* fbd = mfpC_FbdDoc();
    CFBDWnd* from = mfpC_GetCurFbdWnd();
    CFBDWnd* to = fbd->mfpC_GetFBDWindow(n);
    for (CZNTDrawObj* obj : mC_SelectionList)
        if (obj->IsA() == TypeCode::Comment && from && to) {
            from->mf_RemoveComment(obj->mfi_GetId());
            to->mf_AddComment(obj->mfi_GetId(), static_cast<CZNTComment*>(obj));
            obj->mf_SetWndId(n);
        }
}
