#pragma once
// What a display block's dialogs let the user set, by series. A display a
// program gets any other way, such as a controller's program read back, must
// be one of these: the dialogs, the screen preview and the program file all
// rely on it.
#include "blocks/display/lcdlayout.h"

struct ZNTDecodedDisplay;

namespace kal::display {

// A screen text holds at most this many characters.
inline constexpr int kTextLimit = 63;
// Flicker period and scroll interval, in 100 ms.
inline constexpr unsigned kMinFlicker = 1;
inline constexpr unsigned kMaxPeriod = 255;
// Protection levels of the special key combination.
inline constexpr unsigned kMaxLevel = 3;
// The time-switch row whose set time a display shows.
inline constexpr unsigned kMaxSetTimeRow = 50;
// The characters of the date ("dd/mm/yyyy" and its orders) and the time
// ("hh:mm") a display shows.
inline constexpr unsigned kDatePatternWidth = 10;
inline constexpr unsigned kTimePatternWidth = 5;
// The last columns the date and the time start at on the second series'
// screen: the pattern then ends on its row.
inline constexpr unsigned kDateLastColumn = unsigned(LcdWidth(1)) + 1 - kDatePatternWidth;
inline constexpr unsigned kTimeLastColumn = unsigned(LcdWidth(1)) + 1 - kTimePatternWidth;

// A column and row on the screen of `series` (0 first, 1 second).
constexpr bool LcdPlaceFits(unsigned x, unsigned y, int series)
{
    return LcdPlaceFits(x, y) && x <= unsigned(LcdWidth(series));
}
// A field of `width` cells (a text's width, a bar) from column `x` ends on
// its row of the second series' screen.
constexpr bool FieldEndsOnRow(unsigned x, unsigned width)
{
    return LcdWidthFits(width) && x + width <= unsigned(LcdWidth(1)) + 1;
}

// The shortest pattern a value shows ("###"): a value display starts no
// further right than where that pattern still ends on its row.
inline constexpr unsigned kShortestValue = 3;

// A value, date or time shown from column `x` in a pattern of `width`
// characters ends on its row of the screen of `series`: the dialogs move
// one that would not back until it does. A value whose pattern is not known
// counts as the shortest.
constexpr bool PatternEndsOnRow(unsigned x, unsigned width, int series)
{
    return x + (width > kShortestValue ? width : kShortestValue) <= unsigned(LcdWidth(series)) + 1;
}

// Whether a text in the controller's character set is one the second
// series' dialog could have stored: every character one the screen shows.
bool SecondSeriesTextShows(const QByteArray& controllerText);

// Whether a display block could be given these settings in its dialog on
// `series`: on the screen, a text the screen shows, a field or bar that
// ends on its row, periods, level and time-switch row in their ranges.
bool DisplayIsSettable(const ZNTDecodedDisplay& display, int series);

} // namespace kal::display
