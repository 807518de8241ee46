#include "wizard/apply/wizardapply.h"

#include "blocks/factory/blockfactory.h"
#include "wizard/apply/importreaders.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/slotletter.h"
#include "model/viewservices.h"
#include "routing/layoutprogress.h"
#include "routing/netrouting.h"
#include "routing/sheetwiring.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <algorithm>

using kal::model::isSlotLetter;

namespace {

bool isSpecialLetter(unsigned letter)
{
    return letter == 'M' || letter == 'K';
}

bool isWizardInput(const CWizPin* pin)
{
    return pin && pin->IsInput();
}

// The palette entry that makes a block of a wizard function kind.
int paletteIdOfKind(int kind)
{
    switch (kind) {
    case 2002: return 20300;
    case 2003: return 20301;
    case 2004: return 20302;
    case 2005: return 20304;
    case 2006: return 20305;
    case 2007: return 20308;
    case 2008: return 20306;
    case 2009: return 20309;
    case 2010: return 20310;
    case 2011: return 20303;
    case 2012: return 20311;
    default: return 0;
    }
}

// What every block takes from the item that designed it.
void copyCommonPart(CZNTBlockItem* block, const CWizBlockItem* item)
{
    if (!block || !item)
        return;
    block->mf_SetCommentInfo(item->GetComment(), item->GetCmntDspFlag(), item->GetSigNumDspFlag(),
                             item->GetMntrInfoDspFlag());
    if (!item->GetIconName().isEmpty())
        block->mf_SetIconName(item->GetIconName());
    block->mf_SetDeviceType(int(item->GetDeviceType()));
}

} // namespace

void CZNTWizardApply::mf_Install()
{
    CZNTBlockItem::ms_WizCommonCopier = &copyCommonPart;
    kal::wizard::InstallWordBlockReaders();
}

bool CZNTWizardResultApplier::mfb_Apply(CFBDDoc& doc, const CWizMapWWToOb& items, const CWizSpecialSigMap& specials)
{
    return CZNTWizardApply(&doc, items, specials).mfb_ApplyWizardResult();
}

CZNTWizardApply::CZNTWizardApply(CFBDDoc* doc, const CWizMapWWToOb& items, const CWizSpecialSigMap& specials)
    : mp_Doc(doc), mr_Items(items), mr_Specials(specials)
{
}

bool CZNTWizardApply::mfb_ApplyWizardResult()
{
    if (!mp_Doc || !mfpC_MainSheet())
        return true;
    // A block refused for want of memory is reported once per result,
    // whatever an earlier edit left of the flag.
    mp_Doc->mf_SetAskOnce(true);
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::Delete))
        mf_DeleteItem(item);
    for (const auto& [id, info] : mr_Specials)
        if (info->GetOperationFlag() == 1)
            mf_DeleteSpecialSig(id);
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::New))
        mf_AddNewItem(item);
    for (const auto& [id, info] : mr_Specials)
        if (info->GetOperationFlag() == 2)
            mf_AddSpecialSig(info.get(), id);
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::Changed))
        mf_UpdateChangedItem(item);
    for (const auto& [id, info] : mr_Specials)
        if (info->GetOperationFlag() == 0)
            mf_UpdateSpecialSig(id);
    if (!mr_Specials.empty() || !mr_Items.IsEmpty())
        mp_Doc->SetModifiedFlag();

    mf_LayOutAndRoute();
    for (CWizBlockItem* item : mf_ItemsByFlag(-1)) {
        const int flag = item->GetOperationFlag();
        CZNTBlockItem* block = flag == CWizBlockItem::New || flag == CWizBlockItem::Changed ? mfpC_BlockOf(item) : nullptr;
        if (!block)
            continue;
        block->mf_UpdateIconName();
        block->mf_PrepareMonitorStr(0);
        block->mf_UpdatePartnerItem(1);
    }
    CFBDWnd* sheet = mfpC_MainSheet();
    if (sheet->mfpC_GetTitleRect() && sheet->mfpC_GetBaseRect())
        sheet->mfpC_GetTitleRect()->mf_AlignWithBaseRect(sheet->mfpC_GetBaseRect()->mfC_GetRect());
    for (CZNTViewServices* view : mp_Doc->mf_GetViews())
        view->mf_InvalidateAll();
    return true;
}

// ---------------------------------------------------------------- changes

void CZNTWizardApply::mf_DeleteItem(CWizBlockItem* item)
{
    CZNTBlockItem* block = mfpC_BlockOf(item);
    if (!block)
        return;
    bool keep = mfb_HasBranchWires(block, false);
    for (int i = 0; i < block->mfi_GetNoOfPins() && !keep; ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        unsigned letter = 0, number = 0;
        int id = -1;
        if (pin && pin->mfb_IsInputPin() && block->mfb_GetConnectDeviceInfo(i, letter, number)
            && block->mfb_GetConnectDeviceId(i, id))
            keep = mfb_IsOutsideWizard(letter, number, id);
    }
    if (keep)
        mf_CutWizardWires(block);
    else
        mf_RemoveBlock(block);
}

void CZNTWizardApply::mf_CutWizardWires(CZNTBlockItem* block)
{
    CWizObject* found = nullptr;
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        unsigned letter = 0, number = 0;
        if (pin && pin->mfb_IsInputPin() && block->mfb_GetConnectDeviceInfo(i, letter, number)
            && mr_Items.Lookup(letter, number, found))
            mf_RemoveWire(mp_Doc->mfpC_GetConnectObj(pin->mfi_GetWireId()));
    }
    for (CWizBlockItem* item : mf_ItemsByFlag(-1)) {
        CZNTBlockItem* other = item->GetOperationFlag() == CWizBlockItem::New ? nullptr : mfpC_BlockOf(item);
        for (int i = 0; other && i < other->mfi_GetNoOfPins(); ++i) {
            CZNTPin* pin = other->mfpC_GetPinObj(i);
            int id = -1;
            if (pin && pin->mfb_IsInputPin() && other->mfb_GetConnectDeviceId(i, id) && id == block->mfi_GetId())
                mf_RemoveWire(mp_Doc->mfpC_GetConnectObj(pin->mfi_GetWireId()));
        }
    }
}

void CZNTWizardApply::mf_DeleteSpecialSig(int id)
{
    CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(id);
    if (!block)
        return;
    if (mfb_HasBranchWires(block, true))
        mf_CutWizardWires(block);
    else
        mf_RemoveBlock(block);
}

void CZNTWizardApply::mf_AddNewItem(CWizBlockItem* item)
{
    const unsigned letter = item->GetDeviceCode(), number = item->GetDeviceNumber();
    CZNTBlockItem* block = nullptr;
    if (item->IsA() == 2001) {
        const auto* sig = dynamic_cast<const CWizSig*>(item);
        const int kind = sig && !sig->IsInputSignal() ? 1 : 0;
        block = new CZNTSig(QPoint(0, 0), item->GetIconName(), letter, number, int(item->GetDeviceType()), kind, mp_Doc);
    } else if (const int palette = paletteIdOfKind(item->IsA())) {
        block = dynamic_cast<CZNTBlockItem*>(
            kal::factory::mfpC_CreatePaletteObject(palette, QPoint(0, 0), letter, number, mp_Doc));
    }
    if (!block)
        return;
    block->mf_CopyFromWiz(item);
    CZNTFbdIoRect* slot = isSlotLetter(letter) ? mfpC_MainSheet()->mfpC_GetIoRect(letter, int(number)) : nullptr;
    if (slot)
        block->mf_SetRect(slot->mfC_GetItemRect());
    const int id = letter == 'B' ? int(number) : mp_Doc->mfi_CreateBlockItemsId(letter, number);
    // A slot of a new program holds a vacant signal: the new one takes its
    // place and any wires it carried.
    CZNTBlockItem* held = id >= 0 ? mp_Doc->mfpC_GetBlockItem(id) : nullptr;
    auto* vacant = held && held->mfb_IsVacantSig() ? static_cast<CZNTSig*>(held) : nullptr;
    if (vacant)
        mp_Doc->mf_RemoveBlockItem(id);
    block->mf_SetId(id);
    block->mf_SetWndId(0);
    if (id < 0 || (held && !vacant) || !mp_Doc->mf_AddBlockItem(id, block)) {
        // The document refused it (numbers or memory used up): it is
        // freed, and the wiring leaves it out.
        if (vacant)
            mp_Doc->mf_AddBlockItem(id, vacant);
        block->mf_DeletePins();
        delete block;
        mC_Refused.push_back(item);
        return;
    }
    if (vacant) {
        if (auto* sig = dynamic_cast<CZNTSig*>(block))
            sig->mf_TakeOverWires(vacant);
        vacant->mf_DeletePins();
        delete vacant;
        if (slot)
            block->mf_SetRect(slot->mfC_GetItemRect());
    }
    if (slot)
        slot->mf_SetIconPresent(true);
    if (letter == 'B') {
        const DocRect r = block->mfC_GetRect();
        block->mf_SetRect(DocRect(0, 0, r.Width(), r.Height()));
    }
}

void CZNTWizardApply::mf_AddSpecialSig(const CWizSpecialSigInfo* info, int id)
{
    unsigned letter = 0, number = 0;
    info->GetDeviceInfo(letter, number);
    const QByteArray name = GetSpecialSigName(GetSpecialSigType(letter, number));
    if (name.isEmpty() || mp_Doc->mfpC_GetBlockItem(id))
        return;
    auto* sig = new CZNTSig(QPoint(0, 0), name, letter, number, 0, 0, mp_Doc);
    sig->mf_SetId(id);
    sig->mf_SetWndId(0);
    if (!mp_Doc->mf_AddBlockItem(id, sig)) {
        sig->mf_DeletePins();
        delete sig;
        return;
    }
    const DocRect r = sig->mfC_GetRect();
    sig->mf_SetRect(DocRect(0, 0, r.Width(), r.Height()));
}

void CZNTWizardApply::mf_UpdateChangedItem(CWizBlockItem* item)
{
    CZNTBlockItem* block = mfpC_BlockOf(item);
    if (!block)
        return;
    block->mf_CopyFromWiz(item);
    mf_CutChangedInputWires(block);
    for (int i = 0; i < item->GetNoOfPins() && i < block->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = block->mfpC_GetPinObj(i))
            pin->mf_SetPinType(item->GetPinObj(i)->GetPinType());
}

void CZNTWizardApply::mf_CutChangedInputWires(CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        CZNTConnect* wire = pin && pin->mfb_IsInputPin() ? mp_Doc->mfpC_GetConnectObj(pin->mfi_GetWireId()) : nullptr;
        if (!wire)
            continue;
        unsigned letter = 0, number = 0;
        int id = -1;
        const bool known = block->mfb_GetConnectDeviceInfo(i, letter, number) && block->mfb_GetConnectDeviceId(i, id);
        // A special signal the wizard does not know keeps feeding the block.
        if (known && isSpecialLetter(letter) && mp_Doc->mfpC_GetBlockItem(id) && mfb_IsOutsideWizard(letter, number, id))
            continue;
        mf_RemoveWire(wire);
    }
}

void CZNTWizardApply::mf_UpdateSpecialSig(int id)
{
    CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(id);
    CZNTPin* pin = block ? block->mfpC_GetPinObj(0) : nullptr;
    CZNTConnect* wire = pin ? mp_Doc->mfpC_GetConnectObj(pin->mfi_GetWireId()) : nullptr;
    while (wire && !wire->mfC_GetSubWires().isEmpty()) {
        CZNTConnect* next = mp_Doc->mfpC_GetConnectObj(wire->mfC_GetSubWires().first());
        if (!next || next == wire)
            break;
        wire = next;
    }
    if (wire)
        mf_RemoveWire(wire);
}

// ---------------------------------------------------------------- layout

// The blocks go into their cells, the wizard's wires are made, and then the
// sheet's wires are laid again together, each output's as one tree: drawn
// each from its own two pins, a wire may run along one of another output
// and show a connection the design does not have. Where blocks of earlier
// results stand in the way and the cells leave too little room between
// them for that, the layout is done again with wider and taller cells.
void CZNTWizardApply::mf_LayOutAndRoute()
{
    // A crowded sheet takes a while: the window shows that it is working.
    ZNTLayoutWatch watch(*mp_Doc);
    const DocRect frame = mfpC_MainSheet()->mfpC_GetBaseRect()->mfC_GetRect();
    mf_NoteStandingBlocks();
    mf_LayOut();
    mf_ConnectItemInputs();
    for (const auto& [id, info] : mr_Specials)
        if (info->GetOperationFlag() == 0 || info->GetOperationFlag() == 2)
            mf_ConnectSpecialSig(info.get(), id);
    // An empty result leaves the drawing alone. Any other may have cut
    // wires, changed a block's pins or handed wires to a new signal, and
    // the editor's routing then drew them again from their own two pins.
    if (mr_Items.IsEmpty() && mr_Specials.empty())
        return;
    // Where the wires find no clean way, the cells grow first; then, the
    // blocks of earlier results standing where they stood, the channels
    // they keep too narrow.
    int widen = 1;
    const MakeRoom widerCells = [this, &widen, frame](const QList<QPoint>&) {
        if (widen > kMaxWiden || mC_Placed.empty())
            return false;
        for (CZNTBlockItem* block : mC_Placed) {
            const DocRect r = block->mfC_GetRect();
            block->mf_SetRect(DocRect(0, 0, r.Width(), r.Height()));
        }
        mfpC_MainSheet()->mfpC_GetBaseRect()->mf_SetRect(frame);
        mi_CellWidth = kColumn + widen * kWiden;
        mi_CellHeight = kRow + widen * kWiden;
        mf_LayOut();
        ++widen;
        return true;
    };
    // Then every placed block right of a crowded point moves right, with
    // the frame and the output slots: the channels there get more columns.
    ChannelGrowth growth;
    growth.apart = kColumn / 2;
    growth.step = kWiden;
    growth.most = kMaxGrow;
    growth.mostStalled = kMaxGrowStalled;
    growth.moves = [this](const CZNTBlockItem* block) { return !isSlotLetter(block->mfui_GetDeviceLetter()) && mfb_IsPlaced(block); };
    growth.widen = [this](int grow) {
        CZNTFbdBaseRect* base = mfpC_MainSheet()->mfpC_GetBaseRect();
        DocRect frame = base->mfC_GetRect();
        frame.right += grow;
        base->mf_SetRect(frame);
        mf_MoveOutputSlots();
    };
    // Wider cells are cheap to try; a little more room for the channels
    // mostly lets the wider repairs clean the wires. The rounds that lay the
    // whole sheet again in other orders cost many times as much: they are
    // left for a sheet whose channels have grown as far as they may and are
    // still crowded. The layout may have gone back to an earlier one whose
    // wires were laid better: the view scrolls over the frame it has.
    LayWiresWithRoom(*mp_Doc, {{widerCells, RouteEffort::Nearby},
                               {GrowChannels(*mp_Doc, growth), RouteEffort::Repairs},
                               {nullptr, RouteEffort::Rounds}});
    mf_SetViewScrollSizes();
}

// The blocks that stood on the main sheet before this result: those of
// earlier results and those the user drew. The slot signals keep to their
// columns and do not count.
void CZNTWizardApply::mf_NoteStandingBlocks()
{
    mC_Standing.clear();
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        CZNTBlockItem* block = e.value;
        if (block && block->mfi_GetWndId() == 0 && mfb_IsPlaced(block) && !isSlotLetter(block->mfui_GetDeviceLetter()))
            mC_Standing.push_back(block);
    }
}

void CZNTWizardApply::mf_LayOut()
{
    mi_NextRow = 1;
    mC_Placed.clear();
    mf_CollectInputSignals();
    mf_LayoutFromInputs();
    mf_CollectRootBlocks();
    mf_LayoutRemaining();
    mf_LayoutConnectedNewBlocks();
    mf_MoveOutputSlots();
    mf_SetViewScrollSizes();
}

void CZNTWizardApply::mf_CollectInputSignals()
{
    mC_Layer.clear();
    for (CWizBlockItem* item : mf_ItemsByFlag(-1)) {
        const int flag = item->GetOperationFlag();
        const unsigned letter = item->GetDeviceCode();
        if ((flag != CWizBlockItem::New && flag != CWizBlockItem::Changed) || (letter != 'I' && letter != 'J'))
            continue;
        CZNTBlockItem* block = mfpC_BlockOf(item);
        if (!block)
            return;
        mC_Layer.push_back(block);
    }
}

void CZNTWizardApply::mf_LayoutFromInputs()
{
    DocRect frame = mfpC_MainSheet()->mfpC_GetBaseRect()->mfC_GetRect();
    int column = 1;
    mb_Toggle = false;
    mfi_LayeredPasses(column, 1, frame, true);
    mfpC_MainSheet()->mfpC_GetBaseRect()->mf_SetRect(frame);
}

// Each pass places the new blocks fed by the current layer in the next
// column, top down; what it placed is the next pass's layer. Returns the
// lowest row any pass reached.
int CZNTWizardApply::mfi_LayeredPasses(int& column, int firstRow, DocRect& frame, bool noteFirstColumn)
{
    int lowest = firstRow;
    while (!mC_Layer.empty()) {
        int row = firstRow;
        frame.right = std::max(frame.right, mi_CellWidth * column);
        bool placed = false;
        for (CZNTBlockItem* block : mC_Layer) {
            for (int p = 0; p < block->mfi_GetNoOfPins(); ++p) {
                CZNTPin* pin = block->mfpC_GetPinObj(p);
                if (!pin || pin->mfb_IsInputPin())
                    continue;
                std::map<int, CZNTBlockItem*> fed;
                mf_CollectFedNewBlocks(block, p, fed);
                for (const auto& [id, target] : fed) {
                    if (mfb_IsPlaced(target))
                        continue;
                    mC_NextLayer.push_back(target);
                    // A collision may push the search right: the pass goes on from there.
                    mf_PlaceInLayer(target, column, row, frame);
                    placed = true;
                }
            }
        }
        // A pass that collisions pushed out of the first column leaves the
        // next free row where it was.
        if (noteFirstColumn && column == 1)
            mi_NextRow = row;
        lowest = std::max(lowest, row);
        mC_Layer.swap(mC_NextLayer);
        mC_NextLayer.clear();
        if (placed)
            ++column;
    }
    return lowest;
}

void CZNTWizardApply::mf_CollectFedNewBlocks(CZNTBlockItem* block, int pin, std::map<int, CZNTBlockItem*>& out)
{
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::New)) {
        if (item->GetDeviceCode() != 'B')
            continue;
        CZNTBlockItem* target = mfpC_BlockOf(item);
        if (!target)
            return;
        for (int i = 0; i < item->GetNoOfPins(); ++i) {
            const CWizPin* wp = item->GetPinObj(i);
            unsigned code = 0, number = 0;
            int from = -1;
            if (isWizardInput(wp) && wp->GetConnectedDeviceInfo(code, number, from) && code == block->mfui_GetDeviceLetter()
                && number == block->mfui_GetDeviceNo() && from == pin)
                out[target->mfi_GetId()] = target;
        }
    }
}

void CZNTWizardApply::mf_PlaceInLayer(CZNTBlockItem* block, int& column, int& row, DocRect& frame)
{
    mf_FindFreeCell(column, row, block);
    const DocRect r = block->mfC_GetRect();
    const QPoint at(mi_CellWidth * column, mi_CellHeight * row);
    block->mf_SetRect(DocRect(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height()));
    mC_Placed.push_back(block);
    // Collisions may have pushed it right of the columns the passes opened:
    // the frame, and the output slots after it, keep right of its cell.
    frame.right = std::max(frame.right, mi_CellWidth * (column + 1));
    frame.bottom = std::max(frame.bottom, at.y() + 2 * r.Height());
    ++row;
    mb_Toggle = false;
}

// The first collision moves the candidate down, the next one right, and so
// on alternately. A cell is taken where a placed block stands, and where
// the candidate would stand in the room the wires of a block that stood
// there before need: those stay where they are, in cells of other sizes,
// and one placed that close leaves some wire no way but through a block.
// The result's own blocks stand in cells of one size and leave the room
// between them as it is.
void CZNTWizardApply::mf_FindFreeCell(int& column, int& row, CZNTBlockItem* block)
{
    const DocRect r = block->mfC_GetRect();
    for (int tries = 0; tries < 100000; ++tries) {
        mb_Toggle = !mb_Toggle;
        const QPoint at(mi_CellWidth * column, mi_CellHeight * row);
        const DocRect candidate(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height());
        // Tried where it would stand: its pins and number move with it.
        block->mf_SetRect(candidate);
        bool taken = false;
        for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
            CZNTBlockItem* other = e.value;
            // The output slots move right of the frame the layout grows.
            const unsigned letter = other->mfui_GetDeviceLetter();
            if (other == block || other->mfi_GetWndId() != 0 || !mfb_IsPlaced(other) || letter == 'O' || letter == 'P')
                continue;
            if (other->mfb_Intersects(candidate) || (mfb_StoodBefore(other) && BlocksCrowd(block, other))) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return;
        if (mb_Toggle)
            ++row;
        else
            ++column;
    }
}

void CZNTWizardApply::mf_CollectRootBlocks()
{
    mC_Layer.clear();
    for (const auto& [id, info] : mr_Specials)
        if (CZNTBlockItem* block = mp_Doc->mfpC_GetBlockItem(id))
            mC_Layer.push_back(block);
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::New)) {
        if (item->GetDeviceCode() != 'B')
            continue;
        CZNTBlockItem* block = mfpC_BlockOf(item);
        if (!block)
            break;
        if (mfb_IsPlaced(block))
            continue;
        CZNTPin* first = block->mfpC_GetPinObj(0);
        bool anyConnected = false;
        for (int i = 0; i < item->GetNoOfPins(); ++i)
            anyConnected = anyConnected || (isWizardInput(item->GetPinObj(i)) && item->GetPinObj(i)->IsConnected());
        if ((first && !first->mfb_IsInputPin()) || !anyConnected)
            mC_Layer.push_back(block);
    }
    if (!mC_Layer.empty())
        return;
    for (CWizBlockItem* item : mf_ItemsByFlag(-1)) {
        if (item->IsA() != 2002)
            continue;
        CZNTBlockItem* block = mfpC_BlockOf(item);
        if (!block)
            return;
        mC_Layer.push_back(block);
    }
}

void CZNTWizardApply::mf_LayoutRemaining()
{
    DocRect frame = mfpC_MainSheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const int firstRow = ++mi_NextRow;
    int row = firstRow;
    int column = 1;
    mb_Toggle = false;
    for (CZNTBlockItem* block : mC_Layer)
        if (!mfb_IsPlaced(block))
            mf_PlaceInLayer(block, column, row, frame);
    // The blocks these feed start on the same row, beside them.
    column = 2;
    const int passesReached = mfi_LayeredPasses(column, firstRow, frame, false);
    mfpC_MainSheet()->mfpC_GetBaseRect()->mf_SetRect(frame);
    mi_NextRow = std::max(row, passesReached);
}

void CZNTWizardApply::mf_LayoutConnectedNewBlocks()
{
    mC_Layer.clear();
    for (CWizBlockItem* item : mf_ItemsByFlag(CWizBlockItem::New)) {
        CZNTBlockItem* block = mfpC_BlockOf(item);
        if (!block || mfb_IsPlaced(block))
            continue;
        for (int i = 0; i < item->GetNoOfPins(); ++i) {
            const CWizPin* wp = item->GetPinObj(i);
            unsigned code = 0, number = 0;
            CZNTBlockItem* source = isWizardInput(wp) && wp->GetConnectedDevice(code, number)
                ? mp_Doc->mfpC_GetBlockItem(code, number) : nullptr;
            if (source && mfb_IsPlaced(source)) {
                mC_Layer.push_back(block);
                break;
            }
        }
    }
    mf_LayoutRemaining();
}

void CZNTWizardApply::mf_MoveOutputSlots()
{
    CFBDWnd* sheet = mfpC_MainSheet();
    CZNTFbdBaseRect* base = sheet->mfpC_GetBaseRect();
    const DocRect frame = base->mfC_GetRect();
    for (CZNTFbdIoRect* slot : sheet->mf_GetIoRectList()) {
        const unsigned letter = slot->mfui_GetLetter();
        if (letter != 'O' && letter != 'P')
            continue;
        DocRect r = slot->mfC_GetRect();
        const int width = r.Width();
        r.left = frame.right - width / 2 - frame.left + 42;
        r.right = r.left + width;
        slot->mf_SetRect(r);
        base->mf_MoveSlotItem(slot, nullptr);
    }
}

void CZNTWizardApply::mf_SetViewScrollSizes()
{
    if (mp_Doc->mf_GetViews().empty())
        return;
    const DocRect frame = mfpC_MainSheet()->mfpC_GetBaseRect()->mfC_GetRect();
    mp_Doc->mf_GetViews().front()->mf_SetScrollSizes(QSize(frame.Width() + 134, frame.Height() + 72));
}

// ---------------------------------------------------------------- wiring

void CZNTWizardApply::mf_ConnectItemInputs()
{
    for (CWizBlockItem* item : mf_ItemsByFlag(-1)) {
        if (item->GetOperationFlag() == CWizBlockItem::Delete)
            continue;
        CZNTBlockItem* block = mfpC_BlockOf(item);
        for (int i = 0; block && i < item->GetNoOfPins(); ++i) {
            CZNTPin* pin = block->mfpC_GetPinObj(i);
            unsigned code = 0, number = 0;
            int from = -1;
            if (!pin || !pin->mfb_IsInputPin() || !item->GetPinObj(i)->GetConnectedDeviceInfo(code, number, from)
                || isSpecialLetter(code))
                continue;
            CZNTBlockItem* source = mp_Doc->mfpC_GetBlockItem(code, number);
            if (!source)
                continue;
            // An input holds one wire: one it kept from before goes.
            if (CZNTConnect* old = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetWireId()))
                mf_RemoveWire(old);
            CZNTConnect* wire = mfpC_NewWire(source, from, block, i, pin->mfb_IsBitPin() ? 2 : 4);
            if (wire && !pin->mfb_IsBitPin())
                source->mf_WireConnected(from);
        }
    }
}

void CZNTWizardApply::mf_ConnectSpecialSig(const CWizSpecialSigInfo* info, int id)
{
    CZNTBlockItem* signal = mp_Doc->mfpC_GetBlockItem(id);
    if (!signal)
        return;
    for (int n = 0; n < info->GetNoOfConnection(); ++n) {
        unsigned code = 0, number = 0;
        int pin = -1;
        if (!info->GetConnectInfo(quint16(n), code, number, pin))
            return;
        CZNTBlockItem* target = mp_Doc->mfpC_GetBlockItem(code, number);
        CZNTPin* targetPin = target ? target->mfpC_GetPinObj(pin) : nullptr;
        if (!targetPin)
            continue;
        // A special signal is a bit signal: its wire is thin whatever it feeds.
        if (mfpC_NewWire(signal, 0, target, pin, 2) && !targetPin->mfb_IsBitPin())
            target->mf_WireConnected(pin);
    }
}

CZNTConnect* CZNTWizardApply::mfpC_NewWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin,
                                           int thickness)
{
    const int id = mp_Doc->mfi_CreateConnectObjsId();
    if (id == -1)
        return nullptr;
    auto* wire = new CZNTConnect(DocRect(), mp_Doc);
    wire->mf_SetId(id);
    wire->mf_SetWndId(0);
    mp_Doc->mf_AddConnectObj(id, wire);
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetWidth(thickness);
    wire->mf_CalcWires();
    return wire;
}

// ---------------------------------------------------------------- helpers

bool CZNTWizardApply::mfb_IsOutsideWizard(unsigned letter, unsigned number, int id) const
{
    CWizObject* found = nullptr;
    return !mr_Items.Lookup(letter, number, found) && !mr_Specials.count(id);
}

// A wire with branches on an output or an unconnected input (and, for a
// special signal, on any pin) still serves blocks outside the wizard.
bool CZNTWizardApply::mfb_HasBranchWires(CZNTBlockItem* block, bool inputsToo) const
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i) {
        CZNTPin* pin = block->mfpC_GetPinObj(i);
        if (!pin)
            continue;
        unsigned letter = 0, number = 0;
        if (!inputsToo && pin->mfb_IsInputPin() && block->mfb_GetConnectDeviceInfo(i, letter, number))
            continue;
        CZNTConnect* wire = mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId());
        if (wire && !wire->mfC_GetSubWires().isEmpty())
            return true;
    }
    return false;
}

void CZNTWizardApply::mf_RemoveWire(CZNTConnect* wire)
{
    if (!wire)
        return;
    mp_Doc->mf_RemoveConnectObj(wire->mfi_GetId());
    wire->mf_ResetConnectPin();
    delete wire;
}

// The block and its wires go; a slot keeps a vacant signal, as after the
// editor's delete.
void CZNTWizardApply::mf_RemoveBlock(CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = block->mfpC_GetPinObj(i))
            mf_RemoveWire(mp_Doc->mfpC_GetConnectObj(pin->mfi_GetRawWireId()));
    const unsigned letter = block->mfui_GetDeviceLetter();
    CZNTFbdIoRect* slot = isSlotLetter(letter)
        ? mfpC_MainSheet()->mfpC_GetIoRect(letter, int(block->mfui_GetDeviceNo())) : nullptr;
    mp_Doc->mf_RemoveBlockItem(block->mfi_GetId());
    block->mf_DeletePins();
    block->mf_Remove();
    if (slot) {
        slot->mf_SetIconPresent(false);
        mp_Doc->mfpC_CreateVacantSignal(slot);
    }
}

CZNTBlockItem* CZNTWizardApply::mfpC_BlockOf(const CWizBlockItem* item) const
{
    if (std::find(mC_Refused.begin(), mC_Refused.end(), item) != mC_Refused.end())
        return nullptr;
    return mp_Doc->mfpC_GetBlockItem(item->GetDeviceCode(), item->GetDeviceNumber());
}

// The items of the result in map order; -1: all of them.
std::vector<CWizBlockItem*> CZNTWizardApply::mf_ItemsByFlag(int flag) const
{
    std::vector<CWizBlockItem*> out;
    auto pos = mr_Items.GetStartPosition();
    while (pos) {
        unsigned a = 0, b = 0;
        CWizObject* value = nullptr;
        mr_Items.GetNextAssoc(pos, a, b, value);
        auto* item = static_cast<CWizBlockItem*>(value);
        if (item && (flag == -1 || item->GetOperationFlag() == flag))
            out.push_back(item);
    }
    return out;
}

bool CZNTWizardApply::mfb_StoodBefore(const CZNTBlockItem* block) const
{
    return std::find(mC_Standing.begin(), mC_Standing.end(), block) != mC_Standing.end();
}

bool CZNTWizardApply::mfb_IsPlaced(const CZNTBlockItem* block) const
{
    return block->mfC_GetRect().TopLeft() != QPoint(0, 0);
}

CFBDWnd* CZNTWizardApply::mfpC_MainSheet() const
{
    return mp_Doc->mfpC_GetFBDWindow(0);
}
