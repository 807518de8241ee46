#pragma once
// The formula block: a word result Y from up to four word inputs A..D by a
// formula of the formula language ("Y=" and an expression). The block keeps
// its formula, and the working expression and postfix form made from it, in
// step: code generation copies that postfix form, so it always belongs to
// the formula that is shown and saved. Editors validate and try formulas on
// an engine of their own and store only a formula they keep.
#include "blocks/arith/formulaengine.h"
#include "blocks/arith/wordblock.h"
#include "kinds/typecodes.h"

#include <atomic>

class CZNTFuncCalculation : public CZNTWordBlock {
    KAL_DECLARE_SERIAL(CZNTFuncCalculation)
public:
    static constexpr int kIconWidth = 36;
    static constexpr int kIconHeight = 60;

    CZNTFuncCalculation();
    CZNTFuncCalculation(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Calculation; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    void mf_Init();

    // ---- inputs
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfps_GetInputC() { return mfps_GetInput(3); }
    _compareInput* mfps_GetInputD() { return mfps_GetInput(4); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    _compareInput* mfs_GetInputB() { return mfs_GetInput(2); }
    _compareInput* mfs_GetInputC() { return mfs_GetInput(3); }
    _compareInput* mfs_GetInputD() { return mfs_GetInput(4); }

    // ---- formula
    QByteArray mfs_GetFormula() const { return mC_Formula; }
    // Stores the formula and makes its working expression and postfix form.
    void mf_SetFormula(const QByteArray& formula);
    // Validation of an expression (the text after "Y="): 1 valid, else 0.
    // It works on an engine of its own and leaves the block as it is.
    static int mfC_FormulaIsValid(const QByteArray& expression);
    // Evaluates the formula over the input values into the result; 1 when
    // the result was computed.
    int mfi_EvaluateFormula();
    // A decoded block's formula and references; the formula is evaluated.
    void mf_SetFromDecoded(const QByteArray& formula, std::span<const _compareInput> records);
    // What code generation copies: the postfix form and the stack position.
    QByteArray mfC_GetPostfix() const { return m_Engine.mfC_GetPostfix(); }
    int mfi_GetStackTop() const { return m_Engine.mfi_GetStackTop(); }
    const QByteArray& mfC_GetWorkingExpression() const { return m_Engine.mfC_GetWorkingExpression(); }

    // ---- result and flags
    qint32 mfi_GetResult() const { return mi_Result.load(std::memory_order_relaxed); }
    void mf_SetResult(qint32 value) { mi_Result.store(value, std::memory_order_relaxed); }
    int mfb_GetUnderFlow() const { return mb_UnderFlow; }
    void mf_SetUnderFlow(int on) { mb_UnderFlow = on; }
    int mfb_GetOverFlow() const { return mb_OverFlow; }
    void mf_SetOverFlow(int on) { mb_OverFlow = on; }
    int mfb_GetDivisor() const { return m_Engine.mfb_GetDivisor(); }
    void mf_SetDivisor(int on) { m_Engine.mf_SetDivisor(on); }
    int mfb_GetEvaluated() const { return mb_Evaluated; }
    void mf_SetEvaluated(int on) { mb_Evaluated = on; }

    // ---- the double click: also the result and flags go online
    void mf_FillEditState(ZNTWordEditState& state) const override;
    void mf_ApplyEditState(const ZNTWordEditState& state, bool online) override;

protected:
    bool mfb_RecomputesOffline() const override { return false; }
    QString mfC_MonitorResultLines() const override;
    QString mfC_BuildParamString(const QStringList& inputTexts) const override;

private:
    QByteArray mC_Formula;
    CZNTFormulaEngine m_Engine;
    // Written by the monitoring thread without a lock; the engine computes
    // from it and hands its result back.
    std::atomic<qint32> mi_Result{0};
    int mb_UnderFlow = 0;
    int mb_OverFlow = 0;
    int mb_Evaluated = 0;
};
