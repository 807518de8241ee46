/*
 * Tests what simulator blocks have in common: creation by type code, cloning, reporting which
 * blocks their inputs depend on, marking used keys and reading word inputs, together with the
 * behavior of the signal block. The factory and dependency tests work on bare objects without an
 * Engine. The others add blocks to an Engine, load them and then look at the loaded blocks,
 * because those hold the values a scan works with. Block ids and device numbers are separate
 * things here, and several tests give them different values to tell them apart.
 */
#include "kinds/typecodes.h"
#include "sim/simcontrol.h"
#include "sim/simfactory.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace simtest;

namespace {
// Reads one word input the way a word-input block does.
class WordReader : public CSimCode {
public:
    // The clone has to be a WordReader again, since the test fetches block 9 back from the engine
    // under that type.
    CSimCode* mfC_GenClone() const override { return new WordReader; }
    // Passes the call on unchanged, so the test can see both the success result and the value
    // written.
    int read(const CCmpInput& input, int& value, int& extra) const { return GetInputActualValue(input, value, extra); }
};
} // namespace

TEST(SimObjects, FactoryMakesEveryKindOfThisPart)
{
    const std::pair<int, unsigned> kinds[] = {{TypeCode::Sig, TypeCode::Sim(TypeCode::Sig)},
        {TypeCode::FuncBool, TypeCode::Sim(TypeCode::FuncBool)}, {TypeCode::SetReset, TypeCode::Sim(TypeCode::SetReset)},
        {TypeCode::Delay, TypeCode::Sim(TypeCode::Delay)}, {TypeCode::OneShot, TypeCode::Sim(TypeCode::OneShot)},
        {TypeCode::Pulse, TypeCode::Sim(TypeCode::Pulse)}, {TypeCode::Alt, TypeCode::Sim(TypeCode::Alt)},
        {TypeCode::Flicker, TypeCode::Sim(TypeCode::Flicker)}, {TypeCode::And, TypeCode::Sim(TypeCode::And)},
        {TypeCode::Nand, TypeCode::Sim(TypeCode::Nand)}, {TypeCode::Or, TypeCode::Sim(TypeCode::Or)},
        {TypeCode::Nor, TypeCode::Sim(TypeCode::Nor)}, {TypeCode::XOr, TypeCode::Sim(TypeCode::XOr)},
        {TypeCode::Not, TypeCode::Sim(TypeCode::Not)}, {TypeCode::RetTimer, TypeCode::Sim(TypeCode::RetTimer)},
        {TypeCode::DelayAlt, TypeCode::Sim(TypeCode::DelayAlt)}, {TypeCode::DelayOneShot, TypeCode::Sim(TypeCode::DelayOneShot)},
        {TypeCode::RandomOneShot, TypeCode::Sim(TypeCode::RandomOneShot)}, {TypeCode::Shift, TypeCode::Sim(TypeCode::Shift)}};
    for (const auto& [type, code] : kinds) {
        std::unique_ptr<CSimCode> o(SimCreateObject(type));
        // Stops the test on a null pointer, because the lines below use the object.
        ASSERT_TRUE(o) << type;
        EXPECT_EQ(o->IsA(), code);
        std::unique_ptr<CSimCode> clone(o->mfC_GenClone());
        // Applied to a reference to a polymorphic object, typeid yields the class of the object
        // itself, so a clone of the wrong derived class is noticed.
        const CSimCode& copy = *clone;
        const CSimCode& original = *o;
        EXPECT_EQ(typeid(copy), typeid(original));
        // A clone of a new object has no identity yet: id 0, an empty output and order -1.
        EXPECT_EQ(clone->mi_ObjectId, 0);
        EXPECT_TRUE(clone->mC_Output.mb_IsEmpty());
        EXPECT_EQ(clone->mi_Order, -1);
        // The input count is one past the last index, so this and -1 test both ends of the range.
        // Each must answer -1, meaning no dependency.
        EXPECT_EQ(clone->mfi_GetDependId(clone->mfi_InputPins()), -1);
        EXPECT_EQ(clone->mfi_GetDependId(-1), -1);
    }
    // For these type codes the factory returns null, so a caller has to check the result before
    // using it.
    for (int type : {TypeCode::UserFunc, TypeCode::RegdUserFunc, TypeCode::GSMSMS, 999})
        EXPECT_EQ(SimCreateObject(type), nullptr) << type;
}

TEST(SimObjects, DependenciesFollowTheInputOrder)
{
    CSimSig sig;
    sig.mC_Source = CSimDevice('B', 3, 3);
    EXPECT_EQ(sig.mfi_InputPins(), 2);
    EXPECT_EQ(sig.mfi_GetDependId(0), 3);
    EXPECT_EQ(sig.mfi_GetDependId(1), -1);
    CSimFuncShift shift;
    // The device number is 1 but the block id is 11, and the dependency must report the id.
    shift.mC_Data = CSimDevice('B', 1, 11);
    shift.mC_ResetDev = CSimDevice('B', 4, 14);
    EXPECT_EQ(shift.mfi_GetDependId(0), 11);
    EXPECT_EQ(shift.mfi_GetDependId(3), 14);
    // The PID answers its bit inputs 2-4, then the set value and the process
    // value; ordering asks only the first four.
    CSimFuncPID pid;
    for (int i = 0; i < 3; ++i)
        pid.mC_Pin[i] = CSimDevice('B', unsigned(20 + i), 20 + i);
    pid.mC_SetValue.SetDevicePara(30, 'B', 30, 47);
    pid.mC_ProcessValue.SetDevicePara(31, 'B', 31, 47);
    EXPECT_EQ(pid.mfi_InputPins(), 4);
    // Indexes 0 to 2 give the pins 20 to 22. For 3 and 4 the formula gives 30 and 31, the ids of
    // the set value and the process value. Index 4 still answers although the pin count is 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pid.mfi_GetDependId(i), i < 3 ? 20 + i : 27 + i) << "input " << i;
    EXPECT_EQ(pid.mfi_GetDependId(5), -1);
    // Without a letter and a number the device counts as empty, even though it carries the id 7.
    CSimDevice device(0, 0, 7);
    EXPECT_TRUE(device.mb_IsEmpty());
}

TEST(SimObjects, MoveMarksKeyInputsAsUsed)
{
    Engine e;
    e.add<CSimFuncOR>(1, 1).mC_In[2] = CSimDevice('K', 3);
    e.add<CSimFuncDelay>(2, 2).mC_Reset = CSimDevice('K', 8);
    // The marks must be there after loading, before a scan has run. One key sits on a gate input
    // and the other on a reset input, so different kinds of pins are covered.
    e.load();
    EXPECT_TRUE(e.scan.mfb_IsKeyUsed(3));
    EXPECT_TRUE(e.scan.mfb_IsKeyUsed(8));
    EXPECT_FALSE(e.scan.mfb_IsKeyUsed(0));
}

TEST(SimObjects, WordInputsReadConstantsAnalogsAndBlockValues)
{
    Engine e;
    auto& d = e.add<CSimFuncDelay>(4, 4);
    d.mi_OnDelay = 25;
    auto& reader = e.add<WordReader>(9, 9);
    (void)reader;
    e.load();
    // A negative reading tests the sign: taken as an unsigned 16-bit word, -300 would come out as
    // 65236.
    e.scan.mf_SetAnalogX(2, -300);
    const auto& r = e.loadedAs<WordReader>(9);
    struct Case {
        int letter;
        unsigned number, value;
        int result, expected;
    } cases[] = {
        {0, 0, 77, 1, 77},      // constant
        {'I', 2, 0, 1, -300},   // analog input, sign-extended
        {'B', 4, 9, 1, 25},     // set on-delay of block 4
        {'B', 4, 43, 0, 0},     // a kind the delay does not offer
        {'B', 5, 9, 0, 0},      // no block 5 loaded
        {'R', 3, 0, 0, 0},      // not a word-input source
    };
    for (const Case& c : cases) {
        CCmpInput input;
        input.SetDevicePara(-1, c.letter, c.number, c.value);
        // Both variables start at -1, so a refused read must actively write 0 to the value instead
        // of leaving it untouched.
        int value = -1, extra = -1;
        EXPECT_EQ(r.read(input, value, extra), c.result) << c.letter << " " << c.value;
        EXPECT_EQ(value, c.expected);
    }
}

TEST(SimSignals, CopiesItsSourceAndWatchesTemperatureRanges)
{
    Engine e;
    e.add<CSimSig>(11001, 0).SetOutputDevice('O', 1);
    // The last template is the block just added, so this line and the next must come before
    // another block is added.
    e.templates.back()->mi_ObjectId = 11001;
    dynamic_cast<CSimSig&>(*e.templates.back()).mC_Source = CSimDevice('B', 2, 2);
    auto& pt = e.add<CSimSig>(10003, 0);
    pt.SetOutputDevice('I', 3);
    // Source and output are the same input I3, which lets the test check that the block does not
    // write its own bit.
    pt.mC_Source = CSimDevice('I', 3);
    pt.mb_PT100 = 1;
    e.start();
    // No block 2 exists in this program, so the bit keeps the value set here and the scan copies
    // it to O1.
    e.set('B', 2, 1);
    e.step();
    EXPECT_EQ(e.bit('O', 1), 1);
    // The limits -500 and 2000 are still within range, and one step beyond either sets M19. Going
    // from 2001 to -500 also shows that the alarm clears by itself.
    for (auto [value, alarm] : {std::pair{2000, 0}, {2001, 1}, {-500, 0}, {-501, 1}}) {
        e.loaded(10003)->mf_SetCurrentValue(0, value);
        e.set('I', 3, 0);
        e.step();
        EXPECT_EQ(e.bit('M', 19), alarm) << value;
        EXPECT_EQ(e.bit('I', 3), 0); // its own bit is never written
        EXPECT_EQ(e.loadedAs<CSimSig>(10003).mfi_GetCurAnalog(), value);
    }
}
