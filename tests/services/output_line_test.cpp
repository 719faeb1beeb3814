#include "app/startup/engine_reset.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/output_units.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class OutputLineTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    static CapturedSessionLink& session() { return mCapturedSessionLink(); }
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const OutputLine& line : mGetPendingOutput())
            out.push_back(line.text);
        return out;
    }
    static void putLine(const std::string& text) {
        mLinePutText(text);
        mLineEnd();
    }
    // The records written to a temporary file unit.
    static std::string fileText(std::FILE* file) {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
};

TEST_F(OutputLineTest, ColumnsPositionsAndBlanks) {
    mLinePutText("AB");
    EXPECT_EQ(g_szOutputLine[2], 'A');
    EXPECT_EQ(g_szOutputLine[3], 'B');
    mLineEnd();
    mLineSetPosition(10);
    mLineEnd();
    mLineSetPosition(10);
    mLinePutChar('X');
    EXPECT_EQ(g_szOutputLine[11], 'X');
    mLineEnd();
    mLinePutTrimmed("    ", 4);
    mLinePutChar('|');
    mLinePutTrimmed("ab  cd  ", 8);
    mLinePutChar('|');
    mLineEnd();
    EXPECT_EQ(texts(), (std::vector<std::string>{"AB", std::string(10, ' '), "         X", " |ab  cd|"}));
    EXPECT_EQ(g_iLinePos, 1);
    EXPECT_EQ(g_iLineHighWater, 1);
}

TEST_F(OutputLineTest, CountsNeverReadPastTheText) {
    const char storage[] = "ABCDEFGH";
    mLinePutString(100, std::string_view(storage, 3));
    mLinePutChars(std::string_view(storage + 3, 2), 50);
    mLinePutTrimmed(std::string_view(storage, 1), 40);
    mLinePutString(-5, "xyz");
    mLineEnd();
    EXPECT_EQ(texts(), std::vector<std::string>{"ABCDEA"});
}

TEST_F(OutputLineTest, RoomFollowsTheOutputWidth) {
    mLineSetPosition(70);
    EXPECT_TRUE(mLineHasRoom(10));
    EXPECT_FALSE(mLineHasRoom(11));
    g_OutputState.iOutputWidth = 132;
    EXPECT_TRUE(mLineHasRoom(62));
}

TEST_F(OutputLineTest, DetailLevelZeroKeepsOnlyForcedLines) {
    g_OutputState.iDetailLevel = 0;
    putLine("plain");
    const std::string text = "bad";
    mPutErrorLine(3, text);
    mPutInternalError("MODULE01", "123456");
    EXPECT_EQ(texts(), (std::vector<std::string>{"* ERROR * bad",
                                                 "* ASSERTION FAILED IN MODULE MODULE01 AT LINE 123456"}));
    EXPECT_EQ(g_OutputState.iDetailLevel, 0);
    EXPECT_GE(mGetErrorCount(), 2);
}

TEST_F(OutputLineTest, ErrorLineEndsTheHalfLineFirstAndInternalErrorAppends) {
    mLinePutText("half");
    mPutErrorLine(7, "problem and more");
    mPutErrorLine(2, "ok");
    mLinePutText("half ");
    mPutInternalError("BOOK", "42");
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"half", "* ERROR * problem", "", "* ERROR * ok",
                                        "half * ASSERTION FAILED IN MODULE BOOK     AT LINE 42    "}));
    ASSERT_EQ(mGetPendingOutput().size(), 5u);
    EXPECT_FALSE(mGetPendingOutput()[0].forced);
    EXPECT_TRUE(mGetPendingOutput()[1].forced);
    EXPECT_NE(g_MessageCollector.find(63), nullptr);
}

TEST_F(OutputLineTest, UserBreakDropsAllButForcedLines) {
    putLine("before");
    g_bUserBreak = 1;
    putLine("after");
    mPutErrorLine(4, "stop");
    EXPECT_EQ(texts(), (std::vector<std::string>{"before", "* ERROR * stop"}));
}

TEST_F(OutputLineTest, BatchPagesBreakWithAFormFeedInTheOutputFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    mAttachOutputUnit(20, file);
    OutputState& o = g_OutputState;
    o.bInteractive = 0;
    o.iOutputUnit = 20;
    o.bAlsoTerminal = 0;
    o.iPageLength = 60;
    for (int i = 1; i <= 59; ++i)
        putLine("line");
    putLine(""); // a blank line at the end of a page is dropped
    putLine("next page");
    std::string expected;
    for (int i = 1; i <= 59; ++i)
        expected += "line\n";
    expected += "\f\nnext page\n";
    EXPECT_EQ(fileText(file), expected);
    EXPECT_EQ(o.iPageNumber, 2);
    EXPECT_EQ(o.iPageLines, 2);
    EXPECT_TRUE(mGetPendingOutput().empty());
    std::fclose(file);
}

class ContinuePromptTest : public OutputLineTest {
protected:
    void SetUp() override {
        OutputLineTest::SetUp();
        g_OutputState.iScreenHeight = 20;
        g_OutputState.iPageLength = 20;
    }
    static std::string label(int i) { return std::string(1, 'L').append(std::to_string(i)); }
    static void putLines(int n) {
        for (int i = 1; i <= n; ++i)
            putLine(label(i));
    }
};

TEST_F(ContinuePromptTest, NineteenLinesThenThePrompt) {
    session().replies = {""};
    putLines(20);
    EXPECT_EQ(session().prompts, std::vector<std::string>{"Continue? "});
    EXPECT_EQ(mGetPendingOutput().size(), 20u);
    EXPECT_EQ(g_OutputState.iScreenLines, 2);
}

TEST_F(ContinuePromptTest, NoStopsEveryFurtherLineOfTheCommand) {
    session().replies = {"  n"};
    putLines(25);
    mPutErrorLine(3, "err");
    EXPECT_EQ(mGetPendingOutput().size(), 19u);
    EXPECT_EQ(g_OutputState.bOutputStopped, 1);
}

TEST_F(ContinuePromptTest, HelpExplainsAndAsksAgain) {
    session().replies = {"?", "yes"};
    putLines(20);
    std::vector<std::string> expected;
    for (int i = 1; i <= 19; ++i)
        expected.push_back(label(i));
    expected.insert(expected.end(), {"L20", "", "To print more output, type Y or YES or push return.",
                                     "To terminate printing, type N or NO.", ""});
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(session().prompts.size(), 2u);
}

TEST_F(ContinuePromptTest, AnErrorAlreadyCountedStopsPageBreaks) {
    mQueueMessage(0, ERROR_MSG);
    putLines(30);
    EXPECT_TRUE(session().prompts.empty());
    EXPECT_EQ(mGetPendingOutput().size(), 30u);
}

TEST_F(OutputLineTest, FailedWriteResetsTheEngineAndReportsInTheSession) {
    std::FILE* file = std::fopen("/dev/full", "w");
    if (file == nullptr)
        GTEST_SKIP() << "no /dev/full";
    std::setvbuf(file, nullptr, _IONBF, 0);
    mAttachOutputUnit(21, file);
    g_OutputState.iOutputUnit = 21;
    g_OutputState.bAlsoTerminal = 0;
    mLinePutText("lost");
    mLineEnd();
    EXPECT_EQ(g_iLeftMargin, 1);
    EXPECT_EQ(g_iLinePos, 1);
    EXPECT_EQ(g_OutputState.iOutputUnit, g_OutputState.iTerminalUnit);
    ASSERT_FALSE(mGetPendingOutput().empty());
    EXPECT_EQ(mGetPendingOutput().back().text.rfind("* ERROR * ", 0), 0u);
    EXPECT_GE(mGetErrorCount(), 1);
    std::fclose(file);
}

TEST_F(OutputLineTest, SessionRoutingWhileCommandsAreHidden) {
    session().commandsOn = false;
    g_OutputState.bCollectErrors = 1;
    putLine("collected");
    g_OutputState.bCollectErrors = 0;
    putLine("echoed");
    g_OutputState.bEchoToSession = 0;
    putLine("hidden");
    EXPECT_EQ(session().errorText, "collected\n");
    EXPECT_EQ(texts(), std::vector<std::string>{"echoed"});
}

TEST_F(OutputLineTest, OutputFileWithSessionCopy) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    mAttachOutputUnit(22, file);
    g_OutputState.iOutputUnit = 22;
    putLine("both");
    g_OutputState.bAlsoTerminal = 0;
    putLine("file only");
    mPutErrorLine(1, "e");
    EXPECT_EQ(fileText(file), "both\nfile only\n\n* ERROR * e\n");
    EXPECT_EQ(texts(), (std::vector<std::string>{"both", "* ERROR * e"}));
    std::fclose(file);
}

TEST_F(OutputLineTest, TitleTextIsCutAndPaddedTo80) {
    mSetOutputTitleText(std::string(100, 'T'));
    EXPECT_EQ(session().titleText, std::string(80, 'T'));
    mSetOutputTitleText("Title");
    EXPECT_EQ(session().titleText, "Title" + std::string(75, ' '));
    mImportantOutput();
    EXPECT_EQ(session().activations, 1);
}

} // namespace
