#include "app/engine_reset.h"
#include "command/ksx_message.h"
#include "command/statement_state.h"
#include "session/output_line.h"
#include "session/yield_loop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(MessageTest, RepeatsMergeAndRaiseSeverity) {
    mQueueMessage(28, 2);
    mQueueMessage(28, 4);
    mQueueMessage(28, 2);
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    const KsxMessageRecord &record = g_MessageCollector.queue[0];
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
    for (const Case &c : cases) {
        mResetEngineState();
        mQueueMessage(96, c.severity);
        ASSERT_NE(g_MessageCollector.find(96), nullptr);
        EXPECT_EQ(g_MessageCollector.find(96)->severity, c.stored) << c.severity;
        EXPECT_EQ(mGetErrorCount(), c.errors) << c.severity;
        EXPECT_EQ(mGetSevereErrorCount(), c.severe) << c.severity;
    }
}

TEST_F(MessageTest, IdZeroQueuesNothingButCounts) {
    mQueueMessage(0, 4);
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_EQ(mGetSevereErrorCount(), 1);
    EXPECT_EQ(mHasQueuedMessages(), 1);
}

TEST_F(MessageTest, ClearReturnsCountsToTheBaseline) {
    mQueueMessage(29, 4);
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
    const KsxMessageRecord *record = g_MessageCollector.find(63);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->severity, 4);
    EXPECT_EQ(record->text,
              "Error in Kestrix system.  Please send complete input and output to Kestrix Inc.");
    EXPECT_EQ(mGetSevereErrorCount(), 1);
}

TEST_F(MessageTest, YieldLoopOutsideAPump) {
    mYieldLoop();
    EXPECT_FALSE(mInYieldLoop());
}

} // namespace
