/*
 * Checks that simulator handles are given out in order, that closing one that is not open returns
 * 0, and that DestroySim can be repeated.
 */
#include "linkbox/sim/simport.h"

#include <gtest/gtest.h>

TEST(SimPort, OpenTakesSlotsInOrderAndCloseFreesThem)
{
    int a = -5, b = -5;
    ASSERT_EQ(SimOpen(a), 1);
    ASSERT_EQ(SimOpen(b), 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_TRUE(SimIsStarted());
    EXPECT_EQ(SimClose(a), 1);
    EXPECT_EQ(SimClose(a), 0);
    EXPECT_EQ(SimClose(b), 1);
    EXPECT_EQ(SimClose(-1), 0);
    EXPECT_EQ(SimClose(32), 0);
    DestroySim();
    EXPECT_FALSE(SimIsStarted());
    DestroySim();
}
