#pragma once
// The controller-type dialog: series, base unit and, for the second series,
// the expansion board. It only presents and collects the choice; the caller
// turns the four selections into a type (mfi_ControllerTypeOf).
#include "app/controllertype.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

class CZNTControllerTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTControllerTypeDlg(QWidget* parent = nullptr);

    void mf_SetControllerType(int type) { mi_StartType = type; }
    // Shows a type on the radios (also the last choice of the other series).
    void mf_ShowControllerType(int type);

    // The four selections, -1 until OK has exchanged them.
    int mi_Series = -1;
    int mi_FirstBase = -1;
    int mi_SecondBase = -1;
    int mi_Expansion = -1;
    kal::app::ZNTControllerChoice mfs_Choice() const { return {mi_Series, mi_FirstBase, mi_SecondBase, mi_Expansion}; }

    // Runs the start-up of the dialog (the initial radios) without showing it.
    void OnInitDialog();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* radio(int id) const;
    void mf_ShowFirstSeriesLayout();
    void mf_FitToLayout();
    void mf_ShowSecondSeriesLayout();
    void mf_EnableExpansion(bool enable);
    static void mf_Clear(QButtonGroup* group, int id);
    void mf_Select(QButtonGroup* group, int id);

    int mi_StartType = 0;
    bool mb_Initialised = false;
    QButtonGroup* mp_SeriesGroup;
    QButtonGroup* mp_FirstBaseGroup;
    QButtonGroup* mp_SecondBaseGroup;
    QButtonGroup* mp_ExpansionGroup;
    QGroupBox* mp_FirstBox;
    QGroupBox* mp_SecondBox;
    QGroupBox* mp_ExpansionBox;
};
