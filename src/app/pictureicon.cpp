#include "app/pictureicon.h"

#include "app/lazyicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kal::app {

QIcon PictureIcon(const QString& file, QSize size)
{
    return LazyIcon([file, size] { return RenderedPictureIcon(file, size); }, size);
}

QIcon RenderedPictureIcon(const QString& file, QSize size)
{
    QSvgRenderer renderer(file);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter p(&pm);
        renderer.render(&p);
    }
    return QIcon(pm);
}

} // namespace kal::app
