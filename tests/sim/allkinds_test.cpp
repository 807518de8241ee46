// Every block kind in one program: the scan, stop and start, presets, online
// changes and monitor records. Meant to run under the sanitizers as well.
#include "kinds/monitorkinds.h"
#include "kinds/typecodes.h"
#include "sim/scan.h"
#include "sim/simarith.h"
#include "sim/simblockkinds.h"
#include "sim/simmonitorvalues.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simfactory.h"
#include "sim/simport.h"
#include "sim/simtimeswitch.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace simtest;
using namespace kal::sim;

namespace {
// The order matters: everyKind numbers its blocks along this list and configure wires each
// configured block to the number before it, so moving an entry changes what its neighbours read.
// With 39 entries, one copy stays within the 64 blocks of the first series, while two would make
// 78.
const int kAllTypes[] = {TypeCode::Sig, TypeCode::FuncBool, TypeCode::SetReset, TypeCode::Delay, TypeCode::OneShot,
    TypeCode::Pulse, TypeCode::Alt, TypeCode::Flicker, TypeCode::Counter, TypeCode::Compare, TypeCode::RTC, TypeCode::Gain,
    TypeCode::Schmitt, TypeCode::ZoneCmp, TypeCode::Display, TypeCode::And, TypeCode::Nand, TypeCode::Or, TypeCode::Nor,
    TypeCode::XOr, TypeCode::Not, TypeCode::RetTimer, TypeCode::UDCounter, TypeCode::DelayAlt, TypeCode::DelayOneShot,
    TypeCode::RandomOneShot, TypeCode::SpeedDetect, TypeCode::PWM, TypeCode::Addition, TypeCode::Subtraction,
    TypeCode::Multiplication, TypeCode::Division, TypeCode::Shift, TypeCode::Calculation, TypeCode::PID, TypeCode::AnalogOutput,
    TypeCode::SMR, TypeCode::CallDetect, TypeCode::ControlDisplay};

// Makes a word operand. Only for letter 'B' does the number also go in as the first argument, the
// block the word is taken from; other letters pass -1. With letter 0 the value is the operand
// itself: word(0, 0, -7) is the dividend -7 in the monitor test, the cast to unsigned keeping its
// bits.
CCmpInput word(int letter, int number, int value)
{
    CCmpInput input;
    input.SetDevicePara(letter == 'B' ? number : -1, letter, static_cast<unsigned>(number), static_cast<unsigned>(value));
    return input;
}

// Wires the kinds of this file to each other, to missing blocks and to
// themselves, with parameters at their limits.
void configure(CSimCode& o, int id)
{
    // Block 1 gets number 0 here, which no block has, so the first of the list is the one wired to
    // a missing block.
    const CSimDevice prev('B', static_cast<unsigned>(id - 1), id - 1);
    const CCmpInput fromPrev = word('B', id - 1, id % 52);
    const CCmpInput self = word('B', id, 43);
    // The first cast that fits decides, so a class derived from another one tested here has to
    // stand before its base. Kinds that fit none keep the parameters the factory gave them.
    if (auto* c = dynamic_cast<CSimFuncCounter*>(&o)) {
        c->mC_Count = prev;
        // The largest count 16 unsigned bits hold. The scan test writes current values up to 32767
        // and runs about 300 turns, so the count stays below it and the output must stay 0.
        c->mus_SetCount = 65535;
    } else if (auto* u = dynamic_cast<CSimFuncUDCounter*>(&o)) {
        u->mC_Up = prev;
        u->mC_Down = CSimDevice('I', 2);
        u->mC_SetCount = fromPrev;
    } else if (auto* cmp = dynamic_cast<CSimFuncCompare*>(&o)) {
        cmp->mC_A = fromPrev;
        cmp->mC_B = word('I', 21, 8);
        cmp->mi_Operator = 77;
    } else if (auto* c3 = dynamic_cast<CSimFuncCmp3*>(&o)) {
        c3->mC_A = fromPrev;
        c3->mC_B = word(0, 0, -5);
        c3->mC_C = word('I', 99, 8); // beyond the analog image
    } else if (auto* g = dynamic_cast<CSimFuncGain*>(&o)) {
        g->mC_Analog = CSimDevice(kLetterAnalog, 500, -1);
        // The ratio -32768 / -1 is 32768, one more than a signed 16-bit value holds. With the
        // limits below spanning the whole 16-bit range, the scan test can check that the result
        // still lies within them.
        g->mi_Numerator = -32768;
        g->mi_Denominator = -1;
        g->mi_Upper = 32767;
        g->mi_Lower = -32768;
    } else if (auto* s = dynamic_cast<CSimFuncSpeedDetect*>(&o)) {
        s->mC_Pulse = prev;
        s->mC_Upper = fromPrev;
        s->mC_Lower = word(0, 0, 0);
        s->mi_Period = 0;
    } else if (auto* p = dynamic_cast<CSimFuncPulseWidMod*>(&o)) {
        p->mC_Duty = fromPrev;
        p->mi_Period = 0;
    } else if (auto* pid = dynamic_cast<CSimFuncPID*>(&o)) {
        pid->mC_SetValue = fromPrev;
    } else if (auto* a = dynamic_cast<CSimFuncAnalogOutput*>(&o)) {
        a->mC_Value = fromPrev;
        a->mC_Mode = prev;
    } else if (auto* ar = dynamic_cast<CSimFuncArith2*>(&o)) {
        ar->mC_A = fromPrev;
        // The smallest int, -2147483648, has no positive counterpart: even 0 - B would be
        // 2147483648, one beyond int.
        ar->mC_B = word(0, 0, static_cast<int>(0x80000000u));
    } else if (auto* f = dynamic_cast<CSimFuncCalculation*>(&o)) {
        // Formulas are in postfix order. The 200 operands pile up first, and the 300 operators
        // after them are more than those operands can feed, so both a deep and an emptied stack
        // are met.
        f->mC_Formula = QByteArray("AB/CD%*_P+-?") + QByteArray(200, 'A') + QByteArray(300, '*');
        f->mC_In[0] = fromPrev;
        // The formula reads its own block as its second operand, a loop of one block.
        f->mC_In[1] = self;
    } else if (auto* d = dynamic_cast<CSimFuncDisplay*>(&o)) {
        // Columns count from 1 and a line has 12, so 0 lies before the first and 12 is the last.
        // The remainders of the id mix these edges with the other settings, and the 63 characters
        // of text are longer than a line.
        d->mi_X = id % 3 == 0 ? 0 : 12;
        d->mi_Y = id % 2 == 0 ? 4 : 0;
        d->mi_Length = id % 4 == 0 ? 0 : 1;
        d->mi_TextMode = id % 3;
        d->mi_Speed = id % 5;
        d->mC_Text = QByteArray(63, 'T');
        d->mi_BarGraph = id % 2;
        d->mi_LG = 40;
        d->mi_GMax = 1;
        d->mi_GMin = 0;
        if (id % 5 == 0)
            d->mC_Word = fromPrev;
    } else if (auto* r = dynamic_cast<CSimFuncRTC*>(&o)) {
        CSimclkRowInfo row;
        row.mi_Kind = 2; // both a dated and a weekly row
        row.mi_Weekday[0] = 1;
        row.mi_Week[4] = 1;
        r->mC_Rows.assign(3, row);
    } else if (auto* m = dynamic_cast<CSimFuncSMR*>(&o)) {
        m->mC_Clear = prev;
    }
}

// Returns up to `copies` blocks of each type, owned by the caller, with ids running on from 1
// across the copies.
std::vector<std::unique_ptr<CSimCode>> everyKind(int copies)
{
    std::vector<std::unique_ptr<CSimCode>> objects;
    int id = 1;
    for (int c = 0; c < copies; ++c)
        for (int type : kAllTypes) {
            std::unique_ptr<CSimCode> o(SimCreateObject(type));
            // A type the factory does not make uses up no id, so the ids stay without gaps and the
            // block before is there for all but the first.
            if (!o)
                continue;
            o->mi_ObjectId = id;
            // The output number equals the id; configure relies on this when it names the previous
            // block as 'B' with id - 1.
            o->SetOutputDevice('B', static_cast<unsigned>(id));
            configure(*o, id);
            objects.push_back(std::move(o));
            ++id;
        }
    return objects;
}
} // namespace

TEST(SimAllKinds, FactoryMakesTheCountingAnalogArithmeticDisplayAndClockKinds)
{
    // Calculation is the one kind here expected to report another type's code, that of Alt.
    const std::pair<int, unsigned> kinds[] = {{TypeCode::Counter, TypeCode::Sim(TypeCode::Counter)},
        {TypeCode::Compare, TypeCode::Sim(TypeCode::Compare)}, {TypeCode::RTC, TypeCode::Sim(TypeCode::RTC)},
        {TypeCode::Gain, TypeCode::Sim(TypeCode::Gain)}, {TypeCode::Schmitt, TypeCode::Sim(TypeCode::Schmitt)},
        {TypeCode::ZoneCmp, TypeCode::Sim(TypeCode::ZoneCmp)}, {TypeCode::Display, TypeCode::Sim(TypeCode::Display)},
        {TypeCode::UDCounter, TypeCode::Sim(TypeCode::UDCounter)}, {TypeCode::SpeedDetect, TypeCode::Sim(TypeCode::SpeedDetect)},
        {TypeCode::PWM, TypeCode::Sim(TypeCode::PWM)}, {TypeCode::Addition, TypeCode::Sim(TypeCode::Addition)},
        {TypeCode::Subtraction, TypeCode::Sim(TypeCode::Subtraction)},
        {TypeCode::Multiplication, TypeCode::Sim(TypeCode::Multiplication)},
        {TypeCode::Division, TypeCode::Sim(TypeCode::Division)}, {TypeCode::Calculation, TypeCode::Sim(TypeCode::Alt)},
        {TypeCode::PID, TypeCode::Sim(TypeCode::PID)}, {TypeCode::AnalogOutput, TypeCode::Sim(TypeCode::AnalogOutput)},
        {TypeCode::SMR, TypeCode::Sim(TypeCode::SMR)}, {TypeCode::CallDetect, TypeCode::Sim(TypeCode::CallDetect)},
        {TypeCode::ControlDisplay, TypeCode::Sim(TypeCode::ControlDisplay)}};
    for (const auto& [type, code] : kinds) {
        std::unique_ptr<CSimCode> o(SimCreateObject(type));
        ASSERT_TRUE(o) << type;
        EXPECT_EQ(o->IsA(), code) << type;
        std::unique_ptr<CSimCode> clone(o->mfC_GenClone());
        const CSimCode& copy = *clone;
        const CSimCode& original = *o;
        // On a reference to a polymorphic object typeid gives the class of the object itself, so a
        // clone made as a mere base class would fail.
        EXPECT_EQ(typeid(copy), typeid(original));
        // Pins count from 0, so the number of pins is the first index past the last one, and it
        // must name no block.
        EXPECT_EQ(clone->mfi_GetDependId(clone->mfi_InputPins()), -1);
    }
}

TEST(SimAllKinds, ScansAProgramOfEveryKindOnBothSeries)
{
    for (int type : {1, 6}) {
        SCOPED_TRACE(type);
        Engine e(type);
        // Five copies are up to 195 blocks, for the second series only.
        for (auto& o : everyKind(type > 2 ? 5 : 1))
            e.templates.push_back(std::move(o));
        e.start();
        for (int i = 0; i < 300; ++i) {
            // Four inputs against a pattern of three: within 12 turns each input is written three
            // times, once on and twice off.
            e.set('I', 1 + static_cast<unsigned>(i % 4), i % 3 == 0);
            e.set('N', 4, i % 50 == 0);
            // The product outgrows 16 bits and wraps: turn 33 gives 32901, stored as -32635, so
            // the inputs take values of both signs.
            e.scan.mf_SetAnalogX(static_cast<unsigned>(i % 22), static_cast<std::int16_t>(i * 997));
            e.step(i % 7 == 0 ? 60000 : 37);
            if (i % 100 == 50) { // stop and start again
                // The step between the two writes gives the scan a turn with the request off;
                // without it the 1 would replace the 0 unseen.
                e.scan.mb_RunReq = 0;
                e.step();
                e.scan.mb_RunReq = 1;
                e.step();
            }
            // Turn 25 writes 32767 under number 25, turn 50 writes -32768 under 50, and turn 75
            // wraps round to number 23.
            if (i % 25 == 0)
                for (auto& [id, object] : e.scan.m_ThreadSimCode)
                    object->mf_SetCurrentValue(i % 52, i % 2 ? 32767 : -32768);
        }
        // The hostile parameters stop nothing: every block is loaded and still
        // runs, outputs stay bits, and every word value stays in its range.
        EXPECT_EQ(e.scan.mb_Running.load(), 1);
        // The program is keyed by id, so equal sizes also show that no two blocks shared one.
        EXPECT_EQ(e.scan.m_SimCode.size(), e.templates.size());
        for (auto& [id, object] : e.scan.m_SimCode) {
            SCOPED_TRACE(id);
            const int out = e.bit('B', static_cast<unsigned>(id));
            EXPECT_TRUE(out == 0 || out == 1) << out;
            if (dynamic_cast<const CSimFuncCounter*>(&*object)) {
                EXPECT_EQ(out, 0); // 65535 counts are never reached here
            }
            int values[14] = {};
            if (auto* g = dynamic_cast<const CSimFuncGain*>(&*object)) {
                ASSERT_TRUE(SimFillBlockMonitorValues(*object, 11, values));
                EXPECT_GE(values[0], -32768);
                EXPECT_LE(values[0], 32767);
                EXPECT_EQ(values[0], g->mfi_GetCurValue());
            }
            // Asks each block for the records of other kinds too and ignores the answers: what
            // counts is that no fill writes past the 14 values, which a sanitizer would report.
            for (int kind = 0; kind <= 40; ++kind)
                SimFillBlockMonitorValues(*object, kind, values);
        }
    }
}

TEST(SimAllKinds, MonitorRecordsOfTheseKinds)
{
    // Short cycles and pauses, set before the engine is opened, keep the waits below brief.
    SimEngine().mi_MinCycleMs = 2;
    SimEngine().mi_IdlePauseMs = 2;
    int slot = -1;
    ASSERT_EQ(SimOpen(slot), 1);

    auto* counter = new CSimFuncCounter;
    counter->mi_ObjectId = 1;
    counter->SetOutputDevice('B', 1);
    counter->mus_SetCount = 9;
    auto* division = new CSimFuncDivision;
    division->mi_ObjectId = 2;
    division->SetOutputDevice('B', 2);
    division->mC_A = word(0, 0, -7);
    division->mC_B = word(0, 0, 2);
    auto* formula = new CSimFuncCalculation;
    formula->mi_ObjectId = 3;
    formula->SetOutputDevice('B', 3);
    // With the inputs 1 to 4 this is (1 + 2) * (3 + 4) = 21, the last of the five values checked
    // below.
    formula->mC_Formula = "AB+CD+*";
    for (int i = 0; i < 4; ++i)
        formula->mC_In[i] = word(0, 0, i + 1);
    auto* display = new CSimFuncDisplay;
    display->mi_ObjectId = 4;
    display->SetOutputDevice('B', 4);
    display->mC_Text = "HI";
    display->mi_X = 3;
    display->mi_Y = 2;
    display->mi_Length = 12;
    std::vector<CSimCode*> objects = {counter, division, formula, display};
    CSimCodeHeader header;
    header.mi_ControllerType = 6;
    CSimCodeMap map;
    for (CSimCode* o : objects)
        map[o->mi_ObjectId] = o;
    // The blocks are deleted right after loading while the program runs on, so the loaded program
    // must not hold on to these pointers.
    ASSERT_EQ(SimLoadProgram(slot, header, map), 0);
    for (CSimCode* o : objects)
        delete o;
    ASSERT_EQ(SimSetRunStop(slot, 1), 0);
    // The run state becomes 1 once the scan has started the run.
    QByteArray reply;
    int running = 0;
    // Without any references the call serves only to ask for the run state. The limit of 1000
    // turns makes a run that never starts fail rather than hang.
    for (int turn = 0; turn < 1000 && running != 1; ++turn)
        ASSERT_EQ(SimExecuteMonitor(slot, nullptr, 0, reply, running), 0);
    ASSERT_EQ(running, 1);
    // Sets the counter's count to 4, below its set count of 9; both come back in its record.
    ASSERT_EQ(SimChangeCurrentValue(slot, 1, 6, 4), 0);
    QByteArray lcd;
    ASSERT_EQ(SimReadLCDbuffer(slot, lcd), 0); // a turn: at least one scan has run
    ASSERT_EQ(SimReadLCDbuffer(slot, lcd), 0);
    ASSERT_EQ(lcd.size(), 72);
    // The second line starts at byte 12, and column 3 is two places further, so HI stands at bytes
    // 14 and 15 with blanks around it.
    EXPECT_EQ(lcd.mid(12, 12), QByteArray("  HI        "));

    // Each entry gives the block's id, the record kind, and the letter and number of its output.
    // The kind must suit the block, and the values come back in this order.
    const SimMonitorRef refs[] = {{1, 9, 'B', 1}, {2, 29, 'B', 2}, {3, 30, 'B', 3}, {4, 13, 'B', 4}};
    SimMonitorValues values[4];
    ASSERT_EQ(SimExecuteMonitor(slot, refs, 4, reply, running, values), 0);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(values[0].values[0], 9);
    EXPECT_EQ(values[0].values[1], 4);
    EXPECT_EQ(values[1].values[MonitorKind::DivisionValue::A], -7);
    EXPECT_EQ(values[1].values[MonitorKind::DivisionValue::B], 2);
    // Division rounds toward zero: -7 / 2 is -3, not -4, and the remainder takes the dividend's
    // sign, as -3 * 2 - 1 = -7.
    EXPECT_EQ(values[1].values[MonitorKind::DivisionValue::Quotient], -3);
    EXPECT_EQ(values[1].values[MonitorKind::DivisionValue::Remainder], -1);
    EXPECT_EQ((std::vector<int>(values[2].values, values[2].values + 5)), (std::vector<int>{1, 2, 3, 4, 21}));
    EXPECT_EQ(values[3].status, 1);
    EXPECT_EQ(values[3].values[9], 3);  // X
    EXPECT_EQ(values[3].values[10], 2); // Y
    EXPECT_EQ(values[3].values[12], 2); // text length
    // The reply is four bytes longer than its records together.
    int size = 4;
    for (const SimMonitorRef& r : refs)
        size += MonitorKind::ReplyBytes(r.kind, true);
    EXPECT_EQ(reply.size(), size);

    SimClose(slot);
    DestroySim();
}
