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

} // namespace kal::link
