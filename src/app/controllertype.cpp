/*
 * Maps controller types to dialog choices and back by arithmetic; a type from 0 to 9 survives the
 * round trip, and another number comes back as -1.
 */
#include "app/controllertype.h"

namespace kal::app {

int mfi_ControllerTypeOf(const ZNTControllerChoice& c)
{
    if (c.series == 0)
        return (c.firstBase >= 0 && c.firstBase <= 2) ? c.firstBase : -1;
    if (c.series != 1)
        return -1;
    if (c.secondBase == 2)
        return 9;
    if ((c.secondBase != 0 && c.secondBase != 1) || c.expansion < 0 || c.expansion > 2)
        return -1;
    // Each base takes three types: base 1 with expansion 2 gives 3 + 3 + 2 = 8.
    return 3 + 3 * c.secondBase + c.expansion;
}

ZNTControllerChoice mfs_ChoiceOfType(int type)
{
    ZNTControllerChoice c;
    if (type >= 0 && type <= 2) {
        c.series = 0;
        c.firstBase = type;
    } else if (type >= 3 && type <= 8) {
        c.series = 1;
        c.secondBase = (type - 3) / 3;
        c.expansion = (type - 3) % 3;
    } else if (type == 9) {
        c.series = 1;
        c.secondBase = 2;
        c.expansion = 0;
    }
    return c;
}

} // namespace kal::app
