#pragma once
// Builds the simulator object of a diagram block: the object of the matching
// simulator class with its input devices (the devices wired to its pins and
// the objects that drive them) and the block's settings.
#include "sim/simcode.h"

class CEncode;
class CZNTBlockItem;

class CEncodeSim {
public:
    explicit CEncodeSim(CEncode* owner = nullptr) : mpC_Encode(owner) {}

    // The new object (the caller owns it), or null: a kind without a
    // simulator object, an input signal, or a refused block (then the error
    // is set).
    CSimCode* mfi_EncodeEachBlock(CZNTBlockItem* block);
    void mf_SetError(unsigned code);

private:
    CEncode* mpC_Encode = nullptr;
};
