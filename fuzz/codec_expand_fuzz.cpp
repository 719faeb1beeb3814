// Feeds arbitrary bytes to the block codec's memory expander. The first byte picks the level
// (-1 to 5, so the stored copy and the refused level are reached too), the next two give the
// expected size in 16-byte units (0xFFFF: not given), the rest is the compressed stream.
// An expansion that succeeds must have the expected size, and compressing its result again
// must give data that expands back to it.
#include "base/compress.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const INT2 level = static_cast<INT2>(data[0] % 7) - 1;
    const unsigned units = (data[1] << 8) | data[2];
    const LONG32 expected = units == 0xFFFF ? -1 : static_cast<LONG32>(units) * 16;
    data += 3;
    size -= 3;

    void* block = nullptr;
    LONG32 length = -7;
    LONG32 status = mUncompress(data, static_cast<LONG32>(size), &block, &length, level, expected);
    if (status != 1) {
        if (status >= 0 || block != nullptr || length != -7)
            std::abort();
        return 0;
    }
    if (length < 0 || (expected >= 0 && length != expected) || (length > 0) != (block != nullptr))
        std::abort();

    void* packed = nullptr;
    LONG32 packedLength = 0;
    if (mCompress(block, length, &packed, &packedLength, level) != 1)
        std::abort();
    void* back = nullptr;
    LONG32 backLength = 0;
    if (mUncompress(packed, packedLength, &back, &backLength, level, length) != 1 || backLength != length ||
        (length > 0 && std::memcmp(back, block, static_cast<size_t>(length)) != 0))
        std::abort();
    zulDeAlloc(back);
    zulDeAlloc(packed);
    zulDeAlloc(block);
    return 0;
}
