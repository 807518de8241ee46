#pragma once
// The modem "Office Modem 56K" on COM3 with the fake modem behind it, no
// phone book, and the telephone line on the test's clock: the set-up of the
// tests that call out through the main window; `ReleaseOfficeModem` puts it
// all back once the line has hung up and shut down.
#include "../online/fakemodem.h"
#include "../online/testlineclock.h"

#include "linkbox/portmap.h"
#include "online/modemdevices.h"
#include "online/phonebook.h"
#include "online/tapiline.h"

#include <QFile>
#include <QString>

inline const QString kOfficeModem = QStringLiteral("Office Modem 56K");

inline void UseOfficeModem(FakeModem& modem, TestLineClock& clock)
{
    QFile::remove(kal::online::PhoneBookPath());
    const QString modemPath = modem.devicePath();
    kal::link::SetPortSettingLookup([modemPath](const QString& key) {
        return key == QLatin1String("Ports/COM3") ? modemPath : QString();
    });
    SaveModemDevices({{kOfficeModem, QStringLiteral("COM3"), 57600, 33600}});
    theTapiLine().mfb_Shutdown(); // reads the modems anew
    theTapiLine().mf_SetClock(&clock);
}

inline void ReleaseOfficeModem()
{
    kal::link::SetPortSettingLookup({});
    SaveModemDevices({});
    theTapiLine().mf_SetClock(nullptr);
    QFile::remove(kal::online::PhoneBookPath());
}
