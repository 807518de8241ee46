/*
 * Checks the arithmetic blocks and the postfix formula block through a running engine. A test adds
 * blocks, wires their operands and calls start(), and most then change inputs and call step() for
 * further scans. Results are read from the block that loadedAs() gives, not from the reference
 * returned by add(), and the output from bit('B', n). Expected results are mostly clamped to
 * -32768..32767, while the operands themselves may span the full int range.
 */
#include "sim/simarith.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace simtest;

namespace {
// The id serves both as block number and as output number, so block 1 is checked through bit('B',
// 1). The returned reference lets a caller change the wiring, such as an enable or a replaced
// operand, before start().
template <class T> T& arith(Engine& e, int id, int a, int b)
{
    T& block = e.add<T>(id, static_cast<unsigned>(id));
    block.mC_A = constant(a);
    block.mC_B = constant(b);
    return block;
}
} // namespace

TEST(SimArithmetic, ResultsSaturateAndSwitchTheOverflowOutput)
{
    // 200 * 200 = 40000 clamps to 32767 with the bit on, while 181 * 181 = 32761 still fits. The
    // INT_MAX and INT_MIN rows catch 32-bit wrapping: a wrapped INT_MAX + 1 would be negative and
    // clamp to -32768 instead of 32767.
    struct Case {
        char op;
        int a, b, result, bit;
    } cases[] = {
        {'+', 30000, 10000, 32767, 1},  {'+', 10000, 10000, 20000, 0}, {'+', -30000, -10000, -32768, 1},
        {'+', INT_MAX, 1, 32767, 1},    {'-', -30000, 10000, -32768, 1}, {'-', 5, 7, -2, 0},
        {'-', INT_MIN, 1, -32768, 1},   {'*', 200, 200, 32767, 1},     {'*', -200, 200, -32768, 1},
        {'*', 181, 181, 32761, 0},      {'*', INT_MIN, -1, 32767, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.op << c.b);
        Engine e;
        // Every operator other than + and - ends in the multiplication branch, so a new one in the
        // table needs a branch of its own.
        if (c.op == '+')
            arith<CSimFuncAddition>(e, 1, c.a, c.b);
        else if (c.op == '-')
            arith<CSimFuncSubtraction>(e, 1, c.a, c.b);
        else
            arith<CSimFuncMultiplication>(e, 1, c.a, c.b);
        e.start();
        const auto& block = e.loadedAs<CSimFuncArithResult>(1);
        EXPECT_EQ(block.mi_Result, c.result);
        EXPECT_EQ(e.bit('B', 1), c.bit);
        // The inputs are reported as wired, without the clamp put on the result: INT_MIN comes
        // back as INT_MIN.
        EXPECT_EQ(block.mfi_GetAinput(), c.a);
        EXPECT_EQ(block.mfi_GetBinput(), c.b);
    }
}

TEST(SimArithmetic, DivisionTruncatesTowardZeroAndNeverTraps)
{
    struct Case {
        // The remainder takes the sign of the dividend: -7 = -3 * 2 - 1. A divisor of 0 gives 0
        // for both values and sets the bit. INT_MIN / -1 does not fit an int and would be
        // undefined in plain C++, so the block has to treat it apart.
        int a, b, quotient, remainder, bit;
    } cases[] = {
        {7, 2, 3, 1, 0},           {7, -2, -3, 1, 0},        {-7, 2, -3, -1, 0},
        {-7, -2, 3, -1, 0},        {5, 0, 0, 0, 1},          {-32768, -1, 32767, 0, 1},
        {INT_MIN, -1, 32767, 0, 1}, {INT_MIN, 1, INT_MIN, 0, 0}, // a quotient below -32768 stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        Engine e;
        arith<CSimFuncDivision>(e, 1, c.a, c.b);
        e.start();
        const auto& block = e.loadedAs<CSimFuncDivision>(1);
        EXPECT_EQ(block.mi_Quotient, c.quotient);
        EXPECT_EQ(block.mi_Remainder, c.remainder);
        EXPECT_EQ(e.bit('B', 1), c.bit);
    }
}

TEST(SimArithmetic, DisabledOrMissingOperandKeepsResultAndOutput)
{
    Engine e;
    auto& add = arith<CSimFuncAddition>(e, 1, 30000, 10000);
    add.mC_Enable = in(1);
    auto& missing = arith<CSimFuncAddition>(e, 2, 1, 1);
    missing.mC_B = blockValue(50, 35); // no block 50 is loaded
    e.start();
    // I1 is still off during the first scan, so the sum has not been formed yet.
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(1).mi_Result, 0);
    e.set('I', 1, 1);
    e.step();
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(1).mi_Result, 32767);
    EXPECT_EQ(e.bit('B', 1), 1);
    e.set('I', 1, 0);
    e.step();
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(1).mi_Result, 32767);
    EXPECT_EQ(e.bit('B', 1), 1);
    // Had the missing operand counted as 0, the sum would be 1; the 0 shows that the block did not
    // calculate.
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(2).mi_Result, 0);
    EXPECT_EQ(e.bit('B', 2), 0);
}

TEST(SimFormula, EvaluatesPostfixFormulas)
{
    // The letters A to D push the inputs mC_In[0] to mC_In[3], and an operator works on the values
    // pushed last: "AB+CD+-" is (1 + 2) - (3 + 4) = -4. The bit has to be checked apart from the
    // result, since 32767 occurs in the table both with and without it.
    struct Case {
        const char* formula;
        int a, b, c, d, result, bit;
    } cases[] = {
        {"AB*C/", 1000, 1000, 100, 0, 10000, 0}, // the intermediate 1000000 is allowed
        {"AB/", 5, 0, 0, 0, 0, 1},
        {"AB%", 5, 0, 0, 0, 0, 1},
        {"AB*", 32767, 32767, 0, 0, 32767, 1},
        {"AB*C*", 32767, 32767, 32767, 0, 32767, 1}, // the product passes 32 bits
        {"AB*_C*", 32767, 32767, 32767, 0, -32768, 1},
        {"AB+CD+-", 1, 2, 3, 4, -4, 0},
        {"A_", 5, 0, 0, 0, -5, 0},
        {"AP", 7, 0, 0, 0, 7, 0},
        {"B", 1, 9, 0, 0, 9, 0},
        {"AB%", -7, 2, 0, 0, -1, 0},
        {"AB/", -7, 2, 0, 0, -3, 0},
        {"AB+", INT_MAX, 1, 0, 0, 32767, 0}, // saturated inside 32 bits, so no overflow
        {"AB-", INT_MIN + 1, 2, 0, 0, -32768, 0},
        {"AB-", INT_MAX, -2, 0, 0, 32767, 0}, // saturates instead of wrapping to a negative
        {"AB/", INT_MIN, -1, 0, 0, 32767, 1},
        {"A_", INT_MIN, 0, 0, 0, 32767, 1},
        {"+", 0, 0, 0, 0, 0, 0},                 // pops from an empty stack give 0
        {"AB?", 3, 4, 0, 0, 0, 0},               // an unknown operator keeps the result
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formula << " " << c.a << "," << c.b << "," << c.c << "," << c.d);
        Engine e;
        auto& f = e.add<CSimFuncCalculation>(1, 1);
        f.mC_Formula = c.formula;
        const int operands[4] = {c.a, c.b, c.c, c.d};
        for (int i = 0; i < 4; ++i)
            f.mC_In[i] = constant(operands[i]);
        e.start();
        EXPECT_EQ(e.loadedAs<CSimFuncCalculation>(1).mi_Result, c.result);
        EXPECT_EQ(e.bit('B', 1), c.bit);
    }
}

TEST(SimFormula, DivisionByZeroOfAnEarlierScanDoesNotLinger)
{
    Engine e;
    auto& f = e.add<CSimFuncCalculation>(1, 1);
    // This is ((A * B) * C) / D. In the second scan 32767 * 32767 * 32767 passes 32 bits before D
    // is used. The bit is 1 in either error case, so only the result tells them apart: 0 for a
    // division by zero, 32767 for the overflow.
    f.mC_Formula = "AB*C*D/";
    f.mC_In[0].SetDevicePara(-1, 'I', 1, 0);
    f.mC_In[1] = constant(32767);
    f.mC_In[2] = constant(32767);
    f.mC_In[3].SetDevicePara(-1, 'I', 2, 0);
    e.start(); // A = 0, D = 0: a division by zero
    const auto& loaded = e.loadedAs<CSimFuncCalculation>(1);
    EXPECT_EQ(loaded.mi_DivZero, 1);
    EXPECT_EQ(loaded.mi_Result, 0);
    e.scan.mf_SetAnalogX(1, 32767);
    e.scan.mf_SetAnalogX(2, 1);
    e.step(); // now the product overflows before the division is reached
    EXPECT_EQ(loaded.mi_Result, 32767);
    EXPECT_EQ(e.bit('B', 1), 1);
}

TEST(SimFormula, StackDropsPushesBeyondItsSize)
{
    Engine e;
    auto& f = e.add<CSimFuncCalculation>(1, 1);
    // Of the 149 additions, 98 reduce the 99 stored ones to the sum 99, and the remaining 51 add
    // 0.
    f.mC_Formula = QByteArray(150, 'A') + QByteArray(149, '+');
    f.mC_In[0] = constant(1);
    e.start();
    // 99 values fit; the rest of the pushes are dropped and the extra
    // additions add pops of the empty stack.
    EXPECT_EQ(e.loadedAs<CSimFuncCalculation>(1).mi_Result, 99);
}

TEST(SimFormula, ResultFeedsOtherBlocksAsValueKind43)
{
    Engine e;
    auto& f = e.add<CSimFuncCalculation>(5, 5);
    f.mC_Formula = "AB*";
    f.mC_In[0] = constant(300);
    f.mC_In[1] = constant(300); // 90000: saturated to 32767
    auto& add = e.add<CSimFuncAddition>(2, 2);
    add.mC_A = blockValue(5, 43);
    add.mC_B = constant(-7);
    auto& alt = e.add<CSimFuncAddition>(3, 3);
    alt.mC_A = blockValue(5, 35); // the formula offers no addition result
    alt.mC_B = constant(1);
    e.start();
    EXPECT_EQ(e.loadedAs<CSimFuncCalculation>(5).IsA(), 11307u);
    // 32767 - 7 = 32760 shows that the clamped result is handed on; the raw 90000 would have given
    // 32767 here.
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(2).mi_Result, 32760);
    EXPECT_EQ(e.loadedAs<CSimFuncAddition>(3).mi_Result, 0);
}

TEST(SimFormula, WiredEnableOffKeepsResultAndOutput)
{
    Engine e;
    auto& f = e.add<CSimFuncCalculation>(1, 1);
    f.mC_Formula = "AB/";
    f.mC_Enable = in(1);
    f.mC_In[0] = constant(1);
    f.mC_In[1] = CCmpInput();
    f.mC_In[1].SetDevicePara(-1, 'I', 2, 0);
    e.start();
    e.set('I', 1, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
    e.set('I', 1, 0);
    // With B = 1 the formula would give 1 and clear the bit, so the old 0 and the bit still on
    // prove that it was not evaluated.
    e.scan.mf_SetAnalogX(2, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
    EXPECT_EQ(e.loadedAs<CSimFuncCalculation>(1).mi_Result, 0);
}
