// A copied user function pasted where it cannot lie is refused whole: the
// program keeps no part of the sheet it brought, and no window for it.
#include "acceptuserfunc.h"
#include "editorshell.h"
#include "programdump.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"

#include <QMdiArea>
#include <QMenu>

#include <memory>

namespace {

class RefusedFunction : public EditorShell {
protected:
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    void pasteAt(QPoint doc)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(doc)));
        command(cmd::EditPaste);
    }
    int windows() const { return int(shell.mfpC_MainFrame()->mfpC_MdiArea()->subWindowList().size()); }
    // Blocks and wires whose sheet the program no longer has.
    int homeless() const
    {
        int n = 0;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            n += fbd()->mfpC_GetFBDWindow(e.value->mfi_GetWndId()) ? 0 : 1;
        for (const auto& e : fbd()->mf_GetConnectItemsMap())
            n += fbd()->mfpC_GetFBDWindow(e.value->mfi_GetWndId()) ? 0 : 1;
        return n;
    }
};

// The copy holds a function whose sheet has two wired gates and a function
// of its own; pasted over a slot or left of the frame, it is refused with
// 13052 and the program, its sheets and windows stay as they were.
TEST_F(RefusedFunction, APasteRefusedAtItsPointLeavesNothingOfTheFunction)
{
    AcceptUserFuncDialog();
    CZNTBlockItem* outer = LastUserFunc(fbd(), placeFromPalette(cmd::NewUserFunc, {200, 150}));
    ASSERT_TRUE(outer);
    const int sub = outer->mfi_GetId() - CZNTUserFunc::kFirstUserFuncId;
    auto* a = addBlock<CZNTFuncAnd>({150, 110}, sub);
    auto* b = addBlock<CZNTFuncOr>({300, 110}, sub);
    kal::testfakes::AddWire(*fbd(), a, 4, b, 0);
    const int id = fbd()->mfi_CreateBlockItemsId('F', 0);
    const int number = id - CZNTUserFunc::kFirstUserFuncId;
    fbd()->mb_UFKindsFromLists = 0;
    auto* inner = new CZNTUserFunc({200, 250}, number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), fbd());
    inner->mf_SetId(id);
    inner->mf_SetWndId(sub);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(id, inner));
    shell.mf_NewSubFbdWnd(number, 1, 0, 1, 0);
    ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(number));

    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    view()->mfi_SelectObj(outer, false);
    command(cmd::EditCopy);
    const auto before = kal::testfakes::DumpProgram(*fbd());
    const int sheets = fbd()->mf_GetFbdWndMap().GetCount(), frames = windows();
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    for (const QPoint at : {slotCentre('I', 1), QPoint(frame.left - 5, 300)}) {
        SCOPED_TRACE(at.x());
        messages.clear();
        pasteAt(at);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13052});
        EXPECT_EQ(fbd()->mf_GetFbdWndMap().GetCount(), sheets);
        EXPECT_EQ(windows(), frames);
        EXPECT_EQ(homeless(), 0);
        const auto after = kal::testfakes::DumpProgram(*fbd());
        EXPECT_TRUE(after == before) << kal::testfakes::DumpDifference(before, after);
    }
}

} // namespace
