#pragma once
// A monitor record laid out as a controller's reply, from the values the
// simulator gives it.
#include "sim/simport.h"

#include <QByteArray>

// Appends the reply bytes of a record of `kind` (MonitorKind::ReplyBytes of
// them; none for no kind).
void SimAppendMonitorReply(int kind, const kal::sim::SimMonitorValues& values, bool secondSeries, QByteArray& reply);
