// Whole numbers in the project manager's records: four bytes, least significant first, read and
// written through the project's streams (which throw on a failed read or write).
#pragma once
#include "base/istream.h"
#include "base/types.h"

namespace projman {

inline INT4 readI4(CmIStream* stream) {
    unsigned char b[4];
    stream->Read(b, 4);
    return static_cast<INT4>(static_cast<UINT4>(b[0]) | static_cast<UINT4>(b[1]) << 8 |
                             static_cast<UINT4>(b[2]) << 16 | static_cast<UINT4>(b[3]) << 24);
}

inline void writeI4(CmIStream* stream, INT4 value) {
    const auto u = static_cast<UINT4>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    stream->Write(b, 4);
}

} // namespace projman
