#pragma once
// The pins the delay family, the one-shot timer, the counter and the
// retentive timer share: input, reset input, bit output, word output.
#include "blocks/logic/pintable.h"
#include "model/pin.h"

namespace kal::logic {

inline constexpr ZNTPinLayout kTimerPins[] = {
    {0, 9, 0, PIN_BIT_IN}, {0, 27, 0, PIN_BIT_IN2}, {36, 18, 1, PIN_BIT_OUT}, {36, 4, 1, PIN_WORD_OUT}};

} // namespace kal::logic
