// The entries of a design dialog's variable list: the worksheet's columns that pass the filter,
// then its stored constants of the kinds the filter allows; the room an analysis finds for the
// results it stores.
#include "commands/command_registration.h"
#include "doe/dialogs/dialog_columns.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogColumnsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    // The entries as "C3 Name" / "K2" texts.
    static std::vector<std::string> shown(const std::vector<CmVarListItem>& items) {
        std::vector<std::string> out;
        for (const CmVarListItem& item : items)
            out.push_back((item.constant ? "K" : "C") + std::to_string(item.number) +
                          (item.name.empty() ? "" : " " + item.name));
        return out;
    }
};

TEST_F(DialogColumnsTest, ColumnsThenConstantsByKindRowsAndMissingValues) {
    run({"SET C1", "1 2 3", "END", "NAME C1 'Dose'", "TEXT C1 C2", "SET C3", "1 2", "END",
         "LET C4 = C1 * '*'", "LET K1 = 4", "NAME K1 'Level'", "LET K2 = \"x\"", "LET K3 = '*'"});
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    ASSERT_NE(worksheet, nullptr);
    const CmDialogColumns columns{*worksheet};
    const DialogDesignContext none;
    struct Case {
        INT4 flags, rows, lowest;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // every kind, not all missing, 3 rows: the short column, the missing one and K3 are left out
        {127, 3, 1, {"C1 Dose", "C2", "K1 Level", "K2"}},
        // any length, missing values allowed, no constants asked for
        {FILTER_NUMERIC_COLUMNS, 0, 1, {"C1 Dose", "C3", "C4"}},
        // text columns and constants
        {FILTER_TEXT_COLUMNS | FILTER_TEXT_CONSTANTS | FILTER_NOT_ALL_MISSING, 3, 1, {"C2", "K2"}},
        // numbers, from column 2 on
        {FILTER_NUMERIC_COLUMNS | FILTER_NUMERIC_CONSTANTS, 0, 2, {"C3", "C4", "K1 Level"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(columns.listItems(c.flags, c.rows, c.lowest, none)), c.expected) << c.flags;
    // A column the caller leaves out.
    EXPECT_EQ(
        shown(columns.listItems(FILTER_NUMERIC_COLUMNS, 0, 1, none, nullptr, [](INT4 n) { return n != 3; })),
        (std::vector<std::string>{"C1 Dose", "C4"}));
    const std::vector<INT4> excluded = {1};
    EXPECT_EQ(shown(columns.listItems(FILTER_NUMERIC_COLUMNS, 0, 1, none, &excluded)),
              (std::vector<std::string>{"C3", "C4"}));
}

// An analysis's stored results take names no variable holds (a constant's name counts), the
// columns after the last in use or a gap of columns, the matrices after the last in use; with
// no room for the columns, message 7302 is shown in a box and there is nothing to build.
TEST_F(DialogColumnsTest, StoredResultsOfAnAnalysisFindTheirRoom) {
    run({"SET C1", "1 2", "END", "LET K1 = 3", "NAME K1 'FITS1'", "COPY C1 M1"});
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    ASSERT_NE(worksheet, nullptr);
    const CmDialogColumns columns{*worksheet};
    EXPECT_EQ(columns.freeNameSuffix("FITS", 1), 2);
    EXPECT_EQ(columns.freeNameSuffix("RESI", 2), 1);
    CmDesignAnalysis analysis;
    analysis.responseColumns = {1, 1};
    analysis.storage[0] = true; // fits: one column per response
    analysis.storage[6] = true; // the design matrix: one matrix
    AnalysisTextContext context;
    ASSERT_TRUE(columns.analysisTextContext(analysis, context));
    EXPECT_EQ(context.firstFreeColumn, 2);
    EXPECT_EQ(context.firstFreeMatrix, 2);
    EXPECT_EQ(context.freeNameSuffix("FITS", 2), 2);
    // Columns in use up to C3998 with gaps of three: the two fits go into the first gap, five
    // columns (fits, residuals and leverages) find no room.
    for (INT4 c = 5; c <= 3997; c += 4)
        setColumn(c, {1, 2});
    setColumn(3998, {1, 2});
    ASSERT_TRUE(columns.analysisTextContext(analysis, context));
    EXPECT_EQ(context.firstFreeColumn, 2);
    analysis.storage[1] = true;
    analysis.storage[7] = true;
    ksxtest::BoxRecorder boxes;
    EXPECT_FALSE(columns.analysisTextContext(analysis, context));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Not enough free columns available.  Erase unnecessary columns and try again.");
}

} // namespace
