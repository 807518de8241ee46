#pragma once
// Installs the Set Rule dialog as the rule editing of the wizard's Boolean
// items.
namespace kal::wizard {
void InstallRuleEditing();
} // namespace kal::wizard
