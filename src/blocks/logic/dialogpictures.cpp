/*
 * Paints the small pixmaps that block dialogs show, and builds the device names beside them. Each
 * picture function fills its new pixmap before painting, because a fresh QPixmap has undefined
 * content. The functions share no state of their own; only the device icon depends on something
 * outside, the icon painter installed in CZNTDoc.
 */
#include "blocks/logic/dialogpictures.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"

#include <QPainter>

namespace kal::logic {

QPixmap DevicePicture(const CZNTBlockItem* device, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    bool drawn = false;
    if (device && CZNTDoc::ms_SystemIconPainter) {
        // Icons are drawn at 36 pixels; scale them into the picture.
        painter.scale(size / 36.0, size / 36.0);
        // The hook reports whether it drew anything; a false answer, a missing hook or a null
        // device leads to the frame below. The transform is reset so that the frame is measured in
        // real pixels.
        drawn = CZNTDoc::ms_SystemIconPainter(&painter, device->mfC_GetIconNameV(), 0, 0, QPoint(0, 0), QSize());
        painter.resetTransform();
    }
    if (!drawn) {
        painter.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than the given width, so a 32-pixel picture
        // needs 31 to keep its right and bottom edges visible.
        painter.drawRect(0, 0, size - 1, size - 1);
    }
    return picture;
}

QPixmap BlockPicture(const QStringList& inputs, const QString& output, QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    const QRect box(size.width() / 4, 4, size.width() / 2, size.height() - 8);
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    // The extra one leaves equal gaps above and below the inputs and avoids dividing by zero for
    // an empty list. A height of 80 gives a box 72 high from y 4; two inputs then step by 24 and
    // sit at 28 and 52.
    const int step = box.height() / int(inputs.size() + 1);
    for (int i = 0; i < inputs.size(); ++i) {
        const int y = box.top() + step * (i + 1);
        painter.drawLine(0, y, box.left(), y);
        painter.drawText(QRect(box.left() + 2, y - 8, 20, 16), Qt::AlignLeft | Qt::AlignVCenter, inputs[i]);
    }
    const int y = box.center().y();
    painter.drawLine(box.right(), y, size.width(), y);
    painter.drawText(QRect(box.right() - 30, y - 8, 28, 16), Qt::AlignRight | Qt::AlignVCenter, output);
    return picture;
}

QPixmap FormulaPicture(const QString& formula, QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(192, 192, 192));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextWordWrap, formula);
    return picture;
}

QPixmap TokenPicture(const QString& text, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setBold(true);
    // At 32 pixels a single character is 16 pixels high and a longer text 10.
    font.setPixelSize(text.size() > 1 ? size / 3 : size / 2);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

QPixmap CircledDigit(int digit, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::gray);
    painter.drawEllipse(picture.rect().adjusted(1, 1, -2, -2));
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(digit));
    return picture;
}

QString DeviceName(unsigned type, unsigned number)
{
    // The number is padded to two digits but not cut: 5 gives 05, 123 stays 123.
    return QStringLiteral("%1%2").arg(type == TypeCode::Sig ? QLatin1Char('I') : QLatin1Char('B')).arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace kal::logic
