/*
 * Lays the display blocks of one screen into rows of twelve cells, deciding what is cut, what
 * wraps and where blocks collide. ComposeScreen passes each entry through shownText, then marks
 * its bar or places its characters in one working layout. The edited entry overwrites what it
 * finds while the others fill blank cells only, so its visible characters win wherever it stands
 * in the list.
 */
#include "blocks/display/extscreen.h"

namespace kal::display {

namespace {

constexpr int kWidth = 12;
constexpr int kLayoutEnd = 63;

// The text as the screen shows it: a date or time past its column is cut at
// the row's end, a wired value with the special key too, a scrolling text
// keeps to its window.
QByteArray shownText(const ZNTScreenEntry& e)
{
    QByteArray text = e.text;
    // The cells left on the row: from column 10 that is 3, so a time keeps its first three
    // characters. Past column 13 it is negative and the text becomes empty.
    const int room = 13 - int(e.x);
    if (e.kind == ZNTScreenEntry::WiredValue) {
        if (e.specialKey && text.size() + int(e.x) > 13)
            text = text.left(room < 0 ? 0 : room);
    } else if ((e.userOption == 1 && e.x > 3) || (e.userOption == 2 && e.x > 8)) {
        text = text.left(room < 0 ? 0 : room);
    }
    if (e.kind == ZNTScreenEntry::Text && e.textProperty == 2)
        text = ScrollWindow(e.x, e.y, e.l, text);
    return text;
}

void markBar(const ZNTScreenEntry& e, ZNTScreenLayout& out)
{
    if (e.lg > unsigned(kWidth))
        return;
    const int row = int(e.y) - 1, first = int(e.x) - 1;
    if (row < 0 || row > 3 || first < 0)
        return;
    for (int c = first; c < first + int(e.lg) && c < kWidth; ++c) {
        const int cell = row * kWidth + c;
        out.overlap = out.overlap || out.bar[size_t(cell)];
        out.bar[size_t(cell)] = true;
        if (e.edited)
            out.editedBar[size_t(cell)] = true;
    }
}

void place(const ZNTScreenEntry& e, const QByteArray& text, QByteArray& layout, ZNTScreenLayout& out)
{
    // A text wraps under its own first column: with x 3, y 1 and L 4 it fills cells 2 to 5 and
    // goes on at 14. L 0 counts as 1, because column would never equal a width of 0.
    const int width = e.kind == ZNTScreenEntry::Text ? int(e.l < 1 ? 1 : e.l) : kWidth;
    int index = (int(e.y) - 1) * kWidth + (int(e.x) - 1);
    if (index < 0)
        return;
    int column = 0;
    for (const char c : text) {
        if (index >= kLayoutEnd) {
            index = kLayoutEnd;
            break;
        }
        if (!e.hiddenValue) {
            out.overlap = out.overlap || layout[index] != ' ';
            if (e.edited ? !e.barGraph : (layout[index] == ' ' && !e.barGraph)) {
                layout[index] = c;
                if (index < ZNTScreenLayout::kCells)
                    out.edited[size_t(index)] = e.edited;
            }
        }
        if (++column == width) {
            index += kWidth - width;
            column = 0;
        }
        ++index;
    }
}

} // namespace

QByteArray ScrollWindow(unsigned x, unsigned y, unsigned l, const QByteArray& text)
{
    const int begin = (int(y) - 1) * kWidth + (int(x) - 1);
    const int end = (int(y) < 1 ? 1 : int(y)) * kWidth;
    const int width = int(l < 1 ? 1 : l);
    QByteArray out;
    // Further wrapped lines start at least twelve cells on and fail the test: x 10, y 1, L 5
    // starts at cell 9, ends before 12 and keeps three characters.
    for (int i = 0; i < text.size(); ++i)
        if (begin + i % width + (i / width) * kWidth < end)
            out += text[i];
    return out.trimmed();
}

int BarCells(unsigned x, unsigned lg)
{
    return int(x) + int(lg) > kWidth ? 13 - int(x) : int(lg);
}

ZNTScreenLayout ComposeScreen(const std::vector<ZNTScreenEntry>& entries)
{
    ZNTScreenLayout out;
    QByteArray layout(64, ' ');
    for (const ZNTScreenEntry& e : entries) {
        QByteArray text = shownText(e);
        if (e.kind != ZNTScreenEntry::Text && e.barGraph) {
            text = " ";
            markBar(e, out);
        }
        place(e, text, layout, out);
    }
    out.chars = layout.left(ZNTScreenLayout::kCells);
    // Checked after all entries are placed, so a character on a bar is found whichever came first.
    for (int i = 0; i < ZNTScreenLayout::kCells; ++i)
        out.overlap = out.overlap || (out.chars[i] != ' ' && out.bar[size_t(i)]);
    return out;
}

bool DisplayByteAllowed(quint8 b, int codePage)
{
    if (codePage == 1251)
        return (b >= 0x20 && b <= 0x7D) || b >= 0xC0;
    // Between 0x80 and 0xBF only 0xA1, 0xB0, 0xBB and 0xBF get through.
    if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0xA0) || (b >= 0xA2 && b <= 0xAF) || (b >= 0xB1 && b <= 0xBA)
        || (b >= 0xBC && b <= 0xBE))
        return false;
    for (const quint8 refused : {0xD0, 0xD7, 0xD8, 0xDD, 0xDE, 0xF0, 0xF7, 0xF8, 0xFD, 0xFE, 0xFF})
        if (b == refused)
            return false;
    return true;
}

} // namespace kal::display
