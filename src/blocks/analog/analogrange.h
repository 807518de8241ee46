#pragma once
// The values the analog value dialog accepts for an item: a gain block's
// output takes any 16-bit value; an analog input signal's range follows its
// sensor (icon), the controller series and the program's temperature scale.
class CZNTBlockItem;

namespace kal::analog {

struct ZNTAnalogRange {
    int low = 0;
    int high = 0;
    bool tested = true;     // FALSE: no range is known (an unknown temperature scale)
    bool signedEntry = false; // a leading '+' or a lone '-' is left alone while typing
    int stringId = 0;       // the dialog's caption
};

ZNTAnalogRange AnalogValueRange(const CZNTBlockItem& item);

} // namespace kal::analog
