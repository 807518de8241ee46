#include "model/sheetreader.h"

#include "appstate/zntapp.h"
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
#include "model/sheetstorage.h"
#include "model/userfunc.h"

#include <algorithm>
#include <utility>

using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::WordObjectMap;

namespace {

// Set once the user was told of dropped wires of a sub-sheet's output pin;
// armed again when a main sheet has been read.
bool tg_DroppedPinWiresTold = false;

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

// Place of a slot in the sheet's pin order: inputs, outputs, then the
// expansion inputs and outputs in the order they come; -1 for a letter no
// pin of a sheet has.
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

} // namespace

namespace kal::model {

SheetReader::SheetReader(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
    : m_Sheet(sheet), m_Doc(doc), m_Ar(ar), m_WndId(sheet.mfi_GetWndId()), m_FileVersion(ar.version()),
      m_Extended(ar.hasVersion200Fields())
{
}

bool SheetReader::mfb_Read()
{
    readHeader();
    readSlots();
    if (!readBlocks())
        return false;
    if (hasVersion200Fields())
        readComments();
    if (!readWires())
        return false;
    linkPins();
    if (hasVersion200Fields())
        readName();
    sheetRead();
    return true;
}

void SheetReader::frameToSheet()
{
    m_Sheet.mfpC_GetBaseRect()->mf_SetWndId(m_WndId);
    m_Sheet.mfpC_GetTitleRect()->mf_SetWndId(m_WndId);
}

void SheetReader::slotToSheet(CZNTFbdIoRect& slot)
{
    slot.mf_SetWndId(m_WndId);
    slot.mf_SetId(m_Sheet.mfi_GetIoRectId(slot.mfui_GetLetter(), int(slot.mfui_GetNumber())));
}

int SheetReader::commentToSheet(CZNTComment& comment)
{
    comment.mf_SetWndId(m_WndId);
    comment.mf_SetId(m_Doc.mfi_CreateCommentListId());
    return comment.mfi_GetId();
}

void SheetReader::wireRenumbered(int storedId, CZNTConnect* wire)
{
    m_NewWireIds.insert(storedId, wire->mfi_GetId());
    m_Renumbered.push_back(wire);
}

void SheetReader::relinkPinsOf(const std::vector<CZNTBlockItem*>& items, const std::function<void(CZNTPin&, int)>& relink)
{
    for (CZNTBlockItem* item : items) {
        for (CZNTPin* pin : item->mfpC_GetPinArray()) {
            if (!pin)
                continue;
            pin->mf_SetDocument(&m_Doc);
            const int wire = pin->mfi_GetRawWireId();
            if (wire != -1)
                relink(*pin, wire);
        }
        item->mf_ResetBlkParams();
    }
}

void SheetReader::readHeader()
{
    readTotals();
    qint32 l = 0, t = 0, r = 0, b = 0, scrollX = 0, scrollY = 0, show = 0;
    m_Ar >> l >> t >> r >> b >> scrollX >> scrollY >> show;
    placeSheet(DocRect(l, t, r, b), QPoint(scrollX, scrollY), show);
    m_Sheet.mfpC_GetBaseRect()->Serialize(m_Ar);
    m_Sheet.mfpC_GetTitleRect()->Serialize(m_Ar);
    m_Sheet.mfpC_GetBaseRect()->mf_SetDocument(&m_Doc);
    m_Sheet.mfpC_GetTitleRect()->mf_SetDocument(&m_Doc);
    adoptFrame();
}

void SheetReader::readSlots()
{
    WordObjectMap<CZNTFbdIoRect> stored;
    readOwnedMapOrFree(m_Ar, stored);
    if (!slotsValid(stored)) {
        stored.deleteAll();
        throw ArchiveError(ArchiveError::BadIndex);
    }
    std::vector<CZNTFbdIoRect*> slots;
    for (const auto& e : stored)
        slots.push_back(e.value);
    int jCount = 0, pCount = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        CZNTFbdIoRect* slot = slots[i];
        if (!CZNTSheetStorage::mfb_IsPinSlot(slot)) {
            discardRead(slot);
            continue;
        }
        slot->mf_SetDocument(&m_Doc);
        renumberSlot(*slot);
        if (m_Sheet.mfpC_GetIoRectById(slot->mfi_GetId())) {
            if (twinSlotIsDamage()) {
                // The sheet frees the slots it took; the others go here.
                for (size_t rest = i; rest < slots.size(); ++rest)
                    delete slots[rest];
                throw ArchiveError(ArchiveError::BadIndex);
            }
            discardRead(slot);
            continue;
        }
        slotPlaced(*slot);
        const int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), m_Inputs, m_Outputs, jCount, pCount, m_ExpIn);
        m_Sheet.mf_AddIoRect(slot);
        m_Sheet.mf_SetPinOrderId(index, slot->mfi_GetId());
    }
    slotsPlaced(stored.GetCount());
}

// Items enter the document as they come: a user-function block reads its
// own sub-sheet and needs the blocks before it in place.
bool SheetReader::readBlocks()
{
    mf_ReadClaimedObjects<CZNTBlockItem>(m_Ar, [this](quint16 key, CZNTBlockItem* item) { return takeBlock(key, item); });
    return blocksTaken();
}

void SheetReader::readComments()
{
    WordObjectMap<CZNTComment> comments;
    readOwnedMapOrFree(m_Ar, comments);
    for (const auto& e : comments) {
        CZNTComment* comment = e.value;
        if (!comment)
            continue;
        comment->mf_SetDocument(&m_Doc);
        const int id = commentId(e.key, *comment);
        if (m_Sheet.mfpC_GetComment(id))
            delete comment;
        else
            m_Sheet.mf_AddComment(id, comment);
        m_Doc.mi_HighestCommentRead = std::max(m_Doc.mi_HighestCommentRead, id);
    }
    countComments(!comments.IsEmpty());
}

bool SheetReader::readWires()
{
    const bool all = mf_ReadClaimedObjects<CZNTConnect>(m_Ar, [this](quint16 key, CZNTConnect* wire) {
        wire->mf_SetDocument(&m_Doc);
        return takeWire(key, wire);
    });
    return wiresTaken(all);
}

void SheetReader::linkPins()
{
    relinkPins();
    renumberBranches(m_Renumbered, m_NewWireIds);
    countSheetPins(m_Sheet, m_Doc);
    pinsLinked();
}

void SheetReader::readName()
{
    QByteArray name;
    m_Ar >> name;
    m_Sheet.mf_SetWndName(name);
}

} // namespace kal::model

namespace {

using kal::model::SheetReader;

// ---------------------------------------------------------------- a sheet of a program

// The header and slots of a sheet as a program file or the clipboard holds it.
class ProgramSheetReader : public SheetReader {
public:
    using SheetReader::SheetReader;

protected:
    void readTotals() override
    {
        m_Ar >> m_Inputs >> m_Outputs;
        if (m_FileVersion >= 300 && m_Doc.mfi_Series() == 1 && m_WndId == 0)
            m_Ar >> m_ExpIn >> m_ExpOut;
        if (m_Inputs < 0 || m_Outputs < 0 || m_ExpIn < 0 || m_ExpOut < 0
            || qint64(m_Inputs) + m_Outputs + m_ExpIn + m_ExpOut > kMaxSlots)
            throw ArchiveError(ArchiveError::BadIndex);
    }

    void placeSheet(const DocRect& frame, QPoint scroll, int show) override
    {
        if (!frame.IsWithinLimits())
            throw ArchiveError(ArchiveError::BadIndex);
        m_Sheet.mf_SetRequestedTotals(m_Inputs, m_Outputs);
        m_Sheet.mf_SetExpansionCounts(m_ExpIn, m_ExpOut);
        m_Doc.mb_PasteOverflow = 0;
        m_Sheet.mf_SetFramePlacement(frame);
        m_Sheet.mf_SetScroll(scroll);
        m_Sheet.mf_SetShowState(show);
        // A program's sheet ends the exchange form of a function file it is
        // read within: what follows it is read as a program's.
        m_Ar.setExchange(false);
    }

    // A slot of a letter no pin has is dropped later. A stored id past the
    // sheet's slot keys would take another slot's place (pasted slots take
    // this sheet's ids).
    bool slotsValid(const WordObjectMap<CZNTFbdIoRect>& slots) const override
    {
        if (slots.GetCount() > kMaxSlots)
            return false;
        int jCount = 0, pCount = 0;
        bool valid = true;
        for (const auto& e : slots) {
            const CZNTFbdIoRect* slot = e.value;
            if (!slot) {
                valid = false;
                continue;
            }
            const int index = pinOrderIndex(slot->mfui_GetLetter(), slot->mfui_GetNumber(), m_Inputs, m_Outputs, jCount, pCount, m_ExpIn);
            if (index >= kMaxSlots || (keepsStoredIds() && (slot->mfi_GetId() < 0 || slot->mfi_GetId() > 0xFFFF)))
                valid = false;
        }
        return valid;
    }

    void slotsPlaced(int stored) override
    {
        m_Sheet.mf_SetSlotsRead(stored);
        if (m_FileVersion < 300)
            m_Sheet.mf_ShiftForOldFormat(5, m_Sheet.mfpC_GetBaseRect()->mfC_GetRect().left <= 37);
        m_Sheet.mf_FitFrameToSlots();
    }

    virtual bool keepsStoredIds() const = 0;
};

// Opening a program: everything keeps the id it was stored with.
class OpenedSheetReader final : public ProgramSheetReader {
public:
    using ProgramSheetReader::ProgramSheetReader;

private:
    bool keepsStoredIds() const override { return true; }

    bool takeBlock(quint16 key, CZNTBlockItem* item) override
    {
        // The key is the item's id and the item lies on this sheet; anything
        // else would leave the maps and the objects disagreeing.
        if (m_Doc.m_BlockItems.Lookup(key) || item->mfi_GetId() != int(key) || item->mfi_GetWndId() != m_WndId) {
            delete item;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        item->mf_SetDocument(&m_Doc);
        m_Doc.m_BlockItems.SetAt(key, item);
        m_Entered.emplace_back(key, item);
        return true;
    }

    // A stored comment is known by its key: files written while the comment
    // tool left its comments at id 0 keep every one of them.
    int commentId(quint16 key, CZNTComment& /*comment*/) override { return int(key); }

    // A sheet without comments leaves the counter alone.
    void countComments(bool any) override
    {
        if (any)
            m_Doc.mi_CommentListId = std::max(m_Doc.mi_CommentListId, m_Doc.mi_HighestCommentRead);
    }

    bool takeWire(quint16 key, CZNTConnect* wire) override
    {
        if (wire->mfi_GetId() < 0) {
            dropWireWithoutId(wire);
            return true;
        }
        if (wire->mfi_GetId() != int(key) || int(key) > CFBDDoc::kLastWireId || wire->mfi_GetWndId() != m_WndId
            || m_Doc.m_ConnectItems.Lookup(key)) {
            delete wire;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        m_Doc.m_ConnectItems.SetAt(key, wire);
        return true;
    }

    // Pins that name a wire the file does not hold become unconnected.
    void relinkPins() override
    {
        relinkPinsOf(inBlockMapOrder(std::move(m_Entered)), [this](CZNTPin& pin, int wire) {
            if (!m_Doc.mfpC_GetConnectObj(wire))
                pin.mf_ResetPinConnect(wire);
        });
    }

    std::vector<std::pair<quint16, CZNTBlockItem*>> m_Entered; // the sheet's blocks as they came
};

// Pasting: what is read is renumbered into the program, and what the
// controller type cannot take is left out with its wires.
class PastedSheetReader final : public ProgramSheetReader {
public:
    using ProgramSheetReader::ProgramSheetReader;

private:
    bool keepsStoredIds() const override { return false; }

    // A pasted sheet has a new number: its frame and title belong to it,
    // not to the sheet they were copied from, and the title sits on the
    // frame as on every sheet.
    void adoptFrame() override
    {
        frameToSheet();
        const DocRect frame = m_Sheet.mfpC_GetBaseRect()->mfC_GetRect();
        m_Sheet.mfpC_GetTitleRect()->mf_SetRect(DocRect(frame.left, frame.top - 33, frame.right, frame.top - 3));
    }

    // Pasted slots take this sheet's id; the sheet keeps a slot it has.
    void renumberSlot(CZNTFbdIoRect& slot) override { slotToSheet(slot); }

    bool takeBlock(quint16 /*key*/, CZNTBlockItem* item) override
    {
        const int storedId = item->IsA() == TypeCode::UserFunc ? static_cast<CZNTUserFunc*>(item)->mfi_GetPastedFromId() : item->mfi_GetId();
        item->mf_SetDocument(&m_Doc);
        if (!CZNTSheetStorage::mfb_PreparePastedBlock(m_Sheet, item)) {
            m_Rejected.push_back(item);
            return true;
        }
        m_Accepted.insert(storedId, item);
        m_Doc.m_BlockItems.SetAt(quint16(item->mfi_GetId()), item);
        if (!m_Doc.mfb_ProgramFits())
            m_Doc.mb_PasteOverflow = 1;
        return true;
    }

    int commentId(quint16 /*key*/, CZNTComment& comment) override { return commentToSheet(comment); }

    void countComments(bool any) override
    {
        if (any)
            m_Doc.mi_CommentListId = std::max(m_Doc.mi_CommentListId, m_Doc.mi_HighestCommentRead + 1);
    }

    bool takeWire(quint16 /*key*/, CZNTConnect* wire) override
    {
        const int storedId = wire->mfi_GetId();
        wire->mf_SetWndId(m_WndId);
        if (storedId < 0) {
            dropWireWithoutId(wire);
            return true;
        }
        if (!CZNTSheetStorage::mfb_RelinkPastedWire(m_Sheet, wire, m_Accepted, true)) {
            discardRead(wire);
            return true;
        }
        wireRenumbered(storedId, wire);
        m_Doc.m_ConnectItems.SetAt(quint16(wire->mfi_GetId()), wire);
        return true;
    }

    // The blocks left out go once no wire can name them any more.
    bool wiresTaken(bool all) override
    {
        for (CZNTBlockItem* item : m_Rejected)
            discardRead(item);
        return all;
    }

    QHash<int, CZNTBlockItem*> m_Accepted; // stored id -> pasted block
    std::vector<CZNTBlockItem*> m_Rejected;
};

} // namespace

void kal::model::ReadStoredSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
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
    if (doc.mb_Pasting)
        PastedSheetReader(sheet, doc, ar).mfb_Read();
    else
        OpenedSheetReader(sheet, doc, ar).mfb_Read();
}

