/*
 * Lays out a complete BMP file in memory and reads single pixels back from rows of that layout.
 * The builder fills a colour table and pixel rows first, because the headers in front of them
 * carry their sizes. Both functions share the padded row stride and the bottom-up row order, so
 * the two must change together.
 */
#include "bmpfiles.h"

#include "userfunc/bmpformat.h"

#include <QtEndian>

namespace bmptest {

using kal::userfunc::mfi_PaddedRowBytes;

QByteArray makeBmp(const Spec& s)
{
    const int entries = s.fullTable ? (1 << s.bits) : int(s.colours.size());
    QByteArray table(4 * entries, '\0');
    for (int i = 0; i < entries && i < s.colours.size(); ++i) {
        table[4 * i] = char(qBlue(s.colours[i]));
        table[4 * i + 1] = char(qGreen(s.colours[i]));
        table[4 * i + 2] = char(qRed(s.colours[i]));
    }
    const int stride = mfi_PaddedRowBytes(s.width, s.bits);
    QByteArray rows(stride * s.height, '\0');
    for (int y = 0; y < s.height; ++y) {
        // With height 8, y = 0 lands in stored row 7.
        char* row = rows.data() + (s.height - 1 - y) * stride;
        for (int x = 0; x < s.width; ++x) {
            const int v = s.pixel(x, y);
            if (s.bits == 8)
                row[x] = char(v);
            else if (x % 2 == 0)
                row[x / 2] = char((uchar(row[x / 2]) & 0x0F) | (v << 4));
            else
                row[x / 2] = char((uchar(row[x / 2]) & 0xF0) | (v & 0x0F));
        }
    }
    kal::userfunc::BmpInfoHeader h;
    h.width = s.width;
    h.height = s.height;
    h.bitCount = quint16(s.bits);
    h.sizeImage = quint32(rows.size());
    h.clrUsed = s.fullTable ? 0 : quint32(entries);
    // A full 8-bit table takes 1024 bytes, so the pixels start at 1078.
    const quint32 offset = 14 + 40 + quint32(table.size());
    char fh[14] = {'B', 'M'};
    qToLittleEndian<quint32>(offset + quint32(rows.size()), fh + 2);
    qToLittleEndian<quint32>(offset, fh + 10);
    return QByteArray(fh, 14) + h.mfC_Bytes() + table + rows;
}

int pixelAt(const QByteArray& rows, int width, int height, int bits, int x, int y)
{
    Q_UNUSED(width);
    const int stride = mfi_PaddedRowBytes(width, bits);
    const auto* row = reinterpret_cast<const uchar*>(rows.constData()) + (height - 1 - y) * stride;
    if (bits == 8)
        return row[x];
    // At 4 bits the even x is the high half of the byte.
    return (x % 2) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
}

} // namespace bmptest
