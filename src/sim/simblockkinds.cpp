/*
 * Pairs type codes with the SimMakeObject instance for each block class and hands the whole table
 * to the object factory in one call, which is why the headers defining these classes are needed
 * here.
 */
#include "sim/simblockkinds.h"

#include "kinds/typecodes.h"
#include "sim/scan.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simfactory.h"
#include "sim/simtimeswitch.h"

#include <utility>

void SimRegisterControlAndDisplayKinds()
{
    // The code in an entry need not be what the object's IsA() returns: the formula block is
    // entered under Calculation, while its IsA() gives the code of Alt. Being static, the table is
    // built once and outlives the call.
    static const SimObjectKind kinds[] = {
        {TypeCode::Counter, SimMakeObject<CSimFuncCounter>},        {TypeCode::Compare, SimMakeObject<CSimFuncCompare>},
        {TypeCode::RTC, SimMakeObject<CSimFuncRTC>},            {TypeCode::Gain, SimMakeObject<CSimFuncGain>},
        {TypeCode::Schmitt, SimMakeObject<CSimFuncSchmitt>},        {TypeCode::ZoneCmp, SimMakeObject<CSimFuncZoneCmp>},
        {TypeCode::Display, SimMakeObject<CSimFuncDisplay>},        {TypeCode::UDCounter, SimMakeObject<CSimFuncUDCounter>},
        {TypeCode::SpeedDetect, SimMakeObject<CSimFuncSpeedDetect>},    {TypeCode::PWM, SimMakeObject<CSimFuncPulseWidMod>},
        {TypeCode::Addition, SimMakeObject<CSimFuncAddition>},       {TypeCode::Subtraction, SimMakeObject<CSimFuncSubtraction>},
        {TypeCode::Multiplication, SimMakeObject<CSimFuncMultiplication>}, {TypeCode::Division, SimMakeObject<CSimFuncDivision>},
        {TypeCode::Calculation, SimMakeObject<CSimFuncCalculation>},    {TypeCode::PID, SimMakeObject<CSimFuncPID>},
        {TypeCode::AnalogOutput, SimMakeObject<CSimFuncAnalogOutput>},   {TypeCode::SMR, SimMakeObject<CSimFuncSMR>},
        {TypeCode::CallDetect, SimMakeObject<CSimFuncCallDetect>},     {TypeCode::ControlDisplay, SimMakeObject<CSimFuncCtrlDisplay>},
    };
    SimRegisterObjectKinds(kinds);
}
