#pragma once
// The simulated controller as the link object sees it: a link opened on the
// port name "sim1" hands every command to these operations instead of
// building frames.
#include "linkbox/plcdevice.h"
#include "sim/simport.h"

#include <QByteArray>

#include <cstdint>

class CLinkSimulator {
public:
    virtual ~CLinkSimulator() = default;
    // Takes a client slot: its number 0..31, or -1 when none is free.
    virtual int SimOpen() = 0;
    // Frees a client slot: 1 when released, 0 when it was not held.
    virtual int SimClose(int slot) = 0;
    virtual int SimGetRunStop(int slot, int* run) = 0;
    virtual int SimSetRunStop(int slot, int run) = 0;
    virtual int SimInitiatePLC(int slot) = 0;
    virtual int SimGetBitDevices(int slot, const tagPLCDev* devices, std::uint8_t* values, int count) = 0;
    virtual int SimSetBitDevices(int slot, const tagPLCDev* devices, const std::uint8_t* values, int count) = 0;
    virtual int SimGetWordDevices(int slot, const tagPLCDev* devices, int* values, int count) = 0;
    virtual int SimSetWordDevices(int slot, const tagPLCDev* devices, const int* values, int count) = 0;
    virtual int SimSetRTC(int slot, const std::uint16_t clock[6], int dateFormat) = 0;
    virtual int SimSetRTCFormat(int slot, int dateFormat) = 0;
    virtual int SimGetRTC(int slot, std::uint16_t clock[6]) = 0;
    // Copies the simulated LCD text: 70 bytes on controller types 0..2, 72 else.
    virtual int SimReadLCDbuffer(int slot, std::uint8_t* buffer) = 0;
    virtual int SimReadProgramUniq(int slot, std::uint8_t stamp[6], QByteArray& name) = 0;
    // Program loading, monitoring and online changes. A simulator that does
    // not serve them gives no turn (-1).
    virtual int SimLoadProgram(int /*slot*/, const CSimCodeHeader& /*header*/, const CSimCodeMap& /*code*/)
    {
        return -1;
    }
    virtual int SimExecuteMonitor(int /*slot*/, const kal::sim::SimMonitorRef* /*records*/, int /*count*/,
                                  QByteArray& /*reply*/, int& /*runState*/, kal::sim::SimMonitorValues* /*values*/)
    {
        return -1;
    }
    virtual int SimChangeParameter(int /*slot*/, const CSimCode& /*object*/) { return -1; }
    virtual int SimChangeCurrentValue(int /*slot*/, int /*objectId*/, int /*kind*/, int /*value*/) { return -1; }
};

namespace kal::link {

// The simulated controller links on "sim1" talk to: the process's own unless
// another is installed (null restores the process's own).
void LinkSetSimulator(CLinkSimulator* simulator);
CLinkSimulator* LinkSimulator();

} // namespace kal::link
