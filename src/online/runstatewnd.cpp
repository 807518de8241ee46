/*
 * Paints a lamp picture chosen by mi_RunState. The two mf_Show calls set the state and request a
 * repaint, and paintEvent draws the picture anew from it. Showing the window blanks the state, so
 * a state set beforehand is lost.
 */
#include "online/runstatewnd.h"

#include <QPainter>

namespace {
constexpr int kPictureWidth = 82;
constexpr int kPictureHeight = 25;
} // namespace

CZNTRunStateWnd::CZNTRunStateWnd(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mp_MainWindow(mainWindow)
{
    setObjectName(QStringLiteral("IDD_1304"));
    setWindowTitle(QStringLiteral("Контроллер"));
    setModal(false);
    // Leaves 5 pixels at the sides and 3 above and below the picture, matching the offset in
    // paintEvent.
    setFixedSize(kPictureWidth + 10, kPictureHeight + 6);
}

void CZNTRunStateWnd::mf_ShowStopped()
{
    mi_RunState = 0;
    update();
}

void CZNTRunStateWnd::mf_ShowRunning()
{
    mi_RunState = 1;
    update();
}

void CZNTRunStateWnd::showEvent(QShowEvent* event)
{
    mi_RunState = -1;
    // Beside the main window's right edge, below its toolbars.
    if (mp_MainWindow) {
        const QRect main = mp_MainWindow->frameGeometry();
        // With the main window at left 100 and 1000 wide, and this frame 92 wide, x is 1003,
        // ending 5 pixels inside the right edge.
        move(main.left() + main.width() - 5 - frameGeometry().width(), main.top() + 100);
    }
    QDialog::showEvent(event);
}

void CZNTRunStateWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(5, 3, mfC_StatePicture(mi_RunState));
}

QPixmap CZNTRunStateWnd::mfC_StatePicture(int state)
{
    QPixmap picture(kPictureWidth, kPictureHeight);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    if (state != 0 && state != 1)
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(state == 1 ? QColor(0, 200, 0) : QColor(220, 0, 0));
    p.drawEllipse(QRect(4, 4, 16, 16));
    p.drawText(QRect(24, 0, kPictureWidth - 24, kPictureHeight), Qt::AlignVCenter | Qt::AlignLeft,
               state == 1 ? QStringLiteral("Running") : QStringLiteral("Stopped"));
    return picture;
}
