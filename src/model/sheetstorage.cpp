/*
 * Writes a document's sheets to an archive, hands reading to the sheet readers, and holds the
 * rules by which pasted blocks and wires are fitted into a program. A save starts at the outermost
 * sheet, which sorts the document's blocks and wires by sheet once; sub-sheets written during that
 * save find this walk through a thread-local pointer and take their own share from it. Pasting
 * works in two steps: blocks are prepared first, and wires are then relinked through a table of
 * the accepted blocks. Registered functions are written and read in the exchange form, and can be
 * checked against the program before they are inserted.
 */
#include "model/sheetstorage.h"

#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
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
#include "model/sheetreader.h"
#include "model/sig.h"

#include <utility>

using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::WordObjectMap;

namespace {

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
        // The list is looked up again only when the sheet changes. For objects on sheets 0, 0, 3,
        // 3, 0 that makes three lookups, and sheet 0 ends with three entries, still in map order.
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
        // A sheet without objects has no list in the hash, but its map must still appear in the
        // stream, so an empty one is written with a count of zero.
        static const typename Sheets::mapped_type none;
        const auto it = sheets.constFind(wndId);
        mf_WriteInMapOrder(ar, it == sheets.cend() ? none : *it);
    }

    const CFBDDoc* m_Doc;
    QHash<int, std::vector<std::pair<quint16, CZNTBlockItem*>>> m_Items;
    QHash<int, std::vector<std::pair<quint16, CZNTConnect*>>> m_Wires;
};

// Points at a walk on the stack of the outermost mf_Serialize, so it must be put back before that
// call ends, by return or by exception.
thread_local const SheetObjects* SheetObjects::tp_Current = nullptr;

// The sheet's blocks, comments, wires and name, after its slots.
void writeSheetObjects(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar, bool extended)
{
    const int wndId = sheet.mfi_GetWndId();
    const SheetObjects* walk = SheetObjects::tp_Current;
    // A walk lists the objects of one document only; for a sheet of another document, or with no
    // walk under way, the maps are filtered directly.
    if (walk && walk->mfpC_Doc() != &doc)
        walk = nullptr;
    // Both branches give the same bytes: the walk keeps the map's order and skips null entries,
    // just as the filter does.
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
    // The result serves as an index into the four totals, so -1 has to be sorted out before it is
    // used.
    switch (letter) {
    case 'I': return 0;
    case 'O': return 1;
    case 'J': return 2;
    case 'P': return 3;
    default: return -1;
    }
}

} // namespace

// Accepts null, which is no pin slot, so it can serve as the filter over a whole slot map and as
// the guard before slotColumn is used as an index.
bool CZNTSheetStorage::mfb_IsPinSlot(const CZNTFbdIoRect* slot) { return slot && slotColumn(slot->mfui_GetLetter()) >= 0; }

namespace {

void writeSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const int version = ar.version();
    const bool extended = ar.hasVersion200Fields();
    const int wndId = sheet.mfi_GetWndId();
    // The totals are those of the slots the sheet holds.
    int counts[4] = {};
    for (const auto& e : sheet.mf_GetIoRectsMap())
        if (CZNTSheetStorage::mfb_IsPinSlot(e.value))
            ++counts[slotColumn(e.value->mfui_GetLetter())];
    ar << qint32(counts[0]) << qint32(counts[1]);
    // The expansion totals exist only in this one case, so a reader must test the same three
    // conditions. With 8 I, 4 O and 2 J slots, sheet 0 of a series 1 program writes 8, 4, 2, 0 at
    // version 300, but just 8, 4 at version 200.
    if (version >= 300 && doc.mfi_Series() == 1 && wndId == 0)
        ar << qint32(counts[2]) << qint32(counts[3]);
    // The placement, scroll position and show state are fetched after this call, so that they come
    // from the frame state just saved.
    sheet.mf_SaveFrameState();
    const DocRect place = sheet.mfC_GetFramePlacement();
    ar << qint32(place.left) << qint32(place.top) << qint32(place.right) << qint32(place.bottom);
    const QPoint scroll = sheet.mfC_GetScroll();
    ar << qint32(scroll.x()) << qint32(scroll.y()) << qint32(sheet.mfi_GetShowState());
    // Older formats keep the frame's left edge and the input slots 5 further left.
    const bool shifted = version < 300;
    // The live sheet itself is moved, not a copy, so the shift has to be undone on every way out.
    // The placement above was copied before it and is not affected.
    if (shifted)
        sheet.mf_ShiftForOldFormat(-5);
    try {
        sheet.mfpC_GetBaseRect()->Serialize(ar);
        sheet.mfpC_GetTitleRect()->Serialize(ar);
        // Only slots of the sheet's pins are kept: the reader drops others.
        mf_WriteInMapOrder(ar, mfC_EntriesOf(sheet.mf_GetIoRectsMap(), CZNTSheetStorage::mfb_IsPinSlot));
    } catch (...) {
        if (shifted)
            sheet.mf_ShiftForOldFormat(5);
        throw;
    }
    if (shifted)
        sheet.mf_ShiftForOldFormat(5);
    writeSheetObjects(sheet, doc, ar, extended);
}

} // namespace

void CZNTSheetStorage::mf_Serialize(CFBDWnd& sheet, Archive& ar)
{
    CFBDDoc* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        throw ArchiveError(ArchiveError::Generic);
    if (!ar.IsStoring()) {
        // Whether the sheet is opened or pasted is decided in the reader, by the document's paste
        // flag.
        kal::model::ReadStoredSheet(sheet, *doc, ar);
    } else if (SheetObjects::tp_Current && SheetObjects::tp_Current->mfpC_Doc() == doc) {
        writeSheet(sheet, *doc, ar); // a sub-sheet of the sheet being saved
    } else {
        // The outermost sheet of a save walks the document for all of them.
        const SheetObjects walk(*doc);
        // The previous pointer is kept because this save may run inside that of another document,
        // whose walk must be current again afterwards.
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

bool CZNTSheetStorage::mfb_PreparePastedBlock(CFBDWnd& sheet, CZNTBlockItem* item)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc || !item)
        return false;
    // The stored wire ids mean nothing in the program the block joins, so the pins drop them
    // before anything can look them up.
    for (CZNTPin* pin : item->mfpC_GetPinArray())
        if (pin)
            pin->mf_SetWireId();
    item->mf_SetWndId(sheet.mfi_GetWndId());
    const unsigned code = item->IsA();
    // A user function passes with just its sheet set: it gets no id or device number here.
    if (code == TypeCode::UserFunc)
        return true;
    if (code == TypeCode::Sig && !doc->mfb_IsValidUserSig(item))
        return false;
    unsigned letter = 0, number = 0;
    item->mf_GetDeviceInfo(letter, number);
    const int series = doc->mfi_Series();
    const int type = doc->mfi_ControllerType();
    const bool linkCapable = type == 2 || series == 1;
    bool allowed = true;
    int id = -1;
    unsigned newNumber = number;
    // The first failure clears mb_PasteIdsLeft, so later blocks of the same paste fail at once,
    // without another search for an id.
    auto allocate = [&]() {
        if (!doc->mb_PasteIdsLeft)
            return -1;
        const int got = doc->mfi_CreateBlockItemsId(letter, number);
        if (got < 0)
            doc->mb_PasteIdsLeft = 0;
        return got;
    };
    const BlockKind* kind = FindBlockKind(int(code));
    if (kind && !kind->pastableOnFirstSeries && series == 0) {
        allowed = false;
    } else if (letter == 'I' || letter == 'O' || letter == 'J' || letter == 'P') {
        // A block on a pin keeps its number and takes the id that the sheet gives this pin. If the
        // pin already has its block, the pasted one is dropped without a message.
        id = sheet.mfi_GetIoRectId(letter, int(number));
        if (doc->mfpC_GetBlockItem(id))
            return false;
    } else if (letter == 'A' || letter == 'E') {
        if (!linkCapable) {
            allowed = false;
        } else {
            // Link signals take a free number instead of their stored one, and the id follows from
            // it: free number 3 gives 11403 for A and 10203 for E.
            const int free = doc->mfi_GetFreeLinkSigNum(letter == 'A' ? 1 : 0);
            if (free < 0)
                return false;
            newNumber = unsigned(free);
            id = free + (letter == 'A' ? 11400 : 10200);
        }
    } else if (letter == 'M') {
        // Numbers 6 and 7 need a link-capable controller and those above 7 need series 1; number 8
        // is thus refused on series 0 even with type 2. An accepted block keeps its number and
        // gets a newly allocated id.
        if (((number == 6 || number == 7) && !linkCapable) || (number > 7 && series != 1))
            allowed = false;
        else if ((id = allocate()) < 0)
            return false;
    } else if (letter == 'N') {
        if ((number == 1 && !linkCapable) || (number > 1 && series != 1)) {
            allowed = false;
        } else {
            // The id is fixed by the number, for example 11202 for number 2, so a second block
            // with a number from 1 to 4 would claim the same id and is left out. The flag limits
            // the message to one.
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
        // Here the device number is the new id itself, except for K, which keeps its stored
        // number.
        if (letter != 'K')
            newNumber = unsigned(id);
    }
    if (!allowed) {
        // One message stands for all blocks the controller cannot take: the flag is cleared after
        // the first, which is the one named.
        if (doc->mb_PasteRejectMsg) {
            kal::model::ShowError(IsFunctionBlockKind(int(code)) ? 61709 : 33054, QString::fromLatin1(item->mfC_GetIconName()));
            doc->mb_PasteRejectMsg = 0;
        }
        return false;
    }
    // Reached only by accepted blocks; the refusals above leave the block's id and device number
    // as stored.
    item->mf_SetId(id);
    item->mf_SetDeviceInfo(letter, newNumber);
    return true;
}

bool CZNTSheetStorage::mfb_RelinkPastedWire(CFBDWnd& sheet, CZNTConnect* wire, const QHash<int, CZNTBlockItem*>& accepted,
                                             bool pinFlag)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    // The wire still carries its stored end ids, so `accepted` must be keyed by the blocks' stored
    // ids, while the blocks it holds already have their new ones.
    CZNTBlockItem* from = accepted.value(wire->mfi_GetFromId());
    CZNTBlockItem* to = accepted.value(wire->mfi_GetToId());
    if (!doc || !from || !to) {
        // When just one end was accepted, its pin must not go on naming a wire that will not
        // exist.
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
    // An input signal's source pin is worked out anew from its pin count: pin 1 when it has two
    // pins, otherwise pin 0.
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
    // The width follows the source pin: 4 for a pin that is not a bit pin, 2 for a bit pin or when
    // the pin is not found.
    wire->mf_SetWidth(pin && !pin->mfb_IsBitPin() ? 4 : 2);
    return true;
}

// ---------------------------------------------------------------- registered functions

namespace {

// Sets a flag for the time of one serialization and puts it back on every way out.
class IntScope {
public:
    // Both members are initialised before the body runs, so m_saved holds the old value and not
    // the new one.
    IntScope(int& flag, int value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~IntScope() { m_flag = m_saved; }
    IntScope(const IntScope&) = delete;
    IntScope& operator=(const IntScope&) = delete;

private:
    int& m_flag;
    int m_saved;
};

void writeUserFunc(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    const bool extended = ar.hasVersion200Fields();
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

} // namespace

bool CZNTSheetStorage::mfb_SerializeUserFunc(CFBDWnd& sheet, Archive& ar)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        throw ArchiveError(ArchiveError::Generic);
    // A function's sheet is an exchange archive within its stream.
    const bool outer = ar.isExchange();
    ar.setExchange(true);
    bool read = true;
    if (ar.IsStoring()) {
        writeUserFunc(sheet, *doc, ar);
    } else {
        // The flag has to be set during the whole read, and the scope also resets it when the read
        // throws.
        const IntScope reading(doc->mb_UserFuncRead, 1);
        read = kal::model::ReadFunctionSheet(sheet, *doc, ar);
    }
    ar.setExchange(outer);
    return read;
}

// ---------------------------------------------------------------- inserting a stored function

bool CZNTSheetStorage::mfb_CheckInsertConflicts(CFBDWnd& sheet, Archive& ar)
{
    auto* doc = dynamic_cast<CFBDDoc*>(sheet.mfpC_GetDocument());
    if (!doc)
        return false;
    const bool outer = ar.isExchange();
    ar.setExchange(true);
    // The stored objects are read into a scratch document of their own, so
    // nested functions bring their sheets there and nothing reaches the program.
    CFBDDoc scratch;
    scratch.mf_SetServices(doc->mfpC_Services());
    // The scratch sheet gets the id of the target sheet, so the lookup below finds it under that
    // id.
    scratch.mfpC_NewFbdWnd(sheet.mfi_GetWndId(), 0, 0, 0, 0);
    ar.setDocument(&scratch);
    // Nine values, as writeUserFunc stores them: two slot totals, four frame edges, two scroll
    // coordinates and the show state. They are read only to reach the frame and title block.
    qint32 header[9] = {};
    for (qint32& v : header)
        ar >> v;
    CFBDWnd* scratchSheet = scratch.mfpC_GetFBDWindow(sheet.mfi_GetWndId());
    scratchSheet->mfpC_GetTitleRect()->mf_SetUserFuncWndId(sheet.mfi_GetWndId());
    scratchSheet->mfpC_GetBaseRect()->Serialize(ar);
    scratchSheet->mfpC_GetTitleRect()->Serialize(ar);
    WordObjectMap<CZNTFbdIoRect> slots;
    WordObjectMap<CZNTBlockItem> items;
    // Holds names rather than objects, because the objects are deleted before the comparison with
    // the program.
    QList<QByteArray> stored;
    try {
        mf_ReadOwnedMap(ar, slots);
        mf_ReadOwnedMap(ar, items);
        for (const auto& e : items)
            stored.append(e.value->mfC_GetIconName());
        // Blocks inside nested functions were entered in the scratch document while reading, so
        // their names count as well.
        for (const auto& e : scratch.m_BlockItems)
            stored.append(e.value->mfC_GetIconName());
    } catch (...) {
        // The maps do not free their objects, so what was read before the error has to be deleted
        // here before it is passed on.
        slots.deleteAll();
        items.deleteAll();
        throw;
    }
    slots.deleteAll();
    items.deleteAll();
    ar.setExchange(outer);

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
        // Only a name found on both sides can conflict, so the program's other blocks are skipped.
        if (!stored.contains(icon))
            continue;
        // One of these in the program is enough to refuse a function that holds the same one. The
        // first conflict found ends the check, so the user gets a single message.
        for (const char* name : specialOutputs)
            if (icon == name) {
                kal::model::ShowError(61708);
                return true;
            }
        // Sharing this name is no conflict in itself: with A1 to A3 in use and A4 free the
        // function may still go in, and it is refused once all four are taken.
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
