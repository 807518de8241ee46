#pragma once
// Monitor records into blocks: one row per record kind writes the record's
// values into its block, rebuilds its monitor text, sets its icon state and
// copies it to the schematic's item. Runs on the user-interface thread with
// the copies the monitoring worker handed over; blocks still to come add
// their rows.
class CFBDDoc;
class CMonSignal;

namespace kal::online {

void ApplyMonitorResult(CFBDDoc& doc, CMonSignal& record);

} // namespace kal::online
