#pragma once
// A new program for the display blocks' tests: the block kinds they wire
// registered, and the controller of the series asked for (type 0 for the
// first series, 3 for the second).
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/programfile.h"
#include "model/register.h"

namespace kal::test {

inline CZNTProgram NewDisplayProgram(int series)
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    RegisterDisplayClasses();
    return CZNTProgramFile::mfC_NewProgram(nullptr, series ? 3 : 0);
}

} // namespace kal::test
