/*
 * Creates monitor records and fills them, taking from the MonitorKind tables what each kind
 * carries. A record is made for its kind, handed to the map that then owns it, and refreshed from
 * a controller-style reply or from values the simulator supplies.
 */
#include "linkbox/monitorrecords.h"

#include "kinds/monitorkinds.h"

#include <algorithm>

CMonSignal::CMonSignal(int kind) : mi_Kind(kind), mi_ValueCount(MonitorKind::ValueCount(kind)) {}

namespace kal::link {

int MonitorKindOfEditorType(unsigned type, int deviceType)
{
    return MonitorKind::KindOfBlockType(int(type), deviceType);
}

std::unique_ptr<CMonSignal> MonitorCreateRecord(int kind)
{
    return MonitorKind::IsKind(kind) ? std::make_unique<CMonSignal>(kind) : nullptr;
}

MonitorReference MonitorReferenceOf(int kind)
{
    return MonitorKind::IsKind(kind) ? MonitorKind::kKinds[kind].reference : MonitorReference::Block;
}

int MonitorReferenceCount(int kind)
{
    return MonitorReferenceOf(kind) == MonitorReference::ClockPair ? 2 : 1;
}

void MonitorParseReply(CMonSignal& record, const std::uint8_t* bytes, bool secondSeries)
{
    const int kind = record.mi_Kind;
    if (!MonitorKind::IsKind(kind))
        return;
    if (MonitorKind::ReplyHasState(kind))
        record.mi_State = MonitorKind::ReadReplyState(bytes);
    // Each field is read into its own zeroed array, indexed by value name, and only the names that
    // field carries are copied, so values of other fields survive. A field starting at 2 with two
    // values sets 2 and 3; in a record of three values only 2 is set.
    MonitorKind::ForEachReplyField(kind, secondSeries, [&](const MonitorKind::ReplyField& field) {
        int values[MonitorKind::MaxValues] = {};
        MonitorKind::ReadReplyField(field, bytes, values);
        const int end =
            std::min(field.value + MonitorKind::ReplyFieldValues(field.storage), record.mfi_GetValueCount());
        for (int i = field.value; i < end; ++i)
            record.mfri_Value(i) = values[i];
    });
}

void MonitorTakeValues(CMonSignal& record, const int* values)
{
    for (int name = 0; name < record.mfi_GetValueCount(); ++name)
        record.mfri_Value(name) = values[name];
}

void MonitorTakeSimulatorValues(CMonSignal& record, const int* values, bool secondSeries)
{
    // Names not listed for the kind keep what the reply has just set.
    MonitorKind::ForEachSimulatorValue(record.mi_Kind, secondSeries, [&](int name) {
        if (name < record.mfi_GetValueCount())
            record.mfri_Value(name) = values[name];
    });
}

} // namespace kal::link

CMonInfoMap::~CMonInfoMap() { RemoveAllMonitorInfo(); }

void CMonInfoMap::RemoveAllMonitorInfo()
{
    for (const auto& entry : *this)
        delete entry.value;
    RemoveAll();
}
