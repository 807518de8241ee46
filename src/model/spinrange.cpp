/*
 * Keeps two ranges for one box: the dialog's low..high, and a wider one handed to QSpinBox, which
 * would otherwise clamp numbers by itself. mf_MakeRoom sets the wider range, and has to run before
 * a value outside the present room is set. The arrows and CheckSpinRange go by low..high; the
 * check reports a bad number but leaves it in the box.
 */
#include "model/spinrange.h"

#include "model/messages.h"

#include <algorithm>
#include <cstdlib>

namespace kal::model {

namespace {

// "Please enter an integer in the range %1."
constexpr unsigned kRangeMessage = 61713;

// The largest number of `digits` digits, within an int.
int widestOf(int digits)
{
    // Three digits give 9, 99, 999. Growth stops at 999999999, since one more digit wouldn't fit
    // an int.
    long long widest = 9;
    for (int i = 1; i < digits && widest < 999999999; ++i)
        widest = widest * 10 + 9;
    return int(widest);
}

int digitsOf(long long value)
{
    int digits = 1;
    for (value = std::llabs(value); value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

CZNTNumberBox::CZNTNumberBox(int low, int high, QWidget* parent) : QSpinBox(parent), mi_Low(low), mi_High(high)
{
    setWrapping(false);
    mf_MakeRoom(low);
    setValue(low);
}

void CZNTNumberBox::mf_MakeRoom(int value)
{
    // One digit more than the range needs, so that a number just past it
    // shows as typed and OK can say what is wrong with it.
    const int digits = std::max(digitsOf(mi_Low), digitsOf(mi_High)) + 1;
    // For 1..31 the digits are 2 + 1, so the room is 0..999; showing 5000 widens it to 0..5000.
    const int room = std::max(widestOf(digits), int(std::min<long long>(std::llabs(value), 2147483647)));
    const bool negative = mi_Low < 0 || value < 0;
    setRange(negative ? -room : 0, room);
}

void CZNTNumberBox::mf_SetRange(int low, int high)
{
    mi_Low = low;
    mi_High = high;
    // Passing the number now shown keeps the new room wide enough for it, so setRange doesn't
    // clamp it.
    mf_MakeRoom(value());
}

void CZNTNumberBox::mf_Show(int value)
{
    mf_MakeRoom(value);
    setValue(value);
}

void CZNTNumberBox::stepBy(int steps)
{
    // Summed as long long so that a step near the int limits can't overflow. With 1..31 and 500
    // shown, either arrow gives 31.
    const long long next = (long long)value() + (long long)steps * singleStep();
    setValue(int(std::clamp<long long>(next, mi_Low, mi_High)));
    selectAll();
}

QAbstractSpinBox::StepEnabled CZNTNumberBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (value() < mi_Low || value() > mi_High)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() < mi_High)
        enabled |= StepUpEnabled;
    if (value() > mi_Low)
        enabled |= StepDownEnabled;
    return enabled;
}

void ShowRangeMessage(int low, int high)
{
    ShowError(kRangeMessage, QStringLiteral("от %1 до %2").arg(low).arg(high));
}

void ShowInRange(CZNTNumberBox* box, int low, int high, int value)
{
    box->mf_SetRange(low, high);
    box->mf_Show(value);
}

void KeepToRange(CZNTNumberBox* box, int low, int high)
{
    box->mf_SetRange(low, high);
}

bool CheckSpinRange(CZNTNumberBox* box, int low, int high)
{
    const int value = box->value();
    if (value >= low && value <= high)
        return true;
    ShowRangeMessage(low, high);
    box->setFocus();
    box->selectAll();
    return false;
}

bool CheckSpinRange(CZNTNumberBox* box)
{
    return CheckSpinRange(box, box->mfi_Low(), box->mfi_High());
}

} // namespace kal::model
