// Program write, monitoring and online changes on links to "sim1": the
// process's own simulated controller, and a scripted one for the calls that
// need a built simulator object.
#include "scriptedsimulator.h"
#include "testblock.h"

#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"
#include "linkbox/monitorrecords.h"

#include <gtest/gtest.h>

using namespace kal::link;

TEST(SimulatorTransfer, WrittenProgramIsLoadedAndMonitored)
{
    CSimCodeHeader header;
    header.mi_ControllerType = 3;
    header.mC_Name = "TANK";
    header.mC_Stamp = {1, 2, 3, 4, 5, 6};
    const CSimCodeMap objects;
    CodeImage& image = LinkCodeImage();
    image.simHeader = &header;
    image.simCode = &objects;
    image.simCodeStatus = 1;

    CLinkbox link;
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
    TestBlock input(301, 1, 'I');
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
    image.simCodeStatus = 0;
    EXPECT_EQ(link.WriteProgram(0), -2);
    image.simHeader = nullptr;
    image.simCode = nullptr;
    link.Close();
}

namespace {

class ObjectEncoder : public CLinkBlockEncoder {
public:
    QByteArray mfi_EncodePLCSingleObject(const CZNTBlockItem&, int) override { return {}; }
    std::unique_ptr<CSimCode> mfpC_EncodeSimSingleObject(const CZNTBlockItem& block) override
    {
        if (block.IsA() == 321)
            return nullptr;
        return std::make_unique<CSimCode>(block.mfi_GetId(), 'B', unsigned(block.mfi_GetId()));
    }
};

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
    ObjectEncoder encoder;
    LinkSetBlockEncoder(&encoder);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    TestBlock delay(304, 17);
    EXPECT_EQ(link.ChangeParameter(&delay), 0);
    TestBlock notBuilt(321, 18);
    EXPECT_EQ(link.ChangeParameter(&notBuilt), -3);
    EXPECT_EQ(sim.changed, std::vector<int>{17});
    link.Close();
    LinkSetBlockEncoder(nullptr);
}
