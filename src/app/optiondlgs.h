#pragma once
// The second series' option dialogs that edit settings the program carries
// to the controller: its display language, the keys that call its menu and
// its radio clock. Each reads its start values from the FBD document and
// writes the result back on OK.
#include <QAbstractSpinBox>
#include <QDialog>

#include <functional>

class CFBDDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Display language of the controller, 0 English .. 6 Russian.
class CZNTLanguageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTLanguageDlg(CFBDDoc* doc, QWidget* parent = nullptr);
    int mi_Language = 0;
    void accept() override;

private:
    CFBDDoc* mp_Doc;
    QButtonGroup* mp_Group;
};

// ESC+OK as the key combination that calls the controller's main menu.
class CZNTMenuKeyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTMenuKeyDlg(CFBDDoc* doc, QWidget* parent = nullptr);
    void accept() override;

private:
    CFBDDoc* mp_Doc;
    QCheckBox* mp_EscOk;
};

// Up and down arrows only: each click is handed to the dialog.
class CZNTSpinArrows : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit CZNTSpinArrows(QWidget* parent) : QAbstractSpinBox(parent) {}
    std::function<void(int)> mfn_Step;
    void stepBy(int steps) override
    {
        if (mfn_Step)
            mfn_Step(steps);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// DCF77 radio clock: the antenna input and the time offset in half hours.
class CZNTRadioClockDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTRadioClockDlg(CFBDDoc* doc, QWidget* parent = nullptr);

    static constexpr double kMaxOffset = 23.5;
    // A whole or half hour written with at most one decimal.
    static bool mfb_IsValidOffset(double offset);
    void OnSpin(int steps);
    void OnDcf77Toggled(bool on);
    void OnInputChanged(int index);
    void OnWriteToController();
    void accept() override;

    QCheckBox* mp_Dcf77;
    QComboBox* mp_Input;
    QLineEdit* mp_Offset;
    CZNTSpinArrows* mp_Spin;

private:
    enum class Check { Valid, Clamped, Invalid };
    // The offset in the edit: clamped to the range (and written back) or
    // refused with the half-hour message.
    Check mfe_CheckOffset(double& offset);
    bool mfb_ReadyToStore(double& offset);
    void mf_Store(double offset);
    void mf_EnableFields(bool on);

    CFBDDoc* mp_Doc;
    int mi_LastInput = 0;
};
