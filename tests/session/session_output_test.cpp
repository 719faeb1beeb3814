// The pending session output: gathered in one buffer and inserted into the session window in
// blocks.
#include "app/startup/engine_reset.h"
#include "host/win/dialog.h"
#include "host/win/window.h"
#include "session/line_store.h"
#include "session/session_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class SessionOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mSessionView().mEnableCommands(1);
    }
    void TearDown() override {
        host::setDialogResponder({});
        mResetEngineState();
    }
};

TEST_F(SessionOutputTest, PendingTextIsInsertedBeforeItWouldOverflow) {
    const std::string line(4094, 'x');
    mAppendPendingOutput(line.data(), static_cast<INT4>(line.size()), 1);
    EXPECT_EQ(mPendingOutputLength(), 4095);
    mAppendPendingOutput("y", 1, 1);
    EXPECT_EQ(mPendingOutputLength(), 2);
    EXPECT_EQ(mSessionView().line(0).text, line);
}

// The error box of a dialog's failed command shows the collected text; leaving it with "Re-edit
// Last Dialog" (its default) has the next command feed reopen the last dialog, once; Cancel not.
TEST_F(SessionOutputTest, ErrorBoxOffersToReeditTheLastDialog) {
    mBeginDialogCommand();
    const char* text = "* ERROR * Not enough data in column.";
    mCollectErrorText(text, static_cast<INT4>(std::strlen(text)), 1);
    for (const int button : {host::IDOK, host::IDCANCEL}) {
        std::string shown, caption, first;
        host::setDialogResponder([&](host::WindowId box) {
            shown = host::windowTitle(host::childById(box, 101));
            caption = host::windowTitle(box);
            first = host::windowTitle(host::childById(box, host::IDOK));
            host::endDialog(box, button == host::IDOK ? 1 : 0);
        });
        mShowErrorBox();
        EXPECT_EQ(caption, "Error");
        EXPECT_EQ(first, "&Re-edit Last Dialog");
        EXPECT_NE(shown.find("Not enough data in column."), std::string::npos) << shown;
        EXPECT_EQ(mTakeReeditLastDialog(), button == host::IDOK);
        EXPECT_FALSE(mTakeReeditLastDialog());
    }
}

} // namespace
