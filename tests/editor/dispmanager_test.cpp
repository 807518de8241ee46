// The display manager, opened by a double click on the FBD view's button of
// a second-series program: laying out screens and their display blocks,
// copies, deleting, and Cancel putting everything back.
#include "controlscreens.h"
#include "editorshell.h"

#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "editor/dispmanagerdlg.h"
#include "model/controldisplay.h"
#include "model/dispmanager.h"
#include "model/dispmanagertable.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/messages.h"
#include "platform/archive.h"
#include "platform/codepage.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include <map>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

using S = ZNTDispManagerTable;

// Works the display manager's dialog with clicks and keys, then checks the table, the blocks and
// the stored counts. openManager runs a test's actions while the dialog is open. Inside them row()
// reads the table of the dialog's run, and after OK or Cancel the tests read the document's table.
// display() and screen() look in the document even while the dialog is open: blocks made or
// deleted there show up at once, so Cancel has to take such changes back.
class DisplayManager : public EditorShell {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the document asked below. A failed
        // ASSERT in SetUp keeps the test body from running.
        EditorShell::SetUp();
        ASSERT_EQ(fbd()->mfi_Series(), 1);
    }
    void TearDown() override
    {
        RunStateOf(shell).mf_SetSimulating(0);
    }

    // Double-clicks the display-manager button; `act` works the dialog.
    void openManager(std::function<void(CZNTDisplayManagerDlg&)> act)
    {
        // If the dialog does not open, the checks inside act are skipped without a word; this flag
        // turns that into a failure.
        bool ran = false;
        inDisplayManager([&](QDialog* dlg) {
            auto* manager = qobject_cast<CZNTDisplayManagerDlg*>(dlg);
            ASSERT_TRUE(manager);
            ran = true;
            act(*manager);
            // An action that pressed OK or Cancel has already closed the dialog. One that did not,
            // or whose OK was refused, is closed here so that the modal loop ends.
            if (manager->isVisible())
                manager->reject();
        });
        EXPECT_TRUE(ran);
    }
    static bool enabled(CZNTDisplayManagerDlg& dlg, const char* name)
    {
        // A button that is not found counts as not enabled.
        auto* button = dlg.findChild<QPushButton*>(QString::fromLatin1(name));
        return button && button->isEnabled();
    }
    static bool enabled(CZNTDisplayManagerDlg& dlg, int id)
    {
        // Controls are found by object name, so id 8479 is looked up as "IDC_8479". The temporary
        // byte array lives until the call returns.
        return enabled(dlg, QStringLiteral("IDC_%1").arg(id).toLatin1().constData());
    }
    static void cell(CZNTDisplayManagerDlg& dlg, int row, int col) { kal::testfakes::ClickCell(dlg.mfp_GetGrid(), row, col); }
    // A hand's double click: the first click selects, the second opens.
    static void doubleClickCell(CZNTDisplayManagerDlg& dlg, int row, int col)
    {
        QTableWidget* grid = dlg.mfp_GetGrid();
        // visualItemRect answers in viewport coordinates, which is why the events go to the
        // viewport and not to the grid.
        const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static const ZNTDispManagerRow& row(CZNTDisplayManagerDlg& dlg, int r)
    {
        return dlg.mfC_GetRun().mfC_GetTable().mC_Rows[size_t(r)];
    }
    // Screens inserted one after the other into the first free rows.
    static void insertScreens(CZNTDisplayManagerDlg& dlg, int n)
    {
        // Each click lands on the free row below the screens made so far, so the rows keep the
        // order of making; a click on a screen would put the new one above it. With n at 5 the
        // last click needs row 4, which is there because the grid grows as screens are added.
        for (int i = 0; i < n; ++i) {
            cell(dlg, i, 0);
            ClickControl(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP);
        }
    }
    CZNTFuncDisplay* display(int number) const
    {
        // Null stands both for a number that is not in the document and for a block of another
        // type, so a test can use it to see that a block is gone.
        return dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem(number));
    }
    CZNTControlDisplay* screen(int number) const
    {
        return dynamic_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(number));
    }
    // Every block of the document as its stored bytes.
    std::map<int, QByteArray> blockBytes() const
    {
        // Keyed by block id, so two snapshots can be compared whatever order the document's map is
        // walked in.
        std::map<int, QByteArray> out;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
            ar.setFormat(kal::test::programFormat());
            e.value->Serialize(ar);
            // The window id is added after the stored bytes, so that a block moved to another
            // window also counts as changed.
            out[e.key] = buffer.data() + QByteArray::number(e.value->mfi_GetWndId());
        }
        return out;
    }
};

TEST_F(DisplayManager, InsertCDPGoesAboveTheCurrentScreenOrIntoTheFirstFreeRow)
{
    // Holds the screen numbers in the order of making, which differs from the row order because
    // the second screen is put above the first.
    std::array<int, 3> cdps{};
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        cell(dlg, 2, 0); // an empty row: the screen goes into the first free one
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP);
        cdps[0] = row(dlg, 0).mi_CDPNum;
        EXPECT_EQ(row(dlg, 0).mi_Used, 1);
        EXPECT_EQ(row(dlg, 1).mi_Used, 0);
        cell(dlg, 0, 0); // on a screen: the new one goes above it
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP);
        cdps[1] = row(dlg, 0).mi_CDPNum;
        EXPECT_EQ(row(dlg, 1).mi_CDPNum, cdps[0]);
        cell(dlg, 3, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP);
        cdps[2] = row(dlg, 2).mi_CDPNum;
        EXPECT_GE(dlg.mfp_GetGrid()->rowCount(), 4); // an empty row stays below the screens
        PressOk(dlg);
    });
    const ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    // The first screen went to row 0, the second pushed it down to row 1 and the third took row 2,
    // hence the order 1, 0, 2.
    EXPECT_EQ(table.mC_Rows[0].mi_CDPNum, cdps[1]);
    EXPECT_EQ(table.mC_Rows[1].mi_CDPNum, cdps[0]);
    EXPECT_EQ(table.mC_Rows[2].mi_CDPNum, cdps[2]);
    EXPECT_EQ(table.mi_RowCount, 3);
    EXPECT_FALSE(table.mfb_IsEmpty()); // the button is drawn lit
    for (int cdp : cdps) {
        ASSERT_TRUE(screen(cdp));
        EXPECT_EQ(screen(cdp)->mfi_GetWndId(), CFBDDoc::kDispManagerWndId);
        // Every screen must name the one in the top row as first, which is the second one made.
        // Putting a screen on top therefore has to update those already there.
        EXPECT_EQ(screen(cdp)->mi_FirstCDP, cdps[1]);
    }
    EXPECT_TRUE(fbd()->IsModified());
}

// The keys work the grid as the mouse does: the cell Space is pressed on,
// and the cell an arrow, Home or End reaches, count as clicked.
TEST_F(DisplayManager, KeysTakeTheCellTheyReachAsClicked)
{
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 1);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        ASSERT_EQ(dlg.mfC_GetRun().mfi_GetCurCol(), 1) << "the new display is the one worked on";
        QTableWidget* grid = dlg.mfp_GetGrid();
        grid->setFocus();
        const struct {
            Qt::Key key;
            // Column 0 is the screen, which can be opened but not connected. Column 1 is the
            // display, which allows both, and the empty cells allow neither.
            int column;
            bool connect, open;
        } steps[] = {{Qt::Key_Space, 0, false, true},
                     {Qt::Key_Right, 1, true, true},
                     {Qt::Key_Right, 2, false, false},
                     {Qt::Key_Home, 0, false, true},
                     {Qt::Key_End, CZNTDisplayManagerDlg::kColumns - 1, false, false}};
        for (const auto& step : steps) {
            // Each key starts from where the one before it left off, so the steps depend on their
            // order. Before the first, the run stands on column 1 while the grid's own current
            // cell is still the clicked column 0; Space takes the grid's cell.
            QTest::keyClick(grid, step.key);
            EXPECT_EQ(dlg.mfC_GetRun().mfi_GetCurCol(), step.column) << step.column;
            EXPECT_EQ(enabled(dlg, CZNTDisplayManagerDlg::IDC_CONNECT), step.connect) << step.column;
            EXPECT_EQ(enabled(dlg, CZNTDisplayManagerDlg::IDC_OPEN), step.open) << step.column;
        }
        PressOk(dlg);
    });
}

TEST_F(DisplayManager, AddDPStopsAtTen)
{
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 1);
        cell(dlg, 0, 0);
        for (int i = 0; i < 10; ++i) {
            // Asked before each of the ten presses, so a limit that comes too early fails as well.
            EXPECT_TRUE(enabled(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP)) << i;
            ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        }
        EXPECT_FALSE(enabled(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP));
        EXPECT_FALSE(enabled(dlg, CZNTDisplayManagerDlg::IDC_PASTE_DP));
        // This goes past the disabled button, so the limit has to be kept by the run itself.
        dlg.mfC_GetRun().mf_AddDP(); // even when asked directly
        cell(dlg, 0, 0);
        EXPECT_FALSE(enabled(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP));
        PressOk(dlg);
    });
    const ZNTDispManagerRow& line = fbd()->mf_GetDispManagerTable().mC_Rows[0];
    int displays = 0;
    // Counts the blocks in the document and not the cells, since a refused eleventh display must
    // not leave a block behind.
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (auto* d = dynamic_cast<CZNTFuncDisplay*>(e.value); d && d->mfb_IsDisplayItem()) {
            ++displays;
            EXPECT_EQ(int(d->mfui_GetCDPNum()), line.mi_CDPNum);
        }
    EXPECT_EQ(displays, 10);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(line.mC_Cells[size_t(c)].mi_Used, 1);
    // Index 10 is the eleventh cell. The ten displays must agree in four places: the blocks, the
    // row's cells, the table's count and the screen's own count.
    EXPECT_EQ(line.mC_Cells[10].mi_Used, 0);
    EXPECT_EQ(fbd()->mf_GetDispManagerTable().mC_Settings[S::kDPCount], 10);
    EXPECT_EQ(screen(line.mi_CDPNum)->mi_DispManagerCount, 10);
}

TEST_F(DisplayManager, PasteDPMakesACopyCellOrADuplicate)
{
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 2);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        const int source = row(dlg, 0).mC_Cells[0].mi_DisplayNo;
        // A text set straight on the block lets the duplicate be told from a fresh display further
        // down.
        display(source)->mfC_SetText("Temp");
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_COPY_DP);

        cell(dlg, 1, 0); // another screen: the same block shown as a copy
        EXPECT_TRUE(enabled(dlg, CZNTDisplayManagerDlg::IDC_PASTE_DP));
        // Taken once the source exists, so a copy cell must leave the count as it is and a
        // duplicate must raise it by exactly one.
        const int blocks = fbd()->mf_GetBlockItemsMap()->GetCount();
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_PASTE_DP);
        // The cell reads used, block number, copy flag: it names the source block itself and is
        // marked as a copy.
        EXPECT_EQ(row(dlg, 1).mC_Cells[0], (ZNTDispManagerCell{1, source, 1}));
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks);

        cell(dlg, 0, 2); // its own screen: a second block with its parameters
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_PASTE_DP);
        // Column 0 holds the screen, so grid column 2 is cell index 1.
        const ZNTDispManagerCell twin = row(dlg, 0).mC_Cells[1];
        EXPECT_EQ(twin.mi_Used, 1);
        EXPECT_EQ(twin.mi_CopyFlag, 0);
        EXPECT_NE(twin.mi_DisplayNo, source);
        ASSERT_TRUE(display(twin.mi_DisplayNo));
        EXPECT_EQ(display(twin.mi_DisplayNo)->mfC_GetText(), QByteArray("Temp"));
        EXPECT_EQ(int(display(twin.mi_DisplayNo)->mfui_GetCDPNum()), row(dlg, 0).mi_CDPNum);
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), blocks + 1);
        PressOk(dlg);
    });
}

TEST_F(DisplayManager, DeletingAnOwnerWithCopiesHandsItToTheFirstCopy)
{
    int number = 0, first = 0, second = 0;
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 3);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        number = row(dlg, 0).mC_Cells[0].mi_DisplayNo;
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_COPY_DP);
        // Pasted into row 2 before row 1, so that the heir found later shows the choice goes by
        // row and not by the order of pasting.
        for (int r : {2, 1}) {
            cell(dlg, r, 0);
            ClickControl(dlg, CZNTDisplayManagerDlg::IDC_PASTE_DP);
        }
        first = row(dlg, 1).mi_CDPNum;
        second = row(dlg, 2).mi_CDPNum;
        PressOk(dlg);
    });
    // A copy and not a reference, because it has to keep the state from before the second opening.
    const ZNTDispManagerTable before = fbd()->mf_GetDispManagerTable();
    const int home = before.mC_Rows[0].mi_CDPNum;
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        cell(dlg, 0, 1);
        // The answer is queued before the click, since the question comes up while Delete is still
        // being handled.
        messages.answer(kal::model::IdYes);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_DELETE);
        EXPECT_EQ(row(dlg, 0).mC_Cells[0].mi_Used, 0);
        EXPECT_EQ(row(dlg, 1).mC_Cells[0], (ZNTDispManagerCell{1, number, 0})); // lowest row takes it over
        // The other copy keeps its flag of 1: one cell owns the block and the rest stay copies of
        // it.
        EXPECT_EQ(row(dlg, 2).mC_Cells[0], (ZNTDispManagerCell{1, number, 1}));
        ASSERT_TRUE(display(number));
        EXPECT_EQ(int(display(number)->mfui_GetCDPNum()), first);
        // Deleting that screen hands the block on once more.
        cell(dlg, 1, 0);
        messages.answer(kal::model::IdYes);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_DELETE);
        // With the screen of row 1 gone, the one from row 2 moves up, so its cell is now read from
        // row 1 and has become the owner.
        EXPECT_EQ(row(dlg, 1).mi_CDPNum, second);
        EXPECT_EQ(row(dlg, 1).mC_Cells[0], (ZNTDispManagerCell{1, number, 0}));
        EXPECT_EQ(int(display(number)->mfui_GetCDPNum()), second);
        dlg.reject();
    });
    // Cancel gives the block its own screen back.
    ASSERT_TRUE(display(number));
    // The block went from its home screen to the first copy's and then to the second's; Cancel has
    // to undo both steps.
    EXPECT_EQ(int(display(number)->mfui_GetCDPNum()), home);
    EXPECT_EQ(fbd()->mf_GetDispManagerTable(), before);
}

TEST_F(DisplayManager, DeletingAScreenResetsItsKeysAndCancelRestoresEverything)
{
    std::array<int, 3> cdps{};
    int lastDisplay = 0;
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 3);
        for (int r = 0; r < 3; ++r) {
            cdps[size_t(r)] = row(dlg, r).mi_CDPNum;
            cell(dlg, r, 0);
            ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        }
        // This display is the last block made before the second opening, which the check on free
        // numbers at the end relies on.
        lastDisplay = row(dlg, 2).mC_Cells[0].mi_DisplayNo;
        PressOk(dlg);
    });
    // Screens 0 and 2 lead to screen 1.
    const QByteArray target = CZNTControlDisplay::mfC_GetCDPText(cdps[1]) + " Mai";
    const QByteArray none = cp("Никакой");
    // The lists count from 0 but mfC_GetArrow and mfC_GetCDP from 1, so the first entry is read
    // back as key 1 and the third as key 3.
    screen(cdps[0])->mf_SetKeysAndTargets({cp("Вниз"), none, none, none}, {target, none, none, none});
    screen(cdps[2])->mf_SetKeysAndTargets({none, none, cp("Вверх"), cp("OK")},
                                          {none, none, target, CZNTControlDisplay::mfC_GetCDPText(cdps[0])});
    // Both snapshots are taken after the keys are set, so the comparison after Cancel covers the
    // key texts and targets too.
    const ZNTDispManagerTable table = fbd()->mf_GetDispManagerTable();
    const std::map<int, QByteArray> blocks = blockBytes();

    openManager([&](CZNTDisplayManagerDlg& dlg) {
        cell(dlg, 1, 0);
        messages.answer(kal::model::IdYes);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_DELETE);
        // The screen leaves the document at once, before OK or Cancel is pressed.
        EXPECT_FALSE(screen(cdps[1]));
        EXPECT_EQ(row(dlg, 1).mi_CDPNum, cdps[2]);
        // A key that led to the deleted screen loses both its text and its target.
        EXPECT_EQ(screen(cdps[0])->mfC_GetArrow(1), none);
        EXPECT_EQ(screen(cdps[0])->mfC_GetCDP(1), none);
        EXPECT_EQ(screen(cdps[2])->mfC_GetArrow(3), none);
        // Key 4 of the same screen leads to the first screen and must stay, so the reset goes key
        // by key and not by screen.
        EXPECT_EQ(screen(cdps[2])->mfC_GetArrow(4), cp("OK")); // leads elsewhere
        // More changes before giving up: a new screen and a deleted cell.
        cell(dlg, 0, 1);
        messages.answer(kal::model::IdYes);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_DELETE);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        // Presses the real Cancel button, where other tests call reject().
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDCANCEL")), Qt::LeftButton);
    });
    EXPECT_EQ(fbd()->mf_GetDispManagerTable(), table);
    const std::map<int, QByteArray> after = blockBytes();
    // The equal count rules out blocks left over from the run, and the loop below finds those that
    // are missing or changed.
    EXPECT_EQ(after.size(), blocks.size());
    for (const auto& [id, bytes] : blocks)
        EXPECT_TRUE(after.count(id) && after.at(id) == bytes) << "block " << id;
    EXPECT_EQ(screen(cdps[0])->mfC_GetCDP(1), target);
    // The numbers of the blocks made and dropped again are free again.
    const int next = fbd()->mfi_CreateBlockItemsId('B', 0);
    EXPECT_EQ(next, lastDisplay + 1);
}

TEST_F(DisplayManager, ADoubleClickedDisplayCellOpensTheScreensDisplayDialog)
{
    using D = CZNTFuncDisplayExtDlg;
    // Declared outside the manager's action because the count of opened dialogs is read again
    // after the manager has closed.
    kal::testfakes::ScriptedDialogs dialogs;
    int second = 0;
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 1);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        second = row(dlg, 0).mC_Cells[1].mi_DisplayNo;
        const QString screenName = CZNTDisplayManagerEdit::mfC_Label(row(dlg, 0).mi_CDPNum);
        // Queued before the double click, which does not return until this inner dialog has
        // closed.
        dialogs.next([&](QDialog& d) {
            auto* ext = qobject_cast<D*>(&d);
            ASSERT_TRUE(ext);
            EXPECT_EQ(ext->mfi_GetMode(), 1);
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("(of %1)").arg(screenName)));
            auto* tabs = d.findChild<QTabBar*>(QStringLiteral("IDC_%1").arg(int(D::IDC_TABS)));
            ASSERT_TRUE(tabs);
            EXPECT_EQ(tabs->count(), 2);
            // The double click falls on grid column 2, which is cell 1 and so the second tab.
            EXPECT_EQ(tabs->currentIndex(), 1); // the double-clicked cell's block
            TypeInto(d, D::IDC_TEXT, QStringLiteral("LEVEL"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
        });
        // Cleared first so that the flag found below comes from the inner dialog's OK and not from
        // the inserting above.
        fbd()->SetModifiedFlag(false);
        doubleClickCell(dlg, 0, 2);
        EXPECT_EQ(dialogs.opened, QStringList{"IDD_1442"});
        EXPECT_TRUE(fbd()->IsModified());
        // An empty cell opens nothing.
        doubleClickCell(dlg, 0, 4);
        EXPECT_EQ(dialogs.opened.size(), 1);
        PressOk(dlg);
    });
    ASSERT_TRUE(display(second));
    EXPECT_EQ(display(second)->mfC_GetText(), QByteArray("LEVEL"));
    // Outside the display manager a screen's display opens nothing.
    display(second)->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened.size(), 1);
}

TEST_F(DisplayManager, WhileAModeRunsOKAndInsertCDPAreDisabled)
{
    // The screen is made before simulation starts, because Insert is disabled while it runs.
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 1);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        PressOk(dlg);
    });
    const ZNTDispManagerTable table = fbd()->mf_GetDispManagerTable();
    RunStateOf(shell).mf_SetSimulating(1);
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        EXPECT_FALSE(enabled(dlg, "IDOK"));
        EXPECT_FALSE(enabled(dlg, CZNTDisplayManagerDlg::IDC_INSERT_CDP));
        cell(dlg, 0, 0);
        EXPECT_TRUE(enabled(dlg, CZNTDisplayManagerDlg::IDC_OPEN));
        // Covers the screen, its display and an empty cell, so the editing buttons are seen to be
        // off whatever is selected.
        for (int col : {0, 1, 2}) {
            cell(dlg, 0, col);
            for (int id : {CZNTDisplayManagerDlg::IDC_ADD_DP, CZNTDisplayManagerDlg::IDC_COPY_DP,
                           CZNTDisplayManagerDlg::IDC_PASTE_DP, CZNTDisplayManagerDlg::IDC_DELETE})
                EXPECT_FALSE(enabled(dlg, id)) << col << " " << id;
        }
        // The dialog stays open after this press, and openManager rejects it afterwards.
        PressOk(dlg); // refused
        EXPECT_TRUE(dlg.isVisible());
    });
    EXPECT_EQ(fbd()->mf_GetDispManagerTable(), table);
}

TEST_F(DisplayManager, AReadOutTableIsSavedUntilOKMakesTheProgramsTableTheOnlyOne)
{
    // What a read program leaves: a control display and its display block
    // that read the read-out table, and the flag set.
    auto* cd = new CZNTControlDisplay(QPoint(0, 0), 7, fbd());
    cd->mf_SetId(7);
    cd->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    // Makes this screen take its displays from the read-out table; after OK it has to count those
    // of the program's table.
    cd->mb_TableSource = 0;
    ASSERT_TRUE(fbd()->mf_AddBlockItem(7, cd));
    auto* dp = new CZNTFuncDisplay(QPoint(0, 0), 8, fbd(), 7);
    dp->mf_SetId(8);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(8, dp));
    // A reference into the document's own data, so the lines below fill the table that saving and
    // the dialog start from.
    ZNTDispManagerTable& readOut = fbd()->mfr_ProgramData().mC_ReadOutTable;
    // Row 0 is in use and holds screen 7; its first cell is in use, shows block 8 and is no copy.
    readOut.mC_Rows[0] = ZNTDispManagerRow{1, 7, {}};
    readOut.mC_Rows[0].mC_Cells[0] = {1, 8, 0};
    fbd()->mfr_ProgramData().mb_ReadOutTableInUse = 1;

    // Saved while the flag is still set, so the file must carry the read-out row.
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()));
    CZNTProgram reopened = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(reopened);
    // In the reopened program the row is found in the ordinary table.
    EXPECT_EQ(reopened.mp_Fbd->mf_GetDispManagerTable().mC_Rows.at(0), readOut.mC_Rows[0]);
    reopened.mf_Close();

    openManager([&](CZNTDisplayManagerDlg& dlg) {
        EXPECT_EQ(row(dlg, 0), readOut.mC_Rows[0]); // the dialog starts from the read-out
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        PressOk(dlg);
    });
    EXPECT_EQ(fbd()->mfr_ProgramData().mb_ReadOutTableInUse, 0);
    // OK has carried the read-out row over: block 8 keeps its cell and the display added in the
    // dialog follows it.
    const ZNTDispManagerRow& line = fbd()->mf_GetDispManagerTable().mC_Rows[0];
    EXPECT_EQ(line.mi_CDPNum, 7);
    EXPECT_EQ(line.mC_Cells[0], (ZNTDispManagerCell{1, 8, 0}));
    EXPECT_EQ(line.mC_Cells[1].mi_Used, 1);
    // The read screen now shows what the program's table holds.
    EXPECT_EQ(cd->mfi_GetDPCountFromDlg(7), 2);
    EXPECT_EQ(cd->mfC_GetDPDeviceNumsPerCDPWithCopies(7).size(), 2u);
}

TEST_F(DisplayManager, OKWithoutAScreenLeftSwitchesTheButtonOff)
{
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 1);
        cell(dlg, 0, 0);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_ADD_DP);
        PressOk(dlg);
    });
    // Makes sure the table held something, so that its being empty later comes from the deleting.
    ASSERT_FALSE(fbd()->mf_GetDispManagerTable().mfb_IsEmpty());
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        cell(dlg, 0, 0);
        messages.answer(kal::model::IdYes);
        ClickControl(dlg, CZNTDisplayManagerDlg::IDC_DELETE);
        // The click's row no longer holds a screen, so there is nothing left to delete.
        EXPECT_FALSE(enabled(dlg, CZNTDisplayManagerDlg::IDC_DELETE));
        // The grid keeps four rows even without a screen.
        EXPECT_EQ(dlg.mfp_GetGrid()->rowCount(), 4);
        PressOk(dlg);
    });
    const ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    EXPECT_TRUE(table.mfb_IsEmpty());
    EXPECT_EQ(table.mi_RowCount, 0);
    EXPECT_EQ(table.mC_Settings[S::kDPCount], 0);
    // The deleted screen must take its display block with it, so no block of the manager's window
    // may remain.
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        EXPECT_NE(e.value->mfi_GetWndId(), CFBDDoc::kDispManagerWndId) << e.key;
}

// The header keeps the grid rows as they stood and, as its own count, the
// rows recorded when the dialog opened: one more for every screen from the
// count less one on, the screens made in the run not counted.
TEST_F(DisplayManager, TheStoredGridCountsFollowTheScreensFoundAtOpening)
{
    std::vector<int> gridRows, recordedRows;
    int shownRows = 0;
    // Called after each closing, so index 0 of both vectors belongs to the first opening and index
    // 1 to the second.
    auto keep = [&] {
        const ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
        gridRows.push_back(table.mC_Settings[S::kGridRows]);
        recordedRows.push_back(table.mC_Settings[S::kCurGridRows]);
    };
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        insertScreens(dlg, 5);
        PressOk(dlg);
    });
    keep();
    openManager([&](CZNTDisplayManagerDlg& dlg) {
        shownRows = dlg.mfp_GetGrid()->rowCount();
        PressOk(dlg);
    });
    keep();
    // Five screens and the empty row below them make 6, both after they are inserted and when the
    // dialog is opened again.
    EXPECT_EQ(gridRows, (std::vector<int>{6, 6}));
    // The first opening finds no screens and records 4. The second finds five: the count less one
    // is 3, so screens 3, 4 and 5 add one each, which gives 7.
    EXPECT_EQ(recordedRows, (std::vector<int>{4, 7}));
    EXPECT_EQ(shownRows, 6) << "one empty row below the screens";
}

} // namespace
