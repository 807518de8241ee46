#pragma once
// Runs the block dialogs without a modal loop: each dialog is shown, the
// test's script fills it in and presses its buttons, and a dialog still open
// when the script ends counts as cancelled. Installs itself for its
// lifetime.
#include "blocks/logic/logicdialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <QStringList>

#include <deque>
#include <functional>

namespace kal::testfakes {

class ScriptedDialogs {
public:
    using Script = std::function<void(QDialog&)>;

    ScriptedDialogs()
    {
        CZNTLogicParamDialogs::ms_Exec = [this](QDialog& dialog) { return mfi_Run(dialog); };
    }
    ~ScriptedDialogs() { CZNTLogicParamDialogs::ms_Exec = &CZNTLogicParamDialogs::mfi_Exec; }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The script of the next dialog that opens, after those already queued.
    void next(Script script) { m_queue.push_back(std::move(script)); }
    // The script of every dialog once the queue is empty.
    Script always;
    // The object names ("IDD_2083") of the dialogs opened, in order.
    QStringList opened;

private:
    int mfi_Run(QDialog& dialog)
    {
        dialog.show();
        opened << dialog.objectName();
        Script script = always;
        if (!m_queue.empty()) {
            script = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (script)
            script(dialog);
        const int result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
        dialog.hide();
        return result;
    }

    std::deque<Script> m_queue;
};

// Replaces the text of the dialog's edit with this id, as typed keys.
inline void TypeInto(QDialog& d, int id, const QString& text)
{
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
    ASSERT_TRUE(edit) << id;
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Clicks the dialog's button, check box or radio with this id near its left end.
inline void ClickControl(QDialog& d, int id)
{
    auto* button = d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    ASSERT_TRUE(button) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace kal::testfakes
