// The command table (resources/commands/commands.table) against the command dictionary, the
// dispatcher's registry after start-up's registration, the command-definition layer's executor
// names and the help topics: a word added to one and not the others, a number copied wrong, a
// routine left unregistered or registered under a number no word has, all fail here.
#include "command/cdl/cdl_command_control.h"
#include "command/command_dictionary_tables.h"
#include "command/command_help.h"
#include "command/dispatcher.h"
#include "commands/command_ids.h"
#include "commands/command_registration.h"
#include "host/exports/exports.h"
#include "support/dictionary_word.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using command_table::kRows;
using command_table::Row;
using command_table::RowKind;

// (group, number, word): a word's place in the dictionary.
using Place = std::tuple<INT4, INT4, std::string>;

// Every word of the dictionary where the dispatcher finds it. Group 1 is registered by
// operation class, so its words stand under their class with the word "*". Session words with
// attribute -1 are not group-2 commands (the lookup passes over them to the special group).
std::set<Place> dictionaryPlaces() {
    using namespace dictionary;
    std::set<Place> places;
    for (const ArithmeticWord& w : kArithmeticWords)
        places.insert({1, w.operationClass, "*"});
    for (int i = 0; i < kSessionWordCount; ++i)
        if (kSessionWords[i].attribute != -1)
            places.insert({2, i + 1, trimmed(kSessionWords[i].word)});
    for (int i = 0; i < kDirectoryWordCount; ++i)
        places.insert({3, i + 1, trimmed(kDirectoryWords[i].word)});
    for (int i = 0; i < kProGraphWordCount; ++i)
        places.insert({4, i + 1, trimmed(kProGraphWords[i].word)});
    for (int i = 0; i < kCharGraphWordCount; ++i)
        places.insert({5, i + 1, trimmed(kCharGraphWords[i].word)});
    for (const SpecialWord& w : kSpecialWords)
        // the group-1 entries of the special table are column statistics (operation class 2)
        places.insert(w.group == 1 ? Place{1, 2, "*"} : Place{w.group, w.number, trimmed(w.word)});
    for (const SpecialWord& w : kDesignWords)
        places.insert({w.group, w.number, trimmed(w.word)});
    return places;
}

std::set<Place> tablePlaces() {
    std::set<Place> places;
    for (const Row& row : kRows)
        places.insert({row.group, row.number, row.word});
    return places;
}

std::string describe(const Place& p) {
    return std::get<2>(p) + " (group " + std::to_string(std::get<0>(p)) + ", number " +
           std::to_string(std::get<1>(p)) + ")";
}

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        mClearCommandRegistry();
        mRegisterAllCommands();
    }
    void TearDown() override { mClearCommandRegistry(); }
};

TEST_F(CommandTableTest, EveryDictionaryWordHasARowWithItsGroupAndNumber) {
    const std::set<Place> table = tablePlaces();
    for (const Place& p : dictionaryPlaces())
        EXPECT_TRUE(table.count(p)) << describe(p) << " is in the dictionary but not in the command table";
}

TEST_F(CommandTableTest, EveryRowIsAWordOfTheDictionaryThere) {
    const std::set<Place> dictionary = dictionaryPlaces();
    for (const Place& p : tablePlaces())
        EXPECT_TRUE(dictionary.count(p))
            << describe(p) << " is in the command table but not in the dictionary";
}

TEST_F(CommandTableTest, RegistrationFollowsEachRowsKind) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        const CommandRoutines* routines = mFindCommandRoutines(row.group, row.number);
        switch (row.kind) {
        case RowKind::Registered:
            ASSERT_NE(routines, nullptr) << "not registered";
            EXPECT_NE(routines->reader, nullptr);
            EXPECT_EQ(routines->executor != nullptr, row.hasExecutor);
            break;
        case RowKind::Dispatcher:
            // the dispatcher never asks the registry for these: a registration would be dead
            EXPECT_EQ(routines, nullptr) << "the dispatcher runs it itself";
            break;
        case RowKind::Defined:
            ASSERT_NE(routines, nullptr) << "not registered";
            EXPECT_EQ(routines->reader, &mRunDefinedCommand);
            EXPECT_EQ(routines->executor, nullptr);
            break;
        }
    }
}

TEST_F(CommandTableTest, NothingIsRegisteredUnderANumberThatNoRowHas) {
    std::set<std::pair<INT4, INT4>> rows;
    for (const Row& row : kRows)
        rows.insert({row.group, row.number});
    for (INT4 group = 0; group <= 9; ++group)
        for (INT4 number = 0; number <= 1000; ++number)
            if (mFindCommandRoutines(group, number) != nullptr) {
                EXPECT_TRUE(rows.count({group, number})) << "group " << group << " number " << number;
            }
}

TEST_F(CommandTableTest, DefinedCommandsNameTheExecutorsOfTheirDefinitions) {
    for (const Row& row : kRows) {
        if (row.kind != RowKind::Defined)
            continue;
        SCOPED_TRACE(row.id);
        const CDLCommandTableEntry* entry = mFindCDLCommandEntry(row.word);
        ASSERT_NE(entry, nullptr) << "no entry in the command-definition layer's table";
        EXPECT_STREQ(entry->executor, row.executorName);
        EXPECT_EQ(host::findExport(row.executorName) != nullptr, row.executorProvided);
    }
}

TEST_F(CommandTableTest, HelpTopicsExistAndNoneIsLeftOut) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        if (std::string(row.help) != "-") {
            EXPECT_NE(mFindHelpTopic(row.help), 0) << row.help << " is not a help topic";
        } else if (std::string(row.word) != "*") {
            EXPECT_EQ(mFindHelpTopic(row.word), 0) << row.word << " has a help topic that its row leaves out";
        }
    }
}

TEST_F(CommandTableTest, TheNamesOfTheNumbersAreTheDictionarysNumbers) {
    // a few names the dispatcher and the readers test against, spelled out
    const std::tuple<INT4, INT4, INT4, const char*> cases[] = {
        {CMD_SORT, 2, 106, "SORT"},   {CMD_CONS2, 2, 18, "CONS"},     {CMD_PRO_GPRO, 4, 9, "GPRO"},
        {CMD_SPC_XTA, 7, 999, "XTA"}, {CMD_CHAR_XBAR, 5, 19, "XBAR"}, {CMD_DES_CCDE, 8, 5, "CCDE"},
        {CMD_DIR_CD, 3, 4, "CD"},     {CMD_SPC_TINT, 7, 79, "TINT"},
    };
    const std::set<Place> dictionary = dictionaryPlaces();
    for (const auto& [id, group, number, word] : cases) {
        EXPECT_EQ(id, number) << word;
        EXPECT_TRUE(dictionary.count({group, number, word})) << word;
    }
}

} // namespace
