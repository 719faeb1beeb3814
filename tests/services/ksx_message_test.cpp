#include "app/startup/engine_reset.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/reported_errors.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(MessageTest, RepeatsMergeAndRaiseSeverity) {
    mQueueMessage(MSG_NEGATIVE_VALUE, NOTE_MSG);
    mQueueMessage(MSG_NEGATIVE_VALUE, ERROR_MSG);
    mQueueMessage(MSG_NEGATIVE_VALUE, NOTE_MSG);
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    const KsxMessageRecord& record = g_MessageCollector.queue[0];
    EXPECT_EQ(record.repeat, 3);
    EXPECT_EQ(record.severity, 4);
    EXPECT_EQ(record.text,
              "Arithmetic fault, MISSING returned 3 times.  Negative value for SQRT, RAISE, LOG.");
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_EQ(mGetSevereErrorCount(), 1);
    EXPECT_EQ(mHasQueuedMessages(), 1);
}

TEST_F(MessageTest, SeveritiesAndCounts) {
    struct Case {
        INT4 severity, stored, errors, severe;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 4, 1, 1}, {2, 2, 0, 0}, {3, 3, 1, 0}, {4, 4, 1, 1}};
    for (const Case& c : cases) {
        mResetEngineState();
        mQueueMessage(MSG_WORKSHEET_TOO_LARGE, c.severity);
        ASSERT_NE(g_MessageCollector.find(96), nullptr);
        EXPECT_EQ(g_MessageCollector.find(96)->severity, c.stored) << c.severity;
        EXPECT_EQ(mGetErrorCount(), c.errors) << c.severity;
        EXPECT_EQ(mGetSevereErrorCount(), c.severe) << c.severity;
    }
}

TEST_F(MessageTest, IdZeroQueuesNothingButCounts) {
    mQueueMessage(0, ERROR_MSG);
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_EQ(mGetSevereErrorCount(), 1);
    EXPECT_EQ(mHasQueuedMessages(), 1);
}

TEST_F(MessageTest, ClearReturnsCountsToTheBaseline) {
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mSetMessageContext(2);
    mClearMessages();
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_EQ(mGetErrorCount(), 2);
    EXPECT_EQ(mGetSevereErrorCount(), 2);
    EXPECT_EQ(mHasQueuedMessages(), 0);
    mSetMessageContext(0);
    mClearMessages();
    EXPECT_EQ(mGetErrorCount(), 0);
}

// The errors the session reported are counted for a script's exit status: every error and
// severe message or error state, queued or written at once, and the count survives the clearing
// of the collector; warnings are taken as errors, notes and plain messages are not.
TEST_F(MessageTest, ReportedErrorsAreCountedWhateverClearsTheCollector) {
    struct Case {
        const char* what;
        void (*raise)();
        bool counted;
    };
    const Case cases[] = {
        {"error queued", [] { mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG); }, true},
        {"error grade queued", [] { mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_GRADE_MSG); }, true},
        {"warning queued", [] { mQueueMessage(MSG_WORKSHEET_TOO_LARGE, WARNING_MSG); }, true},
        {"error state only", [] { mQueueMessage(0, ERROR_MSG); }, true},
        {"error written at once", [] { mWriteMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG); }, true},
        {"error written with arguments",
         [] {
             mWriteMessageArgs(g_MessageCollector, MSG_WORKSHEET_TOO_LARGE, MSG_TO_SESSION, ERROR_MSG, {});
         },
         true},
        {"error line", [] { mPutErrorLine("Subcommand in error."); }, true},
        {"note queued", [] { mQueueMessage(MSG_WORKSHEET_TOO_LARGE, NOTE_MSG); }, false},
        {"plain message", [] { mQueueMessage(MSG_WORKSHEET_TOO_LARGE, PLAIN_MSG); }, false},
        {"note written at once",
         [] { mWriteMessageArgs(g_MessageCollector, MSG_WORKSHEET_TOO_LARGE, MSG_TO_SESSION, NOTE_MSG, {}); },
         false},
    };
    for (const Case& c : cases) {
        mClearReportedErrorCount();
        c.raise();
        mClearMessages();
        mResetMessageCollector();
        EXPECT_EQ(mReportedErrorCount() > 0, c.counted) << c.what;
    }
    mClearReportedErrorCount();
    EXPECT_EQ(mReportedErrorCount(), 0);
}

TEST_F(MessageTest, PlaceholdersTakeTheArguments) {
    std::memcpy(g_StatementState.szCommandWord, "LET ", 4);
    mQueueMessageArgsUnique(g_MessageCollector, 1, 0, 3, {"Name", int64_t{3}});
    EXPECT_EQ(mFormatMessagePlaceholders("%1!s! x%2!d!%% %3 %1", {"a", int64_t{7}}), "a x7%  a");
    EXPECT_EQ(mFormatMessagePlaceholders("%5!d! times",
                                         {"LET", int64_t{0}, int64_t{65535}, int64_t{260}, int64_t{12}}),
              "12 times");
    EXPECT_EQ(mGetErrorCount(), 1);
}

TEST_F(MessageTest, InternalErrorWritesForcedLineAndQueues63) {
    mPutInternalError("MATHUTIL", "235200");
    ASSERT_EQ(mGetPendingOutput().size(), 1u);
    EXPECT_EQ(mGetPendingOutput()[0].text, "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE 235200");
    EXPECT_TRUE(mGetPendingOutput()[0].forced);
    const KsxMessageRecord* record = g_MessageCollector.find(63);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->severity, 4);
    EXPECT_EQ(record->text,
              "Error in Kestrix system.  Please send complete input and output to Kestrix Inc.");
    EXPECT_EQ(mGetSevereErrorCount(), 1);
}

std::vector<std::string> sessionLines() {
    std::vector<std::string> out;
    for (const OutputLine& line : mGetPendingOutput())
        out.push_back(line.text);
    return out;
}

TEST_F(MessageTest, RepeatedMessageIsWrittenOnceWithItsCount) {
    mQueueMessage(MSG_NEGATIVE_VALUE, NOTE_MSG);
    mQueueMessage(MSG_NEGATIVE_VALUE, NOTE_MSG);
    mQueueMessage(MSG_NEGATIVE_VALUE, ERROR_GRADE_MSG);
    mFlushMessages();
    EXPECT_EQ(sessionLines(),
              (std::vector<std::string>{
                  "", "* ERROR * Arithmetic fault, MISSING returned 3 times.  Negative value for",
                  "        * SQRT, RAISE, LOG.", ""}));
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_EQ(mHasQueuedMessages(), 0);
}

TEST_F(MessageTest, DetailLevelZeroDropsPlainAndWarningsButNotNotesOrErrors) {
    g_OutputState.iDetailLevel = 0;
    mQueueMessageArgsUnique(g_MessageCollector, 63, 0, PLAIN_MSG, {});
    mQueueMessageArgsUnique(g_MessageCollector, 96, 0, WARNING_MSG, {});
    mQueueMessageArgsUnique(g_MessageCollector, 29, 0, NOTE_MSG, {});
    mQueueMessageArgsUnique(g_MessageCollector, 26, 0, ERROR_MSG,
                            {"X", int64_t{0}, int64_t{0}, int64_t{0}, int64_t{2}});
    mFlushMessages();
    const std::vector<std::string> lines = sessionLines();
    const std::vector<std::string> expected = {
        "* NOTE * Insufficient storage space for worksheet and scratch area.  Erase",
        "       * unnecessary columns and matrices.",
        "* ERROR * Arithmetic fault, MISSING returned 2 times.  Value out of bounds."};
    EXPECT_EQ(lines, expected);
}

TEST_F(MessageTest, LongErrorWrapsAsErrorLinesWithTheContinuation) {
    g_OutputState.iDetailLevel = 0; // only forced lines reach the session
    mQueueMessage(MSG_NOT_ENOUGH_MEMORY, ERROR_MSG);
    mFlushMessages();
    const std::vector<std::string> lines = sessionLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("* ERROR * Not enough memory", 0), 0u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 75u) << i;
        if (i > 0) {
            EXPECT_EQ(lines[i].rfind("        * ", 0), 0u) << lines[i];
        }
        EXPECT_TRUE(mGetPendingOutput()[i].forced);
    }
    std::string joined;
    for (const std::string& line : lines)
        joined += line.substr(10) + " ";
    EXPECT_NE(joined.find("Clear the Clipboard (by copying one character)."), std::string::npos);
}

TEST_F(MessageTest, LineBreaksInTheTextStartContinuationLines) {
    g_OutputState.bInteractive = 0;
    mSetMessageContext(1); // no batch stop notice
    std::memcpy(g_StatementState.szCommandWord, "FOO ", 4);
    mQueueMessage(MSG_UNKNOWN_COMMAND, ERROR_MSG);
    mFlushMessages();
    EXPECT_EQ(sessionLines(),
              (std::vector<std::string>{
                  "", "* ERROR * Unknown KESTRIX command:  FOO",
                  "        * Misspelled name, or error in read or set, or data out of place.", ""}));
}

TEST_F(MessageTest, BatchSessionStopsAfterTheFirstError) {
    g_OutputState.bInteractive = 0;
    mSetSeverityLevel(4); // severe errors stay in force from command to command
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mFlushMessages();
    const std::vector<std::string> lines = sessionLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "*** Remaining commands will not be executed ********************"),
              lines.end());
    EXPECT_EQ(g_MessageCollector.baseline, 1u);
    mClearMessages();
    EXPECT_EQ(mGetErrorCount(), 1); // the next commands find the error and do nothing
}

TEST_F(MessageTest, NoteInABatchSessionDoesNotStopIt) {
    g_OutputState.bInteractive = 0;
    mQueueMessage(MSG_NO_STORAGE_SPACE, NOTE_MSG);
    mFlushMessages();
    for (const std::string& line : sessionLines())
        EXPECT_EQ(line.find("Remaining commands"), std::string::npos);
}

TEST_F(MessageTest, SevereErrorsOutliveTheCommandOnlyAtSeverityLevel4) {
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mFlushMessages();
    EXPECT_EQ(g_MessageCollector.baseline, 0u);
    mSetSeverityLevel(4);
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mFlushMessages();
    EXPECT_EQ(g_MessageCollector.baseline, 1u);
}

TEST_F(MessageTest, KeepStateFlushClearsTheCounts) {
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mFlushMessagesKeepState();
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(sessionLines().size(), 4u);
}

TEST_F(MessageTest, WriteAtOnceAndErrorHook) {
    mWriteMessage(63, 4);
    EXPECT_EQ(sessionLines(),
              (std::vector<std::string>{
                  "", "* ERROR * Error in Kestrix system.  Please send complete input and output",
                  "        * to Kestrix Inc."}));
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_GE(mCapturedSessionLink().interrupts, 1);
    EXPECT_GE(mCapturedSessionLink().activations, 1);
}

TEST_F(MessageTest, MessageBoxes) {
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDNO};
    g_MessageCollector.m_uFlags = host::MB_YESNO | host::MB_ICONQUESTION;
    EXPECT_EQ(mWriteMessageArgs(g_MessageCollector, 63, MSG_TO_BOX, 0, {}), host::IDNO);
    EXPECT_EQ(mWriteMessageArgs(g_MessageCollector, 63, MSG_TO_SYSTEM_BOX, 0, {}), host::IDOK);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].type, host::MB_YESNO | host::MB_ICONQUESTION);
    EXPECT_EQ(boxes.boxes[1].type, 0x1000u | host::MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    EXPECT_EQ(g_MessageCollector.m_uFlags, 0u);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(MessageTest, QueueOrWriteWritesTheLastQueuedInstead) {
    mQueueOrWriteMessage(g_MessageCollector, 29, 0, 4, 0, {});
    mQueueOrWriteMessage(g_MessageCollector, 96, 0, 4, 0, {});
    mQueueOrWriteMessage(g_MessageCollector, 63, 0, 4, 1, {});
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    EXPECT_EQ(g_MessageCollector.queue[0].id, 29u);
    const std::vector<std::string> lines = sessionLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "* ERROR * This command requires too large a worksheet for this version of");
}

TEST_F(MessageTest, PlaceholdersNeverReadPastTheArguments) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{"%1!s! and %2!d! and %9!s!", "a and 7 and "},
                          {"%1!s%s%s! x", "a x"},
                          {"line%nnext%0 dropped", "line\r\nnext"},
                          {"100%% %. %! %t|", "100% . ! \t|"},
                          {"%", "%"},
                          {"%q", "%q"}};
    for (const Case& c : cases)
        EXPECT_EQ(mFormatMessagePlaceholders(c.text, {"a", int64_t{7}}), c.expected) << c.text;
}

// The error, note and warning lines that name values take their texts from the string table with
// placeholders: each fills to the line the routine wrote before, its counts and names in place.
TEST_F(MessageTest, ErrorLineTextsWithValuesFillToTheirLines) {
    struct Case {
        int id;
        std::vector<zul::FormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {MSG_NOTE_N_MISSING, {int64_t{3}}, "N missing = 3"},
        {MSG_NOTE_PROJECT_SAVED_SETTING_OUT_OF_RANGE,
         {"output width", int64_t{500}, int64_t{30}, int64_t{132}, int64_t{79}},
         "The project's saved output width 500 is out of range (30 to 132): 79 is used."},
        {MSG_WARNING_ROW_COLUMN_IS_NOT_A_NUMBER,
         {int64_t{12}, int64_t{3}, "1,5x"},
         "Row 12, column 3: \"1,5x\" is not a number - set to *."},
        {MSG_NOTE_NTH_MANOVA_SUBCOMMAND_IGNORED, {int64_t{11}}, "11th manova subcommand ignored."},
        {MSG_WARNING_MAXIMUM_NUMBER_OF_TITLES_IGNORED,
         {" 3"},
         "Maximum number of titles is  3, title ignored"},
        {MSG_NOTE_NAMED_SUBCOMMAND_NOT_AVAILABLE_IGNORED,
         {"CUMP"},
         "The CUMP subcommand is not available in this version - ignored."},
        {MSG_READ_ERROR_ON_UNIT,
         {int64_t{25}, "Input/output error"},
         "Read error on unit 25: Input/output error"},
        {MSG_INVALID_LEVELS_FOR_FACTOR, {"C9", "Temp"}, "Invalid levels C9 for factor Temp."},
        {MSG_IMPROPER_USE_OF_CHARACTER, {"| or !"}, "Improper use of | or !"},
        {MSG_INPUT_LINE_EXCEEDS_THE_LIMIT_OF, {int64_t{2048}}, "Input line exceeds maximum length of 2048."},
        {MSG_BY_COLUMN_HAS_SO_MANY_GROUPS, {int64_t{31}}, "BY column has 31 groups"},
        {MSG_NOTE_LAST_LINE_WAS, {"LET C1 = 5 % 2"}, "Last line was: LET C1 = 5 % 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mFormatMessagePlaceholders(mStringText(c.id), c.args), c.expected) << c.id;
}

} // namespace
