// The checks of Boolean expressions and formulas.
#include "forge/blockrecords.h"

#include <gtest/gtest.h>

using namespace kal::forge;

namespace {
// The text is taken by value, so the trimming that mfi_CheckBOOLexp does in place stays in this
// copy and the caller can still print the original. A new context for each call keeps the error of
// one case out of the next.
int CheckBool(QByteArray text, int* error = nullptr)
{
    EncodeContext ctx;
    const int result = mfi_CheckBOOLexp(text, ctx);
    if (error)
        *error = ctx.error;
    return result;
}
} // namespace

TEST(ExpressionChecks, BooleanExpressions)
{
    struct Case {
        QByteArray text;
        int passes;
    };
    // These two straddle the nesting limit: six open parentheses pass and seven fail.
    const QByteArray open6 = "4=" + QByteArray(6, '(') + "0" + QByteArray(6, ')');
    const QByteArray open7 = "4=" + QByteArray(7, '(') + "0" + QByteArray(7, ')');
    // 64 non-blank characters pass and 65 fail; blanks do not count.
    const QByteArray chars64 = "4=!(0" + QByteArray("*1").repeated(29) + ")";
    const QByteArray chars65 = "4=(0" + QByteArray("*1").repeated(30) + ")";
    const QByteArray blanks64 = "4 = ! ( 0" + QByteArray(" * 1").repeated(29) + " )";
    // The sizes add up as 5 + 2 * 29 + 1 = 64 and 4 + 2 * 30 + 1 = 65. The asserts stop the test
    // if an edit moves the texts off the limit.
    ASSERT_EQ(chars64.size(), 64);
    ASSERT_EQ(chars65.size(), 65);
    const Case cases[] = {
        {"4=0*1", 1}, {"4=!(0+1)^2", 1}, {" 4 = 0 * 1 ", 1}, {"0*1", 1},   {"4=0=1", 1},
        {"4=0*", 0},  {"=0", 0},         {"4=0 1", 0},       {"4=0!", 0},  {"4=()", 0},
        {open6, 1},   {open7, 0},        {chars64, 1},       {chars65, 0}, {blanks64, 1},
        {"", 0},      {"4=5", 0},        {"4=(0", 0},
        // Each rule of the walk on its own.
        {"4=0^1", 1}, {"4=!!0", 1},      {"4=(!0)", 1},      {"!4=0", 1},  {"4=(0)*1", 1},
        {"   ", 0},   {"4=0+", 0},       {"4=0^", 0},        {"4=!", 0},   {"4=", 0},
        {"4==0", 0},  {"(4)=0", 0},      {"4=(0)1", 0},      {"4=*0", 0},  {"4=(*0)", 0},
        {"4=(0)!1", 0}, {"4=0(1)", 0},   {"4=0*)", 0},       {"4=0)", 0},  {"4=a", 0},
    };
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(CheckBool(c.text, &error), c.passes) << c.text.constData();
        // A refused text must leave 103 in the context and an accepted one 0, so the return value
        // and the error are held to agree.
        EXPECT_EQ(error, c.passes ? 0 : 103) << c.text.constData();
    }
    QByteArray text = " 4=0*1  ";
    EncodeContext ctx;
    mfi_CheckBOOLexp(text, ctx);
    EXPECT_EQ(text, "4=0*1") << "the caller sees the trimmed text";
}

TEST(ExpressionChecks, FormulaTrimsAndRefusesEmpty)
{
    EncodeContext ctx;
    QByteArray blanks = "   ";
    EXPECT_EQ(mfi_CheckCalcformula(blanks, ctx), 0);
    EXPECT_EQ(ctx.error, 110);
    // Both calls share one context, so the 110 is cleared by hand; the 0 expected at the end then
    // shows that an accepted formula raises no error.
    ctx.error = 0;
    QByteArray formula = "  Y=A ";
    EXPECT_EQ(mfi_CheckCalcformula(formula, ctx), 1);
    EXPECT_EQ(formula, "Y=A");
    EXPECT_EQ(ctx.error, 0);
}
