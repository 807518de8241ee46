#pragma once
// Simulator objects from the wizard's items, for the wizard's trial run:
// the wizard's circuit exists only as items, not as blocks, so it has its
// own coder filling the same simulator objects and header as a diagram.
#include "linkbox/sim/simcode.h"

class CEncode;
class CWizBlockItem;

class CEncodeWizSim {
public:
    explicit CEncodeWizSim(CEncode* owner = nullptr) : mpC_Encode(owner) {}

    // The item's object (the caller owns it), or null: a kind without an
    // object, an input signal, or a refused item (then the error is set).
    CSimCode* mfi_EncodeEachBlock(CWizBlockItem* item);
    void mf_SetError(unsigned code);

private:
    CEncode* mpC_Encode = nullptr;
};

// The object id of a wizard item's device. Keys and special relays get a
// new id from a counter at each generation, the same for the object, every
// input naming the device and its monitor record (see BeginWizGeneration).
int GetWizObjectId(unsigned letter, unsigned number);

namespace kal::forge {
// Starts a generation: keys and special relays are given new ids.
void BeginWizGeneration();
} // namespace kal::forge
