#pragma once
// The wire colour dialog: the colours of wires carrying ON and OFF while the
// program runs, and of every wire while it is edited. Each button opens the
// system's colour dialog on its colour; the swatch beside it shows it.
#include <QDialog>

#include <array>

class QLabel;

class CZNTWireColorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTWireColorDlg(QWidget* parent = nullptr);

    // Colours as stored, 0x00BBGGRR.
    void mf_SetColors(unsigned on, unsigned off, unsigned edit);
    void mf_GetColors(unsigned& on, unsigned& off, unsigned& edit) const;

    // Runs the dialog on the three colours; FALSE when cancelled, else the
    // colours chosen. This is what the wire colour command asks.
    static bool mfb_AskColors(QWidget* parent, unsigned& on, unsigned& off, unsigned& edit);

private:
    enum Which { On, Off, Edit };
    void mf_ChooseColor(Which which);
    void mf_PaintSwatch(Which which);

    std::array<unsigned, 3> mdw_Colors{};
    std::array<QLabel*, 3> mp_Swatches{};
};
