// The simulated controller's run control, the values its monitor answer gives
// for each kind of record (with and without a loaded object), online changes,
// and clearing the controller.
#include "kinds/monitorkinds.h"
#include "sim/scan.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simport.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace {

using kal::sim::SimMonitorRef;
using kal::sim::SimMonitorValues;
using kal::sim::SimPLCDev;

// Waits for a condition the scan thread brings about; false after 5 s.
bool SimPortEventually(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 5000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// One attached slot for a test; detaches and ends the simulator after it.
struct SimPortSession {
    int slot = -1;
    SimPortSession() { EXPECT_EQ(SimOpen(slot), 1); }
    ~SimPortSession()
    {
        SimClose(slot);
        DestroySim();
    }
    std::int16_t word(unsigned letter, unsigned number)
    {
        std::int16_t value = 0;
        SimWithTurn(slot, [&](CScan& scan) { value = scan.mfs_GetWordImage(letter, number); });
        return value;
    }
};

struct SimPortProgram {
    CSimCodeHeader header;
    std::vector<std::unique_ptr<CSimCode>> objects;
    CSimCodeMap map;
    template <class T> T& add(int id, unsigned letter, unsigned number)
    {
        auto object = std::make_unique<T>();
        object->mi_ObjectId = id;
        object->SetOutputDevice(letter, number);
        T& ref = *object;
        map[id] = object.get();
        objects.push_back(std::move(object));
        return ref;
    }
};

} // namespace

TEST(SimulatorPort, RunControlMonitorAndInitiate)
{
    SimPortSession session;
    SimPortProgram program;
    program.header.mi_ControllerType = 6;
    program.header.mC_Stamp = {1, 2, 3, 4, 5, 6};
    program.header.mC_Name = "RUN";
    auto& delay = program.add<CSimFuncDelay>(2, 'B', 2);
    delay.mi_OnDelay = 12;
    delay.mi_OffDelay = 34;
    program.add<CSimFuncCounter>(3, 'B', 3).mus_SetCount = 40000;
    auto& div = program.add<CSimFuncDivision>(4, 'B', 4);
    div.mC_A.SetDevicePara(-1, 0, 0, 17);
    div.mC_B.SetDevicePara(-1, 0, 0, 5);
    auto& formula = program.add<CSimFuncCalculation>(5, 'B', 5);
    formula.mC_In[0].SetDevicePara(-1, 0, 0, 3);
    formula.mC_In[1].SetDevicePara(-1, 0, 0, 4);
    formula.mC_In[2].SetDevicePara(-1, 0, 0, 5);
    formula.mC_In[3].SetDevicePara(-1, 0, 0, 6);
    formula.mC_Formula = "AB+";
    program.add<CSimFuncRTC>(6, 'B', 6);
    program.add<CSimFuncPID>(7, 'B', 7);
    auto& sig = program.add<CSimSig>(8, 'O', 1);
    sig.mC_Source = CSimDevice('I', 0);
    ASSERT_EQ(SimLoadProgram(session.slot, program.header, program.map), 0);

    ASSERT_EQ(SimSetRunStop(session.slot, 1), 0);
    int run = 0;
    SimGetRunStop(session.slot, run);
    EXPECT_NE(run, 0);
    EXPECT_TRUE(SimPortEventually([&] { return session.word('R', 8) == 3; }));
    const std::uint8_t on = 1;
    const SimPLCDev i0{'I', 0};
    SimSetBitDevices(session.slot, &i0, &on, 1);
    EXPECT_TRUE(SimPortEventually([&] {
        std::uint8_t bit = 0;
        const SimPLCDev o1{'O', 1};
        SimGetBitDevices(session.slot, &o1, &bit, 1);
        return bit == 1;
    }));

    const SimMonitorRef refs[] = {
        {2, 6, 'B', 2},  {3, 9, 'B', 3},  {4, 29, 'B', 4}, {5, 30, 'B', 5}, {6, 5, 'B', 6},
        {7, 38, 'B', 7}, {8, 0, 'O', 1},  {60, 12, 'I', 3}, {61, 5, 'B', 61}, {62, 0, 'I', 0},
        {2, 41, 'B', 2},
    };
    const int count = int(std::size(refs));
    SimWithTurn(session.slot, [](CScan& scan) { scan.mf_SetAnalogX(3, -9); });
    SimMonitorValues values[std::size(refs)];
    QByteArray reply;
    int runState = -1;
    ASSERT_EQ(SimExecuteMonitor(session.slot, refs, count, reply, runState, values), 0);
    EXPECT_EQ(runState, 1);
    std::uint16_t clock[6] = {};
    SimGetRTC(session.slot, clock);
    // Delay: set on/off delays, current values.
    EXPECT_EQ(values[0].values[0], 12);
    EXPECT_EQ(values[0].values[1], 34);
    // Counter: the set count zero-extended from 16 bits.
    EXPECT_EQ(values[1].values[0], 40000);
    // Division: A, B, quotient and remainder.
    EXPECT_EQ(values[2].values[MonitorKind::DivisionValue::A], 17);
    EXPECT_EQ(values[2].values[MonitorKind::DivisionValue::B], 5);
    EXPECT_EQ(values[2].values[MonitorKind::DivisionValue::Quotient], 3);
    EXPECT_EQ(values[2].values[MonitorKind::DivisionValue::Remainder], 2);
    // Time switch: the clock's year..minute, sixth value 0.
    EXPECT_EQ(values[4].values[0], clock[0]);
    EXPECT_EQ(values[4].values[1], clock[1]);
    EXPECT_EQ(values[4].values[5], 0);
    // PID: fourth value 0.
    EXPECT_EQ(values[5].values[3], 0);
    // Signal: its output bit as status.
    EXPECT_EQ(values[6].status, 1);
    // Without an object: the analog image, the six clock words, the image bit.
    EXPECT_EQ(values[7].values[0], -9);
    EXPECT_EQ(values[8].values[0], clock[0]);
    EXPECT_EQ(values[8].values[2], clock[2]);
    EXPECT_EQ(values[8].values[3], clock[3]);
    EXPECT_EQ(values[9].status, 1);
    // A kind above 40 is left unchanged.
    EXPECT_FALSE(values[10].filled);

    // Online changes.
    CSimFuncDelay changed;
    changed.mi_ObjectId = 2;
    changed.SetOutputDevice('B', 2);
    changed.mi_OnDelay = 99;
    EXPECT_EQ(SimChangeParameter(session.slot, changed), 0);
    CSimFuncCounter wrongClass;
    wrongClass.mi_ObjectId = 2;
    EXPECT_EQ(SimChangeParameter(session.slot, wrongClass), 2);
    CSimFuncDelay missing;
    missing.mi_ObjectId = 50;
    EXPECT_EQ(SimChangeParameter(session.slot, missing), 1);
    EXPECT_EQ(SimChangeCurrentValue(session.slot, 3, 6, 321), 0);
    EXPECT_EQ(SimChangeCurrentValue(session.slot, 50, 6, 1), 0);
    ASSERT_EQ(SimExecuteMonitor(session.slot, refs, 2, reply, runState, values), 0);
    EXPECT_EQ(values[0].values[0], 99);
    EXPECT_EQ(values[1].values[1], 321);

    // A stop waits until the scan has stopped.
    ASSERT_EQ(SimSetRunStop(session.slot, 0), 0);
    EXPECT_EQ(SimEngine().mb_Running.load(), 0);
    ASSERT_EQ(SimExecuteMonitor(session.slot, refs, 1, reply, runState, values), 0);
    EXPECT_EQ(runState, 0);

    // Initiate: stopped, header cleared, objects gone.
    SimSetRunStop(session.slot, 1);
    ASSERT_EQ(SimInitiatePLC(session.slot), 0);
    SimGetRunStop(session.slot, run);
    EXPECT_EQ(run, 0);
    std::uint8_t stamp[6] = {9, 9, 9, 9, 9, 9};
    QByteArray name = "x";
    SimReadProgramUniq(session.slot, stamp, name);
    EXPECT_EQ(stamp[0], 0);
    EXPECT_EQ(stamp[5], 0);
    EXPECT_TRUE(name.isEmpty());
    CSimCode* found = reinterpret_cast<CSimCode*>(1);
    SimWithTurn(session.slot, [&](CScan& scan) { found = scan.mfpC_FindObject(2); });
    EXPECT_EQ(found, nullptr);
}
