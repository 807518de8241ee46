// The windows of user functions' sheets.
#include "common/scriptedmessages.h"
#include "common/savereopen.h"
#include "shellstart.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SubSheetShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfpC_MainFrame()->resize(1024, 768);
        ASSERT_TRUE(NewTestProgram(shell, 0));
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    // A user function on the main sheet and its sheet's window; its number.
    int addUserFunc()
    {
        CFBDDoc* doc = fbd();
        const int id = doc->mfi_CreateBlockItemsId('F', 0);
        const int number = id - 9899;
        doc->mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(QPoint(100, 100), number, 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), doc);
        uf->mf_SetId(id);
        uf->mf_SetWndId(0);
        doc->mf_AddBlockItem(id, uf);
        shell.mf_NewSubFbdWnd(number, 1, 1, 1, 1);
        return number;
    }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

// A user function's sheet window goes back where it lay when the program
// was saved.
TEST_F(SubSheetShell, ASubSheetWindowReopensWhereItWasSaved)
{
    QTemporaryDir dir;
    const int number = addUserFunc();
    CChildFrame* sub = shell.mfpC_FbdFrame(number);
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    const QRect placed(130, 70, 450, 300);
    sub->setGeometry(placed);

    ASSERT_TRUE(SaveCloseAndReopen(shell, dir.filePath(QStringLiteral("sub.kal"))));
    CChildFrame* reopened = shell.mfpC_FbdFrame(number);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->windowTitle(), QString::asprintf("Sub FBD (F%02d)", number));
    EXPECT_EQ(reopened->geometry(), placed);
}

// Each sub-sheet window comes back as it was left: one the user closed
// stays closed, a minimised one comes back minimised, a shown one shown.
TEST_F(SubSheetShell, SubSheetWindowsReopenInTheStateTheyWereLeft)
{
    QTemporaryDir dir;
    const int closed = addUserFunc();
    const int minimised = addUserFunc();
    const int shown = addUserFunc();
    ASSERT_TRUE(shell.mfpC_FbdFrame(closed) && shell.mfpC_FbdFrame(minimised) && shell.mfpC_FbdFrame(shown));
    for (int n : {closed, minimised, shown})
        shell.mfpC_FbdFrame(n)->showNormal();
    shell.mfpC_FbdFrame(closed)->close();
    shell.mfpC_FbdFrame(minimised)->showMinimized();
    QApplication::processEvents();

    ASSERT_TRUE(SaveCloseAndReopen(shell, dir.filePath(QStringLiteral("sub.kal"))));
    QApplication::processEvents();
    const struct {
        int number;
        int state; // 1 minimised, 2 normal, 3 hidden
    } cases[] = {{closed, 3}, {minimised, 1}, {shown, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        CChildFrame* frame = shell.mfpC_FbdFrame(c.number);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->mfi_ShowState(), c.state);
        EXPECT_EQ(fbd()->mfpC_GetFBDWindow(c.number)->mfi_GetShowState(), c.state);
    }
}

// ... and shows the part of the sheet it was scrolled to.
TEST_F(SubSheetShell, ASubSheetWindowScrollsBackWhereItWasSaved)
{
    QTemporaryDir dir;
    const int number = addUserFunc();
    CChildFrame* sub = shell.mfpC_FbdFrame(number);
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    sub->setGeometry(QRect(40, 30, 260, 180));
    QApplication::processEvents();
    auto* view = qobject_cast<CZNTView*>(sub->widget());
    ASSERT_NE(view, nullptr);
    const QPoint scrolled(30, 45);
    view->mf_SetScrollPos(scrolled);
    ASSERT_EQ(view->mfC_GetScrollPos(), scrolled);

    ASSERT_TRUE(SaveCloseAndReopen(shell, dir.filePath(QStringLiteral("sub.kal"))));
    QApplication::processEvents();
    auto* reopened = shell.mfpC_FbdFrame(number) ? qobject_cast<CZNTView*>(shell.mfpC_FbdFrame(number)->widget()) : nullptr;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->mfC_GetScrollPos(), scrolled);
}

// Sheet numbers end at 100: the document refuses the sheet, and the window
// that would show it is refused too.
TEST_F(SubSheetShell, ASheetThatCannotBeMadeIsReported)
{
    messages.clear();
    shell.mf_NewSubFbdWnd(101, 1, 0, 1, 0);
    EXPECT_EQ(fbd()->mfpC_GetFBDWindow(101), nullptr);
    EXPECT_EQ(shell.mfpC_FbdFrame(101), nullptr);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].stringId, 13299u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Unable to create FBD Window."));
    EXPECT_EQ(messages.last().buttons, kal::platform::MessageButtons::Ok);
}

} // namespace
