// Each analog block's part of the program-file record, byte for byte, at
// the file versions the base part is gated on; and what loading restores.
#include "appstate/zntapp.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "model/register.h"
#include "platform/archive.h"
#include "common/recordbytes.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using kal::platform::Archive;

using namespace kal::test;

// Checks the program-file record of the analog blocks: what each kind appends to the base part,
// what loading brings back, and what comparing counts. A table row pairs two factories, one for a
// filled block and one for an empty block ready to load, with the bytes expected from each. One
// test runs the whole table through store, load and store again at three file versions; the others
// build their blocks directly and cover values that stay out of the record and differences that do
// or don't make two blocks unequal.
struct RecordCase {
    const char* name;
    std::function<std::unique_ptr<CZNTBlockItem>()> makeNew;    // working constructor, filled
    std::function<std::unique_ptr<CZNTBlockItem>()> makeLoaded; // loading constructor
    QByteArray defaults;                                         // own part of a new block
    // Own part of the block as makeNew fills it.
    QByteArray filled;
};

// Hides the kind behind the base pointer, so a single loop can serve every row; the default
// constructor is the one meant for loading.
template <class Block>
std::function<std::unique_ptr<CZNTBlockItem>()> loading()
{
    return [] { return std::make_unique<Block>(); };
}

// In the expected bytes an input takes three numbers, followed by the kind's own settings. The
// filled compare block reads 'B', 3, 35 for input A, 0, 0, -7 for input B, and 5 for the operator.
// Filled values differ from the defaults so that a setting lost in storing or loading shows up.
std::vector<RecordCase> cases()
{
    return {
        {"compare",
         [] {
             auto b = std::make_unique<CZNTFuncCompare>(QPoint(10, 20), 9, nullptr);
             *b->mfs_GetInputA() = {'B', 3, 35};
             *b->mfs_GetInputB() = {0, 0, -7};
             b->mf_SetOperator(5);
             return b;
         },
         loading<CZNTFuncCompare>(), words({0, 0, 0, 0, 0, 0, 2}), words({'B', 3, 35, 0, 0, -7, 5})},
        {"zone compare",
         [] {
             auto b = std::make_unique<CZNTFuncZoneCmp>(QPoint(10, 20), 9, nullptr);
             *b->mfps_GetInputA() = {'I', 2, 8};
             *b->mfps_GetInputC() = {0, 0, 300};
             // The option is the tenth number, after three inputs of three numbers each.
             b->mf_SetOption(1);
             return b;
         },
         loading<CZNTFuncZoneCmp>(), words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         words({'I', 2, 8, 0, 0, 0, 0, 0, 300, 1})},
        {"schmitt trigger",
         [] {
             // Input A is left alone, so its three zeros come first and show that B and C keep
             // their places. The Schmitt trigger has no option after its inputs: nine numbers, not
             // ten.
             auto b = std::make_unique<CZNTFuncSchmitt>(QPoint(10, 20), 9, nullptr);
             *b->mfps_GetInputB() = {'B', 4, 47};
             *b->mfps_GetInputC() = {0, 0, -1};
             return b;
         },
         loading<CZNTFuncSchmitt>(), words({0, 0, 0, 0, 0, 0, 0, 0, 0}), words({0, 0, 0, 'B', 4, 47, 0, 0, -1})},
        {"gain",
         [] {
             auto b = std::make_unique<CZNTFuncGain>(QPoint(10, 20), 9, nullptr);
             // The arguments are in the order of the record.
             b->mf_SetParams(3, -4, 10, 200, -50);
             // Set on purpose although the expected bytes have no 120: the analog value is a live
             // value and must stay out.
             b->mf_SetAnalogValue(120);
             return b;
         },
         loading<CZNTFuncGain>(), words({1, 1, 0, 32767, -32768}), words({3, -4, 10, 200, -50})},
        {"analog output",
         [] {
             auto b = std::make_unique<CZNTFuncAnalogOutput>(QPoint(10, 20), 9, nullptr);
             *b->mfps_GetInputA() = {'B', 5, 7};
             // 1234 is stored directly after the input's three numbers.
             b->mf_SetValue(1, 1234);
             b->mf_SetChannel(1);
             return b;
         },
         loading<CZNTFuncAnalogOutput>(), words({0, 0, 0, 0, 0, 0}), words({'B', 5, 7, 1234, 0, 1})},
        {"pid",
         [] {
             auto b = std::make_unique<CZNTFuncPID>(QPoint(10, 20), 9, nullptr);
             *b->mfs_GetInputA() = {0, 0, 500};
             *b->mfs_GetInputB() = {'I', 1, 8};
             // The fields are filled in the order of the record. The values 11 to 16, -17 and 18
             // are all different, so two swapped fields can't pass unnoticed. The lower limit
             // comes last, far from the upper one.
             ZNTPidParams p;
             p.mi_ControlResponse = 2;
             p.mi_Direction = 1;
             p.mi_ControlAfterAT = 0;
             p.mui_UpperLimit = 3000;
             p.mui_DerivativeTime = 11;
             p.mui_SamplingTime = 12;
             p.mui_ProportionalGain = 13;
             p.mui_NoiseFilter = 14;
             p.mui_IntegrationTime = 15;
             p.mui_DerivativeGain = 16;
             p.mi_AutoTuning = -17;
             p.mui_LowerLimit = 18;
             b->mf_SetParams(p);
             // Another live value: 900 does not appear in the expected bytes.
             b->mf_SetManipulatedValue(900);
             return b;
         },
         loading<CZNTFuncPID>(), words({0, 0, 0, 0, 0, 0, 1, 0, 2, 4000, 100, 50, 75, 50, 40, 50, 0, 0}),
         words({0, 0, 500, 'I', 1, 8, 2, 1, 0, 3000, 11, 12, 13, 14, 15, 16, -17, 18})},
        {"pulse-width modulation",
         [] {
             auto b = std::make_unique<CZNTFuncPWM>(QPoint(10, 20), 9, nullptr);
             *b->mfs_GetInputA() = {'B', 6, 33};
             b->mf_SetPeriod(250);
             // Only the period 250 is stored; the current period 3 is not.
             b->mf_SetCurrentPeriod(3);
             return b;
         },
         loading<CZNTFuncPWM>(), words({0, 0, 0, 10}), words({'B', 6, 33, 250})},
        {"speed detection",
         [] {
             auto b = std::make_unique<CZNTFuncSpeedDetect>(QPoint(10, 20), 9, nullptr);
             *b->mfs_GetInputA() = {0, 0, 900};
             *b->mfs_GetInputB() = {'B', 2, 21};
             b->mf_SetPeriod(7);
             return b;
         },
         loading<CZNTFuncSpeedDetect>(), words({0, 0, 0, 0, 0, 0, 100}), words({0, 0, 900, 'B', 2, 21, 7})},
        {"up/down counter",
         [] {
             auto b = std::make_unique<CZNTFuncUDCounter>(QPoint(10, 20), 9, nullptr);
             *b->mfs_GetSetCount() = {0, 0, -300};
             // The counter's own part is just its set count, so this 5 must not show up.
             b->mf_SetCurrentValues(5);
             return b;
         },
         loading<CZNTFuncUDCounter>(), words({0, 0, 0}), words({0, 0, -300})},
    };
}

class AnalogRecords : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterAnalogClasses();
    }
};

TEST_F(AnalogRecords, OwnPartFollowsTheBasePartAtEveryFileVersion)
{
    // The base part may differ between versions while the own part may not, so the same expected
    // bytes serve all three.
    for (int version : {101, 200, 350}) {
        FileVersion fileVersion(version);
        for (const RecordCase& c : cases()) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << version);
            const std::unique_ptr<CZNTBlockItem> block = c.makeNew();
            const std::unique_ptr<CZNTBlockItem> fresh = c.makeLoaded();
            const QByteArray bytes = store(*block);
            // Only the end is compared, because the base part stands before it and is not spelled
            // out here.
            EXPECT_TRUE(bytes.endsWith(c.filled));

            // The loading constructor starts from the defaults a new block stores.
            fresh->mf_SetId(block->mfi_GetId());
            const QByteArray freshBytes = store(*fresh);
            EXPECT_TRUE(freshBytes.endsWith(c.defaults));

            // A new object, so that loading starts from the constructor's state and not from the
            // block stored above.
            const std::unique_ptr<CZNTBlockItem> loaded = c.makeLoaded();
            load(*loaded, bytes);
            // Storing again gives the same bytes only if loading has taken over everything that
            // storing writes.
            EXPECT_EQ(store(*loaded), bytes);
            // The loading constructor is given no device number, so 9 can only come from the
            // record.
            EXPECT_EQ(loaded->mfui_GetDeviceNo(), 9u);
            EXPECT_EQ(loaded->mfC_GetIconName(), block->mfC_GetIconName());
            EXPECT_EQ(loaded->IsA(), block->IsA());
            EXPECT_TRUE(loaded->mfb_IsEqual(block.get(), 0));
        }
    }
}

TEST_F(AnalogRecords, LiveValuesAreNotStored)
{
    CZNTFuncGain gain(QPoint(10, 20), 9, nullptr);
    gain.mf_SetAnalogValue(120);
    CZNTFuncGain loadedGain;
    load(loadedGain, store(gain));
    EXPECT_EQ(loadedGain.mfi_GetAnalogValue(), 0);

    CZNTFuncPID pid(QPoint(10, 20), 9, nullptr);
    pid.mf_SetManipulatedValue(900);
    pid.mf_SetErrorCode(3);
    CZNTFuncPID loadedPid;
    load(loadedPid, store(pid));
    // Starting at -1 proves that the zeros below were really written by the call and are not
    // leftovers.
    int mv = -1, error = -1;
    loadedPid.mf_GetCurrentValues(mv, error);
    EXPECT_EQ(mv, 0);
    EXPECT_EQ(error, 0);
}

TEST_F(AnalogRecords, ComparingLooksAtTheParametersEachKindNames)
{
    // The compare block counts its operator; the PID leaves its twelve
    // parameters out; the gain counts its five.
    CZNTFuncCompare a(QPoint(10, 20), 3, nullptr), b(QPoint(10, 20), 3, nullptr);
    // A new compare block has operator 2, so 0 makes this the only difference between the two.
    b.mf_SetOperator(0);
    EXPECT_FALSE(a.mfb_IsEqual(&b, 0));
    // Copying takes the operator along, which makes the blocks equal again.
    b.mf_Copy(&a);
    EXPECT_TRUE(a.mfb_IsEqual(&b, 0));

    CZNTFuncPID p(QPoint(10, 20), 3, nullptr), q(QPoint(10, 20), 3, nullptr);
    ZNTPidParams changed;
    changed.mui_SamplingTime = 1;
    q.mf_SetParams(changed);
    EXPECT_TRUE(p.mfb_IsEqual(&q, 0));
    // The inputs do count, unlike the parameters: one changed value is enough to make the PIDs
    // differ.
    q.mfs_GetInputA()->mi_Value = 5;
    EXPECT_FALSE(p.mfb_IsEqual(&q, 0));

    CZNTFuncGain g(QPoint(10, 20), 3, nullptr), h(QPoint(10, 20), 3, nullptr);
    // The defaults with only the last number off by one, -32767 for -32768.
    h.mf_SetParams(1, 1, 0, 32767, -32767);
    EXPECT_FALSE(g.mfb_IsEqual(&h, 0));
    // A block of another kind is unequal, and asking is allowed.
    EXPECT_FALSE(g.mfb_IsEqual(&a, 0));
}

} // namespace
