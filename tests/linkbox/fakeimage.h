#pragma once
// A code image of `records` code bytes for a type-3 controller, with a
// correct sum and no password, put into a link's coding object as code
// generation leaves it: what a program write sends, without a program behind it.
#include "forge/encode.h"
#include "linkbox/linkencoder.h"

inline void FillFakeImage(CEncode& encode, int records, int linkMemory)
{
    auto& header = encode.m_ExecuteParameter.mB_Bytes;
    auto& code = encode.mB_ExecuteCode;
    header.fill(0);
    code.fill(0);
    header[2] = 0x00;
    header[3] = 0x01;
    header[kal::link::HEADER_PASSWORD] = 0xFF;
    header[kal::link::HEADER_PASSWORD + 1] = 0xFF;
    header[kal::link::HEADER_LINK_MEMORY] = std::uint8_t(linkMemory);
    for (int i = 0; i < records; ++i)
        code[size_t(i)] = std::uint8_t(i * 13 + 1);
    encode.mi_PLCUsedResource = records;
    encode.mf_SetPLCType(3);
    encode.mi_PLCCodeStatus = 1;
    const std::uint16_t sum = encode.mf_CalcSum(linkMemory ? kal::link::LINK_TABLE_END : records);
    header[0] = std::uint8_t(sum & 0xFF);
    header[1] = std::uint8_t(sum >> 8);
}
