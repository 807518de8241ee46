// What a saved program file keeps of its schematic and reads back: comments,
// shapes and their next ids, the zoom, and the schematic window hidden.
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "shellstart.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/programdocs.h"
#include "appstate/commandids.h"
#include "model/comment.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/ole.h"
#include "model/shape.h"
#include "common/modaldialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SchematicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfpC_MainFrame()->resize(1024, 768);
        shell.mfpC_MainFrame()->mfn_AskSavePath = [this](const QString&, const QString&) { return nextPath; };
        shell.mfpC_MainFrame()->mfn_AskSaveType = [this] { return nextType; };
    }
    void TearDown() override
    {
        theApp().mb_SimulationRunning = 0;
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    void newProgram(int type) { ASSERT_TRUE(NewTestProgram(shell, type)); }
    bool saveAs(const QString& name, int type)
    {
        nextPath = dir.filePath(name);
        nextType = type;
        return shell.OnFileSaveAs();
    }
    bool reopen()
    {
        const QString path = nextPath;
        shell.OnFileClose();
        return shell.OpenDocumentFile(path);
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }
    // Insert > Object on the schematic, the file picked in the file dialog.
    void insertObject(const QString& path)
    {
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
        kal::testfakes::WhenDialog([path](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_TRUE(files);
            files->selectFile(path);
            d->accept();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::InsertObject);
    }

    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    QString nextPath;
    int nextType = 1;
};

TEST_F(SchematicFileTest, CommentsShapesFrameAndZoomComeBack)
{
    newProgram(0);
    hmi()->mf_AddComment(7, new CZNTComment(DocRect(20, 20, 120, 60), hmi()));
    hmi()->mf_AddShape(5, new CZNTRect(DocRect(200, 100, 240, 140), hmi()));
    hmi()->mi_ZoomIndex = 4;
    ASSERT_TRUE(saveAs(QStringLiteral("items.kal"), 1));
    shell.mfpC_SchematicFrame()->close(); // hidden while the FBD window shows
    QApplication::processEvents();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    ASSERT_TRUE(shell.OnFileSave());
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(hmi()->mfpC_GetComment(7));
    EXPECT_GT(hmi()->mfi_CreateCommentId(), 7);
    EXPECT_TRUE(hmi()->mfpC_GetShape(5));
    EXPECT_EQ(hmi()->mfi_CreateShapeId(), 6);
    EXPECT_EQ(hmi()->mi_ZoomIndex, 4);
    EXPECT_EQ(hmi()->mi_FrameState, 3);
    EXPECT_FALSE(shell.mfpC_SchematicFrame()->isVisible());

    // Without comments the next comment id is one.
    shell.OnFileClose();
    newProgram(0);
    ASSERT_TRUE(saveAs(QStringLiteral("none.kal"), 1));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(hmi()->mfi_CreateCommentId(), 1);
}

// Embedded objects take their ids from the shapes' counter; one inserted
// after opening must not take the id of one read from the file.
TEST_F(SchematicFileTest, AnObjectInsertedAfterOpeningLeavesTheObjectsOfTheFile)
{
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("notes");
    f.close();
    newProgram(0);
    insertObject(text);
    ASSERT_EQ(hmi()->mC_OleItems.GetCount(), 1);
    CZNTDrawObj* first = dynamic_cast<CZNTDrawObj*>(hmi()->mfpC_GetOleObj(0));
    ASSERT_TRUE(first);
    first->mf_SetRect(DocRect(200, 150, 260, 190));
    ASSERT_TRUE(saveAs(QStringLiteral("objects.kal"), 1));
    ASSERT_TRUE(reopen());
    ASSERT_EQ(hmi()->mC_OleItems.GetCount(), 1);
    insertObject(text);
    EXPECT_EQ(hmi()->mC_OleItems.GetCount(), 2);
    int fromFile = 0;
    for (const auto& e : hmi()->mC_OleItems)
        if (auto* obj = dynamic_cast<CZNTDrawObj*>(e.value); obj && obj->mfC_GetRect() == DocRect(200, 150, 260, 190))
            ++fromFile;
    EXPECT_EQ(fromFile, 1) << "the object read from the file is still there";
}

// A maximised or minimised schematic window is kept in the file with the
// place it takes when restored.
TEST_F(SchematicFileTest, AMaximisedOrMinimisedWindowKeepsItsRestoredPlace)
{
    shell.mfpC_MainFrame()->show();
    const QRect normal(30, 20, 400, 300);
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        newProgram(0);
        CChildFrame* schematic = shell.mfpC_SchematicFrame();
        schematic->showNormal();
        schematic->setGeometry(normal);
        if (state == 0)
            schematic->showMaximized();
        else
            schematic->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(saveAs(QStringLiteral("frame.kal"), 1));
        EXPECT_EQ(state == 0 ? schematic->isMaximized() : schematic->isMinimized(), true);
        // What the file holds.
        EXPECT_EQ(hmi()->mi_FrameState, state);
        EXPECT_EQ(hmi()->mR_FrameRect, DocRect(30, 20, 430, 320));
        ASSERT_TRUE(reopen());
        EXPECT_EQ(hmi()->mR_FrameRect, DocRect(30, 20, 430, 320));
        shell.OnFileClose();
    }
}

// Saving notes the schematic window's state and restored place, which the
// window takes again on opening; a program opened and saved again keeps both,
// round after round.
TEST_F(SchematicFileTest, AMinimisedWindowKeepsItsStateAndPlaceOverSavesAndOpenings)
{
    shell.mfpC_MainFrame()->show();
    newProgram(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    schematic->setGeometry(30, 20, 400, 300);
    schematic->showMinimized();
    QApplication::processEvents();
    for (const char* name : {"first.kal", "second.kal", "third.kal"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(saveAs(QString::fromLatin1(name), 1));
        EXPECT_EQ(hmi()->mi_FrameState, 1);
        EXPECT_EQ(hmi()->mR_FrameRect, DocRect(30, 20, 430, 320));
        ASSERT_TRUE(reopen());
        QApplication::processEvents();
        EXPECT_TRUE(shell.mfpC_SchematicFrame()->isMinimized());
    }
    shell.mfpC_SchematicFrame()->showNormal();
    EXPECT_EQ(shell.mfpC_SchematicFrame()->geometry(), QRect(30, 20, 400, 300));
}

} // namespace

