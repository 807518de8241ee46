#pragma once
// Blocks built from a program read back copy the controller's values from
// the decoded objects, and blocks made by the wizard from its items, through
// the one reader that code generation installs.

namespace kal::forge {

// The logic, timer and word blocks' readers of decoded objects and of
// wizard items.
void InstallMidReaders();

} // namespace kal::forge
