// The password and write-option dialogs.
#include "common/scriptedmessages.h"

#include "appstate/zntapp.h"
#include "online/passworddlg.h"
#include "online/writeoptdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Series 0 takes 9999 and refuses an empty, non-numeric or larger entry with 13235. Series 1 takes
// 15000 with a notice, refuses 20000 and an empty entry with 61982, and takes "00042" with its
// leading zeros.
TEST(PasswordDlg, EntryCases)
{
    struct Case {
        const char* text;
        int series;
        unsigned refusal;
        bool notice;
    } cases[] = {
        {"1234", 0, 0, false},   {"", 0, 13235, false},      {"99a", 0, 13235, false},
        {"9999", 0, 0, false},   {"10000", 0, 13235, false}, {"15000", 1, 0, true},
        {"20000", 1, 61982, false}, {"00042", 1, 0, false},  {"", 1, 61982, false},
    };
    for (const Case& c : cases) {
        // Reset for each case, because the check reports through this reference and an old true
        // could carry over.
        bool notice = false;
        EXPECT_EQ(CZNTPasswordDlg::mfui_CheckEntry(QString::fromLatin1(c.text), c.series, notice), c.refusal)
            << c.text << " series " << c.series;
        EXPECT_EQ(notice, c.notice) << c.text;
    }
}

namespace onlinedialogs {

QLineEdit* Entry(CZNTPasswordDlg& dlg) { return dlg.findChild<QLineEdit*>(QStringLiteral("IDC_8218")); }
QPushButton* DeleteButton(CZNTPasswordDlg& dlg) { return dlg.findChild<QPushButton*>(QStringLiteral("IDC_4")); }

// The dialog shown over a stored password, as the program opens it to change
// one; returns its entry field.
QLineEdit* ShowStored(CZNTPasswordDlg& dlg, unsigned password)
{
    dlg.mf_SetMode(0);
    dlg.mf_SetPassword(password);
    dlg.show();
    return Entry(dlg);
}

} // namespace onlinedialogs

using onlinedialogs::DeleteButton;
using onlinedialogs::Entry;
using onlinedialogs::ShowStored;

// Three dialogs in turn share one message log: a changed password accepted with a notice, a
// deletion, and a refusal on the first series.
TEST(PasswordDlg, OkChecksAndDeleteClearsThePassword)
{
    kal::testfakes::ScriptedMessages messages;
    {
        CZNTPasswordDlg dlg(1);
        auto* edit = ShowStored(dlg, 1234);
        EXPECT_EQ(edit->text(), QStringLiteral("1234"));
        EXPECT_TRUE(DeleteButton(dlg)->isEnabled());
        edit->setText(QStringLiteral("15000"));
        dlg.accept();
        // 61980 is the notice that "15000" calls for on series 1; it informs and does not stop OK.
        EXPECT_EQ(messages.ids(), QList<unsigned>{61980});
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.mfui_GetPassword(), 15000u);
    }
    {
        CZNTPasswordDlg dlg(1);
        dlg.mf_SetPassword(1234);
        dlg.show();
        DeleteButton(dlg)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // Delete accepts the dialog at once and hands back 0xFFFF in place of a password, well
        // above the 20000 that series 1 already refuses.
        EXPECT_EQ(dlg.mfui_GetPassword(), 0xFFFFu);
    }
    {
        // Drops the 61980 of the first block, which would otherwise upset the exact comparison
        // below.
        messages.clear();
        CZNTPasswordDlg dlg(0);
        dlg.show();
        auto* edit = Entry(dlg);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_FALSE(DeleteButton(dlg)->isEnabled());
        EXPECT_FALSE(dlg.findChild<QCheckBox*>(QStringLiteral("IDC_8590"))->isVisible()) << "hidden on the first series";
        EXPECT_EQ(edit->maxLength(), 4);
        edit->setText(QStringLiteral("99a"));
        dlg.accept();
        EXPECT_EQ(messages.ids(), QList<unsigned>{13235});
        // accept() was called, but a refused entry does not close the dialog, so the user can
        // correct it.
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    }
}

// A stored password longer than the series takes (set under another
// controller type) is shown whole: OK refuses it instead of keeping its head.
TEST(PasswordDlg, AStoredPasswordLongerThanTheLimitIsShownWholeAndRefused)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTPasswordDlg dlg(0);
    auto* edit = ShowStored(dlg, 15000);
    // QLineEdit cuts setText() to its maxLength, so the five characters show up only if the limit
    // of four was not in force when the text went in.
    EXPECT_EQ(edit->text(), QStringLiteral("15000"));
    // Space on the focused kind of control, a push button, works as a click, so OK is reached
    // through the button and not by calling accept().
    QTest::keyClick(dlg.findChild<QPushButton*>(QStringLiteral("IDOK")), Qt::Key_Space);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13235});
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    // Typing keeps to the series' four characters once the text is shorter.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("99"));
    // "15000" loses its last digit and is down to four characters, so neither typed 9 finds room.
    EXPECT_EQ(edit->text(), QStringLiteral("1500"));
}

TEST(WriteOptDlg, StartsWithACopyAndWithoutStart)
{
    CZNTWriteOptDlg dlg;
    dlg.show();
    EXPECT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("IDC_8196"))->isChecked());
    EXPECT_FALSE(dlg.findChild<QCheckBox*>(QStringLiteral("IDC_8197"))->isChecked());
    dlg.findChild<QCheckBox*>(QStringLiteral("IDC_8197"))->setChecked(true);
    dlg.accept();
    // The two members are read after accept(): the first box was left checked and the second was
    // ticked by the test.
    EXPECT_EQ(dlg.mi_Relocation, 1);
    EXPECT_EQ(dlg.mi_Start, 1);
}

// Both dialogs keep their help topics on a greyed "Справка" button, as every
// dialog of the program does; the write options carry their own caption.
TEST(WriteOptDlg, BothDialogsHaveTheirHelpButtonAndCaption)
{
    CZNTPasswordDlg password(0);
    CZNTWriteOptDlg options;
    struct Case {
        QDialog* dialog;
        const char* button;
        int topic;
    } cases[] = {{&password, "IDC_5", 0x20000 + 1299}, {&options, "IDC_8200", 0x20000 + 1282}};
    for (const Case& c : cases) {
        auto* help = c.dialog->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_TRUE(help) << c.button;
        EXPECT_EQ(help->text(), QString::fromUtf8("Справка"));
        // The topic is kept in a property, so it can be read while the button stays greyed.
        EXPECT_EQ(help->property("helpContext").toInt(), c.topic);
        EXPECT_FALSE(help->isEnabled());
    }
    EXPECT_EQ(options.windowTitle(), QString::fromUtf8("Запись а еонтроллер"));
}
