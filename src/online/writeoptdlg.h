#pragma once
// Asked before every program write: keep a relocation copy of the program,
// and start the controller and monitor it afterwards.
#include <QDialog>

class QCheckBox;

class CZNTWriteOptDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTWriteOptDlg(QWidget* parent = nullptr);

    void accept() override;

    int mi_Relocation = 1;
    int mi_Start = 0;

private:
    QCheckBox* mp_Relocation = nullptr;
    QCheckBox* mp_Start = nullptr;
};
