#pragma once
// Makes an empty simulator object for an editor block type code (301 signal,
// 302 Boolean ... 907 control display). Code generation and the wizard's
// builder fill it. Kinds are registered explicitly, not by static
// initialisers, so that no kind is lost when the library is linked.
#include "sim/simcode.h"

#include <span>
#include <utility>

using SimObjectMaker = CSimCode* (*)();
// A block type and the maker of its simulator class.
using SimObjectKind = std::pair<int, SimObjectMaker>;

template <class T> CSimCode* SimMakeObject() { return new T; }

// Registers (or replaces) the maker of one block type.
void SimRegisterObjectKind(int blockType, SimObjectMaker maker);
// Registers every kind of a table.
void SimRegisterObjectKinds(std::span<const SimObjectKind> kinds);
// Registers the signal, bit-logic and timer kinds; safe to call repeatedly.
void SimRegisterLogicAndTimerKinds();
// A new object for the block type, or null when the simulator has no kind
// for it (user functions, SMS block, unknown types).
CSimCode* SimCreateObject(int blockType);
