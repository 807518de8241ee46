#pragma once
// Our SVG pictures, drawn through Qt's image reader. Its SVG format is a
// plugin loaded the first time a picture is read, so the program starts
// without the SVG library; nothing on the way to the first window reads one.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace kal::app {

// The picture's own size; invalid when the file is no picture.
QSize SvgPictureSize(const QString& file);

// The picture stretched over `size` (its own size when `size` is invalid) on
// `background`, as 32-bit premultiplied ARGB; a null image when the file is
// no picture.
QImage ReadSvgPicture(const QString& file, QSize size = {}, const QColor& background = Qt::transparent);

} // namespace kal::app
