/*
 * Follows a Boolean expression from its text to its value. CheckBoolExpression validates the text
 * and may rewrite it, the parser converts infix to postfix, and evaluation combines the postfix
 * with the four input states. The check and the conversion accept different texts, so passing one
 * does not mean passing the other. EvaluateBoolFormula runs the whole path on a formula with its
 * "Z=" head, and separate helpers translate between the digit and letter spellings.
 */
#include "blocks/logic/boolexprparser.h"
#include "blocks/logic/boolformula.h"
#include "common/scriptedmessages.h"

#include <gtest/gtest.h>

namespace {

// Evaluates as the simulation does: set, validate a copy, convert, evaluate.
int evaluate(CZNTBoolExprParser& parser, const char* text, int a, int b, int c, int d)
{
    // The parser gets the text as written, while the check gets a copy because it rewrites its
    // argument, as "!A" into "(!A)".
    parser.mf_SetExpression(text);
    QByteArray copy = text;
    EXPECT_EQ(CheckBoolExpression(copy), 1) << text;
    EXPECT_EQ(parser.mfi_ConvertInfixToPostfix(), 1) << text;
    parser.mf_SetInputStates(a, b, c, d);
    parser.mf_EvaluatePostfix();
    return parser.mfi_GetResult();
}

} // namespace

TEST(BoolExpression, EvaluatesByPrecedence)
{
    struct Case {
        const char* text;
        int a, b, c, d;
        int result;
    };
    // Some rows only come out right with one binding order. "A+B*C" with 1,0,0 gives 1, where
    // working left to right would give (1+0)*0 = 0. "A*B^C" with 0,1,1 gives 0^1 = 1, where XOR
    // first would give 0*0 = 0. "A^B+C" with 1,1,1 gives 0+1 = 1, where OR first would give 1^1 =
    // 0. So AND binds before XOR, and XOR before OR.
    const Case cases[] = {
        {"A", 1, 0, 0, 0, 1},          {"A", 0, 1, 1, 1, 0},          {"!A", 1, 0, 0, 0, 0},
        {"!A", 0, 0, 0, 0, 1},         {"A+B*C", 1, 0, 0, 0, 1},      {"A+B*C", 0, 1, 0, 0, 0},
        {"A+B*C", 0, 1, 1, 0, 1},      {"A^B+C", 1, 1, 0, 0, 0},      {"A^B+C", 1, 1, 1, 0, 1},
        {"A*B^C", 1, 1, 1, 0, 0},      {"A*B^C", 0, 1, 1, 0, 1},      {"!(A*B)", 1, 1, 0, 0, 0},
        {"!(A*B)", 1, 0, 0, 0, 1},     {"A*!(B+C)", 1, 0, 0, 0, 1},   {"A*!(B+C)", 1, 0, 1, 0, 0},
        {"(A+B)*(C+D)", 0, 1, 0, 1, 1}, {"(A+B)*(C+D)", 1, 1, 0, 0, 0}, {"!A*B", 0, 1, 0, 0, 1},
        {"!A*B", 1, 1, 0, 0, 0},       {"D", 0, 0, 0, 1, 1},          {"A^B^C", 1, 1, 1, 0, 1},
        // A NOT of a NOT is the operand itself.
        {"!!A", 1, 0, 0, 0, 1},        {"!!A", 0, 0, 0, 0, 0},        {"B*!!A", 1, 1, 0, 0, 1},
    };
    // One parser serves all rows, so a new expression must fully replace the one before it.
    CZNTBoolExprParser parser;
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(parser, c.text, c.a, c.b, c.c, c.d), c.result)
            << c.text << " " << c.a << c.b << c.c << c.d;
}

TEST(BoolExpression, PostfixOfTheConversion)
{
    struct Case {
        const char* infix;
        const char* postfix;
    };
    // In "A+B*C" the "+" waits until the stronger "*" is written, while in "A+B+C" the first "+"
    // is written before C, which makes equal operators group from the left. NOT follows its
    // operand, so "!A*B" becomes "A!B*" and not "AB*!".
    const Case cases[] = {{"A+B*C", "ABC*+"}, {"A*B+C", "AB*C+"}, {"(A+B)*C", "AB+C*"},
                          {"A+B+C", "AB+C+"}, {"!A*B", "A!B*"},   {"!!A", "A!!"}};
    CZNTBoolExprParser parser;
    for (const Case& c : cases) {
        parser.mf_SetExpression(c.infix);
        ASSERT_EQ(parser.mfi_ConvertInfixToPostfix(), 1) << c.infix;
        EXPECT_STREQ(parser.mfs_GetPostfix(), c.postfix) << c.infix;
    }
}

TEST(BoolExpression, ConversionFailures)
{
    CZNTBoolExprParser parser;
    // "A * B" fails here although the validation accepts it, and "A+E" fails because the operands
    // end at D.
    for (const char* text : {"", "A * B", "A)", "A+E", "A=B"}) {
        parser.mf_SetExpression(text);
        EXPECT_EQ(parser.mfi_ConvertInfixToPostfix(), 0) << text;
    }
    // A text longer than the buffer is not cut into another expression.
    parser.mf_SetExpression(QByteArray(150, 'A'));
    EXPECT_EQ(parser.mfi_ConvertInfixToPostfix(), 0);
}

TEST(BoolExpression, AnOperandPairWithoutOperatorKeepsTheResult)
{
    CZNTBoolExprParser parser;
    QByteArray text = "(A)B";
    EXPECT_EQ(CheckBoolExpression(text), 1);
    parser.mf_SetExpression("(A)B");
    ASSERT_EQ(parser.mfi_ConvertInfixToPostfix(), 1);
    EXPECT_STREQ(parser.mfs_GetPostfix(), "AB");
    // Both inputs are 1, so a result of 0 cannot have been taken from either operand.
    parser.mf_SetInputStates(1, 1, 0, 0);
    parser.mf_EvaluatePostfix();
    EXPECT_EQ(parser.mfi_GetResult(), 0); // a new parser's result

    // After an evaluation it keeps that value.
    EXPECT_EQ(evaluate(parser, "A+B", 1, 0, 0, 0), 1);
    // The postfix "AB" again leaves two operands and nothing to join them, so the 1 from "A+B"
    // stays.
    parser.mf_SetExpression("(A)B");
    ASSERT_EQ(parser.mfi_ConvertInfixToPostfix(), 1);
    parser.mf_EvaluatePostfix();
    EXPECT_EQ(parser.mfi_GetResult(), 1);
}

TEST(BoolExpression, Validation)
{
    kal::testfakes::ScriptedMessages messages;
    struct Case {
        const char* text;
        int valid;
        const char* after; // the caller's text after a valid check
    };
    // A NOT directly before an operand gets its own parentheses; one before a parenthesis or
    // another NOT stays as it is. "(A)B" passes while "AB" and "A(B)" do not, and six nested
    // levels are still accepted.
    const Case cases[] = {
        {"A*!B+!C", 1, "A*(!B)+(!C)"},
        {"!A", 1, "(!A)"},
        {"!(A+B)", 1, "!(A+B)"},
        {"(!A)", 1, "(!A)"},
        {"A+!(!B)", 1, "A+!((!B))"},
        {"((((((A))))))", 1, "((((((A))))))"},
        {"(A)B", 1, "(A)B"},
        {"A * B", 1, "A * B"},
        {"", 1, ""},
        {"!!A", 1, "!!A"},
        {"A*B)", 0, nullptr},
        {"(A*B", 0, nullptr},
        {"A+*B", 0, nullptr},
        {"AB", 0, nullptr},
        {"A(B)", 0, nullptr},
        {"(+A)", 0, nullptr},
        {"A*!", 0, nullptr},
        {"*A", 0, nullptr},
        {"!", 0, nullptr},
        {"A=B", 0, nullptr},
        {"A+(!)", 0, nullptr},
        {")A(", 0, nullptr},
    };
    for (const Case& c : cases) {
        QByteArray text = c.text;
        EXPECT_EQ(CheckBoolExpression(text), c.valid) << c.text;
        // A rejected text must come back exactly as it was passed in.
        if (c.valid)
            EXPECT_EQ(text, QByteArray(c.after)) << c.text;
        else
            EXPECT_EQ(text, QByteArray(c.text)) << c.text;
    }
    // None of these rejections shows a message, so a caller has to report them itself.
    EXPECT_TRUE(messages.shown().empty());
}

TEST(BoolExpression, NestingDeeperThanSixIsReported)
{
    kal::testfakes::ScriptedMessages messages;
    // Seven levels, one more than the deepest text accepted above. The message carries the limit
    // as its argument.
    QByteArray text = "(((((((A)))))))";
    EXPECT_EQ(CheckBoolExpression(text), 0);
    ASSERT_EQ(messages.ids(), QList<unsigned>{32809});
    EXPECT_EQ(messages.last().argument, QStringLiteral("6"));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
}

TEST(BoolExpression, ParenthesizingNot)
{
    EXPECT_EQ(ParenthesizeNot("A*!B+!C"), QByteArray("A*(!B)+(!C)"));
    // Failure is returned as the text "-1", so a caller must compare for it before using the
    // result as an expression.
    EXPECT_EQ(ParenthesizeNot("A+(!)"), QByteArray("-1"));
    EXPECT_EQ(ParenthesizeNot("A"), QByteArray("A"));
}

TEST(BoolExpression, DigitAndLetterForms)
{
    struct Case {
        const char* digits;
        const char* letters;
    };
    // Digits 0 to 3 stand for A to D and 4 for Z, while operators and parentheses pass through
    // unchanged, so "!4=(0+1)^!2" reads "!Z=(A+B)^!C".
    const Case cases[] = {{"4=0*1", "Z=A*B"}, {"!4=(0+1)^!2", "!Z=(A+B)^!C"}, {"", ""}, {"4=3", "Z=D"}};
    for (const Case& c : cases) {
        QByteArray letters, digits;
        ASSERT_TRUE(kal::logic::DigitsToLetters(c.digits, letters));
        EXPECT_EQ(letters, QByteArray(c.letters));
        ASSERT_TRUE(kal::logic::LettersToDigits(c.letters, digits));
        EXPECT_EQ(digits, QByteArray(c.digits));
    }
    // The same variable goes through every failing call below, so the last comparison also shows
    // that none of them wrote part of a conversion into it.
    QByteArray kept = "unchanged";
    EXPECT_FALSE(kal::logic::DigitsToLetters("4=5", kept));
    EXPECT_EQ(kept, QByteArray("unchanged"));
    EXPECT_FALSE(kal::logic::LettersToDigits("Z=A B", kept));
    // Each form takes only its own operand spelling.
    EXPECT_FALSE(kal::logic::DigitsToLetters("Z=A", kept));
    EXPECT_FALSE(kal::logic::LettersToDigits("4=0", kept));
    EXPECT_EQ(kept, QByteArray("unchanged"));
}

TEST(BoolExpression, SimulationOfAFormula)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTBoolExprParser parser;
    struct Case {
        const char* formula;
        int a, b;
        bool ok;
        int result;
        QList<unsigned> messages;
    };
    // A "!Z" head inverts the value: A*B with 1,1 is 1, so the result is 0. Too deep a nesting
    // reports twice, first its own message and then the general one that "Z=A+" gets. "Z=A * B"
    // fails silently, since the check accepts the blanks and only the conversion refuses them.
    const Case cases[] = {
        {"Z=A*B", 1, 1, true, 1, {}},   {"Z=A*B", 1, 0, true, 0, {}},       {"!Z=A*B", 1, 1, true, 0, {}},
        {"!Z=A*B", 0, 1, true, 1, {}},  {"Z=", 1, 1, false, -1, {32848}},   {"Z=A+", 1, 1, false, -1, {13047}},
        {"Z=A * B", 1, 1, false, -1, {}}, {"Z=(((((((A)))))))", 1, 1, false, -1, {32809, 13047}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        messages.clear();
        const int states[4] = {c.a, c.b, 0, 0};
        // No evaluation yields -1, so finding it afterwards shows that a failed formula left the
        // caller's result untouched.
        int result = -1;
        EXPECT_EQ(EvaluateBoolFormula(parser, c.formula, states, result), c.ok);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(messages.ids(), c.messages);
    }
}
