#pragma once
// The application's run state for code that does not yet ask its program.
#include "appstate/runstate.h"
#include "appstate/zntapp.h"

namespace kal::model {
inline bool AppIsEditMode() { return theApp().mfr_RunState().mfb_IsEditMode(); }
inline bool AppIsSimulating() { return theApp().mfr_RunState().mfb_IsSimulating(); }
inline bool AppIsMonitoring() { return theApp().mfr_RunState().mfb_IsMonitoring(); }
} // namespace kal::model
