// Control displays: the key table, the target texts, the navigation step
// over the display-manager table, and keeping them in the program file.
#include "controlscreens.h"
#include "common/savereopen.h"
#include "hmishell.h"

#include "editor/controldisplaydlg.h"
#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

// Checks control displays from the bare text conversions up to the dialog that edits them. The
// first two tests turn key captions and target texts into numbers and back without a program. The
// others build screens with AddScreen, which fills both the block map and the display-manager
// table, and then ask for navigation, save and reopen them, or edit them. The dialog tests hand a
// callback to whenDialog before calling mfb_Run, because the callback is what drives the open
// dialog and closes it. Results are read back by entry and screen number, so one screen object can
// be asked about another.
TEST(ControlDisplayTable, KeyCaptionsGiveTheirCodes)
{
    struct Case {
        const char* text;
        int code;
    };
    // Each caption must match exactly, case included: "OK" is 150, but "ok" gives 166, the code
    // for no key.
    for (const Case c : {Case{"Вверх", 154}, Case{"Вниз", 155}, Case{"Влево", 157}, Case{"Вправо", 156}, Case{"+", 152},
                         Case{"-", 153}, Case{"ESC", 151}, Case{"OK", 150}, Case{"IN1", 158}, Case{"IN8", 165},
                         Case{"Никакой", 166}, Case{"ok", 166}, Case{"", 166}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CZNTControlDisplay::mfi_KeyCodeOfText(cp(c.text)), c.code);
        // Code 166 stands for "Никакой", for the empty text and for unknown text alike, so it
        // cannot be turned back into the text that gave it.
        if (c.code != 166) {
            EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(c.code), cp(c.text));
        }
    }
    // 149 and 167 lie just outside the codes 150 to 166, and must fall back to the caption for no
    // key.
    EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(149), cp("Никакой"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetKeyText(167), cp("Никакой"));
}

TEST(ControlDisplayTable, TargetTextsGiveTheirScreens)
{
    struct Case {
        const char* text;
        int cdp;
    };
    // The number is read from the brackets and the text behind them is ignored: "(B05) Mai" gives
    // 5. A text that names no screen gives 0, the same as "(B00)".
    for (const Case c : {Case{"(B105) abc", 105}, Case{"(B07)", 7}, Case{"(B05) Mai", 5}, Case{"(B00)", 0},
                         Case{"Никакой", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CZNTControlDisplay::mfi_CDPOfTargetText(cp(c.text)), c.cdp);
    }
    // Numbers are padded to two digits and longer ones are not cut, so 5 becomes "(B05)" and 105
    // becomes "(B105)".
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(5), QByteArray("(B05)"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(0), QByteArray("(B00)"));
    EXPECT_EQ(CZNTControlDisplay::mfC_GetCDPText(105), QByteArray("(B105)"));
}

class ControlDisplays : public HmiShell {
protected:
    CZNTControlDisplay* addScreen(int cdp, const char* key, QByteArray target) { return AddScreen(fbd(), cdp, key, target); }
};

TEST_F(ControlDisplays, NavigationFollowsTheKeyOfTheShownScreen)
{
    CZNTControlDisplay* first = addScreen(1, "Вниз", "(B02) Sec");
    addScreen(2, "Вверх", "(B01)");
    EXPECT_EQ(first->mfi_GetFirstCDP(), 1);
    EXPECT_EQ(first->mfi_GetCDPCount(), 2);
    // The entry comes first and the screen second: entry 1 of screen 2 holds "Вверх", which is
    // 154, although the question goes to screen 1's object.
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 2), 154);
    EXPECT_EQ(first->mfi_GetCDPCombo(1, 1), 2);
    // No screen 9 exists, and the lookup answers with 166 for no key.
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 9), 166);
    // Starts at a value that no check below expects, so a call that fails to set it is noticed.
    int target = -1;
    // A screen without display blocks is moved to.
    EXPECT_EQ(first->mfC_GetLeastDP(155, 1, target), nullptr);
    EXPECT_EQ(target, 2);
    // A key the screen does not use leads nowhere.
    first->mfC_GetLeastDP(152, 1, target);
    EXPECT_EQ(target, 0);
    // A target whose row lists only missing display blocks stays put.
    fbd()->mf_GetDispManagerTable().mC_Rows[1].mC_Cells[0] = ZNTDispManagerCell{1, 40, 0};
    first->mfC_GetLeastDP(155, 1, target);
    // Rows[1] is the row of screen 2, added second, and its cell names block 40, which was never
    // added. The key that led to 2 above now gives 1, the screen it was pressed on.
    EXPECT_EQ(target, 1);
}

TEST_F(ControlDisplays, TheParameterTextListsEachEntry)
{
    CZNTControlDisplay* cd = addScreen(1, "ESC", "(B105) Main");
    addScreen(2, "Никакой", QByteArray());
    // One line for each of the four entries: the key padded to eight columns, then the target cut
    // to five characters, so "(B105) Main" leaves "(B105". Entries without a key give eight
    // blanks.
    EXPECT_EQ(cd->mfC_GetParamString(), QByteArray("ESC     (B105\n        \n        \n        \n"));
    EXPECT_EQ(cd->mfC_GetIconNameV(), QByteArray("CONTROL DISPLAY"));
    ZNTPaintContext dc;
    // The name changes only through drawing, so the plain name has to be checked before this call.
    cd->mf_DrawIcon(dc);
    EXPECT_EQ(cd->mfC_GetIconNameV(), QByteArray("FIRST CONTROL DISPLAY"));
}

TEST_F(ControlDisplays, AProgramWithControlDisplaysIsSavedAndReopened)
{
    addScreen(1, "Вниз", "(B02) Sec");
    addScreen(2, "OK", "(B01)");
    const QString path = home.path() + "/screens.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // The block is looked up again by its number, since pointers from before the close must not be
    // used; the cast also proves that it came back as a control display.
    auto* read = dynamic_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetArrow(1), cp("Вниз"));
    EXPECT_EQ(read->mfC_GetCDP(1), QByteArray("(B02) Sec"));
    EXPECT_EQ(read->mfi_GetArrowCombo(1, 2), 150);
    EXPECT_EQ(read->mfi_GetFirstCDP(), 1);
}

// ---------------------------------------------------------------- the dialog

namespace {
template <class W> W* child(QDialog* dlg, int id)
{
    return dlg->findChild<W*>(QStringLiteral("IDC_%1").arg(id));
}
// Entries count from 1, so the key lists are IDC_8474 to IDC_8477 and the target lists IDC_8478 to
// IDC_8481.
QComboBox* keyList(QDialog* dlg, int entry) { return child<QComboBox>(dlg, 8473 + entry); }
QComboBox* targetList(QDialog* dlg, int entry) { return child<QComboBox>(dlg, 8477 + entry); }
void choose(QComboBox* box, const char* utf8)
{
    // The whole text must match, so a target has to be given with its comment part, as in "(B01)
    // Mai". A failed assertion leaves only this helper, and the caller goes on.
    const int i = box->findText(QString::fromUtf8(utf8));
    ASSERT_GE(i, 0) << utf8;
    box->setCurrentIndex(i);
}
QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

// The entries of the shown page are checked on OK; each failing check says
// so, and the dialog stays open.
TEST_F(ControlDisplays, TheDialogRefusesEntriesThatLeadNowhere)
{
    struct Case {
        const char* name;
        int screens;
        std::vector<std::pair<const char*, const char*>> entries; // key, target of entries 1..
        bool unselectTarget4;
        std::vector<unsigned> messages;
    };
    // Repeated "Никакой" does not count as a repeated key. The checks do not stop at the first
    // failure, so "both at once" expects two messages in entry order. With one screen there is no
    // target to offer, so any key fails with 61703.
    const std::vector<Case> cases = {
        {"repeated key", 2, {{"Вверх", "(B02)"}, {"Вверх", "(B02)"}}, false, {61666}},
        {"two entries without a key are fine", 2, {{"Никакой", "Никакой"}, {"Никакой", "Никакой"}}, false, {}},
        {"a list without selection", 2, {}, true, {61667}},
        {"key without target", 2, {{"ESC", "Никакой"}}, false, {61703}},
        {"target without key", 2, {{"Никакой", "(B02)"}}, false, {61704}},
        {"both at once", 2, {{"ESC", "Никакой"}, {"Никакой", "(B02)"}}, false, {61703, 61704}},
        {"a single screen takes no key", 1, {{"OK", "Никакой"}}, false, {61703}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int cdp = 1; cdp <= 2; ++cdp) {
            // Fetched before the removal, since the map can no longer give the pointer afterwards.
            CZNTBlockItem* old = fbd()->mfpC_GetBlockItem(cdp);
            fbd()->mf_RemoveBlockItem(cdp);
            delete old;
        }
        // AddScreen appends a row each time, so without this the rows of earlier cases would pile
        // up for the same screen numbers.
        fbd()->mf_GetDispManagerTable().mC_Rows.clear();
        CZNTControlDisplay* first = addScreen(1, "Никакой", QByteArray());
        if (c.screens == 2)
            addScreen(2, "Никакой", QByteArray());
        first->mf_SetSelectedCDP(1);
        messages.clear();
        bool stayedOpen = false;
        whenDialog([&](QDialog* dlg) {
            for (size_t e = 0; e < c.entries.size(); ++e) {
                choose(keyList(dlg, int(e) + 1), c.entries[e].first);
                choose(targetList(dlg, int(e) + 1), c.entries[e].second);
            }
            if (c.unselectTarget4)
                targetList(dlg, 4)->setCurrentIndex(-1);
            dlg->accept();
            // A refused accept leaves the dialog visible. It must then be rejected, or mfb_Run
            // would not return.
            stayedOpen = dlg->isVisible();
            if (stayedOpen)
                dlg->reject();
        });
        const bool ok = CZNTControlDisplayDlg::mfb_Run(first);
        EXPECT_EQ(shownIds(), c.messages);
        EXPECT_EQ(ok, c.messages.empty());
        EXPECT_EQ(stayedOpen, !c.messages.empty());
    }
}

// A page chosen with the keyboard is shown and checked like a clicked one:
// its own fields appear, an invalid page keeps its tab, and OK stores each
// page's entries into its own control display.
TEST_F(ControlDisplays, ThePagesChangeByKeyboardAndOkStoresEveryPage)
{
    CZNTControlDisplay* first = addScreen(1, "Никакой", QByteArray());
    // Target texts carry the first three characters of a screen's comment, so screen 1 is offered
    // as "(B01) Mai" and screen 2, without a comment, as plain "(B02)".
    first->mf_SetCommentInfo(cp("Main"), 1, 1, 1);
    CZNTControlDisplay* second = addScreen(2, "Вниз", "(B01) Mai");
    first->mf_SetSelectedCDP(1);
    // Adding the screens may have marked the program as changed; cleared here, the flag checked at
    // the end can only come from the dialog.
    fbd()->SetModifiedFlag(false);
    whenDialog([&](QDialog* dlg) {
        auto* tabs = child<QTabBar>(dlg, 8249);
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(items(targetList(dlg, 1)), (QStringList{"Никакой", "(B02)"}));
        choose(keyList(dlg, 1), "Вверх");
        choose(targetList(dlg, 1), "(B02)");
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(child<QLabel>(dlg, 8484)->text(), "(B02)");
        EXPECT_EQ(items(targetList(dlg, 1)), (QStringList{"Никакой", "(B01) Mai"}));
        EXPECT_EQ(keyList(dlg, 1)->currentText(), "Вниз");
        EXPECT_EQ(targetList(dlg, 1)->currentText(), "(B01) Mai");
        // An entry with a key and no target keeps this page.
        choose(targetList(dlg, 1), "Никакой");
        QTest::keyClick(tabs, Qt::Key_Left);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61703});
        // The target is put back first, since the page would otherwise fail again and accept would
        // leave the dialog open.
        choose(targetList(dlg, 1), "(B01) Mai");
        choose(keyList(dlg, 2), "IN3");
        choose(targetList(dlg, 2), "(B01) Mai");
        dlg->accept();
    });
    ASSERT_TRUE(CZNTControlDisplayDlg::mfb_Run(first));
    EXPECT_TRUE(fbd()->IsModified());
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 1), 154);
    EXPECT_EQ(first->mfi_GetCDPCombo(1, 1), 2);
    // Entry 1 of screen 2 went from its target to none and back, and must still hold "Вниз".
    EXPECT_EQ(first->mfi_GetArrowCombo(1, 2), 155);
    EXPECT_EQ(second->mfi_GetArrowCombo(2, 2), 160);
    EXPECT_EQ(second->mfi_GetCDPCombo(2, 2), 1);
    // Entry 2 was filled on screen 2's page only; 166 here shows that it did not spill into screen
    // 1.
    EXPECT_EQ(first->mfi_GetArrowCombo(2, 1), 166);
}

// A stored target that names no screen any more shows "Никакой"; while a
// simulation runs the dialog only shows.
TEST_F(ControlDisplays, AVanishedTargetShowsNoneAndARunningModeOnlyShows)
{
    CZNTControlDisplay* first = addScreen(1, "Вверх", "(B07) Old");
    addScreen(2, "Никакой", QByteArray());
    first->mf_SetSelectedCDP(1);
    whenDialog([&](QDialog* dlg) {
        EXPECT_EQ(targetList(dlg, 1)->currentText(), "Никакой");
        EXPECT_FALSE(dlg->findChild<QPushButton*>("IDOK")->isEnabled());
        // Called directly, this goes past the disabled button, so the dialog itself has to refuse
        // while the simulation runs.
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
    });
    RunStateOf(shell).mf_SetSimulating(1);
    const bool ok = CZNTControlDisplayDlg::mfb_Run(first);
    // Reset before the checks, so that the rest of the test and its teardown do not run in
    // simulation.
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_FALSE(ok);
    // Showing "Никакой" for the lost target must not overwrite the stored text.
    EXPECT_EQ(first->mfC_GetCDP(1), QByteArray("(B07) Old"));
}
