#include "model/statepicture.h"

#include "model/doc.h"
#include "model/labeltext.h"

#include <QImage>
#include <QPainter>

namespace {

// A disabled device's picture: its own picture drawn off-sheet, then greyed
// and lightened the way a disabled control shows.
bool DrawGreyedStatePicture(QPainter* painter, const QByteArray& name, const QRect& picture, QSize size)
{
    if (picture.isEmpty())
        return false;
    // A picture drawn at its own size may be larger than the place it is
    // given; the canvas leaves it room.
    QImage own(picture.size().expandedTo(QSize(128, 128)), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    QPainter ownPainter(&own);
    const bool drawn = CZNTDoc::mfb_DrawUserOrSystemIcon(&ownPainter, name, QPoint(0, 0), 0, size);
    ownPainter.end();
    if (!drawn)
        return false;
    for (int y = 0; y < own.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(own.scanLine(y));
        for (int x = 0; x < own.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    painter->drawImage(picture.topLeft(), own);
    return true;
}

} // namespace

bool DrawStatePicture(QPainter* painter, const QByteArray& name, const QRect& picture, int state, bool printing,
                      PictureFit fit)
{
    if (!painter)
        return false;
    const QSize size = fit == PictureFit::Stretched ? picture.size() : QSize();
    if (state == 3 && !printing)
        return DrawGreyedStatePicture(painter, name, picture, size);
    // Printing always shows the OFF picture.
    const int shown = printing ? 0 : (state == 1 ? 1 : 0);
    if (!CZNTDoc::mfb_DrawUserOrSystemIcon(painter, name, picture.topLeft(), shown, size))
        return false;
    if (!printing)
        CZNTLabelText::mf_DrawStateWord(painter, name, picture.topLeft(), picture.size(), state);
    return true;
}
