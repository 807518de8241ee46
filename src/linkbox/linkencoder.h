#pragma once
// Code generation as the link sees it. A write sends the code image that code
// generation has just built (the 256-byte program header, then the code area
// of block records); a read hands the stored program to the decoder's buffers;
// an online parameter change asks for the record of one block. The image and
// the decode buffers are one per process, like the generator's own.
#include "linkbox/sim/simcode.h"
#include "linkbox/sim/simdevice.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

class CZNTBlockItem;

namespace kal::link {

inline constexpr int IMAGE_HEADER_SIZE = 256;
inline constexpr int IMAGE_CODE_SIZE = 8192;
inline constexpr int LINK_TABLE_END = 5000; // link-device tables end here in the code area

// Header fields the link reads or patches, by program address.
inline constexpr int HEADER_SUM = 0;
inline constexpr int HEADER_STAMP = 6;
inline constexpr int HEADER_NAME = 12;
inline constexpr int HEADER_PASSWORD = 50;
inline constexpr int HEADER_RADIO_CLOCK = 218; // three bytes
inline constexpr int HEADER_LINK_MEMORY = 222;
inline constexpr int HEADER_PROTECTION = 228;

struct CodeImage {
    std::array<std::uint8_t, IMAGE_HEADER_SIZE> header{};
    std::array<std::uint8_t, IMAGE_CODE_SIZE> code{};
    int usedSize = 0;       // code bytes taken by the block records
    int plcType = 0;        // controller type 0..9 the image was built for
    int plcCodeStatus = 0;  // 1 once a controller image is ready
    int simCodeStatus = 0;  // 1 once simulator objects are ready
    // Simulator program of the same pass, owned by code generation.
    const CSimCodeHeader* simHeader = nullptr;
    const CSimCodeMap* simCode = nullptr;

    std::uint16_t mf_GetExePassword() const { return std::uint16_t(header[50] | (header[51] << 8)); }
    int mf_GetCommunicationDevice() const { return header[HEADER_LINK_MEMORY]; }
    // The 16-bit sum over header bytes 2..255 and the first `codeBytes` code bytes.
    std::uint16_t mf_CalcSum(int codeBytes) const;
    // Stores the sum the controller checks: over the records, or over the
    // whole 5000 bytes when a second-series program carries link tables.
    void mf_StoreSum();
};

// The decoder's buffers a read fills.
struct DecodeBuffers {
    QByteArray header;
    QByteArray code;
    int plcType = 0;
    int inputType = 0;
};

// The process's image and decode buffers.
CodeImage& LinkCodeImage();
DecodeBuffers& LinkDecodeBuffers();

// The controller parameter code of a value kind 0..51; 0 for none.
int LinkWordParameter(int valueKind);

} // namespace kal::link

// Encodes one block for an online parameter change.
class CLinkBlockEncoder {
public:
    virtual ~CLinkBlockEncoder() = default;
    // The block's controller record for controller type `plcType` (its first
    // two bytes are the block's number, the third its length); empty when the
    // block cannot be encoded.
    virtual QByteArray mfi_EncodePLCSingleObject(const CZNTBlockItem& block, int plcType) = 0;
    // The block's simulator object, or null.
    virtual std::unique_ptr<CSimCode> mfpC_EncodeSimSingleObject(const CZNTBlockItem& block) = 0;
};

namespace kal::link {
// The encoder online changes use (not owned); null until code generation
// installs one, and then every change reports that it cannot encode.
void LinkSetBlockEncoder(CLinkBlockEncoder* encoder);
CLinkBlockEncoder* LinkBlockEncoder();
} // namespace kal::link
