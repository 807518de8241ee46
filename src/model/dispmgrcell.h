#pragma once
// A cell of the display manager's table: a display block kept off every
// sheet that shows one value of a device. The display blocks implement it;
// the editors keep the cells pointing at the right device when blocks are
// replaced or removed.
class CZNTDisplayManagerCell {
public:
    // Sheet id of the display manager's blocks.
    static constexpr int kWndId = -12;

    virtual ~CZNTDisplayManagerCell() = default;
    // The device shown (letter 0 for none) and the kind of value shown of it
    // (0 not chosen yet).
    virtual void mf_GetShownDevice(unsigned& letter, unsigned& number, int& valueKind) const = 0;
    // Shows value `valueKind` of device (letter, number); connect 0 leaves
    // the cell showing nothing.
    virtual void mf_SetConDetailsofDP(int letter, int number, int valueKind, int connect) = 0;
};
