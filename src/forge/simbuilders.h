#pragma once
// One builder per block kind: the simulator object of a block from the
// values of its record. The driver (encodesim.cpp) fills the values from the
// diagram's blocks; kinds without a block class are built from their values.
#include "forge/blockrecords.h"
#include "sim/simcode.h"

class CZNTBlockItem;

namespace kal::forge {

// What a builder needs besides the values: the controller type of the
// generation (the first series forces some settings), the diagram block the
// object comes from (may be null), and the error a builder raises.
struct SimBuild {
    int plcType = 0;
    CZNTBlockItem* block = nullptr;
    int error = 0;
};

// Each returns a new object (the caller owns it) or null.
CSimCode* SimSIG(const SignalValues& v, SimBuild& b);
CSimCode* SimBOOL(const BoolValues& v, SimBuild& b);
CSimCode* SimSETRESET(const SetResetValues& v, SimBuild& b);
CSimCode* SimDELAY(const DelayValues& v, SimBuild& b);
CSimCode* SimRETTIMER(const RetTimerValues& v, SimBuild& b);
CSimCode* SimONESHOT(const OneShotValues& v, SimBuild& b);
CSimCode* SimPULSE(const PulseValues& v, SimBuild& b);
CSimCode* SimALT(const PinsValues& v, SimBuild& b);
CSimCode* SimFLICKER(const FlickerValues& v, SimBuild& b);
CSimCode* SimCOUNTER(const CounterValues& v, SimBuild& b);
// AND, NAND, OR, NOR, XOR, NOT and shift by their type code.
CSimCode* SimGATE(unsigned typeCode, const PinsValues& v, SimBuild& b);
CSimCode* SimDELAYEDALT(const DelayAltValues& v, SimBuild& b);
CSimCode* SimDELAYEDONESHOT(const DelayOneShotValues& v, SimBuild& b);
CSimCode* SimRANDOMONESHOT(const RandomOneShotValues& v, SimBuild& b);
// Addition, subtraction, multiplication and division by their type code.
CSimCode* SimARITH(unsigned typeCode, const ArithValues& v, SimBuild& b);
CSimCode* SimCALCULATION(const FormulaValues& v, SimBuild& b);
CSimCode* SimCOMPARE(const CompareValues& v, SimBuild& b);
CSimCode* SimZONECMP(const Compare3Values& v, SimBuild& b);
CSimCode* SimSCHMITT(const Compare3Values& v, SimBuild& b);
CSimCode* SimGAIN(const GainValues& v, SimBuild& b);
CSimCode* SimUDCOUNTER(const UDCounterValues& v, SimBuild& b);
CSimCode* SimSPEEDDETECT(const SpeedDetectValues& v, SimBuild& b);
CSimCode* SimPULSEWIDMOD(const PwmValues& v, SimBuild& b);
CSimCode* SimPID(const PidValues& v, SimBuild& b);
CSimCode* SimANALOGOUTPUT(const AnalogOutputValues& v, SimBuild& b);
CSimCode* SimDISPLAY(const DisplayValues& v, SimBuild& b);
CSimCode* SimCONTROLDISPLAY(const ControlDisplayValues& v, SimBuild& b);
CSimCode* SimRTC(const TimeSwitchValues& v, SimBuild& b);
CSimCode* SimSMR(const SmrValues& v, SimBuild& b);
CSimCode* SimCD(const CallDetectValues& v, SimBuild& b);

} // namespace kal::forge
