// The data window's state without the window system: current cell and selection, scrolling,
// column order, cell editing through the entry hook, drawing requests and the page of cell texts.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "session/line_store.h"
#include "worksheet/access.h"
#include "worksheet/data_window_access.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable.h"
#include "worksheet/window/column_changes.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the entry hook was asked to store; values "bad" are refused.
struct Entry {
    INT4 column, row;
    std::string text;
};
std::vector<Entry> g_entries;
std::vector<std::string> g_refusals;

bool recordEntry(INT4 column, INT4 row, const std::string& text, std::string& message) {
    if (text == "bad") {
        message = "refused";
        return false;
    }
    g_entries.push_back({column, row, text});
    return true;
}

class WorksheetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        view = g_pCurrentWorksheet->mGetView();
        ASSERT_NE(view, nullptr);
        g_entries.clear();
        g_refusals.clear();
        mSetGridEntryHook(&recordEntry);
        mSetGridRefusalHook([](const std::string& message) { g_refusals.push_back(message); });
    }
    void TearDown() override { mResetEngineState(); }

    CmWorksheetView* view = nullptr;
};

TEST_F(WorksheetViewTest, TheCurrentCellIsKeptInTheWorksheetsSettingsAndInView) {
    EXPECT_EQ(view->mGetWorksheet(), g_pCurrentWorksheet);
    view->mSetVisibleRange(1, 1, 10, 4);
    ASSERT_TRUE(view->mSetCurrentCell(25, 6));
    EXPECT_EQ(g_pCurrentWorksheet->mGetWindowSettings().i4CurrentRow, 25);
    EXPECT_EQ(g_pCurrentWorksheet->mGetWindowSettings().i4CurrentColumn, 6);
    // Scrolled just far enough to show it.
    EXPECT_EQ(view->mGetFirstRow(), 16);
    EXPECT_EQ(view->mGetFirstColumn(), 3);
    INT4 row = 0, column = 0;
    mGetDataWindowCurrentCell(row, column);
    EXPECT_EQ(row, 25);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(mGetDataWindowRowExtent(), 25);
    // Back up: the first visible row follows; below 1 and past 4000 are held at the edges.
    ASSERT_TRUE(view->mSetCurrentCell(-3, 5000));
    EXPECT_EQ(view->mGetCurrentRow(), 1);
    EXPECT_EQ(view->mGetCurrentColumn(), 4000);
    EXPECT_EQ(view->mGetFirstRow(), 1);
}

TEST_F(WorksheetViewTest, SelectionsAndTheBlockOfWholeColumns) {
    ASSERT_TRUE(view->mSetCurrentCell(2, 3));
    ASSERT_TRUE(view->mSetCurrentCell(5, 1, true));
    CmCellBlock block;
    EXPECT_EQ(mGetDataWindowSelectionInfo(block), 1);
    EXPECT_EQ(block, (CmCellBlock{1, 2, 3, 5}));
    EXPECT_EQ(mGetDataWindowSelectionInfo2(block), 1);
    // A plain move selects the one cell.
    ASSERT_TRUE(view->mSetCurrentCell(4, 2));
    EXPECT_EQ(view->mGetSelection(), (CmCellBlock{2, 4, 2, 4}));
    // Whole columns: a print or exchange action covers them down to the longest one.
    for (INT4 r = 1; r <= 30; ++r)
        mSetNumericCell(2, r, r);
    mSetNumericCell(3, 40, 1);
    view->mSetVisibleRange(1, 1, 20, 5);
    ASSERT_TRUE(view->mSetCurrentCell(1, 2));
    ASSERT_TRUE(view->mSetCurrentCell(20, 3, true));
    ASSERT_TRUE(mGetDataWindowBlock(block));
    EXPECT_EQ(block, (CmCellBlock{2, 1, 3, 40}));
    // GoToCell scrolls to a column and selects all of it.
    view->mGoToCell(2);
    EXPECT_EQ(view->mGetFirstColumn(), 2);
    EXPECT_EQ(view->mGetSelection(), (CmCellBlock{2, 1, 2, 30}));
}

TEST_F(WorksheetViewTest, EditsGoThroughTheEntryHookAndMoveByTheEntryDirection) {
    ASSERT_TRUE(view->mSetCurrentCell(3, 2));
    view->mBeginCellEdit("4.5");
    EXPECT_TRUE(mIsDataWindowEditorActive());
    EXPECT_EQ(mIsDataWindowMode4(), 1);
    EXPECT_TRUE(mDataWindowEndCellEdit());
    ASSERT_EQ(g_entries.size(), 1u);
    EXPECT_EQ(g_entries[0].column, 2);
    EXPECT_EQ(g_entries[0].row, 3);
    EXPECT_EQ(g_entries[0].text, "4.5");
    EXPECT_FALSE(mIsDataWindowEditorActive());
    EXPECT_EQ(view->mGetCurrentRow(), 4); // down
    // To the right when the worksheet enters across.
    g_pCurrentWorksheet->mGetWindowSettings().bEntryDown = false;
    view->mBeginCellEdit("1");
    EXPECT_TRUE(view->mEndCellEdit());
    EXPECT_EQ(view->mGetCurrentRow(), 4);
    EXPECT_EQ(view->mGetCurrentColumn(), 3);
    // A refused value keeps the editor open and the cell current; the user is told why, and
    // moving away is refused too until the value is mended or dropped.
    view->mBeginCellEdit("bad");
    EXPECT_FALSE(view->mEndCellEdit());
    EXPECT_EQ(g_refusals, std::vector<std::string>{"refused"});
    EXPECT_TRUE(view->mIsCellEditActive());
    EXPECT_FALSE(view->mSetCurrentCell(1, 1));
    EXPECT_EQ(view->mGetCurrentColumn(), 3);
    view->mCancelCellEdit();
    EXPECT_TRUE(view->mSetCurrentCell(1, 1));
    // Without an entry hook nothing can be stored.
    mSetGridEntryHook(nullptr);
    view->mBeginCellEdit("2");
    EXPECT_FALSE(view->mEndCellEdit());
    view->mCancelCellEdit();
    // No edit pending: ending one succeeds and stores nothing.
    EXPECT_TRUE(mDataWindowEndCellEdit());
    EXPECT_EQ(g_entries.size(), 2u);
}

TEST_F(WorksheetViewTest, DrawingRequestsRaiseTheGenerationUnlessSuspended) {
    const UINT4 before = view->mGetGeneration();
    mRedrawDataWindowColumn(4, 1, 0, false, false);
    mRedrawDataColumn(2);
    mNotifyColumnChanged(7);
    EXPECT_GT(view->mGetGeneration(), before);
    EXPECT_EQ(view->mTakeRedrawColumns(), (std::vector<INT4>{2, 4, 7}));
    EXPECT_TRUE(view->mTakeRedrawColumns().empty());
    // The changed column is marked for the exchange server.
    EXPECT_TRUE(view->mIsColumnMarked(7));
    EXPECT_FALSE(view->mIsColumnMarked(4));
    mMarkDataWindowColumn(4);
    EXPECT_TRUE(view->mIsColumnMarked(4));
    // Nested suspension: drawn again once, when the last one ends.
    mSuspendGridRedraw(view, true);
    view->mSuspendRedraw(1);
    EXPECT_TRUE(view->mIsRedrawSuspended());
    view->mSuspendRedraw(0);
    const UINT4 during = view->mGetGeneration();
    EXPECT_TRUE(view->mIsRedrawSuspended());
    mSuspendGridRedraw(view, false);
    EXPECT_FALSE(view->mIsRedrawSuspended());
    EXPECT_GT(view->mGetGeneration(), during);
}

TEST_F(WorksheetViewTest, ChangeNoticesAskTheWindowToDrawAgain) {
    view->mTakeRedrawColumns();
    const UINT4 before = view->mGetGeneration();
    mSetNumericCell(5, 3, 1.0);
    mSetNumericCell(2, 1, 1.0);
    mSetNumericCell(5, 4, 1.0);
    EXPECT_EQ(view->mTakeRedrawColumns(), (std::vector<INT4>{2, 5}));
    EXPECT_GT(view->mGetGeneration(), before);
    // A worksheet without a window is not drawn.
    mAddWorksheet(77);
    view->mTakeRedrawColumns();
    const UINT4 drawn = view->mGetGeneration();
    mSetNumericCell(1, 1, 1.0);
    EXPECT_TRUE(view->mTakeRedrawColumns().empty());
    EXPECT_EQ(view->mGetGeneration(), drawn);
}

TEST_F(WorksheetViewTest, ColumnsCanBeShownInAnotherOrder) {
    struct Case {
        INT4 first, last, before;
        std::vector<INT4> shown; // columns at display positions 1..6
    };
    const Case cases[] = {
        {3, 4, 1, {3, 4, 1, 2, 5, 6}},
        {1, 1, 4, {2, 3, 1, 4, 5, 6}},
        {2, 3, 2, {1, 2, 3, 4, 5, 6}}, // before one of the moved columns: nothing moves
        {5, 5, 4001, {1, 2, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        view->mResetLayout();
        ASSERT_TRUE(mMoveDataWindowColumns(c.first, c.last, c.before));
        std::vector<INT4> shown;
        for (INT4 p = 1; p <= 6; ++p)
            shown.push_back(view->mColumnAtPosition(p));
        EXPECT_EQ(shown, c.shown) << c.first << "-" << c.last << " before " << c.before;
        for (INT4 p = 1; p <= 6; ++p)
            EXPECT_EQ(view->mPositionOfColumn(view->mColumnAtPosition(p)), p);
    }
    EXPECT_FALSE(mMoveDataWindowColumns(0, 2, 1));
    EXPECT_FALSE(mMoveDataWindowColumns(3, 2, 1));
    // Stepping through the columns follows the order shown.
    view->mResetLayout();
    EXPECT_FALSE(view->mHasColumnOrder());
    EXPECT_EQ(mGetColumnAtOffset(2, 3), 5);
    ASSERT_TRUE(mMoveDataWindowColumns(4, 4, 1));
    EXPECT_TRUE(view->mHasColumnOrder());
    EXPECT_EQ(mGetNextColumn(4), 1);
    EXPECT_EQ(mGetColumnAtOffset(1, 2), 3);
    EXPECT_EQ(mGetColumnAtOffset(1, -5), 0);
    EXPECT_EQ(mGetColumnAtOffset(4000, 1), 0);
    // Moving them back restores the plain order.
    ASSERT_TRUE(mMoveDataWindowColumns(4, 4, 5));
    EXPECT_FALSE(view->mHasColumnOrder());
}

TEST_F(WorksheetViewTest, APageHoldsOnlyTheCellsInViewAsTheWorksheetShowsThem) {
    for (INT4 r = 1; r <= 5; ++r)
        mSetNumericCell(1, r, r * 1.5);
    mSetNumericCell(1, 3, kMissingValue);
    mSetAlphaCell(3, 2, "abc");
    ASSERT_TRUE(mMoveDataWindowColumns(3, 3, 2)); // shown: C1 C3 C2 ...
    const CmWorksheet& worksheet = *g_pCurrentWorksheet;
    const std::vector<std::string> page = mGetGridPage(worksheet, *view, 2, 3, 1, 3);
    const std::vector<std::string> expected = {
        worksheet.mFindVariable(1, COLUMN_VARIABLE)->mFormatValue(3.0), "abc", "", "*", "", "",
        worksheet.mFindVariable(1, COLUMN_VARIABLE)->mFormatValue(6.0), "",    "",
    };
    EXPECT_EQ(page, expected);
    // The same texts as the worksheet's display text of a cell.
    std::string text;
    INT4 length = 0;
    mGetCellDisplayText(1, 4, 0, text, length, false);
    EXPECT_EQ(text, page[6]);
    // Out of range rows and positions give empty texts.
    EXPECT_EQ(mGetGridPage(worksheet, *view, 0, 1, 4001, 1), (std::vector<std::string>{""}));
    const CmGridExtent extent = mGetGridExtent(worksheet);
    EXPECT_EQ(extent.lastColumn, 3);
    EXPECT_EQ(extent.rows, 5);
    const CmGridColumn header = mGetGridColumn(worksheet, *view, 3);
    EXPECT_EQ(header.label, "C3");
    EXPECT_TRUE(header.text);
    INT4 last = 0, first = 0, rows = 0, columns = 0;
    mGetWorksheetExtent(last, first, rows, columns);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 2);
}

TEST_F(WorksheetViewTest, TheRightmostColumnInUseIsFoundInTheOrderShown) {
    const CmWorksheet& worksheet = *g_pCurrentWorksheet;
    const auto lastPosition = [&] {
        return mGetLastPositionInUse(worksheet, *view, mGetGridExtent(worksheet).lastColumn);
    };
    EXPECT_EQ(lastPosition(), 0); // nothing in use
    mSetNumericCell(1, 2, 1.0);
    mSetAlphaCell(3, 1, "abc");
    struct Case {
        INT4 first, last, before; // the columns moved (none when first is 0)
        INT4 position;            // the rightmost position in use afterwards
    };
    const Case cases[] = {
        {0, 0, 0, 3},       {3, 3, 1, 2}, // shown: C3 C1 C2 ...
        {1, 1, 5, 4},                     // shown: C2 C3 C4 C1 ...
        {1, 3, 4001, 4000},               // to the end
        {5, 9, 1, 8},                     // five empty columns in front
    };
    for (const Case& c : cases) {
        view->mResetLayout();
        if (c.first != 0) {
            ASSERT_TRUE(mMoveDataWindowColumns(c.first, c.last, c.before));
        }
        EXPECT_EQ(lastPosition(), c.position) << c.first << "-" << c.last << " before " << c.before;
    }
    // A named column is in use though it holds no values.
    view->mResetLayout();
    mSetVarNameText(COLUMN_VARIABLE, 7, "Dose", 4);
    EXPECT_EQ(lastPosition(), 7);
}

TEST_F(WorksheetViewTest, ATypedNumberOrDateWidensItsColumnToWhatItsFormatNeeds) {
    CmWorksheet& worksheet = *g_pCurrentWorksheet;
    const double standard = view->mGetColumnWidth(1);
    mSetNumericCell(1, 1, 1.5e15); // the exponential form: "9.99999E+99" wide
    mSetAlphaCell(2, 1, "a text much longer than the column");
    mSetNumericCell(3, 1, 2.5);
    for (INT4 c = 1; c <= 3; ++c) { // the formats follow the values, as after an entry
        worksheet.mFindVariable(c, COLUMN_VARIABLE)->mRefreshData();
        worksheet.mFindVariable(c, COLUMN_VARIABLE)->mDeriveAutoFormat();
    }
    EXPECT_TRUE(mWidenColumnForEntry(worksheet, *view, 1));
    EXPECT_GE(view->mGetColumnWidth(1), 11.0);
    EXPECT_FALSE(mWidenColumnForEntry(worksheet, *view, 1)); // wide enough now
    EXPECT_FALSE(mWidenColumnForEntry(worksheet, *view, 2)); // a text runs to the cell's edge
    EXPECT_EQ(view->mGetColumnWidth(2), standard);
    EXPECT_FALSE(mWidenColumnForEntry(worksheet, *view, 3)); // fits
    // A column the user made wider is never narrowed.
    view->mSetColumnWidth(1, 30.0);
    EXPECT_FALSE(mWidenColumnForEntry(worksheet, *view, 1));
    EXPECT_EQ(view->mGetColumnWidth(1), 30.0);
    EXPECT_FALSE(mWidenColumnForEntry(worksheet, *view, 9)); // no column
}

TEST_F(WorksheetViewTest, WithoutAWindowTheAccessFunctionsDoNothing) {
    mResetEngineState();
    mAddWorksheet(5); // a worksheet without a data window
    EXPECT_EQ(mGetDataWindowGrid(), nullptr);
    EXPECT_EQ(mGetDataWindowCurrentRow(), 0);
    EXPECT_FALSE(mIsDataWindowEditorActive());
    EXPECT_TRUE(mDataWindowEndCellEdit());
    CmCellBlock block;
    EXPECT_EQ(mGetDataWindowSelectionInfo(block), 0);
    EXPECT_FALSE(mGetDataWindowBlock(block));
    EXPECT_FALSE(mMoveDataWindowColumns(1, 1, 2));
    mRedrawDataWindow();
    mNotifyColumnChanged(1);
}

} // namespace

TEST_F(WorksheetViewTest, EnterInTheSessionEndsTheCellEditFirst) {
    ASSERT_TRUE(view->mSetCurrentCell(1, 1));
    // A refused value: Enter in the session is ignored and the editor stays open.
    view->mBeginCellEdit("bad");
    mSessionView().mOnChar(13, false);
    EXPECT_EQ(g_refusals, std::vector<std::string>{"refused"});
    EXPECT_TRUE(view->mIsCellEditActive());
    view->mCancelCellEdit();
    // A good value is stored before the session takes the Enter.
    view->mBeginCellEdit("7");
    mSessionView().mOnChar(13, false);
    ASSERT_EQ(g_entries.size(), 1u);
    EXPECT_EQ(g_entries[0].text, "7");
    EXPECT_FALSE(view->mIsCellEditActive());
}
