#pragma once
// Makes the arithmetic and formula blocks known to the archive by their
// class names, and their results known as word-input source values.
void RegisterArithClasses();
