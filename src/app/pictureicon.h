#pragma once
// The icon of a command, drawn from its picture file the first time anything
// asks for it: a window starts without drawing the pictures of menus and
// toolbars nobody has opened yet. Once drawn it is the 24 x 24 picture of
// QIcon(QPixmap), and shows exactly as that would.
#include <QIcon>
#include <QString>

namespace kal::app {

// An icon for the SVG picture `file` (which must exist).
QIcon CommandIcon(const QString& file);

// The picture drawn at once, as a plain pixmap icon.
QIcon RenderedCommandIcon(const QString& file);

} // namespace kal::app
