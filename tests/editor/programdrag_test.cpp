// A block pulled out of one running copy of the program into another: the
// other copy takes a copy of it or refuses it, and the copy it came from
// keeps its block, its wires and its undo either way.
#include "hmishell.h"

#include "blocks/logic/gates.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <optional>

namespace {

constexpr int kGatePalette = 20401; // OR

class DragBetweenPrograms : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithNewProgram(other));
        ASSERT_TRUE(otherView());
        otherView()->viewport()->resize(1000, 700);
    }
    void TearDown() override
    {
        other.ExitInstance();
        HmiShell::TearDown();
    }

    CFBDView* otherView() const { return qobject_cast<CFBDView*>(other.mfpC_FbdFrame(0)->widget()); }
    CFBDDoc* otherFbd() const { return static_cast<CFBDDoc*>(other.mfpC_Program()->mfpC_FbdDoc()); }
    int otherBlocks() const { return otherFbd()->mf_GetBlockItemsMap()->GetCount(); }
    DocRect otherBase() const { return otherFbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect().Normalized(); }

    // The next drag out of this program reaches the other copy's sheet at
    // `doc`. As between two processes, the source learns only the other
    // copy's answer to the last drag move over it, not what its drop did.
    // `told`, when given, is what the source is told instead (a copy that
    // answers otherwise).
    void dropIntoOther(QPoint doc, Qt::KeyboardModifiers keys, std::optional<Qt::DropAction> told = {})
    {
        reported = landed = Qt::IgnoreAction;
        editState().mfn_DragLoop = [this, doc, keys, told](CZNTView*, QMimeData* data) {
            QPoint at = doc;
            otherView()->mf_DocToClient(at);
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QWidget* target = otherView()->viewport();
            QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
            QApplication::sendEvent(target, &enter);
            if (!enter.isAccepted())
                return Qt::IgnoreAction;
            QDragMoveEvent move(at, offered, data, Qt::LeftButton, keys);
            QApplication::sendEvent(target, &move);
            if (!move.isAccepted())
                return Qt::IgnoreAction;
            reported = move.dropAction();
            QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, keys);
            drop.setDropAction(move.dropAction());
            QApplication::sendEvent(target, &drop);
            landed = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
            return told.value_or(reported);
        };
    }
    bool canUndo(CZNTView* v) const
    {
        bool checked = false;
        return v->mfb_IsCommandEnabled(cmd::EditUndo, checked);
    }

    Qt::DropAction reported = Qt::IgnoreAction;
    Qt::DropAction landed = Qt::IgnoreAction;
    CZNTAppShell other;
};

// Wired or not, plain or with Ctrl, the other copy takes a copy under a
// number of its own; one dropped half off its sheet it refuses. The source
// block stays where it was with its wire, no message of the source's own
// follows, and Undo still takes back the placing made before the drag.
TEST_F(DragBetweenPrograms, ABlockPulledOffASheetStaysInItsProgram)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    kal::testfakes::AddWire(*fbd(), a, 4, b, 0);
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    struct Case {
        const char* what;
        bool wired;
        Qt::KeyboardModifiers keys;
        bool offTheSheet;
        QList<unsigned> messages;
        std::optional<Qt::DropAction> told = {};
    };
    const Case cases[] = {
            {"unwired", false, Qt::NoModifier, false, {}},
            {"wired", true, Qt::NoModifier, false, {}},
            {"wired, Ctrl", true, Qt::ControlModifier, false, {}},
            {"off the other sheet", false, Qt::NoModifier, true, {13192}},
            {"a copy that answers move", false, Qt::NoModifier, false, {}, Qt::MoveAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocRect home = sheet()->mfpC_GetBaseRect()->mfC_GetRect().Normalized();
        CZNTBlockItem* placed = placeFromPalette(kGatePalette, {home.left + 250, home.top + 160});
        ASSERT_TRUE(placed);
        const int placedId = placed->mfi_GetId();
        ASSERT_TRUE(canUndo(view()));
        CZNTBlockItem* pulled = c.wired ? static_cast<CZNTBlockItem*>(a) : placed;
        const int id = pulled->mfi_GetId();
        const DocRect at = pulled->mfC_GetRect();
        const size_t wires = fbd()->mf_GetConnectObjs().size();
        const int before = otherBlocks();
        const DocRect base = otherBase();
        dropIntoOther(c.offTheSheet ? QPoint(base.left + 250, base.bottom - 20) : QPoint(250, 300), c.keys, c.told);
        messages.clear();
        const QPoint grip = pulled->mfC_GetIconPos() + QPoint(18, 24);
        drag(grip, QPoint(-200, grip.y()), c.keys);

        EXPECT_EQ(messages.ids(), c.messages);
        EXPECT_EQ(reported, c.offTheSheet ? Qt::CopyAction : landed);
        EXPECT_EQ(otherBlocks(), before + (c.offTheSheet ? 0 : 1));
        ASSERT_EQ(fbd()->mfpC_GetBlockItem(id), pulled);
        EXPECT_EQ(pulled->mfC_GetRect(), at);
        EXPECT_EQ(fbd()->mf_GetConnectObjs().size(), wires);
        EXPECT_TRUE(canUndo(view()));
        command(cmd::EditUndo);
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem(placedId));
    }
}

// A block pulled off the schematic and a comment pulled off a sheet reach
// the other copy's sheet as copies and stay where they were in their own.
TEST_F(DragBetweenPrograms, ASchematicBlockAndASheetCommentStayInTheirProgram)
{
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    arm(kGatePalette);
    hclick({104, 104});
    auto* gate = dynamic_cast<CZNTBlockItem*>(hmi()->mfpC_HitTest({120, 120}));
    ASSERT_TRUE(gate);
    ASSERT_TRUE(canUndo(hview()));
    const DocRect gateAt = gate->mfC_GetRect();
    const int before = otherBlocks();
    dropIntoOther({250, 300}, Qt::NoModifier);
    messages.clear();
    hdrag({120, 120}, {-200, 120});
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(reported, Qt::CopyAction);
    EXPECT_EQ(otherBlocks(), before + 1);
    ASSERT_EQ(hmi()->mfpC_GetBlockItem(gate->mfi_GetId()), gate);
    EXPECT_EQ(gate->mfC_GetRect(), gateAt);
    EXPECT_TRUE(canUndo(hview()));

    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto* note = new CZNTComment(DocRect(100, 300, 220, 340), fbd());
    note->mf_SetText("PUMP ROOM");
    note->mf_SetWndId(0);
    const int noteId = fbd()->mfi_CreateCommentListId();
    note->mf_SetId(noteId);
    sheet()->mf_AddComment(noteId, note);
    const int comments = otherFbd()->mfpC_GetFBDWindow(0)->mf_GetCommentMap().GetCount();
    dropIntoOther({250, 300}, Qt::NoModifier);
    drag({160, 320}, {-60, 320});
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(otherFbd()->mfpC_GetFBDWindow(0)->mf_GetCommentMap().GetCount(), comments + 1);
    ASSERT_EQ(sheet()->mfpC_GetComment(noteId), note);
    EXPECT_EQ(note->mfC_GetRect(), DocRect(100, 300, 220, 340));
}

} // namespace
