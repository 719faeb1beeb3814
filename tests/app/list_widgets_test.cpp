// The dual list: items keep their table order in both lists whatever moves happen, and the
// buttons and the focus follow which list has items.
#include "app/windows/list_widgets.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace host;

namespace {

enum : uint32_t { kAvailable = 100, kChosen = 101, kMove = 102, kMoveAll = 103, kBack = 104, kBackAll = 105 };

class DualListTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowModel();
        dialog = createDialog(0, "PICK", "Pick", [](const Message&) -> LRESULT { return 0; });
        for (const uint32_t id : {kAvailable, kChosen})
            setWindowStyle(addControl(dialog, ControlKind::ListBox, id, ""), LBS_EXTENDEDSEL);
        for (const uint32_t id : {kMove, kMoveAll, kBack, kBackAll})
            addControl(dialog, ControlKind::Button, id, "");
        widget.mAttach(dialog, kAvailable, kChosen, kMove, kMoveAll, kBack, kBackAll);
    }
    void TearDown() override {
        widget.mRelease();
        resetDialogs();
        resetWindowModel();
    }
    void setItems(const std::string& names, const std::string& chosen) {
        items.assign(names.size(), ListWidgetItem{});
        for (std::size_t i = 0; i < names.size(); ++i) {
            items[i].text[0] = names[i];
            items[i].chosen = chosen.find(names[i]) != std::string::npos ? 1 : 0;
        }
        ASSERT_TRUE(widget.mSetItems(static_cast<INT4>(items.size()), items.data()));
    }
    std::string shown(uint32_t id) const {
        std::string s;
        for (const std::string& item : listItems(dialog, id))
            s += item;
        return s;
    }
    void select(uint32_t id, std::initializer_list<int> indices) {
        listSelectItemRange(dialog, id, 0, listCount(dialog, id) - 1, false);
        for (const int i : indices)
            listSelectItemRange(dialog, id, i, i, true);
    }
    bool enabled(uint32_t id) const { return isWindowEnabled(childById(dialog, id)); }

    WindowId dialog = 0;
    CmDualListWidget widget;
    std::vector<ListWidgetItem> items;
};

TEST_F(DualListTest, MovesKeepTableOrder) {
    setItems("ABCDEF", "CE");
    EXPECT_EQ(shown(kAvailable), "ABDF");
    EXPECT_EQ(shown(kChosen), "CE");
    EXPECT_EQ(listSelectedItems(dialog, kAvailable), std::vector<int>{0});

    select(kAvailable, {1, 3}); // B and F, not adjacent
    widget.mMoveSelectedToChosen();
    EXPECT_EQ(shown(kAvailable), "AD");
    EXPECT_EQ(shown(kChosen), "BCEF");

    select(kChosen, {3, 0}); // F and B back, in any order
    widget.mMoveSelectedToAvailable();
    EXPECT_EQ(shown(kAvailable), "ABDF");
    EXPECT_EQ(shown(kChosen), "CE");
    std::string flags;
    for (const ListWidgetItem& item : items)
        flags += item.chosen != 0 ? '1' : '0';
    EXPECT_EQ(flags, "001010");
    EXPECT_FALSE(listSelectedItems(dialog, kChosen).empty()); // something stays selected
}

TEST_F(DualListTest, MovingAllSetsButtonsAndFocus) {
    setItems("ABC", "");
    EXPECT_TRUE(enabled(kMove));
    EXPECT_FALSE(enabled(kBack));
    EXPECT_FALSE(enabled(kBackAll));
    setFocus(childById(dialog, kMoveAll));
    widget.mMoveAllToChosen();
    EXPECT_EQ(shown(kAvailable), "");
    EXPECT_EQ(shown(kChosen), "ABC");
    EXPECT_FALSE(enabled(kMove));
    EXPECT_FALSE(enabled(kMoveAll));
    EXPECT_TRUE(enabled(kBack));
    EXPECT_EQ(focusWindow(), childById(dialog, kChosen));

    widget.mMoveAllToChosen(); // nothing left to move
    EXPECT_EQ(shown(kChosen), "ABC");
    EXPECT_FALSE(enabled(kMoveAll));

    widget.mMoveAllToAvailable();
    EXPECT_EQ(shown(kAvailable), "ABC");
    EXPECT_EQ(shown(kChosen), "");
    EXPECT_EQ(focusWindow(), childById(dialog, kAvailable));
}

TEST_F(DualListTest, AllChosenFillsOnlyTheChosenList) {
    setItems("XYZ", "XYZ");
    EXPECT_EQ(shown(kAvailable), "");
    EXPECT_EQ(shown(kChosen), "XYZ");
    EXPECT_TRUE(enabled(kBack));
    EXPECT_TRUE(enabled(kBackAll));
    EXPECT_FALSE(enabled(kMove));
    EXPECT_FALSE(enabled(kMoveAll));
}

TEST_F(DualListTest, AnUnboundWidgetDoesNothing) {
    CmDualListWidget loose;
    loose.mAttach(dialog, 900, 901, 902, 903, 904, 905); // no such lists
    ListWidgetItem item{};
    EXPECT_FALSE(loose.mSetItems(1, &item));
    loose.mMoveAllToChosen();
    EXPECT_FALSE(loose.mIsBound());
}

} // namespace
