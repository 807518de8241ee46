// Online parameter and current-value changes against the fake controller.
#include "linktestsupport.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkencoder.h"

using namespace kal::link;

namespace {

// Encodes every block as a record of `length` bytes headed by its number.
class RecordEncoder : public CLinkBlockEncoder {
public:
    QByteArray mfi_EncodePLCSingleObject(const CZNTBlockItem& block, int plcType) override
    {
        lastType = plcType;
        if (length == 0)
            return {};
        QByteArray record(length, char(0x5A));
        record[0] = char(block.mfi_GetId() & 0xFF);
        record[1] = char(block.mfi_GetId() >> 8);
        record[2] = char(length);
        return record;
    }
    std::unique_ptr<CSimCode> mfpC_EncodeSimSingleObject(const CZNTBlockItem&) override { return nullptr; }
    int length = 19;
    int lastType = -1;
};

} // namespace

class OnlineChangeTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        theApp().mi_TargetPLCType = 6;
        theApp().mi_PLCWriteProtect = 0;
        LinkSetBlockEncoder(&encoder);
        ASSERT_EQ(link.Open(QStringLiteral("COM1")), 0);
    }
    void TearDown() override
    {
        link.Close();
        LinkSetBlockEncoder(nullptr);
        theApp().mi_PLCWriteProtect = 0;
        LinkTest::TearDown();
    }
    // Frames other than the run-state read.
    std::vector<QByteArray> sent() const
    {
        std::vector<QByteArray> list;
        for (const QByteArray& f : controller->frames())
            if (f[0] != 0x30)
                list.push_back(f);
        return list;
    }
    RecordEncoder encoder;
    CLinkbox link;
};

TEST_F(OnlineChangeTest, ParametersWhileRunning)
{
    controller->setWord(8, 2);
    struct Case {
        unsigned type;
        int window;
        bool sent;
    };
    const Case cases[] = {
        {302, 0, false}, {311, 0, false}, {315, 0, false}, {315, -12, true}, {304, 0, true}, {309, 0, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        controller->clearLog();
        TestBlock block(c.type, id++); // distinct records: a repeated frame goes out as "?"
        block.mf_SetWndId(c.window);
        EXPECT_EQ(link.ChangeParameter(&block), c.sent ? 0 : -2);
        EXPECT_EQ(sent().size(), c.sent ? 1u : 0u);
    }
}

TEST_F(OnlineChangeTest, ParameterRecordFrame)
{
    TestBlock block(304, 0x0102);
    ASSERT_EQ(link.ChangeParameter(&block), 0);
    ASSERT_EQ(sent().size(), 1u);
    const QByteArray frame = sent()[0];
    EXPECT_EQ(frame.left(4), QByteArray("\x22\x02\x01\x13", 4));
    EXPECT_EQ(frame.size(), 4 + 19);
    EXPECT_EQ(frame.mid(4, 3), QByteArray("\x02\x01\x13", 3));
    EXPECT_EQ(encoder.lastType, 6); // the connected controller's type

    // Nothing encodable: nothing sent.
    controller->clearLog();
    for (int length : {0, 2, 247}) {
        encoder.length = length;
        EXPECT_EQ(link.ChangeParameter(&block), -3) << length;
    }
    LinkSetBlockEncoder(nullptr);
    EXPECT_EQ(link.ChangeParameter(&block), -3);
    EXPECT_TRUE(sent().empty());
}

TEST_F(OnlineChangeTest, CurrentValueFrame)
{
    TestBlock counter(309, 12);
    ASSERT_EQ(link.ChangeCurrentValue(&counter, 6, 0x1234), 0);
    TestBlock second(304, 120);
    ASSERT_EQ(link.ChangeCurrentValue(&second, 1, -1), 0);
    TestBlock pid(338, 3);
    ASSERT_EQ(link.ChangeCurrentValue(&pid, 47, 500), 0);
    const std::vector<QByteArray> frames = sent();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], QByteArray("\x31\x01\x05\x0C\x00\x34\x12", 7));
    EXPECT_EQ(frames[1], QByteArray("\x31\x01\x07\xA4\x01\xFF\xFF", 7)); // 120 as 420
    EXPECT_EQ(frames[2], QByteArray("\x31\x01\x11\x03\x00\xF4\x01", 7));
    EXPECT_EQ(controller->device(0x05, 12), 0x1234);
}

TEST_F(OnlineChangeTest, RefusedValuesSendNothing)
{
    struct Case {
        unsigned type;
        int kind;
        bool writeProtected;
        int result;
    };
    const Case cases[] = {
        {309, 5, false, -3}, {316, 6, false, -2}, {324, 0, false, -2}, {301, 0, false, -3},
        {322, 42, true, -4}, {316, 6, true, -4},  {340, 50, false, -3}, {304, 2, false, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind);
        theApp().mi_PLCWriteProtect = c.writeProtected ? 1 : 0;
        TestBlock block(c.type, 5);
        EXPECT_EQ(link.ChangeCurrentValue(&block, c.kind, 1), c.result);
    }
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(OnlineChangeTest, ClosedLinkAndLinkErrors)
{
    TestBlock counter(309, 12);
    controller->queueFault(FakeController::Fault::NakBody, 3);
    EXPECT_EQ(link.ChangeCurrentValue(&counter, 6, 1), -1);
    EXPECT_NE(link.GetCommError(), 0);
    link.Close();
    EXPECT_EQ(link.ChangeCurrentValue(&counter, 6, 1), -1);
    EXPECT_EQ(link.ChangeParameter(&counter), -1);
}

namespace {

class ChangingSimulator : public ScriptedSimulator {
public:
    int SimChangeCurrentValue(int, int objectId, int kind, int value) override
    {
        change = {objectId, kind, value};
        return 0;
    }
    std::vector<int> change;
};

} // namespace

TEST(OnlineChangeSimulator, CurrentValueGoesToTheSimulator)
{
    ChangingSimulator sim;
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    TestBlock block(323, 150);
    EXPECT_EQ(link.ChangeCurrentValue(&block, 21, -7), 0);
    EXPECT_EQ(sim.change, (std::vector<int>{150, 21, -7}));
    // Boolean blocks change only on a stopped simulator either.
    TestBlock boolean(302, 2);
    EXPECT_EQ(link.ChangeParameter(&boolean), -2);
    link.Close();
}
