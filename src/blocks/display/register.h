#pragma once
// Makes the display and messaging blocks loadable by class name and the SMS
// remote-command block known as a source of word inputs.
void RegisterDisplayClasses();
