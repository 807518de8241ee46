// The simulator's answer to a monitor pass: every record's values, and the
// same values laid out as a controller's monitor reply.
#include "kinds/monitorkinds.h"
#include "sim/scan.h"
#include "sim/simmonitorvalues.h"
#include "sim/simport.h"
#include "sim/simsig.h"

#include <cstring>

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
            v[0] = sig->mfi_GetCurAnalog();
        return;
    }
    out.status = object.mfb_GetOutputStatus() ? 1 : 0;
    if (kind == MonitorKind::Clock) {
        std::uint16_t clock[6];
        scan.mf_GetTime(clock);
        for (int i = 0; i < 5; ++i)
            v[i] = clock[i];
        v[5] = 0;
        return;
    }
    SimFillBlockMonitorValues(object, kind, v);
}

// Records without a simulator object read the images directly.
void fillFromImages(const CScan& scan, const SimMonitorRef& ref, SimMonitorValues& out)
{
    if (ref.kind == MonitorKind::AnalogSignal) {
        out.values[0] = scan.mf16i_GetAnalogX(ref.number);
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

void put16(QByteArray& reply, int at, int value)
{
    reply[at] = static_cast<char>(value & 0xFF);
    reply[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Lays the values out where a controller's reply carries them.
void encode(const SimMonitorRef& ref, const SimMonitorValues& v, bool secondSeries, QByteArray& reply)
{
    const int size = MonitorKind::ReplyBytes(ref.kind, secondSeries);
    const int at = reply.size();
    reply.append(QByteArray(size, '\0'));
    if (size == 0)
        return;
    if (ref.kind != MonitorKind::AnalogSignal)
        reply[at] = static_cast<char>(v.status ? 1 : 0);
    const int* x = v.values; // x[0] is value 1
    auto w = [&](int offset, int value) { put16(reply, at + offset, value); };
    switch (ref.kind) {
    case MonitorKind::Clock: {
        int year = x[0] - 1990;
        if (year < 0 || year > 63)
            year = 0;
        const std::uint32_t packed = (static_cast<std::uint32_t>(year) << 21) | ((x[1] & 0xF) << 17) |
                                     ((x[2] & 0x1F) << 12) | ((x[3] & 0x1F) << 7) | ((x[4] & 0x3F) << 1);
        for (int i = 0; i < 4; ++i)
            reply[at + 1 + i] = static_cast<char>((packed >> (8 * (3 - i))) & 0xFF);
        break;
    }
    case MonitorKind::Delay: w(3, x[0]); w(5, x[2]); w(7, x[1]); w(9, x[3]); break;
    case MonitorKind::OneShot: case MonitorKind::Counter: w(3, x[0]); w(5, x[1]); break;
    case MonitorKind::Flicker: w(2, x[0]); w(4, x[3]); w(6, x[1]); w(8, x[4]); w(10, x[2]); w(12, x[5]); break;
    case MonitorKind::Compare: w(2, x[0]); w(4, x[1]); break;
    case MonitorKind::Gain: w(4, x[1]); w(6, x[2]); w(8, x[3]); w(10, x[5]); w(12, x[4]); w(14, x[0]); break;
    case MonitorKind::AnalogSignal: w(0, x[0]); break;
    case MonitorKind::Display: if (secondSeries) { w(2, x[0]); w(4, x[5]); w(6, x[4]); } break;
    case MonitorKind::ZoneCmp: case MonitorKind::Schmitt: w(2, x[0]); w(4, x[1]); w(6, x[2]); break;
    case MonitorKind::RetTimer: w(3, x[0]); w(5, x[2]); w(7, x[1]); w(9, x[3]); break;
    case MonitorKind::UDCounter: w(5, x[0]); w(7, x[1]); break;
    case MonitorKind::SpeedDetect: w(4, x[2]); w(6, x[3]); w(8, x[0]); w(10, x[1]); w(12, x[4]); break;
    case MonitorKind::PWM: w(2, x[0]); w(4, x[1]); w(6, x[2]); break;
    case MonitorKind::Addition: case MonitorKind::Subtraction: case MonitorKind::Multiplication: w(2, x[0]); w(4, x[1]); w(6, x[2]); break;
    case MonitorKind::Division: w(2, x[0]); w(4, x[1]); w(6, x[2] & 0xFFFF); w(8, (x[2] >> 16) & 0xFFFF); break;
    case MonitorKind::Calculation: for (int i = 0; i < 5; ++i) w(2 + 2 * i, x[i]); break;
    case MonitorKind::RandomOneShot: w(7, x[0]); w(9, x[1]); break;
    case MonitorKind::DelayOneShot: w(3, x[0]); w(5, x[1]); w(7, x[2]); w(9, x[3]); break;
    case MonitorKind::DelayAlt: w(3, x[1]); w(5, x[0]); break;
    case MonitorKind::AnalogOutput: w(3, x[1]); break;
    case MonitorKind::PID: w(4, x[0]); w(6, x[1]); w(28, x[2]); w(30, x[3]); break;
    case MonitorKind::SMR: w(3, x[0]); break;
    default: break;
    }
}
} // namespace

int SimExecuteMonitor(int slot, const SimMonitorRef* records, int count, QByteArray& reply, int& runState,
                      SimMonitorValues* values)
{
    if (count < 0 || (count > 0 && !records))
        count = 0;
    return SimWithTurn(slot, [&](CScan& scan) {
        runState = scan.mb_Running.load() ? 1 : 0;
        const bool second = scan.mfb_SecondSeries();
        reply.clear();
        reply.append(QByteArray(4, '\0'));
        put16(reply, 2, runState ? 2 : 0);
        for (int i = 0; i < count; ++i) {
            SimMonitorValues v;
            if (const CSimCode* object = scan.mfpC_FindObject(records[i].key))
                fillFromObject(scan, *object, records[i].kind, v);
            else
                fillFromImages(scan, records[i], v);
            encode(records[i], v, second, reply);
            if (values)
                values[i] = v;
        }
    });
}
