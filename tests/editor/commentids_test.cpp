// Comments on the main sheet of the real window, made every way a user
// makes them (the comment tool, the menu point, paste, a drop): each keeps
// an id of its own through undo, delete and a save and reopen.
#include "appstate/commandids.h"
#include "editorshell.h"
#include "editor/hmiview.h"
#include "model/comment.h"
#include "model/hmidoc.h"
#include "common/savereopen.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

#include <map>

namespace {

class CommentIds : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }

    // The comment that appeared on the sheet since `before`, given a text
    // so that it can be told apart after the file has been read again.
    CZNTComment* newComment(const std::set<int>& before, const char* text)
    {
        for (const auto& e : sheet()->mf_GetCommentMap())
            if (!before.count(e.key)) {
                e.value->mf_SetText(text);
                return e.value;
            }
        return nullptr;
    }
    std::set<int> keys() const
    {
        std::set<int> k;
        for (const auto& e : sheet()->mf_GetCommentMap())
            k.insert(e.key);
        return k;
    }
    // Text -> id of every comment of the main sheet; each must sit under
    // its own id.
    std::map<QByteArray, int> texts() const
    {
        std::map<QByteArray, int> t;
        for (const auto& e : sheet()->mf_GetCommentMap()) {
            EXPECT_EQ(e.value->mfi_GetId(), int(e.key)) << e.value->mfC_GetText().constData();
            t[e.value->mfC_GetText()] = e.value->mfi_GetId();
        }
        return t;
    }

    CZNTComment* byTool(QPoint at, const char* text)
    {
        const std::set<int> before = keys();
        command(cmd::Comment);
        click(at);
        return newComment(before, text);
    }
    CZNTComment* atMenuPoint(QPoint at, const char* text)
    {
        const std::set<int> before = keys();
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        menu->findChild<QAction*>("ID_33103")->trigger();
        return newComment(before, text);
    }
    CZNTComment* pasteOf(CZNTComment* source, QPoint at, const char* text)
    {
        view()->mfi_SelectObj(source, false);
        command(cmd::EditCopy);
        const std::set<int> before = keys();
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(at)));
        command(cmd::EditPaste);
        return newComment(before, text);
    }
    // A comment of the schematic pulled onto the sheet.
    CZNTComment* dropped(QPoint at, const char* text)
    {
        auto* hview = qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget());
        CHMIDoc* hmi = hview->mfpC_GetHmiDoc();
        auto* note = new CZNTComment(DocRect(100, 100, 200, 150), hmi);
        note->mf_SetWndId(-1);
        hmi->mf_AddComment(hmi->mfi_CreateCommentId(), note);
        const std::set<int> before = keys();
        editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) { return dropAt(data, at); };
        hview->mfi_SelectObj(note, false);
        hview->mfi_DragObject(note, 0, {110, 110});
        return newComment(before, text);
    }
    Qt::DropAction dropAt(const QMimeData* data, QPoint doc)
    {
        const QPoint at = client(doc);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(port(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(port(), &move);
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, {});
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(port(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    void saveAndReopen()
    {
        const QString path = home.path() + "/comments.kal";
        ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    }
};

TEST_F(CommentIds, EveryWayOfMakingACommentGivesItsOwnIdThroughUndoDeleteAndTheFile)
{
    CZNTComment* first = byTool({150, 120}, "tool 1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(byTool({150, 200}, "tool 2"));
    // Undo takes back the second comment, not the first.
    command(cmd::EditUndo);
    EXPECT_EQ(texts(), (std::map<QByteArray, int>{{"tool 1", first->mfi_GetId()}}));

    CZNTComment* second = byTool({150, 200}, "tool 2");
    ASSERT_TRUE(second);
    ASSERT_TRUE(byTool({150, 280}, "tool 3"));
    ASSERT_TRUE(atMenuPoint({300, 120}, "menu 1"));
    ASSERT_TRUE(atMenuPoint({300, 200}, "menu 2"));
    ASSERT_TRUE(pasteOf(first, {450, 120}, "pasted"));
    ASSERT_TRUE(dropped({450, 250}, "dropped"));
    ASSERT_EQ(texts().size(), 7u);
    std::set<int> ids;
    for (const auto& [text, id] : texts())
        ids.insert(id);
    EXPECT_EQ(ids.size(), 7u);

    // Deleting the second comment leaves all the others.
    view()->mfi_SelectObj(second, false);
    command(cmd::EditDelete);
    std::map<QByteArray, int> kept = texts();
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept.count("tool 2"), 0u);

    saveAndReopen();
    EXPECT_EQ(texts(), kept);
    // A comment made after the reopen takes an id none of them has.
    ASSERT_TRUE(byTool({300, 280}, "after"));
    EXPECT_EQ(texts().size(), 7u);
}

// Files written while the comment tool left its comments at id 0 hold them
// under their own keys; every one of them comes back.
TEST_F(CommentIds, CommentsStoredAtIdZeroUnderTheirKeysAllComeBack)
{
    for (int key : {1, 2, 3}) {
        auto* note = new CZNTComment(DocRect(150, 60 + 70 * key, 250, 110 + 70 * key), fbd());
        note->mf_SetText(QByteArray("note ") + QByteArray::number(key));
        note->mf_SetWndId(0);
        sheet()->mf_GetCommentMap().SetAt(quint16(key), note); // id stays 0
    }
    saveAndReopen();
    EXPECT_EQ(texts(), (std::map<QByteArray, int>{{"note 1", 1}, {"note 2", 2}, {"note 3", 3}}));
    ASSERT_TRUE(byTool({300, 120}, "after"));
    EXPECT_EQ(texts().size(), 4u);
}

} // namespace
