#pragma once
// The turn in which new wires take their columns. A wire routed for the
// first time puts its column at the next of five division ratios of its
// span, so that wires drawn one after another do not run down one column.
// One turn runs through the whole program: the editor's interaction state
// holds it (`CZNTServices::mp_WireTurn`), and a drag that changes nothing
// puts it back. A document without the program's services keeps its own.
class CZNTWireTurn {
public:
    // The ratio the next new wire takes, 0..4.
    int mfi_Index() const { return mi_RatioIndex; }
    void mf_SetIndex(int index) { mi_RatioIndex = index; }
    // The ratio for a new wire; the turn moves on to the next.
    int mfi_Next()
    {
        if (mi_RatioIndex > 4)
            mi_RatioIndex = 0;
        return mi_RatioIndex++;
    }

private:
    int mi_RatioIndex = 0;
};
