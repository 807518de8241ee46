#pragma once
// The controller program's password: set for the program (mode 0), or asked
// to unlock a protected controller for reading (1) or overwriting (2). The
// first series takes 0..9999, the second 0..19999, where 10000 and above
// also protect the program against reading.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CZNTPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // `series` is the controller's the password is for.
    explicit CZNTPasswordDlg(int series, QWidget* parent = nullptr);

    void mf_SetMode(int mode) { mi_Mode = mode; }
    void mf_SetPassword(unsigned value) { mui_Password = value & 0xFFFF; }
    void mf_SetCopyProtect(int on) { mi_CopyProtect = on; }
    bool mfb_GetCopyProtect() const { return mi_CopyProtect != 0; }
    // 0xFFFF when nothing was entered.
    unsigned mfui_GetPassword() const;

    // Checks an entry for a series: 0 when it is a valid password, else the
    // message that refuses it; `notice` is set for a read-protecting one.
    static unsigned mfui_CheckEntry(const QString& text, int series, bool& notice);

    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    void OnDelete();

    int mi_Series = 0;
    int mi_Mode = 0;
    unsigned mui_Password = 0xFFFF;
    int mi_CopyProtect = 0;
    int mi_Limit = 5; // characters the series takes
    QString mC_Entered;
    bool mb_Started = false;
    QLabel* mp_Prompt = nullptr;
    QLineEdit* mp_Edit = nullptr;
    QCheckBox* mp_CopyProtect = nullptr;
    QPushButton* mp_Delete = nullptr;
};
