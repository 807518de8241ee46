// "Комментарий" chosen from the schematic's context menu puts the comment at
// the point of the right click, kept off the drawing's edges.
#include "contextshell.h"
#include "hmishell.h"
#include "scriptedviewdialogs.h"

#include "appstate/commandids.h"
#include "editor/undobuffer.h"
#include "model/comment.h"
#include "model/programfile.h"

#include <QImage>
#include <QPainter>

namespace {

class SchematicComment : public HmiShell {
protected:
    void contextCommandAt(QPoint doc, int command) { ContextCommandAt(hport(), hclient(doc), command); }
};

// The schematic keeps a comment 5 units further from its top than a sheet
// does: at top + 19 it is refused, at top + 20 it is made there, undoably.
TEST_F(SchematicComment, TheContextMenuPutsItAtThePointOffTheTopEdge)
{
    const DocRect b = base();
    messages.clear();
    contextCommandAt({b.left + 60, b.top + 19}, cmd::Comment);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13292});
    EXPECT_EQ(hmi()->mf_GetCommentMap().GetCount(), 0);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);

    messages.clear();
    contextCommandAt({b.left + 60, b.top + 20}, cmd::Comment);
    EXPECT_TRUE(messages.ids().isEmpty());
    ASSERT_EQ(hmi()->mf_GetCommentMap().GetCount(), 1);
    CZNTComment* c = hmi()->mf_GetCommentMap().begin()->value;
    EXPECT_EQ(c->mfi_GetWndId(), -1);
    EXPECT_EQ(c->mfC_GetRect().Normalized(), DocRect(b.left + 60, b.top + 20, b.left + 160, b.top + 70));
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_TRUE(hmi()->IsModified());
    EXPECT_TRUE(hview()->mfpC_GetUndoBuffer()->mfb_CanUndo());
}

// A comment is shown on white; a fill colour given to it stays what the
// file keeps, shown or not.
TEST_F(SchematicComment, ShowingACommentLeavesTheFillItKeeps)
{
    const DocRect b = base();
    contextCommandAt({b.left + 60, b.top + 40}, cmd::Comment);
    ASSERT_EQ(hmi()->mf_GetCommentMap().GetCount(), 1);
    CZNTComment* c = hmi()->mf_GetCommentMap().begin()->value;
    ScriptedViewDialogs dialogs(shell.mfr_Services());
    dialogs.color = [](unsigned& color) {
        color = 0x000000FF;
        return true;
    };
    hview()->mfi_SelectObj(c, false);
    command(cmd::BrushColor);
    ASSERT_EQ(c->mfui_GetFillColor(), 0x000000FFu);
    hmi()->SetModifiedFlag(false);
    const QByteArray unseen = CZNTProgramFile::mfC_WriteContents(*hmi());
    QImage image(hport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    hview()->mf_Render(painter, image.rect());
    EXPECT_EQ(image.pixel(hclient({b.left + 150, b.top + 65})), qRgb(255, 255, 255));
    EXPECT_EQ(c->mfui_GetFillColor(), 0x000000FFu);
    EXPECT_FALSE(hmi()->IsModified());
    EXPECT_TRUE(CZNTProgramFile::mfC_WriteContents(*hmi()) == unseen);
}

} // namespace
