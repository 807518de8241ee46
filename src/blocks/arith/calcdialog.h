#pragma once
// The formula block's editor: the expression as a row of token pictures
// after the head "Y=", a constant or a source value for each of the inputs
// A to D, and the simulation that computes the formula for the values the
// inputs have now. The editor works on copies: the block changes only when
// OK accepts the formula.
#include "model/comninput.h"
#include "model/compareinput.h"
#include "model/paramset.h"

#include <QDialog>
#include <array>

class CZNTFuncCalculation;
class CZNTWordInputSection;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kal::logic {
class CZNTTokenRow;
}

class CZNTFuncCalculationDlg : public CZNTParamSet {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 65; // the head and 62 tokens

    explicit CZNTFuncCalculationDlg(CZNTFuncCalculation* block);

    unsigned IsA() const override { return 828; }
    // The records with the choices made (after OK).
    const std::array<_compareInput, 4>& mfC_GetInputs() const { return m_Records; }
    QByteArray mfC_GetExpression() const { return mC_Expression; }
    // The result and flags OK computed, for the online write.
    qint32 mfi_GetResult() const { return mi_Result; }
    int mfb_GetUnderFlow() const { return mb_UnderFlow; }
    int mfb_GetOverFlow() const { return mb_OverFlow; }
    int mfb_GetDivisor() const { return mb_Divisor; }

    void mf_Insert(char token);
    void mf_OnBtnDelete();
    void mf_OnBtnSimulation();

public Q_SLOTS:
    void accept() override;

private:
    void mf_BuildRow();
    void mf_BuildButtons();
    void mf_EnableDeleteBtn();
    // The unit of the first input whose source counts time: "ms" or "s".
    QString mfC_SimulationUnit() const;
    bool mfb_CheckFormula();

    CZNTFuncCalculation* mp_Calc;
    std::array<_compareInput, 4> m_Records;
    std::array<CZNTWordInputSection*, 4> m_Inputs{};
    CZNTComnInput mC_ComnInput;
    QByteArray mC_Expression;
    int mi_Added = 0;
    qint32 mi_Result = 0;
    int mb_UnderFlow = 0;
    int mb_OverFlow = 0;
    int mb_Divisor = 0;
    kal::logic::CZNTTokenRow* mp_Row = nullptr;
    std::vector<QPushButton*> m_TokenButtons;
    QPushButton* mp_Delete = nullptr;
};

// The formula simulation: the inputs' values, the formula and the result.
class CZNTCalcSimDlg : public QDialog {
    Q_OBJECT
public:
    CZNTCalcSimDlg(const QString& blockName, const QByteArray& formula, const std::array<QString, 4>& sources,
                   const std::array<qint32, 4>& values, const QString& unit, QWidget* parent = nullptr);
    // Computes the result; FALSE (after the evaluation's message) when it
    // cannot: the dialog must not be shown then.
    bool mfb_Open();

private:
    QString mC_BlockName;
    QByteArray mC_Formula;
    std::array<qint32, 4> mi_Values;
    QString mC_Unit;
    QLabel* mp_Result = nullptr;
};
