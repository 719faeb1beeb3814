#include "app/startup/engine_reset.h"
#include "base/fstring.h"
#include "services/command_args.h"
#include "services/statement_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CommandArgsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(CommandArgsTest, SettingPastTheEndGrowsOnlyThatArray) {
    mSetArgId(5, 42);
    for (INT4 n = 1; n <= 4; ++n)
        EXPECT_EQ(mGetArgId(n), 0);
    EXPECT_EQ(mGetArgId(5), 42);
    EXPECT_EQ(g_CommandArgs.ids.size(), 5u);
    EXPECT_TRUE(g_CommandArgs.kinds.empty());
    EXPECT_TRUE(g_CommandArgs.numbers.empty());
}

TEST_F(CommandArgsTest, MissingAndBadIndexesReadAsZero) {
    mSetArgNumber(2, 7.5);
    EXPECT_EQ(mGetArgNumber(3), 0.0);
    EXPECT_EQ(mGetArgNumber(2), 7.5);
    mSetArgKind(0, 3);
    EXPECT_TRUE(g_CommandArgs.kinds.empty());
    EXPECT_EQ(mGetArgKind(-1), 0);
    mClearArgs();
    EXPECT_EQ(mGetArgNumber(2), 0.0);
}

TEST_F(CommandArgsTest, CommandNameCopiesUpToTheFirstBlank) {
    struct Case {
        const char* word;
        const char* copied;
        INT4 count;
    } cases[] = {{"LET ", "LET ", 4}, {"N   ", "N ", 2}, {"REGR", "REGR", 4}};
    for (const Case& c : cases) {
        std::memcpy(g_StatementState.szCommandWord, c.word, 4);
        char name[8] = "xxxxxxx";
        EXPECT_EQ(mGetCommandName(FSTRING{name, 8}), c.count);
        EXPECT_EQ(std::string(name, static_cast<std::size_t>(c.count)), c.copied);
    }
}

TEST_F(CommandArgsTest, AddInAccessorsReadTheCurrentCommand) {
    g_StatementState.iArgCount = 2;
    mSetArgKind(2, 3);
    mSetArgId(2, 14);
    const INT4 two = 2;
    EXPECT_EQ(mGetNumberOfArgs(), 2);
    EXPECT_EQ(mGetArgumentKind(&two), 3);
    EXPECT_EQ(mGetArgumentIndex(&two), 14);
    g_FreeReadState.lineBuffer[9] = ';';
    g_FreeReadState.scanPosition = 10;
    EXPECT_EQ(mAreSubcommands(), 1);
    g_FreeReadState.scanPosition = 9;
    EXPECT_EQ(mAreSubcommands(), 0);
    // the scanner past the terminator of a command without arguments
    g_FreeReadState.lastNonBlank = 10;
    g_FreeReadState.scanPosition = 11;
    EXPECT_EQ(mAreSubcommands(), 1);
    g_FreeReadState.lineBuffer[9] = 'X';
    EXPECT_EQ(mAreSubcommands(), 0);
    g_FreeReadState.lineBuffer[9] = ';';
    g_FreeReadState.scanPosition = 5; // not reached yet: the position decides
    EXPECT_EQ(mAreSubcommands(), 0);
    g_FreeReadState.lastNonBlank = 0;
}

} // namespace
