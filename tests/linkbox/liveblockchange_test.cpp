// Changing one block of a running program: its whole record sent again, or
// one of its current values forced, on a controller and on the simulator.
#include "linktestsupport.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "appstate/zntapp.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "common/appstateguard.h"
#include "forge/encodeplc.h"
#include "linkbox/linkbox.h"

#include <map>
#include <memory>
#include <set>

namespace {

// Runs on the fake controller with a link already open on com1. The base set-up comes first, as it
// routes the port and sets the clock, which must happen while no link is open; on the way down the
// link closes before the base destroys the controller.
class LiveChangeTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_EQ(link.Open("com1"), 0);
    }
    void TearDown() override
    {
        link.Close();
        LinkTest::TearDown();
    }

    // The block's device number equals its id, so a test can name either. The caller owns the
    // block.
    template <class Block>
    std::unique_ptr<Block> liveBlock(int id, int window = 1)
    {
        auto block = std::make_unique<Block>();
        block->mf_SetId(id);
        block->mf_SetDeviceInfo('B', unsigned(id));
        block->mf_SetWndId(window);
        return block;
    }

    AppStateGuard appState;
    CLinkbox link;
};

// Records what the simulated controller is handed.
class ChangeRecordingSim : public ScriptedSimulator {
public:
    // The comma operator stores the run flag first and then returns 0, the success result.
    int SimGetRunStop(int, int* run) override { return *run = running, 0; }
    int SimChangeParameter(int, const CSimCode& object) override
    {
        changedIds.push_back(object.mi_ObjectId);
        return 2; // a type that does not match: not the caller's concern
    }
    // Keeps the arguments as they came, before any renumbering for the line could hide in them.
    int SimChangeCurrentValue(int, int id, int kind, int value) override
    {
        values.push_back({id, kind, value});
        return 0;
    }
    int running = 0;
    std::vector<int> changedIds;
    std::vector<std::array<int, 3>> values;
};

} // namespace

// Tries each kind from 0 to 51 on each listed type. A kind foreign to the type must give -3 and
// send nothing, which the running frame count reveals at the next accepted write.
TEST_F(LiveChangeTest, CurrentValuesAreWrittenOnlyForTheKindsOfTheirBlock)
{
    const std::map<unsigned, std::set<int>> accepted = {
        {301, {8}},      {304, {0, 1}},      {305, {2}},  {308, {3, 4, 5}}, {309, {6}},
        {312, {7}},      {322, {16, 17, 42}}, {323, {21}}, {326, {29}},      {327, {23, 25}},
        {328, {27}},     {329, {32}},        {330, {34}}, {338, {47, 48}},  {340, {51}}};
    // A value of its own per write: the controller takes a frame equal to the
    // one before for a repeat.
    size_t expectedFrames = 0;
    for (const auto& [type, kinds] : accepted) {
        TestBlock block(type, 120);
        for (int kind = 0; kind <= 51; ++kind) {
            SCOPED_TRACE(testing::Message() << "type " << type << " kind " << kind);
            // Only the low 16 bits travel. The first accepted write uses 0x50134 and sends 34 01;
            // the 5 above them must not appear, and the middle byte is the frame's own number.
            const int value = 0x50000 | int(expectedFrames + 1) << 8 | 0x34;
            const int result = link.ChangeCurrentValue(&block, kind, value);
            if (!kinds.count(kind)) {
                EXPECT_EQ(result, -3);
                continue;
            }
            EXPECT_EQ(result, 0);
            const auto sent = framesOf(0x31);
            ASSERT_EQ(sent.size(), ++expectedFrames);
            QByteArray expected;
            expected.append(char(0x31)).append(char(0x01)).append(char(CEncodePLC::GetWordParameter(kind)));
            // Block 120 goes out as 420, which is 0x1A4, low byte first: numbers above 100 are
            // raised by 300.
            expected.append(char(420 & 0xFF)).append(char(420 >> 8)).append(char(0x34)).append(char(expectedFrames));
            EXPECT_EQ(sent.back().toHex(' '), expected.toHex(' '));
        }
    }

    // Types without a writable value; numbers up to 100 go out unchanged.
    for (unsigned type : {302u, 303u, 306u, 307u, 310u, 311u, 315u, 316u, 324u, 331u, 337u, 339u}) {
        // A type with nothing to write gives -2, as distinct from -3 for a wrong kind on a type
        // that has values.
        TestBlock block(type, 7);
        EXPECT_EQ(link.ChangeCurrentValue(&block, 6, 1), -2) << type;
    }
    TestBlock counter(309, 100);
    // -1 keeps its low 16 bits and is sent as FF FF.
    EXPECT_EQ(link.ChangeCurrentValue(&counter, 6, -1), 0);
    EXPECT_EQ(framesOf(0x31).back().toHex(' '),
              QByteArray::fromHex("3101").append(char(CEncodePLC::GetWordParameter(6))).append("\x64\x00\xff\xff", 4)
                  .toHex(' '));
    // One frame more than the table produced: the refused types above sent none.
    EXPECT_EQ(framesOf(0x31).size(), expectedFrames + 1);
}

TEST_F(LiveChangeTest, SimulatedControllerTakesTheBlockObjectAndTheValue)
{
    ChangeRecordingSim sim;
    InstalledSimulator installed(sim);
    CLinkbox simLink;
    // This second link goes to the simulator while the fixture's own link still holds com1.
    ASSERT_EQ(simLink.Open("sim1"), 0);

    auto delay = liveBlock<CZNTFuncDelay>(12);
    // The simulator answered 2 here, yet the caller sees 0.
    EXPECT_EQ(simLink.ChangeParameter(delay.get()), 0);
    EXPECT_EQ(sim.changedIds, std::vector<int>{12});

    TestBlock unknown(999, 9);
    EXPECT_EQ(simLink.ChangeParameter(&unknown), -3);

    // With the simulator reporting that it runs, this block is refused with -2 before its object
    // is handed over, so the list still holds one id.
    sim.running = 1;
    auto boolean = liveBlock<CZNTFuncBool>(4);
    EXPECT_EQ(simLink.ChangeParameter(boolean.get()), -2);
    EXPECT_EQ(sim.changedIds.size(), 1u);

    TestBlock counter(309, 150);
    EXPECT_EQ(simLink.ChangeCurrentValue(&counter, 6, 77), 0);
    ASSERT_EQ(sim.values.size(), 1u);
    // The simulator gets block number 150 as it is, not the 450 that the line would carry.
    EXPECT_EQ(sim.values[0], (std::array<int, 3>{150, 6, 77}));
    EXPECT_EQ(simLink.ChangeCurrentValue(&counter, 5, 77), -3);
    EXPECT_EQ(sim.values.size(), 1u);
    simLink.Close();
    // The serial controller stayed silent throughout: nothing meant for the simulator leaked onto
    // com1.
    EXPECT_TRUE(controller->frames().empty());
}
