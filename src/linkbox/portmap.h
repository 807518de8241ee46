#pragma once
// Which device file stands for "COM1" .. "COM10". The mapping lives in the
// settings under "Ports/COM1" ...; a missing entry takes the default
// (/dev/ttyS0..3, /dev/ttyUSB0..3, /dev/ttyACM0..1).
#include <QString>

#include <functional>

namespace kal::link {

// Reads one settings value by key ("Ports/COM3"); an empty string when unset.
using PortSettingLookup = std::function<QString(const QString& key)>;

// Device path of COM port `index` (0 for COM1 .. 9 for COM10) through `lookup`.
QString PortDevicePath(int index, const PortSettingLookup& lookup);

// Default device path of COM port `index`.
QString DefaultPortDevicePath(int index);

// The lookup the link layer uses; the application settings unless replaced.
void SetPortSettingLookup(PortSettingLookup lookup);
PortSettingLookup CurrentPortSettingLookup();

} // namespace kal::link
