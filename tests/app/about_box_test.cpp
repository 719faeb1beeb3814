// The About box shows the release and ends at the first key, character or click; the splash goes
// after 3.5 seconds or at the first input, unless a message box is up.
#include "app/windows/about_box.h"
#include "base/assert.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

TEST(AboutBox, ShowsTheReleaseAndEndsAtAKey) {
    resetWindowModel();
    std::string release, caption;
    bool systemInfoShown = true;
    setDialogResponder([&](WindowId dlg) {
        release = windowTitle(childById(dlg, 14030));
        caption = windowTitle(dlg);
        systemInfoShown = isWindowShown(childById(dlg, 14028));
        sendMessage(dlg, WM_CHAR, 'x', 0);
    });
    mRunAboutBox(0);
    setDialogResponder({});
    EXPECT_EQ(release, mReleaseText());
    EXPECT_EQ(release.rfind("KESTRIX Release ", 0), 0u);
    EXPECT_EQ(caption, "About KESTRIX");
    EXPECT_FALSE(systemInfoShown);
    resetDialogs();
    resetWindowModel();
}

TEST(Splash, ClosesAtItsTimeOrAtInput) {
    resetWindowModel();
    WindowId splash = mShowSplash();
    ASSERT_NE(splash, 0u);
    EXPECT_TRUE(mDoesAboutBoxExist());
    advanceClock(3499);
    Message m;
    while (peekMessage(m, true))
        dispatchMessage(m);
    EXPECT_TRUE(mDoesAboutBoxExist());
    advanceClock(1);
    while (peekMessage(m, true))
        dispatchMessage(m);
    EXPECT_FALSE(mDoesAboutBoxExist());
    EXPECT_FALSE(isWindow(splash));

    splash = mShowSplash();
    sendMessage(splash, WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(mDoesAboutBoxExist());
    resetWindowModel();
}

} // namespace
