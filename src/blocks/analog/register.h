#pragma once
// Makes the analog and comparison blocks loadable by class name and known as
// sources of word inputs.
void RegisterAnalogClasses();
