#pragma once
// Code generation as the link sees it. A write sends the program image that
// the coding object has just built (the 256-byte program header, then the
// code area of block records) and loads its simulator objects; a read hands
// the stored program to the decoder's buffers, one set per process.
#include "forge/decode.h"
#include "forge/encode.h"
#include "kinds/programheader.h"

namespace kal::link {

inline constexpr int IMAGE_HEADER_SIZE = CEncode::kHeaderSize;
inline constexpr int IMAGE_CODE_SIZE = CEncode::kCodeSize;
inline constexpr int LINK_TABLE_END = CEncode::kLinkTableEnd; // link-device tables end here in the code area

// Program addresses of header fields: the header lies at address 0.
inline constexpr int HEADER_SUM = header::kSum.at;
inline constexpr int HEADER_STAMP = header::kStamp.at;
inline constexpr int HEADER_NAME = header::kName.at;
inline constexpr int HEADER_PASSWORD = header::kPassword.at;
inline constexpr int HEADER_LINK_MEMORY = header::kLinkMemory.at;

} // namespace kal::link
