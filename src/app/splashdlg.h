#pragma once
// The splash picture shown at start-up: it closes itself after 3.5 s or at
// the first key or mouse button.
#include <QDialog>
#include <QPixmap>

class CZNTSplashDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 3500;

    explicit CZNTSplashDlg(QWidget* parent = nullptr, int milliseconds = kShowMilliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void mf_End();
    QPixmap mC_Picture;
    int mi_TimerId = 0;
};
