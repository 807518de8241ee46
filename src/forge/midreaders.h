#pragma once
// Blocks built from a program read back copy the controller's values from
// the decoded objects through readers that code generation installs.

namespace kal::forge {

// The logic, timer and word blocks' readers of decoded objects.
void InstallMidReaders();

} // namespace kal::forge
