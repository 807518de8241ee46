/*
 * Converts the 40-byte picture header to and from little-endian bytes and checks a whole bitmap
 * file held in memory. The parser fills its output only after the last check has passed, so a
 * refused file leaves the caller's structure as it was.
 */
#include "userfunc/bmpformat.h"

#include <QtEndian>

namespace kal::userfunc {

namespace {

template <class T>
T le(const char* p)
{
    return qFromLittleEndian<T>(p);
}

template <class T>
void put(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian<T>(v, b);
    out.append(b, sizeof(T));
}

constexpr int kFileHeaderBytes = 14;

} // namespace

QByteArray BmpInfoHeader::mfC_Bytes() const
{
    QByteArray out;
    out.reserve(kBytes);
    // The order and widths written here must match the offsets in mfs_FromBytes; writing field by
    // field keeps struct padding out of the bytes.
    put(out, size);
    put(out, width);
    put(out, height);
    put(out, planes);
    put(out, bitCount);
    put(out, compression);
    put(out, sizeImage);
    put(out, xPelsPerMeter);
    put(out, yPelsPerMeter);
    put(out, clrUsed);
    put(out, clrImportant);
    return out;
}

BmpInfoHeader BmpInfoHeader::mfs_FromBytes(const char* d)
{
    BmpInfoHeader h;
    h.size = le<quint32>(d);
    h.width = le<qint32>(d + 4);
    h.height = le<qint32>(d + 8);
    h.planes = le<quint16>(d + 12);
    h.bitCount = le<quint16>(d + 14);
    h.compression = le<quint32>(d + 16);
    h.sizeImage = le<quint32>(d + 20);
    h.xPelsPerMeter = le<qint32>(d + 24);
    h.yPelsPerMeter = le<qint32>(d + 28);
    h.clrUsed = le<quint32>(d + 32);
    h.clrImportant = le<quint32>(d + 36);
    return h;
}

int mfi_ColorCount(const BmpInfoHeader& header)
{
    // A stated count wins over the depth and is capped: 20 gives 20 even at 4 bits, 300 gives 256.
    if (header.clrUsed != 0)
        return int(std::min<quint32>(header.clrUsed, 256));
    switch (header.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

BmpReadResult mfe_ParseBmp(const QByteArray& file, BmpFile& out, int maxSide)
{
    if (file.size() < kFileHeaderBytes + BmpInfoHeader::kBytes)
        return BmpReadResult::Unreadable;
    const char* d = file.constData();
    const quint32 pixelOffset = le<quint32>(d + 10);
    const BmpInfoHeader h = BmpInfoHeader::mfs_FromBytes(d + kFileHeaderBytes);
    if (le<quint16>(d) != 0x4D42 || h.size != 40 || (h.bitCount != 4 && h.bitCount != 8) || h.compression != 0)
        return BmpReadResult::BadFormat;
    // Top-down pictures (negative height) and empty ones are refused too.
    if (h.width <= 0 || h.height <= 0 || h.width > maxSide || h.height > maxSide)
        return BmpReadResult::BadFormat;
    // Zero stands for the full palette of the depth: 16 entries at 4 bits, 256 at 8.
    const quint32 colours = h.clrUsed ? h.clrUsed : (1u << h.bitCount);
    if (colours > (1u << h.bitCount))
        return BmpReadResult::BadFormat;
    const qint64 tableEnd = kFileHeaderBytes + BmpInfoHeader::kBytes + qint64(colours) * 4;
    // Width 10 at 4 bits needs 5 bytes, padded to 8; with height 3 the rows take 24 bytes.
    const qint64 rowBytes = qint64(mfi_PaddedRowBytes(h.width, h.bitCount)) * h.height;
    // A gap between colour table and rows is accepted, but the rows may not begin inside the table
    // or run past the end of the file.
    if (pixelOffset < tableEnd || qint64(pixelOffset) + rowBytes > file.size())
        return BmpReadResult::BadFormat;
    out.header = h;
    // The computed size replaces the file's own value, which may be 0 in uncompressed bitmaps.
    out.header.sizeImage = quint32(rowBytes);
    out.colorTable = file.mid(kFileHeaderBytes + BmpInfoHeader::kBytes, qsizetype(colours) * 4);
    out.rows = file.mid(pixelOffset, rowBytes);
    return BmpReadResult::Ok;
}

} // namespace kal::userfunc
