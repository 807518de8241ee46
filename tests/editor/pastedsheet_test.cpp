// A user function pasted in the real window brings its sheet along: the
// sheet gets a window of its own, which a double-click on the function and a
// search on the sheet's blocks open.
#include "editorshell.h"

#include "blocks/logic/gates.h"
#include "kinds/typecodes.h"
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
        arm(20380);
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
        command(57634);
        command(57637);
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
    command(32779);
    EXPECT_FALSE(messages.ids().contains(13300u));
    auto* sheetView = dynamic_cast<CZNTView*>(fbd()->mfpC_GetFBDWindow(wnd)->mfpC_GetView());
    ASSERT_TRUE(sheetView);
    EXPECT_EQ(sheetView->mfC_Selection(), std::vector<CZNTDrawObj*>{inside});
    EXPECT_TRUE(shell.mfpC_FbdFrame(wnd)->isVisible());
}

} // namespace
