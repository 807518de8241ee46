#include "app/lazyiconstyle.h"

#include "app/lazyicon.h"

#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace kal::app {

namespace {

// A picture of `style` made when first drawn, from a copy of the option it
// was asked with.
template <class Option>
QIcon madeLater(const QStyle* style, QStyle::StandardPixmap picture, std::optional<Option> kept, const QWidget* widget)
{
    if (kept)
        kept->styleObject = nullptr; // not needed for a picture, and may not outlive the call
    return LazyIcon([style = QPointer<const QStyle>(style), picture, kept, widget = QPointer<const QWidget>(widget)] {
        return style ? style->standardIcon(picture, kept ? &*kept : nullptr, widget) : QIcon();
    });
}

} // namespace

LazyIconStyle::LazyIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const
{
    // A plain option and a dock window's are kept for the making; another
    // special one may hold what lives only as long as the call, so its
    // picture is made at once.
    if (!option)
        return madeLater<QStyleOption>(baseStyle(), picture, std::nullopt, widget);
    if (option->type == QStyleOption::SO_Default)
        return madeLater(baseStyle(), picture, std::optional(*option), widget);
    if (const auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option))
        return madeLater(baseStyle(), picture, std::optional(*dock), widget);
    return QProxyStyle::standardIcon(picture, option, widget);
}

} // namespace kal::app
