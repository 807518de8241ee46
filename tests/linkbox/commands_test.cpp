// The link object and the controller commands against the fake controller.
#include "linktestsupport.h"
#include "scriptedsimulator.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkerrors.h"
#include "sim/simport.h"
#include "common/scriptedmessages.h"

#include <QStringList>

#include <vector>

using namespace kal::link;

// Drives one link, opened on COM1 with controller type 3, against a fake controller that logs the
// frames it receives and holds words and devices the tests can set or read. Tests issue a command,
// then check its result, the frames picked out by their first byte and the controller's state. In
// these tests -1 means the link failed, with the cause in GetCommError, while other nonzero
// results are refusals or bad values. The base fixture is set up before the link opens and torn
// down after it closes, so the link never outlives what it talks to.
class LinkboxTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        link.mf_SetControllerType(3);
        ASSERT_EQ(link.Open(QStringLiteral("COM1")), 0);
    }
    void TearDown() override
    {
        link.Close();
        LinkTest::TearDown();
    }
    CLinkbox link;
};

TEST_F(LinkboxTest, BindingRules)
{
    // Port names are matched without regard to case, so com1 is the port SetUp has already opened.
    EXPECT_EQ(link.Open(QStringLiteral("com1")), LinkAlreadyOpen);
    EXPECT_TRUE(link.mfb_IsOpen());
    EXPECT_EQ(link.GetVersion(), 20);

    kal::testfakes::ScriptedMessages messages;
    CLinkbox other;
    EXPECT_EQ(other.Open(QStringLiteral("com11")), LinkUnknownPort);
    EXPECT_EQ(other.Open(QStringLiteral("lpt1"), -1, 9600), LinkUnknownPort);
    ASSERT_EQ(messages.shown().size(), 2u);
    // The message repeats the name as the caller wrote it, not a normalised form.
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("PortName = com11"));
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("PortName = lpt1"));
    EXPECT_FALSE(other.mfb_IsOpen());
    EXPECT_EQ(other.Close(), LinkNotOpen);

    int state = 0;
    EXPECT_EQ(other.GetRunStop(&state), -1);
    // The cause stays readable until ClearCommError; the call itself returned only -1.
    EXPECT_EQ(other.GetCommError(), LinkHandleInvalid);
    other.ClearCommError();
    EXPECT_EQ(other.GetCommError(), 0);

    // A second link on the same port shares it.
    EXPECT_EQ(other.Open(QStringLiteral("Com1")), 0);
    EXPECT_EQ(other.Close(), 0);
}

TEST_F(LinkboxTest, RunStopAndClear)
{
    int state = -1;
    ASSERT_EQ(link.SetRunStop(5), 0);
    ASSERT_EQ(link.GetRunStop(&state), 0);
    // Run states are not echoed: 5 was written and 2 is read back.
    EXPECT_EQ(state, 2);
    ASSERT_EQ(link.SetRunStop(0), 0);
    ASSERT_EQ(link.GetRunStop(&state), 0);
    EXPECT_EQ(state, 0);

    controller->clearLog();
    EXPECT_EQ(link.InitiatePLC(), 0);
    const std::vector<QByteArray> clears = framesOf(0x11);
    // Clearing takes two frames, 01 and then 00, and the last 0x14 frame carries 00. The log was
    // emptied just before, so all of them come from InitiatePLC.
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0], QByteArray("\x11\x01", 2));
    EXPECT_EQ(clears[1], QByteArray("\x11\x00", 2));
    EXPECT_EQ(framesOf(0x14).back(), QByteArray("\x14\x00", 2));

    controller->setWord(8, 1); // being edited on the controller's keys
    controller->clearLog();
    EXPECT_EQ(link.InitiatePLC(), -3);
    // The refusal comes before the first clear frame, so the program in the controller is left
    // alone.
    EXPECT_TRUE(framesOf(0x11).empty());
}

TEST_F(LinkboxTest, DeviceReadsAndWritesGoOutInBatches)
{
    std::vector<tagPLCDev> words(100);
    for (int i = 0; i < 100; ++i) {
        words[size_t(i)] = {'R', i};
        // One negative value among the positive ones shows that words are read back as signed.
        controller->setWord(i, i == 7 ? -5 : 1000 + i);
    }
    std::vector<int> values(100, 0);
    ASSERT_EQ(link.GetWordDevices(words.data(), values.data(), 100), 0);
    const std::vector<QByteArray> reads = framesOf(0x30);
    // Byte 1 of a frame is its number of devices. 100 words do not fit one read and go as 82 + 18.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(std::uint8_t(reads[0][1]), 82);
    EXPECT_EQ(std::uint8_t(reads[1][1]), 18);
    EXPECT_EQ(values[7], -5);
    EXPECT_EQ(values[99], 1099);

    controller->clearLog();
    std::vector<tagPLCDev> bits(61);
    std::vector<std::uint8_t> states(61, 0);
    for (int i = 0; i < 61; ++i)
        bits[size_t(i)] = {'M', i + 1};
    // Any nonzero state should reach the controller as 1; the 5 here shows it.
    states[60] = 5;
    ASSERT_EQ(link.SetBitDevices(bits.data(), states.data(), 61), 0);
    const std::vector<QByteArray> writes = framesOf(0x31);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(std::uint8_t(writes[0][1]), 60);
    // The 61st bit overflows the batch of 60 into a frame of its own: one device, code 40, number
    // 3D 00 = 61, state 01.
    EXPECT_EQ(writes[1], QByteArray("\x31\x01\x40\x3D\x00\x01", 6));
    EXPECT_EQ(controller->device(0x40, 61), 1);

    // Filled with 9 so that an entry the read leaves untouched would show.
    std::vector<std::uint8_t> back(61, 9);
    ASSERT_EQ(link.GetBitDevices(bits.data(), back.data(), 61), 0);
    EXPECT_EQ(back[60], 1);
    EXPECT_EQ(back[0], 0);

    const tagPLCDev r30{'R', 30};
    const int value = 0x12345;
    ASSERT_EQ(link.SetWordDevices(&r30, &value, 1), 0);
    // Only the low 16 bits of a word are written, so 0x12345 arrives as 0x2345.
    EXPECT_EQ(controller->word(30), 0x2345);
}

TEST_F(LinkboxTest, ExpansionDevicesAreRenumberedForTheControllerType)
{
    link.mf_SetControllerType(4);
    const tagPLCDev j9{'J', 9};
    const std::uint8_t on = 1;
    ASSERT_EQ(link.SetBitDevices(&j9, &on, 1), 0);
    // On type 4, J9 goes out under device code 41 with number 0x81 = 129 instead of 9.
    EXPECT_EQ(framesOf(0x31).back(), QByteArray("\x31\x01\x41\x81\x00\x01", 6));
}

TEST_F(LinkboxTest, ClockSetAndRead)
{
    struct Bad {
        int year, month, day, hour, minute, second;
    };
    // Each entry has one field out of range. The years 1997 and 2054 lie just outside the accepted
    // span, and the empty log afterwards shows that the check comes before any frame is sent.
    for (const Bad& b : {Bad{2054, 1, 1, 0, 0, 0}, Bad{2020, 1, 1, 0, 60, 0}, Bad{2020, 1, 0, 0, 0, 0},
                         Bad{1997, 1, 1, 0, 0, 0}, Bad{2020, 13, 1, 0, 0, 0}, Bad{2020, 1, 1, 24, 0, 0}})
        EXPECT_EQ(link.SetRTC(b.year, b.month, b.day, b.hour, b.minute, b.second, 0), -2);
    EXPECT_TRUE(controller->frames().empty());

    ASSERT_EQ(link.SetRTC(2053, 12, 31, 23, 59, 59, 2), 0);
    // The year travels as an offset from 1990: 2053 gives 63 = 0x3F. The date format is not in
    // this frame but ends up in word 18.
    EXPECT_EQ(framesOf(0x15).back(), QByteArray("\x15\x3F\x0C\x1F\x17\x3B\x3B", 7));
    EXPECT_EQ(controller->word(18), 2);

    std::uint16_t y, mo, d, h, mi, s;
    ASSERT_EQ(link.GetRTC(y, mo, d, h, mi, s), 0);
    EXPECT_EQ(y, 2053);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    // Seconds come back as 0 although 59 was set.
    EXPECT_EQ(s, 0);

    controller->setWord(11, 70); // 2060
    // A year out of range is reported, but the values read are still handed over.
    EXPECT_EQ(link.GetRTC(y, mo, d, h, mi, s), -2);
    EXPECT_EQ(y, 2060);
    EXPECT_EQ(mo, 12);

    // 30 is the valid year 2020, so the month alone is at fault. A bad month replaces the whole
    // result with the start of 1998, unlike the bad year above.
    controller->setWord(11, 30);
    controller->setWord(12, 13);
    EXPECT_EQ(link.GetRTC(y, mo, d, h, mi, s), -2);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({1998, 1, 1, 0, 0, 0}));

    ASSERT_EQ(link.SetRTCFormat(1), 0);
    EXPECT_EQ(controller->word(18), 1);
}

TEST_F(LinkboxTest, LcdTextIsReadAndCleanedByTheControllerSeries)
{
    // 48 characters are the full text for type 3, and type 0 expects 40. The bytes set below lie
    // on the edges of what each series can show: type 3 keeps 80, BF, 7E and C0 but blanks 7F, 10
    // and D0, while type 0 blanks 80 and 7E as well.
    QByteArray text(48, 'x');
    text[0] = char(0xD0);
    text[6] = char(0xC0);
    text[1] = char(0x80);
    text[2] = char(0xBF);
    text[3] = char(0x7E);
    text[4] = char(0x7F);
    text[5] = char(0x10);
    controller->setLcd(text);
    std::uint8_t buffer[72] = {};
    ASSERT_EQ(link.ReadLCDbuffer(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], ' ');
    EXPECT_EQ(buffer[1], 0x80);
    EXPECT_EQ(buffer[2], 0xBF);
    EXPECT_EQ(buffer[3], 0x7E);
    EXPECT_EQ(buffer[4], ' ');
    EXPECT_EQ(buffer[5], ' ');
    EXPECT_EQ(buffer[6], 0xC0); // a letter of the controller's character set
    EXPECT_EQ(buffer[47], 'x');

    link.mf_SetControllerType(0);
    controller->setLcd(text.left(40));
    ASSERT_EQ(link.ReadLCDbuffer(buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[1], ' ');
    EXPECT_EQ(buffer[3], ' ');
    EXPECT_EQ(buffer[39], 'x');

    // A client buffer smaller than the text gets only what it holds.
    std::uint8_t small[24];
    std::fill(std::begin(small), std::end(small), std::uint8_t('#'));
    ASSERT_EQ(link.ReadLCDbuffer(small, 10), 0);
    EXPECT_EQ(std::memcmp(small, buffer, 10), 0);
    EXPECT_EQ(small[10], '#');

    // A reply of the wrong size is a link error and leaves blanks.
    controller->setLcd(text);
    // The type is still 0, so 48 characters are too many. The old text in the buffer is blanked
    // and not left to pass for a fresh reading.
    EXPECT_EQ(link.ReadLCDbuffer(buffer, sizeof buffer), -1);
    EXPECT_EQ(link.GetCommError(), LinkBadReply);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 40), QByteArray(40, ' '));
}

TEST_F(LinkboxTest, FirmwareAndServiceCommands)
{
    controller->setWord(2, 0x0487);
    // Only the low byte of word 2 is the version.
    EXPECT_EQ(link.GetFwVersion(), 0x87);

    std::uint8_t bytes[4] = {1, 2, 3, 4};
    controller->clearLog();
    // The result 2 marks arguments refused before anything is sent: a rate that is not accepted, a
    // length of 0 or one that is too long.
    EXPECT_EQ(link.ChangeBaud(57600), 2);
    EXPECT_EQ(link.UltraRead(0, 0, bytes), 2);
    EXPECT_EQ(link.UltraRead(0, 246, bytes), 2);
    EXPECT_EQ(link.UltraWrite(0, 246, bytes), 2);
    EXPECT_EQ(link.ManufactoryShipment(249, bytes), 2);
    EXPECT_TRUE(controller->frames().empty());

    // The address needs more than 16 bits, so the round trip also shows that its upper part is
    // kept.
    ASSERT_EQ(link.UltraWrite(0x10200, 4, bytes), 0);
    std::uint8_t back[4] = {};
    ASSERT_EQ(link.UltraRead(0x10200, 4, back), 0);
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(link.ChangeBaud(38400), 0);
    EXPECT_EQ(link.Adjustment30sec(), 0);
    EXPECT_EQ(link.RSDaylightSaving(), 0);
    EXPECT_EQ(link.ManufactoryShipment(4, bytes), 0);
    EXPECT_EQ(framesOf(0x10).back(), QByteArray("\x10\x02", 2));
    EXPECT_EQ(framesOf(0x17).back(), QByteArray("\x17\x01", 2));

    int in = 0, out = 0;
    CLinkbox::mf_CalcNumIO(8, &in, &out);
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(15, 13));
    CLinkbox::mf_CalcNumIO(10, &in, &out);
    // in and out still hold 15 and 13 from the call before, so the zeros prove that both are
    // written for a number without a known count.
    EXPECT_EQ(std::make_pair(in, out), std::make_pair(0, 0));
}

TEST_F(LinkboxTest, LinkErrorIsKeptForTheCaller)
{
    // The dropped exchange leaves the caller with -1, and GetCommError tells that no response
    // came.
    controller->queueFault(FakeController::Fault::Drop);
    int state = 0;
    EXPECT_EQ(link.GetRunStop(&state), -1);
    EXPECT_EQ(link.GetCommError(), LinkNoResponse);
    EXPECT_EQ(link.GetFwVersion(), 0);
}

namespace {

// Records what the link asks of the simulated controller.
class RecordingSimulator : public CLinkSimulator {
public:
    // A negative slot means that none is free; clearing free makes the next open fail.
    int SimOpen() override { return free ? 3 : -1; }
    int SimClose(int slot) override { return slot == 3; }
    int SimGetRunStop(int, int* run) override { *run = runState; return 0; }
    int SimSetRunStop(int, int run) override { runState = run; return 0; }
    int SimInitiatePLC(int) override { ++initiated; return 0; }
    int SimGetBitDevices(int, const tagPLCDev*, std::uint8_t* v, int n) override { std::fill(v, v + n, 1); return 0; }
    // Refuses every write, so that a test can see the link pass the code on.
    int SimSetBitDevices(int, const tagPLCDev*, const std::uint8_t*, int) override { return -2; }
    // Returns a nonzero result, which GetFwVersion turns into version 0.
    int SimGetWordDevices(int, const tagPLCDev*, int* v, int n) override { std::fill(v, v + n, 0); return 254; }
    int SimSetWordDevices(int, const tagPLCDev*, const int*, int) override { return 0; }
    int SimSetRTC(int, const std::uint16_t c[6], int format) override { clockYear = c[0]; dateFormat = format; return 0; }
    int SimSetRTCFormat(int, int format) override { dateFormat = format; return 0; }
    int SimGetRTC(int, std::uint16_t c[6]) override
    {
        const std::uint16_t v[6] = {2030, 5, 6, 7, 8, 9};
        std::copy(v, v + 6, c);
        return 0;
    }
    // Writes all 72 bytes whatever the client asked for, so the link must not hand it a smaller
    // client buffer directly.
    int SimReadLCDbuffer(int, std::uint8_t* b) override { std::fill(b, b + 72, 'L'); return 0; }
    int SimReadProgramUniq(int, std::uint8_t stamp[6], QByteArray& name) override
    {
        std::fill(stamp, stamp + 6, 0xAB);
        // The name has no extension; the link adds .kal before handing it to the caller.
        name = "PUMP";
        return 0;
    }
    bool free = true;
    int runState = 0, initiated = 0, clockYear = 0, dateFormat = -1;
};

} // namespace

TEST(LinkboxSimulator, SimulatedControllerServesTheCommands)
{
    RecordingSimulator sim;
    // Declared after sim and before link, so the link is destroyed first and the simulator object
    // last.
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("SIM1")), 0);
    EXPECT_TRUE(link.mfb_IsSimulator());
    EXPECT_EQ(link.Open(QStringLiteral("sim1")), LinkAlreadyOpen);

    int state = -1;
    EXPECT_EQ(link.SetRunStop(1), 0);
    EXPECT_EQ(link.GetRunStop(&state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(link.InitiatePLC(), -3); // running is refused
    EXPECT_EQ(link.SetRunStop(0), 0);
    EXPECT_EQ(link.InitiatePLC(), 0);
    // A count of 1 shows that the call refused while running never reached the simulator.
    EXPECT_EQ(sim.initiated, 1);

    // The range check applies to the simulator too.
    EXPECT_EQ(link.SetRTC(2054, 1, 1, 0, 0, 0, 0), -2);
    EXPECT_EQ(link.SetRTC(2030, 1, 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(sim.clockYear, 2030);
    std::uint16_t y, mo, d, h, mi, s;
    EXPECT_EQ(link.GetRTC(y, mo, d, h, mi, s), 0);
    EXPECT_EQ(s, 9);

    EXPECT_EQ(link.GetFwVersion(), 0); // no R2 among the simulator's devices
    const tagPLCDev m1{'M', 1};
    const std::uint8_t on = 1;
    EXPECT_EQ(link.SetBitDevices(&m1, &on, 1), -2);
    std::uint8_t lcd[72] = {};
    EXPECT_EQ(link.ReadLCDbuffer(lcd, sizeof lcd), 0);
    EXPECT_EQ(lcd[71], 'L');
    // A smaller client buffer gets only what it holds.
    std::uint8_t small[24];
    std::fill(std::begin(small), std::end(small), std::uint8_t('#'));
    EXPECT_EQ(link.ReadLCDbuffer(small, 16), 0);
    EXPECT_EQ(small[15], 'L');
    EXPECT_EQ(small[16], '#');
    // On a simulated port these service commands answer 1, against 2 for bad arguments on a real
    // one.
    EXPECT_EQ(link.ChangeBaud(9600), 1);
    EXPECT_EQ(link.UltraRead(0, 1, lcd), 1);

    std::uint8_t stamp[6];
    QByteArray name;
    EXPECT_EQ(link.ReadProgramUniq(stamp, name), 0);
    EXPECT_EQ(name, QByteArray("PUMP.kal"));

    EXPECT_EQ(link.Close(), 0);
    EXPECT_FALSE(link.mfb_IsOpen());
    // Set only after Close, so the failure comes from asking for a new slot; the link must then
    // stay closed.
    sim.free = false;
    EXPECT_EQ(link.Open(QStringLiteral("sim1")), LinkNoSlot);
    EXPECT_FALSE(link.mfb_IsOpen());
}

TEST(LinkboxSimulator, SimOnePortReachesTheProcessSimulator)
{
    // No simulator is installed here, so the port leads to the one the process provides.
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    EXPECT_TRUE(link.mfb_IsSimulator());
    int state = -1;
    EXPECT_EQ(link.SetRunStop(0), 0);
    EXPECT_EQ(link.GetRunStop(&state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(link.SetRTC(2031, 2, 3, 4, 5, 6, 1), 0);
    std::uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    EXPECT_EQ(link.GetRTC(y, mo, d, h, mi, s), 0);
    // Only the date is compared; the time of day read back is left unchecked.
    EXPECT_EQ(std::vector<int>({y, mo, d}), std::vector<int>({2031, 2, 3}));
    EXPECT_EQ(link.Close(), 0);
    // The process simulator outlives the link, so it is destroyed here, after Close, to leave
    // nothing behind for other tests.
    DestroySim();
}
