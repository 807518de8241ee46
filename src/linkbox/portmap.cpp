/*
 * Resolves COM port numbers to Linux device paths: a path found by the lookup wins, otherwise a
 * fixed table by index answers. The lookup is one shared function guarded by a mutex, with the
 * application settings standing in while none is set. Saving goes straight to the settings store,
 * not through that lookup.
 */
#include "linkbox/portmap.h"

#include "platform/settings.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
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
    // An empty lookup function counts as nothing configured, and a value of blanks is trimmed to
    // empty, so both end at the default path.
    const QString configured =
        lookup ? lookup(QStringLiteral("Ports/COM%1").arg(index + 1)).trimmed() : QString();
    return configured.isEmpty() ? DefaultPortDevicePath(index) : configured;
}

QString PortNameDevicePath(const QString& portName)
{
    const QString upper = portName.trimmed().toUpper();
    if (!upper.startsWith(QLatin1String("COM")))
        return {};
    bool ok = false;
    const int n = upper.mid(3).toInt(&ok);
    // COM10 becomes index 9; COM0 and COM11 become -1 and 10, which PortDevicePath answers with an
    // empty path.
    return ok ? PortDevicePath(n - 1, CurrentPortSettingLookup()) : QString();
}

QString PortDeviceLabel(const QString& portName)
{
    const QString path = PortNameDevicePath(portName);
    return path.isEmpty() ? QString() : portName.trimmed().toUpper() + QStringLiteral(": ") + path;
}

void SavePortDevicePath(int index, const QString& devicePath)
{
    if (index < 0 || index > 9)
        return;
    kal::platform::SettingsStore store(QStringLiteral("Ports"));
    const QString name = QStringLiteral("COM%1").arg(index + 1);
    const QString path = devicePath.trimmed();
    if (path.isEmpty() || path == DefaultPortDevicePath(index))
        store.Remove(name);
    else
        store.WriteString(name, path);
}

QStringList SerialDevices()
{
    // Virtual terminals and pseudo-terminals have no "device" link.
    QStringList devices;
    const QDir classes(QStringLiteral("/sys/class/tty"));
    for (const QString& name : classes.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
        if (QFileInfo::exists(classes.filePath(name) + QStringLiteral("/device")))
            devices << QStringLiteral("/dev/") + name;
    // Numeric order puts ttyS2 before ttyS10.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(devices.begin(), devices.end(), numeric);
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The links lead to device files, which entryList leaves out unless QDir::System is set.
    for (const QString& name : byId.entryList(QDir::Files | QDir::System, QDir::Name))
        devices << byId.filePath(name);
    return devices;
}

void SetPortSettingLookup(PortSettingLookup lookup)
{
    std::lock_guard lock(g_lookupLock);
    g_lookup = std::move(lookup);
}

PortSettingLookup CurrentPortSettingLookup()
{
    // A copy is returned, so the caller runs the lookup after the lock is released.
    std::lock_guard lock(g_lookupLock);
    return g_lookup ? g_lookup : PortSettingLookup(settingsLookup);
}

} // namespace kal::link
