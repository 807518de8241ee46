#pragma once
// A new program for a second-series controller, as the benchmarks and the
// tests that reuse their programs start from. Included by relative path:
// those tests do not see the benchmarks' folder.
#include "model/programfile.h"
#include "model/register.h"

// A new program for a second-series controller (type 3), in the current file version.
inline CZNTProgram newSecondSeriesProgram()
{
    RegisterModelClasses();
    return CZNTProgramFile::mfC_NewProgram(nullptr, 3);
}
