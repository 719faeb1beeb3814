// Whole numbers in the project manager's records: four bytes, least significant first, read and
// written through the project's streams (which throw on a failed read or write).
#pragma once
#include "base/istream.h"
#include "base/types.h"
#include "host/bytes/little_endian.h"

namespace projman {

inline INT4 readI4(CmIStream* stream) {
    unsigned char b[4];
    stream->Read(b, 4);
    return host::le::getI32(b);
}

inline void writeI4(CmIStream* stream, INT4 value) {
    const auto u = static_cast<UINT4>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    stream->Write(b, 4);
}

} // namespace projman
