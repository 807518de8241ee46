#pragma once
// What a controller operation hands to code generation besides the diagram,
// and what the decoder gives back: the program's settings for the header.
#include <QByteArray>

#include <array>
#include <cstdint>

struct __UserProgramInfo {
    std::int32_t mi_TargetPLC = 0;
    std::array<std::uint8_t, 6> mB_TimeStamp{};
    QByteArray mC_ProgramName;
    std::int32_t mi_SummerOn = 0;
    std::int32_t mi_SummerShift = 0;
    std::int32_t mi_SummerRule = 0;
    std::int32_t mi_SummerStartMonth = 0;
    std::int32_t mi_SummerStartDay = 0;
    std::int32_t mi_SummerEndMonth = 0;
    std::int32_t mi_SummerEndDay = 0;
    std::int32_t mi_DateFormat = 0;
    std::uint16_t mw_Password = 0xFFFF;
    // The display passwords of protection levels 1..3, 0xFFFF for none.
    std::array<std::uint16_t, 3> mw_DisplayPasswords{0xFFFF, 0xFFFF, 0xFFFF};
    QByteArray mC_ModemInit;
    std::int32_t mi_ModemDelay = 0;
    std::int32_t mi_StationNumber = 0;
    std::int32_t mi_LinkMemory = 0;
    std::uint16_t mw_PortSettings = 0;
    std::uint8_t mby_GsmPreset = 0;
    std::array<std::uint8_t, 5> mB_GsmPresets{};
    std::array<std::uint16_t, 100> mw_BitLinkDevices{};
    std::array<std::uint16_t, 100> mw_WordLinkDevices{};
    std::uint8_t mby_SmsValidity = 167;
    std::array<std::array<std::uint8_t, 16>, 5> mB_GsmAddress{};
    std::uint8_t mby_RadioClockInput = 0;
    std::uint8_t mby_RadioClockOn = 0;
    std::uint8_t mby_RadioClockOffset = 0;
    std::array<std::uint8_t, 5> mB_AnalogInputType{};
    std::int32_t mi_CopyProtect = 0;
    std::int32_t mi_SummerChangeHour = 0;
    std::int32_t mi_Option1 = 0;
    std::uint16_t mw_Option2 = 0;
    std::uint8_t mby_Option3 = 0;
    std::int32_t mi_OptionFlag0 = 0;
    std::int32_t mi_Option4 = 0;
    std::uint8_t mby_Option5 = 0;
};

// Code-size figures of a program, estimated without generating it.
struct __CodeInfo {
    std::int32_t mi_CodeSize = 0;
    std::int32_t mi_CodeCapacity = 0;
    std::int32_t mi_BlockCount = 0;
    std::int32_t mi_BlockLimit = 0;
    std::int32_t mi_InputSignals = 0;
};
