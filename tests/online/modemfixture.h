#pragma once
// A modem "Fake Modem 56K" on COM3 (the fake modem behind a
// pseudo-terminal), a line manager of the test's own on a clock that moves
// only when the dialer waits, and a dialling dialog that records.
#include "fakemodem.h"
#include "testlineclock.h"

#include "common/scriptedmessages.h"
#include "linkbox/portmap.h"
#include "online/modemdevices.h"
#include "online/tapiline.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>


// How long a test waits for the fake modem's answer in real time. Waits end
// as soon as the answer is in, so only a starved machine ever uses it up.
inline constexpr int kPatienceMs = 20000;

// Runs "modally" (an event loop of its own) until the line closes it.
class RecordingDialingUi : public CZNTDialingUi {
public:
    int runs = 0, closes = 0;
    QString number;
    void mf_RunDialing(const QString& displayable) override
    {
        ++runs;
        number = displayable;
        QTimer::singleShot(kPatienceMs, &m_loop, &QEventLoop::quit);
        m_loop.exec();
    }
    void mf_Close() override
    {
        ++closes;
        m_loop.quit();
    }

private:
    QEventLoop m_loop;
};

class ModemTest : public ::testing::Test {
protected:
    static inline const QString kModem = QStringLiteral("Fake Modem 56K");

    void SetUp() override
    {
        const QString path = modem.devicePath();
        kal::link::SetPortSettingLookup([path](const QString& key) {
            return key == QLatin1String("Ports/COM3") ? path : QString();
        });
        SaveModemDevices({{kModem, QStringLiteral("COM3"), 57600, 33600}});
        line.mf_SetClock(&clock);
        line.mf_SetDialingUi(&dialing);
        line.mf_SetCarrierProbe([this](int) { return modem.carrier(); });
    }
    void TearDown() override
    {
        line.mfb_Shutdown();
        kal::link::SetPortSettingLookup({});
        SaveModemDevices({});
    }
    // The call has ended (or connected) once the modem's answer got through.
    bool waitForEnd() { return QTest::qWaitFor([this] { return !line.mfb_InCall(); }, kPatienceMs); }
    bool waitForConnect() { return QTest::qWaitFor([this] { return line.mfb_IsConnected(); }, kPatienceMs); }

    FakeModem modem;
    TestLineClock clock;
    RecordingDialingUi dialing;
    kal::testfakes::ScriptedMessages messages;
    CZNTTapiLine line;
};
