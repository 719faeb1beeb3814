// Every word of the command dictionary typed bare at the console (`ksx13 --console`, one program
// per word): the program must end normally, and a word may answer "... is not available in this
// version of Kestrix." only while the subsystem that runs it is still to be built. The list below
// names those words with the issue that builds them; a word that answers so without being listed,
// or a listed word that now runs, fails the test (take it off the list).
#include "command/command_dictionary_tables.h"
#include "support/dictionary_word.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The words whose subsystem is not built yet, and the open issue that builds it.
const std::map<std::string, int> kNotBuiltYet = {};

std::set<std::string> dictionaryWords() {
    using namespace dictionary;
    std::set<std::string> words;
    for (const ArithmeticWord& w : kArithmeticWords)
        words.insert(trimmed(w.word));
    for (const auto* table : {kSessionWords, kDirectoryWords, kProGraphWords, kCharGraphWords}) {
        const int count = table == kSessionWords     ? kSessionWordCount
                          : table == kDirectoryWords ? kDirectoryWordCount
                          : table == kProGraphWords  ? kProGraphWordCount
                                                     : kCharGraphWordCount;
        for (int i = 0; i < count; ++i)
            words.insert(trimmed(table[i].word));
    }
    for (const SpecialWord& w : kSpecialWords)
        words.insert(trimmed(w.word));
    for (const SpecialWord& w : kDesignWords)
        words.insert(trimmed(w.word));
    return words;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BareCommandWords, OnlyWordsOfSubsystemsNotBuiltYetAnswerNotAvailable) {
    if (*ksxtest::programPath() == '\0')
        GTEST_SKIP() << "no program in this build";
    const std::set<std::string> words = dictionaryWords();
    ASSERT_GT(words.size(), 300u);
    const fs::path root = fs::temp_directory_path() / ("ksx_bare_words_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // One folder per word, named by its position (words hold characters a shell would read).
    int index = 0;
    std::map<std::string, fs::path> folders;
    for (const std::string& w : words) {
        const fs::path folder = root / std::to_string(index++);
        fs::create_directories(folder / "config");
        std::ofstream(folder / "in.txt") << w << "\n";
        folders[w] = folder;
    }
    // Four programs at a time; each in its folder with its own configuration.
    const std::string run = "cd '" + root.string() +
                            "' && ls | xargs -P 4 -I '{}' sh -c 'cd \"$1\" && env -u KSX13_RESOURCES "
                            "XDG_CONFIG_HOME=\"$PWD/config\" LC_ALL=C timeout 60 \"$0\" --console < in.txt > "
                            "out.txt 2>&1; echo $? > status' '" +
                            std::string(ksxtest::programPath()) + "' '{}'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::set<std::string> notAvailable;
    for (const auto& [word, folder] : folders) {
        const std::string output = readFile(folder / "out.txt");
        // a script's own ends: 0, 3 (the command failed) or 4 (no STOP); not a crash or a timeout
        const std::string status = readFile(folder / "status");
        EXPECT_TRUE(status == "0\n" || status == "3\n" || status == "4\n")
            << word << " ends the program abnormally (" << status << "):\n"
            << output;
        if (output.find(word + " is not available in this version of Kestrix.") != std::string::npos)
            notAvailable.insert(word);
    }
    for (const std::string& word : notAvailable)
        EXPECT_TRUE(kNotBuiltYet.count(word) != 0) << word << " answers \"not available\"";
    for (const auto& [word, issue] : kNotBuiltYet)
        EXPECT_TRUE(notAvailable.count(word) != 0)
            << word << " (issue " << issue << ") now runs: take it off the list of words not built yet";
    fs::remove_all(root);
}

} // namespace
