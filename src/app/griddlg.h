#pragma once
// The grid spacing dialog of the grid command: the horizontal and vertical
// distance between grid points, each 2..32 document units.
#include <QDialog>

namespace kal::model {
class CZNTNumberBox;
}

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
    // A spacing outside 2..32, typed or stored, is refused with the range
    // message.
    void accept() override;

private:
    kal::model::CZNTNumberBox* mp_Horz = nullptr;
    kal::model::CZNTNumberBox* mp_Vert = nullptr;
};
