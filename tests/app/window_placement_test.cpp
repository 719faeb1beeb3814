#include "app/windows/window_placement.h"

#include "app/windows/platform_helpers.h"
#include "shell_fixture.h"

#include "host/win/dialog.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

using WindowPlacementTest = ShellTest;

TEST_F(WindowPlacementTest, CentresOverTheMainWindowAndKeepsItWithinTheScreenExactly) {
    struct Case {
        const char* what;
        Rect main;
        int32_t width, height;
        INT4 offset;
        Rect expected;
    };
    const Case cases[] = {
        {"centred over the main window", {100, 100, 700, 500}, 200, 100, 0, {300, 250, 500, 350}},
        {"moved down by the offset", {100, 100, 700, 500}, 200, 100, 30, {300, 280, 500, 380}},
        {"a position of 0 stays", {0, 0, 200, 100}, 200, 100, 0, {0, 0, 200, 100}},
        {"a negative position becomes 0", {-300, -200, 100, 100}, 200, 100, 0, {0, 0, 200, 100}},
        {"past the right and bottom edges", {800, 600, 1200, 900}, 200, 100, 0, {824, 668, 1024, 768}},
        {"ending exactly at the edges", {824, 668, 1024, 768}, 200, 100, 0, {824, 668, 1024, 768}},
        // The caption of a window larger than the screen stays on it.
        {"larger than the screen", {100, 100, 700, 500}, 1100, 800, 0, {0, 0, 1100, 800}},
    };
    const WindowId main = mGetMainWindowHandle();
    ASSERT_NE(main, 0u);
    for (const Case& c : cases) {
        moveWindow(main, c.main);
        const WindowId dialog = createDialog(main, "TEST", "Test", {});
        moveWindow(dialog, {7, 7, 7 + c.width, 7 + c.height});
        mCenterWindow(dialog, c.offset);
        EXPECT_EQ(windowRect(dialog), c.expected) << c.what;
        destroyWindow(dialog);
    }
}

TEST_F(WindowPlacementTest, TheChildCallbacksMinimizeAndRestoreMdiChildrenOnly) {
    const WindowId client = mGetMDIClientHandle();
    WindowSpec spec;
    spec.kind = WindowKind::MdiChild;
    spec.parent = client;
    const WindowId first = createWindow(spec);
    const WindowId second = createWindow(spec);
    WindowSpec control;
    control.kind = WindowKind::Control;
    control.parent = first;
    const WindowId inside = createWindow(control);

    enumChildWindows(
        client, [](WindowId w, LPARAM v) { return mMinimizeChildProc(w, v); }, 0);
    for (WindowId w : childWindows(client)) {
        if (windowKind(w) == WindowKind::MdiChild) {
            EXPECT_EQ(showState(w), ShowState::Minimized) << w;
        }
    }
    EXPECT_EQ(showState(inside), ShowState::Normal);

    setShowState(inside, ShowState::Maximized);
    enumChildWindows(
        client, [](WindowId w, LPARAM v) { return mRestoreChildProc(w, v); }, 0);
    EXPECT_EQ(showState(first), ShowState::Normal);
    EXPECT_EQ(showState(second), ShowState::Normal);
    EXPECT_EQ(showState(inside), ShowState::Maximized); // not an MDI child: left alone
    EXPECT_EQ(mMinimizeChildProc(0, 0), 1);
    EXPECT_EQ(mRestoreChildProc(0, 0), 1);
}

} // namespace
