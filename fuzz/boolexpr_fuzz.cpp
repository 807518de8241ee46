// The Boolean block's expression: its check, its NOT form and its evaluation.
#include "blocks/logic/boolexprparser.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    const QByteArray input = kal::fuzz::bytesOf(data, size);
    // The check gets its own copy, so the calls below work on the bytes as they came.
    QByteArray checked = input;
    (void)CheckBoolExpression(checked);
    (void)ParenthesizeNot(input);
    CZNTBoolExprParser parser;
    // Steps of 5 give 0, 5, 10 and 15: all off, inputs 1 and 3 on, 2 and 4 on, all on.
    for (int inputs = 0; inputs < 16; inputs += 5) {
        const int states[4] = {inputs & 1, (inputs >> 1) & 1, (inputs >> 2) & 1, (inputs >> 3) & 1};
        int result = 0;
        (void)EvaluateBoolFormula(parser, input, states, result);
    }
    return 0;
}
