/*
 * Draws SVG pictures into icons, either at once or through a LazyIcon that postpones the same
 * drawing.
 */
#include "app/pictureicon.h"

#include "app/lazyicon.h"
#include "app/svgpicture.h"

namespace kal::app {

QIcon PictureIcon(const QString& file, QSize size)
{
    // Captured by value, because the drawing may run after the caller's arguments are gone.
    return LazyIcon([file, size] { return RenderedPictureIcon(file, size); }, size);
}

QIcon RenderedPictureIcon(const QString& file, QSize size)
{
    return QIcon(RenderedPicture(file, size));
}

QPixmap RenderedPicture(const QString& file, QSize size)
{
    const QImage picture = ReadSvgPicture(file, size);
    if (!picture.isNull())
        return QPixmap::fromImage(picture);
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    return blank;
}

} // namespace kal::app
