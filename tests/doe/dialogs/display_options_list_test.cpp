#include "doe/dialogs/display_design_dialog.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

class DisplayOptionsListTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    ksxtest::BoxRecorder boxes;
    // Refuses any text naming "Temp".
    ExcludedColumnsCheck check = [](const std::string& text) {
        return text.find("Temp") == std::string::npos ? std::string() : std::string("Temp refused.");
    };
    std::vector<CmVarListItem> listed{{8, false, "Yield"}, {9, false, "Cost"}, {10, false, "My Day"}};
};

TEST_F(DisplayOptionsListTest, TheListOffersTheColumnsAndSelectWritesThem) {
    std::string excluded;
    CmDisplayDesignOptionsDlg dialog(excluded, listed, check);
    std::vector<std::string> items;
    host::setDialogResponder([&](host::WindowId d) {
        host::setFocus(host::childById(d, kDDExclude));
        items = host::listItems(d, kVarListId);
        host::setFocus(host::childById(d, kVarListId));
        host::listSelectItemRange(d, kVarListId, 0, 2, true);
        host::clickButton(d, kVarSelectId);
        host::clickButton(d, host::IDOK);
    });
    EXPECT_TRUE(dialog.mDoModal(0));
    EXPECT_EQ(items, (std::vector<std::string>{"C8     Yield", "C9     Cost", "C10    My Day"}));
    EXPECT_EQ(excluded, "Yield-'My Day'");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DisplayOptionsListTest, TheFieldIsCheckedAsItLosesTheFocusButNotOnTheWayToCancel) {
    std::string excluded = "Yield";
    CmDisplayDesignOptionsDlg dialog(excluded, listed, check);
    std::size_t boxesInFocusChange = 99, boxesAfter = 99, boxesAfterCancel = 99;
    host::setDialogResponder([&](host::WindowId d) {
        host::setFocus(host::childById(d, kDDExclude));
        host::setWindowText(host::childById(d, kDDExclude), "Temp");
        host::setFocus(host::childById(d, host::IDOK));
        boxesInFocusChange = boxes.boxes.size();
        host::dispatchPostedMessages(d);
        boxesAfter = boxes.boxes.size();
        // On the way to Cancel the field says nothing.
        host::setFocus(host::childById(d, kDDExclude));
        host::setFocus(host::childById(d, host::IDCANCEL));
        host::dispatchPostedMessages(d);
        boxesAfterCancel = boxes.boxes.size();
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(boxesInFocusChange, 0u);
    EXPECT_EQ(boxesAfter, 1u);
    EXPECT_EQ(boxesAfterCancel, 1u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Temp refused.");
    EXPECT_EQ(excluded, "Yield");
}

TEST_F(DisplayOptionsListTest, OkRefusesTheTextAtOnceAndKeepsTheOldOne) {
    std::string excluded = "Yield";
    CmDisplayDesignOptionsDlg dialog(excluded, listed, check);
    host::setDialogResponder([&](host::WindowId d) {
        host::setWindowText(host::childById(d, kDDExclude), "Temp");
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    });
    EXPECT_FALSE(dialog.mDoModal(0));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(excluded, "Yield");
}

} // namespace
