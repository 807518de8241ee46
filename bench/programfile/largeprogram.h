#pragma once
// A large program for measuring and round-trip checks: the main sheet with its
// signals, 99 user functions each with its own sub-sheet (100 sheets), and
// about a thousand wires between them.
#include "model/programfile.h"

struct LargeProgramSize {
    int sheets = 0;
    int blocks = 0;
    int userFunctions = 0;
    int wires = 0;
};

class CFBDDoc;
class CZNTBlockItem;
class CZNTConnect;

// Sets the application to a second-series controller and builds the program.
CZNTProgram makeLargeProgram();
// A wire from an output pin to an input pin of blocks of one sheet; with a
// parent wire it branches off that one.
CZNTConnect* addWire(CFBDDoc& doc, CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int parent = -1);
LargeProgramSize sizeOf(const CZNTProgram& program);
