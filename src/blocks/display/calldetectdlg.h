#pragma once
// The call-detection block's parameters: the caller's number, the flags and
// the program's ring count.
#include "blocks/display/calldetect.h"
#include "model/paramset.h"

class QCheckBox;
class QLineEdit;

class CZNTFnCallDetectDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId { IDC_PHONE = 8440, IDC_ACKNOWLEDGE = 8586, IDC_MAINTENANCE = 8619, IDC_RETENTIVE = 8587,
                     IDC_RINGS = 8626, IDC_RING_SPIN = 8627, IDC_HELP = 8113 };

    CZNTFnCallDetectDlg(CZNTFnCallDetect* block, const ZNTCallDetectEdit& values, QWidget* parent = nullptr);
    unsigned IsA() const override { return 800; }
    // The values as confirmed (the comment and flags included).
    ZNTCallDetectEdit mfC_GetValues() const { return m_Values; }

public Q_SLOTS:
    void accept() override;

protected:
    void mf_TakeValues() override;

private:
    ZNTCallDetectEdit m_Values;
    QLineEdit* mp_Phone = nullptr;
    QCheckBox* mp_Acknowledge = nullptr;
    QCheckBox* mp_Maintenance = nullptr;
    QCheckBox* mp_Retentive = nullptr;
    QLineEdit* mp_Rings = nullptr;
};
