#pragma once
// Which device file stands for "COM1" .. "COM10". The mapping lives in the
// settings under "Ports/COM1" ...; a missing entry takes the default
// (/dev/ttyS0..3, /dev/ttyUSB0..3, /dev/ttyACM0..1).
#include <QString>
#include <QStringList>

#include <functional>

namespace kal::link {

// Reads one settings value by key ("Ports/COM3"); an empty string when unset.
using PortSettingLookup = std::function<QString(const QString& key)>;

// Device path of COM port `index` (0 for COM1 .. 9 for COM10) through `lookup`.
QString PortDevicePath(int index, const PortSettingLookup& lookup);

// Default device path of COM port `index`.
QString DefaultPortDevicePath(int index);

// Device path of a port name "COM1" .. "COM10" through the current lookup;
// empty for any other name.
QString PortNameDevicePath(const QString& portName);

// "COM3: /dev/ttyUSB0", the port with its device, for messages about a port
// that cannot be used; empty for a name that is no COM port.
QString PortDeviceLabel(const QString& portName);

// Stores the device of COM port `index` in the settings; the default device
// (or an empty path) removes the entry.
void SavePortDevicePath(int index, const QString& devicePath);

// The machine's serial devices: the terminals the kernel backs with a device
// (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, ...), sorted, then the stable
// names under /dev/serial/by-id.
QStringList SerialDevices();

// The lookup the link layer uses; the application settings unless replaced.
void SetPortSettingLookup(PortSettingLookup lookup);
PortSettingLookup CurrentPortSettingLookup();

} // namespace kal::link
