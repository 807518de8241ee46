// What each client command does on the simulated controller.
#include "linkbox/sim/scan.h"
#include "linkbox/sim/simport.h"

#include <algorithm>
#include <cstring>

using namespace kal::sim;

namespace {
// Word devices R3, R4, R5 (inputs, analog inputs, outputs) by controller type.
void setCounts(CScan& scan, int type)
{
    // One row per controller type 0 to 9. Type 2, for example, gives R3 = 12, R4 = 8 and R5 = 8.
    struct Counts {
        std::int16_t inputs, analog, outputs;
    };
    static const Counts table[10] = {{4, 4, 2}, {6, 6, 4}, {12, 8, 8}, {8, 8, 6}, {8, 8, 6},
                                     {8, 8, 6}, {15, 8, 9}, {15, 8, 9}, {15, 8, 9}, {6, 6, 4}};
    // A type outside the table leaves R3 to R5 as they were, and the caller is not told.
    if (type < 0 || type > 9)
        return;
    scan.mf_SetWordImage('R', 3, table[type].inputs);
    scan.mf_SetWordImage('R', 4, table[type].analog);
    scan.mf_SetWordImage('R', 5, table[type].outputs);
}

void setSwitchPoints(CScan& scan)
{
    scan.mf_SetWinter();
    scan.mf_SetSummer();
    scan.mf_InitM05();
}

bool isAnalogLetter(std::uint32_t letter) { return letter == 'I' || letter == 'J' || letter == kLetterAnalog; }
} // namespace

// Replaces the whole program in one turn. The templates stay the caller's: the scan gets its own
// clones. The result is that of SimWithTurn.
int SimLoadProgram(int slot, const CSimCodeHeader& header, const CSimCodeMap& templates)
{
    const int result = SimWithTurn(slot, [&](CScan& scan) {
        // The order matters: the scan stops before its objects are deleted, and the image is
        // initialised before R3 to R5 and R18 are written into it.
        scan.mf_StopInTurn();
        scan.mf_DeleteObjects();
        scan.mf_InitializeImage();
        scan.mC_Header.mi_ControllerType = header.mi_ControllerType;
        setCounts(scan, header.mi_ControllerType);
        scan.mC_Header.mC_Stamp = header.mC_Stamp;
        scan.mC_Header.mC_Name = header.mC_Name;
        scan.mC_Header.mC_Summer = header.mC_Summer;
        scan.mC_Header.mi_DateFormat = header.mi_DateFormat;
        scan.mf_SetWordImage('R', 18, static_cast<std::int16_t>(header.mi_DateFormat & 0xFFFF));
        setSwitchPoints(scan);
        // Both are reset before the loop, because Move marks the keys a block uses and
        // mf_AllocWorking allocates for each clone.
        scan.mf_ClearKeyUseFlag();
        scan.mf_ClearAllocOffset();
        for (const auto& [key, source] : templates) {
            if (!source)
                continue;
            CSimCode* clone = source->mfC_GenClone();
            // The clone is bound to this scan before Move marks keys and before its working memory
            // is allocated.
            clone->mf_SetpScan(&scan);
            clone->Move(*source);
            clone->mf_AllocWorking();
            // A key present twice would leak the first clone; replace it.
            if (auto it = scan.m_ThreadSimCode.find(key); it != scan.m_ThreadSimCode.end())
                delete it->second;
            // Both maps hold the same pointer, so an object may be deleted through one of them
            // only. The single delete above therefore covers both old entries, which are
            // overwritten here.
            scan.m_SimCode[key] = clone;
            scan.m_ThreadSimCode[key] = clone;
        }
    });
    return result;
}

int SimReadProgramUniq(int slot, std::uint8_t stamp[6], QByteArray& name)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        // The caller's array must have room for the whole of mC_Stamp; no length is checked.
        std::copy(scan.mC_Header.mC_Stamp.begin(), scan.mC_Header.mC_Stamp.end(), stamp);
        name = scan.mC_Header.mC_Name;
    });
}

// Returns 1 when no object has this id and 2 when the class differs. A failed turn outranks both,
// since the body's result then says nothing.
int SimChangeParameter(int slot, const CSimCode& object)
{
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) {
        const auto it = scan.m_ThreadSimCode.find(object.mi_ObjectId);
        if (it == scan.m_ThreadSimCode.end()) {
            result = 1;
            return;
        }
        // Same type code is not enough: two classes share one.
        if (it->second->IsA() != object.IsA() || typeid(*it->second) != typeid(object)) {
            result = 2;
            return;
        }
        // The running object is updated in place, so the pointers in both maps stay valid.
        it->second->Move(object);
    });
    return turn != 0 ? turn : result;
}

int SimChangeCurrentValue(int slot, int objectId, int kind, int value)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        // An unknown id changes nothing and is not reported as an error.
        const auto it = scan.m_ThreadSimCode.find(objectId);
        if (it != scan.m_ThreadSimCode.end())
            it->second->mf_SetCurrentValue(kind, value);
    });
}

int SimGetBitDevices(int slot, const SimPLCDev* devices, std::uint8_t* bits, int count)
{
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) {
        for (int i = 0; i < count; ++i) {
            int bit = 0;
            // The first device that cannot be read ends the loop with -2: bits before it are
            // filled in, those from it onwards are left untouched.
            if (!scan.GetMonImage(CSimDevice(devices[i].letter, devices[i].number), bit)) {
                result = -2;
                return;
            }
            bits[i] = bit ? 1 : 0;
        }
    });
    return turn != 0 ? turn : result;
}

int SimSetBitDevices(int slot, const SimPLCDev* devices, const std::uint8_t* bits, int count)
{
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) {
        for (int i = 0; i < count; ++i) {
            // There is no rollback: if the third device fails, the first two keep their new
            // values.
            if (!scan.SetImage(CSimDevice(devices[i].letter, devices[i].number), bits[i] != 0 ? 1 : 0)) {
                result = -2;
                return;
            }
        }
    });
    return turn != 0 ? turn : result;
}

int SimGetWordDevices(int slot, const SimPLCDev* devices, std::int32_t* values, int count)
{
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) {
        for (int i = 0; i < count; ++i) {
            if (isAnalogLetter(devices[i].letter)) {
                values[i] = scan.mf16i_GetAnalogX(devices[i].number);
            } else {
                // Unlike the bit commands, this one goes on after a bad letter: that entry becomes
                // 0, later ones are still read, and the result is -2.
                values[i] = 0;
                result = -2;
            }
        }
    });
    return turn != 0 ? turn : result;
}

int SimSetWordDevices(int slot, const SimPLCDev* devices, const std::int32_t* values, int count)
{
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) {
        for (int i = 0; i < count; ++i) {
            if (isAnalogLetter(devices[i].letter)) {
                // Only the low 16 bits count, taken as signed: 65535 is stored as -1 and 70000 as
                // 4464.
                scan.mf_SetAnalogX(devices[i].number, static_cast<std::int16_t>(static_cast<std::uint32_t>(values[i]) & 0xFFFF));
            } else if (devices[i].letter == 'B') {
                result = -2;
                return;
            }
        }
    });
    return turn != 0 ? turn : result;
}

int SimSetRTC(int slot, const std::uint16_t clock[6], int dateFormat)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        // Clock and date format are in place before the switch points are set again.
        scan.mf_SetTime(clock);
        scan.mf_SetWordImage('R', 18, static_cast<std::int16_t>(dateFormat & 0xFFFF));
        setSwitchPoints(scan);
    });
}

int SimSetRTCFormat(int slot, int dateFormat)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        scan.mf_SetWordImage('R', 18, static_cast<std::int16_t>(dateFormat & 0xFFFF));
    });
}

int SimGetRTC(int slot, std::uint16_t clock[6])
{
    // Six words written by the scan thread: read in a turn so they agree.
    return SimWithTurn(slot, [&](CScan& scan) { scan.mf_GetTime(clock); });
}

int SimReadLCDbuffer(int slot, QByteArray& buffer)
{
    // The buffers are copied at a fixed length, 72 or 70 bytes, whatever zeros they hold. The copy
    // is made inside the turn, so the reply does not point into the scan's memory.
    return SimWithTurn(slot, [&](CScan& scan) {
        if (scan.mfb_SecondSeries())
            buffer = QByteArray(&scan.m_LCDRK1buff[0][0], 72);
        else
            buffer = QByteArray(&scan.m_LCDbuff[0][0], 70);
    });
}
