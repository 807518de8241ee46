#pragma once
// The small fixed-size references a block record is made of: the 3-byte
// device reference of a block, signal or value, the constant reference of a
// number or time, and the 16-bit number by which the controller knows a block.
#include <array>
#include <cstdint>

struct _compareInput;

namespace kal::forge {

using DevRef = std::array<std::uint8_t, 3>;

// The device letter of an input's analog value ("AI").
inline constexpr int kAnalogLetter = 0x4149;

// Device code and number of a device letter (0x4149 for an input's analog
// value). Expansion inputs 'J' and outputs 'P' are renumbered from 129 on the
// controller types that have them; `targetType` is the program's type.
void SetBinaryDevice(int letter, int number, std::uint8_t out[3], int targetType);
DevRef DeviceRef(int letter, int number, int targetType);

// Constant codes: plain number, 100 ms, s, min, h, 10 ms.
inline constexpr int kConstNumber = 98;
inline constexpr int kConst100ms = 100;
inline constexpr int kConstSeconds = 101;
inline constexpr int kConstMinutes = 102;
inline constexpr int kConstHours = 103;
inline constexpr int kConst10ms = 104;

DevRef ConstRef(int code, int value);

// Time code of a delay, one-shot or flicker setting (units 1 = 10 ms,
// 2 = 100 ms, 3 = 1 s); the first series always counts in 100 ms.
int TimeCodeA(int plcType, unsigned timeUnit);
// Time code of the delayed toggle, delayed one-shot and random one-shot
// (units 0 = 10 ms, 1 = 100 ms, 2 = 1 s), on every controller type.
int TimeCodeB(int timeUnit);

// The controller's parameter number of a value kind 0..51; 0 for none.
int GetWordParameter(int valueKind);

// Value reference of a word input; zero bytes when it names nothing the
// controller can read.
DevRef WordInputRef(const _compareInput& input);

// Block numbers 101..200 are known to the controller as 401..500.
inline int ControllerBlockNumber(int number) { return number >= 101 && number <= 200 ? number + 300 : number; }

// The controller block number of an object id, or -1 when it has none.
int PLCBlockNumber(int objectId, int plcType);

inline bool IsSecondSeries(int plcType) { return plcType >= 3 && plcType <= 9; }

} // namespace kal::forge
