// The block dialogs in the running program: a block of a new program is
// double-clicked, its dialog answered, and the saved program read back.
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/display/smr.h"
#include "blocks/display/smrdlg.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicdialogs.h"
#include "common/blockclicks.h"
#include "common/fbdwiring.h"
#include "common/savereopen.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "editor/zntview.h"
#include "forge/memoryuse.h"
#include "model/fbddoc.h"
#include "model/virtualdevice.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kal::app;

namespace {

class BlockDialogsInTheProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfn_AskControllerType = [](int, ZNTControllerChoice& c) {
            c = {1, -1, 0, 0}; // a second-series controller
            return true;
        };
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    void TearDown() override
    {
        shell.mf_SetProgramFactory(nullptr);
    }

    CZNTDoc* fbd() const { return shell.mfpC_Program()->mfpC_FbdDoc(); }
    CZNTDoc* schematic() const { return shell.mfpC_Program()->mfpC_SchematicDoc(); }

    // A block of the kind on the main sheet of the document.
    template <class T>
    T* place(CZNTDoc* doc, unsigned number)
    {
        return kal::testfakes::AddBlock(*doc, new T(QPoint(200, 120), number, doc), number);
    }

    // Lengthens the filler's expression until the program's code takes this
    // many bytes.
    void fillTo(CZNTFuncBool* filler, int bytes)
    {
        ZNTBlockParams params;
        filler->mf_SetParams(params);
        const int rest = kal::forge::CodeInfoOf(*fbd()).mi_CodeSize;
        params.text = QByteArray(bytes - rest, 'A');
        filler->mf_SetParams(params);
        ASSERT_EQ(kal::forge::CodeInfoOf(*fbd()).mi_CodeSize, bytes);
    }

    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
    kal::testfakes::ScriptedDialogs run;
    const QStringList& opened = run.opened;
};

} // namespace

TEST_F(BlockDialogsInTheProgram, ATimersEntriesAreSavedWithTheProgram)
{
    auto* delay = place<CZNTFuncDelay>(fbd(), 1);
    run.always = [](QDialog& d) {
        QLineEdit* on = d.findChild<QLineEdit*>("IDC_8457");
        ASSERT_TRUE(on);
        on->selectAll();
        QTest::keyClicks(on, "20");
        QRadioButton* second = d.findChild<QRadioButton*>("IDC_8465");
        kal::testfakes::Click(second);
        QTest::keyClick(&d, Qt::Key_Return); // Enter presses OK
    };
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList{"IDD_2083"});
    EXPECT_TRUE(fbd()->IsModified());

    QTemporaryDir dir;
    const QString path = dir.path() + "/timer.kal";
    ASSERT_TRUE(SaveAs(shell, path));
    shell.OnFileClose();
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [&](const QString&) { return path; };
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    auto* read = dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem('B', 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfui_GetOnDelay(), 20u);
    EXPECT_EQ(read->mfui_GetTimeUnit(), 3u);
}

TEST_F(BlockDialogsInTheProgram, SchematicWindowOpensTimersButNotWordBlocks)
{
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ViewSchematic);
    ASSERT_TRUE(shell.mfpC_SchematicFrame());
    auto* view = qobject_cast<CZNTView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(view);
    view->viewport()->resize(900, 700);
    auto doubleClick = [view](CZNTBlockItem* block) { kal::testfakes::DoubleClickBlock(view, block); };
    auto* delay = place<CZNTFuncDelay>(schematic(), 2);
    run.always = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    doubleClick(delay);
    EXPECT_EQ(opened, QStringList{"IDD_2083"});

    // Word and Boolean blocks need their wires, which only the diagram has.
    for (CZNTBlockItem* word : {static_cast<CZNTBlockItem*>(place<CZNTFuncAddition>(schematic(), 3)),
                                static_cast<CZNTBlockItem*>(place<CZNTFuncBool>(schematic(), 4))}) {
        DocRect r = word->mfC_GetRect();
        r.OffsetRect(0, 100 * int(word->mfui_GetDeviceNo()));
        word->mf_SetRect(r);
        doubleClick(word);
    }
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(messages.ids(), QList<unsigned>({13189, 13189}));
}

// The block dialogs' memory checks stop where a program can no longer be
// written: the code area less the link-device tables of the link memory
// setting (300 bytes a step; a setting without tables takes nothing).
TEST_F(BlockDialogsInTheProgram, MemoryChecksStopWhereTheProgramCanNoLongerBeWritten)
{
    auto* smr = place<CZNTFnSMR>(fbd(), 1);
    auto* filler = place<CZNTFuncBool>(fbd(), 2);
    CZNTVirtualDevice* links = static_cast<CFBDDoc*>(fbd())->mfpC_GetVirtualDevice();
    ASSERT_TRUE(links);
    const struct {
        unsigned setting;
        int room;
    } cases[] = {{0, 5000}, {1, 4700}, {2, 4400}, {3, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        links->mf_SetDevice(c.setting);
        // What can be written: the program checks before a write.
        fillTo(filler, c.room);
        EXPECT_TRUE(kal::forge::ProgramFits(*fbd()));
        fillTo(filler, c.room + 1);
        EXPECT_FALSE(kal::forge::ProgramFits(*fbd()));

        // Four bytes short of it: a command four characters longer fits,
        // five are refused.
        fillTo(filler, c.room - 4);
        const QString start = QString::fromLatin1(smr->mf_GetBitOff());
        const struct {
            const char* added;
            QList<unsigned> shown;
        } tries[] = {{"BCDEF", {13325}}, {"BCDE", {}}};
        for (const auto& t : tries) {
            messages.clear();
            run.next([&](QDialog& d) {
                kal::testfakes::TypeInto(d, CZNTFuncSMRDlg::IDC_BIT_OFF, start + QLatin1String(t.added));
                d.findChild<QPushButton*>("IDOK")->click();
            });
            smr->OnLButtonDblClk(0);
            EXPECT_EQ(messages.ids(), t.shown) << t.added;
        }
        EXPECT_EQ(smr->mf_GetBitOff(), start.toLatin1() + "BCDE");
    }
}
