// The screen preview of the second series' display dialog as the user sees
// it on opening: which word sources show their value pattern, and blocks of
// one screen meeting in a cell.
#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "displayprogram.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// Joins the 12 cells of a row counted from 0. Blanks are kept, so a caller must compare against a
// padded text or trim the result.
QString PreviewRow(const CZNTLcdGrid* grid, int row)
{
    QString text;
    for (int c = 0; c < 12; ++c)
        text += grid->mfC_Cell(row, c).ch;
    return text;
}

} // namespace

// Both passes build the same program except for the source block, so a difference in the first row
// can only come from what drives the word input.
TEST(ScreenPreviewDialog, CalculatedSourcesShowNoPattern)
{
    for (const bool fromAddition : {true, false}) {
        CZNTProgram program = kal::test::NewDisplayProgram(1);
        CFBDDoc& doc = *program.mp_Fbd;
        auto* display = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 100), 1, &doc), 1);
        // The casts give both branches the common base type, which the conditional operator needs
        // because the two block classes differ.
        CZNTBlockItem* source = fromAddition
            ? static_cast<CZNTBlockItem*>(AddBlock(doc, new CZNTFuncAddition(QPoint(10, 100), 2, &doc), 2))
            : static_cast<CZNTBlockItem*>(AddBlock(doc, new CZNTFuncDelay(QPoint(10, 100), 2, &doc), 2));
        const int in = PinOfType(display, PIN_WORD_IN);
        const int out = PinOfType(source, PIN_WORD_OUT);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0) << fromAddition;
        AddWire(doc, source, out, display, in);
        // The display has to be told about the wire before the dialog opens. The check that
        // follows keeps the addition case from passing just because nothing was connected.
        display->mf_WireConnected(in);
        ASSERT_TRUE(display->mfb_IsWired());

        CZNTFuncDisplayExtDlg dialog(display);
        dialog.show();
        const QString shown = PreviewRow(dialog.mfpC_GetGrid(), 0).trimmed();
        if (fromAddition)
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        else
            EXPECT_FALSE(shown.isEmpty());
        dialog.reject();
    }
}

TEST(ScreenPreviewDialog, BlocksOfOneScreenMeetingWarn)
{
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    CFBDDoc& doc = *program.mp_Fbd;
    // One bit output enables both displays, and the dialog opened on the first then lists two ids
    // in its group.
    auto* trigger = AddBlock(doc, new CZNTFuncDelay(QPoint(10, 100), 3, &doc), 3);
    const int triggerOut = PinOfType(trigger, PIN_BIT_OUT);
    ASSERT_GE(triggerOut, 0);
    auto* first = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 100), 1, &doc), 1);
    auto* second = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 200), 2, &doc), 2);
    first->mfui_SetPositionL(3);
    first->mfC_SetText("ABC");
    // The first block's "ABC" fills columns 1 to 3 and this one's "XYZ" columns 2 to 4, so they
    // meet in columns 2 and 3.
    second->mfui_SetPositionX(2);
    second->mfui_SetPositionL(3);
    second->mfC_SetText("XYZ");
    for (CZNTFuncDisplay* display : {first, second}) {
        const int enable = PinOfType(display, PIN_BIT_IN);
        ASSERT_GE(enable, 0);
        AddWire(doc, trigger, triggerOut, display, enable);
        display->mf_WireConnected(enable);
    }

    // The block the dialog is opened on is the edited one. Its text stays on top in red, and the
    // other block shows only the "Z" left over in column 4, in blue.
    CZNTFuncDisplayExtDlg dialog(first);
    dialog.show();
    ASSERT_EQ(dialog.mfC_GetGroupIds().size(), 2u);
    const CZNTLcdGrid* grid = dialog.mfpC_GetGrid();
    EXPECT_EQ(PreviewRow(grid, 0), QStringLiteral("ABCZ        "));
    EXPECT_EQ(grid->mfC_Cell(0, 2).fore, QColor(255, 0, 0));
    EXPECT_EQ(grid->mfC_Cell(0, 3).fore, QColor(0, 0, 255));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("IDC_8544"))->text(),
              QStringLiteral("Предупреждение: Сообщение перекрывается"));
    dialog.reject();
}

// An LG of 8 from X 7 would reach column 14. The bar has to stop at column 12 and must not go on
// in the next row.
TEST(ScreenPreviewDialog, EditedBarIsRedToTheRowsEnd)
{
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    CFBDDoc& doc = *program.mp_Fbd;
    auto* display = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 100), 1, &doc), 1);
    auto* source = AddBlock(doc, new CZNTFuncDelay(QPoint(10, 100), 2, &doc), 2);
    const int in = PinOfType(display, PIN_WORD_IN);
    AddWire(doc, source, PinOfType(source, PIN_WORD_OUT), display, in);
    display->mf_WireConnected(in);
    // With this option on, the value is shown as a bar, so the cells are expected to change their
    // background and hold no characters.
    display->mfb_SetCheckOption2(true);
    display->mfui_SetPositionX(7);
    display->mfui_SetPositionY(2);
    display->mfui_SetPositionLG(8);

    CZNTFuncDisplayExtDlg dialog(display);
    dialog.show();
    const CZNTLcdGrid* grid = dialog.mfpC_GetGrid();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c) {
            // Comparing the two conditions for equality tests both directions: columns 7 to 12 of
            // row 2 must be red and no other cell of the screen may be.
            EXPECT_EQ(grid->mfC_Cell(r, c).back == QColor(255, 0, 0), r == 1 && c >= 6) << r << "," << c;
            EXPECT_EQ(grid->mfC_Cell(r, c).ch, u' ') << r << "," << c;
        }
    dialog.reject();
}

TEST(ScreenPreviewDialog, OtherBlocksBarsAreBlue)
{
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    CFBDDoc& doc = *program.mp_Fbd;
    auto* trigger = AddBlock(doc, new CZNTFuncDelay(QPoint(10, 100), 3, &doc), 3);
    auto* source = AddBlock(doc, new CZNTFuncDelay(QPoint(10, 300), 4, &doc), 4);
    auto* first = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 100), 1, &doc), 1);
    auto* second = AddBlock(doc, new CZNTFuncDisplay(QPoint(100, 200), 2, &doc), 2);
    // X is 1 for the first display and 6 for the second. With an LG of 3 the bars cover columns 1
    // to 3 and 6 to 8 and do not touch.
    unsigned x = 1;
    for (CZNTFuncDisplay* display : {first, second}) {
        const int enable = PinOfType(display, PIN_BIT_IN);
        AddWire(doc, trigger, PinOfType(trigger, PIN_BIT_OUT), display, enable);
        display->mf_WireConnected(enable);
        const int in = PinOfType(display, PIN_WORD_IN);
        AddWire(doc, source, PinOfType(source, PIN_WORD_OUT), display, in);
        display->mf_WireConnected(in);
        display->mfb_SetCheckOption2(true);
        display->mfui_SetPositionX(x);
        display->mfui_SetPositionLG(3);
        x += 5;
    }

    CZNTFuncDisplayExtDlg dialog(first);
    dialog.show();
    ASSERT_EQ(dialog.mfC_GetGroupIds().size(), 2u);
    const CZNTLcdGrid* grid = dialog.mfpC_GetGrid();
    for (int c = 0; c < 12; ++c) {
        const QColor back = grid->mfC_Cell(0, c).back;
        // Outside the bars the expected colour is the cell's own, so columns 4 and 5 are left open
        // here. From column 9 on, either of the two greens is accepted below.
        const QColor expected = c < 3 ? QColor(255, 0, 0) : c >= 5 && c < 8 ? QColor(0, 0, 255) : back;
        EXPECT_EQ(back, expected) << c;
        if (c >= 8) {
            EXPECT_TRUE(back == QColor(0, 255, 64) || back == QColor(0, 255, 0)) << c;
        }
    }
    // Bars of two blocks in one row are no meeting as long as they share no cell, so the warning
    // label stays empty.
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("IDC_8544"))->text().isEmpty());
    dialog.reject();
}
