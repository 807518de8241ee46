// The formula language: validation, sign marking, postfix form and the
// editor's evaluation with its 32-bit edges and the division flag.
#include "blocks/arith/formulaengine.h"
#include "common/scriptedmessages.h"

#include <gtest/gtest.h>

namespace {

// Runs the formula engine alone, with no block or dialog around it, through its whole path: an
// expression is validated, its signs are marked, it is turned into postfix form and then computed.
// Order matters, because validation prepares the working expression that the later evaluation of
// "Y=" plus the same text uses. The tests therefore compare the postfix text as well as the
// number, so a wrong conversion shows even where the result happens to agree. Operands a row
// leaves out are 0.
struct Operands {
    qint32 a = 0, b = 0, c = 0, d = 0;
};

// Validates the expression as the editor does, then evaluates "Y=" + it.
struct Evaluated {
    int computed;
    qint32 result;
    int divisor;
    QByteArray postfix;
};

// Each call builds its own engine, so no result, flag or working expression carries over from an
// earlier formula. That is why the division flag a test wants to start from has to come in through
// divisorBefore. A failed validation is reported but does not stop the evaluation that follows.
Evaluated evaluate(const QByteArray& expression, Operands v, int divisorBefore = 0)
{
    CZNTFormulaEngine engine;
    EXPECT_EQ(engine.mfC_FormulaIsValid(expression), 1) << expression.constData();
    engine.mf_SetOperands(v.a, v.b, v.c, v.d);
    engine.mf_SetDivisor(divisorBefore);
    const int computed = engine.mfi_EvaluateFormula("Y=" + expression);
    return {computed, engine.mfi_GetResult(), engine.mfb_GetDivisor(), engine.mfC_GetPostfix()};
}

struct FormulaCase {
    const char* expression;
    Operands operands;
    qint32 result;
    const char* postfix;
};

TEST(FormulaLanguage, EvaluatesByPrecedenceAndSaturatesAtThe32BitEdges)
{
    // Saturation gives the 16-bit edges although the limit tested is the 32-bit one. 32767 * 32767
    // = 1073676289 still fits and stays exact; a third factor of 32767 does not, so the result
    // becomes 32767. With "-D" and D = 5 behind it the answer is still 32767, not 32762, because
    // the computation has stopped, yet the postfix text is complete. At the lower end -2147483647
    // is kept, and one less already gives -32768.
    const FormulaCase cases[] = {
        // precedence and associativity
        {"A+B*C", {2, 3, 4}, 14, "ABC*+"},
        {"A-B-C", {10, 3, 2}, 5, "AB-C-"},
        {"A/B*C", {7, 2, 3}, 9, "AB/C*"},
        {"A%B+C", {7, 3, 10}, 11, "AB%C+"},
        {"(A+B)*C", {1, 2, 3}, 9, "AB+C*"},
        // signs
        {"A*(-B)", {3, 4}, -12, "AB_*"},
        {"-A+B", {3, 4}, 1, "A-B+"},
        {"+A", {5}, 5, "A+"},
        {"A*(+B)", {3, 4}, 12, "ABP*"},
        {"D", {0, 0, 0, -9}, -9, "D"},
        // the exact 32-bit product, no saturation
        {"A*B", {32767, 32767}, 1073676289, "AB*"},
        {"A+B", {30000, 30000}, 60000, "AB+"},
        // overflow beyond 32 bits saturates and stops
        {"A*B*C", {32767, 32767, 32767}, 32767, "AB*C*"},
        {"A*B*C-D", {32767, 32767, 32767, 5}, 32767, "AB*C*D-"},
        {"A*B*C", {-32767, 32767, 32767}, -32768, "AB*C*"},
        {"A+B", {2147483647, 1}, 32767, "AB+"},
        {"A+B", {2147483647, 0}, 2147483647, "AB+"},
        {"A-B", {-2147483647, 0}, -2147483647, "AB-"},
        {"A-B", {-2147483647, 1}, -32768, "AB-"},
        // division truncates toward zero, the remainder takes the dividend's sign
        {"A/B", {-7, 2}, -3, "AB/"},
        {"A%B", {-7, 2}, -1, "AB%"},
        {"A/B", {7, -2}, -3, "AB/"},
        {"A%B", {7, -2}, 1, "AB%"},
        // -32768 / -1 fits 32 bits and stays as computed
        {"A/B", {-32768, -1}, 32768, "AB/"},
        {"A/B+C", {-32768, -1, 1}, 32769, "AB/C+"},
        {"A/B", {INT32_MIN, -1}, 32767, "AB/"},
        {"A%B", {INT32_MIN, -1}, 0, "AB%"},
        {"(-A)", {INT32_MIN}, 32767, "A_"},
        // six nested parentheses
        {"((((((A))))))", {4}, 4, "A"},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const Evaluated e = evaluate(c.expression, c.operands);
        EXPECT_EQ(e.computed, 1);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.postfix, QByteArray(c.postfix));
    }
}

TEST(FormulaLanguage, DivisionFlagFollowsOnlyDivisionsAndAZeroDivisorStops)
{
    Evaluated e = evaluate("A/B", {5, 0});
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.divisor, 1);
    // C is 100 so that going on after the zero divisor would show: the result has to be 0.
    e = evaluate("A%B+C", {5, 0, 100});
    EXPECT_EQ(e.result, 0) << "the evaluation stops at the zero divisor";
    EXPECT_EQ(e.divisor, 1);
    // The flag starts at 1 here and in the next case; only the formula that divides, 6 / 3, may
    // reset it.
    e = evaluate("A/B", {6, 3}, 1);
    EXPECT_EQ(e.result, 2);
    EXPECT_EQ(e.divisor, 0) << "a good division clears the flag";
    e = evaluate("A+B", {1, 2}, 1);
    EXPECT_EQ(e.divisor, 1) << "a formula without / or % leaves the flag";
}

TEST(FormulaLanguage, ValidationRejectsMalformedExpressions)
{
    kal::testfakes::ScriptedMessages messages;
    // A sign is accepted at the very start or right after an opening parenthesis, so "A+-B" fails
    // while "(-A)%(+B)" passes. Two operands, or an operand and a parenthesis, need an operator
    // between them.
    for (const char* bad : {"(*A)", "A(B)", "AB", "A+-B", "(A)B", "A+", "*A", "+", "A=B", "(A", "A)", "(A+)", "()",
                            "A**B", "/A", "%A"}) {
        CZNTFormulaEngine engine;
        EXPECT_EQ(engine.mfC_FormulaIsValid(bad), 0) << bad;
    }
    for (const char* good : {"+A", "-A", "A+B*(C-D)", "(-A)%(+B)", "A+1"}) {
        CZNTFormulaEngine engine;
        EXPECT_EQ(engine.mfC_FormulaIsValid(good), 1) << good;
    }
    EXPECT_TRUE(messages.shown().empty()) << "only nesting shows a message";
}

TEST(FormulaLanguage, SevenNestedParenthesesShowTheNestingMessage)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTFormulaEngine engine;
    EXPECT_EQ(engine.mfC_FormulaIsValid("((((((A))))))"), 1);
    EXPECT_TRUE(messages.shown().empty());
    // The same engine has just accepted six levels; the seventh is what fails, and the message
    // carries the limit, 6, as its argument.
    EXPECT_EQ(engine.mfC_FormulaIsValid("(((((((A)))))))"), 0);
    ASSERT_EQ(messages.ids(), QList<unsigned>{61527});
    EXPECT_EQ(messages.last().argument, QStringLiteral("6"));
}

TEST(FormulaLanguage, ValidationMarksSignsAfterAnOpeningParenthesis)
{
    CZNTFormulaEngine engine;
    ASSERT_EQ(engine.mfC_FormulaIsValid("-A*(-B)+(+C)"), 1);
    // Only the minus and plus behind a parenthesis become "_" and "P"; the leading minus keeps its
    // character. The static form also drops the "Y=" and the blanks.
    EXPECT_EQ(engine.mfC_GetWorkingExpression(), QByteArray("-A*(_B)+(PC)"));
    EXPECT_EQ(CZNTFormulaEngine::mfC_WorkingExpressionOf("Y= A*(-B) "), QByteArray("A*(_B)"));
}

TEST(FormulaLanguage, FailuresLeaveTheResultUnchanged)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTFormulaEngine engine;
    // 77 is a value none of these formulas yields, so finding it later proves that a failed
    // evaluation wrote nothing.
    engine.mf_SetResult(77);

    // A digit passes validation but not the conversion.
    ASSERT_EQ(engine.mfC_FormulaIsValid("A+1"), 1);
    EXPECT_EQ(engine.mfi_EvaluateFormula("Y=A+1"), 0);
    EXPECT_EQ(engine.mfi_GetResult(), 77);
    EXPECT_TRUE(engine.mfC_GetPostfix().isEmpty());

    // An empty expression says so; an empty formula is not evaluated at all.
    EXPECT_EQ(engine.mfi_EvaluateFormula("Y="), 0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61529});
    EXPECT_EQ(engine.mfi_EvaluateFormula(""), 0);
    // The list was not cleared, so a count still at 1 means the empty formula added no message.
    EXPECT_EQ(messages.ids().size(), 1);

    // A working expression longer than the buffer is refused, not cut.
    engine.mf_SetWorkingExpression(QByteArray("A") + QByteArray("+A").repeated(50));
    // "A+A" would be fine by itself; the refusal comes from the working expression set above, 1 +
    // 2 * 50 = 101 characters.
    EXPECT_EQ(engine.mfi_EvaluateFormula("Y=A+A"), 0);
    EXPECT_EQ(engine.mfi_GetResult(), 77);
}

} // namespace
