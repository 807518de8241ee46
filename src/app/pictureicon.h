#pragma once
// Icons of the commands and palette buttons, drawn from their SVG pictures
// the first time anything asks for them: the main window starts without
// drawing the pictures of menus, toolbars and palettes nobody has opened
// yet. Once drawn, such an icon is QIcon(QPixmap) of the picture at its size
// and shows exactly as that would.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kal::app {

// An icon for the SVG picture `file`, drawn at `size` when first needed.
QIcon PictureIcon(const QString& file, QSize size = {24, 24});

// The picture drawn at once, as a plain pixmap icon (transparent where the
// file is no picture).
QIcon RenderedPictureIcon(const QString& file, QSize size = {24, 24});

// The picture drawn at `size` on a transparent pixmap (left transparent
// where the file is no picture).
QPixmap RenderedPicture(const QString& file, QSize size);

} // namespace kal::app
