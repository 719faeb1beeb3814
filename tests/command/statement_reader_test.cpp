#include "command/statement_reader.h"
#include "services/ask_yes_no.h"
#include "services/command_args.h"
#include "services/output_state.h"
#include "services/reported_errors.h"
#include "services/statement_state.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ReaderTest = SessionFixture;

TEST_F(ReaderTest, CommandLineIsPromptedIdentifiedAndScanned) {
    type("brief 3");
    read();
    EXPECT_EQ(word(), "BRIE");
    EXPECT_EQ(g_StatementState.iStatementStatus, 1);
    EXPECT_EQ(g_StatementState.iCommandGroup, 2);
    EXPECT_EQ(g_StatementState.iCommandNumber, 10);
    EXPECT_EQ(g_StatementState.iArgCount, 1);
    EXPECT_EQ(g_FreeReadState.promptNumber, 1);
    EXPECT_EQ(std::string(g_FreeReadState.lastCommandWord, 4), "BRIE");
    EXPECT_EQ(sessionText(), "KSX > brief 3");
}

TEST_F(ReaderTest, FirstCharacterDecidesTheWord) {
    const struct {
        const char* line;
        const char* word;
        INT4 status;
    } cases[] = {
        {"%MYMAC", "MC  ", 1},     {"?", "HELP", 1},    {"\xBF", "HELP", 1},    {"123 C1", "    ", 0},
        {"REGRESSION", "REGR", 1}, {"N C1", "N   ", 1}, {"PRNT C1", "PRNT", 0}, {"  OW 40", "OW  ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        type(c.line);
        read();
        EXPECT_EQ(word(), c.word);
        EXPECT_EQ(g_StatementState.iStatementStatus, c.status);
    }
}

TEST_F(ReaderTest, CommentsAndBlankLinesAreEchoedAndSkipped) {
    type("  # only a comment\n \nPRINT C1 # C2 C3");
    read();
    EXPECT_EQ(word(), "PRIN");
    EXPECT_EQ(g_StatementState.iArgCount, 1);
    EXPECT_EQ(mGetArgKind(1), ARG_COLUMN);
    EXPECT_EQ(mGetArgId(1), 1);
    EXPECT_EQ(g_FreeReadState.lastNonBlank, 8);
    EXPECT_EQ(sessionText(), "KSX >   # only a comment\nKSX >  \nKSX > PRINT C1 # C2 C3");
}

TEST_F(ReaderTest, ContinuationMarksJoinTheNextLine) {
    for (const char* mark : {"&", "++"}) {
        SCOPED_TRACE(mark);
        mResetEngineState();
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        type(std::string("PRINT C1 C2 ") + mark + "\nC3\nOW 40");
        read();
        EXPECT_EQ(word(), "PRIN");
        ASSERT_EQ(g_StatementState.iArgCount, 3);
        EXPECT_EQ(mGetArgKind(3), ARG_COLUMN);
        EXPECT_EQ(mGetArgId(3), 3);
        EXPECT_EQ(sessionText(), std::string("KSX > PRINT C1 C2 ") + mark + "\nCONT> C3");
        read();
        EXPECT_EQ(word(), "OW  "); // the continuation line was not taken as a command
    }
}

TEST_F(ReaderTest, SemicolonAndPeriodEndTheLineWithoutContinuation) {
    type("PRINT C1;\nBY C2.\nOW 40");
    read();
    EXPECT_EQ(word(), "PRIN");
    EXPECT_FALSE(g_FreeReadState.continuationPending);
    read(READ_SUBCOMMAND); // the word is taken, not looked up; the caller scans
    EXPECT_EQ(word(), "BY  ");
    EXPECT_EQ(g_StatementState.iStatementStatus, 0);
    EXPECT_EQ(g_StatementState.iArgCount, 0);
    EXPECT_EQ(g_FreeReadState.promptNumber, 3);
    EXPECT_EQ(g_FreeReadState.lineBuffer[g_FreeReadState.lastNonBlank - 1], '.');
    read();
    EXPECT_EQ(word(), "OW  ");
    EXPECT_EQ(sessionText(), "KSX > PRINT C1;\nSUBC> BY C2.\nKSX > OW 40");
}

TEST_F(ReaderTest, DataLinesAreScannedUnlessACommandWordStartsThem) {
    type("1 2 3\nPRINT C1");
    read(READ_DATA_FREE);
    EXPECT_EQ(g_StatementState.iArgCount, 3);
    EXPECT_EQ(g_FreeReadState.promptNumber, 4);
    read(READ_DATA_FREE);
    EXPECT_EQ(word(), "PRIN");
    EXPECT_EQ(g_StatementState.iStatementStatus, 1);
    EXPECT_EQ(g_StatementState.iArgCount, 0);
    EXPECT_EQ(sessionText(), "DATA> 1 2 3\nDATA> PRINT C1");
}

TEST_F(ReaderTest, InputWidthLimitsWhatIsSeen) {
    // C2 lies past column 160: the line is refused whole (never cut to PRINT C1), and the reader
    // goes on with the next line; after IW 200 the same line is read whole.
    const std::string line = "PRINT" + std::string(150, ' ') + "C1" + std::string(10, ' ') + "C2";
    type(line + "\nPRINT C3");
    read();
    EXPECT_EQ(g_StatementState.iArgCount, 1);
    EXPECT_EQ(mGetArgId(1), 3);
    g_FreeReadState.lineLength = 200;
    type(line);
    read();
    EXPECT_EQ(g_StatementState.iArgCount, 2);
}

TEST_F(ReaderTest, OverlongAndBinaryLinesAreCutWithoutHarm) {
    std::string binary;
    for (int c = 1; c < 256; ++c)
        if (c != '\n' && c != '\r')
            binary += static_cast<char>(c);
    g_FreeReadState.lineLength = 512;
    // Beyond the most the feed hands over (512 characters) the line is refused whole.
    type(std::string(3000, 'x').append("\nPRINT C1"));
    read();
    EXPECT_EQ(word(), "PRIN");
    // An error interrupts the queued text, so each line is queued after the last was read.
    for (const std::string& line :
         {binary, binary.substr(40), std::string("'"), std::string("\""), std::string("EXEC '")}) {
        mClearMessages();
        type(line);
        read();
        EXPECT_EQ(g_StatementState.bEndOfInput, 0);
    }
    EXPECT_EQ(word(), "EXEC");
    EXPECT_GT(mGetErrorCount(), 0); // the lone quote is reported
    mClearMessages();
    mClearQueueInterrupt(); // the next line stands for a typed one
    type("OW 40");
    read();
    EXPECT_EQ(word(), "OW  ");
}

TEST_F(ReaderTest, TabsBecomeBlanks) {
    type("OW\t40");
    read();
    EXPECT_EQ(word(), "OW  ");
    EXPECT_EQ(g_StatementState.iArgCount, 1);
}

TEST_F(ReaderTest, FeedThatGivesUpNeverRunsThePreviousLineAgain) {
    type("BRIEF 3");
    read();
    EXPECT_EQ(word(), "BRIE");
    // Sixty empty queued lines: the feed gives up after fifty and hands over nothing.
    type(std::string(60, '\n').append("OW 40"));
    read();
    EXPECT_EQ(word(), "OW  ");
    EXPECT_EQ(g_StatementState.iArgCount, 1);
}

TEST_F(ReaderTest, PromptsFollowTheMode) {
    const struct {
        INT4 mode;
        INT4 prompt;
        const char* text;
    } cases[] = {
        {READ_COMMAND, 1, "KSX > OW 40"},      {READ_ARGUMENT_LINES, 2, "CONT> OW 40"},
        {READ_CONTINUATION, 2, "CONT> OW 40"}, {READ_SUBCOMMAND, 3, "SUBC> OW 40"},
        {READ_DATA_SCANNED, 4, "DATA> OW 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        mResetEngineState();
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        type("OW 40");
        read(c.mode);
        EXPECT_EQ(g_FreeReadState.promptNumber, c.prompt);
        EXPECT_EQ(sessionText(), c.text);
    }
}

TEST_F(ReaderTest, BatchSessionsWriteNoPromptAndEchoTheLine) {
    g_OutputState.bInteractive = 0;
    type("OW 40");
    read();
    EXPECT_EQ(word(), "OW  ");
    EXPECT_EQ(sessionText(), "OW 40\nKSX > OW 40");
}

} // namespace

namespace {

TEST_F(ReaderTest, ALineGivenBackIsReadBeforeTheQueuedOnes) {
    // A question that did not take its reply line gives it back: the next statement is that
    // line, then the queued lines follow in order.
    type("brief 3\nnobrief");
    mGiveBackLine("OW 40");
    read();
    EXPECT_EQ(word(), "OW  ");
    read();
    EXPECT_EQ(word(), "BRIE");
    read();
    EXPECT_EQ(word(), "NOBR");
}

} // namespace

namespace {

TEST_F(ReaderTest, TheCharactersBeyondTheInputWidthAreCounted) {
    // The reader keeps the input width; what a line had beyond it is counted, so that a caller
    // can say that the line was cut.
    struct Case {
        INT4 width;
        std::size_t length;
        INT4 cut;
    };
    const Case cases[] = {
        {160, 160, 0}, {160, 161, 1}, {512, 600, 88}, {512, 3000, 488 + 2000}, {512, 40, 0}};
    for (const Case& c : cases) {
        g_FreeReadState.lineLength = c.width;
        type(std::string(c.length, '7') + "   ");
        read(READ_DATA_SCANNED);
        EXPECT_EQ(mLastLineCharactersCut(), c.cut) << c.width << " " << c.length;
    }
}

// A statement line longer than the input width is refused whole with an error, never cut: the
// reader goes on with the next line. A person types the line again; a script passes over the
// lines that belong to the refused command, up to the next command line.
TEST_F(ReaderTest, AStatementLineBeyondTheInputWidthIsRefusedWhole) {
    const std::string longLet = "LET K1 = " + std::string(146, ' ') + "1 + 123456789";
    mClearReportedErrorCount();
    type(longLet + "\nPRINT K1");
    read();
    EXPECT_EQ(word(), "PRIN");
    EXPECT_NE(sessionText().find("KSX > LET K1 =       "), std::string::npos);
    EXPECT_NE(sessionText().find("* ERROR * A command line is longer than 160 characters and was not read:"),
              std::string::npos);
    EXPECT_EQ(mReportedErrorCount(), 1);

    // Beyond the width of a line whose comment starts within it lies only comment.
    type("PRINT K1 # " + std::string(200, 'x'));
    read();
    EXPECT_EQ(word(), "PRIN");
    EXPECT_EQ(mReportedErrorCount(), 1);

    g_FreeReadState.lineLength = 200;
    type(longLet);
    read();
    EXPECT_EQ(word(), "LET ");
    g_FreeReadState.lineLength = 160;

    mSetTypedQuestionsAnswered(false);
    type("TALLY C1 " + std::string(160, ' ') + "C2;\n  CUMCNTS;\n  CUMPCTS.\nPRINT K1");
    read();
    mSetTypedQuestionsAnswered(true);
    EXPECT_EQ(word(), "PRIN");
    EXPECT_NE(sessionText().find("* 2 lines bypassed"), std::string::npos) << sessionText();
}

} // namespace

// A macro's prompt number is the prompt's index plus 100, however many lines the macro reads
// while its input is not the terminal.
TEST(MacroPromptTest, NumberStaysTheIndexPlusAHundred) {
    const INT4 unit = g_OutputState.iInputUnit;
    g_OutputState.iInputUnit = g_OutputState.iTerminalInputUnit + 26;
    g_FreeReadState.promptNumber = 1;
    for (int line = 0; line < 1000; ++line)
        mWriteMacroPrompt(READ_COMMAND);
    EXPECT_EQ(g_FreeReadState.promptNumber, 101);
    mWriteMacroPrompt(-1);
    EXPECT_EQ(g_FreeReadState.promptNumber, 100);
    g_OutputState.iInputUnit = unit;
}
