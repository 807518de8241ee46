#pragma once
// Code generation as the link sees it. A write sends the program image that
// the coding object has just built (the 256-byte program header, then the
// code area of block records) and loads its simulator objects; a read hands
// the stored program to the decoder's buffers, one set per process.
#include "forge/decode.h"
#include "forge/encode.h"

namespace kal::link {

inline constexpr int IMAGE_HEADER_SIZE = CEncode::kHeaderSize;
inline constexpr int IMAGE_CODE_SIZE = CEncode::kCodeSize;
inline constexpr int LINK_TABLE_END = CEncode::kLinkTableEnd; // link-device tables end here in the code area

// Header fields the link reads or patches, by program address.
inline constexpr int HEADER_SUM = 0;
inline constexpr int HEADER_STAMP = 6;
inline constexpr int HEADER_NAME = 12;
inline constexpr int HEADER_PASSWORD = 50;
inline constexpr int HEADER_RADIO_CLOCK = 218; // three bytes
inline constexpr int HEADER_LINK_MEMORY = 222;
inline constexpr int HEADER_PROTECTION = 228;

} // namespace kal::link
