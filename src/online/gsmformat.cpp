/*
 * Packs the kind of line and its chosen format texts into one 16-bit word.
 */
#include "online/gsmformat.h"

#include "platform/strings.h"

#include <QStringList>

namespace kal::online {

quint16 ComFormatWord(int kind, const QString& dataBits, const QString& parity, const QString& stopBits,
                      const QString& baud)
{
    static constexpr int kKindCode[] = {0, 2, 3, 1};
    if (kind < 0 || kind > 3)
        return 0;
    int data = 0, parityCode = 0, stop = 0, baudCode = 8;
    // Kinds 0 and 1 ignore the texts and keep rate code 8, giving 0x8000 and 0x8020.
    if (kind >= 2) {
        data = dataBits == QLatin1String("7") ? 1 : 0;
        parityCode = parity == kal::platform::LoadString(61923) ? 1 : parity == kal::platform::LoadString(61924) ? 2 : 0;
        stop = stopBits == QLatin1String("2") ? 1 : 0;
        const QStringList rates = kind == 3 ? QStringList{"300", "600", "1200", "2400", "4800", "9600", "19200"}
                                            : QStringList{"9600", "19200"};
        const int at = int(rates.indexOf(baud));
        // Both lists give a rate the same code: 9600 is 8 + 0 for GSM and 3 + 5 for kind 3. A rate
        // not in the list gives 0.
        baudCode = at < 0 ? 0 : (kind == 3 ? 3 : 8) + at;
    }
    // GSM with 8 data bits, no parity, 1 stop bit and 9600 gives 8 << 12 | 3 << 4 = 0x8030.
    return quint16(baudCode << 12 | stop << 11 | parityCode << 9 | data << 8 | kKindCode[kind] << 4);
}

} // namespace kal::online
