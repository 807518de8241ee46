// What a pasted block forgets of a word input whose source stayed behind:
// the input of the pin, and only that one; a divisor falls back to 1.
#include "editorshell.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/display/display.h"
#include "model/compareinput.h"

#include <functional>

namespace {

// Runs a table of block types and pins through CFBDView::mf_ClearWordInputSource, called directly
// without a paste. Each row makes a new block, fills every word input record it has with the same
// values, clears one pin, and then compares all the records, so a change to a neighbouring record
// fails as well.
class PastedWordInputs : public EditorShell {};

TEST_F(PastedWordInputs, EachPinForgetsItsOwnInput)
{
    // All three fields are nonzero and the value is neither 0 nor 1, so a cleared record always
    // differs from an untouched one.
    const _compareInput full{'B', 7, 3};
    struct Case {
        std::function<CZNTBlockItem*()> make;
        int pin;
        // Records count from 1 and need not match the pin: pin 3 of the speed detector belongs to
        // record 1. As no record has number 0, such a row expects every record to stay as filled.
        int record; // 0: none
        int value;
    };
    const std::vector<Case> cases = {
        {[this] { return addBlock<CZNTFuncCompare>({100, 150}); }, 1, 1, 0},
        {[this] { return addBlock<CZNTFuncCompare>({100, 150}); }, 2, 2, 0},
        {[this] { return addBlock<CZNTFuncCompare>({100, 150}); }, 0, 0, 0},
        {[this] { return addBlock<CZNTFuncSchmitt>({100, 150}); }, 3, 3, 0},
        {[this] { return addBlock<CZNTFuncZoneCmp>({100, 150}); }, 3, 3, 0},
        {[this] { return addBlock<CZNTFuncDisplay>({100, 150}); }, 2, 1, 0},
        {[this] { return addBlock<CZNTFuncUDCounter>({100, 150}); }, 2, 1, 0},
        {[this] { return addBlock<CZNTFuncSpeedDetect>({100, 150}); }, 3, 1, 0},
        {[this] { return addBlock<CZNTFuncSpeedDetect>({100, 150}); }, 4, 2, 0},
        {[this] { return addBlock<CZNTFuncSpeedDetect>({100, 150}); }, 1, 0, 0},
        {[this] { return addBlock<CZNTFuncPWM>({100, 150}); }, 2, 1, 0},
        {[this] { return addBlock<CZNTFuncSubtraction>({100, 150}); }, 2, 2, 0},
        {[this] { return addBlock<CZNTFuncMultiplication>({100, 150}); }, 1, 1, 0},
        {[this] { return addBlock<CZNTFuncDivision>({100, 150}); }, 1, 1, 0},
        {[this] { return addBlock<CZNTFuncDivision>({100, 150}); }, 2, 2, 1},
        {[this] { return addBlock<CZNTFuncCalculation>({100, 150}); }, 4, 4, 0},
        {[this] { return addBlock<CZNTFuncPID>({100, 150}); }, 3, 1, 0},
        {[this] { return addBlock<CZNTFuncPID>({100, 150}); }, 4, 2, 0},
        {[this] { return addBlock<CZNTFuncPID>({100, 150}); }, 2, 0, 0},
        {[this] { return addBlock<CZNTFuncAnalogOutput>({100, 150}); }, 1, 1, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        CZNTBlockItem* b = c.make();
        // A block with fewer than four records returns null for the others, which are skipped.
        for (int n = 1; n <= 4; ++n)
            if (_compareInput* r = b->mfps_GetWordInputRecord(n))
                *r = full;
        CFBDView::mf_ClearWordInputSource(b, c.pin);
        for (int n = 1; n <= 4; ++n)
            if (_compareInput* r = b->mfps_GetWordInputRecord(n)) {
                // For the division row with pin 2, record 1 must still be {'B', 7, 3} while record
                // 2 becomes {0, 0, 1}.
                const _compareInput want = n == c.record ? _compareInput{0, 0, c.value} : full;
                EXPECT_EQ(*r, want) << "row " << row << " record " << n;
            }
        // Rows count from 0 in the failure text, so row 14 is that division case.
        ++row;
    }
}

} // namespace
