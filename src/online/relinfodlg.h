#pragma once
// Asked when a read program has no stored relocation copy (or the copy no
// longer matches): build the diagram automatically, or take a program file
// the user picks.
#include <QDialog>

class QRadioButton;

class CZNTRelInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTRelInfoDlg(QWidget* parent = nullptr);

    void accept() override;

    // 0 the automatic build, 1 a file of the user's.
    int mi_Choice = 0;

private:
    QRadioButton* mp_Automatic = nullptr;
    QRadioButton* mp_UserFile = nullptr;
};
