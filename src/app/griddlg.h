#pragma once
// The grid spacing dialog of the grid command: the horizontal and vertical
// distance between grid points, each 2..32 document units.
#include <QDialog>

class QSpinBox;

class CZNTGridDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTGridDlg(QWidget* parent = nullptr);

    static constexpr int kMinSpace = 2;
    static constexpr int kMaxSpace = 32;

    void mf_SetSpacing(int horz, int vert);
    int mfi_GetHorzSpace() const;
    int mfi_GetVertSpace() const;

    // Runs the dialog with the given spacings; FALSE when cancelled, else
    // the spacings chosen. This is what the views' grid command asks.
    static bool mfb_AskSpacing(QWidget* parent, int& horz, int& vert);

public Q_SLOTS:
    // A spacing outside 2..32 (a stored one) is refused with the range message.
    void accept() override;

private:
    QSpinBox* mp_Horz = nullptr;
    QSpinBox* mp_Vert = nullptr;
};
