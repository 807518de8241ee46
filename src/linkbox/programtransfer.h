#pragma once
// What a program transfer decides before it sends anything: the controller
// type a controller reports, whether a program's type fits it, and how an
// image is split into divisions.
#include <vector>

namespace kal::link {

inline constexpr int PLC_TYPE_UNKNOWN = -1;
inline constexpr int PLC_TYPE_UNSUPPORTED = -2;
inline constexpr int MAX_DIVISIONS = 20;
inline constexpr int MEMORY_CHUNK = 246; // program bytes per memory command

// Controller type 0..9 from R1 (model), R3 (inputs), R5 (outputs), R28 and
// R29 (expansion inputs and outputs); PLC_TYPE_UNKNOWN or PLC_TYPE_UNSUPPORTED.
int LinkPLCTypeOf(int r1, int r3, int r5, int r28, int r29);

enum class TypeFit { Silent, Warn, Refuse };
// How a program for `programType` fits a controller of `controllerType`.
TypeFit LinkTypeFit(int programType, int controllerType);

// Start and length of each of `divisions` parts of `length` bytes: equal
// parts, the last one taking the remainder.
struct Division {
    int start = 0;
    int length = 0;
};
std::vector<Division> LinkDivisions(int length, int divisions);

// Lengths of the memory commands that move `count` bytes.
std::vector<int> LinkMemoryChunks(int count);

} // namespace kal::link
