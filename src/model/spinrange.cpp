#include "model/spinrange.h"

#include "model/messages.h"

#include <QSpinBox>

#include <algorithm>

namespace kal::model {

namespace {

// "Please enter an integer in the range %1."
constexpr unsigned kRangeMessage = 61713;

} // namespace

void ShowRangeMessage(int low, int high)
{
    ShowError(kRangeMessage, QStringLiteral("от %1 до %2").arg(low).arg(high));
}

void ShowInRange(QSpinBox* spin, int low, int high, int value)
{
    spin->setRange(std::min(low, value), std::max(high, value));
    spin->setValue(value);
}

void KeepToRange(QSpinBox* spin, int low, int high)
{
    const int value = spin->value();
    spin->setRange(std::min(low, value), std::max(high, value));
}

bool CheckSpinRange(QSpinBox* spin, int low, int high)
{
    const int value = spin->value();
    if (value >= low && value <= high)
        return true;
    ShowRangeMessage(low, high);
    spin->setFocus();
    spin->selectAll();
    return false;
}

} // namespace kal::model
