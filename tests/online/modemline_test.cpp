// The dial-up line at the edges of a call: the device runs at the speed
// chosen, a hang-up cannot be entered twice, and a call ends cleanly when the
// modem goes away or the line manager shuts down.
#include "modemfixture.h"

#include "online/modemport.h"

#include <functional>
#include <memory>

#include <termios.h>

namespace {

// A clock that lets a test act while the dialer pauses (the hang-up's DTR pause).
class ModemLinePausingClock : public TestLineClock {
public:
    std::function<void()> onPause;
    void mf_Pause(int ms) override
    {
        TestLineClock::mf_Pause(ms);
        if (onPause) {
            // The action is taken out of the member before it is called, so that it acts at one
            // pause and a pause reached from inside it does not start it over.
            auto act = std::move(onPause);
            act();
        }
    }
};

// The answer comes from opening the device a second time, so ask only once the call should have
// let go of it.
bool ModemLineDeviceIsFree(const QString& path)
{
    CZNTModemPort port;
    return port.mfe_Open(path, 9600) == CZNTModemPort::OpenResult::Opened;
}

} // namespace

class DialUpLine : public ModemTest {
protected:
    bool connect(CZNTTapiLine& l, const QString& modemName)
    {
        // If dialling is refused the wait is skipped, so a refusal fails at once instead of after
        // the full patience time.
        return l.mfb_Dial(modemName, QStringLiteral("1234567"), 19200)
            && QTest::qWaitFor([&l] { return l.mfb_IsConnected(); }, kPatienceMs);
    }
};

TEST_F(DialUpLine, TheModemDeviceRunsAtTheChosenSpeed)
{
    ASSERT_TRUE(connect(line, kModem));
    ASSERT_GE(line.mfi_ModemHandle(), 0);
    termios settings{};
    ASSERT_EQ(::tcgetattr(line.mfi_ModemHandle(), &settings), 0);
    // SetUp lists the modem with 57600 while connect passes 19200, so the speed read back from the
    // open device shows which of the two was used.
    EXPECT_EQ(::cfgetospeed(&settings), speed_t(B19200));
    EXPECT_EQ(line.mfui_Speed(), 19200u);
}

TEST_F(DialUpLine, CallsDuringAHangUpAnswerOneAndChangeNothing)
{
    ModemLinePausingClock pausing;
    line.mf_SetClock(&pausing);
    ASSERT_TRUE(connect(line, kModem));
    // Both start as false, so they can only turn true if the pause really came and ran the action.
    bool hangUpAgain = false, dialAgain = false;
    // This runs inside the outer mfb_HangUp, while the line is still busy ending the call.
    pausing.onPause = [&] {
        hangUpAgain = line.mfb_HangUp();
        dialAgain = line.mfb_Dial(kModem, QStringLiteral("7654321"), 9600);
    };
    EXPECT_TRUE(line.mfb_HangUp());
    EXPECT_TRUE(hangUpAgain);
    EXPECT_TRUE(dialAgain);
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_FALSE(line.mfb_InCall());
    EXPECT_TRUE(ModemLineDeviceIsFree(modem.devicePath()));
    // True from the inner mfb_Dial does not mean it dialled; the second number must not appear
    // among the commands the modem received.
    for (const QByteArray& command : modem.commands())
        EXPECT_NE(command, QByteArray("ATDT7654321"));
    // The pausing clock is a local that ends before TearDown shuts the line down, so the line gets
    // the fixture's clock back first.
    line.mf_SetClock(&clock);
}

TEST_F(DialUpLine, AModemThatGoesAwayEndsTheCall)
{
    // This modem is on the heap so that it can be destroyed in the middle of the call; the
    // fixture's own modem lives until the test ends.
    auto gone = std::make_unique<FakeModem>();
    const QString path = gone->devicePath();
    kal::link::SetPortSettingLookup([path](const QString& key) {
        return key == QLatin1String("Ports/COM7") ? path : QString();
    });
    SaveModemDevices({{QStringLiteral("Unplugged"), QStringLiteral("COM7"), 57600, 33600}});
    // The fixture's probe asks its own modem, which has no part in this call, so the carrier is
    // read from the open device instead.
    line.mf_SetCarrierProbe([](int fd) { return ModemCarrierState(fd); });
    ASSERT_TRUE(connect(line, QStringLiteral("Unplugged")));
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !line.mfb_InCall(); }, kPatienceMs));
    EXPECT_FALSE(line.mfb_IsConnected());
    EXPECT_EQ(line.mfi_ModemHandle(), -1);
}

// The device must be released in two ways: by an explicit shutdown, and by destroying a line
// manager that is still connected.
TEST_F(DialUpLine, ShutDownAndTheLinesEndLetTheModemGo)
{
    ASSERT_TRUE(connect(line, kModem));
    EXPECT_TRUE(line.mfb_Shutdown());
    EXPECT_FALSE(line.mfb_IsConnected());
    EXPECT_FALSE(line.mfb_InCall());
    EXPECT_EQ(line.mfi_ModemHandle(), -1);
    EXPECT_EQ(line.mfi_DeviceCount(), 0);
    EXPECT_TRUE(ModemLineDeviceIsFree(modem.devicePath()));

    // The first line has been shut down and lists no devices any more, so a new one is used; it
    // needs its own clock, dialling dialog and carrier probe before it can dial.
    auto other = std::make_unique<CZNTTapiLine>();
    other->mf_SetClock(&clock);
    other->mf_SetDialingUi(&dialing);
    other->mf_SetCarrierProbe([this](int) { return modem.carrier(); });
    ASSERT_TRUE(connect(*other, kModem));
    other.reset();
    EXPECT_TRUE(ModemLineDeviceIsFree(modem.devicePath()));
}
