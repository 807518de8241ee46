#pragma once
// Whether a time-switch row is one the row dialogs could make: a time of
// day, a weekly row on some day of some week, a date the calendar offers or
// a repeating day the month has.
#include "model/rtcrowinfo.h"

namespace kal::display {

// The years a single date may have.
inline constexpr int kFirstRowYear = 1998;
inline constexpr int kLastRowYear = 2053;

// Day 1..31 of month 1..12 as every year has it (29 February included).
bool RtcDayFitsMonth(int day, int month);
bool RtcRowIsSettable(const CZNTrtcRowInfo& row);

} // namespace kal::display
