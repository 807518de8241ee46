/*
 * Shows a frameless, topmost picture in a window fixed to the picture's size and centred on the
 * primary screen. The constructor starts one timer, and that timer, a key or a mouse button all
 * lead to mf_End, which accepts the dialog.
 */
#include "app/splashdlg.h"

#include "app/svgpicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

CZNTSplashDlg::CZNTSplashDlg(QWidget* parent, int milliseconds)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("IDD_2011"));
    QImage picture = kal::app::ReadSvgPicture(QStringLiteral(":/icons/splash.svg"), {}, Qt::white);
    // An unreadable picture is replaced by a plain white one, because the window takes its size
    // from it.
    if (picture.isNull()) {
        picture = QImage(480, 240, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    mC_Picture = QPixmap::fromImage(picture);
    setFixedSize(picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mi_TimerId = startTimer(milliseconds);
}

void CZNTSplashDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, mC_Picture);
}

void CZNTSplashDlg::mf_End()
{
    // Zero marks the timer as already stopped.
    if (mi_TimerId) {
        killTimer(mi_TimerId);
        mi_TimerId = 0;
    }
    accept();
}

void CZNTSplashDlg::keyPressEvent(QKeyEvent*)
{
    mf_End();
}

void CZNTSplashDlg::mousePressEvent(QMouseEvent*)
{
    mf_End();
}

void CZNTSplashDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == mi_TimerId)
        mf_End();
}
