// The dictionary's word tables, which the build writes from resources/commands/commands.table,
// against the tables as they stood when they were written by hand: every word, its number (its
// place in its group's table), attribute code, title, section kind and graph mode, in the order
// the lookup searches them. The special table may grow at its end (a new command); nothing
// before that end may move. The help topics' keys likewise.
#include "command/command_dictionary_tables.h"
#include "commands/command_help_keys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "tests/command/frozen_dictionary_words.inc"

namespace {

using namespace dictionary;

auto fields(const ArithmeticWord& w) {
    return std::make_tuple(std::string(w.word), w.attribute, w.title, w.operationClass, w.operation);
}
auto fields(const DictionaryWord& w) {
    return std::make_tuple(std::string(w.word), w.attribute, w.title, w.sectionKind);
}
auto fields(const SpecialWord& w) {
    return std::make_tuple(std::string(w.word), w.group, w.number, w.attribute, w.title, w.sectionKind,
                           w.mode);
}

template <typename Word, size_t N, size_t M>
void expectSameWords(const char* name, const Word (&generated)[N], const Word (&frozen)[M], bool mayGrow) {
    SCOPED_TRACE(name);
    if (mayGrow)
        ASSERT_GE(N, M);
    else
        ASSERT_EQ(N, M);
    for (size_t i = 0; i < M; ++i)
        EXPECT_EQ(fields(generated[i]), fields(frozen[i]))
            << "entry " << i + 1 << " (" << frozen[i].word << ")";
}

TEST(GeneratedDictionaryTest, TheWordTablesAreTheOnesTheProgramReliesOn) {
    expectSameWords("arithmetic", kArithmeticWords, frozen_dictionary::kArithmeticWords, false);
    expectSameWords("session", kSessionWords, frozen_dictionary::kSessionWords, false);
    expectSameWords("directory", kDirectoryWords, frozen_dictionary::kDirectoryWords, false);
    expectSameWords("graphics", kProGraphWords, frozen_dictionary::kProGraphWords, false);
    expectSameWords("character graphs", kCharGraphWords, frozen_dictionary::kCharGraphWords, false);
    expectSameWords("special", kSpecialWords, frozen_dictionary::kSpecialWords, true);
    expectSameWords("designs", kDesignWords, frozen_dictionary::kDesignWords, false);
}

// A help topic's context number is its key's place: the keys may only grow at the end.
TEST(GeneratedDictionaryTest, TheHelpTopicsKeepTheirContextNumbers) {
    ASSERT_GE(std::size(command_help::kHelpKeys), std::size(frozen_dictionary::kHelpKeys));
    for (size_t i = 0; i < std::size(frozen_dictionary::kHelpKeys); ++i)
        EXPECT_STREQ(command_help::kHelpKeys[i], frozen_dictionary::kHelpKeys[i]) << "key " << i + 1;
}

} // namespace
