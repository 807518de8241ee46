#include "model/sheetstorage.h"

#include "app/zntapp.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/userfunc.h"

#include <QSet>

using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::WordObjectMap;

namespace {
thread_local QSet<const void*> tg_Claimed;
// The highest comment id read while the program runs.
int tg_HighestComment = 0;
} // namespace

void CZNTReadClaims::mf_Begin() { tg_Claimed.clear(); }
void CZNTReadClaims::mf_Release(const void* object) { tg_Claimed.remove(object); }

bool CZNTReadClaims::mfb_Claim(const void* object)
{
    if (tg_Claimed.contains(object))
        return false;
    tg_Claimed.insert(object);
    return true;
}

namespace {

// A sheet has at most 30 pins a side (sub-sheets) or the base unit's and
// expansion slots (main sheet): anything beyond is a damaged file.
constexpr int kMaxSlots = 128;

// Column of a slot letter: inputs, outputs, expansion inputs, expansion outputs.
int slotColumn(unsigned letter)
{
    switch (letter) {
    case 'I': return 0;
    case 'O': return 1;
    case 'J': return 2;
    default: return 3;
    }
}

void writeSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const int version = theApp().mi_FileVersion.load();
    const bool extended = theApp().mfb_HasVersion200Fields();
    const int wndId = sheet.mfi_GetWndId();
    // The totals are those of the slots the sheet holds.
    int counts[4] = {};
    for (const auto& e : sheet.mf_GetIoRectsMap())
        if (e.value)
            ++counts[slotColumn(e.value->mfui_GetLetter())];
    ar << qint32(counts[0]) << qint32(counts[1]);
    if (version >= 300 && theApp().mi_ControllerSeries.load() == 1 && wndId == 0)
        ar << qint32(counts[2]) << qint32(counts[3]);
    sheet.mf_SaveFrameState();
    const DocRect place = sheet.mfC_GetFramePlacement();
    ar << qint32(place.left) << qint32(place.top) << qint32(place.right) << qint32(place.bottom);
    const QPoint scroll = sheet.mfC_GetScroll();
    ar << qint32(scroll.x()) << qint32(scroll.y()) << qint32(sheet.mfi_GetShowState());
    // Older formats keep the frame's left edge and the input slots 5 further left.
    const bool shifted = version < 300;
    if (shifted)
        sheet.mf_ShiftForOldFormat(-5);
    try {
        sheet.mfpC_GetBaseRect()->Serialize(ar);
        sheet.mfpC_GetTitleRect()->Serialize(ar);
        sheet.mf_GetIoRectsMap().Serialize(ar);
    } catch (...) {
        if (shifted)
            sheet.mf_ShiftForOldFormat(5);
        throw;
    }
    if (shifted)
        sheet.mf_ShiftForOldFormat(5);
    auto items = mfC_OrderedCopy(doc.m_BlockItems, [wndId](CZNTBlockItem* b) { return b && b->mfi_GetWndId() == wndId; });
    items.Serialize(ar);
    if (extended)
        sheet.mf_GetCommentMap().Serialize(ar);
    auto wires = mfC_OrderedCopy(doc.m_ConnectItems, [wndId](CZNTConnect* w) { return w && w->mfi_GetWndId() == wndId; });
    wires.Serialize(ar);
    if (extended)
        ar << sheet.mfC_GetWndName();
}

int pinOrderIndex(unsigned letter, unsigned number, int inputs, int outputs, int& jCount, int& pCount, int expIn)
{
    switch (letter) {
    case 'I': return int(number) - 1;
    case 'O': return inputs + int(number) - 1;
    case 'J': return inputs + outputs + jCount++;
    case 'P': return inputs + outputs + expIn + pCount++;
    default: return -1;
    }
}

void readSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const int version = theApp().mi_FileVersion.load();
    const bool extended = theApp().mfb_HasVersion200Fields();
    const int wndId = sheet.mfi_GetWndId();
    qint32 inputs = 0, outputs = 0, expIn = 0, expOut = 0;
    ar >> inputs >> outputs;
    if (version >= 300 && theApp().mi_ControllerSeries.load() == 1 && wndId == 0)
        ar >> expIn >> expOut;
    if (inputs < 0 || outputs < 0 || expIn < 0 || expOut < 0 || qint64(inputs) + outputs + expIn + expOut > kMaxSlots)
        throw ArchiveError(ArchiveError::BadIndex);
    qint32 l = 0, t = 0, r = 0, b = 0, scrollX = 0, scrollY = 0, show = 2;
    ar >> l >> t >> r >> b >> scrollX >> scrollY >> show;
    sheet.mf_SetRequestedTotals(inputs, outputs);
    sheet.mf_SetExpansionCounts(expIn, expOut);
    sheet.mf_SetFramePlacement(DocRect(l, t, r, b));
    sheet.mf_SetScroll(QPoint(scrollX, scrollY));
    sheet.mf_SetShowState(show);
    theApp().mb_ImageArchive = 0;
    sheet.mfpC_GetBaseRect()->Serialize(ar);
    sheet.mfpC_GetTitleRect()->Serialize(ar);
    sheet.mfpC_GetBaseRect()->mf_SetDocument(&doc);
    sheet.mfpC_GetTitleRect()->mf_SetDocument(&doc);

    WordObjectMap<CZNTFbdIoRect> slots;
    try {
        mf_ReadOwnedMap(ar, slots);
    } catch (...) {
        slots.deleteAll();
        throw;
    }
    int jCount = 0, pCount = 0, previous = -1;
    bool bad = slots.GetCount() > kMaxSlots;
    for (const auto& e : slots) {
        CZNTFbdIoRect* slot = e.value;
        if (!slot) {
            bad = true;
            continue;
        }
        int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), inputs, outputs, jCount, pCount, expIn);
        if (index < 0) {
            // An unknown letter takes the previous slot's place; first, it ends the sheet.
            if (previous < 0) {
                bad = true;
                continue;
            }
            index = previous;
        }
        if (index >= kMaxSlots)
            bad = true;
        previous = index;
    }
    if (bad) {
        slots.deleteAll();
        throw ArchiveError(ArchiveError::BadIndex);
    }
    jCount = pCount = 0;
    previous = -1;
    for (const auto& e : slots) {
        CZNTFbdIoRect* slot = e.value;
        slot->mf_SetDocument(&doc);
        if (doc.mb_Pasting) {
            // Pasted slots take this sheet's id; the sheet keeps a slot it has.
            slot->mf_SetWndId(wndId);
            slot->mf_SetId(sheet.mfi_GetIoRectId(slot->mfui_GetLetter(), int(slot->mfui_GetNumber())));
            if (sheet.mfpC_GetIoRectById(slot->mfi_GetId())) {
                CZNTReadClaims::mf_Release(slot);
                delete slot;
                continue;
            }
        }
        int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), inputs, outputs, jCount, pCount, expIn);
        if (index < 0)
            index = previous;
        previous = index;
        sheet.mf_AddIoRect(slot);
        sheet.mf_SetPinOrderId(index, slot->mfi_GetId());
    }
    sheet.mf_SetSlotsRead(slots.GetCount());
    if (version < 300 && sheet.mfpC_GetBaseRect()->mfC_GetRect().left <= 37)
        sheet.mf_ShiftForOldFormat(5);

    // Items enter the document as they come: a user-function block reads its
    // own sub-sheet and needs the blocks before it in place.
    const bool pasting = doc.mb_Pasting != 0;
    QHash<int, CZNTBlockItem*> accepted; // stored id -> pasted item
    std::vector<CZNTBlockItem*> rejected;
    const quint32 itemCount = ar.ReadCount(4);
    for (quint32 i = 0; i < itemCount; ++i) {
        quint16 key;
        ar >> key;
        CZNTBlockItem* item = ar.ReadObjectAs<CZNTBlockItem>();
        if (!item)
            continue;
        if (!CZNTReadClaims::mfb_Claim(item))
            throw ArchiveError(ArchiveError::BadIndex);
        if (pasting) {
            const int storedId = item->IsA() == 324 ? static_cast<CZNTUserFunc*>(item)->mfi_GetPastedFromId() : item->mfi_GetId();
            item->mf_SetDocument(&doc);
            if (!CZNTSheetStorage::mfb_PreparePastedBlock(sheet, item)) {
                rejected.push_back(item);
                continue;
            }
            accepted.insert(storedId, item);
            doc.m_BlockItems.SetAt(quint16(item->mfi_GetId()), item);
            if (!doc.mfb_ProgramFits())
                doc.mb_PasteOverflow = 1;
            continue;
        }
        if (doc.m_BlockItems.Lookup(key)) {
            delete item;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        // The key is the item's id and the item lies on this sheet; anything
        // else would leave the maps and the objects disagreeing.
        if (item->mfi_GetId() != int(key) || item->mfi_GetWndId() != wndId) {
            delete item;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        item->mf_SetDocument(&doc);
        doc.m_BlockItems.SetAt(key, item);
    }
    if (extended) {
        WordObjectMap<CZNTComment> comments;
        try {
            mf_ReadOwnedMap(ar, comments);
        } catch (...) {
            comments.deleteAll();
            throw;
        }
        for (const auto& e : comments) {
            if (!e.value)
                continue;
            e.value->mf_SetDocument(&doc);
            if (pasting) {
                // A pasted comment gets a fresh id on this sheet.
                e.value->mf_SetWndId(wndId);
                e.value->mf_SetId(doc.mfi_CreateCommentListId());
            }
            const int id = e.value->mfi_GetId();
            if (sheet.mfpC_GetComment(id))
                delete e.value;
            else
                sheet.mf_AddComment(id, e.value);
            tg_HighestComment = std::max(tg_HighestComment, id);
        }
        doc.mi_CommentListId = std::max(doc.mi_CommentListId, tg_HighestComment + (pasting ? 1 : 0));
    }
    const quint32 wireCount = ar.ReadCount(4);
    QHash<int, int> newWireIds; // stored wire id -> pasted wire id
    std::vector<CZNTConnect*> pastedWires;
    for (quint32 i = 0; i < wireCount; ++i) {
        quint16 key;
        ar >> key;
        CZNTConnect* wire = ar.ReadObjectAs<CZNTConnect>();
        if (!wire)
            continue;
        if (!CZNTReadClaims::mfb_Claim(wire))
            throw ArchiveError(ArchiveError::BadIndex);
        wire->mf_SetDocument(&doc);
        if (pasting) {
            const int storedId = wire->mfi_GetId();
            wire->mf_SetWndId(wndId);
            if (storedId < 0 || !CZNTSheetStorage::mfb_RelinkPastedWire(sheet, wire, accepted, true)) {
                CZNTReadClaims::mf_Release(wire);
                delete wire;
                continue;
            }
            newWireIds.insert(storedId, wire->mfi_GetId());
            pastedWires.push_back(wire);
            doc.m_ConnectItems.SetAt(quint16(wire->mfi_GetId()), wire);
            continue;
        }
        if (wire->mfi_GetId() < 0) {
            // A wire stored without an id is dropped.
            CZNTReadClaims::mf_Release(wire);
            delete wire;
            continue;
        }
        if (wire->mfi_GetId() != int(key) || int(key) > CFBDDoc::kLastWireId || wire->mfi_GetWndId() != wndId
            || doc.m_ConnectItems.Lookup(key)) {
            delete wire;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        doc.m_ConnectItems.SetAt(key, wire);
    }
    for (CZNTBlockItem* item : rejected) {
        CZNTReadClaims::mf_Release(item);
        delete item;
    }
    // Branches of pasted wires follow their parents' new ids.
    for (CZNTConnect* wire : pastedWires) {
        const QList<int> subs = wire->mfC_GetSubWires();
        wire->mf_ResetSubWires();
        for (int sub : subs)
            if (newWireIds.contains(sub))
                wire->mf_AddSubWire(newWireIds.value(sub));
        if (wire->mfi_GetParentWireId() >= 0)
            wire->mf_SetParentWireId(newWireIds.value(wire->mfi_GetParentWireId(), -1));
    }
    if (pasting) {
        if (extended) {
            QByteArray name;
            ar >> name;
        }
        return;
    }
    // Pins that name a wire the file does not hold become unconnected.
    for (const auto& e : doc.m_BlockItems) {
        if (!e.value || e.value->mfi_GetWndId() != wndId)
            continue;
        for (CZNTPin* pin : e.value->mfpC_GetPinArray()) {
            if (!pin)
                continue;
            pin->mf_SetDocument(&doc);
            const int wire = pin->mfi_GetRawWireId();
            if (wire != -1 && !doc.mfpC_GetConnectObj(wire))
                pin->mf_ResetPinConnect(wire);
        }
        e.value->mf_ResetBlkParams();
    }
    // The pin counts follow the slots: a slot whose signal's first pin is a
    // bit pin counts as bit.
    int counts[4] = {};
    for (const auto& e : sheet.mf_GetIoRectsMap()) {
        const unsigned letter = e.value->mfui_GetLetter();
        if (letter != 'I' && letter != 'O')
            continue;
        CZNTBlockItem* sig = doc.mfpC_GetBlockItem(e.value->mfi_GetId());
        CZNTPin* first = sig ? sig->mfpC_GetPinObj(0) : nullptr;
        const bool bit = !first || first->mfb_IsBitPin();
        ++counts[(letter == 'I' ? 0 : 2) + (bit ? 0 : 1)];
    }
    sheet.mf_SetIoCounts(counts[0], counts[1], counts[2], counts[3]);
    if (extended) {
        QByteArray name;
        ar >> name;
        sheet.mf_SetWndName(name);
    }
}

} // namespace

void CZNTSheetStorage::mf_Serialize(CFBDWnd& sheet, Archive& ar)
{
    CFBDDoc* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        throw ArchiveError(ArchiveError::Generic);
    if (ar.IsStoring())
        writeSheet(sheet, *doc, ar);
    else
        readSheet(sheet, *doc, ar);
}

// ---------------------------------------------------------------- pasting

namespace {

bool isFunctionBlock(unsigned code) { return (code >= 302 && code <= 323) || (code >= 326 && code <= 341); }

} // namespace

bool CZNTSheetStorage::mfb_PreparePastedBlock(CFBDWnd& sheet, CZNTBlockItem* item)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc || !item)
        return false;
    for (CZNTPin* pin : item->mfpC_GetPinArray())
        if (pin)
            pin->mf_SetWireId();
    item->mf_SetWndId(sheet.mfi_GetWndId());
    const unsigned code = item->IsA();
    if (code == 324)
        return true;
    unsigned letter = 0, number = 0;
    item->mf_GetDeviceInfo(letter, number);
    const int series = theApp().mi_ControllerSeries.load();
    const int type = theApp().mi_TargetPLCType.load();
    const bool linkCapable = type == 2 || series == 1;
    bool allowed = true;
    int id = -1;
    unsigned newNumber = number;
    auto allocate = [&]() {
        if (!doc->mb_PasteIdsLeft)
            return -1;
        const int got = doc->mfi_CreateBlockItemsId(letter, number);
        if (got < 0)
            doc->mb_PasteIdsLeft = 0;
        return got;
    };
    if (code >= 326 && code <= 339 && series == 0) {
        allowed = false;
    } else if (letter == 'I' || letter == 'O' || letter == 'J' || letter == 'P') {
        id = sheet.mfi_GetIoRectId(letter, int(number));
        if (doc->mfpC_GetBlockItem(id))
            return false;
    } else if (letter == 'A' || letter == 'E') {
        if (!linkCapable) {
            allowed = false;
        } else {
            const int free = doc->mfi_GetFreeLinkSigNum(letter == 'A' ? 1 : 0);
            if (free < 0)
                return false;
            newNumber = unsigned(free);
            id = free + (letter == 'A' ? 11400 : 10200);
        }
    } else if (letter == 'M') {
        if (((number == 6 || number == 7) && !linkCapable) || (number > 7 && series != 1))
            allowed = false;
        else if ((id = allocate()) < 0)
            return false;
    } else if (letter == 'N') {
        if ((number == 1 && !linkCapable) || (number > 1 && series != 1)) {
            allowed = false;
        } else {
            id = 11200 + int(number);
            if (number >= 1 && number <= 4 && doc->mfpC_GetBlockItem(id)) {
                if (doc->mb_PasteMsgShown) {
                    kal::model::ShowError(61708);
                    doc->mb_PasteMsgShown = 0;
                }
                return false;
            }
        }
    } else {
        if ((id = allocate()) < 0)
            return false;
        if (letter != 'K')
            newNumber = unsigned(id);
    }
    if (!allowed) {
        if (doc->mb_PasteRejectMsg) {
            kal::model::ShowError(isFunctionBlock(code) ? 61709 : 33054, QString::fromLatin1(item->mfC_GetIconName()));
            doc->mb_PasteRejectMsg = 0;
        }
        return false;
    }
    item->mf_SetId(id);
    item->mf_SetDeviceInfo(letter, newNumber);
    return true;
}

bool CZNTSheetStorage::mfb_RelinkPastedWire(CFBDWnd& sheet, CZNTConnect* wire, const QHash<int, CZNTBlockItem*>& accepted,
                                             bool pinFlag)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    CZNTBlockItem* from = accepted.value(wire->mfi_GetFromId());
    CZNTBlockItem* to = accepted.value(wire->mfi_GetToId());
    if (!doc || !from || !to) {
        if (CZNTBlockItem* end = from ? from : to) {
            const int pin = from ? wire->mfi_GetFromPinNum() : wire->mfi_GetToPinNum();
            if (CZNTPin* p = end->mfpC_GetPinObj(pin))
                p->mf_SetWireId();
        }
        return false;
    }
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), wire->mfi_GetToPinNum());
    wire->mf_SetToPinId(to->mfi_GetId());
    int fromPin = wire->mfi_GetFromPinNum();
    if (pinFlag && from->IsA() == 301 && static_cast<CZNTSig*>(from)->mfb_IsInputSignal())
        fromPin = from->mfi_GetNoOfPins() == 2 ? 1 : 0;
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
    wire->mf_SetFromPinId(from->mfi_GetId());
    const int id = doc->mfi_CreateConnectObjsId();
    if (id < 0)
        return false;
    wire->mf_SetId(id);
    CZNTPin* pin = from->mfpC_GetPinObj(fromPin);
    if (pin)
        pin->mf_SetWireId();
    wire->mf_SetWidth(pin && !pin->mfb_IsBitPin() ? 4 : 2);
    return true;
}
