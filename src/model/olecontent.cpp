/*
 * Packs an object's kind, name, MIME type and payload into one byte string, unpacks it again, and
 * works out the picture and size to show. Parsing depends on the field order and little-endian
 * layout that composing writes. The extent is computed from the image and the image from the
 * bytes, so for a link each of these calls opens the linked file anew.
 */
#include "model/olecontent.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace {
constexpr char kMagic[4] = {'K', 'O', 'L', 'E'};
// Longest name or MIME type a header may carry.
constexpr int kMaxText = 4096;
// An icon with its name: 48 x 40 pixels at 96 dpi.
constexpr int kIconWidthHimetric = 48 * 2540 / 96;
constexpr int kIconHeightHimetric = 40 * 2540 / 96;
} // namespace

QByteArray ZNTOleContent::mfC_Compose() const
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::LittleEndian);
    ds.writeRawData(kMagic, 4);
    ds << qint32(kind);
    const QByteArray n = name.toUtf8(), m = mimeType.toUtf8();
    ds << quint32(n.size());
    ds.writeRawData(n.constData(), int(n.size()));
    ds << quint32(m.size());
    ds.writeRawData(m.constData(), int(m.size()));
    const QByteArray rest = kind == Link ? path.toUtf8() : data;
    // The payload goes last and carries no length: the parser takes all that remains after the
    // MIME type.
    ds.writeRawData(rest.constData(), int(rest.size()));
    return out;
}

std::optional<ZNTOleContent> ZNTOleContent::mfo_Parse(const QByteArray& native)
{
    QDataStream ds(native);
    ds.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    if (ds.readRawData(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return std::nullopt;
    ZNTOleContent c;
    qint32 kind = 0;
    ds >> kind;
    // A stream that ends before the kind leaves it at 0, which passes as Embedded; the status test
    // on the next length then rejects it.
    if (kind != Embedded && kind != Link)
        return std::nullopt;
    c.kind = kind;
    auto text = [&ds](QString& out) {
        quint32 size = 0;
        ds >> size;
        // The length is checked before the buffer is made, so a damaged header cannot ask for a
        // huge allocation.
        if (ds.status() != QDataStream::Ok || size > quint32(kMaxText))
            return false;
        QByteArray bytes(int(size), '\0');
        if (ds.readRawData(bytes.data(), int(size)) != int(size))
            return false;
        out = QString::fromUtf8(bytes);
        return true;
    };
    if (!text(c.name) || !text(c.mimeType))
        return std::nullopt;
    const QByteArray rest = native.mid(int(ds.device()->pos()));
    if (c.kind == Link)
        c.path = QString::fromUtf8(rest);
    else
        c.data = rest;
    return c;
}

std::optional<ZNTOleContent> ZNTOleContent::mfo_FromFile(const QString& file, bool link)
{
    QFile f(file);
    // A link needs a readable file too, though only its path is kept.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    ZNTOleContent c;
    c.kind = link ? Link : Embedded;
    c.name = QFileInfo(file).fileName();
    c.mimeType = QMimeDatabase().mimeTypeForFile(file).name();
    if (link)
        c.path = QFileInfo(file).absoluteFilePath();
    else
        c.data = f.readAll();
    return c;
}

QByteArray ZNTOleContent::mfC_Bytes() const
{
    if (kind != Link)
        return data;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage ZNTOleContent::mfC_Image() const
{
    if (!mimeType.startsWith(QLatin1String("image/")))
        return {};
    QByteArray bytes = mfC_Bytes();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

QSize ZNTOleContent::mfC_Extent() const
{
    const QImage image = mfC_Image();
    // A linked image that cannot be read lands here as well and takes the icon's 1270 x 1058.
    if (image.isNull())
        return QSize(kIconWidthHimetric, kIconHeightHimetric);
    // Dots per metre to 0.01 mm: 100000 hundredths of a millimetre a metre.
    const int dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780;
    const int dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780;
    // The product is 64-bit because a width above 21474 would overflow an int. 300 pixels at 3780
    // dots per metre give 7936, about 79 mm.
    return QSize(int(qint64(image.width()) * 100000 / dpmX), int(qint64(image.height()) * 100000 / dpmY));
}
