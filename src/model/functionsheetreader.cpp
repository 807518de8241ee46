#include "model/sheetreader.h"

#include "appstate/zntapp.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/userfunc.h"
#include "model/virtualdevice.h"
#include "model/wordsource.h"

#include <algorithm>

using kal::model::SheetReader;
using kal::platform::Archive;
using kal::platform::ArchiveError;
using kal::platform::WordObjectMap;

namespace {

// The blocks on sheet `wndId`, in the order of the document's block map.
std::vector<CZNTBlockItem*> sheetItems(const CFBDDoc& doc, int wndId)
{
    std::vector<CZNTBlockItem*> items;
    for (const auto& e : doc.m_BlockItems)
        if (e.value && e.value->mfi_GetWndId() == wndId)
            items.push_back(e.value);
    return items;
}

// Takes everything of sheet `wndId` out of the document and frees it.
void clearSheetObjects(CFBDWnd& sheet, CFBDDoc& doc)
{
    const int wndId = sheet.mfi_GetWndId();
    for (const quint16 key : doc.m_ConnectItems.keys()) {
        CZNTConnect* wire = doc.m_ConnectItems.Lookup(key);
        if (wire && wire->mfi_GetWndId() == wndId) {
            doc.m_ConnectItems.RemoveKey(key);
            delete wire;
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
        delete item;
    }
    doc.mb_BulkRemove = keepBulk;
    for (const quint16 key : sheet.mf_GetIoRectsMap().keys()) {
        delete sheet.mf_GetIoRectsMap().Lookup(key);
        sheet.mf_RemoveIoRect(key);
    }
    sheet.mf_GetCommentMap().deleteAll();
}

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

// The sheet of a registered function: everything read takes a new id in the
// program; the document's translation lists keep the stored ids and numbers
// beside the new ones.
class FunctionSheetReader final : public SheetReader {
public:
    using SheetReader::SheetReader;

private:
    static constexpr int kEntries = CFBDDoc::kTranslationEntries;

    void readTotals() override
    {
        m_Ar >> m_Inputs >> m_Outputs;
        if (m_Inputs < 0 || m_Outputs < 0 || m_Inputs > CZNTUserFunc::kMaxPins || m_Outputs > CZNTUserFunc::kMaxPins)
            throw ArchiveError(ArchiveError::BadIndex);
    }

    void placeSheet(const DocRect& frame, QPoint scroll, int /*show*/) override
    {
        m_Sheet.mf_SetRequestedTotals(m_Inputs, m_Outputs);
        m_Sheet.mf_SetFramePlacement(frame);
        m_Sheet.mf_SetScroll(scroll);
        m_Sheet.mf_SetShowState(3);
        m_Sheet.mfpC_GetTitleRect()->mf_SetUserFuncWndId(m_WndId);
    }

    // The fresh sheet's own slots and pin signals make way for the stored ones.
    void adoptFrame() override
    {
        frameToSheet();
        clearSheetObjects(m_Sheet, m_Doc);
        m_Doc.mC_OldIds = m_Doc.mC_NewIds = m_Doc.mC_OldNumbers = m_Doc.mC_NewNumbers = QList<qint32>(kEntries, -1);
    }

    // Only the function's input and output pins, each once within its totals.
    bool slotsValid(const WordObjectMap<CZNTFbdIoRect>& slots) const override
    {
        bool valid = slots.GetCount() <= m_Inputs + m_Outputs && slots.GetCount() <= kEntries;
        for (const auto& e : slots) {
            const unsigned letter = e.value->mfui_GetLetter();
            const int number = int(e.value->mfui_GetNumber());
            const int index = letter == 'I' ? number - 1 : m_Inputs + number - 1;
            if ((letter != 'I' && letter != 'O') || number < 1 || index >= m_Inputs + m_Outputs
                || (letter == 'I' && number > m_Inputs) || (letter == 'O' && number > m_Outputs))
                valid = false;
        }
        return valid;
    }

    void renumberSlot(CZNTFbdIoRect& slot) override
    {
        m_Doc.mC_OldIds[m_Entry] = slot.mfi_GetId();
        slotToSheet(slot);
    }

    bool twinSlotIsDamage() const override { return true; }

    void slotPlaced(const CZNTFbdIoRect& slot) override { m_Doc.mC_NewIds[m_Entry++] = slot.mfi_GetId(); }

    bool takeBlock(quint16 /*key*/, CZNTBlockItem* item) override
    {
        item->mf_SetDocument(&m_Doc);
        if (item->mfb_IsSubFbdIoPin())
            return takePinSignal(item);
        if (m_Failed || m_Entry >= kEntries) {
            delete item;
            m_Failed = true;
            return true;
        }
        unsigned letter = 0, number = 0;
        item->mf_GetDeviceInfo(letter, number);
        item->mf_SetWndId(m_WndId);
        int newId = -1, newNumber = -1;
        if (!takeFunctionItemId(m_Doc, *item, letter, number, newId, newNumber)) {
            // The ids ran out: what this function brought goes again.
            delete item;
            m_Failed = true;
            return true;
        }
        m_Doc.mC_OldIds[m_Entry] = item->mfi_GetId();
        m_Doc.mC_OldNumbers[m_Entry] = qint32(number);
        m_Doc.mC_NewIds[m_Entry] = newId;
        m_Doc.mC_NewNumbers[m_Entry++] = newNumber;
        item->mf_SetId(newId);
        item->mf_SetDeviceNum(unsigned(newNumber));
        m_Doc.m_BlockItems.SetAt(quint16(newId), item);
        return true;
    }

    // The signal of one of the function's pins takes the id its slot took.
    bool takePinSignal(CZNTBlockItem* item)
    {
        const qsizetype at = m_Doc.mC_OldIds.indexOf(item->mfi_GetId());
        if (at < 0 || m_Doc.mC_NewIds.at(at) < 0 || m_Doc.mfpC_GetBlockItem(m_Doc.mC_NewIds.at(at))) {
            delete item;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        item->mf_SetId(m_Doc.mC_NewIds.at(at));
        item->mf_SetWndId(m_WndId);
        m_Doc.m_BlockItems.SetAt(quint16(item->mfi_GetId()), item);
        return true;
    }

    bool blocksTaken() override
    {
        if (m_Failed)
            clearSheetObjects(m_Sheet, m_Doc);
        return !m_Failed;
    }

    int commentId(quint16 /*key*/, CZNTComment& comment) override { return commentToSheet(comment); }

    void countComments(bool /*any*/) override
    {
        m_Doc.mi_CommentListId = std::max(m_Doc.mi_CommentListId, m_Doc.mi_HighestCommentRead + 1);
    }

    bool takeWire(quint16 /*key*/, CZNTConnect* wire) override
    {
        wire->mf_SetWndId(m_WndId);
        const int storedId = wire->mfi_GetId();
        if (int(m_NewWireIds.size()) >= kEntries || m_NewWireIds.contains(storedId)) {
            delete wire;
            throw ArchiveError(ArchiveError::BadIndex);
        }
        const int id = m_Doc.mfi_CreateConnectObjsId();
        if (id < 0) {
            delete wire;
            return false;
        }
        wire->mf_SetId(id);
        wireRenumbered(storedId, wire);
        m_Doc.m_ConnectItems.SetAt(quint16(id), wire);
        return true;
    }

    // The wire ids ran out.
    bool wiresTaken(bool all) override
    {
        if (!all)
            clearSheetObjects(m_Sheet, m_Doc);
        return all;
    }

    // Pins and branches follow the new wire ids.
    void relinkPins() override
    {
        relinkPinsOf(sheetItems(m_Doc, m_WndId), [this](CZNTPin& pin, int old) { pin.mf_SetPinConnect(m_NewWireIds.value(old, -1)); });
    }

    // Word inputs learn their sources anew: a block on the sheet has its new
    // number, and a pin of the function brings none until it is wired.
    void pinsLinked() override
    {
        for (CZNTConnect* wire : m_Renumbered)
            RelearnWordSource(m_Doc, *wire);
    }

    // The sheet remembers what it was read with: registering the function
    // again compares these with what the sheet holds by then.
    void sheetRead() override
    {
        for (CZNTBlockItem* item : sheetItems(m_Doc, m_WndId))
            m_Sheet.mf_GetBlockItemsMap().SetAt(quint16(item->mfi_GetId()), item);
        for (CZNTConnect* wire : m_Renumbered)
            m_Sheet.mf_GetConnectItemsMap().SetAt(quint16(wire->mfi_GetId()), wire);
    }

    // A function block on the sheet reads its own sheet as a program's, which
    // clears the exchange form's flag: what follows the blocks asks anew.
    bool hasVersion200Fields() const override { return m_Ar.hasVersion200Fields(); }

    int m_Entry = 0; // next free entry of the translation lists
    bool m_Failed = false;
};

} // namespace

bool kal::model::ReadFunctionSheet(CFBDWnd& sheet, CFBDDoc& doc, Archive& ar)
{
    try {
        return FunctionSheetReader(sheet, doc, ar).mfb_Read();
    } catch (...) {
        // A damaged function leaves nothing of itself behind.
        clearSheetObjects(sheet, doc);
        throw;
    }
}
