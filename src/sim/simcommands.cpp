// What each client command does on the simulated controller.
#include "sim/scan.h"
#include "sim/simport.h"

#include <algorithm>
#include <cstring>

using namespace kal::sim;

namespace {
bool isAnalogLetter(std::uint32_t letter) { return letter == 'I' || letter == 'J' || letter == kLetterAnalog; }

// Runs work in the slot's turn; a failed turn wins over what work answers.
template <class Work>
int withTurnResult(int slot, Work work)
{
    // Stays 0 when the turn fails before work has run; the turn's own code is then what the caller
    // gets.
    int result = 0;
    const int turn = SimWithTurn(slot, [&](CScan& scan) { result = work(scan); });
    return turn != 0 ? turn : result;
}

// What one device of a device list gives: done, failed (the rest still
// handled), or failed so that the rest of the list is left alone.
enum class DeviceStep { Done, Failed, Stop };

// The device-list commands: count devices, each handled in one turn; -2 for
// bad arguments or when a device failed.
template <class Each>
int forEachDevice(int slot, int count, bool buffersGiven, Each each)
{
    // A count of 0 passes even with null buffers; it still takes a turn, so a slot that fails is
    // reported.
    if (count < 0 || (count > 0 && !buffersGiven))
        return -2;
    // The whole list shares one turn, so all its devices are handled in the same visit to the
    // engine.
    return withTurnResult(slot, [&](CScan& scan) {
        int result = 0;
        for (int i = 0; i < count; ++i) {
            const DeviceStep step = each(scan, i);
            // What was handled before the stop remains: if entry 2 of 5 stops, entries 0 and 1 are
            // done, 3 and 4 are untouched and the answer is -2.
            if (step == DeviceStep::Stop)
                return -2;
            if (step == DeviceStep::Failed)
                result = -2;
        }
        return result;
    });
}
} // namespace

int SimLoadProgram(int slot, const CSimCodeHeader& header, const CSimCodeMap& templates)
{
    return SimWithTurn(slot, [&](CScan& scan) { scan.mf_LoadProgram(header, templates); });
}

int SimReadProgramUniq(int slot, std::uint8_t stamp[6], QByteArray& name)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        // The copy length is that of mC_Stamp, so it must not exceed the caller's six bytes. Stamp
        // and name are taken in one turn and belong to the same program.
        std::copy(scan.mC_Header.mC_Stamp.begin(), scan.mC_Header.mC_Stamp.end(), stamp);
        name = scan.mC_Header.mC_Name;
    });
}

int SimChangeParameter(int slot, const CSimCode& object)
{
    // Answers 0 when the settings were taken over, 1 for an unknown object id and 2 for an object
    // of another class.
    return withTurnResult(slot, [&](CScan& scan) {
        const auto it = scan.m_ThreadSimCode.find(object.mi_ObjectId);
        if (it == scan.m_ThreadSimCode.end())
            return 1;
        // Same type code is not enough: two classes share one.
        const CSimCode& current = *it->second;
        // CSimCode is polymorphic, so typeid on the references compares the real classes of the
        // two objects. The dynamic_cast in each Move would otherwise skip the class's own fields
        // without a word.
        if (current.IsA() != object.IsA() || typeid(current) != typeid(object))
            return 2;
        // The object is changed in place: its map entry stays valid, and a counter, for example,
        // goes on from the count in its register.
        it->second->Move(object);
        return 0;
    });
}

int SimChangeCurrentValue(int slot, int objectId, int kind, int value)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        const auto it = scan.m_ThreadSimCode.find(objectId);
        // An unknown id is passed over; the caller still gets just the turn's result.
        if (it != scan.m_ThreadSimCode.end())
            it->second->mf_SetCurrentValue(kind, value);
    });
}

int SimGetBitDevices(int slot, const SimPLCDev* devices, std::uint8_t* bits, int count)
{
    return forEachDevice(slot, count, devices && bits, [&](CScan& scan, int i) {
        int bit = 0;
        // After a device that cannot be read, the remaining entries of bits keep what the caller
        // had in them.
        if (!scan.GetMonImage(CSimDevice(devices[i].letter, devices[i].number), bit))
            return DeviceStep::Stop;
        bits[i] = bit ? 1 : 0;
        return DeviceStep::Done;
    });
}

int SimSetBitDevices(int slot, const SimPLCDev* devices, const std::uint8_t* bits, int count)
{
    return forEachDevice(slot, count, devices && bits, [&](CScan& scan, int i) {
        if (!scan.SetImage(CSimDevice(devices[i].letter, devices[i].number), bits[i] != 0 ? 1 : 0))
            return DeviceStep::Stop;
        return DeviceStep::Done;
    });
}

int SimGetWordDevices(int slot, const SimPLCDev* devices, std::int32_t* values, int count)
{
    return forEachDevice(slot, count, devices && values, [&](CScan& scan, int i) {
        // A letter that is not analog gives 0 and the list goes on: with such a device between two
        // analog ones, both analog values are filled in and the answer is -2.
        if (!isAnalogLetter(devices[i].letter)) {
            values[i] = 0;
            return DeviceStep::Failed;
        }
        values[i] = scan.mf16i_GetAnalogX(devices[i].number);
        return DeviceStep::Done;
    });
}

int SimSetWordDevices(int slot, const SimPLCDev* devices, const std::int32_t* values, int count)
{
    return forEachDevice(slot, count, devices && values, [&](CScan& scan, int i) {
        // Just the low 16 bits are kept and read as signed: 65535 becomes -1 and 40000 becomes
        // -25536.
        if (isAnalogLetter(devices[i].letter))
            scan.mf_SetAnalogX(devices[i].number, static_cast<std::int16_t>(static_cast<std::uint32_t>(values[i]) & 0xFFFF));
        else if (devices[i].letter == 'B')
            return DeviceStep::Stop;
        // Letters that are neither analog nor 'B' also end here: nothing is written and the device
        // counts as done.
        return DeviceStep::Done;
    });
}

int SimSetRTC(int slot, const std::uint16_t clock[6], int dateFormat)
{
    // Time, date format and switch points are set in this order within one turn, so the switch
    // points are set with the new clock already in place.
    return SimWithTurn(slot, [&](CScan& scan) {
        scan.mf_SetTime(clock);
        scan.mf_SetDateFormat(dateFormat);
        scan.mf_SetSwitchPoints();
    });
}

int SimSetRTCFormat(int slot, int dateFormat)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        scan.mf_SetDateFormat(dateFormat);
    });
}

int SimGetRTC(int slot, std::uint16_t clock[6])
{
    // Six words written by the scan thread: read in a turn so they agree.
    return SimWithTurn(slot, [&](CScan& scan) { scan.mf_GetTime(clock); });
}

int SimReadLCDbuffer(int slot, QByteArray& buffer)
{
    return SimWithTurn(slot, [&](CScan& scan) {
        // The two series use different buffers, 72 or 70 bytes. QByteArray copies the bytes, so
        // the result can be used after the turn has ended.
        if (scan.mfb_SecondSeries())
            buffer = QByteArray(&scan.m_LCDRK1buff[0][0], 72);
        else
            buffer = QByteArray(&scan.m_LCDbuff[0][0], 70);
    });
}

int SimReadLCDbuffer(int slot, std::uint8_t* buffer)
{
    QByteArray text;
    const int result = SimReadLCDbuffer(slot, text);
    // The length follows the series, so the caller's buffer needs room for 72 bytes. No
    // terminating zero is added, and a failed read leaves the buffer untouched.
    if (result == 0)
        std::memcpy(buffer, text.constData(), static_cast<std::size_t>(text.size()));
    return result;
}
