#pragma once
// Runs the block dialogs without a modal loop: each dialog is shown, the
// test's script fills it in and presses its buttons, and a dialog still open
// when the script ends counts as cancelled. Installs itself for its
// lifetime.
#include "blocks/logic/logicdialogs.h"
#include "common/userinput.h"

#include <QDialog>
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
    // Scripts queued for dialogs that did not open go: they would answer a
    // dialog a later action opens.
    void dropQueued() { m_queue.clear(); }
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

} // namespace kal::testfakes
