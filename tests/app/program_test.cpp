// The shell with the program model's documents: a new program in its two
// windows, saving and opening it again, and the FBD sheet as a person sees
// it at 100 % and 50 %.
#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "common/savereopen.h"
#include "common/scriptedmessages.h"
#include "editor/fbdview.h"
#include "editor/viewimage.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "platform/codepage.h"
#include "shellstart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace kal::app;

namespace {

// Drives the shell through a full program life and checks what it draws. The fixture scripts the
// controller choice, so a new program opens without anyone answering a dialog, and its helpers
// look up the current document and view at every call. One test counts the sheet's slots, saves,
// closes and opens the file again; the other puts a comment and a wire into the model and samples
// rendered pixels at two zooms. Pointers into a program hold only until it is closed.
class ModelShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        // Has to be set before OnFileNew, which gets its controller type here; returning true
        // accepts the choice.
        shell.mfn_AskControllerType = [](int, ZNTControllerChoice& c) {
            c = {0, 0, -1, -1}; // type 0
            return true;
        };
    }
    void TearDown() override { shell.mf_SetProgramFactory(nullptr); }

    // Call only while a program is open: the program pointer is dereferenced unchecked, and the
    // static_cast does not test the document's type.
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    // Gives null when the frame holds another kind of widget, so the test asserts it before use.
    CFBDView* fbdView() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }

    // Declared before the shell and so destroyed after it: the scripted messages are still there
    // while the shell shuts down.
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

int countSlots(CFBDWnd* sheet, bool inputs)
{
    return int(sheet->mf_GetColumn(inputs).size());
}

TEST_F(ModelShell, NewProgramSaveAsOpenAndTheRecentList)
{
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
    ASSERT_TRUE(sheet);
    // Type 0 is the base unit with 4 inputs and 2 outputs.
    const int inputs = 4;
    EXPECT_EQ(countSlots(sheet, true), 4);
    EXPECT_EQ(countSlots(sheet, false), 2);
    ASSERT_TRUE(fbdView());
    EXPECT_EQ(fbdView()->mfpC_GetCurFbdWnd(), sheet);

    QTemporaryDir dir;
    const QString path = dir.path() + "/mixer.kal";
    ASSERT_TRUE(SaveAs(shell, path));
    ASSERT_TRUE(QFile::exists(path));
    shell.OnFileClose();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());

    shell.mfpC_MainFrame()->mfn_AskOpenPath = [&](const QString&) { return path; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileOpen);
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // The earlier sheet pointer belonged to the closed program, so the sheet is fetched afresh
    // from the reopened one.
    EXPECT_EQ(countSlots(fbd()->mfpC_GetFBDWindow(0), true), inputs);
    EXPECT_EQ(shell.mfC_RecentFiles().at(0), path);
    EXPECT_EQ(shell.mfpC_MainFrame()->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - mixer.kal"));

    shell.mfpC_SchematicFrame()->close();
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    // The closed frame can still be reached through the shell; only its show state tells that it
    // is closed.
    EXPECT_EQ(shell.mfpC_SchematicFrame()->mfi_ShowState(), 3);
}

TEST_F(ModelShell, TheSheetShowsSlotsWireAndCommentWhereTheModelPutsThem)
{
    shell.OnFileNew();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    CFBDWnd* sheet = fbd()->mfpC_GetFBDWindow(0);
    const DocRect base = sheet->mfpC_GetBaseRect()->mfC_GetRect();

    // Places are offsets from the base rectangle, so the test holds wherever the sheet lies in the
    // document.
    auto* comment = new CZNTComment(DocRect(base.left + 150, base.top + 40, base.left + 260, base.top + 70), fbd());
    comment->mf_SetText(kal::platform::toCp1251(u"НАСОС 1"));
    comment->mf_SetWndId(0);
    sheet->mf_AddComment(fbd()->mfi_CreateCommentListId(), comment);

    auto* wire = new CZNTConnect(DocRect(base.left + 100, base.top + 150, base.left + 100, base.top + 150), fbd());
    wire->mf_SetWndId(0);
    wire->mfp_GetPoints() = {QPoint(base.left + 100, base.top + 150), QPoint(base.left + 300, base.top + 150)};
    // Red sits in the low byte, the reverse of Qt's 0xRRGGBB order.
    wire->mf_SetColor(0x0000FF); // red
    wire->mf_SetWidth(3);
    fbd()->mf_AddConnectObj(fbd()->mfi_CreateConnectObjsId(), wire);

    shell.mfpC_MainFrame()->resize(1024, 768);
    const QList<CZNTFbdIoRect*> inputs = sheet->mf_GetColumn(true);
    ASSERT_FALSE(inputs.isEmpty());
    const DocRect slot = inputs.first()->mfC_GetRect();

    // These are zoom indexes, not factors: 2 draws at 100 %, 4 at 50 %.
    for (int zoom : {2, 4}) {
        const double s = zoom == 2 ? 1.0 : 0.5;
        const QImage image = renderView(*fbdView(), zoom, QSize(900, 700));
        image.save(QStringLiteral("/tmp/kal-fbd-%1.png").arg(zoom == 2 ? 100 : 50));
        // Scales a document coordinate to the nearest pixel: 301 at 50 % gives 150.5 + 0.5, so
        // 151.
        auto at = [s](int v) { return int(v * s + 0.5); };
        // The wire's middle is red.
        const QColor mid = image.pixelColor(at(base.left + 200), at(base.top + 150));
        // Limits instead of exact red: at 50 % the 3-unit wire is only 1.5 pixels wide and may
        // blend with the background.
        EXPECT_GT(mid.red(), 200) << "zoom " << zoom;
        EXPECT_LT(mid.green(), 80) << "zoom " << zoom;
        // The first input slot's frame: its edges are drawn, its middle is not black.
        EXPECT_TRUE(anyDark(image, QRect(QPoint(at(slot.left) - 1, at(slot.top)), QPoint(at(slot.left) + 1, at(slot.bottom - 1)))))
            << "zoom " << zoom;
        // The comment's text lies inside its box.
        const QRect box(QPoint(at(comment->mfC_GetRect().left) + 2, at(comment->mfC_GetRect().top) + 2),
                        QPoint(at(comment->mfC_GetRect().right) - 2, at(comment->mfC_GetRect().bottom) - 2));
        // The box is drawn in by 2 pixels on each side, so a line along the comment's edge does
        // not count as text.
        EXPECT_TRUE(anyDark(image, box)) << "zoom " << zoom;
        // Below the sheet nothing is drawn.
        EXPECT_EQ(image.pixelColor(at(base.left + 200), at(base.bottom + 20)), QColor(Qt::white)) << "zoom " << zoom;
    }
}

} // namespace
