#pragma once
// Random wizard results, applied to a program as the wizard's OK applies
// them: the same seed gives the same design.
#include <random>

class CFBDDoc;

namespace kal::testfakes {

// One run of the wizard on the main sheet of `doc`: output O<out> driven
// through up to two chain functions, each chain input fed by a condition
// over a few of the inputs, by one input straight, or always active.
// FALSE when the design could not be made (no such slot).
bool ApplyRandomDesign(CFBDDoc& doc, std::mt19937& random, unsigned out);

} // namespace kal::testfakes
