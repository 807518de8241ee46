#pragma once
// Driving modal dialogs from a test: the script runs once the dialog's own
// event loop has started, and controls are found by their ids.
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace kal::testfakes {

// The dialog open now, or null.
inline QDialog* ModalDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Runs `act` on the next modal dialog.
inline void WhenDialog(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        if (QDialog* d = ModalDialog())
            act(d);
    });
}

using DialogAct = std::pair<QString, std::function<void(QDialog*)>>;

// Runs each act on the modal dialog of its name ("IDD_1303") once that is
// open, in order; gives up on an act after about five seconds.
inline void WhenDialogs(std::vector<DialogAct> acts, int triesLeft = 500)
{
    if (acts.empty() || triesLeft == 0)
        return;
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [acts, triesLeft]() mutable {
        QDialog* d = ModalDialog();
        if (!d || d->objectName() != acts.front().first) {
            WhenDialogs(acts, triesLeft - 1);
            return;
        }
        auto act = acts.front().second;
        acts.erase(acts.begin());
        WhenDialogs(acts); // armed first: `act` may open the next dialog
        act(d);
    });
}

// The dialog's control of this object name ("IDC_8429", "IDOK").
template <class T>
T* Control(QDialog* d, const char* name)
{
    T* c = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name << " in " << d->objectName().toStdString();
    return c;
}

} // namespace kal::testfakes
