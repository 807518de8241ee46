#pragma once
// The two packed forms of the controller's serial-port settings that leave a
// program: the 16-bit communication-format word and the packed SIM PIN.
#include <QString>
#include <QtGlobal>

namespace kal::online {

// Line kinds: 0 not used, 1 dial-up modem, 2 GSM modem, 3 other device.
// The texts are the chosen items of the data-bits, parity, stop-bits and
// baud lists (parity in the program's words).
quint16 ComFormatWord(int kind, const QString& dataBits, const QString& parity, const QString& stopBits,
                      const QString& baud);

} // namespace kal::online
