#pragma once
// Simulator objects from the wizard's items, for the wizard's trial run:
// the wizard's circuit exists only as items, not as blocks, so it has its
// own coder filling the same simulator objects and header as a diagram.
#include "forge/encode.h"
#include "sim/simcode.h"
#include "wizard/model/wizmap.h"

#include <map>
#include <utility>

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

// The wizard's items in the map's order, for the coder.
class CWizSimSource : public CSimObjectSource {
public:
    explicit CWizSimSource(CWizMapWWToOb* items);
    void mf_Begin() override;
    bool mfb_Next(CEncode& coder, CSimCode*& object) override;

private:
    CWizMapWWToOb* mpC_Items;
    CWizMapWWToOb::Position m_Pos{};
};

// Simulator objects of the wizard's items through `coder`: 1, or 0 when an
// item could not be built (the error in CEncode::mui_CGError).
int GenerateWizExecuteCode(CEncode& coder, CWizMapWWToOb* items);

// The object id of a wizard item's device. Keys and special relays get a
// new id from a counter at each generation, the same for the object, every
// input naming the device and its monitor record (see BeginWizGeneration).
int GetWizObjectId(unsigned letter, unsigned number);

namespace kal::forge {
// Starts a generation: keys and special relays are given new ids.
void BeginWizGeneration();

// The ids given in the present generation and the counter the next one comes
// from. The counter runs on for as long as the program does; whoever drives
// it for a while only (a test) keeps the ids first and puts them back after.
struct WizIdState {
    int counter = 0;
    std::map<std::pair<unsigned, unsigned>, int> given;
};
WizIdState SaveWizIds();
void RestoreWizIds(const WizIdState& state);
} // namespace kal::forge
