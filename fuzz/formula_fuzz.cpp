// The formula block's language: validation, postfix form and evaluation with
// operands taken from the input's first bytes.
#include "blocks/arith/formulaengine.h"
#include "fuzzsupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    qint16 operands[4] = {};
    const std::size_t taken = std::min(size, sizeof operands);
    std::memcpy(operands, data, taken);
    const QByteArray expression = kal::fuzz::bytesOf(data + taken, size - taken);
    CZNTFormulaEngine engine;
    engine.mf_SetOperands(operands[0], operands[1], operands[2], operands[3]);
    if (engine.mfC_FormulaIsValid(expression))
        (void)engine.mfi_EvaluateFormula("Y=" + expression);
    (void)CZNTFormulaEngine::mfC_WorkingExpressionOf("Y=" + expression);
    return 0;
}
