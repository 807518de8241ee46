#pragma once
// Makes the values of the timers and the counter known to the word inputs
// of other blocks, by value kind.
void RegisterLogicWordSources();
