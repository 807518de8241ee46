#pragma once
// The second series' screen as the extended display dialog previews it: every
// display block of one screen group laid into the 48 cells of the LCD, the
// edited block's characters on top, bar-graph cells marked, and whether two
// blocks meet in one cell. Pure functions; the dialog paints the result.
#include <QByteArray>

#include <vector>

struct ZNTScreenEntry {
    enum Kind { Text, WiredValue, LinkedValue };
    Kind kind = Text;
    unsigned x = 1, y = 1, l = 1;
    QByteArray text;          // in the PC's code page
    unsigned userOption = 0;  // 0 text, 1 date, 2 time
    unsigned textProperty = 0; // 0 fixed, 1 flicker, 2 scroll
    bool specialKey = true;
    bool barGraph = false;
    unsigned lg = 1;
    bool hiddenValue = false; // a value whose pattern the screen leaves blank
    bool edited = false;
};

struct ZNTScreenLayout {
    static constexpr int kCells = 48;
    QByteArray chars = QByteArray(kCells, ' ');
    std::vector<bool> bar = std::vector<bool>(kCells, false);
    std::vector<bool> edited = std::vector<bool>(kCells, false);  // the edited block wrote here
    std::vector<bool> editedBar = std::vector<bool>(kCells, false);
    bool overlap = false;
};

namespace kal::display {

// The first L characters of a scrolling text that fit on its start row.
QByteArray ScrollWindow(unsigned x, unsigned y, unsigned l, const QByteArray& text);
// The number of cells of a bar: LG, cut at the end of its row.
int BarCells(unsigned x, unsigned lg);
ZNTScreenLayout ComposeScreen(const std::vector<ZNTScreenEntry>& entries);
// Whether a byte typed into a display text is one the LCD can show, for the
// PC's ANSI code page (1251 Cyrillic, anything else Western).
bool DisplayByteAllowed(quint8 byte, int codePage);

} // namespace kal::display
