#pragma once
// The controller memory dialogs (how much of the code memory and of the
// function blocks a program takes, one for each series) and the analog-input
// dialog with the temperature scale of a second-series program.
#include <QDialog>

class CFBDDoc;
class QLineEdit;
class QRadioButton;

// First series: code bytes, blocks and input signals, read-only.
class CZNTMemInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTMemInfoDlg(QWidget* parent = nullptr);
    int mi_UsedMemory = 0;
    int mi_MemoryCapacity = 0;
    int mi_UsedBlocks = 0;
    int mi_BlockLimit = 0;
    int mi_InputSignals = 0;

protected:
    void showEvent(QShowEvent* event) override;
    // Fills the read-only fields from the counters.
    virtual void mf_ShowCounters();
    QLineEdit* mfpC_AddRow(int row, const QString& label, int editId, int capacityId);
    QLineEdit* mp_Used = nullptr;
    QLineEdit* mp_Capacity = nullptr;
    QLineEdit* mp_Blocks = nullptr;
    QLineEdit* mp_Limit = nullptr;
    QLineEdit* mp_Inputs = nullptr;
    class QGridLayout* mp_Grid = nullptr;
    class QDialogButtonBox* mp_Buttons = nullptr;
    CZNTMemInfoDlg(QWidget* parent, int dialogId, const QString& title, const QString& closeText);
};

// Second series: the same rows and the link memory, which the code memory
// shown leaves out.
class CZNTUsedMemoryDlg : public CZNTMemInfoDlg {
    Q_OBJECT
public:
    explicit CZNTUsedMemoryDlg(QWidget* parent = nullptr);
    int mi_LinkMemory = 0;

protected:
    void mf_ShowCounters() override;

private:
    QLineEdit* mp_Link = nullptr;
};

// Temperature scale of the analog inputs: 0 Celsius, 1 Fahrenheit.
class CZNTAnalogInputDlg : public QDialog {
    Q_OBJECT
public:
    CZNTAnalogInputDlg(CFBDDoc* doc, QWidget* parent = nullptr);
    explicit CZNTAnalogInputDlg(QWidget* parent = nullptr);
    int mi_TempScale = 0;
    void accept() override;

private:
    void mf_Build();
    CFBDDoc* mp_Doc = nullptr;
    QRadioButton* mp_Celsius = nullptr;
    QRadioButton* mp_Fahrenheit = nullptr;
};
