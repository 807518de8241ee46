// A user function pasted in the real window brings its sheet along: the
// sheet gets a window of its own, which a double-click on the function and a
// search on the sheet's blocks open.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "kinds/typecodes.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/userfunc.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class PastedSheet : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        sheet()->mf_EnlargeBaseRect(1400, 900);
        view()->viewport()->resize(1600, 1200);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    QMdiArea* area() const { return shell.mfpC_MainFrame()->mfpC_MdiArea(); }

    // A user function placed from the palette, its window closed again, and
    // a copy of it pasted: the copy.
    CZNTUserFunc* pasteACopy()
    {
        whenDialog([](QDialog* d) { d->accept(); });
        arm(cmd::UserFuncPalette);
        click({300, 150});
        auto* original = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
        EXPECT_TRUE(original);
        if (!original)
            return nullptr;
        if (QMdiSubWindow* frame = shell.mfpC_FbdFrame(int(original->mfui_GetDeviceNo())))
            frame->close();
        area()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        view()->mfi_SelectObj(nullptr, false);
        view()->mfi_SelectObj(original, true);
        command(cmd::EditCopy);
        command(cmd::EditPaste);
        for (CZNTDrawObj* obj : view()->mfC_Selection())
            if (auto* uf = dynamic_cast<CZNTUserFunc*>(obj); uf && uf != original)
                return uf;
        ADD_FAILURE() << "nothing was pasted";
        return nullptr;
    }
};

TEST_F(PastedSheet, APastedFunctionsSheetHasAWindowThatADoubleClickOpens)
{
    CZNTUserFunc* copy = pasteACopy();
    ASSERT_TRUE(copy);
    const int wnd = int(copy->mfui_GetDeviceNo());
    ASSERT_NE(wnd, 1);
    CFBDWnd* copied = fbd()->mfpC_GetFBDWindow(wnd);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->mfpC_GetView()) << "the pasted sheet has its view";
    ASSERT_TRUE(shell.mfpC_FbdFrame(wnd)) << "and its window";
    area()->setActiveSubWindow(shell.mfpC_FbdFrame(0));

    // In edit mode the function's properties come first; the sheet opens
    // after them.
    whenDialog([](QDialog* d) { d->reject(); });
    doubleClick(copy);
    EXPECT_FALSE(messages.ids().contains(13300u)) << "no view was missing";
    EXPECT_TRUE(shell.mfpC_FbdFrame(wnd)->isVisible());
    EXPECT_EQ(area()->activeSubWindow(), shell.mfpC_FbdFrame(wnd));
}

// The pasted sheet's frame, title and pin counts are its own: the title
// sits on the frame, and stretching the frame moves the copy's slots, not
// those of the sheet it was copied from.
TEST_F(PastedSheet, APastedSheetsFrameAndTitleBelongToIt)
{
    CZNTUserFunc* copy = pasteACopy();
    ASSERT_TRUE(copy);
    const int wnd = int(copy->mfui_GetDeviceNo());
    CFBDWnd* copied = fbd()->mfpC_GetFBDWindow(wnd);
    CFBDWnd* original = fbd()->mfpC_GetFBDWindow(1);
    ASSERT_TRUE(copied && original);
    CZNTFbdBaseRect* frame = copied->mfpC_GetBaseRect();
    EXPECT_EQ(frame->mfi_GetWndId(), wnd);
    EXPECT_EQ(copied->mfpC_GetTitleRect()->mfi_GetWndId(), wnd);
    const DocRect r = frame->mfC_GetRect();
    EXPECT_EQ(copied->mfpC_GetTitleRect()->mfC_GetRect(), DocRect(r.left, r.top - 33, r.right, r.top - 3));
    // Its pins are counted from its slots, as the original's are.
    int in = 0, out = 0, originalIn = 0, originalOut = 0;
    copied->mf_GetIoCounts(in, out);
    original->mf_GetIoCounts(originalIn, originalOut);
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(originalIn, originalOut));

    auto outputsOf = [](CFBDWnd* sheet) {
        std::vector<DocRect> rects;
        for (CZNTFbdIoRect* slot : sheet->mf_GetColumn(false))
            rects.push_back(slot->mfC_GetRect());
        return rects;
    };
    const std::vector<DocRect> before = outputsOf(original), copiedBefore = outputsOf(copied);
    ASSERT_FALSE(before.empty());
    frame->mf_MoveHandleTo(5, QPoint(r.right + 100, r.bottom + 100), nullptr);
    EXPECT_EQ(outputsOf(original), before);
    EXPECT_NE(outputsOf(copied), copiedBefore);
    EXPECT_EQ(copied->mfpC_GetTitleRect()->mfC_GetRect().right, r.right + 100);
}

TEST_F(PastedSheet, ASearchFindsABlockOnThePastedSheetInItsWindow)
{
    CZNTUserFunc* copy = pasteACopy();
    ASSERT_TRUE(copy);
    const int wnd = int(copy->mfui_GetDeviceNo());
    auto* inside = addBlock<CZNTFuncAnd>({150, 110});
    inside->mf_SetWndId(wnd);
    inside->mf_SetComment("Valve");
    area()->setActiveSubWindow(shell.mfpC_FbdFrame(0));

    whenDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8151"))->setText(QStringLiteral("valve"));
        d->findChild<QPushButton*>(QStringLiteral("IDC_8155"))->click();
        if (d->isVisible())
            d->reject();
    });
    command(cmd::FindByComment);
    EXPECT_FALSE(messages.ids().contains(13300u));
    auto* sheetView = dynamic_cast<CZNTView*>(fbd()->mfpC_GetFBDWindow(wnd)->mfpC_GetView());
    ASSERT_TRUE(sheetView);
    EXPECT_EQ(sheetView->mfC_Selection(), std::vector<CZNTDrawObj*>{inside});
    EXPECT_TRUE(shell.mfpC_FbdFrame(wnd)->isVisible());
}

} // namespace
