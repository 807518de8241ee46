#pragma once
// The display passwords of a program, one per protection level 1..3: empty
// or four digits. An entry left with fewer digits is filled with leading
// zeros; "0000" and anything but digits are refused at once.
#include <QDialog>

#include <array>

class CFBDDoc;
class QLineEdit;
class QPushButton;

class CZNTFuncDisplayPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { IDC_LEVEL1 = 8504, IDC_LEVEL2 = 8500, IDC_LEVEL3 = 8501, IDC_DELETE = 4, IDC_HELP = 5 };

    // `level` 1..3 puts the focus into that level's edit; 0 into level 1's.
    CZNTFuncDisplayPasswordDlg(CFBDDoc* doc, int level, QWidget* parent = nullptr);

    int mfi_GetCurrentLevel() const { return mi_CurrentLevel; }

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void mf_TextEdited(int level);
    void mf_Left(int level);
    void mf_Delete();

    CFBDDoc* mp_Doc;
    int mi_InitialLevel;
    int mi_CurrentLevel = 0;
    std::array<QLineEdit*, 3> mp_Edits{};
    QPushButton* mp_Delete = nullptr;
};
