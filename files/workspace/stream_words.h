// Little-endian words and counted texts on a compound-file stream, as the project file's index
// and parts store them. Readers check every length against what is left of the stream.
#pragma once
#include "base/types.h"
#include "host/bytes/little_endian.h"
#include "host/storage/storage.h"

#include <string>

namespace wsstream {

inline bool writeBytes(host::Stream& s, const void* data, std::size_t n) {
    uint32_t done = 0;
    return s.write(data, static_cast<uint32_t>(n), &done) == host::S_OK && done == n;
}

inline void appendWord(std::string& out, INT4 value) {
    const auto v = static_cast<UINT4>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline bool writeWord(host::Stream& s, INT4 value) {
    std::string bytes;
    appendWord(bytes, value);
    return writeBytes(s, bytes.data(), bytes.size());
}

inline bool writeText(host::Stream& s, const std::string& text) {
    return writeWord(s, static_cast<INT4>(text.size())) && writeBytes(s, text.data(), text.size());
}

inline INT4 wordAt(const unsigned char* p) {
    return host::le::getI32(p);
}

// Bytes left after the stream's position.
inline uint64_t remaining(host::Stream& s) {
    uint64_t position = 0;
    s.seek(0, host::STREAM_SEEK_CUR, &position);
    return position <= s.size() ? s.size() - position : 0;
}

// Reads exactly `n` bytes; false when the stream holds fewer.
inline bool readBytes(host::Stream& s, void* data, std::size_t n) {
    uint32_t done = 0;
    return s.read(data, static_cast<uint32_t>(n), &done) == host::S_OK && done == n;
}

inline bool readWord(host::Stream& s, INT4& value) {
    unsigned char b[4];
    if (!readBytes(s, b, 4))
        return false;
    value = wordAt(b);
    return true;
}

// A counted text whose length must fit in what is left of the stream.
inline bool readText(host::Stream& s, std::string& text) {
    INT4 n = 0;
    if (!readWord(s, n) || n < 0 || static_cast<uint64_t>(n) > remaining(s))
        return false;
    text.assign(static_cast<std::size_t>(n), '\0');
    return n == 0 || readBytes(s, text.data(), text.size());
}

} // namespace wsstream
