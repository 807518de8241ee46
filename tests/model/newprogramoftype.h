#pragma once
// A new, empty program for a controller type, as File New makes it after
// the type dialog.
#include "model/programfile.h"
#include "model/register.h"

inline CZNTProgram NewProgramOfType(int type)
{
    RegisterModelClasses();
    return CZNTProgramFile::mfC_NewProgram(nullptr, type);
}
