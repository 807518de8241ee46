#pragma once
// The Boolean simulation: the expression evaluated for input states the
// user switches on and off. Inputs wired from the same device follow each
// other.
#include "blocks/logic/booldialog.h"
#include "blocks/logic/boolexprparser.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;

class CZNTBoolSimDlg : public QDialog {
    Q_OBJECT
public:
    // `controllerType`: the controller of the block's program, which numbers
    // the expansion inputs.
    CZNTBoolSimDlg(const QString& displayFormula, const QByteArray& formula, const kal::logic::ZNTBoolPins& pins,
                   int controllerType, QWidget* parent = nullptr);
    // Labels the inputs and evaluates; FALSE (after its message) when the
    // expression cannot be evaluated: the dialog must not be shown then.
    bool mfb_Open();
    // The label of input i: "Вывод &0 : I01", expansion inputs as EI.., ...
    static QString mfC_InputLabel(int i, unsigned letter, unsigned number, int controllerType);

private:
    bool mfb_Evaluate();
    void mf_FollowSameSource(int input);

    QString mC_Display;
    QByteArray mC_Formula;
    kal::logic::ZNTBoolPins m_Pins;
    int mi_ControllerType;
    int mi_States[4] = {};
    CZNTBoolExprParser mC_Parser;
    QButtonGroup* mp_Groups[4] = {};
    QLabel* mp_Labels[4] = {};
    QLineEdit* mp_FormulaField = nullptr;
    QLabel* mp_Result = nullptr;
};
