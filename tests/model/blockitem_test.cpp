/*
 * Checks a function block on its own against fake documents, views and message boxes: naming,
 * geometry, pin hits, wire colours, its stored record and its mouse handling. Most tests start
 * from makeBlock, which gives a 36 by 36 icon with an input pin at the middle of the left edge and
 * an output pin at the middle of the right. The record tests compare stored bytes with a record
 * assembled by hand in blockBytes, then some load them back. The record layout depends on a global
 * file version, so those tests set it before storing and hold a guard that restores it. Refusals
 * are recognised by the message numbers the fakes collect.
 */
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "fakes.h"
#include "common/testservices.h"
#include "model/dialoglauncher.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/register.h"

#include <gtest/gtest.h>

using kal::platform::Archive;

namespace {

// Puts the global record file version back at the end of the scope, also when an ASSERT leaves the
// test early.
struct VersionGuard {
    VersionGuard() : version(kal::test::recordFileVersion()) {}
    ~VersionGuard() { kal::test::recordFileVersion() = version; }
    int version;
};

// A block of the FBD document with one bit input and one bit output pin.
CZNTBlockItem* makeBlock(FakeDoc& doc, int id, QPoint at = QPoint(100, 100))
{
    auto* item = new CZNTBlockItem(at, 36, "AND", 36, &doc);
    item->mf_SetId(id);
    item->mf_SetDeviceInfo('B', unsigned(id));
    auto* in = new CZNTPin(&doc);
    // Pin positions are relative to the icon: a block at (100, 100) has its input at (100, 118)
    // and its output at (136, 118).
    in->mf_SetPinInfo(0, 0, 18, 0, PIN_BIT_IN);
    auto* out = new CZNTPin(&doc);
    out->mf_SetPinInfo(1, 36, 18, 1, PIN_BIT_OUT);
    item->mf_SetPinObj(0, in);
    item->mf_SetPinObj(1, out);
    doc.mf_AddBlockItem(id, item);
    return item;
}

} // namespace

TEST(BlockItem, DeviceNames)
{
    struct Case {
        unsigned letter, number;
        const char* name;
    };
    // The last two arguments below are the base unit's 8 inputs and 6 outputs, and extension
    // devices count on from there: J 9 is 9 - 8 = EI01 and P 7 is 7 - 6 = EO01. A two-letter
    // device packs its first letter into the high byte. Numbers get at least two digits.
    const Case cases[] = {{'B', 5, "B05"},  {'B', 150, "B150"}, {'I', 12, "I12"}, {'J', 9, "EI01"},
                          {'P', 7, "EO01"}, {'O', 0, "O00"},    {'F', 3, "F03"},  {('S' << 8) | 'M', 4, "SM04"},
                          {'M', 10, "M10"}};
    for (const Case& c : cases)
        EXPECT_EQ(CZNTBlockItem::mf_GetDeviceName(c.letter, c.number, 8, 6), QByteArray(c.name)) << c.name;

    // The schematic copy asks its FBD partner for the base unit.
    FakeProgram program;
    // With 12 base inputs, J 13 is 13 - 12 = EI01; with the 8 used above it would be EI05.
    program.fbd.baseInputs = 12;
    CZNTBlockItem item(QPoint(0, 0), 24, 24, &program.hmi);
    item.mf_SetDeviceInfo('J', 13);
    EXPECT_EQ(item.mf_GetDeviceName(), QByteArray("EI01"));
}

TEST(BlockItem, GeometryFollowsTheIconRectangle)
{
    FakeDoc doc(101);
    CZNTBlockItem* item = makeBlock(doc, 1, QPoint(100, 200));
    // The block rectangle is the icon's with 15 added on each side: 100 - 15 = 85 and 136 + 15 =
    // 151.
    EXPECT_EQ(item->mfC_GetBlockRect(), DocRect(85, 185, 151, 251));
    EXPECT_EQ(item->mfC_GetIconRect(), DocRect(100, 200, 136, 236));
    EXPECT_EQ(item->mfC_GetSigNumPos(), QPoint(143, 204));
    EXPECT_EQ(item->mfC_GetMonitorTextPos(), QPoint(85, 237));
    EXPECT_EQ(item->mfC_GetPinPosition(1), QPoint(136, 218));
    // A pin number the block lacks gives the point (0, 0) and a null pin, not a failure.
    EXPECT_EQ(item->mfC_GetPinPosition(5), QPoint(0, 0));
    EXPECT_EQ(item->mfpC_GetPinObj(2), nullptr);
    unsigned letter = 0, number = 0;
    EXPECT_FALSE(item->mfb_GetConnectDeviceInfo(2, letter, number));
    EXPECT_FALSE(item->mfb_GetConnectDeviceInfo(0, letter, number)); // no wire
}

TEST(BlockItem, PinHitTests)
{
    FakeMessages messages;
    FakeDoc doc(101);
    CZNTBlockItem* a = makeBlock(doc, 1, QPoint(100, 100));
    CZNTBlockItem* b = makeBlock(doc, 2, QPoint(300, 100));
    EXPECT_EQ(a->mfi_HitTestPin(QPoint(98, 118), false), 0);   // vacant input
    EXPECT_EQ(a->mfi_HitTestPin(QPoint(150, 120), false), 1);  // output, 14 right
    EXPECT_EQ(a->mfi_HitTestPin(QPoint(118, 118), false), -1); // inside the icon
    EXPECT_TRUE(messages.shown.empty());
    // With the second argument true, a miss is also reported to the user, as message 13085.
    EXPECT_EQ(a->mfi_HitTestPin(QPoint(118, 118), true), -1);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13085});

    doc.connect(a, 1, b, 0);
    messages.shown.clear();
    // An occupied input is refused with its own message, 13062, even when misses are to stay
    // silent.
    EXPECT_EQ(b->mfi_HitTestPin(QPoint(298, 118), false), -1);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13062});
    // The wire variant does accept the occupied input, here from 15 to the left of the pin at
    // (300, 118).
    EXPECT_EQ(b->mfi_HitTestPinForWire(QPoint(285, 118), false), 0); // bit pins are preferred
}

TEST(BlockItem, OutputWireColoursFollowTheIconState)
{
    FakeDoc doc(101);
    CZNTBlockItem* a = makeBlock(doc, 1);
    CZNTBlockItem* b = makeBlock(doc, 2, QPoint(300, 100));
    CZNTConnect* wire = doc.connect(a, 1, b, 0);
    a->mf_SetIconState(1);
    EXPECT_EQ(wire->mfui_GetColor(), 0x0000FFu);
    a->mf_SetIconState(0);
    EXPECT_EQ(wire->mfui_GetColor(), 0xFF0000u);
    // Reset gives state 2, which is neither on nor off, and the wire goes back to colour 0.
    a->mfi_ResetIconState();
    EXPECT_EQ(a->mfi_GetIconState(), 2);
    EXPECT_EQ(wire->mfui_GetColor(), 0u);
}

namespace {

// The block record of one AND block (id 7, two pins), written by hand.
QByteArray blockBytes(int version, bool withPins)
{
    Bytes b;
    // The record holds the id and then the block rectangle, not the icon's: an icon at (100, 100)
    // to (136, 136) with its margin of 15 is 85 to 151.
    b.i32(7).i32(85).i32(85).i32(151).i32(151);
    // Versions 200 and 300 each add fields in the middle of the record, so a reader has to know
    // the version to find what follows.
    if (version >= 200)
        b.i32(0).i32(-1);
    b.str("AND").str("Pump on");
    b.i32(1).i32(0).i32(1).i32('B').i32(7).i32(0);
    if (version >= 300) {
        b.i32(1);                            // retain option
        b.i32(100);                          // bit link slot
        b.u16(2).i32(5).i32(0x12345678);     // value list
        // After the count, the members are not in declaration order: {5, "Sum", 1, 3} is written
        // as 1, "Sum", 3, 5.
        b.i32(1).i32(1).str("Sum").i32(3).i32(5); // referable values
    }
    if (withPins) {
        b.u16(2);
        // The first pin carries its class name; the next one carries only the tag 0x8000 with
        // index 1, which refers back to that class.
        b.cls("CZNTPin").i32(0).i32(0).i32(18).i32(0).i32(2).i32(-1);
        b.u16(0x8000 | 1).i32(1).i32(36).i32(18).i32(1).i32(0).i32(-1);
    }
    return b.data;
}

} // namespace

TEST(BlockItem, RecordByteForByteInEveryVersion)
{
    VersionGuard guard;
    // The pins are stored as objects with a class name, so their class must be registered before
    // the archive can create them on loading.
    RegisterModelClasses();
    for (int version : {101, 200, 300, 350}) {
        SCOPED_TRACE(version);
        // Set before anything is stored, as both directions of Serialize depend on it.
        kal::test::recordFileVersion() = version;
        FakeDoc doc(101);
        CZNTBlockItem* item = makeBlock(doc, 7);
        // Every field is filled in for all versions, so the older ones also show that what they
        // cannot hold is left out.
        item->mf_SetCommentInfo("Pump on", 1, 0, 1);
        item->mf_SetRetainOption(1);
        item->mfC_GetValueList() = {5, 0x12345678};
        item->mfC_GetParamInfo() = {_paramInfo{5, "Sum", 1, 3}};
        const QByteArray bytes = storeBytes([&](Archive& ar) { item->Serialize(ar); }, &doc);
        EXPECT_EQ(bytes.toHex(' '), blockBytes(version, true).toHex(' '));

        CZNTBlockItem copy;
        loadBytes(bytes, [&](Archive& ar) { copy.Serialize(ar); }, &doc);
        EXPECT_TRUE(copy.mfb_IsEqual(item, 0));
        // The record has no icon size; it follows from the block rectangle, 151 - 85 - 2 * 15 =
        // 36.
        EXPECT_EQ(copy.mfC_GetIconSize(), QSize(36, 36));
        EXPECT_EQ(copy.mfi_GetNoOfPins(), 2);
        EXPECT_EQ(copy.mfpC_GetPinObj(1)->mfi_GetPinType(), int(PIN_BIT_OUT));
        if (version >= 300) {
            EXPECT_EQ(copy.mfC_GetParamInfo(), item->mfC_GetParamInfo());
            EXPECT_EQ(copy.mfi_GetRetainOption(), 1);
        } else {
            // Fields missing from an older record keep their defaults: slot 100, no referable
            // values and retain off.
            EXPECT_EQ(copy.mfi_GetBitLinkSlot(), 100);
            EXPECT_TRUE(copy.mfC_GetParamInfo().isEmpty());
            EXPECT_EQ(copy.mfi_GetRetainOption(), 0);
        }
    }
}

TEST(BlockItem, ControlDisplayLayerItemsHaveNoPinArray)
{
    VersionGuard guard;
    kal::test::recordFileVersion() = 350;
    FakeDoc doc(101);
    CZNTBlockItem* item = makeBlock(doc, 7);
    // The block still has its two pins; the window id alone keeps them out of the record.
    item->mf_SetWndId(-12);
    const QByteArray bytes = storeBytes([&](Archive& ar) { item->Serialize(ar); }, &doc);
    EXPECT_FALSE(bytes.contains("CZNTPin"));
}

TEST(BlockItem, PastedBlocksForgetTheirLinkBindings)
{
    VersionGuard guard;
    RegisterModelClasses();
    kal::test::recordFileVersion() = 350;
    FakeDoc doc(101);
    CZNTBlockItem* item = makeBlock(doc, 7);
    item->mfC_GetParamInfo() = {_paramInfo{5, "Sum", 1, 3}};
    const QByteArray bytes = storeBytes([&](Archive& ar) { item->Serialize(ar); }, &doc);
    // A document that is already loaded makes this read a paste. The block learns of it through
    // its document, so that is set before Serialize.
    doc.loaded = true;
    CZNTBlockItem pasted;
    pasted.mf_SetDocument(&doc);
    loadBytes(bytes, [&](Archive& ar) { pasted.Serialize(ar); }, &doc);
    ASSERT_EQ(pasted.mfC_GetParamInfo().size(), 1);
    // Only the binding is cleared; the value itself and its name survive the paste.
    EXPECT_EQ(pasted.mfC_GetParamInfo()[0].mi_LinkFlag, 0);
    EXPECT_EQ(pasted.mfC_GetParamInfo()[0].mC_Name, QByteArray("Sum"));
}

TEST(BlockItem, SchematicCopyWritesAnEmptyPinArray)
{
    VersionGuard guard;
    kal::test::recordFileVersion() = 200;
    FakeDoc doc(102);
    CZNTBlockItem item(QPoint(100, 100), 36, "AND", 36, &doc);
    item.mf_SetId(7);
    item.mf_SetDeviceInfo('B', 7);
    item.mf_SetCommentInfo("Pump on", 1, 0, 1);
    const QByteArray bytes = storeBytes([&](Archive& ar) { item.Serialize(ar); }, &doc);
    QByteArray expected = blockBytes(200, false);
    // The pin array is still there as a 16-bit count of zero, which is these two bytes.
    expected.append(char(0)).append(char(0));
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

namespace {

// Plays the signal dialog: it notes what it was opened with and answers with prepared data.
class FakeLauncher : public CZNTDialogLauncher {
public:
    bool mfb_RunSignalDialog(CZNTBlockItem*, ZNTCommentInfo& info) override
    {
        ++runs;
        started = info;
        // The answer is written even when ok is false, so a caller that ignores the return value
        // would be caught taking over a cancelled edit.
        info = answer;
        return ok;
    }
    int runs = 0;
    bool ok = true;
    ZNTCommentInfo started, answer;
};

} // namespace

TEST(BlockItem, DoubleClickEditsCommentAndMirrorsThePartner)
{
    FakeLauncher launcher;
    FakeProgram program;
    TestServices withLauncher({&program.fbd, &program.hmi});
    withLauncher.services.mp_DialogLauncher = &launcher;
    auto* item = new CZNTSig(QPoint(100, 100), "INPUT S", 'I', 2, 0, 0, &program.fbd);
    // The item and its partner in the other document carry the same id, 10002, which is how the
    // change finds its way across.
    item->mf_SetId(10002);
    program.fbd.mf_AddBlockItem(10002, item);
    auto* partner = new CZNTSig(QPoint(10, 10), "INPUT S", 'I', 2, 0, 0, &program.hmi);
    partner->mf_SetId(10002);
    program.hmi.mf_AddBlockItem(10002, partner);
    item->mf_SetCommentInfo("old", 1, 1, 1);
    launcher.answer = ZNTCommentInfo{"Start", 0, 1, 0};

    item->OnLButtonDblClk(0);
    EXPECT_EQ(launcher.started.mC_Comment, QByteArray("old"));
    EXPECT_EQ(item->mfC_GetComment(), QByteArray("Start"));
    EXPECT_EQ(item->mfb_GetCmntDspFlag(), 0);
    EXPECT_EQ(item->mfb_GetMntrInfoDspFlag(), 1); // the signal dialog leaves it
    EXPECT_EQ(partner->mfC_GetComment(), QByteArray("Start"));
    EXPECT_TRUE(program.fbd.IsModified());

    launcher.ok = false;
    launcher.answer.mC_Comment = "cancelled";
    item->OnLButtonDblClk(0);
    EXPECT_EQ(item->mfC_GetComment(), QByteArray("Start"));

    // A pin of a user function opens no dialog, so the launcher's count stays at the two runs
    // above.
    CZNTSig pin(QPoint(0, 0), "SUBFBD IO PIN", 'I', 1, 0, 0, &program.fbd);
    pin.OnLButtonDblClk(0);
    EXPECT_EQ(launcher.runs, 2);
}

TEST(BlockItem, EndOfMoveRefusesSlotsAndTheOutside)
{
    FakeMessages messages;
    FakeDoc doc(101);
    auto* slot = new CZNTFbdIoRect(DocRect(30, 60, 54, 84), &doc, 'I', 1);
    doc.slots.push_back(slot);
    FakeView view(&doc);
    // With the grid check off, positions are not snapped and the icon lands exactly where the
    // mouse puts it.
    doc.mfr_Grid().mb_GridChecked = 0;

    CZNTBlockItem* block = makeBlock(doc, 1, QPoint(200, 200));
    // Pressed 10 right of and 10 below the icon's corner, so releasing at (45, 70) would put the
    // icon at (35, 60), across the slot that spans (30, 60) to (54, 84).
    block->OnLButtonDown(&view, 0, QPoint(210, 210));
    block->OnMouseMove(&view, 0, QPoint(45, 70)); // icon now over the slot
    block->OnLButtonUp(&view, 0, QPoint(45, 70));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13052});
    // A refused move puts the block back where it was pressed and drops the undo step.
    EXPECT_EQ(block->mfC_GetIconPos(), QPoint(200, 200));
    EXPECT_EQ(view.undoCleared, 1);

    messages.shown.clear();
    block->OnLButtonDown(&view, 0, QPoint(210, 210));
    // The icon would start at x = 980 and end at 1016, over the edge of the sheet.
    block->OnMouseMove(&view, 0, QPoint(990, 210));
    block->OnLButtonUp(&view, 0, QPoint(990, 210));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13068});
    EXPECT_EQ(block->mfC_GetIconPos(), QPoint(200, 200));

    // A block lying outside the sheet, pressed and let go, stays; one being
    // put down there is deleted.
    CZNTBlockItem* dropped = makeBlock(doc, 2, QPoint(980, 100));
    dropped->OnLButtonDown(&view, 0, QPoint(990, 110));
    dropped->OnLButtonUp(&view, 0, QPoint(990, 110));
    EXPECT_EQ(doc.mfpC_GetBlockItem(2), dropped);
    EXPECT_EQ(view.deselected, 0);
    // The same point and the same block, but ending a placement deletes it; from here on dropped
    // must not be used, so the check goes through the document.
    dropped->mf_EndPlacing(&view, 0, QPoint(990, 110));
    EXPECT_EQ(doc.mfpC_GetBlockItem(2), nullptr);
    EXPECT_EQ(view.deselected, 1);
}

TEST(BlockItem, TwoOccupiedInputsUnderThePointGiveOneMessage)
{
    FakeMessages messages;
    FakeDoc doc(101);
    CZNTBlockItem* a = makeBlock(doc, 1, QPoint(100, 100));
    CZNTBlockItem* b = makeBlock(doc, 2, QPoint(100, 300));
    auto* second = new CZNTPin(&doc);
    // Lies only 3 below the first input, so the point (97, 320) is close to both, at (100, 318)
    // and (100, 321).
    second->mf_SetPinInfo(2, 0, 21, 0, PIN_BIT_IN2);
    b->mf_SetPinObj(2, second);
    CZNTBlockItem* c = makeBlock(doc, 3, QPoint(300, 300));
    doc.connect(a, 1, b, 0);
    doc.connect(c, 1, b, 2);
    EXPECT_EQ(b->mfi_HitTestPin(QPoint(97, 320), false), -1);
    // Both inputs are occupied, yet the search reports this once and not once for each pin.
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13062});
}

TEST(BlockItem, SelectedBlockShowsItsHandlesOnTheIcon)
{
    // The position rectangle also holds the block's texts; the handles of a
    // selected block sit on its icon, clockwise from the top-left corner.
    FakeDoc doc(101);
    // Width and height differ, so swapped sides would show: the middle handles are at 100 + 18 =
    // 118 and 200 + 24 = 224.
    CZNTBlockItem block(QPoint(100, 200), 36, 48, &doc);
    const QPoint handles[] = {{100, 200}, {118, 200}, {136, 200}, {136, 224},
                              {136, 248}, {118, 248}, {100, 248}, {100, 224}};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(block.mfC_GetHandle(n), handles[n - 1]) << "handle " << n;
}

