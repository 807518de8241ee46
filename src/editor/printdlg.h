#pragma once
// The print dialog: the platform's print dialog (printer, copies, page range)
// with a band of our own below the printer's choice that chooses what to
// print and at which scale. It shows its defaults each time it opens:
// everything ticked, fixed 100 %, the connection information only on the
// second series.
#include "editor/fbdprinter.h"

#include <QPrintDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class CZNTPrintDlg : public QPrintDialog {
    Q_OBJECT
public:
    // Help context of the option tab's Help button.
    static constexpr int kHelpContext = 0x280A4;

    // `series`: the controller series of the program printed.
    CZNTPrintDlg(QPrinter* printer, int series, QWidget* parent = nullptr);

    // The options chosen; `mi_ZoomPercent` is read when the dialog closes
    // with OK and the fixed scale chosen.
    ZNTPrintOptions mfC_Options() const { return mC_Options; }
    QWidget* mfpC_OptionTab() const { return mp_Tab; }
    // The page range as entered, also from a higher page down to a lower
    // one; 0 and 0 for all pages.
    void mf_GetPageRange(int& from, int& to) const { from = mi_FromPage; to = mi_ToPage; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* mf_AddCheck(int id, const QString& text, int ZNTPrintOptions::*member);
    void mf_SetFixedZoom(bool fixed);

    QWidget* mp_Tab = nullptr;
    QComboBox* mp_Zoom = nullptr;
    QRadioButton* mp_Fixed = nullptr;
    QRadioButton* mp_Auto = nullptr;
    QCheckBox* mp_LastBox = nullptr;
    ZNTPrintOptions mC_Options;
    int mi_FromPage = 0;
    int mi_ToPage = 0;
};
