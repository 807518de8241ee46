// While a program goes to the controller the blocks re-resolve their word
// inputs; a wire met then must keep the value already stored in the record,
// or the program written would carry other values than the diagram.
#include "analogprogram.h"

#include "blocks/analog/speeddetect.h"
#include "blocks/arith/addition.h"

#include <array>

TEST_F(AnalogProgram, AWireMetDuringAProgramWriteKeepsTheCounterAndSpeedValues)
{
    auto* counter = add(new CZNTFuncUDCounter(QPoint(300, 100), 0, fbd));
    auto* speed = add(new CZNTFuncSpeedDetect(QPoint(300, 300), 0, fbd));
    auto* src = add(new CZNTFuncAddition(QPoint(100, 100), 0, fbd));
    counter->mfps_GetSetCount()->mi_Value = 77;
    speed->mfps_GetInputA()->mi_Value = 5;
    speed->mfps_GetInputB()->mi_Value = -6;
    const int out = kal::testfakes::PinOfType(src, 1);
    fbd->mfr_ProgramData().mb_ProgramWritten = 1;
    wire(src, out, counter, 4);
    wire(src, out, speed, 3);
    wire(src, out, speed, 4);
    fbd->mfr_ProgramData().mb_ProgramWritten = 0;
    const int n = int(src->mfui_GetDeviceNo());
    const _compareInput* set = counter->mfs_GetSetCount();
    EXPECT_EQ((std::array{set->mi_SourceType, set->mi_SourceNo, set->mi_Value}), (std::array{int('B'), n, 77}));
    EXPECT_EQ(speed->mfs_GetInputA()->mi_Value, 5);
    EXPECT_EQ(speed->mfs_GetInputB()->mi_Value, -6);
    EXPECT_EQ(speed->mfs_GetInputB()->mi_SourceNo, n);
}
