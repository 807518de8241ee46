// The display-font command of the Options menu: the font dialog, the
// program's text font and the default for new programs.
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"

#include "app/appshell.h"
#include "app/commandids.h"
#include "app/mainframe.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "shellstart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QTest>
#include <QListView>

#include <gtest/gtest.h>

using kal::testfakes::WhenDialog;
namespace cmd = kal::app::cmd;

namespace {

using kal::testfakes::Press;

QAbstractButton* fontDlgButton(QWidget* d, const QString& name) { return d->findChild<QAbstractButton*>(name); }

class DisplayFontCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        ASSERT_TRUE(NewTestProgram(shell, 3));
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    void run(int command, std::function<void(QDialog*)> act)
    {
        bool ran = false;
        WhenDialog([&](QDialog* d) {
            ran = true;
            act(d);
            if (d->isVisible())
                d->reject();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(command);
        QApplication::processEvents();
        EXPECT_TRUE(ran) << command;
    }
    CZNTAppShell shell;
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

// The dialog opens on the program's font as it is: OK without a change keeps
// a regular face regular. A face picked in the lists, made the default after
// the question that names it, is stored and written to the settings.
TEST_F(DisplayFontCommand, DisplayFontTakesTheChoiceAndCanMakeItTheDefault)
{
    fbd()->SetModifiedFlag(false);
    CZNTDoc::mi_FontWeight = 400;
    CZNTDoc::mb_FontItalic = 0;
    CZNTDoc::mi_FontSize = 12;
    kal::platform::SettingsStore().Remove("FontWeight");

    run(cmd::OptDisplayFont, [&](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        ASSERT_TRUE(fd);
        EXPECT_FALSE(fd->currentFont().bold());
        EXPECT_FALSE(fd->currentFont().italic());
        EXPECT_EQ(fd->currentFont().pointSize(), 12);
        for (QComboBox* box : d->findChildren<QComboBox*>())
            EXPECT_FALSE(box->isVisible()) << "the script list is hidden";
        QAbstractButton* setDefault = fontDlgButton(d, "IDC_34479");
        ASSERT_TRUE(setDefault);
        EXPECT_EQ(setDefault->text().simplified(), QString::fromUtf8("Установить в качестве шрифта по умолчанию"));
        QAbstractButton* help = fontDlgButton(d, "IDC_57670");
        ASSERT_TRUE(help);
        EXPECT_EQ(help->text().remove('&'), QString::fromUtf8("Справка"));
        EXPECT_EQ(help->property("helpContext").toInt(), 133082);
        d->reject();
    });
    EXPECT_FALSE(fbd()->IsModified()) << "Cancel changes nothing";

    run(cmd::OptDisplayFont, [&](QDialog* d) { d->accept(); });
    EXPECT_EQ(CZNTDoc::mi_FontWeight, 400);
    EXPECT_EQ(CZNTDoc::mb_FontItalic, 0);
    EXPECT_EQ(CZNTDoc::mi_FontSize, 12);
    EXPECT_TRUE(fbd()->IsModified());

    messages.answer(kal::platform::IdYes);
    run(cmd::OptDisplayFont, [&](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        auto pick = [d](const QString& text) {
            for (QListView* list : d->findChildren<QListView*>())
                for (int row = 0; row < list->model()->rowCount(); ++row)
                    if (list->model()->index(row, 0).data().toString() == text) {
                        const QModelIndex index = list->model()->index(row, 0);
                        list->scrollTo(index);
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                        return true;
                    }
            return false;
        };
        ASSERT_TRUE(pick("Bold"));
        ASSERT_TRUE(pick("14"));
        Press(*d, "IDC_34479");
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().stringId, 61821u);
        EXPECT_TRUE(messages.last().text.contains(fd->currentFont().family() + " , 14 pt"))
            << messages.last().text.toStdString();
        fd->accept();
    });
    EXPECT_EQ(CZNTDoc::mi_FontSize, 14);
    EXPECT_EQ(CZNTDoc::mi_FontWeight, 700);
    EXPECT_EQ(CZNTDoc::mb_FontItalic, 0);
    quint32 weight = 0, size = 0;
    kal::platform::SettingsStore store;
    EXPECT_TRUE(store.ReadInt("FontWeight", weight));
    EXPECT_EQ(weight, 700u);
    EXPECT_TRUE(store.ReadInt("FontSize", size));
    EXPECT_EQ(size, 14u);
}
