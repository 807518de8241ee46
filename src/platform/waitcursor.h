#pragma once
// The wait cursor while a transfer holds the window, from construction until
// mf_Restore or the end of the scope. Nothing happens without a GUI
// application (the GUI-free tests).
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace kal::platform {

class WaitCursor {
public:
    WaitCursor() : mb_Shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (mb_Shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { mf_Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void mf_Restore()
    {
        if (mb_Shown)
            QGuiApplication::restoreOverrideCursor();
        mb_Shown = false;
    }

private:
    bool mb_Shown;
};

} // namespace kal::platform
