#include "model/statepicture.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/iorect.h"
#include "model/labeltext.h"
#include "model/slotletter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// No floor: the word stands on its own line.
constexpr int kNoFloor = std::numeric_limits<int>::min();

// A disabled device's picture: its own picture drawn off-sheet, then greyed
// and lightened the way a disabled control shows.
bool DrawGreyedStatePicture(const CZNTDoc* program, QPainter* painter, const QByteArray& name, const QRect& picture, QSize size)
{
    if (picture.isEmpty())
        return false;
    // A picture drawn at its own size may be larger than the place it is
    // given; the canvas leaves it room.
    QImage own(picture.size().expandedTo(QSize(128, 128)), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    QPainter ownPainter(&own);
    const bool drawn = CZNTDoc::mfb_DrawUserOrSystemIcon(program, &ownPainter, name, QPoint(0, 0), 0, size);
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

bool DrawStatePicture(const CZNTDoc* program, QPainter* painter, const QByteArray& name, const QRect& picture, int state, bool printing,
                      PictureFit fit, int wordFloor)
{
    if (!painter)
        return false;
    const QSize size = fit == PictureFit::Stretched ? picture.size() : QSize();
    if (state == 3 && !printing)
        return DrawGreyedStatePicture(program, painter, name, picture, size);
    // Printing always shows the OFF picture.
    const int shown = printing ? 0 : (state == 1 ? 1 : 0);
    if (!CZNTDoc::mfb_DrawUserOrSystemIcon(program, painter, name, picture.topLeft(), shown, size))
        return false;
    if (!printing) {
        // The word's line starts 14 above the picture's lower edge.
        const int top = picture.bottom() + 1 - 14;
        const QPoint drop(0, std::max(top, wordFloor) - top);
        CZNTLabelText::mf_DrawStateWord(painter, name, picture.topLeft() + drop, picture.size(), state);
    }
    return true;
}

int StateWordFloorOf(const CZNTBlockItem& item)
{
    const CZNTDoc* doc = item.mfpC_GetDocument();
    if (!doc || !kal::model::isOutputLetter(item.mfui_GetDeviceLetter()))
        return kNoFloor;
    const CZNTFbdIoRect* slot = doc->mfpC_GetIoRect(item.mfui_GetDeviceLetter(), item.mfui_GetDeviceNo(), item.mfi_GetWndId());
    if (!slot || slot->mfpC_GetItem() != &item)
        return kNoFloor;
    // The label's line is 14 high.
    return slot->mfC_GetLabelPos().y() + 14;
}
