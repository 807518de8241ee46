#pragma once
// A new, empty program made while the application is set to a controller
// type and that type's series, as File New makes it after the type dialog.
#include "appstate/zntapp.h"
#include "model/programfile.h"
#include "model/register.h"

inline CZNTProgram NewProgramOfType(int type)
{
    RegisterModelClasses();
    theApp().mi_TargetPLCType = type;
    theApp().mi_ControllerSeries = type > 2 ? 1 : 0;
    return CZNTProgramFile::mfC_NewProgram();
}
