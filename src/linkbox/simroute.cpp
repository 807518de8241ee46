// Routes the commands of a link opened on "sim1" to the process's simulated
// controller.
#include "linkbox/linksimulator.h"

#include "sim/simport.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Converts the link's device list to the simulator's type. A negative count gives an empty list.
std::vector<kal::sim::SimPLCDev> simDevices(const tagPLCDev* devices, int count)
{
    std::vector<kal::sim::SimPLCDev> list(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        list[size_t(i)] = {std::uint32_t(devices[i].letter), std::uint32_t(devices[i].number)};
    return list;
}

// Adapts the CLinkSimulator interface to the simulator's free functions. The methods have the same
// names as those functions, so the leading :: is needed: without it a method would find itself
// instead. It holds no state of its own; the slot passed in selects the controller.
class SimulatedController final : public CLinkSimulator {
public:
    int SimOpen() override
    {
        int slot = -1;
        // The free function returns success and fills in the slot; here both become one value,
        // with -1 for failure.
        return ::SimOpen(slot) ? slot : -1;
    }
    int SimClose(int slot) override { return ::SimClose(slot); }
    int SimGetRunStop(int slot, int* run) override { return ::SimGetRunStop(slot, *run); }
    int SimSetRunStop(int slot, int run) override { return ::SimSetRunStop(slot, run); }
    int SimInitiatePLC(int slot) override { return ::SimInitiatePLC(slot); }
    int SimGetBitDevices(int slot, const tagPLCDev* devices, std::uint8_t* values, int count) override
    {
        // The temporary list lives until the end of the full expression, so its data stays valid
        // during the call. It must not be kept beyond it.
        return ::SimGetBitDevices(slot, simDevices(devices, count).data(), values, count);
    }
    int SimSetBitDevices(int slot, const tagPLCDev* devices, const std::uint8_t* values, int count) override
    {
        return ::SimSetBitDevices(slot, simDevices(devices, count).data(), values, count);
    }
    int SimGetWordDevices(int slot, const tagPLCDev* devices, int* values, int count) override
    {
        return ::SimGetWordDevices(slot, simDevices(devices, count).data(), values, count);
    }
    int SimSetWordDevices(int slot, const tagPLCDev* devices, const int* values, int count) override
    {
        return ::SimSetWordDevices(slot, simDevices(devices, count).data(), values, count);
    }
    int SimSetRTC(int slot, const std::uint16_t clock[6], int dateFormat) override
    {
        return ::SimSetRTC(slot, clock, dateFormat);
    }
    int SimSetRTCFormat(int slot, int dateFormat) override { return ::SimSetRTCFormat(slot, dateFormat); }
    int SimGetRTC(int slot, std::uint16_t clock[6]) override { return ::SimGetRTC(slot, clock); }
    int SimReadLCDbuffer(int slot, std::uint8_t* buffer) override
    {
        QByteArray text;
        const int result = ::SimReadLCDbuffer(slot, text);
        // The caller's buffer needs room for 72 bytes. A 70-byte display leaves the last two
        // untouched, and a failed read leaves the whole buffer as it was.
        if (result == 0)
            std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 72), buffer);
        return result;
    }
    int SimReadProgramUniq(int slot, std::uint8_t stamp[6], QByteArray& name) override
    {
        return ::SimReadProgramUniq(slot, stamp, name);
    }
    int SimLoadProgram(int slot, const CSimCodeHeader& header, const CSimCodeMap& code) override
    {
        return ::SimLoadProgram(slot, header, code);
    }
    int SimExecuteMonitor(int slot, const kal::sim::SimMonitorRef* records, int count, QByteArray& reply,
                          int& runState, kal::sim::SimMonitorValues* values) override
    {
        return ::SimExecuteMonitor(slot, records, count, reply, runState, values);
    }
    int SimChangeParameter(int slot, const CSimCode& object) override { return ::SimChangeParameter(slot, object); }
    int SimChangeCurrentValue(int slot, int objectId, int kind, int value) override
    {
        return ::SimChangeCurrentValue(slot, objectId, kind, value);
    }
};

SimulatedController g_simulatedController;
// Null means that nothing was installed and the built-in controller answers.
std::atomic<CLinkSimulator*> g_simulator{nullptr};

} // namespace

namespace kal::link {

// Only the pointer is stored: the caller keeps ownership and must keep the object alive while it
// is installed. Passing null brings the built-in controller back.
void LinkSetSimulator(CLinkSimulator* simulator) { g_simulator.store(simulator); }

CLinkSimulator* LinkSimulator()
{
    // Loaded once, so the pointer tested is the pointer returned even if another thread installs a
    // different one in between.
    CLinkSimulator* installed = g_simulator.load();
    return installed ? installed : &g_simulatedController;
}

} // namespace kal::link
