#include "host/text/line_editor.h"

#include <gtest/gtest.h>

namespace {

// Keys typed at a terminal without a line editor arrive as escape sequences inside the line; none
// of them may reach the session as data (the End key's "ESC [ 4 ~" once stored a 4).
TEST(LineEditorKeys, TakesKeySequencesOutOfATypedLine) {
    const struct {
        std::string_view typed;
        std::string_view kept;
    } cases[] = {
        {"1 2 3", "1 2 3"},
        {"1 2 3\x1B[4~", "1 2 3"},         // End (VT220)
        {"1 2\x1B[D\x1B[D 3", "1 2 3"},    // Left twice
        {"\x1B[APRINT C1", "PRINT C1"},    // Up
        {"PRINT\x1B[1;5C C1", "PRINT C1"}, // Ctrl+Right, with parameters
        {"\x1BOHSET C1\x1BOF", "SET C1"},  // Home and End (application keypad)
        {"\x1B"
         "bword",
         "word"},             // Alt+b
        {"text\x1B", "text"}, // a lone ESC at the end
        {"\x1B[3~", ""},      // Delete alone
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::withoutKeySequences(c.typed), c.kept) << c.typed;
}

} // namespace
