// The program's settings from the header of an image read back, the link
// devices of its code area, and the controller type that fits what it uses.
#include "forge/decode.h"

#include "forge/devicerefs.h"
#include "forge/headersettings.h"

#include <algorithm>

using kal::forge::ImageWord;

namespace {

// Inputs, outputs and the expansion a controller type holds.
struct TypeCapacity {
    int type;
    int size; // controllers of a series by size; expansion variants share theirs
    int inputs;
    int outputs;
    bool expIn;
    bool expOut;
};
constexpr TypeCapacity kCapacities[] = {
    {0, 0, 4, 2, false, false}, {1, 1, 6, 4, false, false}, {2, 2, 12, 8, false, false},
    {9, 0, 6, 4, false, false}, {3, 1, 8, 6, false, false}, {4, 1, 8, 6, true, false}, {5, 1, 8, 6, false, true},
    {6, 2, 15, 9, false, false}, {7, 2, 15, 9, true, false}, {8, 2, 15, 9, false, true},
};

bool Holds(const TypeCapacity& c, int inputs, int outputs, bool expIn, bool expOut)
{
    return inputs <= c.inputs && outputs <= c.outputs && (!expIn || c.expIn) && (!expOut || c.expOut);
}
} // namespace

void CDecode::mf_DecodeHeader(const kal::HeaderView& header, __UserProgramInfo* info)
{
    if (mi_PLCType >= 0 && mi_PLCType <= 9)
        info->mi_TargetPLC = mi_PLCType;
    // The header is read as the controller the image came from holds it.
    kal::forge::ReadHeaderSettings(header, kal::forge::IsSecondSeries(info->mi_TargetPLC), *info);
    info->mw_BitLinkDevices.fill(0);
    info->mw_WordLinkDevices.fill(0);
}

namespace {
// Entries and the code offsets of the bit and word tables of a link mode.
bool LinkTables(int mode, int& entries, int& bitTable, int& wordTable)
{
    if (mode == 1) {
        entries = 50, bitTable = 4700, wordTable = 4850;
        return true;
    }
    if (mode == 2) {
        entries = 100, bitTable = 4400, wordTable = 4700;
        return true;
    }
    return false;
}
} // namespace

void CDecode::mf_ReadBitVirtualDevice(const kal::HeaderView& header, const std::uint8_t* code, __UserProgramInfo* info)
{
    int entries = 0, bits = 0, words = 0;
    if (!LinkTables(int(header.byte(kal::header::kLinkMemory)), entries, bits, words))
        return;
    for (int i = 0; i < entries; ++i)
        info->mw_BitLinkDevices[size_t(i)] = code[bits + 3 * i + 1];
}

void CDecode::mf_ReadWordVirtualDevice(const kal::HeaderView& header, const std::uint8_t* code, __UserProgramInfo* info)
{
    int entries = 0, bits = 0, words = 0;
    if (!LinkTables(int(header.byte(kal::header::kLinkMemory)), entries, bits, words))
        return;
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* entry = code + words + 3 * i;
        unsigned number = ImageWord(entry + 1);
        if (number >= 401 && number <= 500)
            number -= 300;
        info->mw_WordLinkDevices[size_t(i)] = std::uint16_t(unsigned(entry[0]) << 8 | number);
    }
}

// The program keeps its type when that type holds what it uses; else it
// takes the smallest type of the same series, no smaller than its own, that
// does. Type numbers do not follow the sizes, so the sizes are compared.
int CDecode::mfi_ModifyPLCtype(__UserProgramInfo* info, int inputs, int outputs, int expIn, int expOut)
{
    const int current = info->mi_TargetPLC;
    const auto own = std::find_if(std::begin(kCapacities), std::end(kCapacities),
                                  [current](const TypeCapacity& c) { return c.type == current; });
    if (own == std::end(kCapacities))
        return -1;
    const bool second = current >= 3;
    const TypeCapacity* fit = nullptr;
    for (const TypeCapacity& c : kCapacities) {
        const bool sameSeries = (c.type >= 3) == second;
        if (!sameSeries || c.size < own->size || !Holds(c, inputs, outputs, expIn != 0, expOut != 0))
            continue;
        if (c.type == current)
            return 0;
        if (!fit)
            fit = &c;
    }
    if (!fit)
        return -1;
    info->mi_TargetPLC = fit->type;
    return 0;
}
