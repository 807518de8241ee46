#include "blocks/display/displaylimits.h"

#include "blocks/display/controllertext.h"
#include "blocks/display/decodedmessages.h"
#include "blocks/display/extscreen.h"

#include <algorithm>

namespace kal::display {

namespace {

bool hasDisplaySource(const ZNTDecodedDisplay& d) { return d.word.mi_SourceType != 0 || d.word.mi_SourceNo != 0; }

// The characters a value, date or time display shows.
unsigned shownWidth(const ZNTDecodedDisplay& d)
{
    return d.userOption == 1 ? kDatePatternWidth : d.userOption == 2 ? kTimePatternWidth : d.patternWidth;
}

// The first series' dialog: a value, date or time that ends on its row, a
// text of characters its screen shows.
bool firstSeriesSettable(const ZNTDecodedDisplay& d)
{
    if (hasDisplaySource(d) || d.userOption != 0)
        return d.userOption <= 2 && PatternEndsOnRow(d.x, shownWidth(d), 0);
    return d.text.size() <= kTextLimit && std::all_of(d.text.begin(), d.text.end(), FirstSeriesShows);
}

bool secondSeriesTextSettable(const ZNTDecodedDisplay& d)
{
    switch (d.userOption) {
    case 0:
        if (d.text.size() > kTextLimit || !FieldEndsOnRow(d.x, d.length) || d.textProperty > 2
            || !SecondSeriesTextShows(d.text))
            return false;
        return d.textProperty != 1 || (d.flicker >= kMinFlicker && d.flicker <= kMaxPeriod);
    case 1: return d.x <= kDateLastColumn && d.level <= kMaxLevel;
    case 2: return d.x <= kTimeLastColumn && d.level <= kMaxLevel;
    default: return false;
    }
}

bool secondSeriesValueSettable(const ZNTDecodedDisplay& d)
{
    if (d.barGraph && !FieldEndsOnRow(d.x, d.lg))
        return false;
    // The dialog moves a value back to where its pattern ends on the row.
    if (!d.barGraph && !PatternEndsOnRow(d.x, d.patternWidth, 1))
        return false;
    return d.stime >= 1 && d.stime <= kMaxSetTimeRow && d.level <= kMaxLevel;
}

} // namespace

bool SecondSeriesTextShows(const QByteArray& controllerText)
{
    // The dialog checks the characters typed in the PC's code page and
    // stores them in the controller's.
    const QString shown = WinText(controllerText);
    const QByteArray typed = kal::platform::toCp1251(shown);
    const auto allowed = [](char c) { return DisplayByteAllowed(quint8(c), kAnsiCodePage); };
    return std::all_of(typed.begin(), typed.end(), allowed) && ControllerText(shown) == controllerText;
}

bool DisplayIsSettable(const ZNTDecodedDisplay& display, int series)
{
    if (!LcdPlaceFits(display.x, display.y, series))
        return false;
    if (series != 1)
        return firstSeriesSettable(display);
    return hasDisplaySource(display) ? secondSeriesValueSettable(display) : secondSeriesTextSettable(display);
}

} // namespace kal::display
