#include "app/svgpicture.h"

#include <QImageReader>

namespace kal::app {

namespace {

// Named, so the reader asks no other image format whether it knows the file.
constexpr char kFormat[] = "svg";

} // namespace

QSize SvgPictureSize(const QString& file)
{
    return QImageReader(file, kFormat).size();
}

QImage ReadSvgPicture(const QString& file, QSize size, const QColor& background)
{
    QImageReader reader(file, kFormat);
    if (size.isValid())
        reader.setScaledSize(size);
    reader.setBackgroundColor(background);
    return reader.read();
}

} // namespace kal::app
