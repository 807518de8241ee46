/*
 * Turns a display password into a 16-bit word and back; both directions go through
 * NormalizeDisplayPassword, so the words 0 and 10000 read back as no password.
 */
#include "model/displaypasswords.h"

namespace kal::model {

QByteArray NormalizeDisplayPassword(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 4)
        return {};
    for (char c : text) {
        if (c < '0' || c > '9')
            return {};
    }
    // All zeros count as none, so 0 is never produced.
    if (text.toInt() == 0)
        return {};
    return QByteArray(4 - text.size(), '0') + text;
}

quint16 DisplayPasswordWord(const QByteArray& password)
{
    const QByteArray normal = NormalizeDisplayPassword(password);
    return normal.isEmpty() ? quint16(0xFFFF) : quint16(normal.toUInt());
}

QByteArray DisplayPasswordFromWord(quint16 word)
{
    return word == 0xFFFF ? QByteArray() : NormalizeDisplayPassword(QByteArray::number(word));
}

} // namespace kal::model
