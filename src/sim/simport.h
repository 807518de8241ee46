#pragma once
// The simulated controller behind the port name "sim1". A link opened on that
// name calls these operations with its slot number instead of talking to the
// serial link layer. Each operation runs in the caller's thread; those marked
// "turn" wait until the scan thread lets their slot in between two scans, so
// no client ever works on the engine while a scan runs.
//
// Results follow the link commands: 0 success, -2 refused device entries.
// kSimNoTurn (-1) means the simulator did not give the call its turn: it is
// not started, it is being destroyed, the slot is not attached, or the turn
// did not come within the time-out. The link layer treats it as a link
// failure with the "no answer" link error.
#include "sim/simcode.h"
#include "sim/simdevice.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

class CScan;

namespace kal::sim {
constexpr int kSimSlots = 32;
constexpr int kSimNoTurn = -1;

// One entry of a device list: letter and number, as a link's device list.
struct SimPLCDev {
    std::uint32_t letter = 0;
    std::uint32_t number = 0;
};

// One watched block of a monitor pass: its key (object id) and the record
// kind 0..40 the link chose for it, with the device the record carries.
struct SimMonitorRef {
    int key = 0;
    int kind = 0;
    std::uint32_t letter = 0;
    std::uint32_t number = 0;
};

// The full record values the simulator can give, beyond what a real
// controller's reply carries: status and values 1..14 as a record holds them.
struct SimMonitorValues {
    int status = 0;
    int values[14] = {};
    bool filled = false; // false: kind unknown, record to be left unchanged
};
} // namespace kal::sim

// Attaches a link: 1 with `slot` set to 0..31, or 0 with `slot` -1 when all
// 32 slots are taken. The first attach in the process starts the scan thread.
int SimOpen(int& slot);
// Detaches a link: 1 when the slot was held, else 0. Never stops the scan.
int SimClose(int slot);

// Loads a program (turn): stops a running program, deletes the loaded
// objects, initialises the images, takes over the header and clones every
// template. The templates stay with the caller. Result 0.
int SimLoadProgram(int slot, const CSimCodeHeader& header, const CSimCodeMap& templates);
// The loaded program's 6-byte stamp and name.
int SimReadProgramUniq(int slot, std::uint8_t stamp[6], QByteArray& name);
// The run request: 0 stopped, 1 run.
int SimGetRunStop(int slot, int& state);
// Sets the run request; a stop waits (bounded) until the scan has stopped.
int SimSetRunStop(int slot, int run);
// Stops, clears the header and deletes the loaded objects (turn).
int SimInitiatePLC(int slot);

// One monitor pass (turn). `reply` gets the reply data a controller gives
// for the monitor request of these records: R17 and R8 as two 16-bit words
// (low byte first), then each record's bytes as the controller lays them out,
// so the link parses a simulated and a real reply the same way. R8 reads 2
// while the engine runs a program (starting or running) and 0 otherwise, and
// R17 is 0 (the simulator has no keys that change data). `runState` is 1
// while the engine runs a program. `values`, when given, has `count` entries
// and receives every value the simulator knows for each record.
int SimExecuteMonitor(int slot, const kal::sim::SimMonitorRef* records, int count, QByteArray& reply,
                      int& runState, kal::sim::SimMonitorValues* values = nullptr);
// Online parameter change (turn): 0 taken over, 1 no such object loaded,
// 2 the loaded object is of another class. The caller keeps `object`.
int SimChangeParameter(int slot, const CSimCode& object);
// Online current-value preset (turn); 0.
int SimChangeCurrentValue(int slot, int objectId, int kind, int value);

// Device lists (turn).
int SimGetBitDevices(int slot, const kal::sim::SimPLCDev* devices, std::uint8_t* bits, int count);
int SimSetBitDevices(int slot, const kal::sim::SimPLCDev* devices, const std::uint8_t* bits, int count);
int SimGetWordDevices(int slot, const kal::sim::SimPLCDev* devices, std::int32_t* values, int count);
int SimSetWordDevices(int slot, const kal::sim::SimPLCDev* devices, const std::int32_t* values, int count);

// Clock: year, month, day, hour, minute, second.
int SimSetRTC(int slot, const std::uint16_t clock[6], int dateFormat); // turn
int SimSetRTCFormat(int slot, int dateFormat);                        // turn
int SimGetRTC(int slot, std::uint16_t clock[6]);
// The simulated LCD text (turn): 72 bytes for controller types 3..9, else 70.
int SimReadLCDbuffer(int slot, QByteArray& buffer);
// The same into a caller's buffer of at least 72 bytes.
int SimReadLCDbuffer(int slot, std::uint8_t* buffer);

// Ends the simulator of the process: fails every client still waiting for
// its turn, stops the program, ends the scan thread and deletes the loaded
// objects. Every wait is bounded. A second call does nothing.
void DestroySim();

// ---- for the wizard's trial run, tests and benchmarks ----------------------
// The process's scan engine (exists for the whole process).
CScan& SimEngine();
// Runs `work` in a turn of `slot`; 0, or kSimNoTurn.
int SimWithTurn(int slot, const std::function<void(CScan&)>& work);
// How long a client waits for its turn (default 5000 ms).
void SimSetTurnTimeout(int milliseconds);
// True while the scan thread of the process runs.
bool SimIsStarted();
