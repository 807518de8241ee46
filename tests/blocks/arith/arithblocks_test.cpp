// The four arithmetic blocks: their result rules with the word-range clamps,
// their monitor and parameter texts, and the formula block's texts.
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "common/scriptedmessages.h"
#include "fakefbd.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

// The blocks' texts are Windows-1251 bytes; decoded, they can be compared with the literals below.
QString text(const QByteArray& bytes)
{
    return kal::platform::fromCp1251(bytes);
}

// Two operands and the expected results, each limited to -32768..32767.
struct RuleCase {
    qint32 a, b, sum, difference, product;
};

TEST(ArithmeticBlocks, ResultsAreLimitedToTheWordRange)
{
    // The rows sit around the limits. 20000 + 20000 = 40000 is cut to 32767, and -32768 * -1 =
    // 32768 misses the range by one and is cut as well. 181 * 181 = 32761 still fits, while 200 *
    // 200 = 40000 does not.
    const RuleCase cases[] = {
        {32767, 1, 32767, 32766, 32767},
        {-32768, -1, -32768, -32767, 32767},
        {20000, 20000, 32767, 0, 32767},
        {-32768, 1, -32767, -32768, -32768},
        {32767, -1, 32766, 32767, -32767},
        {200, 200, 400, 0, 32767},
        {-32768, 32767, -1, -32768, -32768},
        {181, 181, 362, 0, 32761},
        {0, -12345, -12345, 12345, 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        // The rules are static functions, so they can be checked without a block or a document.
        EXPECT_EQ(CZNTFuncAddition::mfi_Compute(c.a, c.b), c.sum);
        EXPECT_EQ(CZNTFuncSubtraction::mfi_Compute(c.a, c.b), c.difference);
        EXPECT_EQ(CZNTFuncMultiplication::mfi_Compute(c.a, c.b), c.product);
    }
}

// The block divides in 32 bits without a limit; only the dialog's OK keeps
// the one quotient beyond the word range (-32768 / -1) at 32767.
TEST(ArithmeticBlocks, DivisionTruncatesAndOnlyTheDialogLimitsTheOneOverflow)
{
    // q and r are the block's own results; confirmedQ is the quotient after the dialog's OK.
    struct DivCase {
        qint32 a, b, q, r, confirmedQ;
    };
    // The quotient is cut towards zero and the remainder takes the sign of the dividend, so that q
    // * b + r = a: 7 / -2 gives -3 and 1, since -3 * -2 + 1 = 7. A zero divisor gives 0 and 0. In
    // the last row the operand itself lies outside the word range, but its quotient -32768 fits
    // and is not changed.
    const DivCase cases[] = {
        {7, -2, -3, 1, -3}, {-7, 2, -3, -1, -3}, {7, 0, 0, 0, 0}, {0, 1, 0, 0, 0},
        {-32768, -1, 32768, 0, 32767}, {-32768, 1, -32768, 0, -32768}, {32767, 2, 16383, 1, 16383},
        {32768, -1, -32768, 0, -32768},
    };
    for (const DivCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        // No row expects -99, so a division that leaves its outputs unwritten shows up.
        qint32 q = -99, r = -99;
        CZNTFuncDivision::mf_Compute(c.a, c.b, q, r);
        EXPECT_EQ(q, c.q);
        EXPECT_EQ(r, c.r);
        CZNTFuncDivision::mf_ComputeConfirmed(c.a, c.b, q, r);
        EXPECT_EQ(q, c.confirmedQ);
        // Where the quotient was limited the exact remainder no longer belongs to it, so 0 is
        // expected.
        EXPECT_EQ(r, c.confirmedQ == c.q ? c.r : 0);
    }
    // The lowest 32-bit value over -1 must not trap: its quotient wraps.
    qint32 q = 0, r = -99;
    // The true quotient, 2147483648, is one more than 32 bits can hold. Dividing directly would be
    // undefined in C++ and stops the program on some processors, so this pair needs its own path.
    CZNTFuncDivision::mf_Compute(INT32_MIN, -1, q, r);
    EXPECT_EQ(q, INT32_MIN);
    EXPECT_EQ(r, 0);
}

TEST(ArithmeticBlocks, ANewBlockHasItsIdentityReferableValuesAndDefaults)
{
    FakeFbdDoc doc;
    // The document takes the block over and returns a plain pointer to it; the number given is the
    // one that shows as the device number.
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(100, 100), 4, &doc), 4);
    auto* div = doc.add(std::make_unique<CZNTFuncDivision>(QPoint(100, 200), 5, &doc), 5);
    auto* calc = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(100, 300), 6, &doc), 6);

    EXPECT_EQ(add->mfC_GetIconName(), QByteArray("ADDITION"));
    EXPECT_EQ(add->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(add->mfui_GetDeviceNo(), 4u);
    EXPECT_EQ(add->mfi_GetNoOfPins(), 5);
    EXPECT_EQ(calc->mfi_GetNoOfPins(), 7);
    // These are the values other blocks can refer to. Division offers two, the quotient and the
    // remainder, where the others offer one. The parentheses keep the commas in the list away from
    // the macro.
    EXPECT_EQ(add->mfC_GetParamInfo(), (QList<_paramInfo>{{5, "Sum", 0, -1}}));
    EXPECT_EQ(div->mfC_GetParamInfo(), (QList<_paramInfo>{{5, "Quotient", 0, -1}, {6, "Remainder", 0, -1}}));
    EXPECT_EQ(calc->mfC_GetParamInfo(), (QList<_paramInfo>{{7, "Result", 0, -1}}));
    EXPECT_EQ(*div->mfs_GetInputB(), (_compareInput{0, 0, 1})) << "a new division block divides by 1";
    EXPECT_EQ(add->mfui_GetTimeUnit(), 0u);

    // A block outside the FBD document has no pins.
    CZNTDoc schematic;
    CZNTFuncSubtraction copy(QPoint(0, 0), 1, &schematic);
    EXPECT_EQ(copy.mfi_GetNoOfPins(), 0);
}

TEST(ArithmeticBlocks, MonitorAndParameterTexts)
{
    RegisterArithClasses();
    FakeFbdDoc doc;
    auto* b03 = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 0), 3, &doc), 3);
    // The source B03 holds 40, which would be the value of input A in a running program.
    b03->mf_SetResult(40);

    struct TextCase {
        CZNTArithBlock* block;
        const char* monitor;
        const char* params;
    };
    auto* add = doc.add(std::make_unique<CZNTFuncAddition>(QPoint(0, 100), 1, &doc), 1);
    auto* sub = doc.add(std::make_unique<CZNTFuncSubtraction>(QPoint(0, 200), 2, &doc), 2);
    auto* mul = doc.add(std::make_unique<CZNTFuncMultiplication>(QPoint(0, 300), 4, &doc), 4);
    auto* div = doc.add(std::make_unique<CZNTFuncDivision>(QPoint(0, 400), 5, &doc), 5);
    // The casts give the list one element type; four different pointer types would not deduce.
    for (CZNTArithBlock* block : {static_cast<CZNTArithBlock*>(add), static_cast<CZNTArithBlock*>(sub),
                                  static_cast<CZNTArithBlock*>(mul), static_cast<CZNTArithBlock*>(div)}) {
        doc.wire(b03, 4, block, 1);
        // Laying the wire in the document does not inform the block, so its handler is called to
        // record B03 as the source of input A.
        block->mf_WireConnected(1);
        // Input B stays a constant. Its record and its current value are set separately, and both
        // are given 7 to agree.
        block->mfs_GetInputB()->mi_Value = 7;
        block->mf_SetValue(2, 7);
    }
    // The results are put in by hand and nothing is computed. 47 and 33 match 40 + 7 and 40 - 7,
    // but 12 for the product and 3, 1 for the division are free choices, which shows that the
    // texts print what is stored.
    add->mf_SetResult(47);
    sub->mf_SetResult(33);
    mul->mf_SetResult(12);
    div->mf_SetResult(3, 1);
    // The spacing differs by block, "Y =  " against "Y= ", and so does the language of the labels.
    // The comparison is exact, so a tidied space or label fails here.
    const TextCase cases[] = {
        {add, "B03:Sum\n7\nY =  47", "Вход А = Sum (B03)\nВход B = 7\nY =  47"},
        {sub, "B03:Sum\n7\nY =  33", "Вход А = Sum (B03)\nВход B = 7\nY =  33"},
        {mul, "B03:Sum\n7\nY= 12", "Input A = Sum (B03)\nInput B = 7\nY = 12"},
        {div, "B03:Sum\n7\nQ= 3\n R= 1", "Input A = Sum (B03)\nInput B = 7\nQ = 3\nR = 1"},
    };
    for (const TextCase& c : cases) {
        // The monitor text is built on request, so it has to be prepared after the results are
        // set.
        c.block->mf_PrepareMonitorStr(0);
        EXPECT_EQ(text(c.block->mfC_GetMonitorText()), QString::fromUtf8(c.monitor));
        EXPECT_EQ(text(c.block->mfC_GetParamString()), QString::fromUtf8(c.params));
    }
}

TEST(FormulaBlock, TextsNameEveryInput)
{
    RegisterArithClasses();
    FakeFbdDoc doc;
    auto* b02 = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(0, 0), 2, &doc), 2);
    auto* calc = doc.add(std::make_unique<CZNTFuncCalculation>(QPoint(0, 100), 1, &doc), 1);
    // Pin 6 is the last of the block's seven pins, its result output; pin 1 is input A.
    doc.wire(b02, 6, calc, 1);
    calc->mf_WireConnected(1);
    // B, C and D stay unwired and show their constants, while A shows its source and the name of
    // the value.
    calc->mfs_GetInputB()->mi_Value = 2;
    calc->mfs_GetInputC()->mi_Value = -3;
    calc->mfs_GetInputD()->mi_Value = 4;
    calc->mf_SetResult(9);
    calc->mf_PrepareMonitorStr(0);
    EXPECT_EQ(text(calc->mfC_GetMonitorText()), QStringLiteral("B02:Cal Result\n2\n-3\n4\nY =  9"));
    EXPECT_EQ(text(calc->mfC_GetParamString()),
              QString::fromUtf8("Вход А = Cal Result (B02)\nВход B = 2\nInput C = -3\nInput D = 4\nY =  9"));
}

TEST(FormulaBlock, ThePostfixFormAlwaysBelongsToTheStoredFormula)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTFuncCalculation calc(QPoint(0, 0), 1, nullptr);
    // The part before the equals sign is not kept in the working expression, which is why A+B is
    // expected further down.
    calc.mf_SetFormula("Y=A+B");
    EXPECT_EQ(calc.mfC_GetPostfix(), QByteArray("AB+"));

    // An editor trying other formulas leaves the block as it is.
    EXPECT_EQ(CZNTFuncCalculation::mfC_FormulaIsValid("A*(-B)"), 1);
    // Too many nested brackets are refused with 0, although the expression is otherwise well
    // formed.
    EXPECT_EQ(CZNTFuncCalculation::mfC_FormulaIsValid("((((((((A))))))))"), 0);
    EXPECT_EQ(calc.mfC_GetWorkingExpression(), QByteArray("A+B"));
    EXPECT_EQ(calc.mfC_GetPostfix(), QByteArray("AB+"));

    calc.mf_SetFormula("Y=A*(-B)");
    // The underscore is the minus sign with one operand, kept apart from subtraction. The form
    // reads: take A, take B, negate B, multiply.
    EXPECT_EQ(calc.mfC_GetPostfix(), QByteArray("AB_*"));
    // Value 1 is A and value 2 is B, so the formula gives 3 * (-4) = -12.
    calc.mf_SetValue(1, 3);
    calc.mf_SetValue(2, 4);
    EXPECT_EQ(calc.mfi_EvaluateFormula(), 1);
    EXPECT_EQ(calc.mfi_GetResult(), -12);

    // A formula that cannot be converted leaves no postfix form behind.
    calc.mf_SetFormula("Y=A+1");
    EXPECT_TRUE(calc.mfC_GetPostfix().isEmpty());
    // With no postfix form there is nothing to evaluate: the call returns 0 and the earlier result
    // -12 stays as it was, not reset to 0.
    EXPECT_EQ(calc.mfi_EvaluateFormula(), 0);
    EXPECT_EQ(calc.mfi_GetResult(), -12);
}

} // namespace
