// The program's settings from the header of an image read back, the link
// devices of its code area, and the controller type that fits what it uses.
#include "forge/decode.h"

#include "appstate/zntapp.h"
#include "forge/decoderecords.h"

#include <algorithm>
#include <cstring>

using kal::forge::ImageWord;

namespace {

QByteArray TextUpTo(const std::uint8_t* p, int limit)
{
    int n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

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

void CDecode::mf_DecodeHeader(__UserProgramInfo* info)
{
    const std::uint8_t* h = m_DecodeParameter.mB_Bytes.data();
    const bool second = theApp().mi_ControllerSeries == 1;
    if (mi_PLCType >= 0 && mi_PLCType <= 9)
        info->mi_TargetPLC = mi_PLCType;
    std::memcpy(info->mB_TimeStamp.data(), h + 0x06, 6);
    info->mC_ProgramName = TextUpTo(h + 0x0C, 32);
    if (h[0x2C] <= 5) {
        info->mi_SummerOn = h[0x2C] == 0 ? 0 : 1;
        info->mi_SummerRule = h[0x2C] == 0 ? 0 : h[0x2C] - 1;
    }
    info->mi_SummerStartMonth = h[0x2D];
    info->mi_SummerStartDay = h[0x2E];
    info->mi_SummerEndMonth = h[0x2F];
    info->mi_SummerEndDay = h[0x30];
    info->mi_SummerShift = h[0x31];
    info->mi_SummerChangeHour = h[0xE5];
    const unsigned password = ImageWord(h + 0x32);
    info->mw_Password = std::uint16_t(password <= (second ? 19999u : 9999u) ? password : 0xFFFF);
    info->mi_ModemDelay = h[0x34] <= 10 ? h[0x34] : 0;
    info->mC_ModemInit = TextUpTo(h + 0x35, 64);
    info->mw_PortSettings = std::uint16_t(ImageWord(h + 0x7D));
    info->mi_StationNumber = h[0x82];
    std::memcpy(info->mB_GsmPresets.data(), h + 0x83, 5);
    info->mby_GsmPreset = h[0x88];
    info->mi_LinkMemory = h[0xDE];
    info->mi_OptionFlag0 = h[0xEA] & 1;
    info->mw_BitLinkDevices.fill(0);
    info->mw_WordLinkDevices.fill(0);
    if (!second)
        return;
    info->mby_SmsValidity = h[0xD9];
    info->mB_GsmAddress = kal::forge::AddressFieldsOf(h);
    info->mby_RadioClockInput = h[0xDA];
    info->mby_RadioClockOn = h[0xDB];
    info->mby_RadioClockOffset = h[0xDC];
    std::memcpy(info->mB_AnalogInputType.data(), h + 0xDF, 5);
    info->mi_CopyProtect = h[0xE4] >> 1;
    info->mi_Option1 = h[0xE6];
    info->mw_Option2 = std::uint16_t(ImageWord(h + 0xE7));
    info->mby_Option3 = h[0xE9];
    info->mi_Option4 = (h[0xEA] & 0x02) ? 0 : 1;
    info->mby_Option5 = h[0xEB];
}

void CDecode::mfC_ReadByte(int out[8], const std::uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = bytes[i] & 0x0F;
        out[2 * i + 1] = bytes[i] >> 4;
    }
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

void CDecode::mf_ReadBitVirtualDevice(const std::uint8_t* code, __UserProgramInfo* info)
{
    int entries = 0, bits = 0, words = 0;
    if (!LinkTables(m_DecodeParameter.mB_Bytes[0xDE], entries, bits, words))
        return;
    for (int i = 0; i < entries; ++i)
        info->mw_BitLinkDevices[size_t(i)] = code[bits + 3 * i + 1];
}

void CDecode::mf_ReadWordVirtualDevice(const std::uint8_t* code, __UserProgramInfo* info)
{
    int entries = 0, bits = 0, words = 0;
    if (!LinkTables(m_DecodeParameter.mB_Bytes[0xDE], entries, bits, words))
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
