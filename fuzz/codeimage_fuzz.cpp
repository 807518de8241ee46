// A program image read back from a controller: the first byte picks the
// controller type, the next 256 are the image header and the rest the code.
// The decoder gives one of its documented results and reads nothing outside
// its buffers.
#include "forge/decode.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    if (size < 1 + CDecode::kHeaderSize)
        return 0;
    const int type = data[0] % 10;
    CDecode decoder;
    decoder.mf_WriteHeader(data + 1, CDecode::kHeaderSize);
    const std::size_t code = std::min<std::size_t>(size - 1 - CDecode::kHeaderSize, CDecode::kCodeSize);
    decoder.mf_WriteExeCode(data + 1 + CDecode::kHeaderSize, int(code));
    decoder.mf_SetPLCType(type);
    __UserProgramInfo info;
    info.mi_TargetPLC = type;
    CMidBlockMap blocks;
    CMidConnectMap wires;
    const int result = decoder.mfi_DecodeToMiddle(info, blocks, wires);
    if (result != 0 && result != 10 && result != 11 && result != 15 && result != -1) {
        std::fprintf(stderr, "the decoder gave the undocumented result %d\n", result);
        std::abort();
    }
    return 0;
}
