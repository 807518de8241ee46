#pragma once
// CZNTDialingDlg: "Набор номера", shown while the modem dials. It shows the
// number and a small animation, and offers "Отбой", which hangs up. Only
// "Отбой" and the line manager end it: Enter, Escape and the window's close
// button do nothing.
#include "online/tapiline.h"

#include <QDialog>
#include <QPixmap>

class QLabel;

class CZNTDialingDlg : public QDialog, public CZNTDialingUi {
    Q_OBJECT
public:
    explicit CZNTDialingDlg(CZNTTapiLine& line, QWidget* parent = nullptr);

    void mf_RunDialing(const QString& displayableNumber) override;
    void mf_Close() override;

    int mfi_Frame() const { return mi_Frame; }
    // One step of the animation (the timer's tick).
    void mf_OnTimer();

    void accept() override {}
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void mf_OnHangUp();
    void mf_StopTimer();

    CZNTTapiLine& mr_Line;
    int mi_TimerId = 0;
    int mi_Frame = 1;
    bool mb_Falling = false;
    QPixmap mC_Picture;
    QLabel* mp_Number = nullptr;
};

// The four frames of the animation (a handset sending 0..3 waves).
QPixmap DialingFramePicture(int frame);
