#pragma once
// The device-independent picture layout shared by the user pictures and the
// bitmap files: the 40-byte info header, the colour table and bottom-up rows
// padded to whole 32-bit words.
#include <QByteArray>
#include <QtGlobal>

namespace kal::userfunc {

struct BmpInfoHeader {
    quint32 size = 40;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 1;
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 sizeImage = 0;
    qint32 xPelsPerMeter = 0;
    qint32 yPelsPerMeter = 0;
    quint32 clrUsed = 0;
    quint32 clrImportant = 0;

    static constexpr int kBytes = 40;
    QByteArray mfC_Bytes() const;
    static BmpInfoHeader mfs_FromBytes(const char* data); // kBytes bytes
};

// Bytes of a row of `width` pixels at `bits` per pixel, padded to 4 bytes.
inline int mfi_PaddedRowBytes(int width, int bits)
{
    return int(((qint64(width) * bits + 31) / 32) * 4);
}

// Bytes of a row that hold picture data (before the padding).
inline int mfi_UsedRowBytes(int width, int bits)
{
    return int((qint64(width) * bits + 7) / 8);
}

// Colour count of the table that follows the header: colours used when not
// 0, else 2, 16 or 256 by depth (0 for deeper pictures).
int mfi_ColorCount(const BmpInfoHeader& header);

// A ".bmp" file as the user pictures accept it: 14-byte file header "BM",
// 40-byte info header, 4 or 8 bits, no compression, positive sizes, no more
// colours than the depth allows, rows inside the file. Anything else is
// refused; the caller tells the user.
struct BmpFile {
    BmpInfoHeader header;
    QByteArray colorTable; // 4 bytes an entry (blue, green, red, 0), colour-count entries
    QByteArray rows;       // height x padded row bytes, bottom-up
};

enum class BmpReadResult { Ok, Unreadable, BadFormat };

// `maxSide` bounds width and height: the pictures are icons, and a file
// claiming a huge picture is refused before anything is allocated for it.
BmpReadResult mfe_ParseBmp(const QByteArray& file, BmpFile& out, int maxSide = 4096);

} // namespace kal::userfunc
