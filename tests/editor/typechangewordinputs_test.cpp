// A changed controller type (Options, controller type) resets the word
// inputs that name a block the program does not have.
#include "editorshell.h"

#include "blocks/analog/compare.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "model/compareinput.h"

namespace {

class TypeChangeWordInputs : public EditorShell {};

} // namespace

// On a change of controller type every word input naming a block that is
// not there is reset, in each kind of block that has word inputs.
TEST_F(TypeChangeWordInputs, EveryWordInputKindDropsAMissingSource)
{
    struct Row {
        const char* name;
        CZNTBlockItem* block;
        std::vector<_compareInput*> inputs;
    };
    auto* compare = addBlock<CZNTFuncCompare>({150, 150});
    auto* schmitt = addBlock<CZNTFuncSchmitt>({300, 150});
    auto* zone = addBlock<CZNTFuncZoneCmp>({450, 150});
    auto* counter = addBlock<CZNTFuncUDCounter>({600, 150});
    auto* speed = addBlock<CZNTFuncSpeedDetect>({150, 350});
    auto* pid = addBlock<CZNTFuncPID>({300, 350});
    auto* sum = addBlock<CZNTFuncAddition>({450, 350});
    std::vector<Row> rows{
        {"compare", compare, {compare->mfps_GetInputA(), compare->mfps_GetInputB()}},
        {"schmitt", schmitt, {schmitt->mfps_GetInputA(), schmitt->mfps_GetInputB(), schmitt->mfps_GetInputC()}},
        {"zone", zone, {zone->mfps_GetInputA(), zone->mfps_GetInputB(), zone->mfps_GetInputC()}},
        {"counter", counter, {counter->mfps_GetSetCount()}},
        {"speed", speed, {speed->mfps_GetInputA(), speed->mfps_GetInputB()}},
        {"pid", pid, {pid->mfps_GetInputA(), pid->mfps_GetInputB()}},
        {"addition", sum, {sum->mfps_GetInputA(), sum->mfps_GetInputB()}},
    };
    for (Row& row : rows)
        for (_compareInput* in : row.inputs) {
            in->mi_SourceType = 'B';
            in->mi_SourceNo = 150;
        }
    // A source that is there stays.
    auto* kept = addBlock<CZNTFuncCompare>({600, 350});
    kept->mfps_GetInputA()->mi_SourceType = 'B';
    kept->mfps_GetInputA()->mi_SourceNo = int(sum->mfui_GetDeviceNo());

    chooseControllerType(4, 6);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 4);
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(fbd()->mfpC_GetBlockItem(row.block->mfi_GetId()), row.block);
        for (size_t i = 0; i < row.inputs.size(); ++i)
            EXPECT_EQ(row.inputs[i]->mi_SourceType, 0) << "input " << i;
    }
    EXPECT_EQ(kept->mfps_GetInputA()->mi_SourceType, int('B'));
    EXPECT_EQ(kept->mfps_GetInputA()->mi_SourceNo, int(sum->mfui_GetDeviceNo()));
}

