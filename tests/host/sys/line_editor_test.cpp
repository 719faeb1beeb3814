#include "host/sys/line_editor.h"

#include "host/sys/disk_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

// The history is kept in the settings folder as the system names it, a folder with characters
// outside Windows-1252 (a home named in another script) too: no folder named with '?' is made.
TEST(LineEditorKeys, TheHistoryIsKeptInTheSettingsFolderAsTheSystemNamesIt) {
    if (!host::lineEditorAvailable())
        GTEST_SKIP() << "no line editor library on this system";
    char pattern[] = "/tmp/ksx-line-history-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string settings = host::programPath((dir / "家/.config/kestrix").string());
    host::addLineToHistory("PRINT C1");
    host::saveLineHistory(settings + "/history");
    EXPECT_TRUE(std::filesystem::exists(dir / "家/.config/kestrix/history"));
    EXPECT_FALSE(std::filesystem::exists(dir / "?"));
    host::loadLineHistory(settings + "/history");
    std::filesystem::remove_all(dir);
}

} // namespace
