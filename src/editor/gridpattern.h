#pragma once
// The grid dots of a sheet. A sheet holds tens of thousands of them; at a
// zoom where the spacing is a whole number of pixels they are painted from
// one small picture of a few dots, made once per zoom, spacing and colour
// and laid like tiles; otherwise only the dots inside the damaged area are
// drawn, in one call.
#include "model/docrect.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

class QPainter;

class CZNTGridPattern {
public:
    // The dots of a sheet with frame `base` and spacing (horzSpace,
    // vertSpace), inside `docClip`, in `color`.
    void mf_Draw(QPainter& painter, const DocRect& base, int horzSpace, int vertSpace, const QColor& color,
                 const DocRect& docClip);

private:
    bool mfb_DrawTiled(QPainter& painter, QPoint first, QPoint last, int horzSpace, int vertSpace,
                       const QColor& color);
    const QPixmap& mfC_Tile(QSize step, const QColor& color);

    QPixmap mC_Tile;
    QSize mC_TileStep;
    QColor mC_TileColor;
};
