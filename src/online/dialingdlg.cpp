/*
 * Shows a modal window with the number being dialled beside a handset whose waves grow and shrink.
 * mf_RunDialing blocks in exec; showing the window starts a timer, each tick moves the frame by
 * one, and the repaint draws that frame. mf_Close stops the timer and ends exec, and the hang-up
 * button goes through it too.
 */
#include "online/dialingdlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr QPoint kPictureAt(5, 3);
constexpr int kPictureSize = 32;
} // namespace

QPixmap DialingFramePicture(int frame)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The handset.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(3, 6, 8, 22), 3, 3);
    // Waves leaving it, one more each frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 90, 200), 2));
    // Frame 1 draws no arc; frame 4 draws three, with radii 6, 12 and 18 around the point (11,
    // 17).
    for (int i = 1; i < frame; ++i) {
        const int r = 6 * i;
        // Qt counts arc angles in sixteenths of a degree, so this runs from -45 to +45 degrees and
        // opens to the right.
        p.drawArc(QRectF(11 - r, 17 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    return picture;
}

CZNTDialingDlg::CZNTDialingDlg(CZNTTapiLine& line, QWidget* parent) : QDialog(parent), mr_Line(line)
{
    setObjectName(QStringLiteral("IDD_1316"));
    setWindowTitle(QStringLiteral("Набор номера"));
    setModal(true);
    auto* label = new QLabel(QStringLiteral("Идет набор номера ..."), this);
    label->setObjectName(QStringLiteral("IDC_8262"));
    mp_Number = new QLabel(this);
    mp_Number->setObjectName(QStringLiteral("IDC_8283"));
    mp_Number->setAlignment(Qt::AlignCenter);
    auto* hangUp = new QPushButton(QStringLiteral("Отбой"), this);
    hangUp->setObjectName(QStringLiteral("IDC_8261"));
    hangUp->setAutoDefault(false);
    connect(hangUp, &QPushButton::clicked, this, &CZNTDialingDlg::mf_OnHangUp);
    auto* layout = new QGridLayout(this);
    // The picture is painted straight onto the dialog, so the left margin keeps 5 + 32 + 8 = 45
    // pixels free of widgets.
    layout->setContentsMargins(kPictureAt.x() + kPictureSize + 8, 8, 8, 8);
    layout->addWidget(label, 0, 0);
    layout->addWidget(hangUp, 0, 1);
    layout->addWidget(mp_Number, 1, 0, 1, 2);
    setMinimumHeight(kPictureSize + 12);
}

void CZNTDialingDlg::mf_RunDialing(const QString& displayableNumber)
{
    mp_Number->setText(displayableNumber);
    exec();
}

void CZNTDialingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    mi_Frame = 1;
    mb_Falling = false;
    // Replaces the text mf_RunDialing set before exec with the number the line itself gives.
    mp_Number->setText(mr_Line.mfC_GetDisplayableNumber());
    // Overwriting the id of a running timer would leave it ticking with no way to stop it.
    mf_StopTimer();
    mi_TimerId = startTimer(500);
}

void CZNTDialingDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == mi_TimerId)
        mf_OnTimer();
}

void CZNTDialingDlg::mf_OnTimer()
{
    // 1, 2, 3, 4, 3, 2, 1, 2, ...
    if (mi_Frame == 1)
        mb_Falling = false;
    else if (mi_Frame == 4)
        mb_Falling = true;
    // The direction is turned before the step, so the frame stays within 1 to 4: at 4 it starts
    // falling and becomes 3.
    mi_Frame += mb_Falling ? -1 : 1;
    update(QRect(kPictureAt, QSize(kPictureSize, kPictureSize)));
}

void CZNTDialingDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    mC_Picture = DialingFramePicture(mi_Frame);
    QPainter(this).drawPixmap(kPictureAt, mC_Picture);
}

void CZNTDialingDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Accepted here, the key does not reach QDialog, where Enter could press a default button.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CZNTDialingDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CZNTDialingDlg::mf_StopTimer()
{
    if (mi_TimerId != 0)
        killTimer(mi_TimerId);
    mi_TimerId = 0;
}

void CZNTDialingDlg::mf_Close()
{
    mf_StopTimer();
    // Calls done directly, because accept and reject are overridden to do nothing.
    QDialog::done(QDialog::Rejected);
}

void CZNTDialingDlg::mf_OnHangUp()
{
    // The dialog closes whatever the hang-up returns.
    mr_Line.mfb_HangUp();
    mf_Close();
}
