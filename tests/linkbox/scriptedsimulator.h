#pragma once
// A simulated controller for the link tests: every call succeeds with
// nothing to tell, the run state reads "running", and device reads are
// counted. Tests override the calls they script.
#include "linkbox/linksimulator.h"

class ScriptedSimulator : public CLinkSimulator {
public:
    int SimOpen() override { return 0; }
    int SimClose(int) override { return 1; }
    int SimGetRunStop(int, int* run) override { return *run = 1, 0; }
    int SimSetRunStop(int, int) override { return 0; }
    int SimInitiatePLC(int) override { return 0; }
    int SimGetBitDevices(int, const tagPLCDev*, std::uint8_t*, int) override { return ++deviceReads, 0; }
    int SimSetBitDevices(int, const tagPLCDev*, const std::uint8_t*, int) override { return 0; }
    int SimGetWordDevices(int, const tagPLCDev*, int*, int) override { return ++deviceReads, 0; }
    int SimSetWordDevices(int, const tagPLCDev*, const int*, int) override { return 0; }
    int SimSetRTC(int, const std::uint16_t*, int) override { return 0; }
    int SimSetRTCFormat(int, int) override { return 0; }
    int SimGetRTC(int, std::uint16_t*) override { return 0; }
    int SimReadLCDbuffer(int, std::uint8_t*) override { return 0; }
    int SimReadProgramUniq(int, std::uint8_t*, QByteArray&) override { return 0; }

    int deviceReads = 0;
};

// Links on "sim1" talk to the given simulator while this lives; the
// process's own comes back afterwards, also when a test stops early.
class InstalledSimulator {
public:
    explicit InstalledSimulator(CLinkSimulator& simulator) { kal::link::LinkSetSimulator(&simulator); }
    ~InstalledSimulator() { kal::link::LinkSetSimulator(nullptr); }
    InstalledSimulator(const InstalledSimulator&) = delete;
    InstalledSimulator& operator=(const InstalledSimulator&) = delete;
};
