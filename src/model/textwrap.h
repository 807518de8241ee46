#pragma once
// Splitting of box texts (comments, title blocks) into rows by character
// widths: rows break at any character, a line feed ends a row, and a row
// ended by a line feed loses its trailing white space (the carriage return).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

using ZNTCharWidth = std::function<int(quint8)>;

// One screen row from `pos`: characters are taken until their summed widths
// reach `available` (the one that reaches it is taken) or a line feed comes
// (consumed, not part of the row). With `available` <= 0 the row is empty
// and nothing is consumed. Returns the position after the row.
qsizetype mfi_TakeRow(QByteArrayView text, qsizetype pos, int available, const ZNTCharWidth& width, QByteArray& row);

// The rows a box of `height` shows from `top + 3` with rows `lineStep` apart
// and `fontHeight` high: only rows whose bottom stays above the box bottom.
// Never loops, whatever the width.
QList<QByteArray> mfC_ScreenRows(QByteArrayView text, int available, int height, int fontHeight, int lineStep,
                                 const ZNTCharWidth& width);

// The rows of page column `column` (1..) of `columns` for a printed title
// block: `pageWidth` is the width on this column, `firstWidth`/`furtherWidth`
// the widths of the first and of the later columns, `boxWidth` the title
// block's width; `maxRows` rows at most. Empty rows stand for lines that end
// before this column.
QList<QByteArray> mfC_PrintRows(QByteArrayView text, int column, int columns, int pageWidth, int firstWidth, int furtherWidth,
                                int boxWidth, int maxRows, const ZNTCharWidth& width);

QByteArray mfC_TrimRight(QByteArray text);

class QFont;
class QPainter;
struct ZNTFontInfo;

// A program's display font as drawn (face, size as pixel height, weight,
// italic); `maxHeight` > 0 caps the height.
QFont mfC_DisplayFont(const ZNTFontInfo& info, int maxHeight = 0);

// Draws screen rows from (left + 3, top + 3) with the painter's font.
void mf_DrawRows(QPainter* painter, const QList<QByteArray>& rows, int left, int top, int lineStep);
