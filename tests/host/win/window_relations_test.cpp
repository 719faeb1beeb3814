#include "host/win/dialog.h"
#include "host/win/window.h"

#include <gtest/gtest.h>

#include <vector>

using namespace host;

namespace {

class WindowRelationsTest : public ::testing::Test {
protected:
    void SetUp() override { resetWindowModel(); }
    void TearDown() override { resetWindowModel(); }
    static WindowId make(WindowId parent, WindowKind kind = WindowKind::Control) {
        WindowSpec spec;
        spec.parent = parent;
        spec.kind = parent != 0 ? kind : WindowKind::TopLevel;
        return createWindow(spec);
    }
};

TEST_F(WindowRelationsTest, ChildWindowsAreVisitedDepthFirstInZOrderUntilTheVisitorStops) {
    const WindowId top = make(0);
    const WindowId a = make(top);
    const WindowId a1 = make(a);
    const WindowId b = make(top); // on top of a
    std::vector<WindowId> seen;
    enumChildWindows(
        top,
        [&](WindowId w, LPARAM value) {
            EXPECT_EQ(value, 42);
            seen.push_back(w);
            return 1;
        },
        42);
    EXPECT_EQ(seen, (std::vector<WindowId>{b, a, a1}));
    seen.clear();
    enumChildWindows(
        top,
        [&](WindowId w, LPARAM) {
            seen.push_back(w);
            return w == a ? 0 : 1;
        },
        0);
    EXPECT_EQ(seen, (std::vector<WindowId>{b, a}));
    // A visitor that destroys a window does not see its children.
    seen.clear();
    enumChildWindows(
        top,
        [&](WindowId w, LPARAM) {
            seen.push_back(w);
            if (w == b)
                destroyWindow(a);
            return 1;
        },
        0);
    EXPECT_EQ(seen, (std::vector<WindowId>{b}));
}

TEST_F(WindowRelationsTest, OwnersFontsAndScreen) {
    const WindowId main = make(0);
    const WindowId dialog = createDialog(main, "T", "T", {});
    const WindowId control = addControl(dialog, ControlKind::Edit, 7, "");
    EXPECT_EQ(ownerWindow(dialog), main);
    EXPECT_EQ(ownerWindow(control), dialog); // the parent owns a child
    destroyWindow(main);
    EXPECT_EQ(ownerWindow(dialog), 0u); // a destroyed owner is no owner
    EXPECT_EQ(ownerWindow(0), 0u);

    EXPECT_EQ(windowFont(control), 0u);
    setWindowFont(control, 0x105);
    EXPECT_EQ(windowFont(control), 0x105u);

    EXPECT_EQ(screenRect(), (Rect{0, 0, 1024, 768}));
    setScreenSize(1920, 1080);
    setScreenSize(0, 5); // refused
    EXPECT_EQ(screenRect(), (Rect{0, 0, 1920, 1080}));
}

TEST_F(WindowRelationsTest, GenerationsAreNotGivenAgainAfterAReset) {
    const WindowId w = make(0);
    const uint64_t first = windowGeneration(w);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(windowGeneration(0), 0u);
    resetWindowModel();
    EXPECT_EQ(windowGeneration(w), 0u);
    ASSERT_EQ(make(0), w); // the same id again
    EXPECT_GT(windowGeneration(w), first);
}

} // namespace
