#include "linkbox/portmap.h"

#include "platform/settings.h"

#include <mutex>

namespace kal::link {
namespace {

std::mutex g_lookupLock;
PortSettingLookup g_lookup;

// "Ports/COM3" is the value "COM3" of the settings group "Ports".
QString settingsLookup(const QString& key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    kal::platform::SettingsStore store(key.left(slash));
    return store.stringOr(key.mid(slash + 1), QString(), 4096);
}

} // namespace

QString DefaultPortDevicePath(int index)
{
    if (index >= 0 && index < 4)
        return QStringLiteral("/dev/ttyS%1").arg(index);
    if (index >= 4 && index < 8)
        return QStringLiteral("/dev/ttyUSB%1").arg(index - 4);
    if (index >= 8 && index < 10)
        return QStringLiteral("/dev/ttyACM%1").arg(index - 8);
    return {};
}

QString PortDevicePath(int index, const PortSettingLookup& lookup)
{
    if (index < 0 || index > 9)
        return {};
    const QString configured =
        lookup ? lookup(QStringLiteral("Ports/COM%1").arg(index + 1)).trimmed() : QString();
    return configured.isEmpty() ? DefaultPortDevicePath(index) : configured;
}

void SetPortSettingLookup(PortSettingLookup lookup)
{
    std::lock_guard lock(g_lookupLock);
    g_lookup = std::move(lookup);
}

PortSettingLookup CurrentPortSettingLookup()
{
    std::lock_guard lock(g_lookupLock);
    return g_lookup ? g_lookup : PortSettingLookup(settingsLookup);
}

} // namespace kal::link
