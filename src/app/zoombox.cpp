#include "app/zoombox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The zoom list drops down under the box as a plain list, the zoom shown
// marked in it. A list laid over the box with the shown zoom's line on the
// box does not fit above a window at the screen's top: it starts at the
// screen's edge instead, and the line under the resting pointer (100 %)
// would be marked.
class ZNTDropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* dropDownListStyle()
{
    // One for the program, gone with the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ZNTDropDownListStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

CZNTZoomBox::CZNTZoomBox(QWidget* parent) : QComboBox(parent)
{
    setStyle(dropDownListStyle());
    addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"),
              QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%")});
    setFixedWidth(80 - 12);
    setCurrentIndex(-1);
    setEnabled(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            mf_UseBoldFace();
    });
}

void CZNTZoomBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && isEnabled())
        mf_UseBoldFace();
    QComboBox::changeEvent(event);
}

void CZNTZoomBox::mf_UseBoldFace()
{
    if (mb_Bold)
        return;
    mb_Bold = true;
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}
