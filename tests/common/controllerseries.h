#pragma once
// The controller a test's program is made for, set on the application object
// as the controller-type choice sets it; the per-test guard gives the former
// choice back when the test ends.
#include "appstate/zntapp.h"

// Type 3, the first controller of the second series.
inline void UseSecondSeriesController()
{
    theApp().mi_TargetPLCType = 3;
    theApp().mi_ControllerSeries = 1;
}
