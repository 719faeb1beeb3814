// The graph file's reals: the text written is the library's shortest text of the float, byte
// for byte, over the edges of the way worked out here (its range, powers of two and of ten, the
// change between the fixed and the scientific form) and a sweep over all bit patterns. (Every
// one of the 2^32 patterns was compared so when the way was written.)
#include "host/text/shortest_float.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string ours(float v) {
    char text[host::kShortestFloatRoom];
    return std::string(text, host::writeShortestFloat(text, v));
}

std::string library(float v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

float fromBits(std::uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

TEST(ShortestFloat, KnownTexts) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-0.59997f, "-0.59997"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {-0.94334906f, "-0.94334906"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {0.00012345f, "0.00012345"},
        {0.000012345f, "1.2345e-05"},
        {-5.47143e-07f, "-5.47143e-07"},
        {100000.0f, "1e+05"},
        {120000.0f, "120000"},
        {1000000.0f, "1e+06"},
        {1234567.0f, "1234567"},
        {8388607.5f, "8388607.5"},
        {8388608.0f, "8388608"},
        {123456.79f, "123456.79"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ours(c.value), c.text) << c.text;
        EXPECT_EQ(library(c.value), c.text) << c.text; // the table itself is the library's
    }
}

TEST(ShortestFloat, TheLibrarysTextAtTheEdges) {
    // a few hundred patterns around each power of two and of ten a float reaches, signs both
    std::uint32_t checked = 0;
    auto around = [&](float centre) {
        const std::uint32_t bits = bitsOf(centre);
        for (std::uint32_t d = 0; d < 300; ++d)
            for (const std::uint32_t b : {bits + d, bits - d})
                for (const std::uint32_t sign : {0u, 0x80000000u}) {
                    const float v = fromBits(b ^ sign);
                    ASSERT_EQ(ours(v), library(v)) << std::hex << (b ^ sign);
                    ++checked;
                }
    };
    for (int e = -149; e <= 127; ++e)
        around(std::ldexp(1.0f, e));
    for (int e = -45; e <= 38; ++e)
        around(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr));
    around(std::numeric_limits<float>::max());
    around(std::numeric_limits<float>::infinity());
    EXPECT_GT(checked, 300000u);
}

TEST(ShortestFloat, TheLibrarysTextOverASweepOfAllPatterns) {
    for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32); b += 16411) {
        const float v = fromBits(static_cast<std::uint32_t>(b));
        ASSERT_EQ(ours(v), library(v)) << std::hex << b;
    }
}

} // namespace
