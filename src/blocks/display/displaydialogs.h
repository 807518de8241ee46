#pragma once
// Installs the dialogs of the display and messaging blocks into the blocks.
namespace kal::display {
void RegisterDisplayDialogs();
}
