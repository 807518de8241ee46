// The simulator's answer to a monitor pass: every record's values, and the
// same values laid out as a controller's monitor reply.
#include "sim/simmonitor.h"

#include "kinds/monitorkinds.h"
#include "sim/scan.h"
#include "sim/simmonitorvalues.h"
#include "sim/simport.h"
#include "sim/simsig.h"

#include <cstdint>

using namespace kal::sim;

namespace {
// Records with a simulator object: its output bit and the values of its kind.
// The object's class decides, not its type code, which two classes share.
void fillFromObject(const CScan& scan, const CSimCode& object, int kind, SimMonitorValues& out)
{
    if (kind < 0 || kind >= MonitorKind::Count)
        return;
    out.filled = true;
    int* v = out.values;
    if (kind == MonitorKind::AnalogSignal) {
        if (const auto* sig = dynamic_cast<const CSimSig*>(&object))
            v[MonitorKind::AnalogValue::Value] = sig->mfi_GetCurAnalog();
        return;
    }
    out.status = object.mfb_GetOutputStatus() ? 1 : 0;
    if (kind == MonitorKind::Clock) {
        std::uint16_t clock[6];
        scan.mf_GetTime(clock);
        for (int i = MonitorKind::ClockValue::Year; i < MonitorKind::ClockValue::Second; ++i)
            v[i] = clock[i];
        v[MonitorKind::ClockValue::Second] = 0;
        return;
    }
    SimFillBlockMonitorValues(object, kind, v);
}

// Records without a simulator object read the images directly.
void fillFromImages(const CScan& scan, const SimMonitorRef& ref, SimMonitorValues& out)
{
    if (ref.kind == MonitorKind::AnalogSignal) {
        out.values[MonitorKind::AnalogValue::Value] = scan.mf16i_GetAnalogX(ref.number);
    } else if (ref.kind == MonitorKind::Clock) {
        std::uint16_t clock[6];
        scan.mf_GetTime(clock);
        for (int i = 0; i < 6; ++i)
            out.values[i] = clock[i];
    } else {
        int bit = 0;
        scan.GetImage(CSimDevice(ref.letter, ref.number), bit, 0);
        out.status = bit;
    }
    out.filled = ref.kind >= 0 && ref.kind < MonitorKind::Count;
}

} // namespace

void SimAppendMonitorReply(int kind, const SimMonitorValues& values, bool secondSeries, QByteArray& reply)
{
    const int size = MonitorKind::ReplyBytes(kind, secondSeries);
    if (size == 0)
        return;
    QByteArray bytes(size, '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(bytes.data());
    if (MonitorKind::ReplyHasState(kind))
        MonitorKind::WriteReplyState(values.status, at);
    MonitorKind::ForEachReplyField(kind, secondSeries, [&](const MonitorKind::ReplyField& field) {
        MonitorKind::WriteReplyField(field, values.values, at);
    });
    reply.append(bytes);
}

int SimExecuteMonitor(int slot, const SimMonitorRef* records, int count, QByteArray& reply, int& runState,
                      SimMonitorValues* values)
{
    if (count < 0 || (count > 0 && !records))
        count = 0;
    return SimWithTurn(slot, [&](CScan& scan) {
        runState = scan.mb_Running.load() ? 1 : 0;
        const bool second = scan.mfb_SecondSeries();
        reply.clear();
        // R17 stays 0: the simulator has no keys that change data.
        reply.append(QByteArray(MonitorKind::ReplyHeadBytes, '\0'));
        reply[MonitorKind::ReplyRunAt] = static_cast<char>(runState ? 2 : 0);
        for (int i = 0; i < count; ++i) {
            SimMonitorValues v;
            if (const CSimCode* object = scan.mfpC_FindObject(records[i].key))
                fillFromObject(scan, *object, records[i].kind, v);
            else
                fillFromImages(scan, records[i], v);
            SimAppendMonitorReply(records[i].kind, v, second, reply);
            if (values)
                values[i] = v;
        }
    });
}
