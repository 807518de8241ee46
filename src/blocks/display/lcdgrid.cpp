/*
 * Draws a small character screen as a widget. The cells lie row by row in one vector, so a cell's
 * index is row * columns + column; the setters change a cell and ask for a repaint, and paintEvent
 * draws them all.
 */
#include "blocks/display/lcdgrid.h"

#include "platform/fonts.h"

#include <QPainter>

CZNTLcdGrid::CZNTLcdGrid(int columns, QWidget* parent) : QWidget(parent), mi_Columns(columns)
{
    mf_SetColumns(columns);
    setMinimumSize(columns * 18, 4 * 20);
}

// Changing the width discards all contents, since the old indexes would no longer match.
void CZNTLcdGrid::mf_SetColumns(int columns)
{
    mi_Columns = columns;
    m_Cells.assign(size_t(4 * columns), Cell{});
    update();
}

void CZNTLcdGrid::mf_Clear()
{
    for (Cell& cell : m_Cells)
        cell = Cell{};
    update();
}

// Positions outside the grid are ignored, so callers may write past an edge.
void CZNTLcdGrid::mf_SetCell(int row, int column, QChar ch, const QColor& fore)
{
    if (row < 0 || row > 3 || column < 0 || column >= mi_Columns)
        return;
    Cell& cell = m_Cells[size_t(row * mi_Columns + column)];
    cell.ch = ch;
    cell.fore = fore;
    update();
}

void CZNTLcdGrid::mf_SetBack(int row, int column, const QColor& back)
{
    if (row < 0 || row > 3 || column < 0 || column >= mi_Columns)
        return;
    m_Cells[size_t(row * mi_Columns + column)].back = back;
    update();
}

// Unlike the setters this does not check its arguments; row and column must be inside the grid.
const CZNTLcdGrid::Cell& CZNTLcdGrid::mfC_Cell(int row, int column) const
{
    return m_Cells[size_t(row * mi_Columns + column)];
}

QString CZNTLcdGrid::mfC_Text() const
{
    QString text;
    for (const Cell& cell : m_Cells)
        text += cell.ch;
    return text;
}

QSize CZNTLcdGrid::sizeHint() const
{
    return {mi_Columns * 22, 4 * 24};
}

void CZNTLcdGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont font(kal::platform::mapFontFamily(QStringLiteral("Terminal")));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    p.setFont(font);
    // The cells fill the widget; the last column and row take what remains.
    const int w = width() / mi_Columns, h = height() / 4;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < mi_Columns; ++c) {
            const Cell& cell = mfC_Cell(r, c);
            // At 225 pixels and 10 columns w is 22; the last column starts at 198 and gets 26. The
            // 1 is taken off because drawRect's outline reaches one pixel further.
            const QRect rect(c * w, r * h, c == mi_Columns - 1 ? width() - c * w - 1 : w, r == 3 ? height() - r * h - 1 : h);
            p.fillRect(rect, cell.back);
            p.setPen(Qt::gray);
            p.drawRect(rect);
            p.setPen(cell.fore);
            p.drawText(rect, Qt::AlignCenter, QString(cell.ch));
        }
    }
}
