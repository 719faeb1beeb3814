// Help requests and the help topic of common dialogs.
#include "app/windows/context_help.h"
#include "host/help/help_service.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(ContextHelp, RequestsReachTheHelpService) {
    std::vector<host::HelpRequest> shown;
    host::setHelpViewer([&](const host::HelpRequest& r) {
        shown.push_back(r);
        return true;
    });
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mWinHelp(0, host::HELP_CONTEXT), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].command, host::HELP_CONTENTS);
    EXPECT_EQ(shown[0].file, "KSX13.HLP");
    mWinHelp(55386, host::HELP_CONTEXT, "ksx13sc.hlp");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].context, 55386u);

    // Another file that is not there: the box, and no help window; HELP_QUIT passes quietly.
    mWinHelp(1, host::HELP_CONTEXT, "/nonexistent/OTHER.HLP");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Help file not available.");
    EXPECT_EQ(boxes.boxes[0].caption, "/nonexistent/OTHER.HLP");
    mWinHelp(0, host::HELP_QUIT, "/nonexistent/OTHER.HLP");
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(shown.size(), 2u);
    host::setHelpViewer({});
}

TEST(ContextHelp, DialogTitlesChooseTheirTopic) {
    ClearDialogHelp();
    EXPECT_EQ(SetDialogHelp("Worksheet Font Selection"), 0);
    EXPECT_EQ(mGetDialogHelpContext(), 2330u);
    EXPECT_EQ(SetDialogHelp("Choose: Font Selection"), 8);
    EXPECT_EQ(mGetDialogHelpContext(), 55399u);
    EXPECT_EQ(SetDialogHelp("Something else"), -1);
    EXPECT_EQ(mGetDialogHelpContext(), 55399u); // left as it was
    EXPECT_EQ(SetDialogHelp("Print Setup"), 0);
    EXPECT_EQ(mGetDialogHelpContext(), 13955u);
    ClearDialogHelp();
    EXPECT_EQ(mGetDialogHelpContext(), 0u);
}

} // namespace
