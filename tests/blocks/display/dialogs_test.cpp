// The display blocks as a person meets them: placed from the palette, double-
// clicked, the screen's dialog filled in over several tabs, cancelled or
// confirmed, saved and read again; and the password dialog's entries.
#include "blocks/display/display.h"
#include "blocks/display/displaydlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/passworddlg.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/savereopen.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::ScriptedDialogs;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::TypeInto;

// The first series: its display blocks open the one-screen dialog.
class DisplayDialogs : public EditorShellOfType<0> {
protected:
    // Drops a display block at a slot, slots being 160 apart so that neighbours do not collide:
    // slot 1 lands at left + 240. The count check catches a drop that added nothing, and the
    // result is null if the new block is of another kind.
    CZNTFuncDisplay* place(int slot)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        const int before = fbd()->mf_GetBlockItemsMap()->GetCount();
        CZNTBlockItem* block = placeFromPalette(20314, {base.left + 80 + slot * 160, base.top + 60});
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), before + 1);
        return dynamic_cast<CZNTFuncDisplay*>(block);
    }
};

TEST_F(DisplayDialogs, OneScreenForTheGroupCancelKeepsEveryBlockOkWritesThemAll)
{
    CZNTFuncDisplay* first = place(0);
    CZNTFuncDisplay* second = place(1);
    ASSERT_TRUE(first && second);
    ScriptedDialogs dialogs;
    // Shared by the Cancel and OK runs, so both make the same edits and differ just in the button.
    // A failed ASSERT leaves this lambda alone; the caller still presses its button and the dialog
    // closes.
    auto fillBoth = [](QDialog& d) {
        auto* tabs = d.findChild<QTabBar*>(QStringLiteral("IDC_8249"));
        ASSERT_TRUE(tabs);
        ASSERT_EQ(tabs->count(), 2);
        TypeInto(d, CZNTFuncDisplayDlg::IDC_TEXT, QStringLiteral("HELLO"));
        // With two tabs, 1 minus the current index is the other one, whichever tab the dialog
        // opened on.
        tabs->setCurrentIndex(1 - tabs->currentIndex());
        TypeInto(d, CZNTFuncDisplayDlg::IDC_TEXT, QStringLiteral("WORLD"));
        // X counts from 1, so 3 starts WORLD in the third cell, over the first L of HELLO.
        TypeInto(d, CZNTFuncDisplayDlg::IDC_X, QStringLiteral("3"));
        // The two texts share cells 2..4: the warning shows.
        EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("IDC_8264"))->text().isEmpty());
        auto* grid = d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8196"));
        // HELLO fills cells 0 to 4 and WORLD cells 2 to 6, drawn on top: HE + WORLD + three blanks
        // make ten characters.
        EXPECT_EQ(grid->mfC_Text().left(10), QStringLiteral("HEWORLD   "));
    };
    dialogs.next([&](QDialog& d) {
        fillBoth(d);
        d.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click();
    });
    doubleClick(first);
    // Neither block may change here, including the one whose tab was merely visited.
    EXPECT_TRUE(first->mfC_GetText().isEmpty());
    EXPECT_TRUE(second->mfC_GetText().isEmpty());

    dialogs.next([&](QDialog& d) {
        fillBoth(d);
        d.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    doubleClick(first);
    // Two double clicks, two dialogs: one dialog wrote both blocks, with none opened for the
    // second.
    EXPECT_EQ(dialogs.opened.size(), 2);
    EXPECT_EQ(first->mfC_GetText(), "HELLO");
    EXPECT_EQ(second->mfC_GetText(), "WORLD");
    EXPECT_EQ(second->mfui_GetPositionX(), 3u);

    // Saved and opened again, the program keeps both on the first series.
    const unsigned number = second->mfui_GetDeviceNo();
    const QString path = home.path() + "/screen.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0u);
    // Looked up again by its device number, because the pointers from before belong to the
    // document that was closed.
    auto* read = dynamic_cast<CZNTFuncDisplay*>(fbd()->mfpC_GetBlockItem('B', number));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfC_GetText(), "WORLD");
    EXPECT_EQ(read->mfui_GetPositionX(), 3u);
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_1277"));
        // The same overlap proves that both blocks came back, though only the second is read
        // directly.
        EXPECT_EQ(d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8196"))->mfC_Text().left(10), QStringLiteral("HEWORLD   "));
        d.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click();
    });
    doubleClick(read);
    EXPECT_EQ(dialogs.opened.size(), 3);
}

TEST_F(DisplayDialogs, ARefusedCharacterGivesThePreviousTextBackAndDateSetsXToOne)
{
    CZNTFuncDisplay* block = place(0);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        TypeInto(d, CZNTFuncDisplayDlg::IDC_TEXT, QStringLiteral("AB"));
        auto* text = d.findChild<QLineEdit*>(QStringLiteral("IDC_8250"));
        // Typed as a key press after AB, so the refusal has a previous text to restore.
        QTest::keyClicks(text, QStringLiteral("~"));
        EXPECT_EQ(text->text(), QStringLiteral("AB"));
        // Any value but 1 would do; it makes the reset by the date option visible.
        TypeInto(d, CZNTFuncDisplayDlg::IDC_X, QStringLiteral("5"));
        ClickControl(d, CZNTFuncDisplayDlg::IDC_DATE);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("IDC_8190"))->text(), QStringLiteral("1"));
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("IDC_8190"))->isEnabled());
        d.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    doubleClick(block);
    EXPECT_EQ(block->mfui_GetTextDateTimeOpt(), 1u);
    EXPECT_EQ(block->mfui_GetPositionX(), 1u);
}

TEST_F(DisplayDialogs, PasswordEntriesArePaddedRefusedAndDeletedByLevel)
{
    ScriptedMessages messages;
    CZNTFuncDisplayPasswordDlg dialog(fbd(), 1);
    dialog.show();
    // The dialog must be the active window for setFocus to move the focus, and leaving a field is
    // what pads or refuses its entry.
    QApplication::setActiveWindow(&dialog);
    auto* level1 = dialog.findChild<QLineEdit*>(QStringLiteral("IDC_8504"));
    auto* level2 = dialog.findChild<QLineEdit*>(QStringLiteral("IDC_8500"));
    auto* level3 = dialog.findChild<QLineEdit*>(QStringLiteral("IDC_8501"));
    level1->setFocus();
    QTest::keyClicks(level1, QStringLiteral("42"));
    // Leaving level 1 completes its entry to four digits: 42 becomes 0042.
    level2->setFocus();
    EXPECT_EQ(level1->text(), QStringLiteral("0042"));

    for (const QString& refused : {QStringLiteral("0000"), QStringLiteral("1a")}) {
        messages.clear();
        level2->setFocus();
        // The focus stays in the field, so these two are refused during typing, with one message
        // each and the field emptied.
        QTest::keyClicks(level2, refused);
        EXPECT_TRUE(level2->text().isEmpty()) << refused.toStdString();
        EXPECT_EQ(messages.ids(), QList<unsigned>{61535});
    }
    messages.clear();
    // A lone zero passes while typed, as it could begin a number such as 0042; it is refused once
    // the focus moves on.
    QTest::keyClicks(level2, QStringLiteral("0"));
    level3->setFocus();
    EXPECT_TRUE(level2->text().isEmpty());
    EXPECT_EQ(messages.ids(), QList<unsigned>{61535});

    // Delete after level 2 empties it; after leaving level 3 for another button, nothing.
    QTest::keyClicks(level3, QStringLiteral("7"));
    // Leaving level 3 pads its 7 to 0007, the value that must survive to the end.
    level2->setFocus();
    QTest::keyClicks(level2, QStringLiteral("5"));
    // click() does not move the focus as a mouse would, so the focus is set first; the field just
    // left is the one deleted.
    dialog.findChild<QPushButton*>(QStringLiteral("IDC_4"))->setFocus();
    dialog.findChild<QPushButton*>(QStringLiteral("IDC_4"))->click();
    EXPECT_TRUE(level2->text().isEmpty());
    level3->setFocus();
    // Focus goes from level 3 to Cancel without pressing it, so the delete button no longer
    // follows directly on a field.
    dialog.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->setFocus();
    dialog.findChild<QPushButton*>(QStringLiteral("IDC_4"))->click();
    EXPECT_EQ(level3->text(), QStringLiteral("0007"));

    dialog.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    // OK stores the three levels under 1 to 3, with the deleted level 2 as an empty password.
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(1), "0042");
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(2), "");
    EXPECT_EQ(fbd()->mfC_GetDisplayPassword(3), "0007");
}

} // namespace
