// An up/down counter and a speed detection block written to a second-series
// controller and read back without the drawing's copy: the blocks built anew
// take their set count, period and thresholds from what the controller holds.
#include "readbackshell.h"

#include "appstate/commandids.h"
#include "blocks/analog/speeddetect.h"
#include "common/fbdwiring.h"
#include "model/grid.h"
#include "online/onlineuiimpl.h"
#include "platform/paths.h"

#include <QDir>

using namespace kal::app;

namespace {

// Adds nothing to the base and only gives the suite its own name. `answer` stays unset here, so
// dialogs run through `ms_Exec` are accepted.
class CounterSpeedReadBack : public ReadBackShell {};

} // namespace

TEST_F(CounterSpeedReadBack, SetCountPeriodAndThresholdsComeBack)
{
    newSecondSeriesProgram();

    using kal::testfakes::AddBlock;
    using kal::testfakes::AddWire;
    auto* counter = AddBlock(*fbd(), new CZNTFuncUDCounter(QPoint(300, 100), 1, fbd()), 1);
    // Negative values here and in input B check that the sign survives the round trip.
    counter->mfps_GetSetCount()->mi_Value = -123;
    auto* speed = AddBlock(*fbd(), new CZNTFuncSpeedDetect(QPoint(300, 300), 2, fbd()), 2);
    speed->mf_SetPeriod(250);
    speed->mfps_GetInputA()->mi_Value = 300;
    speed->mfps_GetInputB()->mi_Value = -20;
    // One input feeds both blocks: pin 0 of the counter and pin 1 of the speed block.
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem('I', 1);
    AddWire(*fbd(), in, 0, counter, 0);
    AddWire(*fbd(), in, 0, speed, 1);
    AddWire(*fbd(), counter, 5, fbd()->mfpC_GetBlockItem('O', 1), 0);
    AddWire(*fbd(), speed, 5, fbd()->mfpC_GetBlockItem('O', 2), 0);

    action(cmd::WriteToController)->trigger();
    // If the count is wrong, the failure text gives the last message id, or 0 when there was none.
    ASSERT_EQ(ui.optionAsks, 1) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    // Without this, a copy stored by the write could supply the values, and the read would not
    // prove they came from the controller.
    QDir(kal::platform::relDir()).removeRecursively();

    action(cmd::ReadFromController)->trigger();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // Looked up afresh, since the read replaces the program; the cast gives null for a missing
    // block or another type.
    auto* c = dynamic_cast<CZNTFuncUDCounter*>(fbd()->mfpC_GetBlockItem('B', 1));
    auto* s = dynamic_cast<CZNTFuncSpeedDetect*>(fbd()->mfpC_GetBlockItem('B', 2));
    ASSERT_TRUE(c);
    ASSERT_TRUE(s);
    EXPECT_EQ(c->mfs_GetSetCount()->mi_SourceType, 0);
    EXPECT_EQ(c->mfs_GetSetCount()->mi_Value, -123);
    EXPECT_EQ(s->mfui_GetPeriod(), 250u);
    EXPECT_EQ(s->mfs_GetInputA()->mi_Value, 300);
    EXPECT_EQ(s->mfs_GetInputB()->mi_Value, -20);
    EXPECT_EQ(c->mfC_GetMonitorText(), "0/-123");
}
