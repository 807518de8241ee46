/*
 * Packs what a block record refers to into a code byte and a 16-bit number, and maps object ids to
 * controller block numbers. Device letters pass through DeviceRef, which finds the code and
 * renumbers expansion pins; word inputs pass through WordInputRef, which goes by source type. Both
 * pack with Ref, so the byte order is set in one place. No state is kept between calls.
 */
#include "forge/devicerefs.h"

#include "model/compareinput.h"

namespace kal::forge {

namespace {

// Expansion inputs and outputs are numbered on from 129.
int ExpansionNumber(int letter, int number, int targetType)
{
    // Each offset brings a type's first expansion number to 129: J 9 on type 4 (9 + 120), J 16 on
    // type 7 (16 + 113).
    if (letter == 'J')
        return targetType == 4 ? number + 120 : targetType == 7 ? number + 113 : number;
    if (letter == 'P')
        return targetType == 5 ? number + 122 : targetType == 8 ? number + 119 : number;
    return number;
}

int DeviceCode(int letter)
{
    switch (letter) {
    case 'M': return 0x40;
    case 'I': case 'J': return 0x41;
    case 'O': case 'P': return 0x42;
    case 'B': return 0x43;
    case 'K': return 0x44;
    case 'E': return 0x45;
    case 'A': return 0x46;
    case 'N': return 0x47;
    case 'R': return 0x60;
    case kAnalogLetter: return 0x61;
    default: return 0;
    }
}

DevRef Ref(int code, int value)
{
    // Low byte first: 450 (0x1C2) is stored as C2 01.
    return {std::uint8_t(code), std::uint8_t(value & 0xFF), std::uint8_t((value >> 8) & 0xFF)};
}
} // namespace

void SetBinaryDevice(int letter, int number, std::uint8_t out[3], int targetType)
{
    const DevRef ref = DeviceRef(letter, number, targetType);
    out[0] = ref[0];
    out[1] = ref[1];
    out[2] = ref[2];
}

DevRef DeviceRef(int letter, int number, int targetType)
{
    const int code = DeviceCode(letter);
    // No known letter has code 0, so an unknown one gives three zero bytes whatever its number.
    if (code == 0)
        return {};
    return Ref(code, ExpansionNumber(letter, number, targetType));
}

DevRef ConstRef(int code, int value) { return Ref(code, value); }

int TimeCodeA(int plcType, unsigned timeUnit)
{
    if (!IsSecondSeries(plcType) && plcType >= 0 && plcType <= 2)
        return kConst100ms;
    return timeUnit == 1 ? kConst10ms : timeUnit == 3 ? kConstSeconds : kConst100ms;
}

// Units run one lower than in TimeCodeA: 1 is 100 ms here but 10 ms there.
int TimeCodeB(int timeUnit) { return timeUnit == 0 ? kConst10ms : timeUnit == 2 ? kConstSeconds : kConst100ms; }

int GetWordParameter(int valueKind)
{
    static constexpr std::uint8_t kParameters[52] = {
        5, 7, 5, 4, 6, 8, 5, 9, 0, 4, 6, 4, 3, 5, 7, 4, 5, 7, 4, 6, 6, 7, 4, 5, 6, 7,
        6, 7, 4, 5, 5, 6, 9, 3, 4, 5, 0, 0, 5, 5, 6, 5, 0, 7, 0, 3, 3, 17, 18, 0, 0, 4,
    };
    return valueKind >= 0 && valueKind < 52 ? kParameters[valueKind] : 0;
}

DevRef WordInputRef(const _compareInput& input)
{
    switch (input.mi_SourceType) {
    case 'I':
    case 'J':
        return Ref(0x61, input.mi_SourceNo);
    case 'B':
        // Value kind 7 of block 150 becomes code 9 and number 450.
        return Ref(GetWordParameter(input.mi_Value), ControllerBlockNumber(input.mi_SourceNo));
    case 0:
        return input.mi_SourceNo == 0 ? Ref(kConstNumber, input.mi_Value) : DevRef{};
    default:
        return {};
    }
}

int PLCBlockNumber(int id, int plcType)
{
    // Must come before the general 11000 range, which would turn id 11007 into 107 instead of 601.
    if (plcType == 5 && id >= 11007 && id <= 11010)
        return id - 11006 + 600;
    if (plcType == 8 && id >= 11010 && id <= 11013)
        return id - 11009 + 600;
    if (plcType >= 0 && plcType <= 2 && id >= 1 && id <= 64)
        return id;
    if (IsSecondSeries(plcType) && id >= 1 && id <= 100)
        return id;
    if (IsSecondSeries(plcType) && id >= 101 && id <= 200)
        return id + 300;
    if (id >= 11000 && id <= 11199)
        return id - 10900;
    if (id >= 11200 && id <= 11399)
        return id - 11000;
    if (id >= 11400 && id <= 11999)
        return id - 11100;
    return -1;
}

} // namespace kal::forge
