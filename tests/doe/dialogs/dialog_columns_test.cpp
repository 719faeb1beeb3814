// The entries of a design dialog's variable list: the worksheet's columns that pass the filter,
// then its stored constants of the kinds the filter allows.
#include "commands/command_registration.h"
#include "doe/dialogs/dialog_columns.h"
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

} // namespace
