// The simulated controller's objects: the type code and inputs of every
// kind, what a fresh object and a clone hold, and the small value classes.
#include "sim/simblockkinds.h"
#include "sim/simcode.h"
#include "sim/simfactory.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SimObjectKinds, EveryKindAnswersItsCodeAndInputsAndStartsUnwired)
{
    SimRegisterLogicAndTimerKinds();
    SimRegisterControlAndDisplayKinds();
    struct Row {
        int blockType;
        unsigned code;
        int inputs;
    };
    const Row rows[] = {
        {301, 11301, 2}, {302, 11302, 4}, {303, 11303, 2}, {304, 11304, 2}, {305, 11305, 2}, {306, 11306, 1},
        {307, 11307, 2}, {308, 11308, 1}, {309, 11309, 2}, {310, 11310, 3}, {311, 11311, 0}, {312, 11312, 2},
        {313, 11313, 4}, {314, 11314, 4}, {315, 11315, 2}, {316, 11316, 4}, {317, 11317, 4}, {318, 11318, 4},
        {319, 11319, 4}, {320, 11320, 2}, {321, 11321, 1}, {322, 11322, 2}, {323, 11323, 5}, {326, 11326, 2},
        {327, 11327, 2}, {328, 11328, 2}, {329, 11329, 5}, {330, 11330, 2}, {331, 11331, 3}, {332, 11332, 3},
        {333, 11333, 3}, {334, 11334, 3}, {335, 11335, 4}, {336, 11307, 5}, {338, 11338, 4}, {339, 11339, 4},
        {340, 11340, 2}, {341, 11341, 2}, {907, 11907, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.blockType);
        std::unique_ptr<CSimCode> object(SimCreateObject(r.blockType));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->IsA(), r.code);
        EXPECT_EQ(object->mfi_InputPins(), r.inputs);
        // Nothing feeds a fresh object; indices beyond its inputs give -1 too.
        // The Boolean block's four devices start all zero: source 0 names no
        // object, and code generation gives every pin its own device.
        const int unwired = r.blockType == 302 ? 0 : -1;
        for (int i = -1; i <= r.inputs + 1; ++i)
            EXPECT_EQ(object->mfi_GetDependId(i), i >= 0 && i < r.inputs ? unwired : -1) << "input " << i;
        EXPECT_EQ(object->mi_ObjectId, 0);
        EXPECT_EQ(object->mi_Order, -1);
        EXPECT_EQ(object->mi_Search, 0);
        EXPECT_EQ(object->mi_Terminal, 0);
        EXPECT_EQ(object->mpC_Block, nullptr);
        EXPECT_EQ(object->mfpC_GetScan(), nullptr);
        EXPECT_TRUE(object->mC_Output.mb_IsEmpty());
        EXPECT_EQ(object->mC_Output.mi_SourceId, -1);

        // A clone is a fresh object of the same class until Move fills it.
        object->mi_ObjectId = 42;
        object->SetOutputDevice('B', 42);
        object->mi_Order = 3;
        std::unique_ptr<CSimCode> clone(object->mfC_GenClone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->IsA(), r.code);
        const CSimCode& copy = *clone;
        const CSimCode& original = *object;
        EXPECT_EQ(typeid(copy), typeid(original));
        EXPECT_EQ(clone->mi_ObjectId, 0);
        EXPECT_EQ(clone->mi_Order, -1);
        EXPECT_TRUE(clone->mC_Output.mb_IsEmpty());
        clone->Move(*object);
        EXPECT_EQ(clone->mi_ObjectId, 42);
        EXPECT_EQ(clone->mC_Output.mui_Letter, unsigned('B'));
        EXPECT_EQ(clone->mC_Output.mui_Number, 42u);
        EXPECT_EQ(clone->mC_Output.mi_SourceId, -1);
    }
    // No kind for user functions or the SMS block.
    for (int type : {324, 325, 337})
        EXPECT_EQ(SimCreateObject(type), nullptr) << type;

    CSimCode base;
    EXPECT_EQ(base.IsA(), 11300u);
    EXPECT_EQ(base.mfi_InputPins(), 0);
    EXPECT_EQ(base.mfi_GetDependId(0), -1);
}
