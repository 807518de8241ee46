// The speed detection block and the time units of the timers that feed it.
#include "analogprogram.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/logic/delay.h"

namespace {

class SpeedDetectionBlock : public AnalogProgram {
protected:
    CZNTFuncSpeedDetect* speed() { return add(new CZNTFuncSpeedDetect(QPoint(100, 100), 1, fbd)); }
};

// Different units raise the flag on either series; one timer on a bit input
// and a threshold is not locked by that pair; a deleted wire forgets its unit.
TEST_F(SpeedDetectionBlock, TimeUnitsOfTheTimersThatFeedIt)
{
    auto* t1 = add(new CZNTFuncDelay(QPoint(10, 10), 1, fbd));
    auto* t2 = add(new CZNTFuncDelay(QPoint(10, 90), 1, fbd));
    t1->mf_SetTimeUnit(1);
    t2->mf_SetTimeUnit(2);
    CZNTFuncSpeedDetect* b = speed();
    wire(t1, 2, b, 0);
    wire(t2, 2, b, 1);
    EXPECT_FALSE(b->mfb_GetWireDelete());
    b->mfi_SetTimeUnit();
    EXPECT_TRUE(b->mfb_GetWireDelete());
    EXPECT_TRUE(t1->mfb_GetTimeUnitLock());
    EXPECT_TRUE(t2->mfb_GetTimeUnitLock());
    b->mf_WireDeleted(1);
    EXPECT_EQ(b->mfi_GetPinTimeUnit(1), -1);
    EXPECT_EQ(b->mfi_GetPinTimeUnit(0), 0);

    auto* t3 = add(new CZNTFuncDelay(QPoint(10, 170), 1, fbd));
    t3->mf_SetTimeUnit(3);
    CZNTFuncSpeedDetect* c = speed();
    wire(t3, 2, c, 0);
    wire(t3, 3, c, 3);
    c->mfi_SetTimeUnit();
    EXPECT_EQ(c->mfi_GetPinTimeUnit(3), 2);
    EXPECT_FALSE(t3->mfb_GetTimeUnitLock());
    EXPECT_FALSE(c->mfb_GetWireDelete());
}

} // namespace
