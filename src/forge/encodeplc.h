#pragma once
// The controller-record coder of one pass or one single encoding: picks the
// record of a block by its type code and reports a refusal to its owning
// coding object.
#include <cstdint>

class CEncode;
class CZNTBlockItem;
struct _compareInput;

class CEncodePLC {
public:
    explicit CEncodePLC(CEncode* owner = nullptr) : mpC_Encode(owner) {}

    CEncode* mfCp_GetEncode() const { return mpC_Encode; }
    // The block's record at `dest` for the owner's controller type: its
    // length, or 0 (a refusal when the owner's error is then set).
    int mfi_EncodeEachBlock(CZNTBlockItem* block, std::uint8_t* dest);
    // Stores the error in the owner; without one it goes nowhere.
    void mf_SetError(unsigned code);
    // The controller block number of an object id; 0xFFFF with error 102.
    int mfi_GetPLCID(int objectId);

    static int GetWordParameter(int valueKind);
    static void SetBinaryConst(int code, int value, std::uint8_t out[3]);
    static void mf_EncodeWordInput(const _compareInput* input, std::uint8_t out[3]);
    static int mf_ChartoInt(char c);

private:
    CEncode* mpC_Encode = nullptr;
};
