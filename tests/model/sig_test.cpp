/*
 * Tests signal items on an FBD sheet and their counterparts in the schematic document: pins,
 * archive records, forcing of device values and, for the larger part, dragging between free
 * positions and I/O slots. The fixture builds a fresh program, helpers put signals on it, and a
 * simulated press, move and release drives the item's own mouse handlers. Results are read back
 * from the document's id map, the slots and the fakes, which collect message numbers and device
 * writes. These lists grow through a test, so exact comparisons need them cleared.
 */
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "common/testrunstate.h"
#include "fakes.h"
#include "sheetfakes.h"
#include "gridofffixture.h"
#include "kinds/typecodes.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/register.h"

#include <gtest/gtest.h>

using kal::platform::Archive;

namespace {

// Two linked documents whose main sheet has input slots I01..I12 on the
// left edge and output slots O01..O06 on the right; snapping off.
class SignalFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then snapping goes off in both documents, since the tests
        // compare icon positions to the pixel: an item dropped at (400, 300) must read back as
        // (400, 300).
        GridOffTest::SetUp();
        mf_GridOff(program.fbd);
        mf_GridOff(program.hmi);
        for (unsigned n = 1; n <= 12; ++n)
            program.fbd.addSlot('I', n, 30, slotY(n));
        for (unsigned n = 1; n <= 6; ++n)
            program.fbd.addSlot('O', n, 940, slotY(n));
        view.selected = 1;
    }
    void TearDown() override
    {
        GridOffTest::TearDown();
        // The file version is state outside the fixture, and the record test changes it row by
        // row. The reset here also holds when an ASSERT leaves that loop early, for instance at
        // version 100.
        kal::test::recordFileVersion() = 350;
    }

    static int slotY(unsigned n) { return 60 + 30 * int(n - 1); }

    // A user's signal put into its slot in place of the vacant item.
    CZNTSig* inSlot(unsigned letter, unsigned number, int deviceType = 0, const QByteArray& icon = "INPUT S")
    {
        // The slot's id serves three times: to find the vacant item, to drop its entry and to
        // enter the new signal. The old entry must go before the add, because the signal takes the
        // same key, 10003 for I03.
        const int id = program.fbd.mfi_CreateBlockItemsId(letter, number);
        delete program.fbd.map.Lookup(quint16(id));
        program.fbd.mf_RemoveBlockItem(id);
        CZNTFbdIoRect* slot = program.fbd.mfpC_GetIoRect(letter, number, 0);
        const bool input = letter == 'I' || letter == 'J';
        auto* sig = new CZNTSig(slot->mfC_GetRect().TopLeft(), icon, letter, number, deviceType, input ? 0 : 1, &program.fbd);
        sig->mf_SetId(id);
        program.fbd.mf_AddBlockItem(id, sig);
        return sig;
    }

    // A free signal item on the sheet with its icon at (x, y).
    CZNTSig* freeSignal(unsigned letter, unsigned number, int x, int y, int kind = 0, int deviceType = 0)
    {
        // A B signal uses its bare number as id, so B01 is found under 1, apart from slot ids such
        // as 10005. Other letters get theirs from the document.
        const int id = letter == 'B' ? int(number) : program.fbd.mfi_CreateBlockItemsId(letter, number);
        auto* sig = new CZNTSig(QPoint(x, y), "INPUT S", letter, number, deviceType, kind, &program.fbd);
        sig->mf_SetId(id);
        program.fbd.mf_AddBlockItem(id, sig);
        return sig;
    }

    // Drags an item so that its icon's top-left lands on `to`.
    void dragIconTo(CZNTBlockItem* item, QPoint to)
    {
        // The press lands 5 pixels inside the icon and the release is shifted by the same 5, so
        // the icon moves by exactly the wanted distance: from (300, 300) to (400, 300) the mouse
        // goes from (305, 305) to (405, 305).
        const QPoint from = item->mfC_GetIconPos() + QPoint(5, 5);
        const QPoint target = to + QPoint(5, 5);
        item->OnLButtonDown(&view, 0, from);
        item->OnMouseMove(&view, 0, target);
        item->OnLButtonUp(&view, 0, target);
    }

    QPoint slotPos(unsigned letter, unsigned number) { return program.fbd.mfpC_GetIoRect(letter, number, 0)->mfC_GetRect().TopLeft(); }

    FakeMessages messages;
    FakeFbdProgram program;
    FakeView view{&program.fbd};
};

} // namespace

// Pins follow from letter, device type and document. An input signal has one pin, an output or a
// free B signal two; device type 1 makes the input's pin a word output; in the schematic document
// the signal has none.
TEST_F(SignalFixture, PinLayouts)
{
    EXPECT_EQ(inSlot('I', 1)->mfi_GetNoOfPins(), 1);
    CZNTSig* out = inSlot('O', 1);
    ASSERT_EQ(out->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(out->mfpC_GetPinObj(0)->mfi_GetPinType(), int(PIN_BIT_IN));
    EXPECT_EQ(out->mfpC_GetPinObj(1)->mfC_GetPosition(), QPoint(24, 12));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10002)->mfi_GetNoOfPins(), 1); // vacant input item
    CZNTSig* analog = inSlot('I', 3, 1, "ANALOG INPUT DC");
    EXPECT_EQ(analog->mfpC_GetPinObj(0)->mfi_GetPinType(), int(PIN_WORD_OUT));
    EXPECT_EQ(freeSignal('B', 1, 300, 300)->mfi_GetNoOfPins(), 2);
    CZNTSig schematic(QPoint(0, 0), "INPUT S", 'I', 1, 0, 0, &program.hmi);
    EXPECT_EQ(schematic.mfi_GetNoOfPins(), 0);
}

// Each row stores a signal, checks the bytes and loads them again. A vacant item is written under
// an ordinary name with number flag 0, so INPUT S with 0 loads as VACANT WHITE, while the B
// signal's INPUT S with 1 keeps its name. INPUT L and OUTPUT L are stored unchanged at version 100
// and load as INPUT S and OUTPUT S.
TEST_F(SignalFixture, SaveAndLoadRewriteTheIconNames)
{
    struct Case {
        const char* name;
        unsigned letter;
        int kind, showSigNum, showMonitor, version;
        const char* storedName;
        int storedSigNum, storedMonitor;
        const char* loadedName;
        int loadedKind, loadedPins;
    };
    const Case cases[] = {
        {"VACANT WHITE", 'I', 0, 1, 1, 350, "INPUT S", 0, 1, "VACANT WHITE", 0, 1},
        {"VACANT WHITE", 'O', 1, 1, 1, 200, "OUTPUT S", 0, 1, "VACANT WHITE", 1, 2},
        {"INPUT S", 'B', 0, 1, 1, 350, "INPUT S", 1, 0, "INPUT S", 0, 2},
        {"INPUT L", 'I', 0, 1, 1, 100, "INPUT L", 1, 1, "INPUT S", 0, 1},
        {"OUTPUT L", 'O', 1, 1, 1, 100, "OUTPUT L", 1, 1, "OUTPUT S", 1, 2},
        {"SUBFBD IO PIN", 'O', 1, 1, 1, 350, "SUBFBD IO PIN", 1, 1, "SUBFBD IO PIN", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kal::test::recordFileVersion() = c.version;
        CZNTSig sig(QPoint(100, 100), c.name, c.letter, 5, 0, c.kind, &program.fbd);
        if (std::string_view(c.name) == "SUBFBD IO PIN") {
            // A stored output connection item with two pins loses the second.
            auto* extra = new CZNTPin(&program.fbd);
            extra->mf_SetPinInfo(1, 24, 12, 1, PIN_BIT_OUT);
            sig.mf_SetPinObj(1, extra);
        }
        sig.mf_SetCommentInfo("", 1, c.showSigNum, c.showMonitor);
        const QByteArray bytes = storeBytes([&](Archive& ar) { ar.WriteObject(&sig); }, &program.fbd);
        // What was written (name, empty comment, the three flags), and that
        // the item in memory kept its own values.
        Bytes stored;
        // For the first row this is INPUT S, an empty string, then 1, 0, 1. The record is only
        // searched for this sequence, so the fields around it are not tied down.
        stored.str(c.storedName).str("").i32(1).i32(c.storedSigNum).i32(c.storedMonitor);
        EXPECT_TRUE(bytes.contains(stored.data)) << bytes.toHex(' ').constData();
        EXPECT_EQ(sig.mfC_GetIconName(), QByteArray(c.name));
        EXPECT_EQ(sig.mfb_GetSigNumDspFlag(), c.showSigNum);

        CZNTSig* loaded = nullptr;
        loadBytes(bytes, [&](Archive& ar) { loaded = ar.ReadObjectAs<CZNTSig>(); }, &program.fbd);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mfC_GetIconName(), QByteArray(c.loadedName));
        EXPECT_EQ(loaded->mfb_GetSigNumDspFlag(), 1);
        EXPECT_EQ(loaded->mfb_GetMntrInfoDspFlag(), 1);
        EXPECT_EQ(loaded->mfi_GetKind(), c.loadedKind);
        EXPECT_EQ(loaded->mfi_GetNoOfPins(), c.loadedPins);
        delete loaded;
    }
}

// Forcing inverts the icon state and writes the new value, 1 and then 0 for M06. M03 is refused
// with 13214 while simulating, M07 with the same number while a real controller is monitored. A
// signal marked for monitoring gets no write.
TEST_F(SignalFixture, ForcingWritesTheDevice)
{
    FakeOnline online({&program.fbd, &program.hmi});
    TestRunState run({&program.fbd, &program.hmi});
    run.mf_SetSimulating(true);

    CZNTSig* m3 = freeSignal('M', 3, 300, 300);
    m3->mf_TestDevice();
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13214});
    EXPECT_TRUE(online.writes.empty());

    CZNTSig* m6 = freeSignal('M', 6, 300, 400);
    m6->mf_TestDevice();
    ASSERT_EQ(online.writes.size(), 1u);
    EXPECT_EQ(online.writes[0].second, 1);
    EXPECT_EQ(m6->mfi_GetIconState(), 1);
    m6->mf_TestDevice();
    EXPECT_EQ(online.writes.back().second, 0);
    EXPECT_EQ(m6->mfi_GetIconState(), 0);

    online.writeResult = -1; // a failed write leaves the state
    m6->mf_TestDevice();
    EXPECT_EQ(m6->mfi_GetIconState(), 0);
    online.writeResult = 0;

    m6->mf_SetMonitorMark(1); // registered for watching: nothing
    // Counted after the failed attempt, so it does not matter whether the fake recorded that one.
    const size_t writes = online.writes.size();
    m6->mf_TestDevice();
    EXPECT_EQ(online.writes.size(), writes);

    run.mf_SetSimulating(false);
    run.mf_SetMonitoring(true);
    online.realController = true;
    messages.shown.clear();
    CZNTSig* m7 = freeSignal('M', 7, 300, 500);
    m7->mf_TestDevice();
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13214});
}

// An analog signal is not toggled: the dialog's answer, 517 here, becomes its value and its
// monitor text, and the blocks that read it are updated. A schematic item needs a counterpart in
// the FBD document and reports 13215 without one.
TEST_F(SignalFixture, ForcingAnAnalogValueAndFromTheSchematic)
{
    FakeOnline online({&program.fbd, &program.hmi});
    TestRunState run({&program.fbd, &program.hmi});
    run.mf_SetSimulating(true);
    CZNTSig* analog = inSlot('I', 2, 1, "ANALOG INPUT DC");
    online.answer = 517;
    analog->mf_TestDevice();
    EXPECT_TRUE(online.asked);
    EXPECT_EQ(online.askedFor, analog) << "the dialog's range depends on the signal";
    EXPECT_EQ(analog->mfi_GetAnalogValue(), 517);
    EXPECT_EQ(analog->mfC_GetMonitorText(), QByteArray("val: 517"));
    EXPECT_EQ(online.taken, std::vector<CZNTBlockItem*>{analog}) << "the word blocks that read it follow";

    run.mf_SetSimulating(false);
    run.mf_SetMonitoring(true);
    program.fbd.target = 3;
    online.asked = false;
    analog->mf_TestDevice(); // second series while monitoring: not forced
    EXPECT_FALSE(online.asked);

    // A schematic item writes through its FBD counterpart.
    program.fbd.target = 0;
    // Id 10004 belongs to slot I04, whose vacant item stands on the FBD sheet, so the write must
    // name that item and not the schematic's.
    auto* shown = new CZNTSig(QPoint(0, 0), "INPUT S", 'I', 4, 0, 0, &program.hmi);
    shown->mf_SetId(10004);
    program.hmi.mf_AddBlockItem(10004, shown);
    shown->mf_TestDevice();
    ASSERT_FALSE(online.writes.empty());
    EXPECT_EQ(online.writes.back().first, program.fbd.mfpC_GetBlockItem('I', 4));
    auto* orphan = new CZNTSig(QPoint(0, 0), "INPUT S", 'K', 2, 0, 0, &program.hmi);
    orphan->mf_SetId(12000);
    program.hmi.mf_AddBlockItem(12000, orphan);
    orphan->mf_TestDevice();
    EXPECT_EQ(messages.shown.back(), 13215u);
}

namespace {
// A block of the type code, entered into the document.
CZNTBlockItem* enteredBlock(unsigned code, int id, CZNTDoc* doc)
{
    auto* block = new CodedBlock(code, id, doc);
    doc->mf_AddBlockItem(id, block);
    return block;
}
} // namespace

// A block is forced like a signal: state 0 gives a write of 1, and the reverse. The GSMSMS block
// and a block marked for monitoring get no write.
TEST_F(SignalFixture, ForcingABlockTogglesItsOutputExceptForTheMessageBlock)
{
    FakeOnline online({&program.fbd, &program.hmi});
    TestRunState run({&program.fbd, &program.hmi});
    run.mf_SetSimulating(true);
    auto* block = enteredBlock(TypeCode::Delay, 3, &program.fbd);
    block->mf_TestDevice();
    ASSERT_EQ(online.writes.size(), 1u);
    EXPECT_EQ(online.writes[0], std::make_pair(static_cast<CZNTBlockItem*>(block), 1));
    EXPECT_EQ(block->mfi_GetIconState(), 1);
    block->mf_TestDevice();
    EXPECT_EQ(online.writes.back().second, 0);
    EXPECT_EQ(block->mfi_GetIconState(), 0);
    online.writeResult = -1;
    block->mf_TestDevice();
    EXPECT_EQ(block->mfi_GetIconState(), 0) << "a failed write leaves the state";
    online.writeResult = 0;

    const size_t writes = online.writes.size();
    enteredBlock(TypeCode::GSMSMS, 4, &program.fbd)->mf_TestDevice();
    block->mf_SetMonitorMark(1);
    block->mf_TestDevice();
    EXPECT_EQ(online.writes.size(), writes);

    // From the schematic the FBD block of the same id is written; without
    // one, 13215 and nothing.
    auto* shown = enteredBlock(TypeCode::Delay, 5, &program.hmi);
    // The FBD block starts from a known 0, so the toggle has to leave the schematic block showing
    // 1.
    enteredBlock(TypeCode::Delay, 5, &program.fbd)->mf_SetIconState(0);
    shown->mf_TestDevice();
    EXPECT_EQ(online.writes.back().first, program.fbd.mfpC_GetBlockItem(5));
    EXPECT_EQ(shown->mfi_GetIconState(), 1);
    auto* orphan = enteredBlock(TypeCode::Delay, 6, &program.hmi);
    const int state = orphan->mfi_GetIconState();
    orphan->mf_TestDevice();
    EXPECT_EQ(messages.shown.back(), 13215u);
    EXPECT_EQ(orphan->mfi_GetIconState(), state);
}

// A successful placement changes the signal's identity: B01 under id 1 becomes I05 under 10005,
// key 1 is free again, one of two pins goes and the icon snaps to the slot. In the second half the
// schematic holds a partner under the same id 2, so the move is refused with 13086.
TEST_F(SignalFixture, PlacingAFreeSignalIntoAVacantSlot)
{
    CZNTSig* sig = freeSignal('B', 1, 300, 300);
    dragIconTo(sig, slotPos('I', 5));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10005), sig);
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(1), nullptr);
    EXPECT_EQ(sig->mf_GetDeviceName(), QByteArray("I05"));
    EXPECT_EQ(sig->mfi_GetNoOfPins(), 1);
    EXPECT_EQ(sig->mfC_GetIconRect().TopLeft(), slotPos('I', 5));
    EXPECT_TRUE(program.fbd.mfpC_GetIoRect('I', 5, 0)->mfb_IsIconPresent());
    EXPECT_GT(view.objInvalidated, 0);

    // A free signal the schematic shows keeps its device and its picture.
    CZNTSig* shown = freeSignal('B', 2, 300, 300);
    auto* partner = new CZNTSig(QPoint(0, 0), "INPUT S", 'B', 2, 0, 0, &program.hmi);
    partner->mf_SetId(2);
    program.hmi.mf_AddBlockItem(2, partner);
    dragIconTo(shown, slotPos('I', 6));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13086});
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(2), shown);
    EXPECT_EQ(shown->mf_GetDeviceName(), QByteArray("B02"));
    EXPECT_TRUE(program.fbd.mfpC_GetBlockItem(10006)->mfb_IsVacantSig());
    EXPECT_EQ(program.hmi.mfpC_GetBlockItem(2), partner);
    EXPECT_EQ(partner->mfui_GetDeviceLetter(), unsigned('B'));
}

// The signal takes key 10006 and a new vacant item goes under 10003, so both slot ids stay
// occupied. The unbound list receives the slot's bare number, 3, not its id.
TEST_F(SignalFixture, MovingASignalToAnotherSlotLeavesAVacantItemBehind)
{
    CZNTSig* sig = inSlot('I', 3);
    dragIconTo(sig, slotPos('I', 6));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10006), sig);
    CZNTBlockItem* left = program.fbd.mfpC_GetBlockItem(10003);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->mfb_IsVacantSig());
    EXPECT_EQ(program.fbd.unbound, std::vector<unsigned>{3});
}

// Signal I03 goes through several refusals, and each has to bring it back to its slot, because the
// next drag starts there. Messages are cleared between steps, or the list would still hold earlier
// numbers.
TEST_F(SignalFixture, RefusedPlacementsAndTheirEndOfMoveActions)
{
    struct Expect {
        const char* what;
        int result;
        unsigned message; // 0 none
    };

    // 6: dropped back on its own slot.
    CZNTSig* own = inSlot('I', 3);
    dragIconTo(own, slotPos('I', 3) + QPoint(4, 4));
    EXPECT_EQ(own->mfC_GetIconRect().TopLeft(), slotPos('I', 3));
    EXPECT_TRUE(messages.shown.empty());

    // 1: an occupied slot.
    inSlot('I', 4);
    dragIconTo(own, slotPos('I', 4));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13053});
    EXPECT_EQ(own->mfC_GetIconRect().TopLeft(), slotPos('I', 3));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10003), own);

    // 1: an output signal over an input slot.
    messages.shown.clear();
    // Slot I07 is still vacant, so the refusal comes from the direction alone: 13054, not the
    // 13053 of an occupied slot.
    CZNTSig* out = inSlot('O', 2);
    dragIconTo(out, slotPos('I', 7));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13054});
    EXPECT_EQ(out->mfC_GetIconRect().TopLeft(), slotPos('O', 2));

    // 3: several objects selected and another slot.
    messages.shown.clear();
    view.selected = 2;
    dragIconTo(own, slotPos('I', 8));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13120});
    EXPECT_EQ(own->mfC_GetIconRect().TopLeft(), slotPos('I', 3));
    view.selected = 1;

    // 7: an analog input above I08.
    messages.shown.clear();
    CZNTSig* analog = inSlot('I', 2, 1, "ANALOG INPUT DC");
    dragIconTo(analog, slotPos('I', 9));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13271});
    EXPECT_EQ(analog->mfC_GetIconRect().TopLeft(), slotPos('I', 2));

    // 0 for an analog item: it may not leave its slot.
    messages.shown.clear();
    dragIconTo(analog, QPoint(400, 400));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13138});
    EXPECT_EQ(analog->mfC_GetIconRect().TopLeft(), slotPos('I', 2));

    // 1 for a special signal: one pressed there stays, one being put down
    // there is deleted.
    messages.shown.clear();
    CZNTSig* special = freeSignal('M', 8, 30, slotY(10));
    // Kept because mf_EndPlacing() deletes the item below; after that the pointer may not be read,
    // and the map is asked by id.
    const int specialId = special->mfi_GetId();
    const QPoint at = special->mfC_GetIconPos() + QPoint(3, 3);
    special->OnLButtonDown(&view, 0, at);
    special->OnLButtonUp(&view, 0, at);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13176});
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(specialId), special);
    messages.shown.clear();
    special->mf_EndPlacing(&view, 0, at);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13176});
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(specialId), nullptr);
    EXPECT_GT(view.undoCleared, 0);
}

TEST_F(SignalFixture, WiredPlacementsAreRefused)
{
    // 4: the item and the slot's vacant item both carry wires.
    CZNTSig* sig = freeSignal('B', 1, 300, 300);
    CZNTSig* driver = freeSignal('B', 2, 200, 300);
    // The wire runs from pin 1 of B02 to pin 0 of B01. A free signal has two pins, one in an input
    // slot a single pin, so the change would alter the pins under the wire.
    program.fbd.connect(driver, 1, sig, 0);
    dragIconTo(sig, slotPos('I', 5));
    EXPECT_EQ(sig->mfC_GetIconPos(), QPoint(300, 300));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(1), sig);

    // 5: a vacant item may not take a vacant item that carries wires.
    CZNTBlockItem* wiredVacant = program.fbd.mfpC_GetBlockItem(10007);
    CZNTSig* target = freeSignal('B', 3, 500, 300);
    program.fbd.connect(wiredVacant, 0, target, 0);
    auto* vacant6 = static_cast<CZNTSig*>(program.fbd.mfpC_GetBlockItem(10006));
    dragIconTo(vacant6, slotPos('I', 7));
    EXPECT_EQ(vacant6->mfC_GetIconRect().TopLeft(), slotPos('I', 6));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10007), wiredVacant);
    EXPECT_TRUE(messages.shown.empty());
}

// The reverse of placing: I03 becomes a free B signal with a new id and a second pin and stays
// where it was dropped, while its slot gets a vacant item. The check whether the program still
// fits runs once.
TEST_F(SignalFixture, TakingASignalOutOfItsSlot)
{
    CZNTSig* sig = inSlot('I', 3);
    dragIconTo(sig, QPoint(400, 300));
    EXPECT_EQ(program.fbd.fitsComputed, 1);
    EXPECT_EQ(sig->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(sig->mfi_GetId()), sig);
    EXPECT_EQ(sig->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(sig->mfC_GetIconPos(), QPoint(400, 300));
    ASSERT_NE(program.fbd.mfpC_GetBlockItem(10003), nullptr);
    EXPECT_TRUE(program.fbd.mfpC_GetBlockItem(10003)->mfb_IsVacantSig());
}

// With fits set to false the attempt must leave no trace: key, name and position stay, the slot
// still counts as filled, and the next block id, read before the drag, is not used up.
TEST_F(SignalFixture, ASignalThatNoLongerFitsStaysInItsSlot)
{
    CZNTSig* sig = inSlot('I', 3);
    const int nextBlock = program.fbd.mfr_ProgramData().mi_NextBlockId;
    program.fbd.fits = false;
    dragIconTo(sig, QPoint(400, 300));
    EXPECT_EQ(program.fbd.fitsComputed, 1);
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10003), sig);
    EXPECT_EQ(sig->mf_GetDeviceName(), QByteArray("I03"));
    EXPECT_EQ(sig->mfC_GetIconRect().TopLeft(), slotPos('I', 3));
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextBlockId, nextBlock);
    EXPECT_TRUE(program.fbd.mfpC_GetIoRect('I', 3, 0)->mfb_IsIconPresent());
}

// x = 990 lies to the right of the output slots at 940. The first drop is reported with 13068 and
// undone; when the view has already rejected the drop, the signal shows no message.
TEST_F(SignalFixture, ABitSignalDroppedOutsideTheSheetGoesBack)
{
    CZNTSig* sig = freeSignal('B', 1, 300, 300);
    dragIconTo(sig, QPoint(990, 300));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13068});
    EXPECT_EQ(sig->mfC_GetIconPos(), QPoint(300, 300));
    view.dropRejected = true;
    messages.shown.clear();
    dragIconTo(sig, QPoint(990, 300));
    EXPECT_TRUE(messages.shown.empty());
}

// A paste calls the placement directly, without the mouse, for an item that already lies over the
// slot. The view records the id change from 5 to 10009.
TEST_F(SignalFixture, PastedSignalsArePlacedIntoTheSlotUnderThem)
{
    auto* pasted = new CZNTSig(slotPos('I', 9), "INPUT S", 'B', 5, 0, 0, &program.fbd);
    pasted->mf_SetId(5);
    program.fbd.mf_AddBlockItem(5, pasted);
    EXPECT_EQ(pasted->mfi_PlaceIntoIoRect(true, &view), int(PLACE_DONE));
    EXPECT_EQ(view.pastedIds[5], 10009);
    EXPECT_EQ(pasted->mfi_GetNoOfPins(), 1);
    // The first paste now fills I09. This signal also has kind 1, like an output, yet the occupied
    // slot is what gets reported, 13053.
    auto* another = new CZNTSig(slotPos('I', 9), "OUTPUT S", 'B', 6, 0, 1, &program.fbd);
    another->mf_SetId(6);
    program.fbd.mf_AddBlockItem(6, another);
    EXPECT_EQ(another->mfi_PlaceIntoIoRect(true, &view), int(PLACE_REFUSED));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13053});
}

// Entering the signal under 10005 fails, and everything must be as before: key, name, position,
// both pins and the very same vacant object, compared by pointer and not just by being vacant.
TEST_F(SignalFixture, ARefusedReKeyingLeavesEverythingInPlace)
{
    CZNTSig* sig = freeSignal('B', 1, 300, 300);
    CZNTBlockItem* vacant = program.fbd.mfpC_GetBlockItem(10005);
    // Key 1 is exempt from the refusal, so the signal can still be held under its old id.
    program.fbd.refuseItem = sig; // a new key is refused
    program.fbd.refuseKeepKey = 1;
    dragIconTo(sig, slotPos('I', 5));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(1), sig);
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10005), vacant);
    EXPECT_EQ(sig->mf_GetDeviceName(), QByteArray("B01"));
    EXPECT_EQ(sig->mfC_GetIconPos(), QPoint(300, 300));
    EXPECT_EQ(sig->mfi_GetNoOfPins(), 2);
}

// An analog signal's pin is of word type, so it may not take over the wire at the vacant I04. The
// drag ends with 33026 and both items under their old ids.
TEST_F(SignalFixture, AnAnalogSignalMayNotTakeAWiredBitSlot)
{
    CZNTSig* analog = inSlot('I', 2, 1, "ANALOG INPUT DC");
    CZNTBlockItem* wiredVacant = program.fbd.mfpC_GetBlockItem(10004);
    CZNTSig* target = freeSignal('B', 3, 500, 300);
    program.fbd.connect(wiredVacant, 0, target, 0);
    dragIconTo(analog, slotPos('I', 4));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{33026});
    EXPECT_EQ(analog->mfC_GetIconRect().TopLeft(), slotPos('I', 2));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10004), wiredVacant);
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(10002), analog);
}
