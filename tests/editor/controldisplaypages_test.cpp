// The pages of the control display dialog: each screen keeps its own
// comment and flags, a stored text finds its entry, OK brings the used
// memory up to date.
#include "controlscreens.h"
#include "editorshell.h"

#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "app/mainframe.h"
#include "editor/controldisplaydlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>

namespace {

using kal::testfakes::ClickTab;
using kal::testfakes::TypeOver;

using kal::testfakes::WhenDialog;

// Drives the control display dialog over two screens, 5 and 7, and checks what each page shows and
// what OK stores. The screens come from AddScreen, and a callback registered with WhenDialog works
// the controls while mfb_Run is open. Most values are copied into locals there and compared after
// the dialog has closed. One test edits both pages and confirms, the other only looks at how
// stored texts are matched and cancels.
class ControlDisplayPages : public EditorShell {
protected:
    static QComboBox* box(QDialog* d, int id) { return d->findChild<QComboBox*>(QString("IDC_%1").arg(id)); }
    static QStringList items(QComboBox* b)
    {
        QStringList out;
        for (int i = 0; i < b->count(); ++i)
            out << b->itemText(i);
        return out;
    }
};

TEST_F(ControlDisplayPages, EachPageKeepsItsCommentAndOkRefreshesTheUsedMemory)
{
    CZNTControlDisplay* five = AddScreen(fbd(), 5, "Никакой", "");
    CZNTControlDisplay* seven = AddScreen(fbd(), 7, "Никакой", "");
    // The two flags checked later start differently: the comment flag is 0, so the click has to
    // turn it on, while the one read by mfb_GetSigNumDspFlag is 1 and has to survive OK.
    five->mf_SetCommentInfo("Old", 0, 1, 0);
    five->mf_SetSelectedCDP(5);
    QLabel* pane = nullptr;
    // The pane is recognised by the end of its text, so this search must come before the callback
    // overwrites that text.
    for (QLabel* l : shell.mfpC_MainFrame()->statusBar()->findChildren<QLabel*>())
        if (l->text().endsWith(QString::fromUtf8("% использовано")))
            pane = l;
    ASSERT_TRUE(pane) << "the used-memory pane";
    QString paneBeforeOk;
    QString label7, comment7, helpText, cancelText, checkText;
    QStringList targets7;
    int limit = 0;
    WhenDialog([&](QDialog* d) {
        auto* comment = d->findChild<QLineEdit*>("IDC_8025");
        auto* show = d->findChild<QCheckBox*>("IDC_8026");
        ASSERT_TRUE(comment && show);
        limit = comment->maxLength();
        checkText = show->text();
        if (auto* help = d->findChild<QAbstractButton*>("IDC_8483"))
            helpText = help->text();
        if (auto* c = d->findChild<QAbstractButton*>("IDCANCEL"))
            cancelText = c->text();
        TypeOver(comment, "Main");
        kal::testfakes::Click(show);
        ClickTab(d->findChild<QTabBar*>(), 1);
        // The same controls serve both pages, so after the tab change they must show screen 7: its
        // own label, its own targets and an empty comment instead of "Main".
        label7 = d->findChild<QLabel*>("IDC_8484")->text();
        targets7 = items(box(d, 8478));
        comment7 = comment->text();
        TypeOver(comment, "Second");
        // Wipes the text so that the ending checked after the dialog can only come from a refresh
        // made later than this.
        pane->setText("-");
        QTest::mouseClick(d->findChild<QAbstractButton*>("IDOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(CZNTControlDisplayDlg::mfb_Run(five));
    EXPECT_EQ(limit, 256);
    EXPECT_EQ(checkText, QString::fromUtf8("Отобразить комментарий"));
    EXPECT_EQ(helpText, QString::fromUtf8("Справка"));
    EXPECT_EQ(cancelText, QString::fromUtf8("Отменить"));
    EXPECT_EQ(label7, "(B07)");
    // "Mai" comes from the comment typed on the first page, not from the stored "Old", so the
    // offered texts follow edits before OK has stored them.
    EXPECT_EQ(targets7, (QStringList{QString::fromUtf8("Никакой"), "(B05) Mai"})) << "the page's own screen is never offered";
    EXPECT_TRUE(comment7.isEmpty());
    EXPECT_EQ(five->mfC_GetComment(), QByteArray("Main"));
    EXPECT_EQ(five->mfb_GetCmntDspFlag(), 1);
    EXPECT_EQ(five->mfb_GetSigNumDspFlag(), 1) << "kept";
    EXPECT_EQ(seven->mfC_GetComment(), QByteArray("Second"));
    EXPECT_TRUE(pane->text().endsWith(QString::fromUtf8("% использовано"))) << "OK refreshes the used memory";
}

TEST_F(ControlDisplayPages, AStoredTextFindsTheEntryItBeginsIgnoringCase)
{
    CZNTControlDisplay* five = AddScreen(fbd(), 5, "Никакой", "");
    CZNTControlDisplay* seven = AddScreen(fbd(), 7, "Никакой", "");
    seven->mf_SetCommentInfo("Station", 1, 1, 0);
    // Stored directly because AddScreen sets only the first entry. "(b07)" is just the beginning
    // of the offered "(B07) Sta" and differs in case, while "(B07) Sta" matches in full; both must
    // select the same entry.
    five->mf_SetKeysAndTargets({"esc", "in2", cp("Никакой"), cp("Никакой")}, {"(b07)", "(B07) Sta", "", ""});
    five->mf_SetSelectedCDP(5);
    QString key1, key2, target1, target2, target3;
    int helpId = 0;
    WhenDialog([&](QDialog* d) {
        // Key lists start at 8474 and target lists at 8478, so 8475 and 8479 belong to the second
        // entry and 8480 to the third.
        key1 = box(d, 8474)->currentText();
        key2 = box(d, 8475)->currentText();
        target1 = box(d, 8478)->currentText();
        target2 = box(d, 8479)->currentText();
        target3 = box(d, 8480)->currentText();
        helpId = static_cast<CZNTControlDisplayDlg*>(d)->mfi_GetHelpId();
        d->reject();
    });
    EXPECT_FALSE(CZNTControlDisplayDlg::mfb_Run(five));
    // The list finds "esc" whatever its case, unlike mfi_KeyCodeOfText, which takes "ok" for no
    // key.
    EXPECT_EQ(key1, "ESC");
    EXPECT_EQ(key2, "IN2");
    EXPECT_EQ(target1, "(B07) Sta");
    EXPECT_EQ(target2, "(B07) Sta");
    // An empty stored target selects "Никакой" instead of matching the beginning of every entry.
    EXPECT_EQ(target3, QString::fromUtf8("Никакой"));
    EXPECT_EQ(helpId, 0x20000 + 1424);
}

} // namespace
