// Objects lying over each other keep their order through a save and a
// reopen: the one made last lies on top, on screen and on paper, and a click
// where they overlap takes the one on top.
#include "hmishell.h"
#include "printedsheet.h"
#include "viewimage.h"
#include "common/savereopen.h"

#include "appstate/commandids.h"
#include "model/comment.h"
#include "model/speclcdimg.h"

namespace {

class SchematicDrawingOrder : public HmiShell {
protected:
    void saveAndReopen()
    {
        ASSERT_TRUE(SaveCloseAndReopen(shell, home.path() + "/order.kal"));
        // The schematic window in front again, as before.
        CChildFrame* frame = shell.mfpC_SchematicFrame();
        frame->showNormal();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame);
        hview()->resize(900, 700);
    }
    QImage shown() const
    {
        hview()->mfi_SelectObj(nullptr, false);
        hview()->mf_SetScrollPos({0, 0});
        QImage image(QSize(500, 300), QImage::Format_RGB32);
        QPainter painter(&image);
        hview()->mf_Render(painter, image.rect());
        return image;
    }
    QImage printed() const
    {
        return PrintedFirstPage(fbd(), kal::editor::ZNTPrintDevice::mfs_Paper(297, 210, 100), 100,
                                &ZNTPrintOptions::mb_PrintHmiWindow);
    }
    // The object a click at `doc` selects.
    CZNTDrawObj* pick(QPoint doc)
    {
        hclick(doc);
        return hview()->mfi_GetSelectedCount() == 1 ? hview()->mfC_Selection().front() : nullptr;
    }
};

// The LCD picture inserted after a rectangle and an oval lies over both.
TEST_F(SchematicDrawingOrder, TheLcdPictureInsertedAfterTheShapesStaysOnTopThroughTheFile)
{
    ASSERT_TRUE(drawShape(cmd::DrawRect, {40, 40}, {160, 120}));
    ASSERT_TRUE(drawShape(cmd::DrawOval, {70, 50}, {190, 130}));
    command(cmd::InsertLcdImage);
    ASSERT_TRUE(hmi()->mfpC_GetSpecLCDImg());
    const QPoint overlap(100, 70);
    EXPECT_EQ(pick(overlap), hmi()->mfpC_GetSpecLCDImg());
    const QImage before = shown();
    const QImage beforeOnPaper = printed();

    saveAndReopen();
    EXPECT_EQ(pick(overlap), hmi()->mfpC_GetSpecLCDImg());
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(printed() == beforeOnPaper);
}

class SheetDrawingOrder : public EditorShell {
protected:
    // A comment placed with the comment tool at `at`, given `text`.
    CZNTComment* placeComment(QPoint at, const char* text)
    {
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
        click(at);
        CZNTComment* made = nullptr;
        for (const auto& e : sheet()->mf_GetCommentMap())
            if (e.value->mfC_GetText().isEmpty())
                made = e.value;
        if (made)
            made->mf_SetText(text);
        return made;
    }
    QImage shown() const
    {
        view()->mfi_SelectObj(nullptr, false);
        return renderView(*view(), 2, QSize(600, 400));
    }
};

// Of two comments on the main sheet, the second lies over the first.
TEST_F(SheetDrawingOrder, TheSecondCommentStaysOverTheFirstThroughTheFile)
{
    useGrid(false);
    ASSERT_TRUE(placeComment({200, 150}, "FIRST COMMENT"));
    CZNTComment* second = placeComment({230, 170}, "SECOND");
    ASSERT_TRUE(second);
    const QPoint overlap(240, 180);
    EXPECT_EQ(sheet()->mfpC_HitTest(overlap), second);
    const QImage before = shown();
    const QImage beforeOnPaper = PrintedFirstPage(fbd(), kal::editor::ZNTPrintDevice::mfs_Paper(297, 210, 100));

    ASSERT_TRUE(SaveCloseAndReopen(shell, home.path() + "/order.kal"));
    auto* top = dynamic_cast<CZNTComment*>(sheet()->mfpC_HitTest(overlap));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->mfC_GetText(), "SECOND");
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(PrintedFirstPage(fbd(), kal::editor::ZNTPrintDevice::mfs_Paper(297, 210, 100)) == beforeOnPaper);
}

} // namespace
