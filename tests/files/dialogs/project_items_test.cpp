// The target column typed in the preview, checked against the columns already targeted.
#include "files/conversion/column_store.h"
#include "files/dialogs/project_items.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetColumns, LetterAndNumberUpToTheLastColumn) {
    ksxtest::BoxRecorder boxes;
    mClearColumnTables();
    struct Case {
        std::string text;
        INT2 column;
        std::string message;
    };
    const Case cases[] = {
        {"c12", 11, ""},
        {"  C7  ", 6, ""},
        {"c40001", 3999, ""}, // cut to five characters
        {"C0", -1, "\"C0\" is not a valid column."},
        {"12", -1, "\"12\" is not a valid column."},
        {"CC", -1, "\"CC\" is not a valid column."},
        {"C4001", -1, "\"C4001\" is not a valid column."},
        {"", -1, "Please specify a column."},
        {"   ", -1, "Please specify a column."},
    };
    UINT4 index = 0;
    for (const Case& c : cases) {
        boxes.boxes.clear();
        EXPECT_EQ(mParseTargetColumn(index++, c.text), c.column) << c.text;
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.boxes.empty()) << c.text;
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
            EXPECT_EQ(boxes.boxes[0].text, c.message);
            EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
        }
    }
    mClearColumnTables();
}

TEST(TargetColumns, ATargetUsedByAnotherColumnIsRefused) {
    ksxtest::BoxRecorder boxes;
    mClearColumnTables();
    EXPECT_EQ(mParseTargetColumn(0, "C5"), 4);
    EXPECT_EQ(mParseTargetColumn(0, "c5"), 4); // the same column again
    EXPECT_EQ(mParseTargetColumn(2, "c5"), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "\"c5\" is already used for Column 1.");
    mClearColumnTables();
}

} // namespace
