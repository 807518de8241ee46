// The serial link layer against the fake controller on a pseudo-terminal.
#include "linktestsupport.h"

#include "linkbox/linkerrors.h"
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kal::link;

namespace {

// A command-only request: the controller answers with one byte.
struct Command {
    // The piece holds a bare pointer into payload's bytes, so payload must stay alive and
    // unchanged while the piece is in use.
    explicit Command(QByteArray bytes)
        : payload(std::move(bytes))
    {
        piece.payloadLength = int(payload.size());
        piece.payload = reinterpret_cast<const std::uint8_t*>(payload.constData());
        piece.completion = AcceptAckReply;
        piece.progress = CheckAckReply;
        piece.expectedLength = 1;
    }
    QByteArray payload;
    LinkPiece piece;
};

// A read of one word device (R8).
struct WordRead {
    WordRead()
    {
        piece.payloadLength = int(payload.size());
        piece.payload = reinterpret_cast<const std::uint8_t*>(payload.constData());
        piece.completion = AcceptDataReply;
        piece.progress = CheckDataReply;
        piece.expectedLength = 9;
        // The piece writes into this object's own array. Use a WordRead in place: a copy's piece
        // would still point at the original's array.
        piece.destination = value;
        piece.destinationSize = 2;
    }
    // The length is given because the last byte is zero; read as a plain C string the payload
    // would stop at four bytes.
    QByteArray payload{"\x30\x01\x60\x08\x00", 5};
    std::uint8_t value[2] = {};
    LinkPiece piece;
};

} // namespace

// Gives each test one open handle on com1 in slot. Tests that need the device for themselves close
// it first, and those that need more handles open them on the same port.
class SerialLinkTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        slot = LinkOpen(QStringLiteral("com1"), NO_LINE_HANDLE, 9600);
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, LINK_SLOTS);
    }
    int transact(Command& c) { return LinkTransact(slot, 1, &c.piece); }
    // A repeat window no loaded machine outlasts between two transactions;
    // a test moves the clock past it.
    void lengthenRepeatWindow()
    {
        // Starts from the short test timings and changes the repeat window alone, so waits for
        // missing answers stay short.
        LinkTimings timings = shortLinkTimings();
        timings.repeatWindow = kLongRepeatWindow;
        LinkSetTimings(timings);
    }
    static constexpr int kLongRepeatWindow = 60000;
    int slot = -1;
};

// The largest payload is 250 bytes: 0x02, the count 248 and 248 data bytes. One byte more is
// turned down before anything reaches the line, so the frame count stays at 1.
TEST_F(SerialLinkTest, FullPayloadGoesOutWholeAndAnOversizedOneIsNotSent)
{
    QByteArray payload(1, char(0x02));
    payload.append(char(248));
    payload.append(QByteArray(248, 'x'));
    Command full(payload);
    EXPECT_EQ(transact(full), 0);
    ASSERT_EQ(controller->frames().size(), 1u);
    EXPECT_EQ(controller->frames()[0].size(), 250); // a 255-byte frame on the line

    Command tooLong(payload + "y");
    EXPECT_EQ(transact(tooLong), LinkPayloadTooLong);
    EXPECT_EQ(controller->lineFrameCount(), 1);

    // A normal read afterwards shows that the refused payload left the handle usable. The word
    // arrives low byte first, so 2 stands in value[0].
    WordRead read;
    controller->setWord(8, 2);
    EXPECT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    EXPECT_EQ(read.value[0], 2);
}

TEST_F(SerialLinkTest, RefusedFrameIsTriedThreeTimesButARefusedBodyOnce)
{
    // Three refusals use up all three tries; a fourth try would be accepted and return 0 instead
    // of LinkRefused.
    controller->queueFault(FakeController::Fault::NakAck, 3);
    Command run(QByteArray("\x14\x01", 2));
    EXPECT_EQ(transact(run), LinkRefused);
    EXPECT_EQ(controller->lineFrameCount(), 3);

    controller->clearLog();
    // With one refusal queued, the first frame is refused and the second accepted, which makes two
    // frames on the line.
    controller->queueFault(FakeController::Fault::NakAck);
    EXPECT_EQ(transact(run), 0);
    EXPECT_EQ(controller->lineFrameCount(), 2);

    controller->clearLog();
    Command stop(QByteArray("\x14\x00", 2));
    controller->queueFault(FakeController::Fault::NakBody);
    EXPECT_EQ(transact(stop), LinkRefused);
    EXPECT_EQ(controller->lineFrameCount(), 1);
    // The refusal is not an answer: the same frame goes out whole again.
    EXPECT_EQ(transact(stop), 0);
    // The log was not cleared in between, so 2 is the refused frame plus the new one, and neither
    // went out as a repeat byte.
    EXPECT_EQ(controller->lineFrameCount(), 2);
    EXPECT_EQ(controller->repeatCount(), 0);
}

TEST_F(SerialLinkTest, SameFrameSoonAfterGoesOutAsRepeatByte)
{
    // Without the long window a slow machine could let it run out between the reads, and whole
    // frames would go out where repeats are counted.
    lengthenRepeatWindow();
    WordRead read;
    controller->setWord(8, 7);
    ASSERT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    ASSERT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    ASSERT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    // Three reads make one whole frame and two repeat bytes, and each repeat still brings the full
    // answer.
    EXPECT_EQ(controller->lineFrameCount(), 1);
    EXPECT_EQ(controller->repeatCount(), 2);
    EXPECT_EQ(read.value[0], 7);

    // Once the repeat window has passed the frame goes out whole.
    skipLinkClock(kLongRepeatWindow);
    ASSERT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    EXPECT_EQ(controller->lineFrameCount(), 2);
    EXPECT_EQ(controller->repeatCount(), 2);
}

TEST_F(SerialLinkTest, FailedRepeatIsRetriedWithTheWholeFrame)
{
    lengthenRepeatWindow();
    WordRead read;
    ASSERT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    controller->queueFault(FakeController::Fault::BreakReply); // spoils the answer to "?"
    // The word changes after the first read, so the 2 found at the end can only come from the
    // second transaction. That one sends the repeat byte, gets a broken answer and then sends the
    // whole frame, the second on the line.
    controller->setWord(8, 2);
    EXPECT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    EXPECT_EQ(controller->repeatCount(), 1);
    EXPECT_EQ(controller->lineFrameCount(), 2);
    EXPECT_EQ(read.value[0], 2);
}

TEST_F(SerialLinkTest, SilenceEndsAtOnceAndABrokenReplyIsRetried)
{
    Command run(QByteArray("\x14\x01", 2));
    // Only one drop is queued: if silence were retried, the second try would be answered and the
    // result would be 0.
    controller->queueFault(FakeController::Fault::Drop);
    EXPECT_EQ(transact(run), LinkNoResponse);
    EXPECT_EQ(controller->lineFrameCount(), 1);

    controller->clearLog();
    WordRead read;
    controller->queueFault(FakeController::Fault::BreakReply, 3);
    EXPECT_EQ(LinkTransact(slot, 1, &read.piece), LinkReplyBroken);
    EXPECT_EQ(controller->lineFrameCount(), 3);

    controller->clearLog();
    controller->queueFault(FakeController::Fault::BreakReply);
    EXPECT_EQ(LinkTransact(slot, 1, &read.piece), 0);
    EXPECT_EQ(controller->lineFrameCount(), 2);
}

TEST_F(SerialLinkTest, BadRepliesAreLinkErrorsNeverData)
{
    WordRead read;
    // Each fault, on every try, gives its own error.
    const std::pair<FakeController::Fault, int> cases[] = {
        {FakeController::Fault::CorruptReply, LinkSumError},
        {FakeController::Fault::LongReply, LinkBadReply},
        {FakeController::Fault::ShortReply, LinkBadReply},
    };
    for (const auto& [fault, expected] : cases) {
        // Three faults spoil all three tries, so the error reaches the caller and no fault is left
        // over for the next case.
        controller->queueFault(fault, 3);
        // The marker bytes show whether a bad reply touched the destination. A reply must pass its
        // checks before its data is copied there.
        read.value[0] = read.value[1] = 0xEE;
        EXPECT_EQ(LinkTransact(slot, 1, &read.piece), expected) << int(fault);
        EXPECT_EQ(read.value[0], 0xEE);
        EXPECT_EQ(read.value[1], 0xEE);
    }
}

TEST_F(SerialLinkTest, ThirtyThirdHandleIsRefusedAndHandlesShareThePort)
{
    std::vector<int> slots{slot};
    for (int i = 1; i < LINK_SLOTS; ++i) {
        // The fixture already holds one slot, so this loop fills the rest. The port name matches
        // in either case, and a different speed does not keep a handle from sharing the open port.
        const int s = LinkOpen(QStringLiteral("COM1"), NO_LINE_HANDLE, 19200);
        ASSERT_GE(s, 0);
        ASSERT_LT(s, LINK_SLOTS);
        slots.push_back(s);
    }
    EXPECT_EQ(LinkOpen(QStringLiteral("com1"), NO_LINE_HANDLE, 9600), LinkNoSlot);

    Command run(QByteArray("\x14\x01", 2));
    EXPECT_EQ(LinkTransact(slots.back(), 1, &run.piece), 0);
    for (int s : slots)
        EXPECT_EQ(LinkClose(s), 0);
    // The loop has closed slot too, as the first entry of slots. Closing a closed handle and using
    // one give different errors.
    EXPECT_EQ(LinkClose(slot), LinkNotOpen);
    EXPECT_EQ(LinkTransact(slot, 1, &run.piece), LinkHandleInvalid);
}

TEST_F(SerialLinkTest, SecondTransactionOnABusyHandleIsRefusedAndLeavesTheFirstAlone)
{
    // The first transaction is held open until the checks are done (the
    // link's clock stands still while the controller holds its answer).
    controller->holdAnswers();
    controller->queueFault(FakeController::Fault::Held);
    Command run(QByteArray("\x14\x01", 2));
    // The lambda borrows run, which is safe because first is declared later: its destructor waits
    // for the thread before run goes away.
    auto first = std::async(std::launch::async, [&] { return transact(run); });
    // Waits until the first frame has reached the controller; otherwise stop could get in first
    // and not find the handle busy.
    ASSERT_TRUE(controller->waitForFrames(1));
    Command stop(QByteArray("\x14\x00", 2));
    EXPECT_EQ(transact(stop), LinkHandleBusy);
    EXPECT_EQ(LinkClose(slot), LinkCloseBusy);
    controller->releaseAnswers();
    EXPECT_EQ(first.get(), 0);
    // The refused close left the handle open, so it works again as soon as the first transaction
    // is done.
    EXPECT_EQ(transact(stop), 0);
}

TEST_F(SerialLinkTest, HandlesOnOnePortAreServedInTurn)
{
    std::vector<int> slots{slot};
    for (int i = 1; i < 6; ++i)
        slots.push_back(LinkOpen(QStringLiteral("com1"), NO_LINE_HANDLE, 9600));
    std::vector<std::future<int>> results;
    for (int i = 0; i < 6; ++i) {
        const int s = slots[size_t(i)];
        results.push_back(std::async(std::launch::async, [s, i] {
            // The last byte runs from 0 to 5, so the six frames all differ and none can go out as
            // a repeat of another.
            Command c(QByteArray("\x01\x00\x01\x00\x01", 5) + char(i));
            return LinkTransact(s, 1, &c.piece);
        }));
    }
    for (auto& r : results)
        EXPECT_EQ(r.get(), 0);
    EXPECT_EQ(controller->frames().size(), 6u);
    // Starts at 1 because entry 0 is the fixture's own handle.
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_EQ(LinkClose(slots[i]), 0);
}

TEST_F(SerialLinkTest, PortsThatCannotBeOpened)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString devicePath = controller->devicePath();
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString plainPath = plain.fileName();
    // The paths are captured by value because the lookup is stored and may be called after this
    // test's locals are gone. Keys arrive in upper case even when the port is opened as "com2".
    SetPortSettingLookup([=](const QString& key) {
        if (key == QLatin1String("Ports/COM2"))
            return missing;
        if (key == QLatin1String("Ports/COM3"))
            return plainPath;
        return key == QLatin1String("Ports/COM1") ? devicePath : QString();
    });
    EXPECT_EQ(LinkOpen(QStringLiteral("com2"), NO_LINE_HANDLE, 9600), LinkCannotOpen);
    // A plain file can be opened, but it is no terminal, so the failure comes at the line setup.
    EXPECT_EQ(LinkOpen(QStringLiteral("com3"), NO_LINE_HANDLE, 9600), LinkCannotSetup);
    EXPECT_EQ(LinkOpen(QStringLiteral("com4x"), NO_LINE_HANDLE, 9600), LinkUnknownPort);
    EXPECT_EQ(LinkOpen(QStringLiteral("com11"), NO_LINE_HANDLE, 9600), LinkUnknownPort);
}

TEST_F(SerialLinkTest, DeviceHeldElsewhereCannotBeOpened)
{
    ASSERT_EQ(LinkClose(slot), 0);
    const int other = ::open(controller->devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    // flock locks belong to the open file, not the process, so this second descriptor stands in
    // for another program. Getting the lock also shows that LinkClose let go of the device.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(LinkOpen(QStringLiteral("com1"), NO_LINE_HANDLE, 9600), LinkCannotOpen);
    ::close(other);
    slot = LinkOpen(QStringLiteral("com1"), NO_LINE_HANDLE, 9600);
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, LINK_SLOTS);
}

TEST_F(SerialLinkTest, HandedInLineIsUsedAndLeftOpen)
{
    ASSERT_EQ(LinkClose(slot), 0);
    const int line = ::open(controller->devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    // The line was opened in blocking mode, and the last checks expect it back that way, still
    // open, even after a transaction that failed.
    const int modem = LinkOpen(QStringLiteral("MODEM"), line, 9600);
    ASSERT_GE(modem, 0);
    ASSERT_LT(modem, LINK_SLOTS);
    Command run(QByteArray("\x14\x01", 2));
    EXPECT_EQ(LinkTransact(modem, 1, &run.piece), 0);
    controller->queueFault(FakeController::Fault::Drop);
    EXPECT_EQ(LinkTransact(modem, 1, &run.piece), LinkNoResponse);
    EXPECT_EQ(LinkClose(modem), 0);
    EXPECT_NE(::fcntl(line, F_GETFD), -1); // its owner closes it
    EXPECT_EQ(::fcntl(line, F_GETFL) & O_NONBLOCK, 0);
    ::close(line);
    EXPECT_EQ(LinkOpen(QStringLiteral("modem"), NO_LINE_HANDLE, 9600), LinkCannotOpen);
}

TEST(PortMap, ComPortsMapThroughTheSettings)
{
    // The index is the COM number less one: COM1 is 0, COM5 is 4 and COM10 is 9. An empty lookup
    // gives the built-in device names.
    EXPECT_EQ(PortDevicePath(0, {}), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortDevicePath(4, {}), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(PortDevicePath(9, {}), QStringLiteral("/dev/ttyACM1"));

    FakeController controller;
    kal::platform::SettingsStore("Ports").WriteString(QStringLiteral("COM7"), controller.devicePath());
    // Drops any lookup set by an earlier test, so that the current one reads the settings store.
    // COM7 then gives the stored path, while COM6 has no entry and keeps its default.
    SetPortSettingLookup({});
    EXPECT_EQ(PortDevicePath(6, CurrentPortSettingLookup()), controller.devicePath());
    EXPECT_EQ(PortDevicePath(5, CurrentPortSettingLookup()), QStringLiteral("/dev/ttyUSB1"));
    const int slot = LinkOpen(QStringLiteral("COM7"), NO_LINE_HANDLE, 9600);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, LINK_SLOTS);
    EXPECT_EQ(LinkClose(slot), 0);
    // The store outlives this test, so the entry is taken out again.
    kal::platform::SettingsStore("Ports").Remove(QStringLiteral("COM7"));
}
