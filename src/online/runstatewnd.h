#pragma once
// The small "Controller" window shown while a controller is monitored: a
// green lamp while it runs its program, a red one while it is stopped, blank
// until the first state arrives. It has no close button: the monitoring's
// end closes it.
#include <QDialog>
#include <QPixmap>

class CZNTRunStateWnd : public QDialog {
    Q_OBJECT
public:
    explicit CZNTRunStateWnd(QWidget* mainWindow);

    void mf_ShowStopped();
    void mf_ShowRunning();
    int mfi_GetRunState() const { return mi_RunState; }

    // The picture of a state (1 running, 0 stopped, else blank), 82 x 25.
    static QPixmap mfC_StatePicture(int state);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* mp_MainWindow;
    int mi_RunState = -1;
};
