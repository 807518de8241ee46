/*
 * Gathers the registration calls of the separate modules, so a new module with stored classes
 * needs its call added here.
 */
#include "app/storedclasses.h"

#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "model/register.h"
#include "userfunc/register.h"

void RegisterStoredClasses()
{
    RegisterModelClasses();
    RegisterLogicClasses(); // with the wizard's rules
    RegisterArithClasses();
    RegisterAnalogClasses();
    RegisterDisplayClasses();
    RegisterUserFuncClasses();
}
