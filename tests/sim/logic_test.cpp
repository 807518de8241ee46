#include "sim/simlogic.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace simtest;

namespace {
// -1 unwired, else the bit on input I(n+1).
struct GateCase {
    const char* name;
    // The block is created through a function because each case has its own Engine, which does not
    // exist yet when the table is built.
    std::function<CSimFuncGate4*(Engine&)> make;
    int pins[4];
    int expected;
};

// Each gate gets id 1 and output B1, so one loop can check the different classes through their
// common base.
template <class T> std::function<CSimFuncGate4*(Engine&)> gate()
{
    return [](Engine& e) -> CSimFuncGate4* { return &e.add<T>(1, 1); };
}
} // namespace

TEST(SimGates, UnwiredInputsTakeNoPart)
{
    // A gate with nothing wired gives 0 even when it is a negating one, so NAND and NOR do not
    // simply invert the result of AND and OR. With some inputs wired, the others are left out:
    // NAND with inputs 1 and 0 gives 1.
    const GateCase cases[] = {
        {"AND all on", gate<CSimFuncAND>(), {1, 1, 1, 1}, 1},
        {"AND one off", gate<CSimFuncAND>(), {1, 0, 1, 1}, 0},
        {"AND only pin 2 on", gate<CSimFuncAND>(), {-1, -1, 1, -1}, 1},
        {"AND only pin 2 off", gate<CSimFuncAND>(), {-1, -1, 0, -1}, 0},
        {"AND nothing wired", gate<CSimFuncAND>(), {-1, -1, -1, -1}, 0},
        {"NAND nothing wired", gate<CSimFuncNAND>(), {-1, -1, -1, -1}, 0},
        {"NAND two on", gate<CSimFuncNAND>(), {1, -1, 1, -1}, 0},
        {"NAND one off", gate<CSimFuncNAND>(), {1, 0, -1, -1}, 1},
        {"OR one on", gate<CSimFuncOR>(), {0, 0, 1, -1}, 1},
        {"OR nothing wired", gate<CSimFuncOR>(), {-1, -1, -1, -1}, 0},
        {"NOR all off", gate<CSimFuncNOR>(), {0, -1, 0, 0}, 1},
        {"NOR nothing wired", gate<CSimFuncNOR>(), {-1, -1, -1, -1}, 0},
        {"NOR one on", gate<CSimFuncNOR>(), {0, 1, -1, -1}, 0},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        CSimFuncGate4* g = c.make(e);
        for (int i = 0; i < 4; ++i)
            if (c.pins[i] >= 0)
                g->mC_In[i] = in(static_cast<unsigned>(i + 1));
        e.start();
        for (int i = 0; i < 4; ++i)
            if (c.pins[i] >= 0)
                e.set('I', static_cast<unsigned>(i + 1), c.pins[i]);
        e.step();
        EXPECT_EQ(e.bit('B', 1), c.expected);
    }
}

TEST(SimGates, XorWithUnwiredInputNegatesTheOther)
{
    struct Case {
        // An unwired input acts like a 1: 0 against it gives 1, and 1 against it gives 0. Two
        // unwired inputs therefore give 0.
        int a, b, expected;
    } cases[] = {{1, -1, 0}, {0, -1, 1}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        Engine e;
        auto& x = e.add<CSimFuncXOR>(1, 1);
        if (c.a >= 0)
            x.mC_In[0] = in(1);
        if (c.b >= 0)
            x.mC_In[1] = in(2);
        e.start();
        e.set('I', 1, c.a > 0);
        e.set('I', 2, c.b > 0);
        e.step();
        EXPECT_EQ(e.bit('B', 1), c.expected);
    }
}

TEST(SimGates, NotNegatesAndDoesNotOscillateOnItsOwnOutput)
{
    Engine e;
    e.add<CSimFuncNOT>(1, 1).mC_In = in(1);
    // This block reads its own output B2. A plain negation would flip the bit in each scan, so
    // three scans in a row must find 0.
    auto& self = e.add<CSimFuncNOT>(2, 2);
    self.mC_In = CSimDevice('B', 2, 2);
    e.add<CSimFuncNOT>(3, 3); // unwired: output 0
    e.start();
    EXPECT_EQ(e.bit('B', 1), 1);
    EXPECT_EQ(e.bit('B', 3), 0);
    for (int i = 0; i < 3; ++i) {
        e.step();
        EXPECT_EQ(e.bit('B', 2), 0);
    }
    e.set('I', 1, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimBoolean, ExpressionsOverAllInputCombinations)
{
    struct Case {
        // In the text, 0 to 2 name the inputs and 4 the output, and a ! before the 4 negates the
        // result. The last expression shows that blanks are ignored and that * binds before +:
        // with inputs 1, 0, 0 it gives 1, where working from left to right would give 0.
        const char* text;
        int (*expected)(int a, int b, int c);
    } cases[] = {
        {"4=0*1+2", [](int a, int b, int c) { return (a & b) | c; }},
        {"4=0*(1+2)", [](int a, int b, int c) { return a & (b | c); }},
        {"!4=0", [](int a, int, int) { return !a ? 1 : 0; }},
        {"4=!0^1", [](int a, int b, int) { return (!a) ^ b; }},
        {" 4 = 0 + 1 * 2 ", [](int a, int b, int c) { return a | (b & c); }},
    };
    for (const Case& c : cases) {
        for (int bits = 0; bits < 8; ++bits) {
            // The counter bits become the inputs, so 5 means a = 1, b = 0, d = 1.
            const int a = bits & 1, b = (bits >> 1) & 1, d = (bits >> 2) & 1;
            SCOPED_TRACE(testing::Message() << c.text << " inputs " << a << b << d);
            Engine e;
            auto& block = e.add<CSimFuncBool>(1, 1);
            block.mC_Expression = c.text;
            for (int i = 0; i < 3; ++i)
                block.mC_In[i] = in(static_cast<unsigned>(i + 1));
            e.start();
            e.set('I', 1, a);
            e.set('I', 2, b);
            e.set('I', 3, d);
            e.step();
            EXPECT_EQ(e.bit('B', 1), c.expected(a, b, d));
        }
    }
}

TEST(SimBoolean, UntranslatableExpressionNeverWritesTheOutput)
{
    for (const char* text : {"4=01", "4=0)", "", "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((0"}) {
        SCOPED_TRACE(text);
        Engine e;
        auto& block = e.add<CSimFuncBool>(1, 1);
        block.mC_Expression = text;
        block.mC_In[0] = in(1);
        // load() is used without starting the run, so that B1 can be set before the first running
        // scan; the run is requested by hand afterwards.
        e.load();
        e.set('B', 1, 1); // the value it had
        e.scan.mb_RunReq = 1;
        // With the input off, an expression evaluated as far as its first operand would clear B1.
        // The bit staying 1 proves that the block left it alone.
        e.set('I', 1, 0);
        e.step();
        e.step();
        EXPECT_EQ(e.loadedAs<CSimFuncBool>(1).mi_Error, 1);
        EXPECT_EQ(e.bit('B', 1), 1);
    }
}

TEST(SimSetReset, PriorityDecidesWhenBothAreOn)
{
    struct Case {
        // Priority 0 lets set win when both inputs are on, and priority 1 lets reset win. With
        // both off the output keeps its earlier value, which is why the cases also give the state
        // before the scan.
        int priority, set, reset, before, expected;
    } cases[] = {{0, 1, 1, 0, 1}, {1, 1, 1, 1, 0}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 1}, {0, 0, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.priority << c.set << c.reset << c.before);
        Engine e;
        auto& sr = e.add<CSimFuncSetReset>(1, 1);
        sr.mi_Priority = c.priority;
        sr.mC_Set = in(1);
        sr.mC_Reset = in(2);
        e.start();
        e.set('B', 1, c.before);
        e.set('I', 1, c.set);
        e.set('I', 2, c.reset);
        e.step();
        EXPECT_EQ(e.bit('B', 1), c.expected);
    }
}

TEST(SimToggle, RisingEdgesToggleAndResetWins)
{
    Engine e;
    auto& t = e.add<CSimFuncAlt>(1, 1);
    t.mC_In = in(1);
    t.mC_Reset = in(2);
    e.start();
    // Each row holds input, reset and expected output. The second row keeps the input on and must
    // not toggle again. In the seventh, a rising edge and reset arrive in the same scan and the
    // output goes to 0.
    const int pattern[][3] = {{1, 0, 1}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& p : pattern) {
        e.set('I', 1, p[0]);
        e.set('I', 2, p[1]);
        e.step();
        EXPECT_EQ(e.bit('B', 1), p[2]);
    }
}

TEST(SimShift, ChainMovesABitOneStagePerEdge)
{
    Engine e;
    // Stage 2 has the lower id, so it runs first; the result must not depend on it.
    auto& first = e.add<CSimFuncShift>(5, 5);
    first.mC_Data = in(1);
    first.mC_Shift = in(2);
    auto& second = e.add<CSimFuncShift>(3, 3);
    second.mC_Data = blk(5);
    second.mC_Shift = in(2);
    e.start();
    // The second scan with the shift input off is needed so that the next call produces a rising
    // edge again.
    auto clock = [&] {
        e.set('I', 2, 1);
        e.step();
        e.set('I', 2, 0);
        e.step();
    };
    e.set('I', 1, 1);
    e.step();
    // On this edge block 5 takes the 1 from its data input, while block 3 must take the 0 that
    // block 5 held before the edge. Reading the new value would carry the bit through both stages
    // at once.
    clock();
    EXPECT_EQ(e.bit('B', 5), 1);
    EXPECT_EQ(e.bit('B', 3), 0);
    e.set('I', 1, 0);
    e.step();
    clock();
    EXPECT_EQ(e.bit('B', 5), 0);
    EXPECT_EQ(e.bit('B', 3), 1);
    clock();
    EXPECT_EQ(e.bit('B', 3), 0);
}
