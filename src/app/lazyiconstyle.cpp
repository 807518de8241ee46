#include "app/lazyiconstyle.h"

#include "app/lazyicon.h"

#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace kal::app {

LazyIconStyle::LazyIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const
{
    // A plain option is kept for the making; a special one lives only as long
    // as the call, so its picture is made at once.
    if (option && option->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(picture, option, widget);
    std::optional<QStyleOption> kept;
    if (option) {
        kept = *option;
        kept->styleObject = nullptr; // not needed for a picture, and may not outlive the call
    }
    return LazyIcon([style = QPointer<const QStyle>(baseStyle()), picture, kept,
                     widget = QPointer<const QWidget>(widget)] {
        return style ? style->standardIcon(picture, kept ? &*kept : nullptr, widget) : QIcon();
    });
}

} // namespace kal::app
