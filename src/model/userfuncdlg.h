#pragma once
// Properties dialog of a user function (1388): its comment, the two display
// options and its bit and word input and output counts.
#include "model/userfunc.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
namespace kal::model {
class CZNTNumberBox;
}

class CZNTUserFuncDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1388;
    enum ControlId {
        IDC_COMMENT = 8025, IDC_SHOW_COMMENT = 8026, IDC_SHOW_SIGNUM = 8028, IDC_BIT_INPUTS = 8433,
        IDC_BIT_OUTPUTS = 8436, IDC_WORD_INPUTS = 8443, IDC_WORD_OUTPUTS = 8445, IDC_HELP = 8447
    };

    explicit CZNTUserFuncDlg(const CZNTUserFunc::Properties& start, QWidget* parent = nullptr);

    CZNTUserFunc::Properties mfC_GetProperties() const { return m_Values; }

public Q_SLOTS:
    void accept() override;

private:
    CZNTUserFunc::Properties m_Values;
    QLineEdit* mp_Comment;
    QCheckBox* mp_ShowComment;
    QCheckBox* mp_ShowSigNum;
    kal::model::CZNTNumberBox* mp_BitInputs;
    kal::model::CZNTNumberBox* mp_BitOutputs;
    kal::model::CZNTNumberBox* mp_WordInputs;
    kal::model::CZNTNumberBox* mp_WordOutputs;
};

// The dialog the application builds into every program's services.
class CZNTUserFuncDialogUi : public CZNTUserFuncDialog {
public:
    bool mfb_EditProperties(CZNTUserFunc::Properties& values) override;
};
