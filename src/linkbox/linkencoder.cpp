#include "linkbox/linkencoder.h"

#include <atomic>

namespace kal::link {

std::uint16_t CodeImage::mf_CalcSum(int codeBytes) const
{
    std::uint16_t sum = 0;
    for (int i = 2; i < IMAGE_HEADER_SIZE; ++i)
        sum = std::uint16_t(sum + header[size_t(i)]);
    for (int i = 0; i < codeBytes && i < IMAGE_CODE_SIZE; ++i)
        sum = std::uint16_t(sum + code[size_t(i)]);
    return sum;
}

void CodeImage::mf_StoreSum()
{
    const int linkMemory = mf_GetCommunicationDevice();
    const bool tables = plcType > 2 && (linkMemory == 1 || linkMemory == 2);
    const std::uint16_t sum = mf_CalcSum(tables ? LINK_TABLE_END : usedSize);
    header[0] = std::uint8_t(sum & 0xFF);
    header[1] = std::uint8_t(sum >> 8);
}

CodeImage& LinkCodeImage()
{
    static CodeImage image;
    return image;
}

DecodeBuffers& LinkDecodeBuffers()
{
    static DecodeBuffers buffers;
    return buffers;
}

int LinkWordParameter(int valueKind)
{
    static constexpr int parameters[52] = {
        5, 7, 5, 4, 6, 8, 5, 9, 0, 4, 6, 4, 3, 5, 7, 4, 5, 7, 4, 6, 6, 7, 4, 5, 6, 7,
        6, 7, 4, 5, 5, 6, 9, 3, 4, 5, 0, 0, 5, 5, 6, 5, 0, 7, 0, 3, 3, 17, 18, 0, 0, 4};
    return valueKind >= 0 && valueKind < 52 ? parameters[valueKind] : 0;
}

namespace {
std::atomic<CLinkBlockEncoder*> g_blockEncoder{nullptr};
}

void LinkSetBlockEncoder(CLinkBlockEncoder* encoder) { g_blockEncoder.store(encoder); }
CLinkBlockEncoder* LinkBlockEncoder() { return g_blockEncoder.load(); }

} // namespace kal::link
