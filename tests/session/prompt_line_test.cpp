#include "app/startup/engine_reset.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

namespace {

class PromptLineTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

// The prompt line is tracked while lines are added and removed around it, not searched for.
TEST_F(PromptLineTest, PromptLineFollowsInsertionsAndDeletions) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("a\nb\nKSX > ", true);
    s.mMarkLine(2);
    EXPECT_EQ(s.mFindPromptLine(), 2);
    s.mInsertLines(0, 3, 'B'); // three lines before it
    EXPECT_EQ(s.mFindPromptLine(), 5);
    s.mInsertLines(5, 2, 'A'); // two after it
    EXPECT_EQ(s.mFindPromptLine(), 5);
    s.mInsertLines(1, 2, 'D');
    EXPECT_EQ(s.mFindPromptLine(), 3);
    EXPECT_EQ(s.line(3).text, "KSX > ");
    s.mInsertLines(3, 1, 'D'); // the prompt line itself
    EXPECT_EQ(s.mFindPromptLine(), -1);
}

TEST_F(PromptLineTest, QueriesLeaveThePromptAloneAndSwitchingOffClearsIt) {
    CmSession s(1000);
    s.mEnableCommands(1);
    s.mInsertOutput("KSX > ", true);
    s.mMarkLine(2);
    s.mInsertOutput("\nmore\n", true);
    EXPECT_EQ(s.mEnableCommands(2), 1);
    EXPECT_EQ(s.mFindPromptLine(), 0);
    s.mEnableCommands(0);
    EXPECT_EQ(s.mFindPromptLine(), -1);
    s.mEnableCommands(1);
    EXPECT_EQ(s.mFindPromptLine(), -1); // switching off removed the mark
    s.mMarkLine(2);
    EXPECT_EQ(s.mFindPromptLine(), s.currentLine());
    s.mMarkLine(0);
    EXPECT_EQ(s.mFindPromptLine(), -1);
}

} // namespace
