#pragma once
// The device letters of a sheet's slots: inputs 'I' and outputs 'O', and
// the expansion inputs 'J' and outputs 'P' that lead in and out of
// sub-sheets like them.

namespace kal::model {

inline bool isInputLetter(unsigned letter) { return letter == 'I' || letter == 'J'; }
inline bool isOutputLetter(unsigned letter) { return letter == 'O' || letter == 'P'; }
inline bool isSlotLetter(unsigned letter) { return isInputLetter(letter) || isOutputLetter(letter); }

} // namespace kal::model
