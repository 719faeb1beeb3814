// Menu buttons of generated dialogs: pressing one pops up its items below it (an empty item is a
// separator), the chosen item opens the box listed for it, and the button is drawn by the dialog
// (face, label against the drop arrow, first letter underlined, raised or sunken frame).
#include "command/dialog/dialog_menu_button.h"

#include "command/dialog/dialog_source.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/table_widget.h"
#include "host/gdi/recording_surface.h"
#include "host/win/dialog.h"
#include "host/win/popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kMenuButtonSource = R"(dialog 3
box "Main" 200 100 0 3
group 0
group 2
group 1 3
box "Scatter" 100 50 4 5
group 4 5
box "Line" 100 50 6 7
group 6 7
element static 0 10 5 80 10 -1 10="Graphs of the columns"
element button 0 10 60 40 14 -1 8="OK"
element menu 0 10 20 80 14 -1 7="Graphs" 8=3 9=11 10=14 11="Scatter" 12="" 13="Line" 14=1 15=0 16=2
element button 1 60 60 40 14 -1 8="Cancel"
element static 0 10 5 60 10 -1 10="scatter"
element button 0 10 30 40 14 -1 8="OK"
element static 0 10 5 60 10 -1 10="line"
element button 0 10 30 40 14 -1 8="OK"
end
)";

class DialogMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        record = CmDialogRecord(mAssembleDialogRecord(kMenuButtonSource, 3, error));
        ASSERT_EQ(error, "");
        const std::size_t n = static_cast<std::size_t>(record.elementCount());
        mBeginDialogWindow(record, 3, std::vector<int16_t>(n, 0), std::vector<std::string>(n), false);
    }
    void TearDown() override {
        mEndDialogWindow();
        host::setDialogResponder({});
        host::setPopupMenuResponder(nullptr);
    }
    CmDialogRecord record;
};

TEST_F(DialogMenuButtonTest, ItemsPopUpBelowTheButtonAndOpenTheirBoxes) {
    std::vector<std::string> titles, buttonText;
    std::vector<host::PopupMenuRequest> shown;
    std::vector<int> pressedWhileUp;
    uint32_t choice = kMenuButtonItemCommand + 2;
    host::setPopupMenuResponder([&](const host::PopupMenuRequest& r) {
        shown.push_back(r);
        pressedWhileUp.push_back(mPressedMenuButton());
        return choice;
    });
    host::setDialogResponder([&](host::WindowId d) {
        titles.push_back(host::windowTitle(d));
        if (titles.size() == 1) {
            buttonText.push_back(host::windowTitle(host::childById(d, 2)));
            host::clickButton(d, 2); // "Line"
            choice = kMenuButtonItemCommand;
            host::clickButton(d, 2); // "Scatter"
            choice = 0;
            host::clickButton(d, 2); // dismissed
        }
        host::endDialog(d, 0);
    });
    EXPECT_EQ(mMakeDialogBox(0), kBoxConfirmed);
    EXPECT_EQ(buttonText, (std::vector<std::string>{"&G"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Main", "Line", "Scatter"}));
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(shown[0].items.size(), 3u);
    EXPECT_EQ(shown[0].items[0].text, "Scatter");
    EXPECT_TRUE(shown[0].items[1].isSeparator());
    EXPECT_EQ(shown[0].items[2].id, kMenuButtonItemCommand + 2);
    // Below the button: its left edge, its bottom.
    const host::Rect button = mElementRect(record, 2);
    EXPECT_EQ(shown[0].x, button.left);
    EXPECT_EQ(shown[0].y, button.bottom);
    EXPECT_EQ(pressedWhileUp, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(mPressedMenuButton(), -1);
}

TEST_F(DialogMenuButtonTest, FaceIsDrawnForEachState) {
    EXPECT_STREQ(mMenuButtonBitmapName(false, false), "DrpLisUp");
    EXPECT_STREQ(mMenuButtonBitmapName(true, false), "DrpLisFc");
    EXPECT_STREQ(mMenuButtonBitmapName(true, true), "DrpLisFd");
    EXPECT_STREQ(mMenuButtonBitmapName(false, true), "DrpLisFd");
    // A button of 80 by 20: the arrow's 16 pixels at the right edge, the label (8 pixels a
    // character) ending 2 pixels before it, a line under the first letter; pressed, everything
    // one pixel down and to the right inside a sunken frame.
    const struct {
        bool pressed;
        std::vector<std::string> expected;
        const char* frameTop;
    } cases[] = {
        {false,
         {"fill 0,0,80,20", "bitmap 62,2 16x16 transparent ffffff", "text 12,2 f1 'Graphs'",
          "fill 12,15,20,16"},
         "fill 1,1,79,2"},
        {true,
         {"fill 0,0,80,20", "bitmap 63,3 16x16 transparent ffffff", "text 13,3 f1 'Graphs'",
          "fill 13,16,21,17"},
         nullptr},
    };
    for (const auto& c : cases) {
        host::gdi::RecordingSurface surface;
        mPaintMenuButtonFace(surface, {0, 0, 80, 20}, "Graphs", false, c.pressed);
        const std::vector<std::string>& log = surface.log();
        ASSERT_GE(log.size(), c.expected.size() + 4) << c.pressed;
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4), c.expected) << c.pressed;
        // A raised frame has two edges (eight lines), a sunken one a single edge.
        EXPECT_EQ(log.size() - 4, c.pressed ? 4u : 8u);
        if (c.frameTop != nullptr) {
            EXPECT_NE(std::find(log.begin(), log.end(), c.frameTop), log.end());
        }
        EXPECT_EQ(surface.liveFonts(), 0);
    }
}

TEST_F(DialogMenuButtonTest, ButtonOfTheOpenBoxIsDrawnWithItsLabel) {
    std::vector<std::string> log;
    host::setDialogResponder([&](host::WindowId d) {
        host::gdi::RecordingSurface surface;
        mPaintMenuButton(host::childById(d, 2), surface);
        log = surface.log();
        // Another control draws nothing.
        host::gdi::RecordingSurface other;
        mPaintMenuButton(host::childById(d, 1), other);
        EXPECT_TRUE(other.log().empty());
        host::endDialog(d, 0);
    });
    mMakeDialogBox(0);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("'Graphs'") != std::string::npos; }),
              log.end());
}

} // namespace

// A drop-down list stands right of its label, which is as wide as its text in system characters
// and centred on the list's field; an empty label takes no room. The list's place reaches down
// over the room its items open into.
TEST(DialogPopupPlace, LabelLeftOfTheListAtTheDefinitionsCoordinates) {
    const char* const source = R"(dialog 4
box "Main" 300 100 0 2
group 0 1
group 2
element popup 0 110 37 210 12 -1 items=3 label="Scale: " 9="Frequency" 10="Percent" 11="Density" 12="" 13="" 14="" 15="" 16=""
element popup 0 200 60 150 60 -1 items=2 label="" 9="Day" 10="Month" 11="" 12="" 13="" 14=""
element button 0 10 80 40 14 -1 8="OK"
end
)";
    std::string error;
    const CmDialogRecord record(mAssembleDialogRecord(source, 4, error));
    ASSERT_EQ(error, "");
    struct Case {
        int element;
        host::Rect label, list;
    };
    // 7 pixels a system character, 16 a line; the field 20 high, 9 items at most in the drop area.
    for (const Case& c : {Case{0, {110, 39, 159, 55}, {159, 37, 320, 37 + 12 + 3 * 16 + 3}},
                          Case{1, {200, 62, 200, 78}, {200, 60, 350, 60 + 60 + 2 * 16 + 3}}}) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(mPopupLabelRect(record, c.element), c.label);
        EXPECT_EQ(mElementRect(record, c.element), c.list);
    }
}
