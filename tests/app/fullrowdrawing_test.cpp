// How the full-row list draws its rows: the margins of the cells' texts and
// a highlighted row's picture.
#include "app/fullrowlistctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>


namespace {

class FullRowDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(2);
        list.setHeaderLabels({"Name", "Value"});
        list.header()->setStretchLastSection(false);
        list.setColumnWidth(0, 120);
        list.setColumnWidth(1, 80);
        list.resize(400, 200);
        list.SetTextBkColor(QColor(255, 255, 0));
        first = new QTreeWidgetItem(&list, QStringList{"Alpha", "1"});
        second = new QTreeWidgetItem(&list, QStringList{"Beta", "WWWWWWWWWWWWWWWWWWWWWWWW"});
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QImage grab() { return list.viewport()->grab().toImage(); }
    QRect cell(QTreeWidgetItem* item, int column) const { return list.visualRect(list.indexFromItem(item, column)); }
    // Bounds of the pixels in `area` that are not the fill colour.
    static QRect inkIn(const QImage& image, const QRect& area, QColor fill)
    {
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 60)
                    ink |= QRect(x, y, 1, 1);
            }
        return ink;
    }
    int margin() const { return 2 * list.fontMetrics().horizontalAdvance(QLatin1Char(' ')); }

    CZNTFullRowListCtrl list;
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* second = nullptr;
};

TEST_F(FullRowDrawing, TextsKeepTheirMarginsOnOneLineAndLongOnesAreCut)
{
    const QImage image = grab();
    const QColor fill(255, 255, 0);
    // The second row: the first is the current one, with its focus rectangle.
    const QRect label = cell(second, 0), value = cell(second, 1);
    const QRect nameInk = inkIn(image, label, fill), valueInk = inkIn(image, value, fill);
    ASSERT_FALSE(nameInk.isEmpty());
    ASSERT_FALSE(valueInk.isEmpty());
    // Column 0 starts half a margin in (less a pixel); column 1 a margin in
    // on both sides, so the long text is cut short of the cell's end.
    EXPECT_GE(nameInk.left(), label.left() + margin() / 2 - 1 - 1);
    EXPECT_LE(nameInk.left(), label.left() + margin() / 2 + 3);
    EXPECT_GE(valueInk.left(), value.left() + margin() - 1);
    EXPECT_LE(valueInk.right(), value.right() - margin() + 1);
    EXPECT_GT(valueInk.right(), value.center().x());
    // One line, vertically centred.
    EXPECT_GE(valueInk.top(), value.top());
    EXPECT_LE(valueInk.bottom(), value.bottom());
    EXPECT_LE(std::abs((valueInk.top() - value.top()) - (value.bottom() - valueInk.bottom())), 3);
}

TEST_F(FullRowDrawing, TheItemsPictureIsBlendedWhenHighlighted)
{
    QPixmap green(16, 16);
    green.fill(QColor(0, 200, 0));
    second->setIcon(0, QIcon(green));
    list.setFocus();
    QApplication::processEvents();
    const QRect row = cell(second, 0);
    QImage image = grab();
    const QRect ink = inkIn(image, row, QColor(255, 255, 0));
    ASSERT_FALSE(ink.isEmpty());
    // The picture: green while the row is plain.
    const QRect picture = inkIn(image, QRect(row.left(), row.top(), 24, row.height()), QColor(255, 255, 0));
    ASSERT_FALSE(picture.isEmpty());
    const QPoint p = picture.center();
    EXPECT_EQ(image.pixelColor(p), QColor(0, 200, 0));

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 60, row.center().y()));
    QApplication::processEvents();
    ASSERT_TRUE(list.mfb_IsRowHighlighted(second));
    image = grab();
    // Half the picture, half the highlight the row is filled with.
    const QColor h = image.pixelColor(cell(second, 1).right() - 2, row.center().y());
    const QColor c = image.pixelColor(p);
    EXPECT_NEAR(c.red(), (0 + h.red()) / 2, 16);
    EXPECT_NEAR(c.green(), (200 + h.green()) / 2, 16);
    EXPECT_NEAR(c.blue(), (0 + h.blue()) / 2, 16);
}

// Rows reach the right edge of the list even where the columns end short of
// it: a plain row in its background colour, a highlighted one in the
// highlight.
TEST_F(FullRowDrawing, RowsReachTheRightEdgeBeyondTheLastColumn)
{
    const int edge = list.viewport()->width() - 3;
    ASSERT_GT(edge, cell(second, 1).right() + 20);
    list.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grab().pixelColor(edge, cell(second, 0).center().y()), QColor(255, 255, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell(second, 0).left() + 60, cell(second, 0).center().y()));
    QApplication::processEvents();
    ASSERT_TRUE(list.mfb_IsRowHighlighted(second));
    const QImage image = grab();
    const int y = cell(second, 0).center().y();
    // The style draws its highlight a unit or two off the palette colour.
    const QColor atEdge = image.pixelColor(edge, y), inCell = image.pixelColor(cell(second, 1).right() - 2, y);
    EXPECT_NE(inCell, list.palette().color(QPalette::Base));
    EXPECT_LE(std::abs(atEdge.red() - inCell.red()) + std::abs(atEdge.green() - inCell.green()) + std::abs(atEdge.blue() - inCell.blue()), 8);
}

} // namespace
