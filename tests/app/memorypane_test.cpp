// The memory pane of the main window follows the program's code size, and a
// block that would overfill the controller's memory is refused.
#include "app/appshell.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "model/fbddoc.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

using namespace kal::app;

namespace {

// Drives a real application shell without showing a splash screen and checks two results of adding
// Boolean blocks: the percentage text in the main window's memory label, and the refusal of a
// block that exceeds the controller's memory. Each test calls Start first, because the document
// and label helpers read from the open program. Messages are captured by a scripted object
// declared ahead of the shell, so it is constructed before the shell and destroyed after it.
class MemoryPane : public ::testing::Test {
protected:
    void Start(ZNTControllerChoice choice)
    {
        CZNTAppShell::Options options;
        options.showSplash = false;
        options.showMaximized = false;
        ASSERT_TRUE(shell.InitInstance({}, options));
        // Answers the controller question in code, so it must be set before OnFileNew. The choice
        // is captured by value because the callback outlives this call's parameter.
        shell.mfn_AskControllerType = [choice](int, ZNTControllerChoice& c) {
            c = choice;
            return true;
        };
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    void TearDown() override { shell.mf_SetProgramFactory(nullptr); }

    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    QString pane() const { return shell.mfpC_MainFrame()->findChild<QLabel*>("IDC_59142")->text(); }
    // A Boolean block of the given expression at the next free number.
    bool AddBool(int number, const QByteArray& expression)
    {
        auto* block = new CZNTFuncBool(QPoint(100 + 10 * number, 100), unsigned(number), fbd());
        block->mf_SetParams({{}, expression});
        block->mf_SetId(number);
        if (fbd()->mf_AddBlockItem(number, block))
            return true;
        // A refused block is still owned here, while an accepted one is left to the document.
        delete block;
        return false;
    }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

TEST_F(MemoryPane, ShowsTheUsedShareAfterEveryAdditionAndOnOpening)
{
    Start({0, 0, -1, -1}); // type 0: 1500 bytes, 64 blocks
    EXPECT_EQ(pane(), QStringLiteral("0% использовано"));
    // 16 blocks of 64 are a quarter, more than their 16 x 22 bytes of 1500.
    for (int n = 1; n <= 16; ++n)
        ASSERT_TRUE(AddBool(n, "4=0"));
    EXPECT_EQ(pane(), QStringLiteral("25% использовано"));

    QTemporaryDir dir;
    const QString path = dir.path() + "/quarter.kal";
    ASSERT_TRUE(SaveAs(shell, path));
    shell.OnFileClose();
    // Blanks the label so the 25% checked below must come from opening the file, not from text
    // left over.
    shell.mfpC_MainFrame()->mf_SetMemoryPaneText(QString());
    shell.OpenDocumentFile(path);
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(pane(), QStringLiteral("25% использовано"));
}

TEST_F(MemoryPane, ABlockThatNoLongerFitsIsRefused)
{
    Start({1, -1, 0, 0}); // type 3: 5000 bytes
    const QByteArray longest = "4=0" + QByteArray("*1").repeated(30); // 82-byte record
    int number = 1;
    while (number <= 60)
        ASSERT_TRUE(AddBool(number++, longest));
    ASSERT_TRUE(AddBool(number++, "4=0" + QByteArray("*1").repeated(13))); // 4920 + 48 bytes
    EXPECT_TRUE(messages.ids().isEmpty());
    // The 61 accepted blocks take 4968 bytes, leaving 32, so another 82 would make 5050.
    EXPECT_FALSE(AddBool(number, longest));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13335});
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(number), nullptr);
    // The last accepted block, number 61, must survive the refusal of 62.
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(number - 1));
    EXPECT_EQ(fbd()->mfr_ProgramData().mb_CodeFits.load(), 0);
}

} // namespace
