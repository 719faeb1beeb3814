#include "host/sys/user_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UserText, ValidUtf8) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},      // euro sign
        {"\xF0\x9F\x98\x80", true},  // outside the basic plane
        {"caf\xE9", false},          // Windows-1252 e acute
        {"\xC3", false},             // cut short
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong, three bytes
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},             // a lone continuation byte
        {"\xEF\xBB\xBF"
         "LET",
         true}, // the byte-order mark is a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(UserText, DecodesLinesOfOneSource) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark",
         {"\xEF\xBB\xBFNOTE caf\xC3\xA9", "\xEF\xBB\xBFx"},
         {"NOTE caf\xE9", "?x"}}, // only the first line's mark is skipped; a later one is text
        {"Windows-1252", {"NOTE caf\xE9", "TITLE \x80 5"}, {"NOTE caf\xE9", "TITLE \x80 5"}},
        {"once Windows-1252, always: a later line that happens to be valid UTF-8 stays as it is",
         {"caf\xE9", "\xC3\xA9"},
         {"caf\xE9", "\xC3\xA9"}},
        {"a character without a Windows-1252 byte", {"\xE4\xB8\xAD and \xE2\x82\xAC"}, {"? and \x80"}},
        {"a mark alone", {"\xEF\xBB\xBF"}, {""}},
    };
    for (const Case& c : cases) {
        host::UserTextDecoder decoder;
        host::UserTextDecoder inPlace;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(decoder.decodeLine(c.lines[i]), c.expected[i]) << c.name << ", line " << i;
            std::string line = c.lines[i];
            inPlace.decodeInPlace(line);
            EXPECT_EQ(line, c.expected[i]) << c.name << ", in place, line " << i;
        }
    }
}

TEST(UserText, RestartSkipsTheMarkAgainButKeepsTheEncoding) {
    host::UserTextDecoder decoder;
    EXPECT_EQ(decoder.decodeLine("\xEF\xBB\xBF"
                                 "a\xE9"),
              "a\xE9");
    EXPECT_TRUE(decoder.isWindows1252());
    decoder.restart();
    EXPECT_EQ(decoder.decodeLine("\xEF\xBB\xBF"
                                 "a\xE9"),
              "a\xE9");
    EXPECT_EQ(decoder.decodeLine("\xC3\xA9"), "\xC3\xA9");
}

} // namespace
