/*
 * Works out what one item puts on the controller's screen. LcdCharacters lays its text out as 48
 * characters for series 1 or 40 otherwise, and LcdCellsOf turns such characters into cells with a
 * fill, adding the bar of a bar graph. Positions are computed in 64 bits and checked before each
 * write.
 */
#include "blocks/display/lcdlayout.h"

#include <algorithm>

namespace kal::display {

namespace {

// Reckoned wide: a column or row read back from a controller may be any
// 32-bit value, and the cell it gives must still compare as outside.
qint64 startCell(const ZNTLcdItem& item)
{
    const qint64 width = LcdWidth(item.series);
    // Columns and rows count from 1, and 0 is taken as 1. At a width of 12, x 3 and y 2 give cell
    // 14.
    return (qint64(std::max(1u, item.y)) - 1) * width + qint64(std::max(1u, item.x)) - 1;
}

bool onScreen(qint64 cell, qint64 end) { return cell >= 0 && cell < end; }

QByteArray secondSeriesScreen(const ZNTLcdItem& item)
{
    QByteArray screen(48, ' ');
    const qint64 s = startCell(item);
    const qint64 x = std::max(1u, item.x);
    QByteArray text = item.text;
    if (item.wired) {
        // A special key's text stays in its row: from column 10, six characters are cut to three.
        // Other wired text runs on into the next row.
        if (item.specialKey && x + text.size() > 13)
            text = text.left(qsizetype(std::max<qint64>(0, 13 - x)));
        for (qsizetype i = 0; i < text.size(); ++i)
            if (onScreen(s + i, 48))
                screen[qsizetype(s + i)] = text[i];
        return screen;
    }
    // Date and time fields are cut to what fits the row.
    if ((item.userOption == 2 && x > 8) || (item.userOption == 1 && x > 3))
        text = text.left(qsizetype(std::max<qint64>(0, 13 - x)));
    // With textProperty 2 nothing goes beyond the starting row; from cell 14 the end is 24.
    const qint64 end = item.textProperty == 2 ? std::min<qint64>((s / 12 + 1) * 12, 48) : 48;
    // At least 1, as it divides below. The text wraps after l characters to the same column one
    // row down: with s 14 and l 4, character 5 lands in cell 27.
    const qint64 l = std::max(1u, item.l);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qint64 cell = s + i % l + i / l * 12;
        if (onScreen(cell, end))
            screen[qsizetype(cell)] = text[i];
    }
    return screen;
}

QByteArray firstSeries(const ZNTLcdItem& item)
{
    QByteArray screen(40, ' ');
    const qint64 s = startCell(item);
    qint64 cell = s;
    for (qsizetype i = 0; i < item.text.size() && i < 40 && s + i < 40; ++i) {
        const auto c = static_cast<unsigned char>(item.text[i]);
        // Characters the controller cannot show are left out, not blanked.
        if (c >= 0x20 && c <= 0x7D) {
            if (onScreen(cell, 40))
                screen[qsizetype(cell)] = char(c);
            ++cell;
        }
    }
    return screen;
}

int barLength(const ZNTLcdItem& item)
{
    if (!item.barGraph || item.lg < 1 || item.lg > 12)
        return 0;
    const qint64 x = std::max(1u, item.x);
    // A bar past column 12 is cut: from column 10 a length of 5 becomes 3.
    return x + item.lg <= 12 ? int(item.lg) : int(std::max<qint64>(0, 13 - x));
}

} // namespace

QByteArray LcdCharacters(const ZNTLcdItem& item)
{
    if (item.series != 1)
        return firstSeries(item);
    if (item.barGraph)
        return QByteArray(48, ' ');
    return secondSeriesScreen(item);
}

std::vector<ZNTLcdCell> LcdCellsOf(const ZNTLcdItem& item, const QByteArray& characters)
{
    const int count = LcdCells(item.series);
    std::vector<ZNTLcdCell> cells(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Characters missing from a short array count as spaces.
        const char c = i < characters.size() ? characters[i] : ' ';
        cells[size_t(i)].ch = c;
        cells[size_t(i)].fill = c != ' ' ? ZNTLcdFill::White : ZNTLcdFill::Background;
    }
    if (item.series != 1)
        return cells;
    const bool blankText = !item.specialKey && item.userOption == 0 && item.barGraph;
    const bool whiteUnderText = item.wired ? !item.barGraph : (item.specialKey || item.userOption != 0);
    for (ZNTLcdCell& cell : cells) {
        if (blankText)
            cell.ch = ' ';
        cell.fill = whiteUnderText && cell.ch != ' ' ? ZNTLcdFill::White : ZNTLcdFill::Background;
    }
    // The bar comes after the loop above, which would otherwise overwrite its red fill.
    if (item.wired && item.barGraph) {
        const qint64 s = startCell(item);
        for (int k = 0; k < barLength(item); ++k)
            if (onScreen(s + k, count))
                cells[size_t(s + k)].fill = ZNTLcdFill::Red;
    }
    return cells;
}

} // namespace kal::display
