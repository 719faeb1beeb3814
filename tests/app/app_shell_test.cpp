#include "app/app_object.h"
#include "app/app_shell.h"
#include "app/main_frame.h"
#include "app/shell_links.h"
#include "host/win/message_queue.h"
#include "services/run_state.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

namespace {

// The input pump with the application's windows made and the session running; the message
// queue's input source is scripted by each case.
class InputWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetAppWindows();
        mResetAppShell();
        host::resetMessageQueue();
        mResetSessionView();
        CmSession& session = mSessionView();
        session.mEnableCommands(1);
        session.mEnterSubmits(1);
        session.mCommandReady(0);
        app = &mCreateApplication();
        ASSERT_TRUE(app->mCreateWindows());
        app->m_bSessionRunning = true;
    }
    void TearDown() override {
        host::resetMessageQueue();
        mResetAppWindows();
        mResetAppShell();
        mResetSessionView();
    }
    CmApplication* app = nullptr;
    int inputCalls = 0;
};

TEST_F(InputWaitTest, PendingCommandReturnsWithoutReadingInput) {
    host::setInputSource([this] { return ++inputCalls, false; });
    mBusyFlag(1);
    mInputWaitPump();
    EXPECT_EQ(inputCalls, 0);
}

TEST_F(InputWaitTest, TypedLineEndsTheWaitAfterOneLine) {
    host::setInputSource([this] {
        if (++inputCalls > 2)
            return false;
        mSessionView().mTypeLine("BASE");
        host::postMessage(0, 0, 0, 0);
        return true;
    });
    mInputWaitPump();
    EXPECT_EQ(inputCalls, 1);
    EXPECT_NE(mSessionView().mCommandReady(2), 0);
    // A ready line: the pump returns before its loop.
    mInputWaitPump();
    EXPECT_EQ(inputCalls, 1);
}

// A window command queues text and sets the flag; the pump returns after dispatching it.
TEST_F(InputWaitTest, MessageThatQueuesCommandTextEndsTheWait) {
    host::postMessage(mGetMainFrame()->window(), WM_KSX_QUEUE_STOP, 0, 0);
    mShellLinks().busyFlag = [](INT4 r) { return mBusyFlag(r); };
    host::setInputSource([this] { return ++inputCalls, false; });
    mInputWaitPump();
    EXPECT_EQ(mBusyFlag(2), 1);
    EXPECT_EQ(inputCalls, 0);
}

TEST_F(InputWaitTest, QuitEndsTheWaitWithoutDispatching) {
    host::postQuitMessage(0);
    host::postMessage(mGetMainFrame()->window(), WM_KSX_QUEUE_STOP, 0, 0);
    mShellLinks().busyFlag = [](INT4 r) { return mBusyFlag(r); };
    mInputWaitPump();
    EXPECT_EQ(mBusyFlag(2), 0);
    EXPECT_TRUE(app->m_bSessionRunning);
}

TEST_F(InputWaitTest, EndOfInputEndsTheWait) {
    host::setInputSource([this] { return ++inputCalls, false; });
    mInputWaitPump();
    EXPECT_EQ(inputCalls, 1);
    EXPECT_EQ(mSessionView().mCommandReady(2), 0);
}

TEST_F(InputWaitTest, LostMainWindowClearsSessionRunning) {
    host::destroyWindow(mGetMainFrame()->window());
    host::setInputSource([this] { return ++inputCalls, false; });
    mInputWaitPump();
    EXPECT_FALSE(app->m_bSessionRunning);
    EXPECT_EQ(inputCalls, 0);
    // Later waits end at once.
    mInputWaitPump();
    EXPECT_EQ(inputCalls, 0);
}

// A pending print kind is handed to the frame once, as message 2137 with the kind.
TEST_F(InputWaitTest, PendingPrintKindIsPostedOnce) {
    CMainFrame* frame = mGetMainFrame();
    frame->m_iPendingPrintKind = 3;
    int posted = 0;
    host::setWindowProc(frame->window(), [&](const host::Message& m) -> host::LRESULT {
        posted += m.message == 2137 && m.wParam == 3 ? 1 : 0;
        return 0;
    });
    host::setInputSource([this] {
        if (++inputCalls > 1)
            return false;
        host::postMessage(0, 0, 0, 0);
        return true;
    });
    mInputWaitPump();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(frame->m_iPendingPrintKind, 0);
}

TEST_F(InputWaitTest, BusyFlagHasNoToggle) {
    EXPECT_EQ(mBusyFlag(1), 1);
    EXPECT_EQ(mBusyFlag(3), 1);
    EXPECT_EQ(mBusyFlag(2), 1);
    EXPECT_EQ(mBusyFlag(0), 0);
    EXPECT_EQ(mBusyFlag(3), 0);
}

} // namespace
