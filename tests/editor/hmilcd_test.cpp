// The LCD panel picture on the schematic: one at most, moved but never
// resized, its text bounded by the cells, its file rectangle the LCD's own.
#include "hmishell.h"
#include "common/savereopen.h"

#include "appstate/commandids.h"
#include "model/programfile.h"
#include "model/speclcdimg.h"

class HmiLcd : public HmiShell {};

TEST_F(HmiLcd, ASecondPictureIsRefusedWithANotice)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    // As wide as the second series' LCD, the controller's.
    EXPECT_EQ(lcd->mfC_GetRect(), DocRect(10, 10, 10 + CZNTSpecLCDImg::kWidth2, 92));
    command(cmd::InsertLcdImage);
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 1);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13213});
}

TEST_F(HmiLcd, APressNeverResizesThePictureAndADragMovesIt)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    hclick(QPoint(100, 50));
    ASSERT_TRUE(hview()->IsSelected(lcd));
    // On its corner handle: it moves as a whole.
    hdrag(QPoint(236, 92), QPoint(266, 112));
    EXPECT_EQ(lcd->mfC_GetRect(), DocRect(40, 30, 266, 112));
    EXPECT_EQ(lcd->mfC_GetSavedRect(), lcd->mfC_GetRect());
}

TEST_F(HmiLcd, PaintingLeavesTheProgramUnmodifiedAndSavingKeepsTheLcdArea)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    lcd->mi_Background = 0;
    hmi()->SetModifiedFlag(false);
    QImage image(hport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    hview()->mf_Render(painter, image.rect());
    EXPECT_FALSE(hmi()->IsModified());

    // Grown by a key strip while running: the file keeps the LCD area.
    const DocRect area = lcd->mfC_GetSavedRect();
    EXPECT_EQ(area, DocRect(10, 10, 10 + CZNTSpecLCDImg::kWidth2, 92)); // a second-series controller
    lcd->mf_SetRect(DocRect(10, 10, 236, 116));
    lcd->mf_SetLCDText("HELLO");
    const QString path = home.path() + "/lcd.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    CZNTSpecLCDImg* read = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetRect(), area);
    EXPECT_EQ(read->mi_Background, 1);
}

// A picture as an earlier save may have left it (the first series' width,
// filled as the light was on): shown, it is as wide as its series and as
// green as the light now is, and saving it then writes what saving it
// unseen does.
TEST_F(HmiLcd, ShowingTheProgramChangesNothingItsFileKeeps)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    const DocRect area(10, 10, 10 + CZNTSpecLCDImg::kWidth1, 92);
    lcd->mC_SavedRect = area;
    lcd->mf_SetRect(area);
    lcd->mf_SetFillColor(0x00FFFF);
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.path() + "/lcd.kal"));
    lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    const QByteArray unseen = CZNTProgramFile::mfC_WriteContents(*hmi());
    QImage image(hport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    hview()->mf_Render(painter, image.rect());
    EXPECT_EQ(lcd->mfC_GetRect().Width(), CZNTSpecLCDImg::kWidth2);
    EXPECT_EQ(image.pixel(hclient(QPoint(24, 24))), qRgb(0, 255, 0));
    EXPECT_FALSE(hmi()->IsModified());
    EXPECT_EQ(lcd->mfC_GetSavedRect(), area);
    EXPECT_EQ(lcd->mfui_GetFillColor(), 0x00FFFFu);
    EXPECT_TRUE(CZNTProgramFile::mfC_WriteContents(*hmi()) == unseen);
}

TEST_F(HmiLcd, TextPastTheLastCellIsNotShown)
{
    ASSERT_EQ(fbd()->mfi_Series(), 1); // 4 rows of 12
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    auto shown = [&](const QByteArray& text) {
        lcd->mf_SetLCDText(text);
        QImage image(hport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        hview()->mf_Render(painter, image.rect());
        return image;
    };
    const QByteArray full(48, 'A');
    EXPECT_EQ(shown(full), shown(full + "WWWW"));
    EXPECT_NE(shown(full), shown(QByteArray(47, 'A') + "W"));
}

// However the picture is moved (dragged, by the arrow keys, back by undo),
// it stays where it was put, and the file keeps that place.
TEST_F(HmiLcd, TheArrowKeysAndUndoMoveThePictureForGood)
{
    command(cmd::InsertLcdImage);
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    auto repaint = [&] {
        QImage image(hport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        hview()->mf_Render(painter, image.rect());
    };
    repaint(); // as wide as the controller's series
    const DocRect inserted = lcd->mfC_GetRect();
    auto at = [&](QPoint topLeft) {
        return DocRect(topLeft.x(), topLeft.y(), topLeft.x() + inserted.Width(), topLeft.y() + inserted.Height());
    };
    hclick(QPoint(100, 50));
    ASSERT_TRUE(hview()->IsSelected(lcd));
    hdrag(QPoint(100, 50), QPoint(130, 70));
    repaint();
    ASSERT_EQ(lcd->mfC_GetRect(), at({40, 30}));
    command(kal::app::cmd::EditUndo);
    repaint();
    EXPECT_EQ(lcd->mfC_GetRect(), at({10, 10}));

    hview()->mfi_SelectObj(lcd, false);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
        hkey(k);
    repaint();
    EXPECT_EQ(lcd->mfC_GetRect(), at({13, 12}));
    EXPECT_EQ(lcd->mfC_GetSavedRect(), lcd->mfC_GetRect());

    ASSERT_TRUE(SaveCloseAndReopen(shell, home.path() + "/moved.kal"));
    ASSERT_TRUE(hmi()->mfpC_GetSpecLCDImg());
    EXPECT_EQ(hmi()->mfpC_GetSpecLCDImg()->mfC_GetRect(), at({13, 12}));
}
