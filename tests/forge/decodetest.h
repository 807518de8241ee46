#pragma once
// A program image written straight into the decoder's buffers, record by
// record, and decoded on a controller type.
#include "forgetest.h"

#include "forge/decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace forgetest {

struct Image {
    std::array<std::uint8_t, 256> header{};
    std::vector<std::uint8_t> code;
    int records = 0;

    // A record as bytes; byte 2 (the length) is filled in.
    Image& Raw(std::vector<int> bytes)
    {
        bytes[2] = int(bytes.size());
        for (int b : bytes)
            code.push_back(std::uint8_t(b));
        ++records;
        return *this;
    }
    Image& Patch(int at, int value)
    {
        code[size_t(at)] = std::uint8_t(value);
        return *this;
    }
    // A record from its encoder.
    Image& Encoded(const std::function<int(kal::forge::EncodeContext&, std::uint8_t*)>& encode, int plcType)
    {
        kal::forge::EncodeContext ctx{plcType, plcType};
        std::uint8_t buffer[256] = {};
        const int length = encode(ctx, buffer);
        EXPECT_GT(length, 0) << "error " << ctx.error;
        code.insert(code.end(), buffer, buffer + length);
        ++records;
        return *this;
    }
    // Into the decoder's buffers, as a read leaves them.
    void Store(CDecode& decoder) const
    {
        std::array<std::uint8_t, 256> h = header;
        h[4] = std::uint8_t(records & 0xFF);
        h[5] = std::uint8_t(records >> 8);
        decoder.mf_WriteHeader(h.data(), 256);
        decoder.mf_WriteExeCode(code.data(), int(code.size()));
    }
};

// One decode of an image on a controller type.
struct Decoded {
    CDecode decoder;
    __UserProgramInfo info;
    CMidBlockMap blocks;
    CMidConnectMap wires;
    int result = 0;

    Decoded(const Image& image, int plcType)
    {
        image.Store(decoder);
        decoder.mf_SetPLCType(plcType);
        info.mi_TargetPLC = plcType;
        result = decoder.mfi_DecodeToMiddle(info, blocks, wires);
    }
    CMidBlockItem* At(int id) const { return blocks.Lookup(std::uint16_t(id)); }
    template <class T> T* As(int id) const { return dynamic_cast<T*>(At(id)); }
    // The wire that feeds pin `pin` of object `id`, or null.
    const CMidConnect* WireTo(int id, int pin) const
    {
        for (const auto& e : wires) {
            if (e.value->mi_ToBlockId == id && e.value->mi_ToPin == pin)
                return e.value;
        }
        return nullptr;
    }
};

} // namespace forgetest
