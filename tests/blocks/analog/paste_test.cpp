// A pasted block keeps its constants; references to other blocks or inputs
// become constants, a divisor 1 so that nothing divides by zero.
#include "analogprogram.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/division.h"

#include <memory>

namespace {

// Runs the reset of input references over one block of each listed kind. Every input is first made
// a reference, then the block is reset and each input compared with the constant expected for it.
// A second reset on a plain constant shows that only references are replaced.
TEST(PasteReset, ReferencesBecomeConstantsAndADivisorOne)
{
    struct Case {
        std::unique_ptr<CZNTWordBlock> block;
        std::vector<qint32> after; // third fields of inputs 1.. once reset
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CZNTFuncCompare>(QPoint(), 1, nullptr), {0, 0}});
    cases.push_back({std::make_unique<CZNTFuncZoneCmp>(QPoint(), 1, nullptr), {0, 0, 0}});
    cases.push_back({std::make_unique<CZNTFuncSchmitt>(QPoint(), 1, nullptr), {0, 0, 0}});
    cases.push_back({std::make_unique<CZNTFuncUDCounter>(QPoint(), 1, nullptr), {0}});
    cases.push_back({std::make_unique<CZNTFuncSpeedDetect>(QPoint(), 1, nullptr), {0, 0}});
    cases.push_back({std::make_unique<CZNTFuncPWM>(QPoint(), 1, nullptr), {0}});
    cases.push_back({std::make_unique<CZNTFuncPID>(QPoint(), 1, nullptr), {0, 0}});
    cases.push_back({std::make_unique<CZNTFuncAnalogOutput>(QPoint(), 1, nullptr), {0}});
    // The second input is the divisor: {'B', 7, 21} becomes {0, 0, 1} there, but {0, 0, 0} on the
    // first input.
    cases.push_back({std::make_unique<CZNTFuncDivision>(QPoint(), 1, nullptr), {0, 1}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.block->IsA());
        const int count = c.block->mfC_GetInputs().mfi_GetInputCount();
        // The expected values are indexed by input number, so a differing count has to stop the
        // test before the loops run past their end.
        ASSERT_EQ(count, int(c.after.size()));
        for (int n = 1; n <= count; ++n)
            *c.block->mfs_GetInput(n) = {'B', 7, 21};
        c.block->mf_ResetInputRefs();
        for (int n = 1; n <= count; ++n)
            EXPECT_EQ(*c.block->mfs_GetInput(n), (_compareInput{0, 0, c.after[size_t(n - 1)]})) << "input " << n;
        // A constant stays what it is.
        *c.block->mfs_GetInput(1) = {0, 0, 42};
        // Source type 0 marks the input as a constant, so 42 survives the reset.
        c.block->mf_ResetInputRefs();
        EXPECT_EQ(c.block->mfs_GetInput(1)->mi_Value, 42);
    }
}

} // namespace
