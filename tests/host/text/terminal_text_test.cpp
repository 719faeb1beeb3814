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
