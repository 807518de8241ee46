#pragma once
// Pictures the block dialogs show: a device's icon as the diagram draws it,
// and the drawn block with its formula beside the arithmetic dialogs.
#include <QPixmap>
#include <QString>
#include <QStringList>

class CZNTBlockItem;

namespace kal::logic {

// The device's icon at `size` pixels (an empty frame when nothing draws it).
QPixmap DevicePicture(const CZNTBlockItem* device, int size = 32);
// A block box with its input and output names.
QPixmap BlockPicture(const QStringList& inputs, const QString& output, QSize size);
// A formula written out.
QPixmap FormulaPicture(const QString& formula, QSize size);
// A token of an expression row: its text drawn on a 32-pixel tile.
QPixmap TokenPicture(const QString& text, int size = 32);
// An input without a wire: its number in a circle.
QPixmap CircledDigit(int digit, int size);
// The device name a dialog shows for a source: "I05" for an input signal,
// else "B05".
QString DeviceName(unsigned type, unsigned number);

} // namespace kal::logic
