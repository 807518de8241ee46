#pragma once
// The kinds of a monitor record: what the controller's monitor reply holds
// for a record and how long it is. A block's kind follows its type, a
// signal's its device type.
namespace MonitorKind {

inline constexpr int BitSignal = 0;
inline constexpr int Bool = 1;
inline constexpr int SetReset = 2;
inline constexpr int Pulse = 3;
inline constexpr int Alt = 4;
inline constexpr int Clock = 5;
inline constexpr int Delay = 6;
inline constexpr int OneShot = 7;
inline constexpr int Flicker = 8;
inline constexpr int Counter = 9;
inline constexpr int Compare = 10;
inline constexpr int Gain = 11;
inline constexpr int AnalogSignal = 12;
inline constexpr int Display = 13;
inline constexpr int ZoneCmp = 14;
inline constexpr int Schmitt = 15;
inline constexpr int And = 16;
inline constexpr int Nand = 17;
inline constexpr int Or = 18;
inline constexpr int Nor = 19;
inline constexpr int XOr = 20;
inline constexpr int Not = 21;
inline constexpr int RetTimer = 22;
inline constexpr int UDCounter = 23;
inline constexpr int SpeedDetect = 24;
inline constexpr int PWM = 25;
inline constexpr int Addition = 26;
inline constexpr int Subtraction = 27;
inline constexpr int Multiplication = 28;
inline constexpr int Division = 29;
inline constexpr int Calculation = 30;
inline constexpr int Shift = 31;
inline constexpr int RandomOneShot = 32;
inline constexpr int DelayOneShot = 33;
inline constexpr int DelayAlt = 34;
inline constexpr int ControlDisplay = 35;
inline constexpr int GSMSMS = 36;
inline constexpr int AnalogOutput = 37;
inline constexpr int PID = 38;
inline constexpr int SMR = 39;
inline constexpr int CallDetect = 40;
inline constexpr int Count = 41;

// The bytes a controller's monitor reply gives a record of the kind, the
// status byte included; 0 for no kind. The display's record is longer on
// the second series. The link parses replies by it and the simulated
// controller lays its replies out by it.
constexpr int ReplyBytes(int kind, bool secondSeries)
{
    constexpr int bytes[Count] = {1, 5, 3, 2, 3, 5, 11, 7, 14, 7, 6, 16, 2, 4, 8, 8, 5, 5, 5, 5, 3,
                                  2, 11, 9, 14, 8, 8, 8, 8, 10, 12, 5, 11, 11, 7, 5, 4, 5, 32, 5, 3};
    if (kind < 0 || kind >= Count)
        return 0;
    return kind == Display && secondSeries ? 8 : bytes[kind];
}

} // namespace MonitorKind
