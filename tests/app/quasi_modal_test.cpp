// The quasi-modal window disables the main window while it is up; its Cancel button (clicked,
// or Enter or Escape pressed on it) stops printing until the window is ended.
#include "app/windows/quasi_modal.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace host;

namespace {

class QuasiModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowModel();
        WindowSpec spec;
        spec.className = "Main";
        main = createWindow(spec);
        setMainWindow(main);
    }
    void TearDown() override {
        mEndAbort();
        resetWindowModel();
    }
    WindowId main = 0;
};

TEST_F(QuasiModalTest, CancelStopsPrintingUntilTheWindowEnds) {
    EXPECT_TRUE(mShouldPrintingContinue());
    const WindowId abort = mStartAbort("Printing page 1");
    ASSERT_NE(abort, 0u);
    EXPECT_EQ(mStartAbort("again"), abort); // one abort window at a time
    EXPECT_FALSE(isWindowEnabled(main));
    const WindowId button = childById(abort, 1);
    ASSERT_NE(button, 0u);
    EXPECT_EQ(focusWindow(), button);
    EXPECT_TRUE(mAbortProc());

    sendMessage(button, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(mShouldPrintingContinue());
    EXPECT_FALSE(mAbortProc());
    mEndAbort();
    EXPECT_TRUE(mShouldPrintingContinue());
    EXPECT_TRUE(isWindowEnabled(main));
    EXPECT_FALSE(isWindow(abort));
}

TEST_F(QuasiModalTest, WithoutAButtonKeysBeepAndARightClickCancels) {
    ksxtest::BoxRecorder boxes;
    const WindowId window = mStartQuasiModal("Yielding.", "KESTRIX", 0);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(childById(window, 1), 0u);
    sendMessage(window, WM_CHAR, 'x', 0);
    sendMessage(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(boxes.beeps.size(), 2u);
    EXPECT_FALSE(mIsQuasiModalCancelled(window));
    sendMessage(window, WM_RBUTTONDOWN, 0, 0);
    EXPECT_TRUE(mIsQuasiModalCancelled(window));
    mEndQuasiModal(window);
    EXPECT_TRUE(isWindowEnabled(main));
}

TEST(LineBreak, Positions) {
    struct Case {
        const char* text;
        INT4 width, at;
    };
    const Case cases[] = {{"ab cd", 3, 2}, {"abcde", 3, 3}, {"abc", 5, 5},
                          {"abc d", 3, 3}, {" bcde", 3, 3}, {"a bc def", 6, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(mFindLineBreak(c.text, static_cast<INT4>(std::strlen(c.text)), c.width), c.at) << c.text;
}

} // namespace
