#pragma once
// Every class a program's blocks are stored under, known by name as the
// program makes them known at its start.
#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/register.h"

inline void RegisterStoredBlockClasses()
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    RegisterAnalogClasses();
    RegisterDisplayClasses();
}
