// Bringing a window to the top: its MDI frame becomes the active child (restored when
// minimised), only while the main window is shown.
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "worksheet/window/worksheet_windows.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using namespace host;

class BringToTopTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowModel();
        WindowSpec m;
        m.text = "KESTRIX";
        m.rect = {0, 0, 800, 600};
        main = createWindow(m);
        setMainWindow(main);
        WindowSpec c;
        c.kind = WindowKind::MdiClient;
        c.parent = main;
        client = createWindow(c);
        for (WindowId& frame : frames) {
            WindowSpec f;
            f.kind = WindowKind::MdiChild;
            f.parent = client;
            frame = createWindow(f);
        }
        WindowSpec v;
        v.kind = WindowKind::View;
        v.parent = frames[0];
        view = createWindow(v);
    }
    void TearDown() override {
        setMainWindow(0);
        resetWindowModel();
    }
    static void* handle(WindowId w) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(w)); }

    WindowId main = 0, client = 0, view = 0;
    WindowId frames[2] = {};
};

TEST_F(BringToTopTest, TheFrameOfTheGivenWindowBecomesTheActiveChild) {
    ASSERT_EQ(activeMdiChild(client), frames[1]);
    mBringAWindowToTop(handle(view));
    EXPECT_EQ(activeMdiChild(client), frames[0]);
    mBringAWindowToTop(handle(frames[1]));
    EXPECT_EQ(activeMdiChild(client), frames[1]);
    mBringAWindowToTop(nullptr); // no window: nothing
    EXPECT_EQ(activeMdiChild(client), frames[1]);
}

TEST_F(BringToTopTest, NothingHappensWhileTheMainWindowIsHidden) {
    showWindow(main, false);
    mBringAWindowToTop(handle(view));
    EXPECT_EQ(activeMdiChild(client), frames[1]);
}

} // namespace
