#include "host/resource/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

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
    const std::string header("KSXSTR01", 8);
    const std::string cases[] = {
        "", "NOTMAGIC" + std::string(4, '\0'), header + std::string("\x05\0\0\0", 4), // entries missing
        header + std::string("\x01\0\0\0", 4) +
            std::string("\x07\0\0\0\0\0\0\0\xFF\0\0\0", 12), // text past end
    };
    for (const auto& bytes : cases) {
        write(bytes);
        EXPECT_FALSE(host::openStringTable(path));
        std::string text;
        EXPECT_FALSE(host::loadString(7, text));
    }
    write(header + std::string("\x01\0\0\0", 4) + std::string("\x07\0\0\0\0\0\0\0\x02\0\0\0", 12) + "hi");
    EXPECT_TRUE(host::openStringTable(path));
    std::string text;
    EXPECT_TRUE(host::loadString(7, text));
    EXPECT_EQ(text, "hi");
}

} // namespace
