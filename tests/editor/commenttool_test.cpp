// The comment command given from the menu bar arms comment placing: the
// next click on the sheet places the comment, and the pointer says so.
#include "appstate/commandids.h"
#include "editorshell.h"

namespace {

class CommentTool : public EditorShell {};

TEST_F(CommentTool, TheCommandFromTheMenuBarArmsThePlacingWithTheCross)
{
    view()->mb_InsertAtMenuPoint = 0;
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Comment);
    EXPECT_EQ(port()->cursor().shape(), Qt::CrossCursor);
}

} // namespace
