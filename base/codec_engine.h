// The compression engine of the block codec: a sliding-window compressor (LZSS) whose literals,
// match lengths and match distances are coded with static Huffman codes sent with every block.
// The level (0 to 4) picks a window of 2^(level + 10) bytes; the stream carries neither the level
// nor the sizes, so the caller keeps them beside it.
//
// Stream layout (bits from the most significant bit of each byte down, fields high bit first):
// blocks of { item count (16), T code lengths, C code lengths, P code lengths, items }, where C
// codes the 511 literal/length symbols (0-255 bytes, 256-509 match lengths 3-256, 510 end of
// data), P the 15 distance classes (the number of significant bits of the distance value) and T
// the 19 symbols in which the C lengths are sent. The end symbol is the last item of the stream,
// whose last byte is completed with 0 bits.
#pragma once
#include "base/types.h"

#include <cstdint>

namespace host::archive {
class Storage;
}

// Engine status codes: 0 for success, negative for failure.
enum : int {
    CODEC_OK = 0,
    CODEC_CORRUPT_DATA = -1189,  // code tables inconsistent, stream cut short, or data that
                                 // contradicts itself (a match reaching before the data)
    CODEC_ILLEGAL_LEVEL = -1190, // level outside 0 to 4
    CODEC_BAD_ARGUMENT = -1191,  // null address or negative length given to a block function
    CODEC_NO_MEMORY = -1199,
};

namespace codec {

constexpr int kMinLevel = 0;
constexpr int kMaxLevel = 4;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kCharCount = 256;
constexpr int kNC = 511;        // literal/length alphabet
constexpr int kEndSymbol = 510; // end of data
constexpr int kNP = 15;         // distance classes
constexpr int kNT = 19;         // code-length alphabet
constexpr int kMaxCodeBits = 16;

inline bool isLevel(int level) {
    return level >= kMinLevel && level <= kMaxLevel;
}
inline int windowSize(int level) {
    return 1 << (level + 10);
}

} // namespace codec

// Reads `in` to its end and writes the compressed stream to `out`.
class CmCodecCompressor {
public:
    explicit CmCodecCompressor(INT2 level) : m_level(level) {}
    int mCompress(host::archive::Storage& in, host::archive::Storage& out);

private:
    INT2 m_level;
};

// Reads one compressed stream from `in` and writes the data to `out`. The expanded size is
// checked against `expectedSize` when it is not negative, and never exceeds `limit` bytes.
class CmCodecExpander {
public:
    explicit CmCodecExpander(INT2 level) : m_level(level) {}
    int mExpand(host::archive::Storage& in, host::archive::Storage& out, int64_t expectedSize = -1,
                int64_t limit = INT64_MAX);

private:
    INT2 m_level;
};
