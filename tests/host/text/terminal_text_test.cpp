#include "host/text/terminal_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, ShowsControlCharactersInCaretNotation) {
    const struct {
        std::string_view in;
        bool keepLineFeeds;
        std::string_view out;
    } cases[] = {
        {"plain text", false, "plain text"},
        {"\x1B]0;owned\x07title", false, "^[]0;owned^Gtitle"},
        {"\x1B[2J\x1B[31mred", false, "^[[2J^[[31mred"},
        {std::string_view("a\0b\rc\x7F", 6), false, "a^@b^Mc^?"},
        {"tab\tkept", false, "tab\tkept"},
        {"two\nlines", false, "two^Jlines"},
        {"two\nlines", true, "two\nlines"},
        {"caf\xC3\xA9 \xE2\x82\xAC", false, "caf\xC3\xA9 \xE2\x82\xAC"},
        {"", false, ""},
        {"\x01", false, "^A"},
        {"\x01\x02 end", false, "^A^B end"},
        {"end\x1F", false, "end^_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::terminalText(c.in, c.keepLineFeeds), c.out) << c.in;
}

} // namespace

namespace {

// The program's text (Windows-1252) as terminals of other character sets show it, and what is
// typed there as UTF-8.
TEST(TerminalText, WritesInTheTerminalsCharacterSet) {
    const struct {
        const char* charset;
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"UTF-8", "\x97\x97 caf\xE9", "\xE2\x80\x94\xE2\x80\x94 caf\xC3\xA9"},
        {"ANSI_X3.4-1968", "\x97\x97 caf\xE9", "-- caf?"},
        {"ANSI_X3.4-1968", "\x93quoted\x94 \x85 \x80 5", "\"quoted\" ... EUR 5"},
        {"ANSI_X3.4-1968", "esc\x1B[2J", "esc^[[2J"},
        {"ISO-8859-1", "\x97 caf\xE9 \xB5", "- caf\xE9 \xB5"},
        {"ISO-8859-15", "\x80 10", "\xA4 10"},
        {"CP1252", "\x97 \x80", "\x97 \x80"},
        {"KOI8-R", "plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::TerminalCharset(c.charset).encode(c.in), c.out) << c.charset << ": " << c.in;

    const host::TerminalCharset latin1("ISO-8859-1");
    EXPECT_FALSE(latin1.isUtf8());
    EXPECT_TRUE(latin1.isSingleByte());
    EXPECT_EQ(latin1.decode("M\xFCnze"), "M\xC3\xBCnze");
    EXPECT_TRUE(host::TerminalCharset("ANSI_X3.4-1968").isSingleByte());
    EXPECT_FALSE(host::TerminalCharset("EUC-JP").isSingleByte());
    EXPECT_EQ(host::TerminalCharset("UTF-8").decode("caf\xC3\xA9"), "caf\xC3\xA9");
    // A typed line that is not of the set is kept as it came.
    EXPECT_EQ(host::TerminalCharset("ANSI_X3.4-1968").decode("caf\xE9"), "caf\xE9");
}

} // namespace
