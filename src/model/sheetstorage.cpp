#include "model/sheetstorage.h"

#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"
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
#include "model/virtualdevice.h"
#include "model/wordsource.h"

#include <QSet>

#include <algorithm>
#include <utility>

using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::WordObjectMap;

namespace {
// The highest comment id read while the program runs.
int tg_HighestComment = 0;
// Set once the user was told of dropped wires of a sub-sheet's output pin;
// armed again when a main sheet has been read.
bool tg_DroppedPinWiresTold = false;
} // namespace

namespace {

// A sheet has at most 30 pins a side (sub-sheets) or the base unit's and
// expansion slots (main sheet): anything beyond is a damaged file.
constexpr int kMaxSlots = 128;

// Frees an object read from the file that no map took.
template <class T>
void discardRead(T* object)
{
    delete object;
}

// Reads a map of owned objects; on an error the objects taken so far go too.
template <class T>
void readOwnedMapOrFree(Archive& ar, WordObjectMap<T>& map)
{
    try {
        mf_ReadOwnedMap(ar, map);
    } catch (...) {
        map.deleteAll();
        throw;
    }
}

// A wire the file holds without an id is dropped. One that left a
// sub-sheet's output pin signal costs the sub-sheet a connection: the user
// is told once for the program.
void dropWireWithoutId(CZNTConnect* wire)
{
    if (wire->mfi_GetFromId() > 50000 && wire->mfi_GetFromPinNum() == 1 && !tg_DroppedPinWiresTold) {
        tg_DroppedPinWiresTold = true;
        kal::model::ShowError(61771);
    }
    discardRead(wire);
}

// Branches of wires read with new ids follow their parents' new ids.
void renumberBranches(const std::vector<CZNTConnect*>& wires, const QHash<int, int>& newIds)
{
    for (CZNTConnect* wire : wires) {
        const QList<int> subs = wire->mfC_GetSubWires();
        wire->mf_ResetSubWires();
        for (int sub : subs)
            if (newIds.contains(sub))
                wire->mf_AddSubWire(newIds.value(sub));
        if (wire->mfi_GetParentWireId() >= 0)
            wire->mf_SetParentWireId(newIds.value(wire->mfi_GetParentWireId(), -1));
    }
}

// Each pin of the sheet's blocks (in the order of the document's block map)
// joins the document and hands the wire id it was stored with to `relink`;
// then the blocks work out their parameters.
template <class Relink>
void relinkSheetPins(CFBDDoc& doc, const std::vector<CZNTBlockItem*>& items, Relink relink)
{
    for (CZNTBlockItem* item : items) {
        for (CZNTPin* pin : item->mfpC_GetPinArray()) {
            if (!pin)
                continue;
            pin->mf_SetDocument(&doc);
            const int wire = pin->mfi_GetRawWireId();
            if (wire != -1)
                relink(*pin, wire);
        }
        item->mf_ResetBlkParams();
    }
}

// The blocks on sheet `wndId`, in the order of the document's block map.
std::vector<CZNTBlockItem*> sheetItems(const CFBDDoc& doc, int wndId)
{
    std::vector<CZNTBlockItem*> items;
    for (const auto& e : doc.m_BlockItems)
        if (e.value && e.value->mfi_GetWndId() == wndId)
            items.push_back(e.value);
    return items;
}

// The blocks entered into the document's block map while reading one sheet
// (`entered`, in the order they came, the map holding no other block of the
// sheet), in the order the map iterates them: bucket by bucket, the newest
// first in each. A walk of the whole map for every sheet made opening
// quadratic.
std::vector<CZNTBlockItem*> inBlockMapOrder(std::vector<std::pair<quint16, CZNTBlockItem*>> entered)
{
    std::reverse(entered.begin(), entered.end());
    std::vector<CZNTBlockItem*> items;
    items.reserve(entered.size());
    for (const auto* e : mfC_InBucketOrder(entered))
        items.push_back(e->second);
    return items;
}

// The pin counts follow the slots: a slot whose signal's first pin is a
// bit pin counts as bit.
void countSheetPins(CFBDWnd& sheet, CFBDDoc& doc)
{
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
}

// The blocks and wires of every sheet of a document, from one walk over the
// document, in the order the document's maps give them. A save writes one
// sheet after the other (sub-sheets inside their function blocks); filtering
// the whole document for each of them made saving quadratic.
class SheetObjects {
public:
    explicit SheetObjects(const CFBDDoc& doc) : m_Doc(&doc)
    {
        gatherBySheet(doc.m_BlockItems, m_Items);
        gatherBySheet(doc.m_ConnectItems, m_Wires);
    }
    const CFBDDoc* mfpC_Doc() const { return m_Doc; }
    void mf_WriteItems(Archive& ar, int wndId) const { writeEntriesOf(m_Items, wndId, ar); }
    void mf_WriteWires(Archive& ar, int wndId) const { writeEntriesOf(m_Wires, wndId, ar); }

    // The walk of the save under way on this thread, if any.
    static thread_local const SheetObjects* tp_Current;

private:
    // A sheet's objects mostly come one after another in a map (their ids
    // were given out together), so the sheet last added to is tried first.
    template <class Map, class Sheets>
    static void gatherBySheet(const Map& source, Sheets& sheets)
    {
        typename Sheets::mapped_type* list = nullptr;
        int listWnd = 0;
        for (const auto& e : source) {
            if (!e.value)
                continue;
            const int wnd = e.value->mfi_GetWndId();
            if (!list || wnd != listWnd) {
                // A new sheet may move the others' lists: only this one is kept.
                list = &sheets[wnd];
                listWnd = wnd;
            }
            list->emplace_back(e.key, e.value);
        }
    }

    template <class Sheets>
    static void writeEntriesOf(const Sheets& sheets, int wndId, Archive& ar)
    {
        static const typename Sheets::mapped_type none;
        const auto it = sheets.constFind(wndId);
        mf_WriteInMapOrder(ar, it == sheets.cend() ? none : *it);
    }

    const CFBDDoc* m_Doc;
    QHash<int, std::vector<std::pair<quint16, CZNTBlockItem*>>> m_Items;
    QHash<int, std::vector<std::pair<quint16, CZNTConnect*>>> m_Wires;
};

thread_local const SheetObjects* SheetObjects::tp_Current = nullptr;

// The sheet's blocks, comments, wires and name, after its slots.
void writeSheetObjects(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar, bool extended)
{
    const int wndId = sheet.mfi_GetWndId();
    const SheetObjects* walk = SheetObjects::tp_Current;
    if (walk && walk->mfpC_Doc() != &doc)
        walk = nullptr;
    if (walk)
        walk->mf_WriteItems(ar, wndId);
    else
        mf_WriteInMapOrder(ar, mfC_EntriesOf(doc.m_BlockItems, [wndId](CZNTBlockItem* b) { return b && b->mfi_GetWndId() == wndId; }));
    if (extended)
        sheet.mf_GetCommentMap().Serialize(ar);
    if (walk)
        walk->mf_WriteWires(ar, wndId);
    else
        mf_WriteInMapOrder(ar, mfC_EntriesOf(doc.m_ConnectItems, [wndId](CZNTConnect* w) { return w && w->mfi_GetWndId() == wndId; }));
    if (extended)
        ar << sheet.mfC_GetWndName();
}

// Column of a slot letter: inputs, outputs, expansion inputs, expansion
// outputs; -1 for a letter no pin of a sheet has.
int slotColumn(unsigned letter)
{
    switch (letter) {
    case 'I': return 0;
    case 'O': return 1;
    case 'J': return 2;
    case 'P': return 3;
    default: return -1;
    }
}

bool isPinSlot(const CZNTFbdIoRect* slot) { return slot && slotColumn(slot->mfui_GetLetter()) >= 0; }

void writeSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const int version = theApp().mi_FileVersion.load();
    const bool extended = theApp().mfb_HasVersion200Fields();
    const int wndId = sheet.mfi_GetWndId();
    // The totals are those of the slots the sheet holds.
    int counts[4] = {};
    for (const auto& e : sheet.mf_GetIoRectsMap())
        if (isPinSlot(e.value))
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
        // Only slots of the sheet's pins are kept: the reader drops others.
        mf_WriteInMapOrder(ar, mfC_EntriesOf(sheet.mf_GetIoRectsMap(), isPinSlot));
    } catch (...) {
        if (shifted)
            sheet.mf_ShiftForOldFormat(5);
        throw;
    }
    if (shifted)
        sheet.mf_ShiftForOldFormat(5);
    writeSheetObjects(sheet, doc, ar, extended);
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
    if (!DocRect(l, t, r, b).IsWithinLimits())
        throw ArchiveError(ArchiveError::BadIndex);
    sheet.mf_SetRequestedTotals(inputs, outputs);
    sheet.mf_SetExpansionCounts(expIn, expOut);
    doc.mb_PasteOverflow = 0;
    sheet.mf_SetFramePlacement(DocRect(l, t, r, b));
    sheet.mf_SetScroll(QPoint(scrollX, scrollY));
    sheet.mf_SetShowState(show);
    theApp().mb_ImageArchive = 0;
    sheet.mfpC_GetBaseRect()->Serialize(ar);
    sheet.mfpC_GetTitleRect()->Serialize(ar);
    sheet.mfpC_GetBaseRect()->mf_SetDocument(&doc);
    sheet.mfpC_GetTitleRect()->mf_SetDocument(&doc);
    if (doc.mb_Pasting) {
        // A pasted sheet has a new number: its frame and title belong to it,
        // not to the sheet they were copied from, and the title sits on the
        // frame as on every sheet.
        sheet.mfpC_GetBaseRect()->mf_SetWndId(wndId);
        sheet.mfpC_GetTitleRect()->mf_SetWndId(wndId);
        const DocRect frame = sheet.mfpC_GetBaseRect()->mfC_GetRect();
        sheet.mfpC_GetTitleRect()->mf_SetRect(DocRect(frame.left, frame.top - 33, frame.right, frame.top - 3));
    }

    WordObjectMap<CZNTFbdIoRect> slots;
    readOwnedMapOrFree(ar, slots);
    int jCount = 0, pCount = 0;
    bool bad = slots.GetCount() > kMaxSlots;
    for (const auto& e : slots) {
        CZNTFbdIoRect* slot = e.value;
        if (!slot) {
            bad = true;
            continue;
        }
        // A slot of a letter no pin has is dropped below. A stored id past the
        // sheet's slot keys would take another slot's place (pasted slots
        // take this sheet's ids).
        const int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), inputs, outputs, jCount, pCount, expIn);
        if (index >= kMaxSlots || (!doc.mb_Pasting && (slot->mfi_GetId() < 0 || slot->mfi_GetId() > 0xFFFF)))
            bad = true;
    }
    if (bad) {
        slots.deleteAll();
        throw ArchiveError(ArchiveError::BadIndex);
    }
    jCount = pCount = 0;
    for (const auto& e : slots) {
        CZNTFbdIoRect* slot = e.value;
        if (!isPinSlot(slot)) {
            discardRead(slot);
            continue;
        }
        slot->mf_SetDocument(&doc);
        if (doc.mb_Pasting) {
            // Pasted slots take this sheet's id; the sheet keeps a slot it has.
            slot->mf_SetWndId(wndId);
            slot->mf_SetId(sheet.mfi_GetIoRectId(slot->mfui_GetLetter(), int(slot->mfui_GetNumber())));
        }
        if (sheet.mfpC_GetIoRectById(slot->mfi_GetId())) {
            discardRead(slot);
            continue;
        }
        const int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), inputs, outputs, jCount, pCount, expIn);
        sheet.mf_AddIoRect(slot);
        sheet.mf_SetPinOrderId(index, slot->mfi_GetId());
    }
    sheet.mf_SetSlotsRead(slots.GetCount());
    if (version < 300)
        sheet.mf_ShiftForOldFormat(5, sheet.mfpC_GetBaseRect()->mfC_GetRect().left <= 37);
    sheet.mf_FitFrameToSlots();

    // Items enter the document as they come: a user-function block reads its
    // own sub-sheet and needs the blocks before it in place.
    const bool pasting = doc.mb_Pasting != 0;
    QHash<int, CZNTBlockItem*> accepted; // stored id -> pasted item
    std::vector<CZNTBlockItem*> rejected;
    std::vector<std::pair<quint16, CZNTBlockItem*>> entered; // loading: the sheet's blocks as they came
    mf_ReadClaimedObjects<CZNTBlockItem>(ar, [&](quint16 key, CZNTBlockItem* item) {
        if (pasting) {
            const int storedId = item->IsA() == TypeCode::UserFunc ? static_cast<CZNTUserFunc*>(item)->mfi_GetPastedFromId() : item->mfi_GetId();
            item->mf_SetDocument(&doc);
            if (!CZNTSheetStorage::mfb_PreparePastedBlock(sheet, item)) {
                rejected.push_back(item);
                return true;
            }
            accepted.insert(storedId, item);
            doc.m_BlockItems.SetAt(quint16(item->mfi_GetId()), item);
            if (!doc.mfb_ProgramFits())
                doc.mb_PasteOverflow = 1;
            return true;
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
        entered.emplace_back(key, item);
        return true;
    });
    if (extended) {
        WordObjectMap<CZNTComment> comments;
        readOwnedMapOrFree(ar, comments);
        for (const auto& e : comments) {
            if (!e.value)
                continue;
            e.value->mf_SetDocument(&doc);
            if (pasting) {
                // A pasted comment gets a fresh id on this sheet.
                e.value->mf_SetWndId(wndId);
                e.value->mf_SetId(doc.mfi_CreateCommentListId());
            }
            // A stored comment is known by its key: files written while the
            // comment tool left its comments at id 0 keep every one of them.
            const int id = pasting ? e.value->mfi_GetId() : int(e.key);
            if (sheet.mfpC_GetComment(id))
                delete e.value;
            else
                sheet.mf_AddComment(id, e.value);
            tg_HighestComment = std::max(tg_HighestComment, id);
        }
        // A sheet without comments leaves the counter alone.
        if (!comments.IsEmpty())
            doc.mi_CommentListId = std::max(doc.mi_CommentListId, tg_HighestComment + (pasting ? 1 : 0));
    }
    QHash<int, int> newWireIds; // stored wire id -> pasted wire id
    std::vector<CZNTConnect*> pastedWires;
    mf_ReadClaimedObjects<CZNTConnect>(ar, [&](quint16 key, CZNTConnect* wire) {
        wire->mf_SetDocument(&doc);
        if (pasting) {
            const int storedId = wire->mfi_GetId();
            wire->mf_SetWndId(wndId);
            if (storedId < 0) {
                dropWireWithoutId(wire);
                return true;
            }
            if (!CZNTSheetStorage::mfb_RelinkPastedWire(sheet, wire, accepted, true)) {
                discardRead(wire);
                return true;
            }
            newWireIds.insert(storedId, wire->mfi_GetId());
            pastedWires.push_back(wire);
            doc.m_ConnectItems.SetAt(quint16(wire->mfi_GetId()), wire);
            return true;
        }
        if (wire->mfi_GetId() < 0) {
            dropWireWithoutId(wire);
            return true;
        }
        if (wire->mfi_GetId() != int(key) || int(key) > CFBDDoc::kLastWireId || wire->mfi_GetWndId() != wndId
            || doc.m_ConnectItems.Lookup(key)) {
            delete wire;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        doc.m_ConnectItems.SetAt(key, wire);
        return true;
    });
    for (CZNTBlockItem* item : rejected) {
        discardRead(item);
    }
    renumberBranches(pastedWires, newWireIds);
    if (pasting) {
        // A pasted sheet counts its pins from its slots as a loaded one does.
        countSheetPins(sheet, doc);
        if (extended) {
            QByteArray name;
            ar >> name;
            sheet.mf_SetWndName(name);
        }
        return;
    }
    // Pins that name a wire the file does not hold become unconnected.
    relinkSheetPins(doc, inBlockMapOrder(std::move(entered)), [&doc](CZNTPin& pin, int wire) {
        if (!doc.mfpC_GetConnectObj(wire))
            pin.mf_ResetPinConnect(wire);
    });
    countSheetPins(sheet, doc);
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
    if (!ar.IsStoring()) {
        // Sub-sheets are read inside their main sheet: the end of the main
        // sheet is the end of one program's wires.
        struct Rearm {
            bool main;
            ~Rearm()
            {
                if (main)
                    tg_DroppedPinWiresTold = false;
            }
        } rearm{sheet.mfi_GetWndId() == 0};
        readSheet(sheet, *doc, ar);
    } else if (SheetObjects::tp_Current && SheetObjects::tp_Current->mfpC_Doc() == doc) {
        writeSheet(sheet, *doc, ar); // a sub-sheet of the sheet being saved
    } else {
        // The outermost sheet of a save walks the document for all of them.
        const SheetObjects walk(*doc);
        const SheetObjects* outer = std::exchange(SheetObjects::tp_Current, &walk);
        try {
            writeSheet(sheet, *doc, ar);
        } catch (...) {
            SheetObjects::tp_Current = outer;
            throw;
        }
        SheetObjects::tp_Current = outer;
    }
}

// ---------------------------------------------------------------- pasting

namespace {

bool isFunctionBlock(unsigned code) { return (code >= TypeCode::FuncBool && code <= TypeCode::UDCounter) || (code >= TypeCode::DelayAlt && code <= TypeCode::CallDetect); }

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
    if (code == TypeCode::UserFunc)
        return true;
    if (code == TypeCode::Sig && !doc->mfb_IsValidUserSig(item))
        return false;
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
    const BlockKind* kind = FindBlockKind(int(code));
    if (kind && !kind->firstSeries && series == 0) {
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
    if (pinFlag && from->IsA() == TypeCode::Sig && static_cast<CZNTSig*>(from)->mfb_IsInputSignal())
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

// ---------------------------------------------------------------- registered functions

namespace {

// Sets a flag for the time of one serialization and puts it back on every way out.
class FlagScope {
public:
    FlagScope(std::atomic<int>& flag, int value) : m_flag(flag), m_saved(flag.load()) { m_flag = value; }
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::atomic<int>& m_flag;
    int m_saved;
};

class IntScope {
public:
    IntScope(int& flag, int value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~IntScope() { m_flag = m_saved; }
    IntScope(const IntScope&) = delete;
    IntScope& operator=(const IntScope&) = delete;

private:
    int& m_flag;
    int m_saved;
};

// Number of a special signal read with a registered function, by its icon; 0 for others.
int specialSignalNumber(const QByteArray& icon, unsigned ownNumber, bool& withId)
{
    static const char* const flags[] = {"CONTINUOUS ON", "CONTINUOUS OFF", "1 SECOND CLOCK", "TIME SWITCH ERROR",
                                        "SUMMER TIME STATUS", "ASI STATUS 1", "ASI STATUS 2", "INITIAL PULSE NORMAL OPEN",
                                        "INITIAL PULSE NORMAL CLOSE", "DCF77 DECODING ACTIVE", "DCF77 DECODING SUCCESSFUL",
                                        "CD ON", "GSM NETWORK REGISTRATION", "REMOTE ACCESS", "DCF77 DECODING UNSUCCESSFUL",
                                        "2DA POWER SUPPLY"};
    static const char* const keys[] = {"ENTER KEY", "ESC KEY", "+ KEY", "- KEY", "UP KEY", "DOWN KEY", "RIGHT KEY", "LEFT KEY"};
    static const char* const outputs[] = {"ASI CONTROL", "AUTO LCD LIGHT NOT ALLOWED", "LCD LIGHT CONTROLLER", "DISPLAY FB CONTROLLER"};
    withId = false;
    for (int i = 0; i < 16; ++i)
        if (icon == flags[i])
            return i + 1;
    for (int i = 0; i < 8; ++i)
        if (icon == keys[i])
            return i + 1;
    for (int i = 0; i < 4; ++i)
        if (icon == outputs[i]) {
            withId = true;
            return i + 1;
        }
    if (icon == "ANALOG INPUT ERROR FLAG")
        return int(ownNumber);
    return 0;
}

void writeUserFunc(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const bool extended = theApp().mfb_HasVersion200Fields();
    int inputs = 0, outputs = 0;
    for (const auto& e : sheet.mf_GetIoRectsMap())
        ++(e.value->mfui_GetLetter() == 'I' ? inputs : outputs);
    ar << qint32(inputs) << qint32(outputs);
    sheet.mf_SaveFrameState();
    const DocRect place = sheet.mfC_GetFramePlacement();
    ar << qint32(place.left) << qint32(place.top) << qint32(place.right) << qint32(place.bottom);
    const QPoint scroll = sheet.mfC_GetScroll();
    ar << qint32(scroll.x()) << qint32(scroll.y()) << qint32(sheet.mfi_GetShowState());
    sheet.mfpC_GetBaseRect()->Serialize(ar);
    sheet.mfpC_GetTitleRect()->Serialize(ar);
    sheet.mf_GetIoRectsMap().Serialize(ar);
    writeSheetObjects(sheet, doc, ar, extended);
}

// Takes everything of sheet `wndId` out of the document and frees it.
void clearSheetObjects(CFBDWnd& sheet, CFBDDoc& doc)
{
    const int wndId = sheet.mfi_GetWndId();
    for (const quint16 key : doc.m_ConnectItems.keys()) {
        CZNTConnect* wire = doc.m_ConnectItems.Lookup(key);
        if (wire && wire->mfi_GetWndId() == wndId) {
            doc.m_ConnectItems.RemoveKey(key);
            discardRead(wire);
        }
    }
    const int keepBulk = doc.mb_BulkRemove;
    doc.mb_BulkRemove = 1;
    for (;;) {
        CZNTBlockItem* item = nullptr;
        for (const auto& e : doc.m_BlockItems)
            if (e.value && e.value->mfi_GetWndId() == wndId) {
                item = e.value;
                break;
            }
        if (!item)
            break;
        for (const quint16 key : doc.m_BlockItems.keys())
            if (doc.m_BlockItems.Lookup(key) == item)
                doc.m_BlockItems.RemoveKey(key);
        doc.m_pVirtualDevice->mf_RemoveDevice(item->mfi_GetId());
        discardRead(item);
    }
    doc.mb_BulkRemove = keepBulk;
    for (const quint16 key : sheet.mf_GetIoRectsMap().keys()) {
        delete sheet.mf_GetIoRectsMap().Lookup(key);
        sheet.mf_RemoveIoRect(key);
    }
    sheet.mf_GetCommentMap().deleteAll();
}

// The id and number a signal read with a registered function takes in this
// program; false when none is free.
bool takeFunctionItemId(CFBDDoc& doc, CZNTBlockItem& item, unsigned letter, unsigned number, int& newId, int& newNumber)
{
    const QByteArray icon = item.mfC_GetIconName();
    if (icon == "ASI OUTPUT" || icon == "ASI INPUT") {
        // Link signals take the first free link number and its fixed id,
        // as pasting and the rest of the program give them.
        const bool output = icon == "ASI OUTPUT";
        newNumber = doc.mfi_GetFreeLinkSigNum(output ? 1 : 0);
        newId = newNumber + (output ? 11400 : 10200);
        return newNumber >= 0 && !doc.mfpC_GetBlockItem(newId);
    }
    const int id = doc.mfi_CreateBlockItemsId(letter, number);
    if (id < 0 || doc.mfpC_GetBlockItem(id))
        return false;
    bool withId = false;
    newNumber = specialSignalNumber(icon, number, withId);
    newId = id;
    if (newNumber == 0)
        newNumber = id;
    else if (withId)
        newId = newNumber + 11200;
    return !doc.mfpC_GetBlockItem(newId);
}

bool readUserFunc(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const int wndId = sheet.mfi_GetWndId();
    qint32 inputs = 0, outputs = 0, l = 0, t = 0, r = 0, b = 0, sx = 0, sy = 0, show = 3;
    ar >> inputs >> outputs;
    if (inputs < 0 || outputs < 0 || inputs > CZNTUserFunc::kMaxPins || outputs > CZNTUserFunc::kMaxPins)
        throw ArchiveError(ArchiveError::BadIndex);
    ar >> l >> t >> r >> b >> sx >> sy >> show;
    sheet.mf_SetRequestedTotals(inputs, outputs);
    sheet.mf_SetFramePlacement(DocRect(l, t, r, b));
    sheet.mf_SetScroll(QPoint(sx, sy));
    sheet.mf_SetShowState(3);
    sheet.mfpC_GetTitleRect()->mf_SetUserFuncWndId(wndId);
    sheet.mfpC_GetBaseRect()->Serialize(ar);
    sheet.mfpC_GetTitleRect()->Serialize(ar);
    for (CZNTDrawObj* obj : {static_cast<CZNTDrawObj*>(sheet.mfpC_GetBaseRect()), static_cast<CZNTDrawObj*>(sheet.mfpC_GetTitleRect())}) {
        obj->mf_SetDocument(&doc);
        obj->mf_SetWndId(wndId);
    }
    // The fresh sheet's own slots and pin signals make way for the stored ones.
    clearSheetObjects(sheet, doc);
    const int n = CFBDDoc::kTranslationEntries;
    doc.mC_OldIds = doc.mC_NewIds = doc.mC_OldNumbers = doc.mC_NewNumbers = QList<qint32>(n, -1);
    int entry = 0;

    WordObjectMap<CZNTFbdIoRect> slots;
    readOwnedMapOrFree(ar, slots);
    bool bad = slots.GetCount() > inputs + outputs || slots.GetCount() > n;
    for (const auto& e : slots) {
        const unsigned letter = e.value->mfui_GetLetter();
        const int number = int(e.value->mfui_GetNumber());
        const int index = letter == 'I' ? number - 1 : inputs + number - 1;
        if ((letter != 'I' && letter != 'O') || number < 1 || index >= inputs + outputs
            || (letter == 'I' && number > inputs) || (letter == 'O' && number > outputs))
            bad = true;
    }
    if (bad) {
        slots.deleteAll();
        throw ArchiveError(ArchiveError::BadIndex);
    }
    QSet<CZNTFbdIoRect*> added;
    for (const auto& e : slots) {
        CZNTFbdIoRect* slot = e.value;
        const unsigned letter = slot->mfui_GetLetter();
        const int number = int(slot->mfui_GetNumber());
        doc.mC_OldIds[entry] = slot->mfi_GetId();
        slot->mf_SetDocument(&doc);
        slot->mf_SetWndId(wndId);
        slot->mf_SetId(sheet.mfi_GetIoRectId(letter, number));
        if (sheet.mfpC_GetIoRectById(slot->mfi_GetId())) {
            // Two slots of one pin: the file is damaged. The sheet frees
            // the slots it took; the others go here.
            for (const auto& rest : slots)
                if (!added.contains(rest.value))
                    delete rest.value;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        doc.mC_NewIds[entry++] = slot->mfi_GetId();
        sheet.mf_AddIoRect(slot);
        added.insert(slot);
        sheet.mf_SetPinOrderId(letter == 'I' ? number - 1 : inputs + number - 1, slot->mfi_GetId());
    }

    bool failed = false;
    mf_ReadClaimedObjects<CZNTBlockItem>(ar, [&](quint16 /*key*/, CZNTBlockItem* item) {
        item->mf_SetDocument(&doc);
        const int oldId = item->mfi_GetId();
        if (item->mfb_IsSubFbdIoPin()) {
            const qsizetype at = doc.mC_OldIds.indexOf(oldId);
            if (at < 0 || doc.mC_NewIds.at(at) < 0 || doc.mfpC_GetBlockItem(doc.mC_NewIds.at(at))) {
                discardRead(item);
                throw ArchiveError(ArchiveError::BadIndex);
            }
            item->mf_SetId(doc.mC_NewIds.at(at));
            item->mf_SetWndId(wndId);
            doc.m_BlockItems.SetAt(quint16(item->mfi_GetId()), item);
            return true;
        }
        if (failed || entry >= n) {
            discardRead(item);
            failed = true;
            return true;
        }
        unsigned letter = 0, number = 0;
        item->mf_GetDeviceInfo(letter, number);
        item->mf_SetWndId(wndId);
        int newId = -1, newNumber = -1;
        if (!takeFunctionItemId(doc, *item, letter, number, newId, newNumber)) {
            // The ids ran out: what this function brought goes again.
            discardRead(item);
            failed = true;
            return true;
        }
        doc.mC_OldIds[entry] = oldId;
        doc.mC_OldNumbers[entry] = qint32(number);
        doc.mC_NewIds[entry] = newId;
        doc.mC_NewNumbers[entry++] = newNumber;
        item->mf_SetId(newId);
        item->mf_SetDeviceNum(unsigned(newNumber));
        doc.m_BlockItems.SetAt(quint16(newId), item);
        return true;
    });
    if (failed) {
        clearSheetObjects(sheet, doc);
        return false;
    }
    if (theApp().mfb_HasVersion200Fields()) {
        WordObjectMap<CZNTComment> comments;
        readOwnedMapOrFree(ar, comments);
        for (const auto& e : comments) {
            e.value->mf_SetDocument(&doc);
            e.value->mf_SetWndId(wndId);
            e.value->mf_SetId(doc.mfi_CreateCommentListId());
            sheet.mf_AddComment(e.value->mfi_GetId(), e.value);
            tg_HighestComment = std::max(tg_HighestComment, e.value->mfi_GetId());
        }
        doc.mi_CommentListId = std::max(doc.mi_CommentListId, tg_HighestComment + 1);
    }
    QHash<int, int> wireIds;
    std::vector<CZNTConnect*> wires;
    const bool allRead = mf_ReadClaimedObjects<CZNTConnect>(ar, [&](quint16 /*key*/, CZNTConnect* wire) {
        wire->mf_SetDocument(&doc);
        wire->mf_SetWndId(wndId);
        if (int(wireIds.size()) >= n || wireIds.contains(wire->mfi_GetId())) {
            discardRead(wire);
            throw ArchiveError(ArchiveError::BadIndex);
        }
        const int id = doc.mfi_CreateConnectObjsId();
        if (id < 0) {
            discardRead(wire);
            return false;
        }
        wireIds.insert(wire->mfi_GetId(), id);
        wire->mf_SetId(id);
        doc.m_ConnectItems.SetAt(quint16(id), wire);
        wires.push_back(wire);
        return true;
    });
    if (!allRead) {
        // The wire ids ran out.
        clearSheetObjects(sheet, doc);
        return false;
    }
    // Pins and branches follow the new wire ids.
    relinkSheetPins(doc, sheetItems(doc, wndId), [&wireIds](CZNTPin& pin, int old) { pin.mf_SetPinConnect(wireIds.value(old, -1)); });
    renumberBranches(wires, wireIds);
    // Only input and output slots are left on a function sheet.
    countSheetPins(sheet, doc);
    // Word inputs learn their sources anew: a block on the sheet has its new
    // number, and a pin of the function brings none until it is wired.
    for (CZNTConnect* wire : wires)
        RelearnWordSource(doc, *wire);
    if (theApp().mfb_HasVersion200Fields()) {
        QByteArray name;
        ar >> name;
        sheet.mf_SetWndName(name);
    }
    // The sheet remembers what it was read with: registering the function
    // again compares these with what the sheet holds by then.
    for (CZNTBlockItem* item : sheetItems(doc, wndId))
        sheet.mf_GetBlockItemsMap().SetAt(quint16(item->mfi_GetId()), item);
    for (CZNTConnect* wire : wires)
        sheet.mf_GetConnectItemsMap().SetAt(quint16(wire->mfi_GetId()), wire);
    return true;
}

} // namespace

bool CZNTSheetStorage::mfb_SerializeUserFunc(CFBDWnd& sheet, Archive& ar)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        throw ArchiveError(ArchiveError::Generic);
    const FlagScope exchange(theApp().mb_ImageArchive, 1);
    if (ar.IsStoring()) {
        writeUserFunc(sheet, *doc, ar);
        return true;
    }
    const IntScope reading(doc->mb_UserFuncRead, 1);
    try {
        return readUserFunc(sheet, *doc, ar);
    } catch (...) {
        // A damaged function leaves nothing of itself behind.
        clearSheetObjects(sheet, *doc);
        throw;
    }
}

// ---------------------------------------------------------------- inserting a stored function

bool CZNTSheetStorage::mfb_CheckInsertConflicts(CFBDWnd& sheet, Archive& ar)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        return false;
    const FlagScope exchange(theApp().mb_ImageArchive, 1);
    const FlagScope programOpen(theApp().mb_ProgramOpen, theApp().mb_ProgramOpen.load());
    // The stored objects are read into a scratch document of their own, so
    // nested functions bring their sheets there and nothing reaches the program.
    const ZNTProgramDataAside programData;
    CFBDDoc scratch;
    scratch.mf_SetServices(doc->mfpC_Services());
    scratch.mfpC_NewFbdWnd(sheet.mfi_GetWndId(), 0, 0, 0, 0);
    ar.setDocument(&scratch);
    qint32 header[9] = {};
    for (qint32& v : header)
        ar >> v;
    CFBDWnd* scratchSheet = scratch.mfpC_GetFBDWindow(sheet.mfi_GetWndId());
    scratchSheet->mfpC_GetTitleRect()->mf_SetUserFuncWndId(sheet.mfi_GetWndId());
    scratchSheet->mfpC_GetBaseRect()->Serialize(ar);
    scratchSheet->mfpC_GetTitleRect()->Serialize(ar);
    WordObjectMap<CZNTFbdIoRect> slots;
    WordObjectMap<CZNTBlockItem> items;
    QList<QByteArray> stored;
    try {
        mf_ReadOwnedMap(ar, slots);
        mf_ReadOwnedMap(ar, items);
        for (const auto& e : items)
            stored.append(e.value->mfC_GetIconName());
        for (const auto& e : scratch.m_BlockItems)
            stored.append(e.value->mfC_GetIconName());
    } catch (...) {
        slots.deleteAll();
        items.deleteAll();
        throw;
    }
    slots.deleteAll();
    items.deleteAll();

    static const char* const specialOutputs[] = {"ASI CONTROL", "AUTO LCD LIGHT NOT ALLOWED", "LCD LIGHT CONTROLLER",
                                                 "DISPLAY FB CONTROLLER"};
    auto allLinksUsed = [doc](unsigned letter) {
        for (unsigned n = 1; n <= 4; ++n)
            if (!doc->mfb_IsDeviceUsed(letter, n))
                return false;
        return true;
    };
    for (const auto& e : doc->m_BlockItems) {
        const QByteArray icon = e.value->mfC_GetIconName();
        if (!stored.contains(icon))
            continue;
        for (const char* name : specialOutputs)
            if (icon == name) {
                kal::model::ShowError(61708);
                return true;
            }
        if (icon == "ASI OUTPUT" && allLinksUsed('A')) {
            kal::model::ShowError(33060);
            return true;
        }
        if (icon == "ASI INPUT" && allLinksUsed('E')) {
            kal::model::ShowError(33059);
            return true;
        }
    }
    return false;
}
