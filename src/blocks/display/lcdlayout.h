#pragma once
// Where a display block's item lands on the controller's LCD: 4 rows of 10
// cells (first series) or 12 cells (second series), numbered from 0 in row
// order. Pure functions: the block's preview on the sheet, the dialogs'
// screen previews and the tests all use them.
#include <QByteArray>

#include <vector>

struct ZNTLcdItem {
    int series = 1;           // 0 first series, 1 second series
    unsigned x = 1, y = 1, l = 1;
    QByteArray text;          // already in the PC's code page where it is shown so
    unsigned userOption = 0;  // 0 text, 1 date, 2 time
    unsigned textProperty = 0; // 0 fixed, 1 flicker, 2 scroll
    bool wired = false;       // the item shows a value
    bool specialKey = true;   // second-series special-key flag
    bool barGraph = false;
    unsigned lg = 1;
};

enum class ZNTLcdFill { Background, White, Red };

struct ZNTLcdCell {
    char ch = ' ';
    ZNTLcdFill fill = ZNTLcdFill::Background;
};

namespace kal::display {

inline constexpr int kLcdRows = 4;
// A character cell of the screen preview a display block draws on the sheet.
inline constexpr int kLcdPreviewCell = 16;
constexpr int LcdWidth(int series) { return series == 1 ? 12 : 10; }
constexpr int LcdCells(int series) { return kLcdRows * LcdWidth(series); }

// A display's column and row, and its field and bar widths, lie on the widest
// screen. A program (a file or a controller's) holding others is damaged:
// what is read from either must be something the other can hold.
constexpr bool LcdPlaceFits(unsigned x, unsigned y)
{
    return x >= 1 && x <= unsigned(LcdWidth(1)) && y >= 1 && y <= unsigned(kLcdRows);
}
constexpr bool LcdWidthFits(unsigned width) { return width >= 1 && width <= unsigned(LcdWidth(1)); }

// The characters the first series' screen shows: space to '}'.
constexpr bool FirstSeriesShows(char c) { return quint8(c) >= 0x20 && quint8(c) <= 0x7D; }
// The text without the characters the first series cannot show, the rest in
// their order.
inline QByteArray FirstSeriesText(const QByteArray& text)
{
    QByteArray shown;
    for (const char c : text)
        if (FirstSeriesShows(c))
            shown += c;
    return shown;
}

// The characters of the screen as the item puts them there (blank cells
// elsewhere): texts wrap every L characters onto the next rows at column X,
// a scrolled text keeps to its row, values run on in consecutive cells, and
// nothing lands outside the screen, whatever the item's numbers.
QByteArray LcdCharacters(const ZNTLcdItem& item);
// The cells with their characters and fills: white under characters, red
// for the cells of a bar graph.
std::vector<ZNTLcdCell> LcdCellsOf(const ZNTLcdItem& item, const QByteArray& characters);

} // namespace kal::display
