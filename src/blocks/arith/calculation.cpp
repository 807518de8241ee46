/*
 * Ties a block with four word inputs to a formula engine that it owns. A formula enters through
 * mf_SetFormula, which derives the engine's working expression and postfix form;
 * mfi_EvaluateFormula then copies the input values into the engine and the result back out.
 * Loading from an archive and taking over a decoded block follow the same order: inputs first,
 * then the formula, then one evaluation. The divisor flag lives in the engine, while result,
 * underflow and overflow are kept by the block itself.
 */
#include "blocks/arith/calculation.h"

#include "blocks/arith/arithblock.h"
#include "blocks/arith/decodedwords.h"
#include "model/pin.h"
#include "platform/archive.h"

#include <array>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTFuncCalculation, CZNTWordBlock, 0)

namespace {

constexpr std::array<ZNTArithPin, 7> kCalculationPins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_WORD_IN},
    {0, 30, 0, PIN_WORD_IN},
    {0, 42, 0, PIN_WORD_IN},
    {0, 54, 0, PIN_WORD_IN},
    {36, 30, 1, PIN_BIT_OUT},
    {36, 15, 1, PIN_WORD_OUT},
}};

// Both constructors pass this policy, so a default-constructed block and a placed one follow the
// same input rules.
ZNTWordPolicy formulaPolicy()
{
    ZNTWordPolicy policy;
    policy.inputs = 4;
    policy.wireDeleteClearsTimeSlot = true;
    policy.paramTextByDisplayMode = true;
    return policy;
}

} // namespace

// Creates no pins and does not run mf_Init, unlike the constructor for a placed block.
CZNTFuncCalculation::CZNTFuncCalculation() : CZNTWordBlock(formulaPolicy(), 5)
{
    mC_IconName = "CALCULATION";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
}

CZNTFuncCalculation::CZNTFuncCalculation(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTWordBlock(position, kIconWidth, kIconHeight, doc, formulaPolicy(), 5)
{
    mC_IconName = "CALCULATION";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mi_DeviceType = 0;
    mf_Init();
    mf_CreatePins();
}

void CZNTFuncCalculation::mf_CreatePins()
{
    mf_CreatePinsFrom(kCalculationPins);
}

void CZNTFuncCalculation::mf_Init()
{
    m_Inputs.mC_Enable = {};
    m_Inputs.mC_SavedEnable = {};
    for (int n = 1; n <= 4; ++n) {
        ZNTWordInput& input = m_Inputs.mfC_Input(n);
        input.mC_Saved = {};
        input.mi_Value = 0;
        input.mC_ValueName.clear();
    }
    m_Engine.mf_ClearBuffers();
    mf_SetResult(0);
    m_Engine.mf_SetDivisor(0);
    mb_UnderFlow = mb_OverFlow = 0;
    mb_Evaluated = 0;
    mf_PrepareMonitorStr(0);
    mC_ParamInfo = {_paramInfo{7, "Result", 0, -1}};
    mi_ParamCount = 1;
}

// Clearing comes first because mf_ClearBuffers also empties the working expression that the
// conversion reads. For "Y=A+(-B)" the working expression is "A+(_B)" and the postfix form "AB_+".
// If the conversion refuses the text, the formula is still stored and the postfix form is empty.
void CZNTFuncCalculation::mf_SetFormula(const QByteArray& formula)
{
    mC_Formula = formula;
    m_Engine.mf_ClearBuffers();
    m_Engine.mf_SetWorkingExpression(CZNTFormulaEngine::mfC_WorkingExpressionOf(formula));
    m_Engine.mfi_CovertInfixToPostfix();
}

int CZNTFuncCalculation::mfC_FormulaIsValid(const QByteArray& expression)
{
    // The check overwrites the working expression of the engine it runs on; on m_Engine that would
    // replace the one belonging to the stored formula.
    CZNTFormulaEngine scratch;
    return scratch.mfC_FormulaIsValid(expression);
}

int CZNTFuncCalculation::mfi_EvaluateFormula()
{
    for (int n = 1; n <= 4; ++n)
        m_Engine.mf_SetOperand(n - 1, mfi_GetValue(n));
    // Handed in so that an evaluation that computes nothing gives the old result back unchanged. A
    // return of 1 also covers a stop at a zero divisor or at saturation.
    m_Engine.mf_SetResult(mfi_GetResult());
    const int computed = m_Engine.mfi_EvaluateFormula(mC_Formula);
    mf_SetResult(m_Engine.mfi_GetResult());
    return computed;
}

void CZNTFuncCalculation::mf_FillEditState(ZNTWordEditState& state) const
{
    CZNTWordBlock::mf_FillEditState(state);
    state.mi_Result = mfi_GetResult();
    state.mb_UnderFlow = mb_UnderFlow;
    state.mb_OverFlow = mb_OverFlow;
    state.mb_Divisor = mfb_GetDivisor();
}

void CZNTFuncCalculation::mf_ApplyEditState(const ZNTWordEditState& state, bool online)
{
    CZNTWordBlock::mf_ApplyEditState(state, online);
    if (!online)
        return;
    mf_SetResult(state.mi_Result);
    mb_UnderFlow = state.mb_UnderFlow;
    mb_OverFlow = state.mb_OverFlow;
    mf_SetDivisor(state.mb_Divisor);
}

void CZNTFuncCalculation::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    kal::arith::ZNTDecodedWords words;
    if (kal::arith::ReadDecodedWords(*this, item, words))
        mf_SetFromDecoded(words.formula, words.inputs);
}

void CZNTFuncCalculation::mf_SetFromDecoded(const QByteArray& formula, std::span<const _compareInput> records)
{
    mf_SetInputRecords(records);
    mf_SetFormula(formula);
    if (!mC_Formula.isEmpty())
        mfi_EvaluateFormula();
}

void CZNTFuncCalculation::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    for (int n = 1; n <= 4; ++n)
        m_Inputs.mf_SerializeRecord(ar, n);
    if (ar.IsStoring()) {
        ar << mC_Formula;
        for (int n = 1; n <= 4; ++n)
            ar << mfi_GetValue(n);
        for (int slot = 0; slot < 4; ++slot)
            ar << m_Inputs.mfi_TimeSlot(slot);
        return;
    }
    // The reads must keep the storing order: records, formula, values, time slots. The formula
    // waits in a local so that mf_SetFormula can rebuild the postfix form, which is not stored
    // here.
    QByteArray formula;
    ar >> formula;
    for (int n = 1; n <= 4; ++n) {
        qint32 value = 0;
        ar >> value;
        mf_SetValue(n, value);
    }
    for (int slot = 0; slot < 4; ++slot)
        ar >> m_Inputs.mfi_TimeSlot(slot);
    // Slot 4 is not among the four stored slots, so loading sets it explicitly.
    m_Inputs.mfi_TimeSlot(4) = -1;
    mf_SetFormula(formula);
    if (!mC_Formula.isEmpty())
        mfi_EvaluateFormula();
}

QString CZNTFuncCalculation::mfC_MonitorResultLines() const
{
    return kal::arith::LabelledResult(mfi_GetResult());
}

QString CZNTFuncCalculation::mfC_BuildParamString(const QStringList& inputTexts) const
{
    return kal::arith::LabelledParams({61830, 61831, 61885, 61886}, inputTexts, mfi_GetResult());
}
