#pragma once
// What the time switch's file tests share: a single-date row as the row
// record holds it, and the platform's file dialog answered as a person
// answers it, by typing the name into its name line and pressing Return.
#include "model/rtcrowinfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kal::testfakes {

inline CZNTrtcRowInfo SingleDateRow(int onOff, int hour, int minute, int day, int month, int year)
{
    CZNTrtcRowInfo r;
    r.m_nRowType = 1;
    r.m_nOnOff = onOff;
    r.m_nHour = hour;
    r.m_nMinute = minute;
    r.m_nDay = day;
    r.m_nMonth = month;
    r.m_nYear = year;
    r.m_nWeekOfMonth.fill(0);
    return r;
}

// Types `path` into the dialog's name line and presses Return. With the
// line focused the dialog follows the typed text only; unfocused, it would
// keep every file a typed prefix once named. A box of the toolkit's own (a
// refused name) would wait for a hand: it is closed at once and the dialog
// stays open, which the caller's check then sees.
inline void TypeFileName(QFileDialog* fd, const QString& path)
{
    auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    fd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fd));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, path);
    QTimer::singleShot(0, fd, [fd] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->parent() == fd)
            box->reject();
    });
    QTest::keyClick(name, Qt::Key_Return);
}

} // namespace kal::testfakes
