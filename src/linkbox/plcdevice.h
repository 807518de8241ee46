#pragma once
// Devices of the controller as the link commands name them.
#include <cstdint>

// One device of a device list: the letter as a character code ('I', 'O',
// 'R', 'M' ...; the analog-input code packs 'A' and 'I' as 0x4149) and the number.
struct tagPLCDev {
    std::int32_t letter = 0;
    std::int32_t number = 0;
};

namespace kal::link {

inline constexpr std::int32_t ANALOG_INPUT_CODE = 0x4149;

// The 3-byte device reference of a letter and number on the wire: code
// byte, 16-bit number low byte first. Expansion inputs and outputs are
// renumbered for the application's current controller type.
void LinkDeviceReference(std::int32_t letter, std::int32_t number, std::uint8_t out[3]);

} // namespace kal::link
