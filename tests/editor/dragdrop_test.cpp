// Pulling objects out of one editing window into another: where a drop
// puts a block, what a move of a wired block and a copy do, what never
// starts a drag, and that bad drag bytes drop nothing.
#include "editorshell.h"

#include "blocks/analog/compare.h"
#include "blocks/display/display.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "editor/clipformat.h"
#include "editor/hmiview.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/mapvalues.h"
#include "model/sig.h"
#include "model/userfunc.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

class DragDrop : public EditorShell {
protected:
    // Delivers a drag of `data` to the main view: enter, move and drop at
    // a document point.
    Qt::DropAction dropAt(const QMimeData* data, QPoint doc, Qt::KeyboardModifiers keys = {})
    {
        const QPointF at = client(doc);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        QApplication::sendEvent(port(), &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        QApplication::sendEvent(port(), &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(port(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    QMimeData* dragData(const std::vector<CZNTDrawObj*>& objects)
    {
        auto* data = new QMimeData;
        data->setData(kal::editor::kDragFormatMime, kal::editor::mfC_WriteDragData(fbd(), objects));
        mC_Data.reset(data);
        return data;
    }
    int blockCount() const { return int(valuesOf(*fbd()->mf_GetBlockItemsMap()).size()); }

    std::unique_ptr<QMimeData> mC_Data;
};

TEST_F(DragDrop, ADropOnTheGridLandsOnTheNearestGridPointLessFifteen)
{
    useGrid(true);
    auto* a = addBlock<CZNTFuncAnd>({300, 200});
    const int id = a->mfi_GetId();
    const DocRect r = a->mfC_GetRect().Normalized();
    view()->mfi_SelectObj(a, false);
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {100, 100}); };
    view()->mfi_DragObject(a, 0, {310, 210});
    CZNTBlockItem* dropped = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(dropped);
    // (100, 100) snaps to (102, 98); the rectangle's corner sits 15 before.
    EXPECT_EQ(dropped->mfC_GetRect().Normalized(), DocRect(87, 83, 87 + r.Width(), 83 + r.Height()));
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(DragDrop, AWiredBlockMovedIsRefusedAndCopiedWithCtrlGetsANewNumber)
{
    useGrid(false);
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    const CZNTConnect* wire = kal::testfakes::AddWire(*fbd(), a, 4, b, 0);
    const int wireId = wire->mfi_GetId();
    const int before = blockCount();
    struct Case {
        Qt::KeyboardModifiers keys;
        QList<unsigned> messages;
        int blocks;
    };
    for (const Case& c : {Case{Qt::NoModifier, {13349}, before}, Case{Qt::ControlModifier, {}, before + 1}}) {
        messages.clear();
        view()->mfi_SelectObj(a, false);
        editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {250, 300}, c.keys); };
        view()->mfi_DragObject(a, 0, {160, 120});
        EXPECT_EQ(messages.ids(), c.messages);
        EXPECT_EQ(blockCount(), c.blocks);
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(a->mfi_GetId()), a); // the source block stays
        // ... and so does its wire: the copy the drop read named it too.
        EXPECT_TRUE(fbd()->mfpC_GetConnectObj(wireId));
        EXPECT_EQ(a->mfpC_GetPinObj(4)->mfi_GetRawWireId(), wireId);
        EXPECT_EQ(b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), wireId);
    }
    // The copy stands where it was dropped under a number of its own.
    CZNTBlockItem* copy = nullptr;
    for (CZNTBlockItem* block : valuesOf(*fbd()->mf_GetBlockItemsMap()))
        if (block != a && block != b && block->IsA() == a->IsA())
            copy = block;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->mfui_GetDeviceNo(), a->mfui_GetDeviceNo());
    EXPECT_EQ(copy->mfi_GetId(), int(copy->mfui_GetDeviceNo()));
    EXPECT_EQ(copy->mfC_GetRect().Normalized().TopLeft(), QPoint(250, 300));
}

// A copy is made anew from the palette entry of the dropped picture; a
// picture the palettes do not know is refused and nothing is added.
TEST_F(DragDrop, ACopyOfAnUnknownPictureIsRefused)
{
    useGrid(false);
    CFBDDoc other;
    CZNTFuncAnd gate({0, 0}, 9, &other);
    gate.mf_SetId(9);
    gate.mf_SetIconName("NO SUCH PICTURE");
    QMimeData data;
    data.setData(kal::editor::kDragFormatMime, kal::editor::mfC_WriteDragData(fbd(), {&gate}));
    const int before = blockCount();
    EXPECT_EQ(dropAt(&data, {250, 300}, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13161});
    EXPECT_EQ(blockCount(), before);
}

TEST_F(DragDrop, ACopiedDisplayLeavesItsSourceBehind)
{
    // No wire comes along with a copy: the display of a counter's value
    // becomes a display of nothing, without the value's placeholder.
    useGrid(false);
    auto* counter = addBlock<CZNTFuncCounter>({150, 110});
    auto* display = addBlock<CZNTFuncDisplay>({300, 110});
    kal::testfakes::AddWire(*fbd(), counter, 1, display, 1);
    display->mf_WireConnected(1);
    ASSERT_EQ(display->mfs_GetWordInput()->mi_SourceNo, int(counter->mfui_GetDeviceNo()));
    ASSERT_FALSE(display->mfC_GetText().isEmpty());
    view()->mfi_SelectObj(display, false);
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {250, 300}, Qt::ControlModifier); };
    view()->mfi_DragObject(display, 0, {310, 120});
    CZNTFuncDisplay* copy = nullptr;
    for (CZNTBlockItem* block : valuesOf(*fbd()->mf_GetBlockItemsMap()))
        if (block != display && block->IsA() == TypeCode::Display)
            copy = static_cast<CZNTFuncDisplay*>(block);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy->mfs_GetWordInput(), (_compareInput{0, 0, 0}));
    EXPECT_TRUE(copy->mfC_GetText().isEmpty());
    EXPECT_EQ(display->mfs_GetWordInput()->mi_SourceNo, int(counter->mfui_GetDeviceNo()));
}

TEST_F(DragDrop, AnUnwiredBlockMovesToItsDropPointAsOneObject)
{
    useGrid(false);
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    const int id = a->mfi_GetId();
    const int before = blockCount();
    view()->mfi_SelectObj(a, false);
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {260, 320}); };
    view()->mfi_DragObject(a, 0, {160, 120});
    // `a` is freed; the program holds the dropped copy under the same id.
    EXPECT_EQ(blockCount(), before);
    CZNTBlockItem* moved = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->mfC_GetRect().Normalized().TopLeft(), QPoint(260, 320));
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_TRUE(view()->mfC_Selection().empty());
}

// A block moved between sheets keeps the constants its word inputs hold:
// only a picture that comes without pins has its inputs reset.
TEST_F(DragDrop, AMovedBlockKeepsTheConstantsOfItsWordInputs)
{
    useGrid(false);
    auto* cmp = addBlock<CZNTFuncCompare>({150, 110});
    const int id = cmp->mfi_GetId();
    *cmp->mfs_GetInputA() = {0, 0, 100};
    *cmp->mfs_GetInputB() = {0, 0, 250};
    view()->mfi_SelectObj(cmp, false);
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {260, 320}); };
    view()->mfi_DragObject(cmp, 0, {160, 120});
    auto* moved = dynamic_cast<CZNTFuncCompare*>(fbd()->mfpC_GetBlockItem(id));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->mfC_GetRect().Normalized().TopLeft(), QPoint(260, 320));
    EXPECT_EQ(*moved->mfs_GetInputA(), (_compareInput{0, 0, 100}));
    EXPECT_EQ(*moved->mfs_GetInputB(), (_compareInput{0, 0, 250}));
}

// What the schematic's own drag carries is taken by the FBD sheet: a moved
// block leaves the schematic for the sheet under its number, a moved
// comment becomes a comment of the sheet with its text.
TEST_F(DragDrop, ABlockOrCommentPulledOutOfTheSchematicLandsOnTheSheet)
{
    useGrid(false);
    auto* hview = qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(hview);
    CHMIDoc* hmi = hview->mfpC_GetHmiDoc();
    const int id = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
    auto* gate = new CZNTFuncAnd(QPoint(200, 200), unsigned(id), hmi);
    gate->mf_SetId(id);
    gate->mf_SetWndId(-1);
    gate->mf_CreatePins();
    ASSERT_TRUE(hmi->mf_AddBlockItem(id, gate));
    auto* note = new CZNTComment(DocRect(100, 100, 220, 140), hmi);
    note->mf_SetText("PUMP ROOM");
    note->mf_SetWndId(-1);
    const int noteId = hmi->mfi_CreateCommentId();
    note->mf_SetId(noteId);
    hmi->mf_AddComment(noteId, note);
    const int comments = sheet()->mf_GetCommentMap().GetCount();

    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, {300, 320}); };
    hview->mfi_SelectObj(gate, false);
    hview->mfi_DragObject(gate, 0, {210, 210});
    CZNTBlockItem* moved = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->IsA(), unsigned(TypeCode::And));
    EXPECT_EQ(moved->mfC_GetRect().Normalized().TopLeft(), QPoint(300, 320));
    EXPECT_FALSE(hmi->mfpC_GetBlockItem(id));

    hview->mfi_SelectObj(note, false);
    hview->mfi_DragObject(note, 0, {110, 110});
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), comments + 1);
    bool found = false;
    for (const auto& e : sheet()->mf_GetCommentMap())
        found = found || e.value->mfC_GetText() == "PUMP ROOM";
    EXPECT_TRUE(found);
    EXPECT_FALSE(hmi->mfpC_GetComment(noteId));
    EXPECT_TRUE(messages.ids().isEmpty());
}

// A block moved from the sheet into the schematic stays there when the
// schematic's own next drag ends: only what that drag dropped into the
// schematic itself is taken back.
TEST_F(DragDrop, ABlockMovedIntoTheSchematicStaysThroughTheSchematicsNextDrag)
{
    useGrid(false);
    auto* hview = qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(hview);
    hview->viewport()->resize(800, 600);
    CHMIDoc* hmi = hview->mfpC_GetHmiDoc();
    auto intoSchematic = [&](QPoint doc) {
        editState().mfn_DragLoop = [&, doc](CZNTView*, QMimeData* data) {
            QPoint at = doc;
            hview->mf_DocToClient(at);
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(hview->viewport(), &enter);
            QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(hview->viewport(), &move);
            QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, Qt::NoModifier);
            drop.setDropAction(move.dropAction());
            QApplication::sendEvent(hview->viewport(), &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
    };
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    const int id = a->mfi_GetId();
    view()->mfi_SelectObj(a, false);
    intoSchematic({200, 200});
    view()->mfi_DragObject(a, 0, {160, 120});
    ASSERT_TRUE(hmi->mfpC_GetBlockItem(id));
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(id));

    // A system bit's picture pulled out of the schematic and back in.
    const int markerId = hmi->mfi_CreateBlockItemsId('M', 1);
    auto* marker = new CZNTSig(QPoint(300, 100), "CONTINUOUS ON", 'M', 1, 0, 0, hmi);
    marker->mf_SetId(markerId);
    marker->mf_SetWndId(-1);
    ASSERT_TRUE(hmi->mf_AddBlockItem(markerId, marker));
    const int pictures = int(valuesOf(*hmi->mf_GetBlockItemsMap()).size());
    hview->mfi_SelectObj(marker, false);
    intoSchematic({100, 250});
    hview->mfi_DragObject(marker, 0, {310, 110});
    EXPECT_TRUE(hmi->mfpC_GetBlockItem(id));
    EXPECT_EQ(int(valuesOf(*hmi->mf_GetBlockItemsMap()).size()), pictures);
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(DragDrop, NothingIsDraggedThatMayNotLeaveItsWindow)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    int loops = 0;
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData*) {
        ++loops;
        return Qt::IgnoreAction;
    };
    // Two selected objects.
    view()->mfi_SelectObj(a, false);
    view()->mfi_SelectObj(b, true);
    view()->mfi_DragObject(a, 0, {160, 120});
    EXPECT_EQ(loops, 0);
    // A user function's block.
    const int ufId = fbd()->mfi_CreateBlockItemsId('F', 0);
    auto* uf = new CZNTUserFunc(QPoint(400, 300), unsigned(ufId - 9899), 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), fbd());
    uf->mf_SetId(ufId);
    uf->mf_SetWndId(0);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(ufId, uf));
    view()->mfi_SelectObj(uf, false);
    view()->mfi_DragObject(uf, 0, {410, 310});
    EXPECT_EQ(loops, 0);
}

TEST_F(DragDrop, DamagedDragBytesAreNotAcceptedAndDropNothing)
{
    CFBDDoc other;
    CZNTFuncAnd gate({0, 0}, 9, &other);
    gate.mf_SetId(9);
    QByteArray bytes = kal::editor::mfC_WriteDragData(fbd(), {&gate});
    const int before = blockCount();
    for (QByteArray bad : {bytes.left(bytes.size() / 2), QByteArray("\xff\xff\xff\x7f", 4), QByteArray()}) {
        QMimeData data;
        data.setData(kal::editor::kDragFormatMime, bad);
        EXPECT_EQ(dropAt(&data, {200, 200}), Qt::IgnoreAction);
        EXPECT_EQ(blockCount(), before);
    }
    // Sound bytes from another running copy of the program: a copy under
    // a number of its own.
    QMimeData good;
    good.setData(kal::editor::kDragFormatMime, bytes);
    EXPECT_EQ(dropAt(&good, {200, 200}), Qt::CopyAction);
    EXPECT_EQ(blockCount(), before + 1);
    // Without the format nothing is offered at all.
    QMimeData text;
    text.setText("AND");
    EXPECT_EQ(dropAt(&text, {200, 200}), Qt::IgnoreAction);
}

TEST_F(DragDrop, PullingABlockAcrossTheSheetEdgeStartsADragAndEscapeLeavesItInPlace)
{
    useGrid(false);
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    const DocRect start = a->mfC_GetRect();
    int loops = 0;
    QByteArray carried;
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) {
        ++loops;
        carried = data->data(kal::editor::kDragFormatMime);
        return Qt::IgnoreAction; // Escape: no drop
    };
    const QPoint grip = a->mfC_GetIconPos() + QPoint(18, 24);
    drag(grip, grip - QPoint(200, 0));
    EXPECT_EQ(loops, 1);
    ASSERT_FALSE(carried.isEmpty());
    const std::vector<CZNTDrawObj*> read = kal::editor::mfC_ReadDragData(fbd(), carried);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front()->mfi_GetId(), a->mfi_GetId());
    delete read.front();
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(a->mfi_GetId()), a);
    EXPECT_EQ(a->mfC_GetRect(), start);
}

// A block and a comment pulled off the sheet into the schematic with Ctrl
// are copied there; the originals go back to their places without a word.
// Without Ctrl the comment moves over, again without a word.
TEST_F(DragDrop, CopiesAndMovesPulledIntoTheSchematicShowNoError)
{
    useGrid(false);
    auto* hview = qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(hview);
    hview->viewport()->resize(800, 600);
    CHMIDoc* hmi = hview->mfpC_GetHmiDoc();
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* note = new CZNTComment(DocRect(100, 300, 220, 340), fbd());
    note->mf_SetText("PUMP ROOM");
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    // The drag loop delivers the drag to the schematic.
    Qt::KeyboardModifiers keys = Qt::ControlModifier;
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) {
        QPoint at(200, 200);
        hview->mf_DocToClient(at);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(hview->viewport(), &enter);
        QDragMoveEvent move(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(hview->viewport(), &move);
        QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, keys);
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(hview->viewport(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    };
    const int comments = int(valuesOf(hmi->mf_GetCommentMap()).size());
    const DocRect blockAt = a->mfC_GetRect(), noteAt = note->mfC_GetRect();
    const QPoint grip = a->mfC_GetIconPos() + QPoint(18, 24);
    drag(grip, grip - QPoint(200, 0));
    drag({160, 320}, {-60, 320});
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(a->mfC_GetRect(), blockAt);
    EXPECT_EQ(note->mfC_GetRect(), noteAt);
    EXPECT_TRUE(hmi->mfpC_GetBlockItem(a->mfi_GetId()));
    EXPECT_EQ(int(valuesOf(hmi->mf_GetCommentMap()).size()), comments + 1);

    keys = Qt::NoModifier;
    const int onSheet = sheet()->mf_GetCommentMap().GetCount();
    drag({160, 320}, {-60, 320});
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), onSheet - 1);
    EXPECT_EQ(int(valuesOf(hmi->mf_GetCommentMap()).size()), comments + 2);
}

} // namespace
