#pragma once
// Makes the wizard's serializable classes known to the archive, so that
// program files holding the rules of Boolean-expression blocks can be read.
void RegisterWizardClasses();
