#pragma once
// The Boolean block's dialog: the expression built as a row of pictures,
// one per token, from buttons for the inputs, parentheses and operators;
// ON or OFF logic; operators as words or symbols; and the simulation that
// tries the expression on input states. The row always starts with its head
// ("Z=" or "!Z="), which cannot be selected, deleted or inserted into.
#include "model/paramset.h"

#include <QPixmap>
#include <array>
#include <functional>

class CZNTDoc;
class CZNTFuncBool;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kal::logic {

class CZNTTokenRow;

// One input (A..D) or the output (Z) of the Boolean block as the dialogs
// show it.
struct ZNTBoolPin {
    unsigned letter = 0;
    unsigned number = 0;
    bool connected = false;
    QPixmap picture;
    QString text; // at most four characters: I01, B05 ...
};
using ZNTBoolPins = std::array<ZNTBoolPin, 5>;

} // namespace kal::logic

class CZNTFuncBoolDlg : public CZNTParamSet {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 64;

    explicit CZNTFuncBoolDlg(CZNTFuncBool* block);

    unsigned IsA() const override { return 802; }
    // Gathers the pins and fills the dialog; FALSE after message 13049 when
    // no input is wired (the dialog must not be shown then).
    bool mfb_Open();

    void mf_SetBoolOperator(int style) { mi_Style = style; }
    int mfb_GetBoolOperator() const { return mi_Style; }
    // The block's expression (digit form) made from the row; empty when the
    // row holds only its head.
    QByteArray mfC_GetLogicalExpr() const;
    QByteArray mfC_GetTempFormula() const { return mC_Formula; }
    // The formula written with the pins' device names.
    QString mfC_GetFormula() const;
    // TRUE when the formula uses an input that has lost its wire.
    bool mfb_IsWiringModified() const;

    // The row's actions, as their buttons and keys run them.
    void mf_Insert(char token);
    void mf_OnBtnDelete();
    void mf_SetLogic(bool on);
    void mf_OnBtnChangeOperatorSym();
    void mf_OnBtnSimulation();

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The four inputs and the output as the dialog shows them; the wizard's
    // dialog reads them from its circuit instead of the block's wires.
    virtual void mf_GetPinInformation();
    // TRUE when the row starts over from its head alone; the wizard's
    // dialog also starts over when the formula uses an input without a wire.
    virtual bool mfb_StartsOver() const { return mC_Formula.isEmpty(); }
    // The end of the opening: the row takes the focus, and its choice sets
    // the Delete state. The wizard's dialog opens with Delete off instead.
    virtual void mf_EndOpening();
    QPushButton* mfp_DeleteButton() const { return mp_Delete; }
    kal::logic::ZNTBoolPins m_Pins;

private:
    void mf_BuildControls();
    void mf_FillRow();
    QPixmap mf_TokenImage(char token) const;
    QString mf_TokenText(char token) const;
    void mf_LoadOperatorSymbols();
    void mf_EnableDeleteBtn();
    int mfi_HeadLength() const { return mC_Formula.startsWith('!') ? 3 : 2; }

    CZNTFuncBool* mp_Bool;
    QByteArray mC_Formula; // letter form: Z=A*B, !Z=(A+B)^C
    int mi_OpenLength = 0;
    int mi_Style = 0;
    kal::logic::CZNTTokenRow* mp_Row = nullptr;
    std::array<QPushButton*, 4> m_InputButtons{};
    std::array<QLabel*, 4> m_InputLabels{};
    std::array<QPushButton*, 6> m_OperatorButtons{};
    QPushButton* mp_Delete = nullptr;
    QPushButton* mp_Style = nullptr;
    QPushButton* mp_Simulation = nullptr;
    QRadioButton* mp_On = nullptr;
    QRadioButton* mp_Off = nullptr;
};
