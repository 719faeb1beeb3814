#include "host/storage/stream_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::storage_detail::StreamBytes;

std::vector<uint8_t> contents(const StreamBytes& bytes) {
    std::vector<uint8_t> out;
    bytes.pieces([&out](const uint8_t* piece, size_t n) {
        out.insert(out.end(), piece, piece + n);
        return true;
    });
    return out;
}

// Writes, gaps, shrinks and regrowth across the block boundaries give the bytes a plain vector
// gives: a gap and a regrown tail read as zeros, never as what the room held before.
TEST(StreamBytesTest, AgreesWithAPlainVector) {
    constexpr uint64_t kBlock = StreamBytes::kBlock;
    struct Step {
        char what; // 'w' write `count` bytes at `at`, 'r' resize to `at`
        uint64_t at;
        size_t count;
    };
    const Step steps[] = {
        {'w', 0, 100},         {'w', 300, 50},           {'w', 1000, 5000},        {'w', kBlock - 10, 30},
        {'r', 200, 0},         {'r', 3 * kBlock + 7, 0}, {'w', 2 * kBlock - 1, 2}, {'r', kBlock + 1, 0},
        {'w', kBlock + 50, 1}, {'r', kBlock / 2, 0},     {'w', 4 * kBlock, 9},
    };
    StreamBytes bytes;
    std::vector<uint8_t> model;
    uint8_t fill = 1;
    for (const Step& s : steps) {
        if (s.what == 'w') {
            std::vector<uint8_t> data(s.count, fill++);
            bytes.write(s.at, data.data(), data.size());
            if (model.size() < s.at + s.count)
                model.resize(s.at + s.count, 0);
            std::copy(data.begin(), data.end(), model.begin() + static_cast<std::ptrdiff_t>(s.at));
        } else {
            bytes.resize(s.at);
            model.resize(s.at, 0);
        }
        ASSERT_EQ(bytes.size(), model.size()) << s.what << " " << s.at;
        ASSERT_EQ(contents(bytes), model) << s.what << " " << s.at;
    }
    // reading across a block boundary
    std::vector<uint8_t> part(40);
    bytes.read(kBlock - 20, part.data(), part.size());
    EXPECT_TRUE(
        std::equal(part.begin(), part.end(), model.begin() + static_cast<std::ptrdiff_t>(kBlock - 20)));
}

} // namespace
