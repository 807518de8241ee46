// The comment dialog: the text it starts with, what the user types, and the
// scroll bars, which appear when the text needs them and then stay.
#include "model/titledialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(CommentDialog, TextEditedAndScrollBarsStayOnceShown)
{
    CZNTCommentDlg dlg("first", nullptr);
    dlg.show();
    auto* edit = dlg.findChild<QPlainTextEdit*>("IDC_8430");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QString("first"));
    EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "second");
    EXPECT_EQ(dlg.mfC_GetText().replace("\r\n", "\n"), QByteArray("first\nsecond"));

    for (int i = 0; i < 30; ++i)
        QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->verticalScrollBar()->isVisible());
    // Emptied again: the bar the text once needed stays.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->verticalScrollBar()->isVisible());
}
