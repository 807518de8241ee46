#pragma once
// The wizard items' parameter dialogs: the block dialogs of the diagram,
// opened on a wizard item instead of a block. The application installs
// them at start-up as the wizard model's item-dialog service.
namespace kal::wizard {
void InstallItemDialogs();
} // namespace kal::wizard
