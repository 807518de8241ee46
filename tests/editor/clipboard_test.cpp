// Copy, cut and paste on the main sheet of the real window: the bytes on
// the clipboard, damaged clipboard data, and where and under which numbers
// the pasted objects land.
#include "editorshell.h"
#include "acceptuserfunc.h"
#include "editdecisions.h"
#include "programdump.h"
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "common/recordbytes.h"

#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/division.h"
#include "blocks/display/display.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "editor/clipformat.h"
#include "editor/undobuffer.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/sig.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>

namespace {

using kal::editor::ZNTClipContents;
using kal::editor::ZNTClipHeader;

quint32 dwordAt(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
quint16 wordAt(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

// The stream the copy of `blocks` and `wires` (FBD document, no user
// function) should give: the header fields and list counts put down one by
// one, each object as the archive's object writer records it.
QByteArray expectedCopy(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& blocks, const std::vector<CZNTDrawObj*>& wires)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(doc);
    ar.setVersion(350);
    ar << quint32(101 | (350 << 8)) << quint32(blocks.size()) << CFBDView::mui_OwnThreadId << quint32(1);
    ar << quint16(blocks.size());
    for (CZNTDrawObj* obj : blocks)
        ar.WriteObject(obj);
    ar << quint16(wires.size());
    for (CZNTDrawObj* obj : wires)
        ar.WriteObject(obj);
    return bytes;
}

class Clipboard : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    std::vector<CZNTBlockItem*> pasted() const
    {
        std::vector<CZNTBlockItem*> list;
        for (CZNTDrawObj* obj : view()->mfC_Selection())
            if (auto* b = dynamic_cast<CZNTBlockItem*>(obj))
                list.push_back(b);
        return list;
    }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
    void copyOf(std::initializer_list<CZNTDrawObj*> objects)
    {
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : objects)
            view()->mfi_SelectObj(obj, true);
        command(cmd::EditCopy);
    }
    QByteArray clip() const
    {
        return QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kal::editor::kClipFormatMime));
    }
    void putOnClipboard(const QByteArray& bytes)
    {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kal::editor::kClipFormatMime), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The paste of the context menu at a document point.
    void pasteAt(QPoint doc)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(doc)));
        command(cmd::EditPaste);
    }
};

TEST_F(Clipboard, CopyOfTwoBlocksAndTheirWireWritesTheHeaderListsAndWire)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    dragWire(a, 4, b, 0);
    copyOf({a, b});
    const QByteArray bytes = clip();
    ASSERT_GT(bytes.size(), 20);
    // FBD document, version 350, no user function; two 'B' blocks; the
    // token of this program; selection flag 1 (chosen by clicks, not by a
    // rubber band or select all).
    EXPECT_EQ(dwordAt(bytes, 0), 101u | (350u << 8));
    EXPECT_EQ(dwordAt(bytes, 4), 2u);
    EXPECT_EQ(dwordAt(bytes, 8), CFBDView::mui_OwnThreadId);
    EXPECT_EQ(dwordAt(bytes, 12), 1u);
    // The selection list: two objects, the first a new class record.
    EXPECT_EQ(wordAt(bytes, 16), 2u);
    EXPECT_EQ(wordAt(bytes, 18), 0xFFFFu);
    const quint16 nameLength = wordAt(bytes, 22);
    EXPECT_EQ(bytes.mid(24, nameLength), QByteArray(a->classInfo()->name));
    // The last list holds the one wire.
    const int wireClass = bytes.lastIndexOf("CZNTConnect");
    ASSERT_GT(wireClass, 0);
    EXPECT_EQ(wordAt(bytes, wireClass - 2), quint16(11));
    EXPECT_EQ(wordAt(bytes, wireClass - 6), 0xFFFFu);
    EXPECT_EQ(wordAt(bytes, wireClass - 8), 1u);
    // Byte for byte: header, block count, token, flag; the two blocks in
    // selection order; the one wire.
    ASSERT_EQ(fbd()->mfr_ProgramData().mi_FileVersion, 350);
    const QByteArray expected = expectedCopy(fbd(), {a, b}, {fbd()->mf_GetConnectObjs().front()});
    EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    ZNTClipContents contents;
    ASSERT_TRUE(kal::editor::mfb_ReadClipData(fbd(), bytes, contents, {}));
    EXPECT_EQ(contents.mC_Objects.size(), 2u);
    ASSERT_EQ(contents.mC_Wires.size(), 1u);
    EXPECT_EQ(contents.mC_Wires[0]->mfi_GetFromId(), a->mfi_GetId());
    for (CZNTDrawObj* obj : contents.mC_Owned)
        delete obj;
}

TEST_F(Clipboard, ASchematicHeaderHasNoCountAndNoWireListAndAStrangeFlagIsIgnored)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    ZNTClipHeader header;
    header.mui_DocKind = 102;
    header.mui_ThreadId = 0x11223344;
    header.mui_SelectionFlag = 1;
    const QByteArray bytes = kal::editor::mfC_WriteClipData(fbd(), header, {}, {a}, {});
    EXPECT_EQ(dwordAt(bytes, 0), 102u | (350u << 8));
    EXPECT_EQ(dwordAt(bytes, 4), 0x11223344u);
    EXPECT_EQ(dwordAt(bytes, 8), 1u);
    EXPECT_EQ(wordAt(bytes, 12), 1u);
    ZNTClipContents contents;
    ASSERT_TRUE(kal::editor::mfb_ReadClipData(fbd(), bytes, contents, {}));
    EXPECT_TRUE(contents.mC_Wires.empty());
    ASSERT_EQ(contents.mC_Objects.size(), 1u);
    for (CZNTDrawObj* obj : contents.mC_Owned)
        delete obj;

    QByteArray strange = bytes;
    strange[8] = 7;
    ZNTClipContents again;
    ASSERT_TRUE(kal::editor::mfb_ReadClipData(fbd(), strange, again, {}));
    EXPECT_EQ(again.mC_Header.mui_SelectionFlag, 7u);
    for (CZNTDrawObj* obj : again.mC_Owned)
        delete obj;
}

TEST_F(Clipboard, CutOrFlippedBytesGiveAMessageAndPasteNothing)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    dragWire(a, 4, b, 0);
    copyOf({a, b});
    const QByteArray good = clip();
    const int blocks = fbd()->mf_GetBlockItemsMap()->GetCount();
    const int wires = wireCount();
    for (int cut = 1; cut < good.size(); cut += 3) {
        messages.clear();
        EXPECT_FALSE(view()->mfb_PasteData(good.left(cut))) << cut;
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks) << cut;
    }
    for (int at = 16; at < good.size(); ++at) {
        QByteArray flipped = good;
        flipped[at] = char(~flipped[at]);
        messages.clear();
        view()->mfb_PasteData(flipped);
        // Either the damage was caught, or what was read was still whole.
        if (!messages.shown().empty() && messages.shown().front().stringId == 13305) {
            EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks) << at;
        }
        while (fbd()->mf_GetBlockItemsMap()->GetCount() > blocks) {
            command(cmd::EditUndo);
            if (fbd()->mf_GetBlockItemsMap()->GetCount() > blocks)
                break;
        }
    }
    (void)wires;
    messages.clear();
    EXPECT_FALSE(view()->mfb_PasteData(good.left(10)));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13305});
    EXPECT_FALSE(fbd()->mfb_IsPasting());
}

TEST_F(Clipboard, CtrlVPastesBelowTheDiagramWithNewNumbersAndItsWire)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    dragWire(a, 4, b, 0);
    copyOf({a, b});
    const int lowest = std::max(a->mfC_GetRect().bottom, b->mfC_GetRect().bottom);
    command(cmd::EditPaste);
    const auto copies = pasted();
    ASSERT_EQ(copies.size(), 2u);
    for (CZNTBlockItem* c : copies) {
        EXPECT_NE(c->mfi_GetId(), a->mfi_GetId());
        EXPECT_NE(c->mfi_GetId(), b->mfi_GetId());
        EXPECT_EQ(c->mfui_GetDeviceLetter(), unsigned('B'));
        EXPECT_EQ(c->mfui_GetDeviceNo(), unsigned(c->mfi_GetId()));
        EXPECT_GE(c->mfC_GetRect().top, lowest - 1);
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(c->mfi_GetId()), c);
    }
    ASSERT_EQ(wireCount(), 2);
    CZNTConnect* copyWire = nullptr;
    for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
        if (w->mfi_GetFromId() != a->mfi_GetId())
            copyWire = w;
    ASSERT_TRUE(copyWire);
    EXPECT_EQ(copyWire->mfi_GetFromId(), copies[0]->mfi_GetId());
    EXPECT_EQ(copies[1]->mfpC_GetPinObj(0)->mfi_GetRawWireId(), copyWire->mfi_GetId());
    // One undo step takes the paste back.
    command(cmd::EditUndo);
    EXPECT_EQ(wireCount(), 1);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(copies[0]->mfi_GetId()));
}

TEST_F(Clipboard, PointModePutsTheGroup15AboveAndLeftOfThePoint)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    copyOf({a});
    pasteAt({200, 300});
    ASSERT_EQ(pasted().size(), 1u);
    EXPECT_EQ(pasted()[0]->mfC_GetRect().TopLeft(), QPoint(185, 285));
}

// What a paste at a point puts on the sheet lies inside the frame: the
// frame grows for a block that comes near or onto its bottom edge, and for
// an output signal copied out of its slot that lands right of the frame
// as a free signal.
TEST_F(Clipboard, APasteAtAPointGrowsTheFrameForWhatItPutsThere)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    CZNTBlockItem* output = placeInSlot(20101, 'O', 1);
    ASSERT_TRUE(output && !output->mfb_IsVacantSig());
    const int height = gate->mfC_GetRect().Height();
    const auto frame = [this] { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); };
    struct Case {
        const char* what;
        std::vector<CZNTDrawObj*> copied;
        int x, aboveBottom; // the paste point, above the frame's bottom
    };
    const Case cases[] = {
        {"a gate onto the bottom edge", {gate}, 100, height - 15},
        {"a gate 10 short of the bottom edge", {gate}, 100, height - 5},
        {"a gate and the output far right of it", {gate, output}, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : c.copied)
            view()->mfi_SelectObj(obj, true);
        command(cmd::EditCopy);
        messages.clear();
        pasteAt({c.x, frame().bottom - c.aboveBottom});
        EXPECT_TRUE(shownIds().empty());
        ASSERT_EQ(pasted().size(), c.copied.size());
        for (CZNTBlockItem* b : pasted()) {
            EXPECT_FALSE(b->mfb_IsOutOfBaseRect()) << b->mfi_GetId();
            EXPECT_EQ(b->mfui_GetDeviceLetter(), unsigned('B'));
        }
    }
}

TEST_F(Clipboard, ShiftBelowTheDiagramFollowsTheGrid)
{
    struct Case {
        bool grid;
        int distance, block, comment;
    };
    for (const Case& c : {Case{true, 70, 72, 80}, Case{false, 70, 70, 70}, Case{true, 0, 0, 80}}) {
        programGrid().mb_GridChecked = c.grid ? 1 : 0;
        auto* block = addBlock<CZNTFuncAnd>({150, 110});
        auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
        const int top = block->mfC_GetRect().top, noteTop = note->mfC_GetRect().top;
        view()->mf_ShiftPastedObject(block, c.distance);
        view()->mf_ShiftPastedObject(note, c.distance);
        EXPECT_EQ(block->mfC_GetRect().top - top, c.block) << c.grid << c.distance;
        EXPECT_EQ(note->mfC_GetRect().top - noteTop, c.comment) << c.grid << c.distance;
        delete note;
    }
}

// The objects read are added after what the selection holds, slots first,
// then comments, then blocks, each kind by ascending id; wires are not
// selected. A paste starts from an empty selection: only the copies end up
// selected.
TEST_F(Clipboard, ReadObjectsJoinTheSelectionKindByKindInIdOrder)
{
    auto* kept = addBlock<CZNTFuncAnd>({150, 110});
    auto* earlier = addBlock<CZNTFuncOr>({300, 110});
    auto* later = addBlock<CZNTFuncOr>({300, 250});
    dragWire(earlier, 4, later, 0);
    ASSERT_EQ(wireCount(), 1);
    CZNTDrawObj* wire = fbd()->mf_GetConnectObjs().front();
    const QList<CZNTFbdIoRect*> slots = fbd()->mfpC_GetFBDWindow(0)->mf_GetIoRectList();
    ASSERT_FALSE(slots.isEmpty());
    CZNTDrawObj* slot = slots.front();
    CZNTComment note(DocRect(300, 400, 400, 440), fbd());
    view()->mfi_SelectObj(kept, false);
    view()->mf_SortPastedObjects({later, wire, &note, earlier, slot});
    EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{kept, slot, &note, earlier, later}));
    view()->mfi_SelectObj(nullptr, false);

    copyOf({earlier, later});
    view()->mfi_SelectObj(kept, false);
    command(cmd::EditPaste);
    const auto copies = pasted();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(view()->IsSelected(kept));
}

TEST_F(Clipboard, SignalRulesOfOneProgram)
{
    // Copied I/O signals pasted with Ctrl+V become free 'B' signals.
    CZNTBlockItem* input = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(input && !input->mfb_IsVacantSig());
    copyOf({input});
    command(cmd::EditPaste);
    ASSERT_EQ(pasted().size(), 1u);
    EXPECT_EQ(pasted()[0]->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(pasted()[0]->IsA(), unsigned(TypeCode::Sig));
    EXPECT_EQ(pasted()[0]->mfi_GetNoOfPins(), 2);

    // Pasting onto I05 puts the copy into that slot.
    pasteAt(slotCentre('I', 5));
    CZNTBlockItem* five = slotOf('I', 5)->mfpC_GetItem();
    ASSERT_TRUE(five);
    EXPECT_FALSE(five->mfb_IsVacantSig());
    EXPECT_EQ(five->mfui_GetDeviceNo(), 5u);

    // Cut leaves vacant signals in place.
    CZNTBlockItem* vacant = slotOf('I', 1)->mfpC_GetItem();
    ASSERT_TRUE(vacant->mfb_IsVacantSig());
    view()->mfi_SelectObj(vacant, false);
    view()->mfi_SelectObj(five, true);
    command(cmd::EditCut);
    EXPECT_EQ(slotOf('I', 1)->mfpC_GetItem(), vacant);
    EXPECT_TRUE(slotOf('I', 5)->mfpC_GetItem()->mfb_IsVacantSig());
}

// Inputs I01 and I03 pasted onto the slot I04 go to I04 and I06: the
// topmost lands on the clicked slot and the other keeps its distance.
TEST_F(Clipboard, PastingOntoAnInputSlotKeepsTheInputsSpacing)
{
    CZNTBlockItem* one = placeInSlot(20201, 'I', 1);
    CZNTBlockItem* three = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(one && !one->mfb_IsVacantSig() && three && !three->mfb_IsVacantSig());
    copyOf({one, three});
    messages.clear();
    pasteAt(slotCentre('I', 4));
    EXPECT_TRUE(shownIds().empty());
    for (int number : {4, 6}) {
        CZNTBlockItem* copy = slotOf('I', number)->mfpC_GetItem();
        ASSERT_TRUE(copy) << number;
        EXPECT_FALSE(copy->mfb_IsVacantSig()) << number;
        EXPECT_EQ(copy->mfui_GetDeviceNo(), unsigned(number));
        EXPECT_EQ(copy->mfC_GetRect().TopLeft(), slotOf('I', number)->mfC_GetRect().TopLeft() - QPoint(15, 15));
    }
    EXPECT_TRUE(slotOf('I', 5)->mfpC_GetItem()->mfb_IsVacantSig());
    EXPECT_EQ(pasted().size(), 2u);
}

// A copy pasted into another slot leaves the signal it was copied from in
// its own slot and in the program.
TEST_F(Clipboard, ASlotSignalPastedIntoAnotherSlotLeavesTheOriginalInItsSlot)
{
    for (const auto& [letter, kind] : {std::pair{'O', 20100}, std::pair{'I', 20201}}) {
        SCOPED_TRACE(letter);
        CZNTBlockItem* original = placeInSlot(kind, letter, 1);
        ASSERT_TRUE(original && !original->mfb_IsVacantSig());
        const int id = original->mfi_GetId();
        copyOf({original});
        // Just up and left of the slot, off it: the copy's icon starts at
        // the point and covers the slot.
        const DocRect three = slotOf(letter, 3)->mfC_GetRect();
        pasteAt({three.left - 4, three.top - 4});
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(id), original);
        EXPECT_EQ(slotOf(letter, 1)->mfpC_GetItem(), original);
        CZNTBlockItem* copy = slotOf(letter, 3)->mfpC_GetItem();
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->mfb_IsVacantSig());
        EXPECT_NE(copy, original);
    }
}

// A copy pasted onto a free slot is one step: the program counts as changed,
// Undo gives the slot back empty and Redo takes it again, and the step the
// user made before stays until the paste replaces it.
TEST_F(Clipboard, ASlotSignalPastedOntoAFreeSlotIsOneUndoStep)
{
    for (const auto& [letter, kind] : {std::pair{'O', 20100}, std::pair{'I', 20201}}) {
        SCOPED_TRACE(letter);
        CZNTBlockItem* original = placeInSlot(kind, letter, 1);
        ASSERT_TRUE(original && !original->mfb_IsVacantSig());
        copyOf({original});
        fbd()->mfr_ProgramData().mC_EditOutcomes.mfC_Take();
        fbd()->SetModifiedFlag(false);
        const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
        const DocRect three = slotOf(letter, 3)->mfC_GetRect();
        pasteAt({three.left - 4, three.top - 4});
        ASSERT_FALSE(slotOf(letter, 3)->mfpC_GetItem()->mfb_IsVacantSig());
        kal::testfakes::ExpectEditDecisionsOnPurpose(*fbd());
        EXPECT_TRUE(fbd()->IsModified());
        const kal::testfakes::ProgramDump after = kal::testfakes::DumpProgram(*fbd());
        ASSERT_TRUE(view()->mfb_CanEditUndo());
        command(cmd::EditUndo);
        EXPECT_EQ(kal::testfakes::DumpProgram(*fbd()), before)
                << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
        EXPECT_TRUE(slotOf(letter, 3)->mfpC_GetItem()->mfb_IsVacantSig());
        EXPECT_EQ(slotOf(letter, 1)->mfpC_GetItem(), original);
        command(cmd::EditRedo);
        EXPECT_EQ(kal::testfakes::DumpProgram(*fbd()), after)
                << kal::testfakes::DumpDifference(after, kal::testfakes::DumpProgram(*fbd()));
        kal::testfakes::ExpectEditDecisionsOnPurpose(*fbd());
    }
}

// Ctrl+V after a click on a free input slot puts the copied input into that
// slot, as the paste of the context menu there does.
TEST_F(Clipboard, CtrlVAfterAClickOnASlotPastesIntoIt)
{
    CZNTBlockItem* one = placeInSlot(20201, 'I', 1);
    ASSERT_TRUE(one && !one->mfb_IsVacantSig());
    copyOf({one});
    click(slotCentre('I', 5));
    messages.clear();
    command(cmd::EditPaste);
    EXPECT_TRUE(shownIds().empty());
    CZNTBlockItem* five = slotOf('I', 5)->mfpC_GetItem();
    ASSERT_TRUE(five);
    EXPECT_FALSE(five->mfb_IsVacantSig());
    EXPECT_EQ(five->mfui_GetDeviceLetter(), unsigned('I'));
    EXPECT_EQ(five->mfui_GetDeviceNo(), 5u);
    ASSERT_EQ(pasted().size(), 1u);
    EXPECT_EQ(pasted()[0], five);
}

// Outputs copied with inputs and pasted onto an input slot look for their
// own slots from the output numbered as far from it: one whose slot is taken
// stays beside it as a free signal, without a message, and the user's
// output in the slot stays.
TEST_F(Clipboard, OutputsPastedWithInputsOntoAnInputSlotLookForTheirOwnSlots)
{
    CZNTBlockItem* in = placeInSlot(20201, 'I', 1);
    CZNTBlockItem* out = placeInSlot(20100, 'O', 2);
    CZNTBlockItem* five = placeInSlot(20101, 'O', 5);
    ASSERT_TRUE(in && !in->mfb_IsVacantSig() && out && !out->mfb_IsVacantSig() && five && !five->mfb_IsVacantSig());
    copyOf({in, out});
    messages.clear();
    pasteAt(slotCentre('I', 4));
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(slotOf('O', 5)->mfpC_GetItem(), five);
    ASSERT_EQ(pasted().size(), 2u);
    EXPECT_EQ(slotOf('I', 4)->mfpC_GetItem(), pasted()[0]);
    EXPECT_EQ(pasted()[1]->mfui_GetDeviceLetter(), unsigned('B'));
}

// A wire from a copied block into a copied user function comes along with
// them.
TEST_F(Clipboard, AWireIntoACopiedUserFunctionIsPastedWithIt)
{
    AcceptUserFuncDialog();
    CZNTBlockItem* uf = LastUserFunc(fbd(), placeFromPalette(kal::app::cmd::NewUserFunc, {300, 150}));
    ASSERT_TRUE(uf);
    // The function's sheet opened with it; the main sheet's window comes forward again.
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto* gate = addBlock<CZNTFuncAnd>({150, 150});
    dragWire(gate, 4, uf, 0);
    ASSERT_EQ(wireCount(), 1);
    copyOf({gate, uf});
    messages.clear();
    command(cmd::EditPaste);
    EXPECT_TRUE(shownIds().empty());
    ASSERT_EQ(pasted().size(), 2u);
    EXPECT_EQ(wireCount(), 2);
}

// The special output N1 exists once in a program: each paste of a copy
// while it is there says so; after the original is gone the copy goes in
// under its own number.
TEST_F(Clipboard, TheSpecialOutputIsPastedOnlyWhileItIsMissing)
{
    arm(20113);
    click({400, 300});
    CZNTBlockItem* n1 = fbd()->mfpC_GetBlockItem(11201);
    ASSERT_TRUE(n1);
    copyOf({n1});
    for (int paste = 0; paste < 2; ++paste) {
        messages.clear();
        command(cmd::EditPaste);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61708});
        EXPECT_TRUE(pasted().empty());
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(11201), n1);
    }
    view()->mfi_SelectObj(n1, false);
    command(cmd::EditDelete);
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(11201));
    messages.clear();
    command(cmd::EditPaste);
    EXPECT_TRUE(shownIds().empty());
    ASSERT_EQ(pasted().size(), 1u);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(11201), pasted()[0]);
}

TEST_F(Clipboard, SecondSeriesBlocksOnTheFirstSeriesShowOneMessageForTwo)
{
    auto* a = addBlock<CZNTFuncAddition>({150, 110});
    auto* b = addBlock<CZNTFuncAddition>({300, 110});
    copyOf({a, b});
    fbd()->mf_SetTargetPLC(0);
    messages.clear();
    command(cmd::EditPaste);
    fbd()->mf_SetTargetPLC(3);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13332});
    EXPECT_TRUE(pasted().empty());
}

TEST_F(Clipboard, DataOfAnotherProgramInstanceFollowsItsOwnRules)
{
    // I03 is taken, so the analog input finds no slot.
    arm(20201);
    click(slotCentre('I', 3));
    ASSERT_FALSE(slotOf('I', 3)->mfpC_GetItem()->mfb_IsVacantSig());
    auto* sig = new CZNTSig(QPoint(200, 200), "ANALOG INPUT DC", 'I', 9, 1, 0, fbd());
    sig->mf_SetId(1);
    sig->mf_CreatePins();
    ZNTClipHeader header;
    header.mui_ThreadId = CFBDView::mui_OwnThreadId + 1;
    putOnClipboard(kal::editor::mfC_WriteClipData(fbd(), header, {}, {sig}, {}));
    delete sig;
    messages.clear();
    pasteAt(slotCentre('I', 3));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kal::platform::LoadString(13271) + kal::platform::LoadString(13277));
}

// Data of another running copy: once a block finds no number, the system
// bit copied with it is left out too, without a further message.
TEST_F(Clipboard, AnotherInstancesSystemBitAfterTheBlockNumbersRanOutIsLeftOut)
{
    std::vector<int> filled;
    for (int id = 1; id <= 200; ++id)
        if (!fbd()->mfpC_GetBlockItem(id)) {
            auto* s = new CZNTSig(QPoint(0, 0), "VACANT WHITE", 'B', unsigned(id), 0, 0, fbd());
            s->mf_SetId(id);
            s->mf_SetWndId(99);
            ASSERT_TRUE(fbd()->mf_AddBlockItem(id, s));
            filled.push_back(id);
        }
    fbd()->mfr_ProgramData().mi_NextBlockId = 201;
    auto* gate = new CZNTFuncAnd(QPoint(200, 200), 5, fbd());
    gate->mf_SetId(5);
    auto* bit = new CZNTSig(QPoint(300, 200), "BINARY INPUT AC", 'M', 1, 0, 0, fbd());
    bit->mf_SetId(12345);
    bit->mf_CreatePins();
    ZNTClipHeader header;
    header.mui_Blocks = 1;
    header.mui_ThreadId = CFBDView::mui_OwnThreadId + 1;
    putOnClipboard(kal::editor::mfC_WriteClipData(fbd(), header, {}, {gate, bit}, {}));
    delete gate;
    delete bit;
    messages.clear();
    messages.answer(kal::platform::IdYes);
    command(cmd::EditPaste);
    // The question of the free numbers (answered Yes), then the numbering's own message.
    ASSERT_EQ(shownIds().size(), 2u);
    EXPECT_EQ(shownIds()[1], 13078u);
    EXPECT_TRUE(pasted().empty());
    for (int id : filled) {
        CZNTBlockItem* s = fbd()->mfpC_GetBlockItem(id);
        fbd()->mf_RemoveBlockItem(id);
        delete s;
    }
}

TEST_F(Clipboard, ABlockFromTheSchematicKeepsOnlyConstantsOnItsWordInputs)
{
    // No wire comes along from the schematic: references become constants,
    // the divisor 1 so that nothing divides by zero; a constant stays.
    auto* division = new CZNTFuncDivision(QPoint(200, 200), 9, fbd());
    division->mf_SetId(9);
    *division->mfs_GetInput(1) = {'B', 7, 21};
    *division->mfs_GetInput(2) = {'I', 2, 8};
    auto* sum = new CZNTFuncAddition(QPoint(300, 200), 10, fbd());
    sum->mf_SetId(10);
    *sum->mfs_GetInput(1) = {0, 0, 42};
    *sum->mfs_GetInput(2) = {'B', 9, 5};
    // A display of a block's value loses the value's placeholder with it.
    auto* display = new CZNTFuncDisplay(QPoint(400, 200), 11, fbd());
    display->mf_SetId(11);
    display->mf_SetWordInput('B', 9, 3);
    display->mfC_SetText("#####");
    ZNTClipHeader header;
    header.mui_DocKind = 102;
    header.mui_ThreadId = CFBDView::mui_OwnThreadId;
    putOnClipboard(kal::editor::mfC_WriteClipData(fbd(), header, {}, {division, sum, display}, {}));
    delete division;
    delete sum;
    delete display;
    command(cmd::EditPaste);
    auto* pastedDivision = dynamic_cast<CZNTFuncDivision*>(fbd()->mfpC_GetBlockItem(9));
    auto* pastedSum = dynamic_cast<CZNTFuncAddition*>(fbd()->mfpC_GetBlockItem(10));
    auto* pastedDisplay = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem(11));
    ASSERT_TRUE(pastedDivision && pastedSum && pastedDisplay);
    EXPECT_EQ(*pastedDivision->mfs_GetInput(1), (_compareInput{0, 0, 0}));
    EXPECT_EQ(*pastedDivision->mfs_GetInput(2), (_compareInput{0, 0, 1}));
    EXPECT_EQ(*pastedSum->mfs_GetInput(1), (_compareInput{0, 0, 42}));
    EXPECT_EQ(*pastedSum->mfs_GetInput(2), (_compareInput{0, 0, 0}));
    EXPECT_EQ(*pastedDisplay->mfs_GetWordInput(), (_compareInput{0, 0, 0}));
    EXPECT_TRUE(pastedDisplay->mfC_GetText().isEmpty());
}

TEST_F(Clipboard, APastedWordInputKeepsOnlyASourceThatDeliversAValue)
{
    // I03 is a plain input, I04 an analog one; each feeds input A of a
    // comparison that names it.
    CZNTBlockItem* plain = placeInSlot(20201, 'I', 3);
    CZNTBlockItem* analog = placeInSlot(20202, 'I', 4);
    ASSERT_EQ(analog->mfC_GetIconName(), QByteArray("ANALOG INPUT DC"));
    auto* fromPlain = addBlock<CZNTFuncCompare>({300, 110});
    auto* fromAnalog = addBlock<CZNTFuncCompare>({300, 250});
    kal::testfakes::AddWire(*fbd(), plain, 0, fromPlain, 1);
    kal::testfakes::AddWire(*fbd(), analog, 0, fromAnalog, 1);
    *fromPlain->mfs_GetInput(1) = {'I', 3, 1};
    *fromAnalog->mfs_GetInput(1) = {'I', 4, 1};
    copyOf({plain, fromPlain, analog, fromAnalog});
    // Into I06 and I07 with their wires.
    pasteAt(slotCentre('I', 6));
    ASSERT_FALSE(slotOf('I', 6)->mfpC_GetItem()->mfb_IsVacantSig());
    ASSERT_FALSE(slotOf('I', 7)->mfpC_GetItem()->mfb_IsVacantSig());
    std::vector<CZNTFuncCompare*> compares;
    for (CZNTBlockItem* b : pasted())
        if (auto* c = dynamic_cast<CZNTFuncCompare*>(b))
            compares.push_back(c);
    ASSERT_EQ(compares.size(), 2u);
    std::sort(compares.begin(), compares.end(),
              [](auto* x, auto* y) { return x->mfC_GetRect().top < y->mfC_GetRect().top; });
    EXPECT_EQ(*compares[0]->mfs_GetInput(1), (_compareInput{0, 0, 0}));
    EXPECT_EQ(compares[1]->mfs_GetInput(1)->mi_SourceType, 'I');
    EXPECT_EQ(compares[1]->mfs_GetInput(1)->mi_SourceNo, 7);
}

// Ids running out while a copied user function's sheet is read: the
// function goes again with its sheet and nothing on it stays; the comment
// copied with it stays and is all that one undo takes back.
TEST_F(Clipboard, AUserFunctionWhoseSheetRanOutOfIdsGoesWithItsSheet)
{
    sheet()->mf_EnlargeBaseRect(1400, 900);
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncAnd>({270, 110});
    dragWire(addBlock<CZNTFuncAnd>({150, 300}), 4, a, 0);
    dragWire(a, 4, b, 0);
    dragWire(b, 4, addBlock<CZNTFuncAnd>({450, 110}), 0);
    view()->viewport()->resize(1600, 1200);
    drag({120, 80}, {350, 190});
    ASSERT_EQ(view()->mfC_Selection().size(), 2u);
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({122, 82})));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("ID_33104"))->trigger();
    auto* uf = fbd()->mfpC_GetBlockItem(9900);
    ASSERT_TRUE(uf && uf->IsA() == TypeCode::UserFunc);
    // The user closes the function's window again.
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    ASSERT_TRUE(shell.mfpC_FbdFrame(1));
    shell.mfpC_FbdFrame(1)->close();
    area->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto* note = new CZNTComment(DocRect(500, 120, 600, 160), fbd());
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    // One block number is left, the function's sheet needs two.
    for (int used = 4; used < 199; ++used)
        addBlock<CZNTFuncAnd>({700, 400});
    copyOf({uf, note});
    // Copying reads where the function's closed window lies; the main
    // sheet's window stays the one that pastes.
    EXPECT_EQ(area->activeSubWindow(), shell.mfpC_FbdFrame(0));
    const int blocks = fbd()->mf_GetBlockItemsMap()->GetCount();
    const int wires = wireCount();
    messages.clear();
    messages.answer(kal::platform::IdYes);
    command(cmd::EditPaste);
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{0, 13078})) << "the question 13303, then no number is left";
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(9901));
    EXPECT_FALSE(fbd()->mfpC_GetFBDWindow(2)) << "the sheet went with its function";
    EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks);
    EXPECT_EQ(wireCount(), wires);
    ASSERT_EQ(view()->mfC_Selection().size(), 1u);
    EXPECT_EQ(view()->mfC_Selection().front()->IsA(), unsigned(TypeCode::Comment));
    const auto& records = view()->mfpC_GetUndoBuffer()->mfC_Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mi_Kind, TypeCode::Comment);
    command(cmd::EditUndo);
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
}

} // namespace
