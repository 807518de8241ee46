#pragma once
// What a user does to a dialog's controls, as the GUI tests do it: type into
// an edit in place of what it held, press a push button, click a check box or
// a radio button on its box, pick a row in a list's drop-down. Controls are found by object name ("IDOK") or by
// id ("IDC_<id>"), as the dialogs name them.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kal::testfakes {

// The control "IDC_<id>" of `parent`; a missing one fails the test and gives
// null.
template <class T>
T* ControlOfId(const QWidget& parent, int id)
{
    T* control = parent.findChild<T*>(QStringLiteral("IDC_%1").arg(id));
    EXPECT_TRUE(control) << id << " in " << parent.objectName().toStdString();
    return control;
}

// Replaces the edit's text: all of it selected and deleted, then `text` typed
// key by key.
inline void ReplaceText(QLineEdit* edit, const QString& text)
{
    ASSERT_TRUE(edit);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Replaces the edit's text as a user at the keyboard does: the edit focused,
// all of it selected, the Delete key pressed, then `text` typed.
inline void TypeOver(QLineEdit* edit, const QString& text)
{
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The same on a spin box: focused, all of its text selected, `text` typed.
inline void TypeOver(QAbstractSpinBox* spin, const QString& text)
{
    ASSERT_TRUE(spin);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
}

// The same on the edit of this object name ("IDC_8457").
inline void TypeOver(QWidget& parent, const QString& name, const QString& text)
{
    auto* edit = parent.findChild<QLineEdit*>(name);
    ASSERT_TRUE(edit) << name.toStdString() << " in " << parent.objectName().toStdString();
    TypeOver(edit, text);
}

inline void TypeOver(QWidget& parent, int id, const QString& text)
{
    TypeOver(parent, QStringLiteral("IDC_%1").arg(id), text);
}

// Replaces the text of the edit with this id, as typed keys.
inline void TypeInto(QWidget& parent, int id, const QString& text)
{
    auto* edit = parent.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
    ASSERT_TRUE(edit) << id;
    ReplaceText(edit, text);
}

// A click with the mouse: a check box or radio button on its box, near its
// left end (a radio button takes no click on its empty right part), any other
// control in its middle.
inline void Click(QWidget* control)
{
    ASSERT_TRUE(control);
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    else
        QTest::mouseClick(control, Qt::LeftButton);
}

// Clicks the button, check box or radio button of this object name ("IDOK").
inline void Press(QWidget& parent, const QString& name)
{
    auto* button = parent.findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name.toStdString() << " in " << parent.objectName().toStdString();
    Click(button);
}

inline void PressOk(QWidget& dialog) { Press(dialog, QStringLiteral("IDOK")); }

// Clicks the button, check box or radio button with this id ("IDC_<id>").
inline void ClickControl(QWidget& parent, int id) { Press(parent, QStringLiteral("IDC_%1").arg(id)); }

// Presses `key` `times` times on the control, focused first as a hand on the
// keyboard finds it: a slider moved, a list stepped to its next row.
inline void PressKey(QWidget* control, Qt::Key key, int times = 1)
{
    ASSERT_TRUE(control);
    control->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(control, key);
}

// Opens the list's drop-down with the mouse (on its arrow when the list has
// an edit) and picks the row with the keys.
inline void PickInList(QComboBox* combo, int row)
{
    ASSERT_TRUE(combo);
    ASSERT_TRUE(combo->isEnabled());
    const QPoint arrow(combo->width() - 6, combo->height() / 2);
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->isEditable() ? arrow : combo->rect().center());
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
}

// Clicks the cell of `index` in its middle, scrolled into sight first as the
// user scrolls to a row before clicking it.
inline void ClickCell(QAbstractItemView* view, const QModelIndex& index)
{
    ASSERT_TRUE(view);
    ASSERT_TRUE(index.isValid()) << "no cell " << index.row() << "," << index.column();
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

inline void ClickCell(QAbstractItemView* view, int row, int column = 0)
{
    ASSERT_TRUE(view);
    ClickCell(view, view->model()->index(row, column));
}

// Clicks the tab at `index` in the middle of its label.
inline void ClickTab(QTabBar* bar, int index)
{
    ASSERT_TRUE(bar);
    ASSERT_LT(index, bar->count());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

inline void ClickTab(QTabWidget* tabs, int index)
{
    ASSERT_TRUE(tabs);
    ClickTab(tabs->tabBar(), index);
}

} // namespace kal::testfakes
