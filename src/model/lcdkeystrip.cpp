/*
 * Paints a row of eight keys and tells which key a point or a signal number belongs to. Painting
 * and both searches read one table, so an x range changed there moves the drawn key and its click
 * area together. Painting adds the strip's origin to the table's x values, while the point search
 * compares them as they are, so its caller must take the origin off first.
 */
#include "model/lcdkeystrip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// Left to right as the picture shows them.
constexpr ZNTLcdKey kKeys[] = {
    {5, 154, 5, 22, "UP KEY"},     {6, 155, 22, 40, "DOWN KEY"}, {8, 157, 56, 72, "LEFT KEY"},
    {7, 156, 72, 90, "RIGHT KEY"}, {2, 151, 108, 136, "ESC KEY"}, {3, 152, 150, 166, "+ KEY"},
    {4, 153, 166, 184, "- KEY"},   {1, 150, 196, 220, "ENTER KEY"},
};

// `dx` and `dy` give the pointing direction, one of them 0 and the other 1 or -1. For up, dy = -1
// puts the base 3 below the centre and the tip 4 above it.
void drawArrow(QPainter* p, QRect cell, int dx, int dy)
{
    const QPoint c = cell.center();
    QPolygon triangle;
    if (dx == 0)
        triangle << QPoint(c.x() - 5, c.y() - 3 * dy) << QPoint(c.x() + 5, c.y() - 3 * dy) << QPoint(c.x(), c.y() + 4 * dy);
    else
        triangle << QPoint(c.x() - 3 * dx, c.y() - 5) << QPoint(c.x() - 3 * dx, c.y() + 5) << QPoint(c.x() + 4 * dx, c.y());
    p->drawPolygon(triangle);
}

} // namespace

void CZNTLcdKeyStrip::mf_Draw(QPainter* p, QPoint origin)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(QRect(origin, kSize), QColor(212, 208, 200));
    QFont font = p->font();
    font.setPixelSize(11);
    font.setBold(true);
    p->setFont(font);
    for (const ZNTLcdKey& key : kKeys) {
        const QRect cell(origin.x() + key.left + 1, origin.y() + 3, key.right - key.left - 2, kSize.height() - 6);
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(QColor(240, 240, 240));
        p->drawRect(cell.adjusted(0, 0, -1, -1));
        p->setBrush(Qt::black);
        switch (key.code) {
        case 154: drawArrow(p, cell, 0, -1); break;
        case 155: drawArrow(p, cell, 0, 1); break;
        case 157: drawArrow(p, cell, -1, 0); break;
        case 156: drawArrow(p, cell, 1, 0); break;
        default: {
            const char* text = key.code == 151 ? "ESC" : key.code == 152 ? "+" : key.code == 153 ? "-" : "OK";
            p->drawText(cell, Qt::AlignCenter, QString::fromLatin1(text));
        }
        }
    }
    p->restore();
}

const ZNTLcdKey* CZNTLcdKeyStrip::mfpC_KeyAt(QPoint point)
{
    if (point.y() <= 2 || point.y() >= 19)
        return nullptr;
    // Both ends are exclusive, so x = 22, which ends the up key and starts the down key, hits
    // neither.
    for (const ZNTLcdKey& key : kKeys)
        if (point.x() > key.left && point.x() < key.right)
            return &key;
    return nullptr;
}

const ZNTLcdKey* CZNTLcdKeyStrip::mfpC_KeyOfSignal(int signal)
{
    for (const ZNTLcdKey& key : kKeys)
        if (key.signal == signal)
            return &key;
    return nullptr;
}
