#include "blocks/display/displaylimits.h"

#include "blocks/display/decodedmessages.h"

#include <algorithm>

namespace kal::display {

namespace {

bool hasDisplaySource(const ZNTDecodedDisplay& d) { return d.word.mi_SourceType != 0 || d.word.mi_SourceNo != 0; }

// The first series' dialog: a text of characters its screen shows.
bool firstSeriesSettable(const ZNTDecodedDisplay& d)
{
    if (hasDisplaySource(d) || d.userOption != 0)
        return d.userOption <= 2;
    return d.text.size() <= kTextLimit && std::all_of(d.text.begin(), d.text.end(), FirstSeriesShows);
}

bool secondSeriesTextSettable(const ZNTDecodedDisplay& d)
{
    switch (d.userOption) {
    case 0:
        if (d.text.size() > kTextLimit || !FieldEndsOnRow(d.x, d.length) || d.textProperty > 2)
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
    return d.stime >= 1 && d.stime <= kMaxSetTimeRow && d.level <= kMaxLevel;
}

} // namespace

bool DisplayIsSettable(const ZNTDecodedDisplay& display, int series)
{
    if (!LcdPlaceFits(display.x, display.y, series))
        return false;
    if (series != 1)
        return firstSeriesSettable(display);
    return hasDisplaySource(display) ? secondSeriesValueSettable(display) : secondSeriesTextSettable(display);
}

} // namespace kal::display
