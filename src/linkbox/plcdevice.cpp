#include "linkbox/plcdevice.h"

#include "appstate/zntapp.h"

namespace kal::link {

void LinkDeviceReference(std::int32_t letter, std::int32_t number, std::uint8_t out[3])
{
    const int type = theApp().mi_TargetPLCType.load();
    std::uint8_t code = 0;
    switch (letter) {
    case 'M': code = 0x40; break;
    case 'I': code = 0x41; break;
    case 'J':
        code = 0x41;
        // J 2 on type 4 becomes 122.
        number += type == 4 ? 120 : type == 7 ? 113 : 0;
        break;
    case 'O': code = 0x42; break;
    case 'P':
        code = 0x42;
        number += type == 5 ? 122 : type == 8 ? 119 : 0;
        break;
    case 'B': code = 0x43; break;
    case 'K': code = 0x44; break;
    case 'E': code = 0x45; break;
    case 'A': code = 0x46; break;
    case 'N': code = 0x47; break;
    case 'R': code = 0x60; break;
    case ANALOG_INPUT_CODE: code = 0x61; break;
    // An unknown letter gives three zero bytes.
    default: number = 0; break;
    }
    out[0] = code;
    out[1] = std::uint8_t(number & 0xFF);
    out[2] = std::uint8_t((number >> 8) & 0xFF);
}

} // namespace kal::link
