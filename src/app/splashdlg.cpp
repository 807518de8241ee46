#include "app/splashdlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimerEvent>

CZNTSplashDlg::CZNTSplashDlg(QWidget* parent, int milliseconds)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("IDD_2011"));
    QSvgRenderer renderer(QStringLiteral(":/icons/splash.svg"));
    const QSize size = renderer.isValid() ? renderer.defaultSize() : QSize(480, 240);
    mC_Picture = QPixmap(size);
    mC_Picture.fill(Qt::white);
    QPainter p(&mC_Picture);
    renderer.render(&p);
    p.end();
    setFixedSize(size);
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
