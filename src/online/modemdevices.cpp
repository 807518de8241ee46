/*
 * Keeps the list of modem devices in the settings as a count and values numbered from 1, and works
 * out the speeds to offer for a device. Loading and saving must agree on the key names and the
 * numbering. The speed list touches no settings and depends only on the two rates passed in.
 */
#include "online/modemdevices.h"

#include "platform/settings.h"

#include <array>

namespace {
const QString kModemsGroup = QStringLiteral("Modems");
// Must stay in falling order: ModemSpeedList takes the entry before a rate as the next faster one.
constexpr std::array<unsigned, 10> kRatesDown{115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200, 300, 110};
} // namespace

std::vector<ZNTModemDevice> LoadModemDevices()
{
    kal::platform::SettingsStore store(kModemsGroup);
    std::vector<ZNTModemDevice> devices;
    const quint32 count = store.intOr(QStringLiteral("Count"), 0);
    // The fixed bound also ends the loop quickly when the stored count is damaged or huge.
    for (quint32 i = 1; i <= count && i <= 64; ++i) {
        ZNTModemDevice d;
        d.name = store.stringOr(QStringLiteral("Name%1").arg(i), QString(), 100);
        d.port = store.stringOr(QStringLiteral("Port%1").arg(i), d.port, 8);
        d.firstRate = store.intOr(QStringLiteral("FirstRate%1").arg(i), d.firstRate);
        d.secondRate = store.intOr(QStringLiteral("SecondRate%1").arg(i), d.secondRate);
        devices.push_back(d);
    }
    return devices;
}

void SaveModemDevices(const std::vector<ZNTModemDevice>& devices)
{
    kal::platform::SettingsStore store(kModemsGroup);
    const quint32 old = store.intOr(QStringLiteral("Count"), 0);
    // Clears the values a shorter list no longer covers, so the old count has to be read before it
    // is overwritten. Going from 5 devices to 3 removes the values numbered 4 and 5.
    for (quint32 i = quint32(devices.size()) + 1; i <= old; ++i)
        for (const char* key : {"Name", "Port", "FirstRate", "SecondRate"})
            store.Remove(QStringLiteral("%1%2").arg(QLatin1String(key)).arg(i));
    store.WriteInt(QStringLiteral("Count"), quint32(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i) {
        const ZNTModemDevice& d = devices[i];
        const int n = int(i) + 1;
        store.WriteString(QStringLiteral("Name%1").arg(n), d.name);
        store.WriteString(QStringLiteral("Port%1").arg(n), d.port);
        store.WriteInt(QStringLiteral("FirstRate%1").arg(n), d.firstRate);
        store.WriteInt(QStringLiteral("SecondRate%1").arg(n), d.secondRate);
    }
}

QString ModemInitString()
{
    kal::platform::SettingsStore store(kModemsGroup);
    return store.stringOr(QStringLiteral("InitString"), QStringLiteral("ATZ"), 65);
}

bool ModemSpeedList(unsigned firstRate, unsigned secondRate, QStringList& list, QString& preselected)
{
    list.clear();
    size_t start = 0;
    while (start < kRatesDown.size() && kRatesDown[start] != firstRate)
        ++start;
    // An unlisted first rate leaves the list empty and the preselection as the caller passed it.
    if (start == kRatesDown.size())
        return false;
    // A second rate between two table rates is rounded up: from 115200 with 14400, the step at
    // 9600 fits, as 9600 < 14400 <= 19200, and preselects 19200.
    for (size_t i = start; i < kRatesDown.size(); ++i) {
        const unsigned rate = kRatesDown[i];
        list << QString::number(rate);
        // The fastest rate is preselected only for a line of exactly that rate.
        const bool fits = i == 0 ? secondRate == rate : rate < secondRate && secondRate <= kRatesDown[i - 1];
        if (fits)
            preselected = QString::number(i == 0 ? rate : kRatesDown[i - 1]);
    }
    return true;
}
