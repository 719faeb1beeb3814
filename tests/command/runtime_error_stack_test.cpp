// The run-time error stack: the last pushed code is shown first, each in its own box with its
// cause and action texts; Ctrl held drops codes; unknown codes raise an assertion.
#include "app/startup/engine_reset.h"
#include "command/runtime_error_stack.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

using namespace ksxtest;

namespace {

class RunTimeErrorTest : public ::testing::Test {
protected:
    void SetUp() override { mClearRunTimeErrors(); }
    void TearDown() override {
        mClearRunTimeErrors();
        mSetCtrlKeyQuery(nullptr);
    }
};

TEST_F(RunTimeErrorTest, CodesAreReportedLastInFirstOut) {
    BoxRecorder boxes;
    EXPECT_EQ(mPushRunTimeError(5), 1);
    EXPECT_EQ(mPushRunTimeError(22), 2);
    EXPECT_EQ(mGetRunTimeErrorCount(), 2);
    mReportRunTimeErrors();
    EXPECT_EQ(mGetRunTimeErrorCount(), 0);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(
        boxes.boxes[0].text,
        "Run-Time Error:\nToo many open files\n\nACTION:\nClose other open files and applications and retry");
    EXPECT_EQ(boxes.boxes[1].text,
              "Run-Time Error:\nAccess denied\n\nACTION:\nCreate the file if it does not exist "
              "or change the file to read/write access.");
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    EXPECT_EQ(boxes.boxes[0].type, host::MB_ICONINFORMATION);
}

TEST_F(RunTimeErrorTest, TextIdsFollowTheCodeRanges) {
    struct Case {
        INT4 code, cause, action;
    };
    const Case cases[] = {{0, 5011, 5042},  {14, 5025, 5056}, {15, 5027, 5058},
                          {24, 5036, 5067}, {25, 5031, 5062}, {28, 5035, 5066},
                          {29, 5035, 5066}, {35, 5041, 5072}, {36, 5016, 65330}};
    for (const Case& c : cases) {
        INT4 cause = 0, action = 0;
        ASSERT_TRUE(mGetRunTimeErrorTextIds(c.code, cause, action)) << c.code;
        EXPECT_EQ(cause, c.cause) << c.code;
        EXPECT_EQ(action, c.action) << c.code;
    }
    INT4 cause = 0, action = 0;
    EXPECT_FALSE(mGetRunTimeErrorTextIds(37, cause, action));
    EXPECT_FALSE(mGetRunTimeErrorTextIds(-1, cause, action));
}

TEST_F(RunTimeErrorTest, SameBoxForCodes19And25) {
    BoxRecorder boxes;
    mPushRunTimeError(19);
    mPushRunTimeError(25);
    mReportRunTimeErrors();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, boxes.boxes[1].text);
}

TEST_F(RunTimeErrorTest, CtrlHeldEmptiesTheStackSilently) {
    BoxRecorder boxes;
    mSetCtrlKeyQuery([] { return true; });
    mPushRunTimeError(2);
    mPushRunTimeError(3);
    mReportRunTimeErrors();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mGetRunTimeErrorCount(), 0);
}

TEST_F(RunTimeErrorTest, UnknownCodeIsAnAssertionAndClearDropsAll) {
    BoxRecorder boxes;
    mPushRunTimeError(0x10000 + 2); // compared as a 16-bit code: 2
    mPushRunTimeError(99);
    mReportRunTimeErrors();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[0].text.find("false"), std::string::npos); // the assertion box
    EXPECT_NE(boxes.boxes[1].text.find("File not found"), std::string::npos);
    mPushRunTimeError(1);
    mClearRunTimeErrors();
    EXPECT_EQ(mGetRunTimeErrorCount(), 0);
}

} // namespace
