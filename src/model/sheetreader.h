#pragma once
// Reading a stored sheet. Every stored sheet holds the same parts in the same
// order: its header (slot totals, frame placement, show state, frame and
// title block), its slots, blocks, comments and wires, and its name; the
// blocks' pins are linked to the wires once all are read. One reader takes
// the parts one after the other; what it does with the ids it meets is its
// policy's: a program being opened keeps them, a pasted sheet and the sheet
// of a registered function take new ones in the program they join.
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QHash>
#include <QPoint>

#include <functional>
#include <vector>

class CFBDDoc;
class CFBDWnd;
class CZNTBlockItem;
class CZNTComment;
class CZNTConnect;
class CZNTFbdIoRect;
class CZNTPin;
struct DocRect;

namespace kal::model {

// Reads `sheet` of `doc` as a program file holds it; while the document's
// paste flag is set, as pasted into the program (see CZNTSheetStorage).
void ReadStoredSheet(CFBDWnd& sheet, CFBDDoc& doc, kal::platform::Archive& ar);

// Reads the sheet of a registered function into the fresh sub-sheet `sheet`,
// with new ids for everything it holds. FALSE when the ids ran out; nothing
// read then stays in the document, nor when the stored function is damaged.
bool ReadFunctionSheet(CFBDWnd& sheet, CFBDDoc& doc, kal::platform::Archive& ar);

// Reads the parts of a stored sheet in the order the stream holds them, one
// function a part. What becomes of the ids of what it reads is the policy's,
// a subclass: it checks, renumbers and enters each object as it comes.
class SheetReader {
public:
    SheetReader(CFBDWnd& sheet, CFBDDoc& doc, kal::platform::Archive& ar);
    virtual ~SheetReader() = default;
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    // FALSE when the ids ran out; what the sheet was read with is gone then.
    bool mfb_Read();

protected:
    // ---- the policy
    // Reads the slot totals into m_Inputs .. m_ExpOut, refusing impossible ones.
    virtual void readTotals() = 0;
    // Checks and applies the stored frame placement, scroll position and show
    // state, before the frame and title block are read.
    virtual void placeSheet(const DocRect& frame, QPoint scroll, int show) = 0;
    // The frame and title block just read join the sheet.
    virtual void adoptFrame() {}
    virtual bool slotsValid(const kal::platform::WordObjectMap<CZNTFbdIoRect>& slots) const = 0;
    // Gives a slot about to join the sheet its id there.
    virtual void renumberSlot(CZNTFbdIoRect& /*slot*/) {}
    // TRUE when a second slot of one pin makes the file damaged; else it is dropped.
    virtual bool twinSlotIsDamage() const { return false; }
    // A slot joined the sheet under its id there.
    virtual void slotPlaced(const CZNTFbdIoRect& /*slot*/) {}
    // All slots are read (`stored` of them in the file) and placed.
    virtual void slotsPlaced(int /*stored*/) {}
    // Enters a block read; FALSE stops reading the blocks.
    virtual bool takeBlock(quint16 key, CZNTBlockItem* item) = 0;
    // FALSE when the blocks could not all be taken.
    virtual bool blocksTaken() { return true; }
    // The id a comment read has on the sheet.
    virtual int commentId(quint16 key, CZNTComment& comment) = 0;
    // The document's comment counter after the sheet's comments (`any` read).
    virtual void countComments(bool any) = 0;
    // Enters a wire read; FALSE stops reading the wires.
    virtual bool takeWire(quint16 key, CZNTConnect* wire) = 0;
    // FALSE when the wires could not all be taken (`all` is FALSE when one stopped the reading).
    virtual bool wiresTaken(bool all) { return all; }
    // The blocks' pins name the wires they were stored with: they learn the
    // ones the sheet has now, before the branches of renumbered wires follow.
    virtual void relinkPins() {}
    // Pins and branches are linked and the sheet has counted its pins.
    virtual void pinsLinked() {}
    // The last part, the sheet's name, is read.
    virtual void sheetRead() {}
    // Whether the stream holds the sheet's comments and name.
    virtual bool hasVersion200Fields() const { return m_Extended; }

    // ---- for the policies
    // Frame and title block belong to this sheet, not to the one they were stored with.
    void frameToSheet();
    // A slot takes this sheet's id for its pin.
    void slotToSheet(CZNTFbdIoRect& slot);
    // A comment takes a new id on this sheet.
    int commentToSheet(CZNTComment& comment);
    // A wire stored as `storedId` entered the document under a new id.
    void wireRenumbered(int storedId, CZNTConnect* wire);
    // Each pin of `items` joins the document and hands the wire id it was
    // stored with to `relink`; then the blocks work out their parameters.
    void relinkPinsOf(const std::vector<CZNTBlockItem*>& items, const std::function<void(CZNTPin&, int)>& relink);

    CFBDWnd& m_Sheet;
    CFBDDoc& m_Doc;
    kal::platform::Archive& m_Ar;
    const int m_WndId;
    const int m_FileVersion;
    const bool m_Extended;
    qint32 m_Inputs = 0, m_Outputs = 0, m_ExpIn = 0, m_ExpOut = 0;
    QHash<int, int> m_NewWireIds;           // stored wire id -> new wire id
    std::vector<CZNTConnect*> m_Renumbered; // the wires with new ids

private:
    void readHeader();
    void readSlots();
    bool readBlocks();
    void readComments();
    bool readWires();
    void linkPins();
    void readName();
};

} // namespace kal::model
