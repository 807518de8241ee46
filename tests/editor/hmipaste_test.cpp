// Copy, cut and paste in the schematic window: where pasted objects land,
// what the paste refuses, and images among the pasted objects.
#include "scriptedviewdialogs.h"
#include "hmishell.h"

#include "appstate/commandids.h"
#include "editor/clipformat.h"
#include "editor/imagelibrary.h"
#include "editor/pastecommon.h"
#include "blocks/logic/counter.h"
#include "kinds/typecodes.h"
#include "model/comment.h"
#include "model/imagegroup.h"
#include "model/shape.h"
#include "model/sig.h"
#include "model/speclcdimg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {
} // namespace

class HmiPaste : public HmiShell {
protected:
    // Puts `objects` on the clipboard as this program's schematic copy
    // would, and takes them back.
    void clip(const std::vector<CZNTDrawObj*>& objects, unsigned userFuncs = 0, unsigned kind = 102,
              bool foreign = false)
    {
        kal::editor::ZNTClipHeader header;
        header.mui_DocKind = kind;
        header.mui_UserFuncs = userFuncs;
        header.mui_ThreadId = kal::editor::mfui_InstanceId() ^ (foreign ? 1u : 0u);
        header.mui_SelectionFlag = 1;
        putBytes(kal::editor::mfC_WriteClipData(hmi(), header, {}, objects, {}));
        for (CZNTDrawObj* obj : objects)
            delete obj;
    }
    static void putBytes(const QByteArray& bytes)
    {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kal::editor::kClipFormatMime), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    CZNTDrawObj* rect(DocRect r) { return new CZNTRect(r, hmi()); }
    CZNTDrawObj* comment(DocRect r) { return new CZNTComment(r, hmi()); }
    CZNTSig* expansionInput(unsigned n)
    {
        auto* sig = new CZNTSig(QPoint(100, 100 + 40 * int(n)), "BINARY INPUT DC", 'J', n, 0, 0, hmi());
        sig->mf_SetId(int(100 + n));
        return sig;
    }
    std::vector<CZNTDrawObj*> selection() const { return hview()->mfC_Selection(); }
    int objectCount() const
    {
        return hmi()->mC_Shapes.GetCount() + hmi()->mC_Comments.GetCount() + hmi()->mC_SignalItems.GetCount() +
               hmi()->mC_OleItems.GetCount();
    }
};

TEST_F(HmiPaste, IntoAnEmptySchematicObjectsLandBelowSeventyOrTheLastBottom)
{
    struct Case {
        const char* what;
        DocRect copied;
        bool comment;
        bool grid;
        int top;
    };
    const Case cases[] = {
        // The larger of 70 and the bottom, shapes 10 lower still.
        {"small shape", {10, 10, 30, 30}, false, false, 80},
        {"tall shape", {40, 40, 80, 120}, false, false, 130},
        // A comment's box counts 15 units inside; its step of 70 is raised
        // to the grid's 8 x (8 + 2).
        {"comment", {20, 15, 120, 65}, true, false, 85},
        {"comment on the grid", {20, 15, 120, 65}, true, true, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useGrid(c.grid);
        clip({c.comment ? comment(c.copied) : rect(c.copied)});
        command(cmd::EditPaste);
        ASSERT_EQ(selection().size(), 1u);
        CZNTDrawObj* pasted = selection().front();
        EXPECT_EQ(pasted->mfC_GetRect().top, c.top);
        EXPECT_EQ(pasted->mfC_GetRect().left, c.copied.left);
        EXPECT_EQ(pasted->mfi_GetWndId(), -1);
        command(cmd::EditDelete); // delete: the schematic is empty again
        ASSERT_EQ(objectCount(), 0);
    }
}

// The paste measures from the pasted objects' top; only when the last of
// them (in paste order: comments before shapes) is a comment does its box
// count 15 units inside.
TEST_F(HmiPaste, ACommentWithAShapeIsMeasuredFromItsOwnTop)
{
    clip({comment({20, 15, 120, 65}), rect({200, 15, 240, 35})});
    command(cmd::EditPaste);
    ASSERT_EQ(selection().size(), 2u);
    // Top 15, lowest bottom 70 (nothing on the schematic): 55 down, the
    // shape 10 more.
    EXPECT_EQ(selection()[0]->IsA(), unsigned(TypeCode::Comment));
    EXPECT_EQ(selection()[0]->mfC_GetRect().top, 70);
    EXPECT_EQ(selection()[1]->mfC_GetRect().top, 80);
}

TEST_F(HmiPaste, CopyAndPasteGiveNewIdsBelowTheContentAndMoveThePastePair)
{
    CZNTDrawObj* a = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    CZNTDrawObj* b = drawShape(cmd::DrawRect, QPoint(100, 40), QPoint(140, 90));
    command(cmd::Comment);
    hclick(QPoint(200, 40));
    command(cmd::EditSelectAll);
    ASSERT_EQ(selection().size(), 3u);
    command(cmd::EditCopy);
    const QPoint before = hmi()->mC_PasteOffset;
    EXPECT_EQ(before, QPoint(10, 10));
    command(cmd::EditPaste);
    ASSERT_EQ(selection().size(), 3u);
    EXPECT_EQ(hmi()->mC_PasteOffset, before + QPoint(30, 30));
    EXPECT_EQ(objectCount(), 6);
    // Below the content, whose lowest edge is 90: the shapes 10 further,
    // the comment (not the last object) right at it.
    for (CZNTDrawObj* obj : selection()) {
        EXPECT_NE(obj, a);
        EXPECT_NE(obj, b);
        EXPECT_EQ(obj->mfC_GetRect().top, obj->IsA() == unsigned(TypeCode::Comment) ? 90 : 100) << obj->IsA();
    }
    // Cut takes the copies away and keeps them on the clipboard.
    command(cmd::EditCut);
    EXPECT_EQ(objectCount(), 3);
    command(cmd::EditPaste);
    EXPECT_EQ(objectCount(), 6);
}

// A paste below content near the frame's bottom lengthens the frame; its
// Undo gives the room back and its Redo takes it again.
TEST_F(HmiPaste, UndoOfAPasteThatLengthenedTheFrameGivesTheRoomBack)
{
    const DocRect frame = base();
    CZNTDrawObj* low = drawShape(cmd::DrawRect, QPoint(40, frame.bottom - 80), QPoint(120, frame.bottom - 20));
    ASSERT_TRUE(low);
    hclick(QPoint(80, frame.bottom - 50));
    ASSERT_EQ(selection().size(), 1u);
    command(cmd::EditCopy);
    command(cmd::EditPaste);
    const DocRect grown = base();
    ASSERT_GT(grown.bottom, frame.bottom);
    command(cmd::EditUndo);
    EXPECT_EQ(base(), frame);
    EXPECT_EQ(objectCount(), 1);
    command(cmd::EditRedo);
    EXPECT_EQ(base(), grown);
    EXPECT_EQ(objectCount(), 2);
}

TEST_F(HmiPaste, FromTheContextMenuThePasteLandsOnTheMenuPoint)
{
    clip({rect({40, 40, 80, 80}), rect({60, 100, 90, 130})});
    std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(QPoint(300, 200))));
    ASSERT_TRUE(menu);
    command(cmd::EditPaste);
    ASSERT_EQ(selection().size(), 2u);
    EXPECT_EQ(selection()[0]->mfC_GetRect(), DocRect(300, 200, 340, 240));
    EXPECT_EQ(selection()[1]->mfC_GetRect(), DocRect(320, 260, 350, 290));
    // The next paste goes below the content again.
    command(cmd::EditPaste);
    EXPECT_GT(selection()[0]->mfC_GetRect().top, 290);
}

TEST_F(HmiPaste, RefusalsShowTheirMessageOnceAndLeaveNothingSelected)
{
    std::vector<CZNTDrawObj*> inputs;
    for (unsigned n = 1; n <= 12; ++n)
        inputs.push_back(expansionInput(n));
    clip(inputs);
    command(cmd::EditPaste);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{12});
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(objectCount(), 0);

    // A second LCD picture is refused; the rectangle with it is pasted.
    messages.clear();
    hmi()->mf_InsertSpecLCDImg();
    auto* lcd = new CZNTSpecLCDImg(DocRect(20, 20, 20 + CZNTSpecLCDImg::kWidth2, 20 + CZNTSpecLCDImg::kHeight), hmi(), 1);
    clip({lcd, rect({40, 40, 80, 80})});
    command(cmd::EditPaste);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13213});
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_EQ(selection().front()->IsA(), TypeCode::Rect);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 2);
}

TEST_F(HmiPaste, SubSheetDataAsksFirstAndCancelPastesNothing)
{
    messages.answer(kal::platform::IdCancel);
    clip({rect({40, 40, 80, 80})}, 1);
    command(cmd::EditPaste);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13307});
    EXPECT_EQ(objectCount(), 0);

    messages.answer(kal::platform::IdOk);
    command(cmd::EditPaste);
    EXPECT_EQ(objectCount(), 1);
}

TEST_F(HmiPaste, DamagedDataAndForeignKindsAreNotTaken)
{
    // A count larger than the bytes behind it.
    QByteArray bytes;
    for (const quint32 word : {102u | (350u << 8), 7u, 1u})
        bytes.append(reinterpret_cast<const char*>(&word), 4);
    bytes.append("\xff\xff\xff\x7f", 4);
    putBytes(bytes);
    command(cmd::EditPaste);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13305});
    EXPECT_EQ(objectCount(), 0);

    // An image object is no kind the schematic pastes; its members go with it.
    auto* group = new CZNTImageGroup;
    group->mC_Members.push_back(rect({40, 40, 80, 80}));
    kal::editor::ZNTClipHeader header;
    header.mui_DocKind = 102;
    header.mui_ThreadId = kal::editor::mfui_InstanceId();
    CZNTDrawObj* loose = rect({10, 10, 20, 20});
    putBytes(kal::editor::mfC_WriteClipData(hmi(), header, {}, {group, loose}, {}));
    delete loose;
    delete group->mC_Members.front();
    delete group;
    command(cmd::EditPaste);
    EXPECT_EQ(objectCount(), 1);
}

TEST_F(HmiPaste, APastedImageBecomesANewImage)
{
    CZNTImageLibrary* library = hview()->mfpC_GetImageLibrary();
    {
        ScriptedViewDialogs dialogs(shell.mfr_Services());
        dialogs.imageSavePath = [this] { return home.path() + "/two.img"; };
        drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
        drawShape(cmd::DrawRect, QPoint(100, 40), QPoint(140, 80));
        command(cmd::EditSelectAll);
        messages.answer(kal::platform::IdYes);
        command(cmd::ExportImage);
    }
    const int original = hmi()->mfr_ProgramData().mi_NextImageGroupId;
    ASSERT_EQ(library->mfi_GetGroupCount(), 1);
    command(cmd::EditSelectAll);
    command(cmd::EditCopy);
    command(cmd::EditPaste);
    ASSERT_EQ(library->mfi_GetGroupCount(), 2);
    CZNTImageGroup* copy = library->mfpC_GetGroup(original + 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mC_Members.size(), 2u);
    for (CZNTDrawObj* m : copy->mC_Members)
        EXPECT_EQ(m->mfi_GetImageGroup(), original + 1);
    EXPECT_EQ(library->mfpC_GetGroup(original)->mC_Members.size(), 2u);
    for (CZNTDrawObj* m : library->mfpC_GetGroup(original)->mC_Members)
        EXPECT_EQ(m->mfi_GetImageGroup(), original);

    // Cutting the copy takes its image along; pasting it back makes another.
    command(cmd::EditCut);
    EXPECT_EQ(library->mfi_GetGroupCount(), 1);
    EXPECT_FALSE(library->mfpC_GetGroup(original + 1));
    hview()->viewport()->repaint();
    command(cmd::EditPaste);
    EXPECT_EQ(library->mfi_GetGroupCount(), 2);
    EXPECT_TRUE(library->mfpC_GetGroup(original + 2));
    // So does Delete.
    command(cmd::EditDelete);
    EXPECT_EQ(library->mfi_GetGroupCount(), 1);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 2);
    hview()->viewport()->repaint();
}

// Blocks and signals keep their number only where the FBD program holds
// the same item; data of another running program never does.
TEST_F(HmiPaste, SignalsAndBlocksFollowTheirSourceAndTheFbdProgram)
{
    auto* twin = addBlock<CZNTFuncCounter>(QPoint(300, 300));
    const int twinId = twin->mfi_GetId();
    const auto counter = [&] {
        auto* c = new CZNTFuncCounter(QPoint(100, 100), twin->mfui_GetDeviceNo(), hmi());
        c->mf_SetId(twinId);
        return c;
    };
    struct Case {
        const char* what;
        std::function<CZNTDrawObj*()> make;
        unsigned kind;
        bool foreign;
        bool kept;      // pasted under the id it came with
        bool pasted;
        unsigned message;
    };
    const Case cases[] = {
        {"block from the FBD", counter, 101, false, true, true, 0},
        {"the same block again", counter, 101, false, false, false, 13086},
        {"block from the schematic", counter, 102, false, false, true, 0},
        {"block of another program", counter, 101, true, false, true, 0},
        {"input beyond the controller's count",
         [&] { return new CZNTSig(QPoint(100, 100), "BINARY INPUT DC", 'I', 40, 0, 0, hmi()); }, 102, true, false,
         false, 13274},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        clip({c.make()}, 0, c.kind, c.foreign);
        command(cmd::EditPaste);
        EXPECT_EQ(shownIds(), c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{});
        ASSERT_EQ(selection().size(), c.pasted ? 1u : 0u);
        if (c.pasted) {
            EXPECT_EQ(selection().front()->mfi_GetId() == twinId, c.kept);
        }
    }
    EXPECT_EQ(hmi()->mC_SignalItems.GetCount(), 3);
}

// A paste that lengthens the frame for the display picture and then
// refuses it adds nothing, but the room it made stays: its Undo takes back
// no step the user made before it.
TEST_F(HmiPaste, UndoAfterAPasteThatOnlyLengthenedTheFrameTakesNothingBack)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    const DocRect at = lcd->mfC_GetRect().Normalized();
    // The rectangle the user drew last, near the frame's bottom: the paste
    // goes below it.
    const DocRect frame = base();
    CZNTDrawObj* low = drawShape(cmd::DrawRect, QPoint(at.right + 40, frame.bottom - 80), QPoint(at.right + 120, frame.bottom - 20));
    ASSERT_TRUE(low);
    const DocRect lowAt = low->mfC_GetRect();
    hclick(QPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2));
    ASSERT_EQ(selection(), std::vector<CZNTDrawObj*>{lcd});
    command(cmd::EditCopy);
    command(cmd::EditPaste);
    ASSERT_EQ(shownIds(), std::vector<unsigned>{13213});
    const DocRect grown = base();
    ASSERT_GT(grown.bottom, frame.bottom);
    EXPECT_TRUE(hmi()->IsModified());

    command(cmd::EditUndo);
    EXPECT_EQ(hmi()->mfpC_GetSpecLCDImg(), lcd);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 2);
    EXPECT_EQ(low->mfC_GetRect(), lowAt);
    EXPECT_EQ(base(), grown);
    EXPECT_FALSE(hview()->mfb_CanEditRedo());
}
