/*
 * Holds a small palette picture as a BMP header, a colour table and bottom-up pixel rows, and
 * moves it between BMP files, the archive and the screen. Loading parses the bytes, then crops or
 * pads the rows to the wanted size. Header, table and rows must agree at all times, because row
 * offsets are worked out from the header. The QImage used for drawing is built from them on first
 * use and kept, so a change to the rows must discard it.
 */
#include "userfunc/userdib.h"

#include "platform/messageservice.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>

using namespace kal::userfunc;
using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTUserDIB, kal::platform::Object, 0)

namespace {

constexpr unsigned kBadBitmapMessage = 13066;

// Never read more of a file than an icon can use; a bigger file is not one.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

} // namespace

void CZNTUserDIB::mf_Clear()
{
    m_Header = {};
    mC_Info.clear();
    mC_Bits.clear();
    m_Image = {};
}

// Failure leaves the picture empty, not as it was, because the old contents go first. A file that
// cannot be opened fails silently; one over the limit shows a message. Exactly 4194304 bytes still
// pass.
bool CZNTUserDIB::mfh_LoadBmpFile(const QString& path, int width, int height)
{
    mf_Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > kMaxFileBytes) {
        kal::platform::ShowMessage(kBadBitmapMessage, kal::platform::MessageIcon::Error);
        return false;
    }
    return mfb_LoadBmpBytes(file.readAll(), width, height);
}

bool CZNTUserDIB::mfb_LoadBmpBytes(const QByteArray& bytes, int width, int height)
{
    mf_Clear();
    BmpFile bmp;
    switch (mfe_ParseBmp(bytes, bmp)) {
    case BmpReadResult::Unreadable:
        return false;
    case BmpReadResult::BadFormat:
        kal::platform::ShowMessage(kBadBitmapMessage, kal::platform::MessageIcon::Error);
        return false;
    case BmpReadResult::Ok:
        break;
    }
    m_Header = bmp.header;
    // The table always gets its full length, 64 bytes for 4 bits and 1024 for 8, with missing
    // entries black. mfC_GetImage relies on this when it reads every possible index.
    mC_Info = QByteArray(4 << m_Header.bitCount, '\0');
    std::copy(bmp.colorTable.cbegin(), bmp.colorTable.cend(), mC_Info.begin());
    mC_Bits = bmp.rows;
    mf_Fit(width, height, mfs_FillByte(m_Header.bitCount, bmp.colorTable));
    return true;
}

// The caller owns the result. At 36 x 36 a row needs 18 bytes, padded to 20, so the buffer holds
// 720 bytes of 0xFF, each being two pixels of index 15.
CZNTUserDIB* CZNTUserDIB::mfs_Blank(int width, int height)
{
    auto* blank = new CZNTUserDIB;
    blank->m_Header.width = width;
    blank->m_Header.height = height;
    blank->m_Header.bitCount = 4;
    blank->mC_Info = QByteArray(4 * 16, '\0');
    std::fill_n(blank->mC_Info.data() + 4 * 15, 3, char(0xFF)); // index 15 white
    // The stride comes from the width and bit count, so both must be set before this line.
    blank->mC_Bits = QByteArray(qsizetype(blank->mfi_Stride()) * height, char(0xFF));
    blank->m_Header.sizeImage = quint32(blank->mC_Bits.size());
    return blank;
}

// Gives the byte that padding is made of. At 4 bits it is two pixels of index 15, whatever colour
// that is. Otherwise it is the last pure white entry, so a table whose only white is entry 7 gives
// 7, and 255 when there is none.
quint8 CZNTUserDIB::mfs_FillByte(int bits, const QByteArray& table)
{
    if (bits == 4)
        return 0xFF;
    for (int i = int(table.size() / 4) - 1; i >= 0; --i) {
        const auto* e = reinterpret_cast<const uchar*>(table.constData() + 4 * i);
        if (e[0] == 255 && e[1] == 255 && e[2] == 255)
            return quint8(i);
    }
    return 255;
}

// Crops first and pads afterwards, each test seeing the sizes the previous step left. For a target
// of 36 x 36, a 48 x 20 picture is cropped to 36 x 20 and then padded to 36 rows.
void CZNTUserDIB::mf_Fit(int width, int height, quint8 fill)
{
    if (width < m_Header.width)
        mf_CropTo(width, std::min(m_Header.height, height), fill);
    else if (m_Header.height > height)
        mf_CropTo(m_Header.width, height, fill);
    if (m_Header.height < height)
        mf_PadHeight(height, fill);
    if (m_Header.width < width)
        mf_PadWidth(width, fill);
    m_Image = {};
}

// The height must not exceed the present one, or firstKept turns negative and the copy starts
// before the buffer; mf_Fit sees to that. Going from 48 rows to 36, firstKept is 12 and the 12
// lowest rows are dropped.
void CZNTUserDIB::mf_CropTo(int width, int height, quint8 fill)
{
    const int bits = m_Header.bitCount;
    const int oldStride = mfi_Stride();
    const int newStride = mfi_PaddedRowBytes(width, bits);
    // A 16-colour picture of odd width keeps one more pixel so that the kept
    // part ends on a whole byte.
    const int keep = std::min(mfi_UsedRowBytes(width, bits), oldStride);
    QByteArray rows(qsizetype(newStride) * height, char(fill));
    // The top rows of the picture are the last rows of the bottom-up buffer.
    const int firstKept = m_Header.height - height;
    for (int r = 0; r < height; ++r)
        std::copy_n(mC_Bits.constData() + qsizetype(firstKept + r) * oldStride, keep,
                    rows.data() + qsizetype(r) * newStride);
    mC_Bits = rows;
    m_Header.width = width;
    m_Header.height = height;
    m_Header.sizeImage = quint32(rows.size());
}

void CZNTUserDIB::mf_PadHeight(int height, quint8 fill)
{
    // The new rows go below the picture: first in the bottom-up buffer.
    const qsizetype added = qsizetype(height - m_Header.height) * mfi_Stride();
    // The added size was worked out from the old height, so the header may change only after it.
    mC_Bits.prepend(QByteArray(added, char(fill)));
    m_Header.height = height;
    m_Header.sizeImage += quint32(added);
}

void CZNTUserDIB::mf_PadWidth(int width, quint8 fill)
{
    const int bits = m_Header.bitCount;
    const int oldStride = mfi_Stride();
    const int used = mfi_UsedRowBytes(m_Header.width, bits);
    const int newStride = mfi_PaddedRowBytes(width, bits);
    // With an odd width the last byte's low half was unused and may hold anything, but widening
    // makes it a visible pixel. At width 5 the third byte 0x30 becomes 0x3F, giving the new sixth
    // pixel index 15 like the rest of the padding.
    const bool halfByte = bits == 4 && (m_Header.width % 2) != 0;
    QByteArray rows(qsizetype(newStride) * m_Header.height, char(fill));
    for (int r = 0; r < m_Header.height; ++r) {
        char* dst = rows.data() + qsizetype(r) * newStride;
        std::copy_n(mC_Bits.constData() + qsizetype(r) * oldStride, used, dst);
        if (halfByte)
            dst[used - 1] = char((uchar(dst[used - 1]) & 0xF0) | 0x0F);
    }
    mC_Bits = rows;
    m_Header.width = width;
    m_Header.sizeImage = quint32(rows.size());
}

// An empty picture gives a null image. Otherwise the first call builds the image and later calls
// return the kept one.
QImage CZNTUserDIB::mfC_GetImage() const
{
    if (mfb_IsEmpty() || !m_Image.isNull())
        return m_Image;
    const int w = m_Header.width, h = m_Header.height, bits = m_Header.bitCount;
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < (1 << bits); ++i) {
        const auto* e = reinterpret_cast<const uchar*>(mC_Info.constData() + 4 * i);
        colours.append(qRgb(e[2], e[1], e[0]));
    }
    image.setColorTable(colours);
    const int stride = mfi_Stride();
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uchar*>(mC_Bits.constData()) + qsizetype(h - 1 - y) * stride;
        uchar* dst = image.scanLine(y);
        // At 4 bits the even pixel is the high half of its byte: pixels 4 and 5 both come from
        // byte 2.
        for (int x = 0; x < w; ++x)
            dst[x] = bits == 8 ? src[x] : ((x % 2) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4));
    }
    m_Image = image;
    return m_Image;
}

// Only the size of the rectangle counts, not its position; an empty one means the picture's
// natural size. False means nothing was drawn.
bool CZNTUserDIB::mfb_Draw(QPainter* painter, int x, int y, const QRect& rect) const
{
    if (mfb_IsEmpty() || !painter)
        return false;
    const bool natural = rect.isEmpty();
    const QRect target(x, y, natural ? m_Header.width : rect.width(), natural ? m_Header.height : rect.height());
    painter->fillRect(target, Qt::white);
    painter->drawImage(target, mfC_GetImage());
    return true;
}

QByteArray CZNTUserDIB::mfC_BmpFileBytes() const
{
    if (mfb_IsEmpty())
        return {};
    const QByteArray table = mC_Info.left(4 * mfi_ColorCount(m_Header));
    BmpInfoHeader header = m_Header;
    // Recomputed because Serialize accepts a stored size larger than the rows need; the surplus is
    // cut off below.
    header.sizeImage = quint32(mfi_Stride()) * quint32(header.height);
    QByteArray out;
    // With 16 colours the pixels start at 14 + 40 + 64 = 118, so a 36 x 36 picture makes a file of
    // 838 bytes.
    const quint32 offset = 14 + BmpInfoHeader::kBytes + quint32(table.size());
    char fileHeader[14] = {'B', 'M'};
    qToLittleEndian<quint32>(offset + header.sizeImage, fileHeader + 2);
    qToLittleEndian<quint32>(offset, fileHeader + 10);
    out.append(fileHeader, 14);
    out.append(header.mfC_Bytes());
    out.append(table);
    out.append(mC_Bits.left(header.sizeImage));
    return out;
}

void CZNTUserDIB::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        const BmpInfoHeader& h = m_Header;
        // The bit count goes out twice, alone and again within the header. Loading reads both and
        // rejects the picture if they differ, so the field order here and there must stay the
        // same.
        ar << h.bitCount << h.size << h.width << h.height << h.planes << h.bitCount << h.compression
           << h.sizeImage << h.xPelsPerMeter << h.yPelsPerMeter << h.clrUsed << h.clrImportant;
        if (h.bitCount != 24)
            ar.WriteRaw(mC_Info.constData(), 4 * qint64(mfi_ColorCount(h)));
        ar.WriteRaw(mC_Bits.constData(), h.sizeImage);
        return;
    }
    mf_Clear();
    quint16 bits = 0;
    BmpInfoHeader h;
    ar >> bits >> h.size >> h.width >> h.height >> h.planes >> h.bitCount >> h.compression >> h.sizeImage
        >> h.xPelsPerMeter >> h.yPelsPerMeter >> h.clrUsed >> h.clrImportant;
    // A stored picture is outside input: its sizes are checked before
    // anything is allocated for it.
    const bool sane = (bits == 4 || bits == 8) && h.bitCount == bits && h.compression == 0 && h.width >= 1
        && h.width <= kMaxStoredSide && h.height >= 1 && h.height <= kMaxStoredSide
        && h.clrUsed <= (1u << bits) && h.sizeImage >= quint32(mfi_PaddedRowBytes(h.width, bits)) * quint32(h.height);
    // A 4-bit picture of 36 x 36 needs a sizeImage of at least 720: 700 is rejected, more is
    // accepted.
    if (!sane)
        throw ArchiveError(ArchiveError::Generic);
    // The archive always holds the 40-byte header's fields, whatever its size
    // field says; the picture keeps the size its ".bmp" files are read with.
    h.size = BmpInfoHeader::kBytes;
    const qint64 tableBytes = 4 * qint64(mfi_ColorCount(h));
    // The sum is 64 bits wide, so a huge sizeImage cannot wrap round and pass.
    if (tableBytes + h.sizeImage > ar.bytesLeft())
        throw ArchiveError(ArchiveError::EndOfFile);
    QByteArray info(4 << bits, '\0');
    ar.ReadRaw(info.data(), tableBytes);
    QByteArray rows = ar.ReadRaw(h.sizeImage);
    // The members are set only after both reads, so an exception on the way leaves the picture
    // empty rather than half loaded.
    m_Header = h;
    mC_Info = info;
    mC_Bits = rows;
}
