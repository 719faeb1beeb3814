#include "app/startup/engine_reset.h"
#include "command/command_dictionary.h"
#include "command/command_dictionary_tables.h"
#include "services/ksx_message.h"
#include "services/session_control.h"
#include "services/statement_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CommandDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    INT4 lookup(const char* word) {
        std::memset(g_StatementState.szCommandWord, ' ', 4);
        std::memcpy(g_StatementState.szCommandWord, word, std::min<std::size_t>(std::strlen(word), 4));
        INT4 attribute = 0;
        mLookupCommandWord(attribute);
        return attribute;
    }
};

template <typename Entry> void expectSorted(const Entry* table, int count) {
    for (int i = 1; i < count; ++i)
        EXPECT_LE(std::memcmp(table[i - 1].word, table[i].word, 4), 0) << table[i].word;
}

TEST_F(CommandDictionaryTest, BinarySearchedTablesAreSorted) {
    using namespace dictionary;
    expectSorted(kArithmeticWords, kArithmeticWordCount);
    expectSorted(kSessionWords, kSessionWordCount);
    expectSorted(kProGraphWords, kProGraphWordCount);
    expectSorted(kCharGraphWords, kCharGraphWordCount);
}

struct WordCase {
    const char* word;
    INT4 group;
    INT4 number;
    INT4 title; // negated once the title text was fetched
    INT4 kind;
};

TEST_F(CommandDictionaryTest, WordsGiveTheirGroupNumberTitleAndKind) {
    const WordCase cases[] = {
        {"REGR", 2, 94, -40, 2000}, {"BASE", 2, 7, 0, 0},      {"CONS", 2, 17, 0, 0},
        {"ZERR", 2, 135, 0, 0},     {"CORR", 7, 0, -10, 1350}, {"MC", 7, 1, 0, 0},
        {"HELP", 2, 47, 0, 0},      {"TYPE", 3, 1, 0, 0},      {"FFAC", 8, 3, -16, 18050},
        {"RSRE", 7, 0, -43, 19050}, {"DTYP", 1, 72, 0, 0},     {"MEAN", 1, 21, -26, 0},
        {"TINT", 7, 79, -111, 0},   {"XTA", 7, 999, 0, 0},     {"PLOT", 4, 20, -38, 0},
    };
    for (const WordCase& c : cases) {
        lookup(c.word);
        EXPECT_EQ(g_StatementState.iCommandGroup, c.group) << c.word;
        EXPECT_EQ(g_StatementState.iCommandNumber, c.number) << c.word;
        EXPECT_EQ(g_StatementState.iTitleId, c.title) << c.word;
        EXPECT_EQ(g_StatementState.iSectionKind, c.kind) << c.word;
        EXPECT_EQ(g_StatementState.iStatementStatus, 1) << c.word;
    }
}

TEST_F(CommandDictionaryTest, TitleTextIsFetched) {
    lookup("DESC");
    EXPECT_EQ(std::string(g_StatementState.szTitleText, 26), "Descriptive Statistics: %1");
    EXPECT_EQ(g_StatementState.szTitleText[26], ' ');
    g_SessionControl.bShowTitles = 0;
    lookup("DESC");
    EXPECT_EQ(g_StatementState.iTitleId, 0);
}

TEST_F(CommandDictionaryTest, GroupOneGivesOperationClassAndNumber) {
    lookup("RSTD");
    EXPECT_EQ(g_StatementState.iCommandGroup, 1);
    EXPECT_EQ(g_StatementState.iReaderVerdict, 4);
    EXPECT_EQ(g_StatementState.iCommandSubcode, 4);
    lookup("DTYP");
    EXPECT_EQ(g_StatementState.iReaderVerdict, 2);
    EXPECT_EQ(g_StatementState.iCommandSubcode, 11);
}

TEST_F(CommandDictionaryTest, AttributesAreDecoded) {
    EXPECT_EQ(lookup("NOTE"), 7);
    EXPECT_EQ(g_CommandAttributes.hintLevel, 1);
    EXPECT_EQ(g_CommandAttributes.rawText, 1);
    EXPECT_EQ(g_CommandAttributes.textAllowed, 1);
    EXPECT_EQ(lookup("LET"), 6);
    EXPECT_EQ(g_CommandAttributes.rawText, 1);
    EXPECT_EQ(g_CommandAttributes.textAllowed, 0);
    EXPECT_EQ(lookup("DELE"), 11);
    EXPECT_EQ(g_CommandAttributes.hintLevel, 2);
}

TEST_F(CommandDictionaryTest, GraphWordsFollowTheGraphicsMode) {
    lookup("PLOT");
    EXPECT_EQ(g_StatementState.iCommandGroup, 4);
    lookup("CONT");
    EXPECT_EQ(g_StatementState.iCommandNumber, 20);

    g_SessionControl.bProfessionalGraphics = 0;
    lookup("PLOT");
    EXPECT_EQ(g_StatementState.iCommandGroup, 5);
    EXPECT_EQ(g_StatementState.iCommandNumber, 13);
    lookup("CONT");
    EXPECT_EQ(g_StatementState.iCommandNumber, 39);
}

TEST_F(CommandDictionaryTest, CharacterGraphWordIsRefusedWhileProfessionalGraphicsAreOn) {
    lookup("LPLO");
    EXPECT_EQ(g_StatementState.iCommandGroup, 5);
    EXPECT_EQ(g_StatementState.iStatementStatus, -1);
    EXPECT_NE(g_MessageCollector.find(143), nullptr);
}

TEST_F(CommandDictionaryTest, UnknownWordLeavesEverythingZero) {
    EXPECT_EQ(lookup("PRNT"), 0);
    EXPECT_EQ(g_StatementState.iCommandGroup, 0);
    EXPECT_EQ(g_StatementState.iCommandNumber, 0);
    EXPECT_EQ(g_StatementState.iStatementStatus, 0);
    EXPECT_EQ(g_CommandAttributes.textAllowed, -1);
}

} // namespace
