#include "base/printf_format.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintfFormat, ConversionsTakeArgumentsInTurn) {
    struct Case {
        const char* format;
        std::string expected;
    };
    using zul::formatPrintf;
    EXPECT_EQ(formatPrintf("%s=%d", {"n", int64_t{-5}}), "n=-5");
    EXPECT_EQ(formatPrintf("Line: %lu", {uint64_t{4000000000u}}), "Line: 4000000000");
    EXPECT_EQ(formatPrintf("[%5s|%-4s]", {"ab", "c"}), "[   ab|c   ]");
    EXPECT_EQ(formatPrintf("%.2s", {"abcdef"}), "ab");
    EXPECT_EQ(formatPrintf("%05.1f%%", {2.25}), "002.2%");
    EXPECT_EQ(formatPrintf("%X", {int64_t{255}}), "FF");
}

TEST(PrintfFormat, HostileFormatsCannotReadPastArguments) {
    using zul::formatPrintf;
    EXPECT_EQ(formatPrintf("%s %s %n %p", {"one"}), "one  %n %p");
    EXPECT_EQ(formatPrintf("%999999999d", {int64_t{1}}).size(), 999u);
    EXPECT_EQ(formatPrintf("tail %", {}), "tail %");
}

} // namespace
