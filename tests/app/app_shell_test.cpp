#include "app/session/app_shell.h"
#include "app/startup/app_object.h"
#include "app/windows/child_frame.h"
#include "app/windows/main_frame.h"
#include "app/windows/shell_links.h"
#include "host/win/accel.h"
#include "host/win/message_queue.h"
#include "services/run_state.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <vector>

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

// A child frame that takes message 0x7001 before it is dispatched and records what reaches it.
class TakingFrame : public CChildFrame {
public:
    bool PreTranslateMessage(const host::Message& m) override { return m.message == 0x7001; }
    host::LRESULT windowProc(const host::Message& m) override {
        if (m.message >= 0x7000 && m.message < 0x7100)
            dispatched.push_back(m.message);
        return CChildFrame::windowProc(m);
    }
    std::vector<uint32_t> dispatched;
};

TakingFrame* addFrame(const char* title) {
    auto* f = host::app::makeWnd<TakingFrame>();
    EXPECT_TRUE(f->createChild(mGetMainFrame()->mdiClient(), title, true));
    f->activate();
    return f;
}

// Step 9: what a window's PreTranslateMessage takes (its own or a child window's message) is not
// dispatched; anything else is.
TEST_F(InputWaitTest, MessageTakenBeforeDispatchIsNotDispatched) {
    TakingFrame* f = addFrame("Taking");
    host::WindowSpec spec;
    spec.kind = host::WindowKind::Control;
    spec.parent = f->window();
    const host::WindowId control = host::createWindow(spec);
    int reachedControl = 0;
    host::setWindowProc(control, [&](const host::Message&) -> host::LRESULT { return ++reachedControl, 0; });
    host::postMessage(f->window(), 0x7001, 0, 0);
    host::postMessage(f->window(), 0x7002, 0, 0);
    host::postMessage(control, 0x7001, 0, 0);
    host::postMessage(control, 0x7003, 0, 0);
    host::setInputSource([this] { return ++inputCalls, false; });
    mInputWaitPump();
    EXPECT_EQ(f->dispatched, (std::vector<uint32_t>{0x7002}));
    EXPECT_EQ(reachedControl, 1);
}

// The main frame's accelerators turn a key into its command before the key is dispatched.
TEST_F(InputWaitTest, MainAcceleratorBecomesItsCommand) {
    bool broke = false;
    const auto saved = mShellLinks().setUserBreak;
    mShellLinks().setUserBreak = [&] { broke = true; };
    host::setKeyDown(host::VK_CONTROL, true);
    host::postMessage(mGetMainFrame()->window(), host::WM_KEYDOWN, host::VK_CANCEL, 0);
    host::setInputSource([this] { return ++inputCalls, false; });
    mInputWaitPump();
    host::setKeyDown(host::VK_CONTROL, false);
    mShellLinks().setUserBreak = saved;
    EXPECT_TRUE(broke);
}

// The MDI keys: Ctrl+F6 moves the active child to the bottom and activates the next, with
// Shift the bottom one; Ctrl+F4 closes the active child, except the session window.
TEST_F(InputWaitTest, MdiKeysCycleAndCloseChildren) {
    const host::WindowId client = mGetMainFrame()->mdiClient();
    TakingFrame* a = addFrame("A");
    TakingFrame* b = addFrame("B"); // active, A under it
    const auto key = [&](uint16_t vk, bool shift) {
        host::setKeyDown(host::VK_CONTROL, true);
        host::setKeyDown(host::VK_SHIFT, shift);
        host::postMessage(host::activeMdiChild(client), host::WM_KEYDOWN, vk, 0);
        host::setInputSource([] { return false; });
        mInputWaitPump();
        host::setKeyDown(host::VK_CONTROL, false);
        host::setKeyDown(host::VK_SHIFT, false);
    };
    key(host::VK_F6, false);
    EXPECT_EQ(host::activeMdiChild(client), a->window());
    EXPECT_EQ(host::childWindows(client).back(), b->window());
    key(host::VK_F6, true);
    EXPECT_EQ(host::activeMdiChild(client), b->window());
    const host::WindowId bWindow = b->window();
    key(host::VK_F4, false);
    EXPECT_FALSE(host::isWindow(bWindow));
    // The session window refuses to close.
    host::sendMessage(client, host::WM_MDIACTIVATE, app->m_pSessionView->frame()->window(), 0);
    const host::WindowId session = host::activeMdiChild(client);
    key(host::VK_F4, false);
    EXPECT_TRUE(host::isWindow(session));
    EXPECT_TRUE(app->m_bSessionRunning);
}

TEST_F(InputWaitTest, BusyFlagHasNoToggle) {
    EXPECT_EQ(mBusyFlag(1), 1);
    EXPECT_EQ(mBusyFlag(3), 1);
    EXPECT_EQ(mBusyFlag(2), 1);
    EXPECT_EQ(mBusyFlag(0), 0);
    EXPECT_EQ(mBusyFlag(3), 0);
}

} // namespace
