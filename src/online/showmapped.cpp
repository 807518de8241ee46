/*
 * Polls until the window is exposed or the time is up, handling events between the checks.
 */
#include "online/showmapped.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kExposeWaitMs = 500;

} // namespace

void ShowMapped(QWidget& window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
        // User input stays queued, so no click starts other work inside this wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}
