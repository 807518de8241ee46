// The Boolean block: operator precedence and the output marker, and an
// expression changed online.
#include "simfixture.h"

#include "sim/simlogic.h"

#include <gtest/gtest.h>

using namespace simtest;

TEST(SimBitLogic, BooleanExpressionsFollowTheirPrecedence)
{
    struct Case {
        const char* expression;
        int (*truth)(int a, int b, int c);
    };
    // Digits 0 to 2 name the inputs and 4 the output; * and ^ both bind tighter than +. With a=1,
    // b=0, c=0 the first expression gives 1, where reading it from left to right would give
    // (1|0)&0 = 0. In the last row the marker is not on the left, and the output is 0 for every
    // input.
    const Case cases[] = {
        {" 4 = 0 + 1 * 2 ", [](int a, int b, int c) { return a | (b & c); }},
        {"4=0^1+2", [](int a, int b, int c) { return (a ^ b) | c; }},
        {"4=0+1^2", [](int a, int b, int c) { return a | (b ^ c); }},
        {"4=!(0*1)", [](int a, int b, int) { return 1 - (a & b); }},
        {"4=!!0", [](int a, int, int) { return a; }},
        {"0=4", [](int, int, int) { return 0; }},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < 8; ++n) {
            const int a = n & 1, b = (n >> 1) & 1, cc = (n >> 2) & 1;
            SCOPED_TRACE(testing::Message() << c.expression << " inputs " << a << b << cc);
            Engine e;
            auto& block = e.add<CSimFuncBool>(1, 1);
            block.mC_Expression = c.expression;
            block.mC_In[0] = in(0);
            block.mC_In[1] = in(1);
            block.mC_In[2] = in(2);
            e.start();
            e.set('I', 0, a);
            e.set('I', 1, b);
            e.set('I', 2, cc);
            const int expected = c.truth(a, b, cc);
            // The output is preset to the wrong value, so a block that writes nothing fails the
            // check.
            e.set('B', 1, 1 - expected);
            e.step();
            EXPECT_EQ(e.bit('B', 1), expected);
        }
    }
}

TEST(SimBitLogic, ExpressionChangedOnlineTakesEffectAtTheNextRun)
{
    Engine e;
    auto& block = e.add<CSimFuncBool>(1, 1);
    block.mC_Expression = "4=0";
    block.mC_In[0] = in(0);
    e.start();
    e.set('I', 0, 1);
    e.step();
    ASSERT_EQ(e.bit('B', 1), 1);
    CSimFuncBool changed;
    changed.mi_ObjectId = 1;
    changed.SetOutputDevice('B', 1);
    changed.mC_Expression = "4=!0";
    changed.mC_In[0] = in(0);
    e.loaded(1)->Move(changed);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 1);
    // The stop needs a scan of its own; setting the request to 0 and back to 1 without one would
    // go unseen.
    e.scan.mb_RunReq = 0;
    e.step();
    e.scan.mb_RunReq = 1;
    e.step();
    e.step();
    // Input 0 is still 1 after the restart, so the new expression gives !1 = 0, while the old one
    // would give 1.
    EXPECT_EQ(e.bit('B', 1), 0);
}
