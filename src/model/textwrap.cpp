#include "model/textwrap.h"

QByteArray mfC_TrimRight(QByteArray text)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t' || text.back() == '\n'))
        text.chop(1);
    return text;
}

qsizetype mfi_TakeRow(QByteArrayView text, qsizetype pos, int available, const ZNTCharWidth& width, QByteArray& row)
{
    row.clear();
    if (available <= 0)
        return pos;
    int sum = 0;
    qsizetype i = pos;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            row = mfC_TrimRight(QByteArray(text.data() + pos, i - pos));
            return i + 1;
        }
        sum += width(quint8(c));
        ++i;
        if (sum >= available)
            break;
    }
    row = QByteArray(text.data() + pos, i - pos);
    return i;
}

QList<QByteArray> mfC_ScreenRows(QByteArrayView text, int available, int height, int fontHeight, int lineStep,
                                 const ZNTCharWidth& width)
{
    QList<QByteArray> rows;
    // A zero step would never reach the bottom.
    lineStep = std::max(1, lineStep);
    qsizetype pos = 0;
    for (int y = 3; y < height && pos < text.size(); y += lineStep) {
        QByteArray row;
        const qsizetype next = mfi_TakeRow(text, pos, available, width, row);
        if (y + fontHeight < height)
            rows.append(row);
        if (next == pos && available <= 0)
            continue; // nothing fits: the empty rows run to the bottom
        pos = next;
    }
    return rows;
}

namespace {

// End of the line that `pos` lies in (the line feed's index or the size).
qsizetype lineEnd(QByteArrayView text, qsizetype pos)
{
    const qsizetype lf = text.indexOf('\n', pos);
    return lf < 0 ? text.size() : lf;
}

// First index from `pos` at which the summed widths from `pos` reach `amount`,
// or -1 when the line ends first.
qsizetype reach(QByteArrayView text, qsizetype pos, qsizetype end, int amount, const ZNTCharWidth& width)
{
    int sum = 0;
    for (qsizetype i = pos; i <= end; ++i) {
        if (sum >= amount)
            return i;
        if (i == end)
            break;
        sum += width(quint8(text[i]));
    }
    return -1;
}

} // namespace

QList<QByteArray> mfC_PrintRows(QByteArrayView text, int column, int columns, int pageWidth, int firstWidth, int furtherWidth,
                                int boxWidth, int maxRows, const ZNTCharWidth& width)
{
    QList<QByteArray> rows;
    const int offset = column <= 1 ? 0 : (firstWidth - 63) + (column - 2) * (furtherWidth - 63);
    const int rowWidth = boxWidth - 63 * columns;
    const int available = pageWidth - 63;
    qsizetype pos = 0;
    while (rows.size() < maxRows && pos < text.size()) {
        const qsizetype end = lineEnd(text, pos);
        const qsizetype nextLine = end < text.size() ? end + 1 : end;
        const qsizetype from = reach(text, pos, end, offset, width);
        if (from < 0 || from == end) {
            // The line ends before this page column.
            rows.append(QByteArray());
            pos = nextLine;
            continue;
        }
        qsizetype i = from;
        int sum = 0;
        if (available > 0) {
            while (i < end) {
                sum += width(quint8(text[i]));
                ++i;
                if (sum >= available)
                    break;
            }
        }
        QByteArray row(text.data() + from, i - from);
        if (i == end)
            row = mfC_TrimRight(row);
        rows.append(row);
        int lineWidth = 0;
        for (qsizetype k = pos; k < end; ++k)
            lineWidth += width(quint8(text[k]));
        if (i < end && lineWidth > rowWidth) {
            const qsizetype next = reach(text, pos, end, rowWidth, width);
            // A row width of 0 or less would never move on.
            pos = (next < 0 || next <= pos) ? nextLine : next;
        } else {
            pos = nextLine;
        }
    }
    return rows;
}

#include "model/programdata.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

QFont mfC_DisplayFont(const ZNTFontInfo& info, int maxHeight)
{
    QFont font(kal::platform::mapFontFamily(kal::platform::fromCp1251(info.mC_FaceName)));
    int height = std::max(1, info.mi_Size);
    if (maxHeight > 0)
        height = std::min(height, maxHeight);
    font.setWeight(info.mi_Weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(info.mb_Italic != 0);
    font.setStyleHint(QFont::Serif);
    // The height is the font's whole cell, ascent and descent, as the boxes
    // that wrap their text by it reckon: a pixel size of that height would
    // draw taller rows than the boxes leave room for.
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(cell > 0 ? std::max(1, int(height * kProbe / cell)) : height);
    return font;
}

void mf_DrawRows(QPainter* painter, const QList<QByteArray>& rows, int left, int top, int lineStep)
{
    if (!painter)
        return;
    int y = top + 3;
    for (const QByteArray& row : rows) {
        painter->drawText(QRect(left + 3, y, 10000, lineStep), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          kal::platform::fromCp1251(row));
        y += lineStep;
    }
}
