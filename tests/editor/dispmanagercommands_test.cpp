// The display manager's commands at their limits: a full program, a full
// memory, deleting cells, what the grid shows and which commands are open.
#include "controlscreens.h"
#include "editorshell.h"

#include "common/testservices.h"
#include "common/userinput.h"
#include "model/dispmanager.h"
#include "editor/dispmanagerdlg.h"
#include "editor/dispmanageredit.h"

#include <QAbstractButton>
#include <QImage>
#include <QTableWidget>

namespace {


class DispManagerCommands : public EditorShell {
protected:
    ZNTDispManagerTable& table() { return fbd()->mf_GetDispManagerTable(); }
    void useTable(int rows)
    {
        table().mi_RowCount = rows;
        table().mf_SetEmpty(false);
    }
    static QTableWidget* grid(QDialog* d) { return d->findChild<QTableWidget*>("IDC_8524"); }
    static QAbstractButton* button(QDialog* d, int id)
    {
        return d->findChild<QAbstractButton*>(id == 1 ? QString("IDOK") : QString("IDC_%1").arg(id));
    }
    static void press(QDialog* d, int id)
    {
        QAbstractButton* b = button(d, id);
        ASSERT_TRUE(b && b->isEnabled()) << id;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void cell(QDialog* d, int row, int col) { kal::testfakes::ClickCell(grid(d), row, col); }
    // Add, Copy, Paste, Open, Delete, Connect.
    static std::vector<bool> states(QDialog* d)
    {
        std::vector<bool> s;
        for (int id : {8456, 8457, 8458, 8459, 8462, 8479})
            s.push_back(button(d, id)->isEnabled());
        return s;
    }
    static QString text(QDialog* d, int row, int col)
    {
        // the text drawn into the cell's picture
        QTableWidgetItem* item = grid(d)->item(row, col);
        return item ? item->data(Qt::AccessibleTextRole).toString() : QString();
    }
};

TEST_F(DispManagerCommands, TheLastBlockNumberAndAFullMemoryStopNewScreens)
{
    // 199 'B' blocks: one more screen, then no number is left
    int blocks = 0;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
        unsigned letter = 0, number = 0;
        e.value->mf_GetDeviceInfo(letter, number);
        blocks += letter == 'B' ? 1 : 0;
    }
    while (blocks < 199) {
        const int n = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        auto* d = new CZNTFuncDisplay(QPoint(0, 0), unsigned(n), fbd(), 0);
        d->mf_SetId(n);
        d->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        ASSERT_TRUE(fbd()->mf_AddBlockItem(n, d));
        ++blocks;
    }
    bool insertAfter = true, addAfter = true;
    inDisplayManager([&](QDialog* d) {
        press(d, 8455);
        QTest::mouseClick(button(d, 8455), Qt::LeftButton);
        insertAfter = button(d, 8455)->isEnabled();
        addAfter = button(d, 8456)->isEnabled();
        d->reject();
    });
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61674});
    EXPECT_FALSE(insertAfter);
    EXPECT_FALSE(addAfter);
}

TEST_F(DispManagerCommands, AProgramThatNoLongerFitsGetsNoNewScreen)
{
    ScriptedCodeSize codeSize;
    codeSize.fits = [](CZNTDoc&) { return false; };
    TestServices program({fbd(), shell.mfpC_Program()->mfpC_SchematicDoc()});
    program.services.mp_CodeSize = &codeSize;
    fbd()->mfr_ProgramData().mb_CodeFits = 0;
    inDisplayManager([&](QDialog* d) {
        press(d, 8455);
        d->reject();
    });
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13335});
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().icon, kal::platform::MessageIcon::Error);
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        EXPECT_NE(e.value->IsA(), 907u) << "nothing inserted";
    // a screen that is there: Add DP finds no room
    codeSize.fits = [](CZNTDoc&) { return true; };
    fbd()->mfr_ProgramData().mb_CodeFits = 1;
    AddScreen(fbd(), 150, "Никакой", "");
    useTable(1);
    codeSize.fits = [](CZNTDoc&) { return false; };
    fbd()->mfr_ProgramData().mb_CodeFits = 0;
    messages.clear();
    bool addOn = true, insertOn = true;
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 0);
        press(d, 8456);
        addOn = button(d, 8456)->isEnabled();
        insertOn = button(d, 8455)->isEnabled();
        d->reject();
    });
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13335});
    EXPECT_FALSE(addOn);
    EXPECT_FALSE(insertOn);
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        EXPECT_NE(e.value->IsA(), 315u) << "no display block added";
}

TEST_F(DispManagerCommands, DeletingCellsAndCancellingTheDeletions)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    CZNTFuncDisplay* a = AddScreenText(fbd(), 160, 150, "A");
    AddScreenText(fbd(), 161, 150, "B");
    AddScreenText(fbd(), 162, 150, "C");
    table().mC_Rows[1].mC_Cells[0] = ZNTDispManagerCell{1, 162, 1};
    useTable(2);
    bool kept160 = true, kept162 = false, asked = false;
    inDisplayManager([&](QDialog* d) {
        // No: nothing goes
        cell(d, 0, 1);
        messages.answer(kal::platform::IdNo);
        press(d, 8462);
        asked = !messages.shown().empty();
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem(160)) << "No deletes nothing";
        // the copy cell only
        cell(d, 1, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        kept162 = fbd()->mfpC_GetBlockItem(162) != nullptr;
        // an owner without copies: its block leaves the program, the later cells move left
        cell(d, 0, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        kept160 = fbd()->mfpC_GetBlockItem(160) != nullptr;
        d->reject();
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(kept162) << "a copy cell takes only the cell";
    EXPECT_FALSE(kept160) << "an owner without copies takes its block";
    // Cancel puts the deleted block back on its screen; the table is unchanged
    ASSERT_EQ(fbd()->mfpC_GetBlockItem(160), a);
    EXPECT_EQ(a->mfui_GetCDPNum(), 150u);
    EXPECT_EQ(a->mfi_GetWndId(), -12);
    EXPECT_EQ(table().mC_Rows[0].mC_Cells[0].mi_DisplayNo, 160);
    EXPECT_EQ(table().mC_Rows[1].mC_Cells[0].mi_DisplayNo, 162);
}

TEST_F(DispManagerCommands, AfterDeletingTheCellsMoveLeftAndTheSelectionStays)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    AddScreenText(fbd(), 161, 150, "B");
    AddScreenText(fbd(), 162, 150, "C");
    useTable(1);
    QString second;
    std::vector<bool> emptied;
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        second = text(d, 0, 2);
        cell(d, 0, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        cell(d, 0, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        emptied = states(d);
        press(d, 1);
    });
    EXPECT_EQ(second, "B162") << "the later cells moved one place left";
    EXPECT_EQ(emptied, std::vector<bool>(6, false)) << "no display block left in the row";
    EXPECT_EQ(table().mC_Rows[0].mC_Cells[0].mi_Used, 0);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(160));
}

TEST_F(DispManagerCommands, WhichCommandsAClickOpens)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    useTable(2);
    std::vector<bool> noScreen, screenWithBlocks, emptyCell, emptyCellWithClipboard, afterInsert;
    QColor focused, other;
    bool selectedDiffers = false;
    ASSERT_TRUE(placeFromPalette(20224, {300, 200})); // something to undo
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    inDisplayManager([&](QDialog* d) {
        cell(d, 3, 0);
        noScreen = states(d);
        cell(d, 0, 0);
        screenWithBlocks = states(d);
        cell(d, 0, 4);
        emptyCell = states(d);
        const QRect r01 = grid(d)->visualRect(grid(d)->model()->index(0, 1));
        cell(d, 0, 1);
        const QImage selected = grid(d)->viewport()->grab(r01).toImage();
        cell(d, 0, 0);
        selectedDiffers = grid(d)->viewport()->grab(r01).toImage() != selected;
        cell(d, 0, 1);
        press(d, 8457);
        cell(d, 1, 3);
        emptyCellWithClipboard = states(d);
        cell(d, 1, 0);
        focused = grid(d)->item(1, 0) ? grid(d)->item(1, 0)->background().color() : QColor();
        other = grid(d)->item(0, 0) ? grid(d)->item(0, 0)->background().color() : QColor();
        cell(d, 2, 0);
        press(d, 8455);
        afterInsert = states(d);
        d->reject();
    });
    EXPECT_TRUE(selectedDiffers) << "a selected display block shows its selected picture";
    EXPECT_EQ(focused, QColor(0xC0, 0xC0, 0xC0)) << "the focused row's screen cell";
    EXPECT_NE(other, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(afterInsert, std::vector<bool>(6, false)) << "after Insert CDP";
    EXPECT_FALSE(view()->mfb_CanEditUndo()) << "Cancel empties the undo buffer";
    EXPECT_EQ(noScreen, std::vector<bool>(6, false));
    EXPECT_EQ(screenWithBlocks, (std::vector<bool>{true, false, false, true, true, false}));
    EXPECT_EQ(emptyCell, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(emptyCellWithClipboard, (std::vector<bool>{true, false, true, false, false, false}));
}

// Cancel empties the diagram's undo store as OK does, also when the run
// changed nothing.
TEST_F(DispManagerCommands, CancelWithNoChangeEmptiesTheUndoStore)
{
    AddScreen(fbd(), 150, "Никакой", "");
    useTable(1);
    ASSERT_TRUE(placeFromPalette(20224, {300, 200})); // something to undo
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    const bool modified = fbd()->IsModified();
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 0);
        QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("IDCANCEL")), Qt::LeftButton);
    });
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    EXPECT_EQ(fbd()->IsModified(), modified) << "nothing changed";
}

// A display block deleted: in a run that added a screen, the block left
// selected opens Add DP and, with a block copied, Paste DP; in a run that
// added none both stay as the click on the cell left them.
TEST_F(DispManagerCommands, AfterDeletingACellInARunThatAddedAScreenPasteOpens)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    AddScreenText(fbd(), 161, 150, "B");
    useTable(1);
    struct Case {
        bool addScreen;
        std::vector<bool> afterDelete; // Add, Copy, Paste, Open, Delete, Connect
    };
    const Case cases[] = {
        {true, {true, true, true, true, true, true}},
        {false, {true, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addScreen);
        std::vector<bool> after;
        inDisplayManager([&](QDialog* d) {
            if (c.addScreen) {
                cell(d, 2, 0);
                press(d, 8455);
            }
            cell(d, 0, 2);
            press(d, 8457); // copy B
            cell(d, 0, 1);
            messages.answer(kal::platform::IdYes);
            press(d, 8462); // A goes, B moves into its cell and is selected
            after = states(d);
            d->reject();
        });
        EXPECT_EQ(after, c.afterDelete);
    }
}

TEST_F(DispManagerCommands, CancelAfterAReadOutKeepsTheScreensOnTheReadOutTable)
{
    CZNTControlDisplay* five = AddScreen(fbd(), 5, "Никакой", "");
    AddScreenText(fbd(), 20, 5, "A");
    useTable(1);
    fbd()->mfr_ProgramData().mC_ReadOutTable = table();
    table().mC_Rows[0].mC_Cells[0] = ZNTDispManagerCell(); // the view's table lost the cell
    fbd()->mfr_ProgramData().mb_ReadOutTableInUse = 1;
    five->mb_TableSource = 1;
    QString shown;
    inDisplayManager([&](QDialog* d) {
        shown = text(d, 0, 1);
        d->reject();
    });
    EXPECT_EQ(shown, "B20") << "the grid starts from the read-out";
    EXPECT_EQ(five->mb_TableSource, 0);
}

TEST_F(DispManagerCommands, DeletingAScreenHandsItsDisplayBlocksToTheirFirstCopiesAndOkEmptiesUndo)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    CZNTFuncDisplay* shown = AddScreenText(fbd(), 160, 150, "A");
    table().mC_Rows[1].mC_Cells[0] = ZNTDispManagerCell{1, 160, 1};
    useTable(2);
    ASSERT_TRUE(placeFromPalette(20224, {300, 200})); // something to undo
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 0);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        press(d, 1);
    });
    ASSERT_EQ(fbd()->mfpC_GetBlockItem(160), shown) << "kept in the program";
    EXPECT_EQ(shown->mfui_GetCDPNum(), 151u);
    EXPECT_EQ(table().mC_Rows[0].mi_CDPNum, 151);
    EXPECT_EQ(table().mC_Rows[0].mC_Cells[0], (ZNTDispManagerCell{1, 160, 0})) << "the copy became the owner";
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(150));
    EXPECT_FALSE(view()->mfb_CanEditUndo()) << "OK empties the undo buffer";
}

// The copy source follows its row up when a screen above it is deleted, two
// rows up as well as one.
TEST_F(DispManagerCommands, TheCopySourceFollowsItsRowWhenAScreenAboveGoes)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    AddScreen(fbd(), 152, "Никакой", "");
    AddScreenText(fbd(), 160, 152, "A");
    table().mC_Rows[2].mC_Cells[0] = ZNTDispManagerCell{1, 160, 0};
    useTable(3);
    int rowBefore = -1, rowAfter = -1, numberAfter = -1;
    inDisplayManager([&](QDialog* d) {
        auto* dlg = qobject_cast<CZNTDisplayManagerDlg*>(d);
        ASSERT_TRUE(dlg);
        cell(d, 2, 1);
        press(d, 8457);
        rowBefore = dlg->mfC_GetRun().mfi_Setting(ZNTDispManagerTable::kCopyDPRow);
        cell(d, 0, 0);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        rowAfter = dlg->mfC_GetRun().mfi_Setting(ZNTDispManagerTable::kCopyDPRow);
        numberAfter = dlg->mfC_GetRun().mfi_Setting(ZNTDispManagerTable::kCopyDPNum);
        QTest::mouseClick(d->findChild<QAbstractButton*>("IDCANCEL"), Qt::LeftButton);
    });
    EXPECT_EQ(rowBefore, 2);
    EXPECT_EQ(rowAfter, 1) << "the row index moves up with its row";
    EXPECT_EQ(numberAfter, 160);
}

// A display block made after the copied block left the program under the
// copied block's number empties the clipboard: Paste is closed.
TEST_F(DispManagerCommands, ANewBlockUnderTheCopiedNumberEmptiesTheClipboard)
{
    AddScreen(fbd(), 150, "Никакой", "");
    // New blocks take the next number of the program's count: the copied
    // block is given the number the next new block will get.
    const int next = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr) + 1;
    AddScreenText(fbd(), next, 150, "A");
    table().mC_Rows[0].mC_Cells[0] = ZNTDispManagerCell{1, next, 0};
    useTable(1);
    bool fullAfterCopy = false, fullAfterAdd = true, pasteAfterAdd = true;
    int newNumber = -1;
    inDisplayManager([&](QDialog* d) {
        auto* dlg = qobject_cast<CZNTDisplayManagerDlg*>(d);
        ASSERT_TRUE(dlg);
        cell(d, 0, 1);
        press(d, 8457);
        fullAfterCopy = dlg->mfC_GetRun().mfb_ClipboardFull();
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        cell(d, 0, 0);
        press(d, 8456);
        newNumber = dlg->mfC_GetRun().mfi_Setting(ZNTDispManagerTable::kSelDPNum);
        fullAfterAdd = dlg->mfC_GetRun().mfb_ClipboardFull();
        pasteAfterAdd = button(d, 8458)->isEnabled();
        QTest::mouseClick(d->findChild<QAbstractButton*>("IDCANCEL"), Qt::LeftButton);
    });
    EXPECT_TRUE(fullAfterCopy);
    ASSERT_EQ(newNumber, next);
    EXPECT_FALSE(fullAfterAdd);
    EXPECT_FALSE(pasteAfterAdd);
}

// The screen column marks the row being worked on: a chosen display block
// takes the mark away, Insert CDP leaves no display block drawn chosen.
TEST_F(DispManagerCommands, TheMarksFollowTheCellBeingWorkedOn)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    AddScreenText(fbd(), 161, 151, "B");
    useTable(2);
    QColor firstAfterChoice;
    QImage chosenAfterInsert, plainAfterInsert;
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 0);
        cell(d, 1, 1);
        QTableWidgetItem* first = grid(d)->item(0, 0);
        firstAfterChoice = first ? first->background().color() : QColor();
        // the chosen block's row is the current one: the new screen goes above it
        press(d, 8455);
        const QRect moved = grid(d)->visualRect(grid(d)->model()->index(2, 1));
        chosenAfterInsert = grid(d)->viewport()->grab(moved).toImage();
        cell(d, 2, 0);
        plainAfterInsert = grid(d)->viewport()->grab(moved).toImage();
        d->reject();
    });
    EXPECT_NE(firstAfterChoice, QColor(0xC0, 0xC0, 0xC0)) << "choosing a display block unmarks the focused row";
    EXPECT_EQ(chosenAfterInsert, plainAfterInsert) << "after Insert CDP no display block is drawn chosen";
}

// Deleting a display block gives back its number: Insert CDP, closed when
// the numbers ran out, opens again, and the block's row is marked.
TEST_F(DispManagerCommands, DeletingADisplayBlockAtTheBlockLimitOpensInsertCDPAgain)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    useTable(1);
    int blocks = 0;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        blocks += e.value->mfui_GetDeviceLetter() == 'B' ? 1 : 0;
    while (blocks < 200) {
        const int n = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        if (fbd()->mfpC_GetBlockItem(n))
            continue; // the screen's own numbers
        auto* filler = new CZNTFuncDisplay(QPoint(0, 0), unsigned(n), fbd(), 0);
        filler->mf_SetId(n);
        filler->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        ASSERT_TRUE(fbd()->mf_AddBlockItem(n, filler));
        ++blocks;
    }
    bool insertAtLimit = true, insertAfterDelete = false;
    QColor rowMark;
    inDisplayManager([&](QDialog* d) {
        cell(d, 0, 0);
        press(d, 8456);
        insertAtLimit = button(d, 8455)->isEnabled();
        cell(d, 0, 1);
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        insertAfterDelete = button(d, 8455)->isEnabled();
        QTableWidgetItem* screen = grid(d)->item(0, 0);
        rowMark = screen ? screen->background().color() : QColor();
        d->reject();
    });
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{61674, 13073}));
    EXPECT_FALSE(insertAtLimit);
    EXPECT_TRUE(insertAfterDelete);
    EXPECT_EQ(rowMark, QColor(0xC0, 0xC0, 0xC0)) << "the row of the deleted block is focused";
}

// The code size counts a screen's cells as the display manager holds them:
// a new display block or a pasted copy that no longer fits is taken back.
TEST_F(DispManagerCommands, ACellThatNoLongerFitsIsTakenBack)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    AddScreenText(fbd(), 160, 150, "A");
    useTable(2);
    // Room for one cell of a screen, as the code size reckons a screen's record.
    ScriptedCodeSize codeSize;
    codeSize.fits = [](CZNTDoc& doc) {
        int cells = 0;
        for (const auto& e : *doc.mf_GetBlockItemsMap())
            if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value))
                cells += cd->mfi_GetDPCountFromDlg(int(cd->mfui_GetDeviceNo()));
        return cells <= 1;
    };
    TestServices program({fbd(), shell.mfpC_Program()->mfpC_SchematicDoc()});
    program.services.mp_CodeSize = &codeSize;
    std::vector<unsigned> afterAdd, afterPaste;
    int cellsOfFirst = -1, cellsOfSecond = -1;
    bool addedKept = true;
    inDisplayManager([&](QDialog* d) {
        auto* dlg = qobject_cast<CZNTDisplayManagerDlg*>(d);
        ASSERT_TRUE(dlg);
        const int next = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr) + 1;
        cell(d, 0, 0);
        press(d, 8456);
        afterAdd = shownIds();
        addedKept = fbd()->mfpC_GetBlockItem(next) != nullptr;
        cell(d, 0, 1);
        press(d, 8457);
        cell(d, 1, 0);
        press(d, 8458);
        afterPaste = shownIds();
        const ZNTDispManagerTable& t = dlg->mfC_GetRun().mfC_GetTable();
        cellsOfFirst = int(std::count_if(t.mC_Rows[0].mC_Cells.begin(), t.mC_Rows[0].mC_Cells.end(),
                                         [](const ZNTDispManagerCell& c) { return c.mi_Used != 0; }));
        cellsOfSecond = int(std::count_if(t.mC_Rows[1].mC_Cells.begin(), t.mC_Rows[1].mC_Cells.end(),
                                          [](const ZNTDispManagerCell& c) { return c.mi_Used != 0; }));
        d->reject();
    });
    EXPECT_EQ(afterAdd, std::vector<unsigned>{13335}) << "a second cell on the first screen does not fit";
    EXPECT_FALSE(addedKept) << "the new display block left the program again";
    EXPECT_EQ(afterPaste, (std::vector<unsigned>{13335, 13335})) << "nor does a copy on the second screen";
    EXPECT_EQ(cellsOfFirst, 1);
    EXPECT_EQ(cellsOfSecond, 0);
}

// After a screen is deleted the commands follow the row now current: on the
// emptied last row there is nothing to add a display block to.
TEST_F(DispManagerCommands, AfterTheLastScreenGoesAddDPStaysClosedOnItsEmptyRow)
{
    AddScreen(fbd(), 150, "Никакой", "");
    AddScreen(fbd(), 151, "Никакой", "");
    useTable(2);
    bool addBefore = false;
    std::vector<bool> after;
    inDisplayManager([&](QDialog* d) {
        cell(d, 1, 0);
        addBefore = button(d, 8456)->isEnabled();
        messages.answer(kal::platform::IdYes);
        press(d, 8462);
        after = states(d);
        d->reject();
    });
    EXPECT_TRUE(addBefore);
    EXPECT_EQ(after, std::vector<bool>(6, false));
}

} // namespace
