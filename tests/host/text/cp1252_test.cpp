#include "host/text/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    auto back = host::utf8ToCp1252(host::cp1252ToUtf8(all), 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, KnownMappingsAndUnmappable) {
    EXPECT_EQ(host::cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(host::cp1252ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(*host::utf8ToCp1252("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(*host::utf8ToCp1252("\xE4\xB8\xAD"), "?"); // no Windows-1252 byte
    EXPECT_FALSE(host::utf8ToCp1252("\xE4\xB8\xAD", 0));
    EXPECT_EQ(*host::utf8ToCp1252("a\xC3"), "a?"); // truncated sequence
}

// Runs of ASCII around the other bytes, at the start, between and at the end, keep their place.
TEST(Cp1252, AsciiRunsAroundOtherBytes) {
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"", ""},
        {"plain line of output   1.25", "plain line of output   1.25"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80 and \x81 left", "\xE2\x82\xAC and \xEF\xBF\xBD left"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::cp1252ToUtf8(c.in), c.out) << c.in;
}

} // namespace

namespace {

// Every character replaced on its way into Windows-1252 is counted, once, until the count is
// taken; a conversion that fails instead, or that is asked not to count, counts nothing.
TEST(Cp1252, ReplacedCharactersAreCountedUntilTaken) {
    host::takeReplacedCharacters();
    EXPECT_EQ(*host::utf8ToCp1252("Łódź Dvořák"), "?\xF3"
                                                  "d? Dvo?\xE1k");
    EXPECT_EQ(*host::utf8ToCp1252("Ελλάδα"), "??????");
    EXPECT_EQ(*host::utf8ToCp1252("café € “x”"), "caf\xE9 \x80 \x93x\x94");
    EXPECT_EQ(host::takeReplacedCharacters(), 9);
    EXPECT_EQ(host::takeReplacedCharacters(), 0);
    EXPECT_FALSE(host::utf8ToCp1252("Łódź", 0));
    EXPECT_EQ(*host::utf8ToCp1252("Łódź", '?', false), "?\xF3"
                                                       "d?");
    EXPECT_EQ(host::takeReplacedCharacters(), 0);
}

} // namespace
