#include "host/bytes/little_endian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Fields whose top bit is set read as large unsigned and as negative signed values, from bytes
// and from the characters of a text alike; a written field reads back as it was.
TEST(LittleEndianTest, FieldsReadAsWrittenWhateverTheirTopBit) {
    struct Case {
        uint32_t value;
        int32_t asSigned;
    };
    const Case cases[] = {{0u, 0},
                          {1u, 1},
                          {0x7FFFFFFFu, 0x7FFFFFFF},
                          {0x80000000u, INT32_MIN},
                          {0xFFFFFFFFu, -1},
                          {0x12345678u, 0x12345678},
                          {0x00FF00FFu, 0x00FF00FF}};
    for (const Case& c : cases) {
        std::string bytes;
        host::le::putU32(bytes, c.value);
        ASSERT_EQ(bytes.size(), 4u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.value & 0xFF) << c.value;
        EXPECT_EQ(host::le::getU32(bytes.data()), c.value);
        EXPECT_EQ(host::le::getI32(bytes.data()), c.asSigned);
        const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ(host::le::getU32(raw), c.value);
        EXPECT_EQ(host::le::getU16(raw), c.value & 0xFFFF);
        EXPECT_EQ(host::le::getI16(raw), static_cast<int16_t>(c.value & 0xFFFF));
    }
}

TEST(LittleEndianTest, OverwrittenFieldsAndDoubles) {
    std::string bytes(6, '\0');
    host::le::setU32(bytes, 1, 0xA1B2C3D4u);
    EXPECT_EQ(host::le::getU32(bytes.data() + 1), 0xA1B2C3D4u);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(bytes[5], '\0');
    unsigned char word[4] = {};
    host::le::setU32(word, 0xFEDCBA98u);
    EXPECT_EQ(host::le::getU32(word), 0xFEDCBA98u);
    for (double v : {0.0, -2.5, 1e300, std::ldexp(1.0, -1074)}) {
        std::string out;
        host::le::putF64(out, v);
        EXPECT_EQ(host::le::getF64(reinterpret_cast<const unsigned char*>(out.data())), v);
    }
}

} // namespace
