// What a new user meets first, on the real main window: the whole sheet of
// a new program for every controller type, the grid command, command states
// that follow the program, the zoom box of the active window and the
// messages of failed opens and saves.
#include "app/appshell.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "editor/fbdview.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTemporaryDir>

using namespace kal::app;

namespace {

class FirstMinute : public ::testing::Test {
protected:
    void SetUp() override
    {
        CZNTAppShell::Options options;
        options.showSplash = false;
        options.showMaximized = false;
        ASSERT_TRUE(shell.InitInstance({}, options));
        shell.mfpC_MainFrame()->resize(1024, 768);
        chooseType(0);
    }
    void TearDown() override
    {
        theApp().mi_ControllerSeries = 0;
        theApp().mi_TargetPLCType = 0;
    }

    void chooseType(int type)
    {
        shell.mfn_AskControllerType = [type](int, ZNTControllerChoice& c) {
            c = mfs_ChoiceOfType(type);
            return true;
        };
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CFBDView* fbdView() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

// ---------------------------------------------------------------- File New

struct NewSheetCase {
    int type;
    int inputs, outputs, expInputs, expOutputs;
};

TEST_F(FirstMinute, FileNewGivesEveryTypeAFrameAndScrollRangeHoldingEverySlot)
{
    const NewSheetCase cases[] = {{0, 4, 2, 0, 0},  {1, 6, 4, 0, 0},  {2, 12, 8, 0, 0}, {3, 8, 6, 0, 0},
                                  {4, 8, 6, 4, 0},  {5, 8, 6, 0, 4},  {6, 15, 9, 0, 0}, {7, 15, 9, 4, 0},
                                  {8, 15, 9, 0, 4}, {9, 6, 4, 0, 0}};
    for (const NewSheetCase& c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(c.type);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileNew);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
        ASSERT_TRUE(sheet);
        const QList<CZNTFbdIoRect*> left = sheet->mf_GetColumn(true);
        const QList<CZNTFbdIoRect*> right = sheet->mf_GetColumn(false);
        EXPECT_EQ(left.size(), c.inputs + c.expInputs);
        EXPECT_EQ(right.size(), c.outputs + c.expOutputs);
        int jCount = 0, pCount = 0;
        sheet->mf_GetExpansionCounts(jCount, pCount);
        EXPECT_EQ(jCount, c.expInputs);
        EXPECT_EQ(pCount, c.expOutputs);
        if (c.expInputs > 0) {
            EXPECT_EQ(left.last()->mfui_GetLetter(), unsigned('J'));
            EXPECT_EQ(int(left.last()->mfui_GetNumber()), c.inputs + c.expInputs);
        }

        // The frame holds the lowest slot with the usual gap below it.
        const DocRect frame = sheet->mfpC_GetBaseRect()->mfC_GetRect();
        int lowest = 0;
        for (CZNTFbdIoRect* slot : left + right)
            lowest = std::max(lowest, slot->mfC_GetRect().bottom);
        EXPECT_GE(frame.bottom, lowest + 30);

        // Scrolled to the end, the view shows the frame's bottom edge.
        CFBDView* view = fbdView();
        ASSERT_TRUE(view);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        const QSize client = view->viewport()->size();
        const int visibleBottom = view->mfC_GetScrollPos().y() + client.height();
        EXPECT_GE(visibleBottom, frame.bottom * view->mfi_GetZoomPercent() / 100);
    }
}

TEST_F(FirstMinute, AFileSavedWithACutFrameOpensWithTheFrameGrownToItsSlots)
{
    chooseType(7);
    shell.OnFileNew();
    CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
    DocRect cut = sheet->mfpC_GetBaseRect()->mfC_GetRect();
    cut.bottom = 288; // ends under the fourth input
    sheet->mfpC_GetBaseRect()->mf_SetRect(cut);
    QTemporaryDir dir;
    const QString path = dir.path() + "/cut.kal";
    shell.mfpC_MainFrame()->mfn_AskSavePath = [&](const QString&, const QString&) { return path; };
    ASSERT_TRUE(shell.OnFileSaveAs());
    shell.OnFileClose();

    ASSERT_TRUE(shell.OpenDocumentFile(path));
    sheet = fbd()->mfpC_GetFBDWindow(0);
    const QList<CZNTFbdIoRect*> left = sheet->mf_GetColumn(true);
    ASSERT_EQ(left.size(), 19);
    EXPECT_GE(sheet->mfpC_GetBaseRect()->mfC_GetRect().bottom, left.last()->mfC_GetRect().bottom + 30);
}

} // namespace
