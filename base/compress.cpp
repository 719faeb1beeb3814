#include "base/compress.h"

#include "base/codec_engine.h"
#include "host/archive/archive_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using host::archive::FileStorage;
using host::archive::MemoryStorage;
using host::archive::Storage;

enum class Direction { Compress, Expand };

bool isAcceptedLevel(INT2 level) {
    return level == ZUL_LEVEL_STORED || codec::isLevel(level);
}

int copyStored(Storage& in, Storage& out, int64_t expected, int64_t limit) {
    constexpr std::size_t kChunk = 1 << 16;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kChunk]);
    if (!buffer)
        return CODEC_NO_MEMORY;
    int64_t total = 0;
    for (;;) {
        std::ptrdiff_t got = in.read(buffer.get(), kChunk);
        if (got < 0)
            return static_cast<int>(got);
        if (got == 0)
            break;
        total += got;
        if (total > limit || (expected >= 0 && total > expected))
            return CODEC_CORRUPT_DATA;
        if (int status = out.write(buffer.get(), static_cast<std::size_t>(got)))
            return status;
    }
    return expected >= 0 && total != expected ? CODEC_CORRUPT_DATA : CODEC_OK;
}

int run(Direction direction, INT2 level, Storage& in, Storage& out, int64_t expected, int64_t limit) {
    if (level == ZUL_LEVEL_STORED)
        return copyStored(in, out, direction == Direction::Expand ? expected : -1, limit);
    if (direction == Direction::Compress)
        return CmCodecCompressor(level).mCompress(in, out);
    return CmCodecExpander(level).mExpand(in, out, expected, limit);
}

// Lengths of memory results are 32-bit.
constexpr int64_t kMemoryLimit = INT32_MAX;

LONG32 runMemory(Direction direction, const void* input, LONG32 inputLength, void** ppResult,
                 LONG32* plResultLength, INT2 level, LONG32 expected) {
    if (!isAcceptedLevel(level))
        return CODEC_ILLEGAL_LEVEL;
    if (!ppResult || !plResultLength || inputLength < 0 || (!input && inputLength > 0))
        return CODEC_BAD_ARGUMENT;
    MemoryStorage in(input, static_cast<std::size_t>(inputLength));
    MemoryStorage out;
    // A stored size saves growing the result; it comes from outside, so only a plausible one is
    // taken in advance: at most 1024 bytes for each compressed byte; the block grows beyond.
    if (direction == Direction::Expand && expected > 0)
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(expected),
                                          (static_cast<std::size_t>(inputLength) << 10) + 65536));
    int status = run(direction, level, in, out, expected, kMemoryLimit);
    if (status == CODEC_OK && out.size() > static_cast<std::size_t>(kMemoryLimit))
        status = CODEC_NO_MEMORY;
    if (status == CODEC_OK)
        status = out.close();
    if (status != CODEC_OK)
        return status;
    *plResultLength = static_cast<LONG32>(out.size());
    *ppResult = out.release();
    return 1;
}

} // namespace

LONG32 mCompress(const void* pInput, LONG32 lInputLength, void** ppResult, LONG32* plResultLength,
                 INT2 i2Level) {
    return runMemory(Direction::Compress, pInput, lInputLength, ppResult, plResultLength, i2Level, -1);
}

LONG32 mUncompress(const void* pCompressed, LONG32 lCompressedLength, void** ppResult, LONG32* plResultLength,
                   INT2 i2Level, LONG32 lExpectedLength) {
    return runMemory(Direction::Expand, pCompressed, lCompressedLength, ppResult, plResultLength, i2Level,
                     lExpectedLength);
}

namespace {

int runFiles(Direction direction, const char* inputPath, const char* outputPath, INT2 level, int64_t expected,
             uint64_t* written) {
    if (!isAcceptedLevel(level))
        return CODEC_ILLEGAL_LEVEL;
    FileStorage in;
    FileStorage out;
    int status = in.open(inputPath, FileStorage::Mode::Read);
    if (status == CODEC_OK)
        status = out.open(outputPath, FileStorage::Mode::Write);
    if (status == CODEC_OK)
        status = run(direction, level, in, out, expected, INT64_MAX);
    int closed = out.close();
    if (status == CODEC_OK)
        status = closed;
    *written = out.written();
    return status;
}

} // namespace

bool mCompress(const char* pszInputPath, const char* pszOutputPath, INT2 i2Level, int* piCompressedSize) {
    uint64_t written = 0;
    int status = runFiles(Direction::Compress, pszInputPath, pszOutputPath, i2Level, -1, &written);
    if (piCompressedSize)
        *piCompressedSize = written > INT32_MAX ? INT32_MAX : static_cast<int>(written);
    return status == CODEC_OK && written <= INT32_MAX;
}

bool mUncompress(const char* pszInputPath, const char* pszOutputPath, INT2 i2Level, LONG32 lExpectedLength) {
    uint64_t written = 0;
    return runFiles(Direction::Expand, pszInputPath, pszOutputPath, i2Level, lExpectedLength, &written) ==
           CODEC_OK;
}

void zulDeAlloc(void* pBlock) {
    std::free(pBlock);
}
