#pragma once
// The range of a number box as its dialog checks it at OK. The box shows
// the value it is opened with whole, even outside that range (its own
// bounds widen to take it), so nothing is moved into the range unseen: OK
// refuses such a value with the range message, or keeps it where the
// dialog leaves the box unchecked. The arrows and typing keep to the range
// and the value the box was opened with.
class QSpinBox;

namespace kal::model {

// The range message for a value outside low..high ("from low to high").
void ShowRangeMessage(int low, int high);
// Shows `value` whole in a box whose range is low..high.
void ShowInRange(QSpinBox* spin, int low, int high, int value);
// A new range for the box (a day's range following its month); the value
// shown stays.
void KeepToRange(QSpinBox* spin, int low, int high);
// The check at OK: TRUE when the box's value lies in low..high; otherwise
// the range message, the focus on the box and FALSE.
bool CheckSpinRange(QSpinBox* spin, int low, int high);

} // namespace kal::model
