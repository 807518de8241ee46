/*
 * Keeps one constant table with a row per block kind and answers questions about a kind from it:
 * its class name, palette entry, help and dialog numbers, default value kind, series and feature
 * flags. Two searches, by type code and by palette command, return a pointer to the row or null.
 * The remaining questions go through the type code search and turn a missing row into 0 or false,
 * so their callers need no null check. The table is fixed at compile time, so calls may come in
 * any order and row pointers stay valid for the whole run.
 */
#include "kinds/blockkinds.h"

#include <algorithm>
#include <iterator>

namespace {

using T = CurrentValueCommand;
namespace C = TypeCode;

// Palette command ids: the function palette counts up from 20300 in its
// button order, the logic palette from 20400.
constexpr BlockKind kKinds[] = {
    // code, class, letter, palette name, command, help, dialogs (1st, 2nd), value kind,
    // of the 2nd series, pastable on the 1st series, link words, link device, sim object,
    // current value
    {C::Sig, "CZNTSig", 0, nullptr, 0, 78726, 2007, 2007, 8, false, true, false, false, true, T::None},
    {C::FuncBool, "CZNTFuncBool", 'B', "BOOLEAN", 20300, 78562, 2008, 2008, 0, false, true, false, true, true, T::None},
    {C::SetReset, "CZNTFuncSetReset", 'B', "SET RESET", 20301, 78563, 2006, 2006, 0, false, true, false, true, true, T::None},
    {C::Delay, "CZNTFuncDelay", 'B', "DELAY", 20302, 78564, 2021, 2083, 9, false, true, true, true, true, T::FbdAndSchematic},
    {C::OneShot, "CZNTFuncOneShot", 'B', "ONE SHOT", 20303, 98691, 2015, 1422, 11, false, true, true, true, true, T::FbdAndSchematic},
    {C::Pulse, "CZNTFuncPulse", 'B', "PULSE", 20304, 78566, 2022, 2022, 0, false, true, false, true, true, T::None},
    {C::Alt, "CZNTFuncAlt", 'B', "ALT", 20305, 78567, 2020, 2020, 0, false, true, false, true, true, T::None},
    {C::Flicker, "CZNTFuncFlicker", 'B', "FLICKER", 20308, 78568, 2014, 1423, 12, false, true, true, true, true, T::FbdAndSchematic},
    {C::Counter, "CZNTFuncCounter", 'B', "COUNTER", 20306, 78569, 2017, 2017, 15, false, true, true, true, true, T::FbdAndSchematic},
    {C::Compare, "CZNTFuncCompare", 'B', "COMPARE", 20309, 78570, 0, 0, 0, false, true, false, true, true, T::None},
    {C::RTC, "CZNTFuncRTC", 'B', "REAL TIME CLOCK", 20310, 78571, 0, 0, 46, false, true, true, true, true, T::None},
    {C::Gain, "CZNTFuncGain", 'B', "GAIN", 20311, 78572, 0, 0, 7, false, true, true, true, true, T::None},
    {C::Schmitt, "CZNTFuncSchmitt", 'B', "SCHMITT TRIGGER", 20312, 78579, 0, 0, 0, false, true, false, true, true, T::None},
    {C::ZoneCmp, "CZNTFuncZoneCmp", 'B', "ZONE COMPARE", 20313, 78580, 0, 0, 0, false, true, false, true, true, T::None},
    {C::Display, "CZNTFuncDisplay", 'B', "DISPLAY", 20314, 78581, 0, 0, 0, false, true, false, false, true, T::None},
    {C::And, "CZNTFuncAnd", 'B', "AND", 20400, 78573, 0, 0, 0, false, true, false, true, true, T::None},
    {C::Nand, "CZNTFuncNand", 'B', "NAND", 20404, 78577, 0, 0, 0, false, true, false, true, true, T::None},
    {C::Or, "CZNTFuncOr", 'B', "OR", 20401, 78574, 0, 0, 0, false, true, false, true, true, T::None},
    {C::Nor, "CZNTFuncNor", 'B', "NOR", 20405, 78578, 0, 0, 0, false, true, false, true, true, T::None},
    {C::XOr, "CZNTFuncXOr", 'B', "XOR", 20403, 78576, 0, 0, 0, false, true, false, true, true, T::None},
    {C::Not, "CZNTFuncNot", 'B', "NOT", 20402, 78575, 0, 0, 0, false, true, false, true, true, T::None},
    {C::RetTimer, "CZNTFuncRetTimer", 'B', "RETENTIVE TIMER", 20315, 78584, 1300, 2081, 18, false, true, true, true, true, T::FbdAndSchematic},
    {C::UDCounter, "CZNTFuncUDCounter", 'B', "UP DOWN COUNTER", 20307, 78800, 1340, 1340, 21, false, true, true, true, true, T::FbdAndSchematic},
    {C::UserFunc, "CZNTUserFunc", 'F', "UserFunc", 20380, 126993, 0, 0, 0, false, true, false, false, false, T::None},
    {C::RegdUserFunc, "CZNTRegdUserFunc", 'F', nullptr, 0, -1, 0, 0, 0, false, true, false, true, false, T::None},
    {C::DelayAlt, "CZNTFuncDelayAlt", 'B', "DELAYED ALTERNATE", 20327, 98686, 2049, 2049, 28, true, false, true, true, true, T::FbdOnly},
    {C::DelayOneShot, "CZNTFuncDelayOneShot", 'B', "DELAYED ONE SHOT", 20326, 98687, 2061, 2061, 22, true, false, true, true, true, T::FbdOnly},
    {C::RandomOneShot, "CZNTFuncRandomOneShot", 'B', "RANDOM ONE SHOT", 20325, 98677, 2063, 2063, 26, true, false, true, true, true, T::FbdOnly},
    {C::SpeedDetect, "CZNTFuncSpeedDetect", 'B', "SPEED DETECT", 20316, 98701, 1418, 1418, 30, true, false, true, true, true, T::FbdOnly},
    {C::PWM, "CZNTFuncPWM", 'B', "PULSE WIDTH MODULATION", 20317, 98692, 2043, 2043, 33, true, false, true, true, true, T::FbdOnly},
    {C::Addition, "CZNTFuncAddition", 'B', "ADDITION", 20318, 98685, 1421, 1421, 35, true, false, true, true, true, T::None},
    {C::Subtraction, "CZNTFuncSubtraction", 'B', "SUBTRACTION", 20319, 98695, 2077, 2077, 38, true, false, true, true, true, T::None},
    {C::Multiplication, "CZNTFuncMultiplication", 'B', "MULTIPLICATION", 20320, 98690, 2078, 2078, 39, true, false, true, true, true, T::None},
    {C::Division, "CZNTFuncDivision", 'B', "DIVISION", 20321, 98688, 2079, 2079, 41, true, false, true, true, true, T::None},
    {C::Shift, "CZNTFuncShift", 'B', "SHIFT", 20323, 98693, 2080, 2080, 0, true, false, false, true, true, T::None},
    {C::Calculation, "CZNTFuncCalculation", 'B', "CALCULATION", 20322, 98689, 0, 0, 43, true, false, true, true, true, T::None},
    {C::GSMSMS, "CZNTFuncGSMSMS", 'B', "GSMSMS", 20324, 127136, 0, 0, 45, true, false, true, true, false, T::None},
    {C::PID, "CZNTFuncPID", 'B', "PID", 20329, 127495, 1522, 1522, 47, true, false, true, true, true, T::FbdOnly},
    {C::AnalogOutput, "CZNTFuncAnalogOutput", 'B', "ANALOG OUTPUT", 20328, 127496, 0, 0, 0, true, false, false, false, true, T::None},
    {C::SMR, "CZNTFnSMR", 'B', "SMR", 20330, 98752, 0, 0, 51, true, true, true, true, true, T::None},
    {C::CallDetect, "CZNTFnCallDetect", 'B', "CD", 20331, 98753, 0, 0, 0, true, true, true, true, true, T::None},
    {C::ControlDisplay, "CZNTControlDisplay", 'B', nullptr, 0, -1, 0, 0, 0, false, true, false, false, true, T::None},
    {C::DisplayManager, "CZNTDisplayManager", 'B', nullptr, 0, -1, 0, 0, 0, false, true, false, false, false, T::None},
};

} // namespace

// The span refers to the table itself, not to a copy, and its rows come in table order, which
// follows neither the palette commands nor the series.
std::span<const BlockKind> BlockKinds() { return kKinds; }

// Returns null for a type code without a row, so a caller must test the result before using it.
// The first match wins; a second row with the same type code would never be found here.
const BlockKind* FindBlockKind(int typeCode)
{
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [typeCode](const BlockKind& k) { return k.typeCode == typeCode; });
    // The end position must not be dereferenced, so a miss is turned into null first. A hit gives
    // the address of the row inside the table.
    return it == std::end(kKinds) ? nullptr : &*it;
}

// The reverse way, from a palette button's command to its kind: 20308 gives the flicker and 20400
// the AND block. Commands that belong to no row give null.
const BlockKind* FindBlockKindByPaletteCommand(int command)
{
    // 0 marks the kinds that have no palette button, such as the signal or the display manager.
    // Without this test a command of 0 would match the first such row and return the signal kind.
    if (command == 0)
        return nullptr;
    // The rows are not sorted by command (20308 stands before 20306), so the row can't be computed
    // from the number and has to be searched for.
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [command](const BlockKind& k) { return k.paletteCommand == command; });
    return it == std::end(kKinds) ? nullptr : &*it;
}

// Only series 1 selects the second dialog number; every other value selects the first. The delay
// gives 2083 for series 1 and 2021 otherwise, while the counter gives 2017 for both. A result of 0
// means either an unknown type code or a kind whose row names no dialog, such as compare.
int BlockKindDialog(int typeCode, int series)
{
    const BlockKind* kind = FindBlockKind(typeCode);
    return kind ? (series == 1 ? kind->secondSeriesDialog : kind->firstSeriesDialog) : 0;
}

// An unknown type code counts as not of the second series. This is not the test for pasting on the
// first series, which has its own flag: SMR and call detection have both flags set.
bool IsSecondSeriesKind(int typeCode)
{
    const BlockKind* kind = FindBlockKind(typeCode);
    return kind && kind->secondSeries;
}

bool IsFunctionBlockKind(int typeCode)
{
    // The first part compares numeric type codes and does not look at the table, so it depends on
    // how the TypeCode values are numbered and not on the order of the rows. A new kind numbered
    // between the two bounds counts as a function block at once; one outside them counts only if
    // its row has the second series flag.
    return (typeCode >= C::FuncBool && typeCode <= C::UDCounter) || IsSecondSeriesKind(typeCode);
}

// The delay gives 9 and the counter 15. 0 is returned both for a kind whose row holds 0, such as
// AND, and for an unknown type code; a caller that must tell them apart has to use FindBlockKind.
int BlockKindDefaultValueKind(int typeCode)
{
    const BlockKind* kind = FindBlockKind(typeCode);
    return kind ? kind->defaultValueKind : 0;
}
