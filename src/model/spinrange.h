#pragma once
// A number box: an edit for a whole number with arrows beside it, and the
// check of its range at OK. Typing takes any number the box has room for,
// inside its range or not, and the box shows it as typed; the arrows step
// within the range. A value the box is opened with shows whole, even outside
// the range. So nothing is moved into the range unseen: OK refuses what the
// box shows outside it with the range message, or keeps it where the dialog
// leaves the box unchecked.
#include <QSpinBox>

namespace kal::model {

class CZNTNumberBox : public QSpinBox {
    Q_OBJECT
public:
    // The box's range, low..high; it opens on `low`.
    CZNTNumberBox(int low, int high, QWidget* parent = nullptr);

    int mfi_Low() const { return mi_Low; }
    int mfi_High() const { return mi_High; }
    // A new range (a day's range following its month); the number shown
    // stays.
    void mf_SetRange(int low, int high);
    // Shows `value` whole, in the range or not.
    void mf_Show(int value);

protected:
    // From a number outside the range, the arrows come back to its nearer end.
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    // What typing can hold: as many digits as the widest number the box
    // takes, a sign only where the range has negative numbers.
    void mf_MakeRoom(int value);

    int mi_Low = 0;
    int mi_High = 0;
};

// The range message for a value outside low..high ("from low to high").
void ShowRangeMessage(int low, int high);
// Shows `value` whole in a box whose range is low..high.
void ShowInRange(CZNTNumberBox* box, int low, int high, int value);
// A new range for the box; the value shown stays.
void KeepToRange(CZNTNumberBox* box, int low, int high);
// The check at OK: TRUE when the number the box shows lies in low..high;
// otherwise the range message, the focus on the box with its text selected,
// and FALSE.
bool CheckSpinRange(CZNTNumberBox* box, int low, int high);
// The same against the box's own range.
bool CheckSpinRange(CZNTNumberBox* box);

} // namespace kal::model
