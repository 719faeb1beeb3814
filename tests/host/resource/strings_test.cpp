#include "host/resource/string_table_format.h"
#include "host/resource/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// A table as the compiler writes it: the bytes, then their check sum.
std::string sealed(const std::string& bytes) {
    std::string out = bytes;
    const uint64_t sum = host::strtable::checksum(bytes);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(sum >> (8 * i));
    return out;
}

class StringTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::remove(path.c_str());
        // Back to the table built beside the program.
        host::openStringTable(
            std::string(std::getenv("KSX13_RESOURCES") ? std::getenv("KSX13_RESOURCES") : ".") +
            "/KSX13.STR");
    }
    void write(const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string path = ::testing::TempDir() + "/strtable_test_" + std::to_string(::getpid()) + ".str";
};

TEST_F(StringTableTest, BuiltTableHoldsBaseTexts) {
    std::string text;
    ASSERT_TRUE(host::loadString(20045, text));
    EXPECT_EQ(text, "Assertion Failure on:\n\n%s\n\nModule: %s\t Line: %lu");
    std::string untouched = "keep";
    EXPECT_FALSE(host::loadString(0, untouched)); // 0 is never a message id
    EXPECT_EQ(untouched, "keep");
}

TEST_F(StringTableTest, MalformedTablesAreRefusedWhole) {
    const std::string header("KSXSTR02", 8);
    const std::string cases[] = {
        "", sealed("NOTMAGIC" + std::string(4, '\0')),
        sealed(header + std::string("\x05\0\0\0", 4)), // entries missing
        sealed(header + std::string("\x01\0\0\0", 4) +
               std::string("\x07\0\0\0\0\0\0\0\xFF\0\0\0", 12)), // text past end
    };
    for (const auto& bytes : cases) {
        write(bytes);
        EXPECT_FALSE(host::openStringTable(path));
        std::string text;
        EXPECT_FALSE(host::loadString(7, text));
    }
    write(sealed(header + std::string("\x01\0\0\0", 4) + std::string("\x07\0\0\0\0\0\0\0\x02\0\0\0", 12) +
                 "hi"));
    EXPECT_TRUE(host::openStringTable(path));
    std::string text;
    EXPECT_TRUE(host::loadString(7, text));
    EXPECT_EQ(text, "hi");
}

// A table whose texts or sum were changed after it was built reads whole, so only its sum shows
// the damage: it is refused rather than printing the changed texts.
TEST_F(StringTableTest, ATableChangedAfterItWasBuiltIsRefused) {
    const std::string good = sealed(std::string("KSXSTR02", 8) + std::string("\x01\0\0\0", 4) +
                                    std::string("\x07\0\0\0\0\0\0\0\x05\0\0\0", 12) + "Hello");
    struct Case {
        const char* what;
        size_t at;
        char with;
    } cases[] = {
        {"a text's letter", 24, 'J'},
        {"a text's last letter", 28, 'a'},
        {"the sum", 29, '\x01'},
        {"the entry's length", 20, '\x04'},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes[c.at] = c.with;
        write(bytes);
        EXPECT_FALSE(host::openStringTable(path)) << c.what;
    }
    // Without its sum, as tables were once written.
    write(good.substr(0, good.size() - 8));
    EXPECT_FALSE(host::openStringTable(path));
    write(good);
    EXPECT_TRUE(host::openStringTable(path));
}

} // namespace
