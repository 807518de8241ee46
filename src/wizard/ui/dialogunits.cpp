/*
 * Derives a font's average character width and height, each at least 1.
 */
#include "wizard/ui/dialogunits.h"

#include <QFontMetrics>
#include <QWidget>

CWizDialogUnits::CWizDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounds the average of 52 letters: 338 pixels give 13, then 7.
    m_BaseX = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    m_BaseY = std::max(1, metrics.height());
}

CWizDialogUnits::CWizDialogUnits(const QWidget* widget) : CWizDialogUnits(widget->font()) {}
