#include "base/cursor.h"
#include "base/progress.h"
#include "host/cursor/cursor.h"
#include "host/progress/progress_control.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { host::resetCursorState(); }
    void TearDown() override { host::resetCursorState(); }
};

TEST_F(CursorTest, ScopedCursorRestoresAndReleasesCapture) {
    host::CursorHandle arrow = host::currentCursor();
    {
        CmCursor wait(ZCURSOR_WAIT, 7);
        EXPECT_EQ(host::currentCursor(), host::loadSystemCursor(host::SYSTEM_CURSOR_WAIT));
        EXPECT_EQ(host::captureWindow(), 7u);
    }
    EXPECT_EQ(host::currentCursor(), arrow);
    EXPECT_EQ(host::captureWindow(), 0u);
}

TEST_F(CursorTest, StackRestoresInTurn) {
    host::registerCursorResource(8108);
    host::registerCursorResource(8110);
    host::CursorHandle before = host::currentCursor();
    ZHANDLE stack = mCursorInit();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(mCursorPush(stack, 8108));
    host::CursorHandle first = host::currentCursor();
    EXPECT_EQ(first, host::loadCursorResource(8108));
    ASSERT_TRUE(mCursorPush(stack, 8110));
    EXPECT_TRUE(mCursorPop(stack));
    EXPECT_EQ(host::currentCursor(), first);
    EXPECT_TRUE(mCursorPop(stack));
    EXPECT_EQ(host::currentCursor(), before);
    EXPECT_FALSE(mCursorPop(stack));
    EXPECT_EQ(host::currentCursor(), before);
    EXPECT_TRUE(mCursorTerminate(stack));
}

TEST_F(CursorTest, MissingResourcesFallBackToSystemCursors) {
    ZHANDLE stack = mCursorInit();
    ASSERT_TRUE(mCursorPush(stack, 32514));
    EXPECT_EQ(host::currentCursor(), host::loadSystemCursor(host::SYSTEM_CURSOR_WAIT));
    ASSERT_TRUE(mCursorSet(stack, 9999));
    EXPECT_EQ(host::currentCursor(), host::loadSystemCursor(host::SYSTEM_CURSOR_ARROW));
    EXPECT_TRUE(mCursorPop(stack)); // the set did not touch the stack
    EXPECT_FALSE(mCursorPop(stack));
    mCursorTerminate(stack);
}

TEST(ProgressBarTest, CreateCorrectsEqualBounds) {
    ksxtest::BoxRecorder boxes;
    CmProgressBar bar;
    EXPECT_FALSE(bar.mCreate()); // no parent
    EXPECT_EQ(boxes.boxes.size(), 1u);
    bar.mSetParent(3);
    bar.mSetLeft(5);
    bar.mSetTop(6);
    bar.mSetRange(5, 5);
    ASSERT_TRUE(bar.mCreate());
    EXPECT_EQ(boxes.boxes.size(), 2u);
    auto control = host::progressControl(bar.mGetWindow());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->lower, 5);
    EXPECT_EQ(control->upper, 6);
    EXPECT_EQ(control->left, 5);
    EXPECT_EQ(control->top, 6);
    EXPECT_EQ(control->width, 140);
    EXPECT_EQ(control->height, 12);
    EXPECT_EQ(control->step, 1);
}

TEST(ProgressBarTest, StepsAndPositionsReachTheControl) {
    CmProgressBar bar(4, 10);
    ASSERT_TRUE(bar.mCreate());
    bar.mSetStepSize(3);
    bar.mStepIt();
    bar.mStepIt();
    EXPECT_EQ(host::progressControl(bar.mGetWindow())->position, 6);
    bar.mSetPos(0);
    EXPECT_EQ(host::progressControl(bar.mGetWindow())->position, 0);
    bar.mSetRange(100, 0);
    EXPECT_EQ(host::progressControl(bar.mGetWindow())->upper, 100);
}

TEST(ProgressBarTest, DestroyingACopyDestroysTheSharedControl) {
    CmProgressBar bar(4, 10);
    ASSERT_TRUE(bar.mCreate());
    uint32_t window = bar.mGetWindow();
    { CmProgressBar copy = bar; }
    EXPECT_FALSE(host::progressControl(window));
}

} // namespace
