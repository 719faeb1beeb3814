// The fields of a design-subsystem record (a design, an analysis's settings, a mixture plot's
// settings): little-endian numbers and zero-terminated texts at fixed offsets, read and written in
// place in a record whose size the caller has checked.
#pragma once
#include "base/types.h"
#include "host/bytes/little_endian.h"
#include "worksheet/doe_obj.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace doe_record {

// The size of a text field of the analysis and plot records.
inline constexpr std::size_t kTextSize = 512;

inline INT4 getI4(const CmDOEBlock& b, std::size_t at) {
    return host::le::getI32(b.data() + at);
}
inline void putI4(CmDOEBlock& b, std::size_t at, INT4 value) {
    host::le::setU32(b.data() + at, static_cast<uint32_t>(value));
}
// A signed 16-bit field.
inline INT4 getI2(const CmDOEBlock& b, std::size_t at) {
    return host::le::getI16(b.data() + at);
}
// An unsigned 16-bit field.
inline INT4 getU2(const CmDOEBlock& b, std::size_t at) {
    return host::le::getU16(b.data() + at);
}
// Writes the low 16 bits of `value` (signed or not).
inline void putI2(CmDOEBlock& b, std::size_t at, INT4 value) {
    host::le::setU16(b.data() + at, static_cast<uint16_t>(value));
}
inline double getF8(const CmDOEBlock& b, std::size_t at) {
    return host::le::getF64(b.data() + at);
}
inline void putF8(CmDOEBlock& b, std::size_t at, double value) {
    host::le::setF64(b.data() + at, value);
}
// The text of a field of `size` bytes, up to its first zero byte.
inline std::string getText(const CmDOEBlock& b, std::size_t at, std::size_t size = kTextSize) {
    std::size_t n = 0;
    while (n < size && b[at + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}
// Clears a field of `size` bytes and writes the text there, cut to size - 1 characters.
inline void putText(CmDOEBlock& b, std::size_t at, const std::string& text, std::size_t size = kTextSize) {
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + size),
              0);
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), size - 1));
}

} // namespace doe_record
