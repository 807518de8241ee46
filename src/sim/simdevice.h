#pragma once
// Small value records the simulator objects are made of: a bit device wired to
// a pin, a word input, the summer-time rule and the program header.
#include <QByteArray>

#include <array>
#include <cstdint>

struct _compareInput;

// Device letter codes of the simulated controller.
namespace kal::sim {
constexpr unsigned kLetterA = 'A';
constexpr unsigned kLetterB = 'B';
constexpr unsigned kLetterC = 'C';
constexpr unsigned kLetterE = 'E';
constexpr unsigned kLetterI = 'I';
constexpr unsigned kLetterJ = 'J';
constexpr unsigned kLetterK = 'K';
constexpr unsigned kLetterM = 'M';
constexpr unsigned kLetterN = 'N';
constexpr unsigned kLetterO = 'O';
constexpr unsigned kLetterP = 'P';
constexpr unsigned kLetterR = 'R';
// The analog value of an input: the letters A and I packed into one code.
constexpr unsigned kLetterAnalog = 0x4149;
} // namespace kal::sim

// One bit device wired to a pin, and the object that drives it.
class CSimDevice {
public:
    CSimDevice() = default;
    CSimDevice(unsigned letter, unsigned number, int sourceId = -1)
        : mui_Letter(letter), mui_Number(number), mi_SourceId(sourceId) {}

    void SetDevice(unsigned letter, unsigned number, int sourceId)
    {
        mui_Letter = letter;
        mui_Number = number;
        mi_SourceId = sourceId;
    }
    // The source id does not count: only letter and number name a device.
    bool mb_IsEmpty() const { return mui_Letter == 0 && mui_Number == 0; }

    unsigned mui_Letter = 0;
    unsigned mui_Number = 0;
    int mi_SourceId = -1;
};

// One word input: a constant, a value of another block or an analog input.
class CCmpInput {
public:
    CCmpInput() = default;
    void SetDevicePara(int sourceId, int letter, unsigned number, unsigned value)
    {
        mi_SourceId = sourceId;
        mi_Letter = letter;
        mui_Number = number;
        mui_Value = value;
    }

    int mi_Letter = 0;      // 0 constant, 'B' block value, 'I'/'J' analog input
    unsigned mui_Number = 0; // block number or input number
    unsigned mui_Value = 0;  // constant, or the value kind for 'B'
    int mi_SourceId = -1;
};

// The program's summer-time rule as the scan engine uses it.
class CSimSummer {
public:
    CSimSummer() { mf_Init(); }
    void mf_Init()
    {
        mi_On = 0;
        ms_Adjust = ms_Rule = ms_StartMonth = ms_StartDay = ms_EndMonth = ms_EndDay = 0;
    }

    std::int32_t mi_On = 0;       // 0: no summer time
    std::int16_t ms_Adjust = 0;   // minutes (rules 0 and 4)
    std::int16_t ms_Rule = 0;     // 0 fixed dates, 1 UK, 2 US, 3 EU, 4 given Sundays
    std::int16_t ms_StartMonth = 0;
    std::int16_t ms_StartDay = 0; // day, or which Sunday for rule 4
    std::int16_t ms_EndMonth = 0;
    std::int16_t ms_EndDay = 0;
};

// Header of a simulator program, copied into the engine when it is loaded.
class CSimCodeHeader {
public:
    CSimCodeHeader() = default;
    // Clears everything but the date format.
    void mf_ClearHeader()
    {
        mi_ControllerType = 0;
        mC_Stamp.fill(0);
        mC_Name.clear();
        mC_Summer.mf_Init();
        mi_TempScale = 0;
    }

    std::int32_t mi_ControllerType = 0;
    std::array<std::uint8_t, 6> mC_Stamp{};
    QByteArray mC_Name; // code page 1251, as stored
    CSimSummer mC_Summer;
    std::int32_t mi_DateFormat = 0;
    // The program's temperature scale of its analog inputs (0 Celsius,
    // 1 Fahrenheit): the range a temperature input watches.
    std::int32_t mi_TempScale = 0;
};
