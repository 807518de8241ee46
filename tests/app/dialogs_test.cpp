// The full-row list and the splash picture.
#include "app/fullrowlistctrl.h"
#include "online/errormessages.h"
#include "app/splashdlg.h"
#include "app/timedmsgdlg.h"
#include "common/scriptedmessages.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The line edit holds the focus, so the row is selected in a list that is not focused; the
// always-show switch is then the one thing that differs between the two checks.
TEST(FullRowList, ASelectedRowIsHighlightedOnlyWithFocusOrWhenAlwaysShown)
{
    // The list, the line edit and the layout are children of the window and are deleted with it,
    // and the item is owned by the list in the same way.
    QWidget window;
    auto* list = new CZNTFullRowListCtrl(&window);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(other);
    list->setColumnCount(2);
    auto* item = new QTreeWidgetItem(list, {QStringLiteral("I01"), QStringLiteral("12")});
    item->setSelected(true);
    window.show();
    other->setFocus();
    EXPECT_FALSE(list->mfb_IsRowHighlighted(item));
    list->mf_SetShowSelAlways(true);
    EXPECT_TRUE(list->mfb_IsRowHighlighted(item));
}

TEST(FullRowList, SwitchingTheModeReportsAChangeOnlyOnce)
{
    CZNTFullRowListCtrl list;
    EXPECT_TRUE(list.mfb_GetFullRowSel());
    // The setter returns whether the mode changed. A new list starts with full rows on, so the
    // first false is a change and the second is none.
    EXPECT_TRUE(list.mfb_SetFullRowSel(false));
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_FALSE(list.mfb_SetFullRowSel(false));
    EXPECT_TRUE(list.mfb_SetFullRowSel(true));
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(FullRowList, ColumnAlignmentAppliesFromTheSecondColumn)
{
    CZNTFullRowListCtrl list;
    list.setColumnCount(3);
    list.mf_SetColumnAlignment(1, Qt::AlignRight);
    // Column 0 is asked to align right and still reads back left, while column 2, which was not
    // set, reads left as the default.
    list.mf_SetColumnAlignment(0, Qt::AlignRight);
    EXPECT_EQ(list.mfe_ColumnAlignment(1), Qt::AlignRight);
    EXPECT_EQ(list.mfe_ColumnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(list.mfe_ColumnAlignment(2), Qt::AlignLeft);
}

TEST(Splash, EndsAtTheFirstKey)
{
    // The long time keeps the splash from running out before the key arrives.
    CZNTSplashDlg splash(nullptr, 60000);
    splash.show();
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, EndsByItselfWhenItsTimeIsUp)
{
    CZNTSplashDlg splash(nullptr, 20);
    // The spy is set up before show() so that the signal cannot be missed. wait() runs an event
    // loop and returns as soon as the signal comes; 5000 ms is just the limit for a failing run.
    QSignalSpy finished(&splash, &QDialog::finished);
    splash.show();
    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST(TimedMessage, ClosesByItselfAndCarriesTheProgramsName)
{
    CZNTTimedMsgDlg box(nullptr, 20);
    box.mf_SetText("Программа записана.");
    // The test sets the text alone, so the title has to come from the dialog itself.
    EXPECT_EQ(box.windowTitle(), QStringLiteral("MORVIK KALDOR - Software"));
    QSignalSpy finished(&box, &QDialog::finished);
    box.show();
    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(ErrorMessages, LinkAndDecodeCodesShowTheirMessages)
{
    kal::testfakes::ScriptedMessages messages;
    struct Case { int code; unsigned id; };
    // The ids do not follow the codes by a fixed offset: 256 gives 13103, but 261, five higher,
    // gives 13208.
    for (const Case& c : {Case{256, 13103}, Case{261, 13208}, Case{515, 13109}, Case{768, 13210}, Case{780, 13119}})
        EXPECT_EQ(mfui_CommErrorStringId(c.code), c.id) << c.code;
    ShowCommError(773);
    ASSERT_EQ(messages.ids(), QList<unsigned>{13226});
    EXPECT_EQ(messages.last().argument, QStringLiteral("773"));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    messages.clear();
    ShowDecodeError(11);
    ShowDecodeError(12);
    ShowDecodeError(-1);
    // Three calls leave two messages, so one of these codes is passed over in silence.
    EXPECT_EQ(messages.ids(), (QList<unsigned>{13206, 13346})) << "a program that fits no controller type is said";
    EXPECT_EQ(mfui_DecodeErrorStringId(15), 13346u);
}

} // namespace
