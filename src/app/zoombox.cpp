#include "app/zoombox.h"

#include <QEvent>

CZNTZoomBox::CZNTZoomBox(QWidget* parent) : QComboBox(parent)
{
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
