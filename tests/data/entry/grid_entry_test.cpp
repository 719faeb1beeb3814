// Values typed into cells of the data window: stored with SET's checks, refused with its reasons.
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "data/entry/grid_entry.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <cstring>

namespace {

using GridEntryTest = DataSessionTest;

TEST_F(GridEntryTest, ACellTakesOneValueAsSetReadsIt) {
    mSetConstant(5, 40);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2.5", 2.5}, {" -3 ", -3}, {"1e3", 1000}, {"*", M}, {"K5", 40}, {".1", 0.1}, {"-1e18", -1e18},
    };
    INT4 row = 0;
    std::string typed = "SET C2\n";
    for (const Case& c : cases) {
        std::string message;
        EXPECT_TRUE(mEnterGridCell(1, ++row, c.text, message)) << c.text << ": " << message;
        EXPECT_EQ(mGetNumericCell(1, row), c.value) << c.text;
        typed += std::string(c.text) + "\n";
    }
    // The same lines given to SET store the same bits.
    type(typed + "END");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    const std::vector<double> grid = numbers(1), set = numbers(2);
    ASSERT_EQ(grid.size(), set.size());
    EXPECT_EQ(std::memcmp(grid.data(), set.data(), grid.size() * sizeof(double)), 0);
}

TEST_F(GridEntryTest, WhatSetWouldRefuseOrOnlyNoteIsRefused) {
    setNumbers(1, {1, 2});
    struct Case {
        const char* text;
        const char* reason;
    };
    // Text that SET skips with a note: the note's text (the string table's, when it is loaded).
    std::string noted;
    {
        std::string message;
        EXPECT_FALSE(mEnterGridCell(1, 1, "abc", message));
        noted = message;
        EXPECT_FALSE(noted.empty());
    }
    const Case cases[] = {
        {"abc", noted.c_str()},
        {"12abc", noted.c_str()},
        {"1:3", "A cell holds one value: Too many data items."},
        {"1 2", "A cell holds one value: Too many data items."},
        {"K1001", "Invalid stored constant."},
        {"K7", "Undefined stored constant."},
        {"(1", "Unmatched parenthesis."},
        {"1:x", "Illegal thru construct."},
        // What SET would make missing at the end of its command.
        {"1e300", "Value larger than 1.0E+18 in size; type * for a missing value."},
        {"-2E18", "Value larger than 1.0E+18 in size; type * for a missing value."},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(mEnterGridCell(1, 1, c.text, message)) << c.text;
        EXPECT_EQ(message, c.reason) << c.text;
    }
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2}));
    // The scan leaves nothing queued for the next command.
    EXPECT_EQ(mHasQueuedMessages(), 0);
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(GridEntryTest, EmptyEntriesClearCellsAndRowsPastTheEndGrowTheColumn) {
    setNumbers(1, {1, 2, 3});
    std::string message;
    EXPECT_TRUE(mEnterGridCell(1, 2, "  ", message));
    EXPECT_EQ(numbers(1), (std::vector<double>{1, M, 3}));
    EXPECT_TRUE(mEnterGridCell(1, 9, "", message)); // past the end: nothing happens
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 3);
    EXPECT_TRUE(mEnterGridCell(1, 5, "8", message));
    EXPECT_EQ(numbers(1), (std::vector<double>{1, M, 3, M, 8}));
    // A text column takes the text as typed.
    mSetAlphaCell(3, 1, "x");
    EXPECT_TRUE(mEnterGridCell(3, 2, "hello there", message));
    char buffer[32];
    mGetAlphaCell(3, 2, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "hello there");
    EXPECT_TRUE(mEnterGridCell(3, 1, "", message));
    mGetAlphaCell(3, 1, 0, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // No cell to store in.
    EXPECT_FALSE(mEnterGridCell(0, 1, "1", message));
    EXPECT_FALSE(mEnterGridCell(1, 0, "1", message));
}

// An empty column takes the kind of its first entry; the entries after it are read by that kind.
TEST_F(GridEntryTest, TheFirstEntryOfAnEmptyColumnChoosesItsKind) {
    struct Case {
        INT4 column;
        const char* first;
        const char* second;
        bool secondStored;
        const char* shownFirst; // the cells as the column shows them
        const char* shownSecond;
    };
    const Case cases[] = {
        {1, "Red", "7", true, "Red", "7"},
        {2, "3/15/2024", "4/1/2024", true, "3/15/2024", "4/1/2024"},
        {3, "12:30", "08:15", true, "12:30", "8:15"},
        {4, "2/29/2024", "blue", false, "2/29/2024", ""},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_TRUE(mEnterGridCell(c.column, 1, c.first, message)) << c.first << ": " << message;
        EXPECT_EQ(mEnterGridCell(c.column, 2, c.second, message), c.secondStored) << c.second;
        mRefreshChangedColumns(false, 0);
        char cell[32] = {};
        mFormatColumnCell(c.column, 1, cell, sizeof cell);
        EXPECT_STREQ(cell, c.shownFirst) << c.first;
        mFormatColumnCell(c.column, 2, cell, sizeof cell);
        EXPECT_STREQ(cell, c.shownSecond) << c.second;
    }
    EXPECT_NE(mIsRCVarAlpha(COLUMN_VARIABLE, 1), 0);
    EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, 2), 0);
    // A column that holds numbers still refuses text.
    setNumbers(5, {1});
    std::string message;
    EXPECT_FALSE(mEnterGridCell(5, 2, "abc", message));
    EXPECT_FALSE(mEnterGridCell(5, 2, "3/15/2024", message));
    EXPECT_EQ(numbers(5), std::vector<double>{1});
}

TEST_F(GridEntryTest, TheDataWindowStoresThroughTheInstalledEntryAndMarksTheColumn) {
    mDeleteWorkBook();
    ASSERT_NE(mCreateDeditWindow(), 0u);
    CmWorksheetView* view = g_pCurrentWorksheet->mGetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->mSetCurrentCell(2, 4));
    view->mBeginCellEdit("6.25");
    EXPECT_TRUE(mDataWindowEndCellEdit());
    EXPECT_EQ(mGetNumericCell(4, 2), 6.25);
    EXPECT_EQ(mGetNumericCell(4, 1), M);
    EXPECT_TRUE(view->mIsColumnMarked(4));
    EXPECT_EQ(view->mTakeRedrawColumns(), std::vector<INT4>{4});
    EXPECT_TRUE(g_pCurrentWorksheet->mIsChanged());
    EXPECT_EQ(view->mGetCurrentRow(), 3);
}

} // namespace
