#pragma once
// A notice that closes itself after two seconds (or at OK), captioned with
// the program's name; the documents' success notices use it.
#include <QDialog>

class QLabel;

class CZNTTimedMsgDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 2000;

    explicit CZNTTimedMsgDlg(QWidget* parent = nullptr, int milliseconds = kShowMilliseconds);
    void mf_SetText(const QString& text);
    QString mfC_Text() const;

    void accept() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QLabel* mp_Text;
    int mi_TimerId = 0;
};

class CZNTAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTAboutDlg(QWidget* parent = nullptr);
};
