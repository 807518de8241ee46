#pragma once
// A monitor record laid out as a controller's reply, from the values the
// simulator gives it.
#include "sim/simport.h"

#include <QByteArray>

// The values as the record and its reply hold them: the simulator keeps a
// division's quotient and remainder in its third value (quotient in the low
// half, remainder in the high half), the record as its third and fourth.
void SimRecordValues(int kind, const kal::sim::SimMonitorValues& values, int record[14]);
// Appends the reply bytes of a record of `kind` (MonitorKind::ReplyBytes of
// them; none for no kind).
void SimAppendMonitorReply(int kind, const kal::sim::SimMonitorValues& values, bool secondSeries, QByteArray& reply);
