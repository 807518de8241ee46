// The grid painted from tiles or in one call puts a pixel exactly where
// drawing the sheet's grid dots one by one does, at every zoom, scroll
// position and damaged area.
#include "editor/gridpattern.h"
#include "editor/viewgeometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

namespace {

// The scroll is in device pixels, like the damaged area, because painted() shifts by it before it
// scales.
struct View {
    double scale;
    QPoint scroll;
    QRect damaged; // device pixels
};

QImage painted(const View& v, const std::function<void(QPainter&, const DocRect&)>& draw)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Set before the transform, so the clip stays in device pixels.
    p.setClipRect(v.damaged);
    // A document point lands at point * scale - scroll: at scale 2 and scroll (100, 90), (60, 50)
    // is painted at (20, 10).
    p.translate(-v.scroll.x(), -v.scroll.y());
    p.scale(v.scale, v.scale);
    const QRectF doc = p.transform().inverted().mapRect(QRectF(v.damaged));
    // int() cuts off fractions, so the margins keep dots on the rim inside. At scale 0.75, scroll
    // 11 and damaged x 5 to 305, the document span 21.33 to 421.33 becomes 19 to 424.
    draw(p, DocRect(int(doc.left()) - 2, int(doc.top()) - 2, int(doc.right()) + 3, int(doc.bottom()) + 3));
    return image;
}

} // namespace

TEST(GridPattern, PaintsTheDotsOfTheGridAndNoOthers)
{
    const DocRect base(20, 30, 700, 520);
    const View views[] = {
        {1.0, {0, 0}, {0, 0, 400, 300}},      {1.0, {37, 53}, {10, 20, 151, 97}}, {0.5, {0, 0}, {0, 0, 400, 300}},
        {0.75, {11, 3}, {5, 5, 300, 200}},    {2.0, {100, 90}, {0, 0, 400, 300}}, {1.5, {7, 0}, {33, 41, 200, 100}},
        {0.25, {0, 0}, {0, 0, 400, 300}},
    };
    // The unequal pairs would show up swapped axes.
    for (const auto& spacing : {std::pair{8, 8}, std::pair{5, 7}, std::pair{16, 4}}) {
        const int h = spacing.first;
        const int v = spacing.second;
        for (const View& view : views) {
            SCOPED_TRACE(testing::Message() << "spacing " << h << "x" << v << " scale " << view.scale << " scroll "
                                            << view.scroll.x() << "," << view.scroll.y());
            const QImage oneByOne = painted(view, [&](QPainter& p, const DocRect& clip) {
                // Width 0 makes the pen cosmetic: one device pixel at every scale.
                p.setPen(QPen(Qt::black, 0));
                for (QPoint dot : kal::editor::mfC_FbdGridDots(base, h, v))
                    if (clip.PtInRect(dot))
                        p.drawPoint(dot);
            });
            // A new pattern for each view, so no result depends on an earlier spacing or scale.
            CZNTGridPattern pattern;
            const QImage tiled = painted(view, [&](QPainter& p, const DocRect& clip) {
                pattern.mf_Draw(p, base, h, v, Qt::black, clip);
            });
            EXPECT_TRUE(tiled == oneByOne);
        }
    }
}
