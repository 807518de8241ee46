#pragma once
// Makes the bit-logic and timer blocks known to the archive by their class
// names (and the wizard's rule classes the Boolean block stores), offers
// the timers' values to word inputs and lets the blocks reach the program
// model's FBD document. The program calls it once at start-up.
void RegisterLogicClasses();
