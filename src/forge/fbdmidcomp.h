#pragma once
// Whether a diagram is the program a controller holds: pairs the diagram's
// blocks and signals with the objects decoded from the controller by device,
// checks every pair's kind and the source of every input pin and, when asked,
// the parameters each kind keeps.
#include "forge/decode.h"
#include "forge/encode.h"

#include <utility>
#include <vector>

class CFBDMidComp {
public:
    // 0 when they agree, 1 when they differ. Mode 1 also compares parameters.
    int mfi_CompareFBDMid(CZNTBlockMap& blocks, CZNTConnectMap& wires, CMidBlockMap& mids, CMidConnectMap& midWires,
                          int mode);

private:
    using Selected = std::vector<std::pair<std::uint16_t, CZNTBlockItem*>>;
    // 0 all paired; 1 a decoded object that needs a partner has none; -1 a
    // diagram object has none.
    int LinkZNTMid(const Selected& selected, CMidBlockMap& mids);
    static bool IsRelativeClass(unsigned diagramType, unsigned midType) { return midType == diagramType + 10000; }
    static bool mfb_TakesPart(CZNTBlockItem& item);
    static int mfi_ComparePins(CZNTBlockItem& item, CMidBlockItem& mid);
};
