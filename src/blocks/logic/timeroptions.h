#pragma once
// The options dialogs behind "Подробности": the one-shot timer's output
// reset condition and the flicker timer's limit (cycles, time or none).
#include <QDialog>

class QButtonGroup;

namespace kal::logic {

class CZNTCountEntry;

class CZNTOneShotOptDlg : public QDialog {
    Q_OBJECT
public:
    CZNTOneShotOptDlg(int option, QWidget* parent = nullptr);
    int mfi_GetOption() const;

private:
    QButtonGroup* mp_Group = nullptr;
};

class CZNTFlkOptDlg : public QDialog {
    Q_OBJECT
public:
    // `unitText` stands beside the time count.
    CZNTFlkOptDlg(int mode, int count, const QString& unitText, QWidget* parent = nullptr);
    // Option mode: 1 cycle count, 2 time count, 0 continuous.
    unsigned mfui_GetRadioOption() const;
    int mfi_GetCycleCount() const { return mi_Cycles; }
    int mfi_GetTimeCount() const { return mi_Time; }

public Q_SLOTS:
    void accept() override;

private:
    void mf_Enable(int selection);

    QButtonGroup* mp_Group = nullptr;
    CZNTCountEntry* mp_Cycles = nullptr;
    CZNTCountEntry* mp_Time = nullptr;
    int mi_Cycles = 1;
    int mi_Time = 1;
};

} // namespace kal::logic
