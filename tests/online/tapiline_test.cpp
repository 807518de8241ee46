// The modem dialer against a fake modem on a pseudo-terminal.
#include "modemfixture.h"

#include "../linkbox/fakecontroller.h"
#include "linkbox/linkbox.h"
#include "linkbox/seriallink.h"
#include "online/dialingrules.h"

#include <QTemporaryFile>

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct DialCase {
    const char* answer;
    unsigned message;
};

class DialAnswerTest : public ModemTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(DialAnswerTest, AnAnswerOtherThanConnectEndsTheCallWithItsMessage)
{
    modem.setDialAnswer(GetParam().answer);
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 38400));
    ASSERT_TRUE(waitForEnd());
    // The dialling dialog is closed by a queued call that can come just after the call ends.
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialing.closes == 1; }, kPatienceMs));
    EXPECT_EQ(messages.ids(), QList<unsigned>{GetParam().message});
    EXPECT_FALSE(line.mfb_IsConnected());
    EXPECT_EQ(line.mfi_ModemHandle(), -1);
    EXPECT_EQ(dialing.runs, 1);
    EXPECT_EQ(dialing.closes, 1); // every ended call closes the dialling dialog
}

INSTANTIATE_TEST_SUITE_P(Answers, DialAnswerTest,
                         ::testing::Values(DialCase{"BUSY", 32986}, DialCase{"NO DIALTONE", 32996},
                                           DialCase{"NO ANSWER", 32992}, DialCase{"NO CARRIER", 32994},
                                           DialCase{"ERROR", 32962}));

TEST_F(ModemTest, DialSendsTheInitStringAndTheDialableNumberAndConnects)
{
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 38400));
    ASSERT_TRUE(waitForConnect());
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(modem.commands(), (std::vector<QByteArray>{"AT", "ATZ", "ATDT1234567"}));
    EXPECT_EQ(dialing.number, QStringLiteral("+7 () 1234567"));
    EXPECT_GE(line.mfi_ModemHandle(), 0);
    EXPECT_EQ(line.mfui_Speed(), 38400u);
    EXPECT_TRUE(line.mfb_HangUp());
    EXPECT_FALSE(line.mfb_InCall());
    EXPECT_EQ(line.mfi_ModemHandle(), -1);
}

TEST_F(ModemTest, NoAnswerWithinTheDialTimeOutEndsTheCall)
{
    modem.setDialAnswer({});
    line.mf_SetDialingUi(nullptr);
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 9600));
    // The modem has the dial command; only the injected clock moves on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return modem.commands().size() == 3; }, kPatienceMs));
    line.mf_OnTick();
    EXPECT_TRUE(line.mfb_InCall());
    clock.now += CZNTTapiLine::kDialTimeoutMs;
    line.mf_OnTick();
    EXPECT_FALSE(line.mfb_InCall());
    EXPECT_EQ(messages.ids(), QList<unsigned>{32992});
}

TEST_F(ModemTest, CarrierLostAfterConnectShowsTheRemoteEnd)
{
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 9600));
    ASSERT_TRUE(waitForConnect());
    modem.dropCarrier();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(messages.ids(), QList<unsigned>{32987});
}

TEST_F(ModemTest, LineCheckNamesWhyAModemCannotBeUsed)
{
    EXPECT_TRUE(line.mfb_CheckLineUsable(kModem));
    EXPECT_TRUE(messages.ids().isEmpty());

    // A modem switched off or unplugged: nothing comes back, and the user is
    // told to look at the modem, under the port and device checked.
    modem.setSilent(true);
    const qint64 before = clock.now;
    EXPECT_FALSE(line.mfb_CheckLineUsable(kModem));
    EXPECT_EQ(messages.ids(), QList<unsigned>{CZNTTapiLine::kNoAnswerMessage});
    EXPECT_TRUE(messages.shown().at(0).text.startsWith(QStringLiteral("COM3: ") + modem.devicePath()));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_GE(clock.now - before, CZNTTapiLine::kCheckTimeoutMs);

    // It answers, but refuses the command: the user is told what answers on
    // the port and what to check there, not sent to buy another modem.
    modem.setSilent(false);
    modem.setCommandAnswer("ERROR");
    messages.clear();
    EXPECT_FALSE(line.mfb_CheckLineUsable(kModem));
    EXPECT_EQ(messages.ids(), QList<unsigned>{CZNTTapiLine::kRefusedMessage});
    const QString refused = messages.shown().at(0).text;
    EXPECT_TRUE(refused.startsWith(QStringLiteral("COM3: ") + modem.devicePath())) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("не принял команду"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("другой модем"))) << refused.toStdString();
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    modem.setCommandAnswer("OK");

    // Another process's lock on the device.
    messages.clear();
    const int holder = ::open(modem.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(line.mfb_CheckLineUsable(kModem));
    EXPECT_FALSE(line.mfb_Dial(kModem, QStringLiteral("1"), 9600));
    EXPECT_EQ(messages.ids(), (QList<unsigned>{32958, 32958}));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Information); // the line is busy, nothing failed
    ::close(holder);
    line.mfb_HangUp();

    messages.clear();
    EXPECT_FALSE(line.mfb_CheckLineUsable(QStringLiteral("Unknown")));
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::None);
    // A dial on it says so too, and leaves no call behind.
    messages.clear();
    EXPECT_FALSE(line.mfb_Dial(QStringLiteral("Unknown"), QStringLiteral("1"), 9600));
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970});
    EXPECT_FALSE(line.mfb_InCall());
}

// A device name that names nothing, or a file that is no serial device: the
// user is sent to the port's device, not to another modem or line.
TEST_F(ModemTest, ADeviceThatCannotBeOpenedNamesTheDevice)
{
    QTemporaryFile plainFile;
    ASSERT_TRUE(plainFile.open());
    for (const QString& path : {QStringLiteral("/nonexistent/ttyFAKE0"), plainFile.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        kal::link::SetPortSettingLookup([path](const QString& key) {
            return key == QLatin1String("Ports/COM3") ? path : QString();
        });
        messages.clear();
        EXPECT_FALSE(line.mfb_CheckLineUsable(kModem));
        EXPECT_FALSE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 9600));
        line.mfb_HangUp();
        EXPECT_EQ(messages.ids(), (QList<unsigned>{CZNTTapiLine::kCannotOpenMessage, CZNTTapiLine::kCannotOpenMessage}));
        EXPECT_TRUE(messages.shown().at(0).text.startsWith(QStringLiteral("COM3")));
        EXPECT_TRUE(messages.shown().at(0).text.contains(path));
        EXPECT_EQ(messages.shown().at(0).icon, kal::platform::MessageIcon::Error);
    }
    EXPECT_TRUE(modem.commands().empty());
}

TEST_F(ModemTest, DiallingDuringACallIsRefused)
{
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 9600));
    EXPECT_FALSE(line.mfb_Dial(kModem, QStringLiteral("7654321"), 9600));
    EXPECT_EQ(messages.ids(), QList<unsigned>{32945});
    EXPECT_TRUE(line.mfb_InCall());
}

TEST_F(ModemTest, ConnectedLineCarriesTheControllerLink)
{
    FakeController controller;
    controller.setWord(8, 2); // running
    modem.setBridge(controller.devicePath());
    kal::link::LinkTimings t;
    t.purgeQuiet = 50;
    kal::link::LinkSetTimings(t);
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("1234567"), 9600));
    ASSERT_TRUE(waitForConnect());
    {
        CLinkbox link;
        ASSERT_EQ(link.Open(QStringLiteral("COM3"), line.mfi_ModemHandle(), line.mfui_Speed()), 0);
        int state = -1;
        EXPECT_EQ(link.GetRunStop(&state), 0);
        EXPECT_EQ(state, 2);
        EXPECT_EQ(link.Close(), 0);
    }
    EXPECT_TRUE(line.mfb_IsConnected()); // the link gives the line back as it came
    line.mfb_HangUp();
    kal::link::LinkDetach();
    kal::link::LinkSetTimings(kal::link::LinkDefaultTimings());
}

TEST_F(ModemTest, NamesAlikeInFourteenCharactersFindTheFirst)
{
    SaveModemDevices({{QStringLiteral("Modem on COM3 A"), QStringLiteral("COM3"), 57600, 33600},
                      {QStringLiteral("Modem on COM3 B"), QStringLiteral("COM4"), 57600, 33600}});
    line.mfb_Shutdown();
    EXPECT_EQ(line.mfi_FindLine(QStringLiteral("Modem on COM3 B")), 0);
    EXPECT_EQ(line.mfi_FindLine(QStringLiteral("Modem on COM4")), -1);
    QString port;
    ASSERT_TRUE(line.mfb_GetModemPort(QStringLiteral("Modem on COM3 B"), port));
    EXPECT_EQ(port, QStringLiteral("COM3"));
}

TEST(ModemSpeeds, FirstRateGivesTheListAndSecondRateThePreselection)
{
    struct Case {
        unsigned first, second;
        bool listed;
        const char* list;
        const char* preselected;
    } cases[] = {
        {57600, 33600, true, "57600 38400 19200 9600 4800 2400 1200 300 110", "38400"},
        {115200, 115200, true, "115200 57600 38400 19200 9600 4800 2400 1200 300 110", "115200"},
        {9600, 2400, true, "9600 4800 2400 1200 300 110", "2400"},
        {9600, 57600, true, "9600 4800 2400 1200 300 110", ""},
        {56000, 33600, false, "", ""},
    };
    for (const Case& c : cases) {
        QStringList list;
        QString preselected;
        EXPECT_EQ(ModemSpeedList(c.first, c.second, list, preselected), c.listed) << c.first;
        EXPECT_EQ(list.join(QLatin1Char(' ')), QLatin1String(c.list)) << c.first;
        EXPECT_EQ(preselected, QLatin1String(c.preselected)) << c.first << " " << c.second;
    }
}

TEST(DialingRules, NumbersBecomeDialableFromWhereTheComputerIs)
{
    ZNTDialingRules rules;
    rules.countryCode = QStringLiteral("7");
    rules.areaCode = QStringLiteral("495");
    rules.longDistance = QStringLiteral("8");
    rules.international = QStringLiteral("810");
    struct Case {
        const char* outside;
        const char* number;
        bool ok;
        const char* dialable;
        const char* displayable;
    } cases[] = {
        {"", "1234567", true, "1234567", "+7 (495) 1234567"},
        {"9", "123-45-67", true, "91234567", "+7 (495) 123-45-67"},
        {"", "+7 (812) 1234567", false, "", ""},
        {"0", "+49 (30) 123456", false, "", ""},
        {"9", "T1234", true, "T1234", "T1234"},
        {"", "P,,55", true, "P,,55", "P,,55"},
        {"", "X123", false, "", ""},
        {"", "+7123", false, "", ""},
    };
    for (const Case& c : cases) {
        rules.outsideLine = QLatin1String(c.outside);
        QString dialable, displayable;
        EXPECT_EQ(TranslateNumber(rules, QLatin1String(c.number), dialable, displayable), c.ok) << c.number;
        EXPECT_EQ(dialable, QLatin1String(c.dialable)) << c.number;
        EXPECT_EQ(displayable, QLatin1String(c.displayable)) << c.number;
    }
}

TEST_F(ModemTest, ANumberStartingWithALetterIsNotDialled)
{
    EXPECT_FALSE(line.mfb_TranslateAddress(kModem, QStringLiteral("Z12")));
    EXPECT_EQ(messages.ids(), QList<unsigned>{32985});
    EXPECT_TRUE(line.mfb_TranslateAddress(kModem, QStringLiteral("P12")));
    EXPECT_EQ(line.mfC_GetDialableNumber(), QStringLiteral("P12"));
}

} // namespace

// A device that never stops sending still gets one deadline for the whole
// check. The line is never quiet, so the clock moves on at every wait of
// the check, lines or not; opening the device and sending the command lie
// outside the deadline. Were the deadline taken again for each line, the
// chatter would stop at twice the limit and the bound fail.
TEST_F(ModemTest, LineCheckEndsInItsTimeLimitWhileTheDeviceKeepsSending)
{
    class BusyLineClock : public TestLineClock {
    public:
        explicit BusyLineClock(FakeModem& modem) : m_modem(modem) {}
        bool mfb_WaitReadable(int fd, int ms) override
        {
            // The chatter comes about every 20 ms.
            pollfd p{fd, POLLIN, 0};
            const bool readable = ::poll(&p, 1, 100) > 0;
            now += std::min(ms, 200);
            if (now >= stopChatterAt)
                m_modem.setChatter({});
            return readable;
        }
        qint64 stopChatterAt = 0;

    private:
        FakeModem& m_modem;
    };
    // Lines that are no answer to the command are a device that talks but
    // does not take modem commands; bytes without a line end are no answer.
    const std::pair<QByteArray, unsigned> cases[] = {{"RING\r\n", CZNTTapiLine::kRefusedMessage},
                                                     {"status 42 ", CZNTTapiLine::kNoAnswerMessage}};
    BusyLineClock busy(modem);
    line.mf_SetClock(&busy);
    for (const auto& [chatter, message] : cases) {
        SCOPED_TRACE(chatter.constData());
        messages.clear();
        modem.setSilent(true);
        modem.setChatter(chatter);
        const qint64 start = busy.now;
        busy.stopChatterAt = start + 2 * CZNTTapiLine::kCheckTimeoutMs;
        EXPECT_FALSE(line.mfb_CheckLineUsable(kModem));
        EXPECT_GE(busy.now - start, CZNTTapiLine::kCheckTimeoutMs);
        EXPECT_LT(busy.now - start, 2 * CZNTTapiLine::kCheckTimeoutMs);
        EXPECT_EQ(messages.ids(), QList<unsigned>{message});
    }
    line.mf_SetClock(&clock);
}
