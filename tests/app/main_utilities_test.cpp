// Message texts with inserts, grouped strings, text handles, constants and the key sort.
#include "app/session/main_utilities.h"
#include "app/startup/engine_reset.h"
#include "base/memory.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class MainUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(MainUtilitiesTest, MessageTextsTakeTheirInserts) {
    struct Case {
        const char* inserts[4];
        const char* expected;
    };
    // String 4097 (group 16, number 1) is "\"^0\" is not a valid ^1."
    const std::string longInsert(100, 'z');
    const Case cases[] = {
        {{"x1", "name", nullptr, nullptr}, "\"x1\" is not a valid name."},
        {{nullptr, nullptr, nullptr, nullptr}, "\"\" is not a valid ."},
        {{longInsert.c_str(), "n", nullptr, nullptr}, nullptr},
    };
    for (const Case& c : cases) {
        mSetMessageInserts(c.inserts[0], c.inserts[1], c.inserts[2], c.inserts[3]);
        CmString text;
        ASSERT_TRUE(mGetMessageText(text, 16, 1, false));
        if (c.expected != nullptr)
            EXPECT_EQ(text.str(), c.expected);
        else
            EXPECT_EQ(text.str(), "\"" + std::string(79, 'z') + "\" is not a valid n.");
    }
    CmString none;
    EXPECT_FALSE(mGetMessageText(none, 16, 255, false));

    ksxtest::BoxRecorder boxes;
    mSetMessageInserts("a", "b");
    CmString unused;
    ASSERT_TRUE(mGetMessageText(unused, 16, 1, true));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "\"a\" is not a valid b.");
    EXPECT_TRUE(unused.IsEmpty());
}

TEST_F(MainUtilitiesTest, GroupStrings) {
    char buffer[256];
    ASSERT_TRUE(mGetGroupString(buffer, 16, 12)); // string 4108
    EXPECT_EQ(std::string(buffer).substr(0, 25), "There is not enough space");
    // The group is taken to 24 bits: group 2^24 + 16 names the same string.
    ASSERT_TRUE(mGetGroupString(buffer, (1 << 24) + 16, 12));
    EXPECT_EQ(std::string(buffer).substr(0, 9), "There is ");
    EXPECT_FALSE(mGetGroupString(buffer, 16, 255));
    EXPECT_STREQ(buffer, "");
}

TEST_F(MainUtilitiesTest, TextHandlesGrowAndDropTrailingBlanks) {
    ZHANDLE handle = nullptr;
    mAllocTextHandleE(handle, 4);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(mAppendTextHandleE(handle, "ab  ", 4), 2);
    EXPECT_EQ(mAppendTextHandleE(handle, "cdefgh    ", 10), 8); // past the first size
    EXPECT_EQ(mAppendTextHandleE(handle, "    ", 4), 8);
    EXPECT_STREQ(static_cast<const char*>(mLock(handle)), "abcdefgh");
    mUnlock(handle);
    mFreeTextHandleE(handle);
    EXPECT_EQ(handle, nullptr);
    ksxtest::BoxRecorder boxes; // misuse is asserted, nothing else happens
    EXPECT_EQ(mAppendTextHandleE(handle, "x", 1), -1);
    mFreeTextHandleE(handle);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(MainUtilitiesTest, ConstantsAndIntegers) {
    EXPECT_DOUBLE_EQ(mGetPiC(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(mGetEC(), 2.718281828459045);
    EXPECT_EQ(mGetExpLimitC(), 86.0);
    EXPECT_EQ(mGetCellLimitC(), 2147000000.0);
    char buffer[12];
    EXPECT_EQ(mFormatInteger(-2147483647 - 1, buffer), 11);
    EXPECT_STREQ(buffer, "-2147483648");
    EXPECT_EQ(mFormatInteger(0, buffer), 1);
}

TEST_F(MainUtilitiesTest, KeySortIsStable) {
    const UINT4 keys[] = {5, 3, 5, 0, 3};
    std::vector<INT4> index{1, 2, 3};
    mSortIndicesByKeyC(keys, 0, index.data(), 3);
    EXPECT_EQ(index, (std::vector<INT4>{2, 1, 3}));
    index = {5, 4, 3, 2, 1};
    mSortIndicesByKeyC(keys, 0, index.data(), 5);
    EXPECT_EQ(index, (std::vector<INT4>{4, 5, 2, 3, 1}));
}

TEST_F(MainUtilitiesTest, QueuedMessagesCount) {
    mQueueMessageC(24, ERROR_MSG);
    EXPECT_EQ(mGetErrorCount(), 1);
}

} // namespace
