#pragma once
// Monitor records: one per watched block, refreshed on every monitoring pass
// and copied into the block by the caller. The kind (0..40) tells which
// block values a record carries, by the names kinds/monitorkinds.h gives
// them, and where they lie in the controller's reply.
#include "kinds/monitorkinds.h"
#include "platform/objectmap.h"

#include <QtGlobal>

#include <memory>

class CMonSignal {
public:
    CMonSignal() = default;
    // A record of the kind, with its values; no values for no kind.
    explicit CMonSignal(int kind);
    CMonSignal(const CMonSignal&) = delete;
    CMonSignal& operator=(const CMonSignal&) = delete;

    int mfi_GetValueCount() const { return mi_ValueCount; }
    // A value by its name (MonitorKind's value names of the record's kind);
    // callers ask only below mfi_GetValueCount().
    int& mfri_Value(int name) { return mi_Values[name]; }
    int mfi_Value(int name) const { return mi_Values[name]; }

    qint32 mi_Kind = 0;
    qint32 mi_DeviceLetter = 0;
    qint32 mi_DeviceNo = 0;
    qint32 mi_State = 0;

private:
    int mi_ValueCount = 0;
    qint32 mi_Values[MonitorKind::MaxValues] = {};
};

namespace kal::link {

inline constexpr int MONITOR_KINDS = MonitorKind::Count;
inline constexpr int MONITOR_NO_KIND = -1;

using MonitorReference = MonitorKind::Reference;

// Record kind of an editor block type (signals: by device type); -1 for none.
int MonitorKindOfEditorType(unsigned type, int deviceType);

} // namespace kal::link

// One record a monitor set asks for: its key, its kind (MONITOR_NO_KIND for
// an item that has none) and the device it names.
struct ZNTMonitorItem {
    int key = 0;
    int kind = -1;
    int letter = 0;
    int number = 0;
};

namespace kal::link {
// A new record of the kind, with its values; null for no kind.
std::unique_ptr<CMonSignal> MonitorCreateRecord(int kind);
MonitorReference MonitorReferenceOf(int kind);
// References sent for the kind: 2 for the clock pair, else 1.
int MonitorReferenceCount(int kind);
// Sets the record's state and values from its reply bytes
// (MonitorKind::ReplyBytes of them), as the kind's reply fields have them.
void MonitorParseReply(CMonSignal& record, const std::uint8_t* bytes, bool secondSeries);
// Sets every value of the record from `values` (MonitorKind::MaxValues of
// them, by the kind's value names).
void MonitorTakeValues(CMonSignal& record, const int* values);
// Sets the values the simulator gives of the record's kind on the series
// (MonitorKind::kSimulatorValues) from `values`, as MonitorTakeValues.
void MonitorTakeSimulatorValues(CMonSignal& record, const int* values, bool secondSeries);
} // namespace kal::link

// The monitor set: record by the block's key, in the framework map's order.
// It owns its records.
class CMonInfoMap : public kal::platform::WordObjectMap<CMonSignal> {
public:
    CMonInfoMap() = default;
    ~CMonInfoMap();
    CMonInfoMap(const CMonInfoMap&) = delete;
    CMonInfoMap& operator=(const CMonInfoMap&) = delete;
    // Deletes every record and empties the map.
    void RemoveAllMonitorInfo();
};
