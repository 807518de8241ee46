/*
 * Hands blocks and word inputs to the record functions of kal::forge and carries their errors to
 * the owning coding object.
 */
#include "forge/encodeplc.h"

#include "forge/blockvalues.h"
#include "forge/encode.h"

#include <cstring>

using namespace kal::forge;

int CEncodePLC::mfi_EncodeEachBlock(CZNTBlockItem* block, std::uint8_t* dest)
{
    // Needs an owner, unlike mf_SetError, since the controller type comes from it.
    const int type = mpC_Encode->mfi_GetPLCType();
    EncodeContext ctx{type, type};
    const int length = EncodeBlockRecord(*block, ctx, dest);
    if (ctx.error)
        mf_SetError(unsigned(ctx.error));
    return length;
}

void CEncodePLC::mf_SetError(unsigned code)
{
    if (mpC_Encode)
        mpC_Encode->mui_CGError = code;
}

int CEncodePLC::mfi_GetPLCID(int objectId)
{
    const int number = PLCBlockNumber(objectId, mpC_Encode->mfi_GetPLCType());
    // Zero is a valid number; only a negative one is refused.
    if (number >= 0)
        return number;
    mf_SetError(kErrBlockNumber);
    return 0xFFFF;
}

int CEncodePLC::GetWordParameter(int valueKind) { return kal::forge::GetWordParameter(valueKind); }

void CEncodePLC::SetBinaryConst(int code, int value, std::uint8_t out[3])
{
    const DevRef ref = ConstRef(code, value);
    std::memcpy(out, ref.data(), 3);
}

void CEncodePLC::mf_EncodeWordInput(const _compareInput* input, std::uint8_t out[3])
{
    if (!input)
        return;
    const DevRef ref = WordInputRef(*input);
    // An input without a reference leaves `out` untouched, so the caller must have filled those
    // three bytes beforehand.
    if (ref != DevRef{})
        std::memcpy(out, ref.data(), 3);
}

int CEncodePLC::mf_ChartoInt(char c) { return kal::forge::mf_ChartoInt(c); }
