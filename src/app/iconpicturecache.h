#pragma once
// Device pictures: each picture file is rendered once for each size it is
// shown at (one size per zoom, or a printer's resolution) and then copied,
// instead of being read and rendered as vectors for every pin and block of
// every paint.
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

class CZNTIconPictureCache {
public:
    // Draws the picture of `file` with its top-left corner at `pos` (painter
    // coordinates), at its own size or stretched to `size` when that is not
    // empty. FALSE when the file is no picture.
    static bool mfb_Draw(QPainter* painter, const QString& file, QPoint pos, QSize size = {});
};
