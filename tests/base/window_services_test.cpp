#include "base/window_services.h"

#include "host/app/wnd.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

class WindowServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetWnds();
        resetWindowModel();
    }
    void TearDown() override {
        app::resetWnds();
        resetWindowModel();
    }
    static WindowId window(const Rect& r, WindowId parent = 0) {
        WindowSpec spec;
        spec.parent = parent;
        spec.kind = parent != 0 ? WindowKind::Control : WindowKind::TopLevel;
        spec.rect = r;
        return createWindow(spec);
    }
};

TEST_F(WindowServicesTest, CentresOnTheOwnerAndKeepsAOnePixelMarginOnTheScreen) {
    struct Case {
        const char* what;
        Rect owner; // empty: no owner (the screen)
        int32_t width, height;
        INT2 offset;
        Rect expected;
    };
    const Case cases[] = {
        {"centred on the owner", {100, 100, 700, 500}, 200, 100, 0, {300, 250, 500, 350}},
        {"moved down by the offset", {100, 100, 700, 500}, 200, 100, 30, {300, 280, 500, 380}},
        {"an offset up past the top", {100, 100, 700, 500}, 200, 100, -500, {300, 1, 500, 101}},
        {"larger than the screen", {100, 100, 700, 500}, 1100, 800, 0, {1, 1, 1101, 801}},
        {"owner above and left of the screen", {-300, -200, 100, 100}, 200, 100, 0, {1, 1, 201, 101}},
        {"a position of 0 becomes 1", {0, 0, 200, 100}, 200, 100, 0, {1, 1, 201, 101}},
        {"past the right and bottom edges", {800, 600, 1200, 900}, 200, 100, 0, {823, 667, 1023, 767}},
        {"ending exactly at the edges passes nothing",
         {824, 668, 1024, 768},
         200,
         100,
         0,
         {824, 668, 1024, 768}},
        {"no owner: the screen", {}, 200, 100, 0, {412, 334, 612, 434}},
    };
    for (const Case& c : cases) {
        resetWindowModel();
        const bool owned = c.owner.width() > 0;
        const WindowId owner = owned ? window(c.owner) : 0;
        const WindowId dialog = createDialog(owner, "TEST", "Test", {});
        moveWindow(dialog, {5, 5, 5 + c.width, 5 + c.height});
        mWinCenterWindow(dialog, c.offset);
        EXPECT_EQ(windowRect(dialog), c.expected) << c.what;
    }
}

TEST_F(WindowServicesTest, AControlIsCentredOnItsParentAndTheScreenSizeComesFromTheModel) {
    setScreenSize(640, 480);
    const WindowId frame = window({0, 0, 640, 480});
    const WindowId control = window({0, 0, 100, 20}, frame);
    mWinCenterWindow(control, 0);
    EXPECT_EQ(windowRect(control), (Rect{270, 230, 370, 250}));
    mWinCenterWindow(0, 0); // no window: nothing happens
}

TEST_F(WindowServicesTest, AHandleIsValidOnlyWhileItsWindowExists) {
    EXPECT_FALSE(mIsWindowValid(WindowId{0}));
    EXPECT_FALSE(mIsWindowValid(WindowId{0xDDDDDDDD}));
    EXPECT_FALSE(mIsWindowValid(WindowId{0xCDCDCDCD}));
    const WindowId w = window({0, 0, 10, 10});
    EXPECT_TRUE(mIsWindowValid(w));
    destroyWindow(w);
    EXPECT_FALSE(mIsWindowValid(w));
    const WindowId next = window({0, 0, 10, 10});
    EXPECT_NE(next, w); // ids of destroyed windows are not given again
    EXPECT_FALSE(mIsWindowValid(w));
}

TEST_F(WindowServicesTest, AWindowObjectIsValidOnlyForTheWindowItWasBoundTo) {
    EXPECT_FALSE(mIsWindowValid(static_cast<const app::Wnd*>(nullptr)));
    app::Wnd* object = app::makeWnd<app::Wnd>();
    EXPECT_FALSE(mIsWindowValid(object)); // not bound yet
    ASSERT_TRUE(object->createWindowFor(WindowSpec{}));
    const WindowId id = object->window();
    EXPECT_TRUE(mIsWindowValid(object));

    // An object of its own is not the permanent object of another window's handle.
    app::Wnd* other = app::makeWnd<app::Wnd>();
    ASSERT_TRUE(other->createWindowFor(WindowSpec{}));
    destroyWindow(other->window());
    EXPECT_FALSE(mIsWindowValid(other));

    // The windows go, the object stays; a new window takes the same id: the handle is valid
    // again, the object (bound to the old window) is not.
    resetWindowModel();
    EXPECT_FALSE(mIsWindowValid(object));
    ASSERT_EQ(window({0, 0, 10, 10}), id);
    EXPECT_TRUE(mIsWindowValid(id));
    EXPECT_EQ(app::fromWindow(id), object);
    EXPECT_FALSE(mIsWindowValid(object));
}

} // namespace
