// Little-endian fields of the system's binary files, records and streams: read from bytes whose
// length the caller has checked, appended to a text being built, or written over bytes already
// there. Every reader and writer of such a field uses these, whatever the layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace host::le {

inline uint16_t getU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t getI16(const unsigned char* p) {
    return static_cast<int16_t>(getU16(p));
}
inline uint32_t getU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t getI32(const unsigned char* p) {
    return static_cast<int32_t>(getU32(p));
}
inline uint64_t getU64(const unsigned char* p) {
    return static_cast<uint64_t>(getU32(p)) | (static_cast<uint64_t>(getU32(p + 4)) << 32);
}
inline double getF64(const unsigned char* p) {
    const uint64_t bits = getU64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// The same over the bytes of a std::string or a char buffer.
inline uint16_t getU16(const char* p) {
    return getU16(reinterpret_cast<const unsigned char*>(p));
}
inline int16_t getI16(const char* p) {
    return getI16(reinterpret_cast<const unsigned char*>(p));
}
inline uint32_t getU32(const char* p) {
    return getU32(reinterpret_cast<const unsigned char*>(p));
}
inline int32_t getI32(const char* p) {
    return getI32(reinterpret_cast<const unsigned char*>(p));
}

inline void putU8(std::string& out, uint8_t v) {
    out.push_back(static_cast<char>(v));
}
inline void putU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
inline void putU32(std::string& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v & 0xFFFF));
    putU16(out, static_cast<uint16_t>(v >> 16));
}
inline void putF64(std::string& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    putU32(out, static_cast<uint32_t>(bits >> 32));
}
// Overwrites a 16-bit or 32-bit field of bytes already written.
inline void setU16(std::string& out, std::size_t at, uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}
inline void setU32(std::string& out, std::size_t at, uint32_t v) {
    setU16(out, at, static_cast<uint16_t>(v & 0xFFFF));
    setU16(out, at + 2, static_cast<uint16_t>(v >> 16));
}
inline void setU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void setU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void setU64(unsigned char* p, uint64_t v) {
    setU32(p, static_cast<uint32_t>(v & 0xFFFFFFFFu));
    setU32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void setF64(unsigned char* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    setU64(p, bits);
}

} // namespace host::le
