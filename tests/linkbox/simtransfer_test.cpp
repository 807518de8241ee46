// Program write, monitoring and online changes on links to "sim1": the
// process's own simulated controller, and a scripted one for the calls that
// need a built simulator object.
#include "kinds/typecodes.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "blocks/logic/delay.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/monitorrecords.h"

#include <gtest/gtest.h>

using namespace kal::link;

TEST(SimulatorTransfer, WrittenProgramIsLoadedAndMonitored)
{
    CLinkbox link;
    CSimCodeHeader& header = link.mfr_Encode().mC_SimCodeHeader;
    header.mi_ControllerType = 3;
    header.mC_Name = "TANK";
    header.mC_Stamp = {1, 2, 3, 4, 5, 6};
    link.mfr_Encode().mi_SimCodeStatus = 1;

    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    ASSERT_EQ(link.SetRunStop(0), 0);
    ASSERT_EQ(link.WriteProgram(0), 0);
    std::uint8_t stamp[6] = {};
    QByteArray name;
    ASSERT_EQ(link.ReadProgramUniq(stamp, name), 0);
    EXPECT_EQ(name, QByteArray("TANK.kal"));
    EXPECT_EQ(stamp[5], 6);

    // Signals without a simulator object read the simulator's images.
    CZNTBlockMap blocks;
    TestBlock input(TypeCode::Sig, 1, 'I');
    blocks.SetAt(1, &input);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(blocks, &records), 0);
    const tagPLCDev i1{'I', 1};
    const std::uint8_t on = 1;
    ASSERT_EQ(link.SetBitDevices(&i1, &on, 1), 0);
    int keyChanged = 5, running = 5;
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    EXPECT_EQ(keyChanged, 0);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(records->Lookup(1)->mi_State, 1);

    ASSERT_EQ(link.SetRunStop(1), 0);
    EXPECT_EQ(link.WriteProgram(0), -3); // never while it runs
    ASSERT_EQ(link.SetRunStop(0), 0);
    link.mfr_Encode().mi_SimCodeStatus = 0;
    EXPECT_EQ(link.WriteProgram(0), -2);
    link.Close();
}

namespace {

class ObjectSimulator : public ScriptedSimulator {
public:
    int SimChangeParameter(int, const CSimCode& object) override
    {
        changed.push_back(object.mi_ObjectId);
        return 1; // not loaded: not reported to the caller
    }
    std::vector<int> changed;
};

} // namespace

TEST(SimulatorTransfer, ParameterChangeHandsTheBuiltObjectOver)
{
    ObjectSimulator sim;
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    CZNTFuncDelay delay;
    delay.mf_SetId(17);
    delay.mf_SetDeviceInfo('B', 17);
    EXPECT_EQ(link.ChangeParameter(&delay), 0);
    TestBlock notBuilt(TypeCode::Not, 18); // not a NOT gate of the diagram: nothing to build
    EXPECT_EQ(link.ChangeParameter(&notBuilt), -3);
    EXPECT_EQ(sim.changed, std::vector<int>{17});
    link.Close();
}
