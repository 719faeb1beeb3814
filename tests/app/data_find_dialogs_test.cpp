// Find and Replace over the data window's cells: the search itself (a table of cases: found and
// not found, wrapping round, match case, whole cells, numeric and text columns), the texts a
// replacement gives, and the Find and Replace dialogs driven through their controls with the
// real checks of typed values (a replacement a numeric column refuses, Replace All's count),
// Find Next from the menu, and the session window brought forward by the engine.
#include "app/startup/engine_reset.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/window_frames.h"
#include "base/missing_value.h"
#include "command/command_feed.h"
#include "files/dialogs/data_find_dialogs.h"
#include "files/dialogs/file_menu.h"
#include "host/win/dialog.h"
#include "services/engine_support.h"
#include "shell_fixture.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_find.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

using namespace host;

namespace {

class DataFindTest : public ShellTest {
protected:
    void SetUp() override {
        mResetEngineState();
        ShellTest::SetUp();
        if (mGetCurrentWorksheetWnd() == nullptr) {
            ASSERT_NE(mCreateDeditWindow(), 0u);
        }
        view = mGetCurrentWorksheetWnd();
        ASSERT_NE(view, nullptr);
        // C1 numbers, C2 texts, C3 numbers.
        const double numbers[] = {15, 2, 115, kMissingValue};
        for (INT4 r = 0; r < 4; ++r)
            mSetNumericCell(1, r + 1, numbers[r]);
        const char* texts[] = {"apple", "Banana", "pineapple", "APPLE"};
        for (INT4 r = 0; r < 4; ++r)
            ASSERT_TRUE(mSetAlphaCell(2, r + 1, texts[r]));
        mSetNumericCell(3, 1, 3);
        mSetNumericCell(3, 2, 4);
        // The automatic formats follow the values, as before the windows show them.
        mRefreshChangedColumns(false, 0);
        showWindow(app->m_pWorksheetView->frame()->window(), true);
        activate(app->m_pWorksheetView);
        ASSERT_TRUE(mIsWorksheetActive());
    }
    void TearDown() override {
        ShellTest::TearDown();
        mResetEngineState();
    }
    static std::string cell(INT4 column, INT4 row) {
        std::string text;
        mFormatGridCell(*mGetCurrentWorksheet(), column, row, text);
        return text;
    }
    void setEdit(WindowId dialog, UINT4 id, const std::string& text) {
        setWindowText(childById(dialog, id), text);
        sendMessage(dialog, WM_COMMAND, id | (0x0300u << 16), 0);
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes)
            out.push_back(b.text);
        return out;
    }
    std::pair<INT4, INT4> current() const { return {view->mGetCurrentRow(), view->mGetCurrentColumn()}; }

    CmWorksheetView* view = nullptr;
};

TEST_F(DataFindTest, SearchesDownEachColumnFromTheStartCellAndWrapsRound) {
    struct Case {
        const char* text;
        bool matchCase, wholeCell;
        INT4 row, column;
        bool includeStart;
        bool found, wrapped;
        INT4 foundRow, foundColumn;
    };
    const Case cases[] = {
        {"15", false, false, 1, 1, true, true, false, 1, 1},     // the start cell itself
        {"15", false, false, 1, 1, false, true, false, 3, 1},    // "115" further down
        {"15", false, true, 1, 1, false, true, true, 1, 1},      // whole cell: round to itself
        {"apple", false, false, 1, 1, true, true, false, 1, 2},  // on into the text column
        {"apple", false, false, 1, 2, false, true, false, 3, 2}, // "pineapple"
        {"APPLE", true, false, 1, 1, true, true, false, 4, 2},   // match case
        {"apple", false, true, 1, 2, false, true, false, 4, 2},  // whole cell, any case
        {"*", false, true, 1, 1, true, true, false, 4, 1},       // a missing value shows "*"
        {"3", false, false, 1, 1, true, true, false, 1, 3},      // a number in the third column
        {"Banana", false, false, 3, 2, false, true, true, 2, 2}, // above the start, after wrapping
        {"2", false, true, 1, 3, true, true, true, 2, 1},        // past the last column to the first
        {"zzz", false, false, 1, 1, true, false, false, 0, 0},   // nowhere
        {"", false, false, 1, 1, true, false, false, 0, 0},      // nothing to look for
        {"apple", false, false, 1, 9, true, true, true, 1, 2},   // from an empty column
    };
    for (const Case& c : cases) {
        CmFindReplaceSettings s;
        s.sFindText = c.text;
        s.bMatchCase = c.matchCase;
        s.bWholeCell = c.wholeCell;
        const CmFindHit hit = mFindCell(*mGetCurrentWorksheet(), *view, s, c.row, c.column, c.includeStart);
        const std::string what =
            std::string(c.text) + " from R" + std::to_string(c.row) + "C" + std::to_string(c.column);
        EXPECT_EQ(hit.found, c.found) << what;
        if (!c.found)
            continue;
        EXPECT_EQ(hit.wrapped, c.wrapped) << what;
        EXPECT_EQ(hit.row, c.foundRow) << what;
        EXPECT_EQ(hit.column, c.foundColumn) << what;
    }
}

TEST_F(DataFindTest, TheColumnsAreSearchedInTheOrderTheWindowShowsThem) {
    ASSERT_TRUE(view->mMoveColumns(3, 3, 1)); // C3 shown first
    CmFindReplaceSettings s;
    s.sFindText = "15";
    s.bWholeCell = true;
    // From C3 (now first) on to C1, not round to it.
    const CmFindHit hit = mFindCell(*mGetCurrentWorksheet(), *view, s, 1, 3, true);
    EXPECT_TRUE(hit.found);
    EXPECT_FALSE(hit.wrapped);
    EXPECT_EQ(hit.column, 1);
}

TEST_F(DataFindTest, AReplacementChangesEveryOccurrenceOrTheWholeCell) {
    struct Case {
        const char* cell;
        const char* find;
        const char* replacement;
        bool matchCase, wholeCell;
        const char* result;
    };
    const Case cases[] = {
        {"pineapple", "apple", "pear", false, false, "pinepear"}, {"aXa", "a", "b", false, false, "bXb"},
        {"APPLE", "apple", "pear", false, false, "pear"},         {"aXA", "a", "b", true, false, "bXA"},
        {"  apple ", "apple", "kiwi", false, true, "kiwi"},       {"115", "1", "", false, false, "5"},
    };
    for (const Case& c : cases) {
        CmFindReplaceSettings s;
        s.sFindText = c.find;
        s.sReplaceText = c.replacement;
        s.bMatchCase = c.matchCase;
        s.bWholeCell = c.wholeCell;
        EXPECT_TRUE(mCellTextMatches(c.cell, s)) << c.cell;
        EXPECT_EQ(mReplacedCellText(c.cell, s), c.result) << c.cell;
    }
}

TEST_F(DataFindTest, FindDialogMovesTheCurrentCellAndSaysWhenNothingMatches) {
    EXPECT_TRUE(state(46120).enabled);
    EXPECT_FALSE(state(46073).enabled); // nothing to find yet
    app->routeCommand(46120);
    const WindowId find = mDataFindDialog();
    ASSERT_NE(find, 0u);
    EXPECT_EQ(windowTitle(find), "Find");
    setEdit(find, IDC_DATA_FIND_TEXT, "apple");
    clickButton(find, IDOK);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{1, 2}));
    clickButton(find, IDOK);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{3, 2}));
    clickButton(find, IDOK);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{4, 2}));
    // Round to the first again.
    clickButton(find, IDOK);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{1, 2}));
    EXPECT_TRUE(boxes.boxes.empty());
    // Match case: only "apple" itself, found again from where the search started.
    clickButton(find, IDC_DATA_MATCH_CASE);
    setEdit(find, IDC_DATA_FIND_TEXT, "APPLE");
    clickButton(find, IDOK);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{4, 2}));
    setEdit(find, IDC_DATA_FIND_TEXT, "zzz");
    clickButton(find, IDOK);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Cannot find 'zzz' in the worksheet."});
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{4, 2}));
    // Close keeps the text and options: Find Next from the menu goes on with them.
    setEdit(find, IDC_DATA_FIND_TEXT, "a");
    clickButton(find, IDC_DATA_MATCH_CASE); // off again
    clickButton(find, IDCANCEL);
    EXPECT_FALSE(isWindow(find));
    EXPECT_EQ(mDataFindDialog(), 0u);
    EXPECT_TRUE(state(46073).enabled);
    // A new search (the text changed) looks at the current cell first.
    sendMessage(frame()->window(), WM_COMMAND, 46073, 0);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{4, 2}));
    sendMessage(frame()->window(), WM_COMMAND, 46073, 0);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{1, 2}));
    sendMessage(frame()->window(), WM_COMMAND, 46073, 0);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{2, 2}));
    EXPECT_EQ(mGetWorkBook().mGetFindSettings().sFindText, "a");
}

TEST_F(DataFindTest, ReplaceStoresThroughTheChecksOfTypedValues) {
    app->routeCommand(46125);
    const WindowId replace = mDataFindDialog();
    ASSERT_NE(replace, 0u);
    EXPECT_EQ(windowTitle(replace), "Replace");
    // A numeric column refuses a text: the cell keeps its value and the user is told why.
    setEdit(replace, IDC_DATA_FIND_TEXT, "2");
    setEdit(replace, IDC_DATA_REPLACE_TEXT, "two");
    clickButton(replace, IDC_DATA_WHOLE_CELL);
    clickButton(replace, IDC_DATA_REPLACE); // finds R2C1 first
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{2, 1}));
    clickButton(replace, IDC_DATA_REPLACE); // then is refused there
    EXPECT_EQ(cell(1, 2), "2");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{2, 1}));
    // A number it takes, and the search moves on.
    setEdit(replace, IDC_DATA_REPLACE_TEXT, "20");
    clickButton(replace, IDC_DATA_REPLACE);
    EXPECT_EQ(cell(1, 2), "20");
    EXPECT_EQ(mGetNumericCell(1, 2), 20.0);
    // Text cells take any text.
    clickButton(replace, IDC_DATA_WHOLE_CELL); // off
    setEdit(replace, IDC_DATA_FIND_TEXT, "apple");
    setEdit(replace, IDC_DATA_REPLACE_TEXT, "pear");
    clickButton(replace, IDC_DATA_REPLACE); // finds R1C2
    clickButton(replace, IDC_DATA_REPLACE); // replaces it, finds R3C2
    EXPECT_EQ(cell(2, 1), "pear");
    EXPECT_EQ(current(), (std::pair<INT4, INT4>{3, 2}));
    EXPECT_EQ(cell(2, 3), "pineapple");
    clickButton(replace, IDCANCEL);
    EXPECT_EQ(mDataFindDialog(), 0u);
}

TEST_F(DataFindTest, ReplaceAllCountsTheCellsReplacedAndThoseRefused) {
    struct Case {
        const char* find;
        const char* replacement;
        const char* box;
        std::vector<std::pair<INT4, INT4>> changed; // cells whose text changed (column, row)
    };
    const Case cases[] = {
        {"apple", "pear", "3 cell(s) replaced.", {{2, 1}, {2, 3}, {2, 4}}},
        {"1", "x", "0 cell(s) replaced; 2 cell(s) kept their value: ", {}},
        {"*", "0", "1 cell(s) replaced.", {{1, 4}}},
        {"zzz", "y", "Cannot find 'zzz' in the worksheet.", {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = {cell(1, 1), cell(1, 3), cell(1, 4),
                                                 cell(2, 1), cell(2, 3), cell(2, 4)};
        boxes.boxes.clear();
        app->routeCommand(46125);
        const WindowId replace = mDataFindDialog();
        ASSERT_NE(replace, 0u);
        setEdit(replace, IDC_DATA_FIND_TEXT, c.find);
        setEdit(replace, IDC_DATA_REPLACE_TEXT, c.replacement);
        clickButton(replace, IDC_DATA_REPLACE_ALL);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.find;
        EXPECT_EQ(boxes.boxes[0].text.rfind(c.box, 0), 0u) << boxes.boxes[0].text;
        clickButton(replace, IDCANCEL);
        const std::pair<INT4, INT4> cells[] = {{1, 1}, {1, 3}, {1, 4}, {2, 1}, {2, 3}, {2, 4}};
        for (std::size_t i = 0; i < 6; ++i) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), cells[i]) != c.changed.end();
            EXPECT_EQ(cell(cells[i].first, cells[i].second) != before[i], changed)
                << c.find << " C" << cells[i].first << " R" << cells[i].second;
        }
    }
    EXPECT_EQ(cell(2, 3), "pinepear");
    EXPECT_EQ(mGetNumericCell(1, 4), 0.0);
}

TEST_F(DataFindTest, FindHandsOverToReplaceAndTheSessionHasItsOwnDialogs) {
    app->routeCommand(46120);
    const WindowId find = mDataFindDialog();
    setEdit(find, IDC_DATA_FIND_TEXT, "Banana");
    clickButton(find, IDC_DATA_REPLACE);
    EXPECT_FALSE(isWindow(find));
    const WindowId replace = mDataFindDialog();
    ASSERT_NE(replace, 0u);
    EXPECT_EQ(windowTitle(childById(replace, IDC_DATA_FIND_TEXT)), "Banana");
    clickButton(replace, IDCANCEL);
    // Find Next is not offered while a dialog is open.
    app->routeCommand(46120);
    EXPECT_FALSE(state(46073).enabled);
    mResetFindState(); // a project closed: the dialog goes, the texts are forgotten
    EXPECT_EQ(mDataFindDialog(), 0u);
    EXPECT_FALSE(state(46073).enabled);
}

TEST_F(DataFindTest, TheEngineBringsTheSessionWindowForward) {
    ASSERT_FALSE(mIsSessionActive());
    const uint32_t before = mSessionWindowActivations();
    mAttachSessionToEngine();
    mActivateSessionWindow();
    EXPECT_TRUE(mIsSessionActive());
    EXPECT_EQ(mSessionWindowActivations(), before + 1);
    // Minimised, it is restored as well.
    const WindowId session = app->m_pSessionView->frame()->window();
    sendMessage(frame()->mdiClient(), WM_MDIACTIVATE, app->m_pWorksheetView->frame()->window(), 0);
    showWindow(session, true);
    setShowState(session, ShowState::Minimized);
    mActivateSessionWindow();
    EXPECT_NE(showState(session), ShowState::Minimized);
    EXPECT_TRUE(mIsSessionActive());
}

} // namespace
