// What a display block of the display manager shows: nothing, a function
// block's word output or an analog input, chosen in the connection dialog.
#include "controlscreens.h"
#include "editorshell.h"

#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "editor/setconnectiondlg.h"
#include "kinds/blockkinds.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

using kal::testfakes::ClickCell;
using kal::testfakes::WhenDialog;

// Chooses the source of a display block in the connection dialog, reached through the display
// manager or run directly, and checks what the block keeps, how the dialog's controls behave and
// how its list is laid out. The fixture puts one screen with one display into the document.
// Dialogs are modal, so each action is handed to WhenDialog before the call that opens its dialog,
// and the connection dialog's action is nested inside the manager's. Results leave the callbacks
// through captured locals and are mostly checked once the dialogs have closed.
class DisplaySourceChoice : public EditorShell {
protected:
    // One test switches simulation on. Resetting it here also covers a test that ends early on a
    // failed ASSERT.
    void TearDown() override { RunStateOf(shell).mf_SetSimulating(0); }
    CZNTFuncDisplay* screenWithDisplay()
    {
        // Block 150 is the screen and 151 the display that belongs to it. They are made without
        // the dialog, so the window id, the row count and the empty flag are set by hand below.
        AddScreen(fbd(), 150, "Никакой", "");
        CZNTFuncDisplay* dp = AddScreenText(fbd(), 151, 150, "T");
        dp->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        fbd()->mf_GetDispManagerTable().mi_RowCount = 1;
        fbd()->mf_GetDispManagerTable().mf_SetEmpty(false);
        return dp;
    }
    CZNTBlockItem* placeKind(int type, QPoint at)
    {
        // An unknown type or one without a palette command gives null, which the callers'
        // ASSERT_TRUE reports.
        const BlockKind* kind = FindBlockKind(type);
        if (!kind || !kind->paletteCommand)
            return nullptr;
        return placeFromPalette(kind->paletteCommand, at);
    }
    static unsigned numberOf(const CZNTBlockItem* b)
    {
        unsigned letter = 0, number = 0;
        b->mf_GetDeviceInfo(letter, number);
        return number;
    }
    static QTreeWidget* sources(QDialog* d) { return d->findChild<QTreeWidget*>("IDC_8534"); }
    static QAbstractButton* control(QDialog* d, const char* name) { return d->findChild<QAbstractButton*>(name); }
    static void choose(QDialog* d, int radio) { kal::testfakes::ClickControl(*d, radio); }
    static bool okOn(QDialog* d) { return control(d, "IDOK")->isEnabled(); }
    // Opens the display manager with a double click on its button and runs
    // `act` in it.
    void inDisplayManager(std::function<void(QDialog*)> act)
    {
        WhenDialog(std::move(act));
        // Painting the viewport first brings the view's drawing up to date before the button's
        // rectangle is read; the click then goes to the middle of it.
        view()->viewport()->grab();
        const DocRect r = view()->mfC_DispMgrButton();
        ASSERT_TRUE(view()->mfb_OpenDisplayManagerAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    }
    static void gridClick(QDialog* d, int row, int col) { ClickCell(d->findChild<QTableWidget*>("IDC_8524"), row, col); }
};

TEST_F(DisplaySourceChoice, ConnectBindsTheDisplayAndReopensOnItsSource)
{
    CZNTFuncDisplay* dp = screenWithDisplay();
    CZNTBlockItem* a = placeKind(304, {100, 100});
    CZNTBlockItem* b = placeKind(305, {300, 100});
    ASSERT_TRUE(a && b);
    // The test expects the list's second row to be the block with the larger number, whichever of
    // the two was placed first.
    const unsigned second = std::max(numberOf(a), numberOf(b));
    QString reopenedOn;
    // The start values are the opposite of what is expected, so a callback that does not run fails
    // the checks.
    bool wordChecked = false, noRowOk = true, rowOk = false;
    // Selects the first display cell of the top row, arms the inner dialog's action and presses
    // the connect button. The manager's OK follows once the inner dialog has closed, whether that
    // one was accepted or cancelled.
    auto connect = [&](std::function<void(QDialog*)> inside) {
        inDisplayManager([&, inside](QDialog* d) {
            gridClick(d, 0, 1);
            WhenDialog(inside);
            QAbstractButton* c = control(d, "IDC_8479");
            ASSERT_TRUE(c && c->isEnabled());
            QTest::mouseClick(c, Qt::LeftButton);
            QTest::mouseClick(control(d, "IDOK"), Qt::LeftButton);
        });
    };
    connect([&](QDialog* c) {
        choose(c, 8536);
        QTreeWidget* l = sources(c);
        // a click below the rows leaves no row selected
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, l->viewport()->height() - 3));
        noRowOk = okOn(c);
        ClickCell(l, 1);
        rowOk = okOn(c);
        QTest::mouseClick(control(c, "IDOK"), Qt::LeftButton);
    });
    EXPECT_FALSE(noRowOk);
    EXPECT_TRUE(rowOk);
    EXPECT_EQ(dp->mfi_GetConnectionType(), 1);
    EXPECT_EQ(dp->mfui_GetDPConnectedFBDevType(), unsigned('B'));
    EXPECT_EQ(dp->mfui_GetDPConnectedFBDevNum(), second);
    connect([&](QDialog* c) {
        wordChecked = control(c, "IDC_8536")->isChecked();
        QTreeWidget* l = sources(c);
        // In Qt an item can be current without being selected, so both are asked. Otherwise
        // reopenedOn stays empty and the comparison fails.
        if (l->currentItem() && l->currentItem()->isSelected())
            reopenedOn = l->currentItem()->text(1);
        c->reject();
    });
    EXPECT_TRUE(wordChecked);
    EXPECT_EQ(reopenedOn, QString("B%1").arg(second));
    EXPECT_EQ(dp->mfui_GetDPConnectedFBDevNum(), second) << "Cancel changes nothing";
    // Free clears the source
    connect([&](QDialog* c) {
        choose(c, 8535);
        QTest::mouseClick(control(c, "IDOK"), Qt::LeftButton);
    });
    // Free must reset all four parts of the source: the connection type, the letter, the number
    // and the value.
    EXPECT_EQ(dp->mfi_GetConnectionType(), 0);
    EXPECT_EQ(dp->mfui_GetDPConnectedFBDevType(), 0u);
    EXPECT_EQ(dp->mfui_GetDPConnectedFBDevNum(), 0u);
    EXPECT_EQ(dp->mfi_GetDPConnectedIValue(), 0);
}

TEST_F(DisplaySourceChoice, ChoosingFunctionBlocksEmptiesTheUndoBufferAndRunningKeepsOkOff)
{
    CZNTFuncDisplay* dp = screenWithDisplay();
    ASSERT_TRUE(placeKind(304, {100, 100}));
    // Placing the block left something to undo. Without this check the later EXPECT_FALSE would
    // prove nothing.
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    WhenDialog([&](QDialog* d) {
        // Analog inputs are chosen first, so the loss of the undo steps can be put down to the
        // function block choice alone. The dialog is then rejected, which shows that Cancel does
        // not bring them back.
        choose(d, 8537);
        EXPECT_TRUE(view()->mfb_CanEditUndo()) << "analog inputs leave it";
        choose(d, 8536);
        d->reject();
    });
    ZNTDisplayConnection out;
    CZNTSetConnectionDlg::mfb_Run(dp, view(), out);
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    RunStateOf(shell).mf_SetSimulating(1);
    // Both start as true, so the callback has to turn them off: one before a row is clicked, one
    // after.
    bool okRunning = true, okAfterClick = true;
    QString title, free, word, analog, cancel, help;
    WhenDialog([&](QDialog* d) {
        title = d->windowTitle();
        free = control(d, "IDC_8535")->text();
        word = control(d, "IDC_8536")->text();
        analog = control(d, "IDC_8537")->text();
        // A missing button gives an empty text and so a failed comparison instead of a null
        // access.
        cancel = control(d, "IDCANCEL") ? control(d, "IDCANCEL")->text() : QString();
        help = control(d, "IDC_8461") ? control(d, "IDC_8461")->text() : QString();
        choose(d, 8536);
        okRunning = okOn(d);
        ClickCell(sources(d), 0);
        okAfterClick = okOn(d);
        d->reject();
    });
    CZNTSetConnectionDlg::mfb_Run(dp, nullptr, out);
    EXPECT_FALSE(okRunning);
    EXPECT_FALSE(okAfterClick);
    EXPECT_EQ(title, QString::fromUtf8("Установить подключение "));
    EXPECT_EQ(free, QString::fromUtf8("Свободный"));
    EXPECT_EQ(word, QString::fromUtf8("Выход функционального блока типа слово"));
    EXPECT_EQ(analog, QString::fromUtf8("Аналоговый вход"));
    EXPECT_EQ(cancel, QString::fromUtf8("Отменить"));
    EXPECT_EQ(help, QString::fromUtf8("Справка"));
}

// The three columns share the list's inside, two fifths, one fifth and two
// fifths (the last takes what integer division leaves): the list needs no
// sideways scrolling.
TEST_F(DisplaySourceChoice, TheColumnsShareTheListsInside)
{
    screenWithDisplay();
    ASSERT_TRUE(placeKind(304, {100, 100}));
    std::vector<int> widths;
    // The -1 keeps a callback that does not run from passing as a scroll range of 0.
    int inside = 0, sideways = -1;
    inDisplayManager([&](QDialog* d) {
        gridClick(d, 0, 1);
        WhenDialog([&](QDialog* c) {
            choose(c, 8536);
            QTreeWidget* l = sources(c);
            inside = l->viewport()->width();
            widths = {l->columnWidth(0), l->columnWidth(1), l->columnWidth(2)};
            sideways = l->horizontalScrollBar()->maximum();
            c->reject();
        });
        QTest::mouseClick(control(d, "IDC_8479"), Qt::LeftButton);
        d->reject();
    });
    // An empty vector means the inner callback did not run; stopping here keeps the indexing below
    // in range.
    ASSERT_EQ(widths.size(), 3u);
    // With 303 pixels inside, the columns get 121, 60 and 122: two fifths would be 121 again, and
    // the last takes the pixel left over.
    EXPECT_EQ(widths[0], inside * 2 / 5);
    EXPECT_EQ(widths[1], inside / 5);
    EXPECT_EQ(widths[2], inside - widths[0] - widths[1]) << "the last column takes the odd pixels";
    EXPECT_EQ(sideways, 0);
}

} // namespace
