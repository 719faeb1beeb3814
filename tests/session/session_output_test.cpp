// The pending session output: gathered in one buffer and inserted into the session window in
// blocks.
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "host/win/dialog.h"
#include "host/win/window.h"
#include "services/output_line.h"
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

// The lines a dialog's command writes while the session hides commands are collected up to the
// 51st, which passes the limit of 50 and ends the collecting; the later ones are not collected.
TEST_F(SessionOutputTest, ErrorTextKeepsAtMostFiftyOneLines) {
    mAttachSessionToEngine();
    mSessionView().mEnableCommands(0);
    mBeginDialogCommand();
    for (int i = 1; i <= 60; ++i) {
        mLinePutText("line " + std::to_string(i));
        mLineEnd();
    }
    const std::string& text = mGetErrorText();
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 51u);
    EXPECT_NE(text.find("line 51\r\n"), std::string::npos);
    EXPECT_EQ(text.find("line 52"), std::string::npos);
}

// A title number gives its template once (the number is negated); one with no string of its own
// leaves the engine's title text and number as they were; number 0 gives a single blank.
TEST_F(SessionOutputTest, SectionTitleTextComesFromTheTitlesString) {
    struct Case {
        INT4 id, idAfter;
        std::string textAfter;
    };
    const std::string untouched(80, 'x');
    const Case cases[] = {
        {4, -4, "One-way ANOVA: %1"},
        {999, 999, untouched},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        char text[80];
        untouched.copy(text, 80);
        INT4 id = c.id;
        mGetSectionTitleText(id, text);
        EXPECT_EQ(id, c.idAfter) << c.id;
        std::string expected = c.textAfter;
        expected.resize(80, ' ');
        EXPECT_EQ(std::string(text, 80), expected) << c.id;
    }
}

} // namespace
