// Repainting part of a sheet gives, inside that part, exactly the pixels of
// a paint of the whole sheet: what is left out of a partial paint could not
// have reached it, and the grid tiles line up with the whole grid.
#include "../../bench/programfile/largeprogram.h"
#include "common/stateguard.h"
#include "editor/fbdview.h"
#include "editor/viewgeometry.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/blockitem.h"
#include "model/fbdwnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

QImage paint(CFBDView& view, QSize size, const QRect& damaged)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    view.mf_Render(painter, damaged);
    return image;
}

} // namespace

TEST(DamagedArea, APartialPaintMatchesTheWholePaintInsideThePart)
{
    StateGuard guard;
    CZNTProgram program = makeLargeProgram();
    ASSERT_TRUE(program);
    CFBDView view(program.mp_Fbd.get(), 0);
    for (int zoom : {2, 1}) {
        view.mf_SetZoom(zoom);
        view.mf_SetScrollPos({0, 0});
        const QSize size(1200, 900);
        const QImage whole = paint(view, size, QRect(QPoint(0, 0), size));
        // Strips and patches that cut through icons, labels, wires and the
        // grid, and the stretch right of a function block's icon where only
        // its pins and state text are.
        const DocRect icon = program.mp_Fbd->mfpC_GetBlockItem(9900)->mfC_GetIconRect();
        const double scale = kal::editor::mfi_ZoomPercent(zoom) / 100.0;
        const QRect beside(int((icon.right + 2) * scale), int(icon.top * scale), int(40 * scale), int(icon.Height() * scale));
        const QRect parts[] = {{0, 0, 1200, 40},    {300, 0, 17, 900},     {455, 213, 90, 61}, {610, 95, 23, 300},
                               {1000, 700, 200, 200}, {131, 580, 333, 9}, beside};
        for (const QRect& part : parts) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " part " << part.x() << "," << part.y());
            const QImage partial = paint(view, size, part);
            EXPECT_TRUE(partial.copy(part) == whole.copy(part));
        }
    }
}

// The white background is left out under the sheet's own opaque frame; at
// every zoom each pixel of the damaged area is still painted.
TEST(DamagedArea, EveryPixelOfTheAreaIsPaintedAtEveryZoom)
{
    StateGuard guard;
    CZNTProgram program = makeLargeProgram();
    ASSERT_TRUE(program);
    CFBDView view(program.mp_Fbd.get(), 0);
    const QColor unpainted(255, 0, 255);
    for (int zoom = 0; zoom < int(kal::editor::kZoomPercents.size()); ++zoom) {
        view.mf_SetZoom(zoom);
        view.mf_SetScrollPos({7, 5});
        const QSize size(700, 500);
        for (const QRect& area : {QRect(QPoint(0, 0), size), QRect(3, 2, 331, 97)}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " area " << area.width());
            QImage image(size, QImage::Format_RGB32);
            image.fill(unpainted);
            QPainter painter(&image);
            view.mf_Render(painter, area);
            painter.end();
            int left = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    left += image.pixelColor(x, y) == unpainted ? 1 : 0;
            EXPECT_EQ(left, 0);
        }
    }
}
