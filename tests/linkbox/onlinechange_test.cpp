// Online parameter and current-value changes against the fake controller.
#include "kinds/typecodes.h"
#include "linktestsupport.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "linkbox/linkencoder.h"
#include "model/fbddoc.h"

using namespace kal::link;

namespace {

// A real block of a kind with a record, at the given number, in `program`.
template <class T> std::unique_ptr<T> Block(int id, CZNTDoc* program = nullptr, int window = 0)
{
    // Without a program the block is given a null document. The number serves both as the id and
    // as the device number under 'B'.
    auto block = std::make_unique<T>();
    block->mf_SetDocument(program);
    block->mf_SetId(id);
    block->mf_SetDeviceInfo('B', unsigned(id));
    block->mf_SetWndId(window);
    return block;
}

} // namespace

// Opens the link on the fake controller with a controller type that differs from the program's, so
// a test can tell which of the two decides the record.
class OnlineChangeTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The link speaks to another type: the record follows the block's
        // own program.
        link.mf_SetControllerType(0);
        program.mf_SetTargetPLC(6);
        ASSERT_EQ(link.Open(QStringLiteral("COM1")), 0);
    }
    void TearDown() override
    {
        // The link is closed before the base fixture takes its own parts down.
        link.Close();
        LinkTest::TearDown();
    }
    CFBDDoc program;
    // Frames other than the run-state read.
    std::vector<QByteArray> sent() const
    {
        std::vector<QByteArray> list;
        for (const QByteArray& f : controller->frames())
            if (f[0] != 0x30)
                list.push_back(f);
        return list;
    }
    CLinkbox link;
};

TEST_F(OnlineChangeTest, ParametersWhileRunning)
{
    // Word 8 is the run state and 2 means running. In that state the delay and the counter still
    // accept new parameters, while the rows with -2 are refused.
    controller->setWord(8, 2);
    struct Case {
        const char* what;
        std::unique_ptr<CZNTBlockItem> block;
        int result;
    };
    Case cases[] = {
        {"Boolean", Block<CZNTFuncBool>(1), -2},
        {"time switch", std::make_unique<TestBlock>(TypeCode::RTC, 2), -2},
        {"display on a sheet", std::make_unique<TestBlock>(TypeCode::Display, 3), -2},
        {"display of a control display: no record kind yet", std::make_unique<TestBlock>(TypeCode::Display, 4), -3},
        {"delay", Block<CZNTFuncDelay>(5), 0},
        {"counter", Block<CZNTFuncCounter>(6), 0},
    };
    // Picks the row by position, so a row added above it must move this index. With window -12 the
    // display gets past the -2 refusal and ends at -3.
    cases[3].block->mf_SetWndId(-12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->clearLog();
        EXPECT_EQ(link.ChangeParameter(c.block.get()), c.result);
        // An accepted change takes exactly one frame and a refused one takes none, apart from
        // run-state reads.
        EXPECT_EQ(sent().size(), c.result == 0 ? 1u : 0u);
    }
}

TEST_F(OnlineChangeTest, ParameterRecordFrame)
{
    const auto block = Block<CZNTFuncDelay>(120, &program);
    ASSERT_EQ(link.ChangeParameter(block.get()), 0);
    ASSERT_EQ(sent().size(), 1u);
    const QByteArray frame = sent()[0];
    // After the command byte come the number, low byte first (420 is 0x01A4), and the record
    // length 0x13, which is the 19 bytes checked next. The record itself then repeats number and
    // length.
    EXPECT_EQ(frame.left(4), QByteArray("\x22\xA4\x01\x13", 4)); // block 120 as 420 on type 6
    EXPECT_EQ(frame.size(), 4 + 19);
    EXPECT_EQ(frame.mid(4, 7), QByteArray("\xA4\x01\x13\x03\x43\x78\x00", 7));

    // Nothing encodable: nothing sent.
    controller->clearLog();
    // A delay numbered 201 gets no record, although its class is the one that was encoded above.
    const auto unnumbered = Block<CZNTFuncDelay>(201);
    EXPECT_EQ(link.ChangeParameter(unnumbered.get()), -3);
    TestBlock userFunction(TypeCode::UserFunc, 7, 'F');
    EXPECT_EQ(link.ChangeParameter(&userFunction), -3);
    TestBlock pretender(TypeCode::Delay, 8); // claims the delay's code without being one
    EXPECT_EQ(link.ChangeParameter(&pretender), -3);
    EXPECT_TRUE(sent().empty());
}

TEST_F(OnlineChangeTest, CurrentValueFrame)
{
    // The block type and the kind together choose the device code in the third byte: counter with
    // kind 6 gives 0x05, delay with kind 1 gives 0x07, PID with kind 47 gives 0x11. Number and
    // value follow as 16-bit words, low byte first, so 500 becomes F4 01 and -1 becomes FF FF.
    TestBlock counter(TypeCode::Counter, 12);
    ASSERT_EQ(link.ChangeCurrentValue(&counter, 6, 0x1234), 0);
    TestBlock second(TypeCode::Delay, 120);
    ASSERT_EQ(link.ChangeCurrentValue(&second, 1, -1), 0);
    TestBlock pid(TypeCode::PID, 3);
    ASSERT_EQ(link.ChangeCurrentValue(&pid, 47, 500), 0);
    const std::vector<QByteArray> frames = sent();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], QByteArray("\x31\x01\x05\x0C\x00\x34\x12", 7));
    EXPECT_EQ(frames[1], QByteArray("\x31\x01\x07\xA4\x01\xFF\xFF", 7)); // 120 as 420
    EXPECT_EQ(frames[2], QByteArray("\x31\x01\x11\x03\x00\xF4\x01", 7));
    // The fake controller stored the value under the device code and number that the frame
    // carried.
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
    // The results tell the reasons apart: -2 for a block type without a changeable value, -3 for a
    // kind that does not fit the block, -4 for protection. Protection is decided first, since And
    // with kind 6 gives -2 unprotected and -4 protected.
    const Case cases[] = {
        {TypeCode::Counter, 5, false, -3},
        {TypeCode::And, 6, false, -2},
        {TypeCode::UserFunc, 0, false, -2},
        {TypeCode::Sig, 0, false, -3},
        {TypeCode::RetTimer, 42, true, -4},
        {TypeCode::And, 6, true, -4},
        {TypeCode::SMR, 50, false, -3},
        {TypeCode::Delay, 2, false, -3},
    };
    std::atomic<int> programProtection{0};
    // The link keeps the pointer and reads the flag at each call, so changing the flag in the loop
    // is enough.
    link.mf_SetWriteProtection(&programProtection);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind);
        programProtection = c.writeProtected ? 1 : 0;
        TestBlock block(c.type, 5);
        EXPECT_EQ(link.ChangeCurrentValue(&block, c.kind, 1), c.result);
    }
    // The flag is a local, and the fixture closes the link only after it is gone, so the pointer
    // is taken back here.
    link.mf_SetWriteProtection(nullptr);
    // Looks at the unfiltered log, so a refusal may not even read the run state first.
    EXPECT_TRUE(controller->frames().empty());
}

TEST_F(OnlineChangeTest, ClosedLinkAndLinkErrors)
{
    TestBlock counter(TypeCode::Counter, 12);
    // Three faults in a row are enough to make the call give up with -1 and leave a communication
    // error behind.
    controller->queueFault(FakeController::Fault::NakBody, 3);
    EXPECT_EQ(link.ChangeCurrentValue(&counter, 6, 1), -1);
    EXPECT_NE(link.GetCommError(), 0);
    // TearDown closes the link once more, so Close has to accept a link that is already closed.
    link.Close();
    EXPECT_EQ(link.ChangeCurrentValue(&counter, 6, 1), -1);
    EXPECT_EQ(link.ChangeParameter(&counter), -1);
}

namespace {

// Keeps the latest change it was handed and reports success, so a test can compare the arguments
// the link passed on.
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
    // The order of declaration matters: the link is destroyed first, then the installation, and
    // the simulator last.
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    TestBlock block(TypeCode::UDCounter, 150);
    EXPECT_EQ(link.ChangeCurrentValue(&block, 21, -7), 0);
    // The simulator gets the plain block number and the signed value, with none of the renumbering
    // or 16-bit packing of a controller frame.
    EXPECT_EQ(sim.change, (std::vector<int>{150, 21, -7}));
    // Boolean blocks change only on a stopped simulator either.
    TestBlock boolean(TypeCode::FuncBool, 2);
    EXPECT_EQ(link.ChangeParameter(&boolean), -2);
    link.Close();
}
