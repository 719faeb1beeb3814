// The Response Optimizer sub-dialogs' checks: each refusal with its message and the cell that
// gets the focus, in the order the checks run; rows that pass.
#include "doe/optimizer/mropt_dialog_checks.h"
#include "messages/message_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(OptDialogChecks, SetupRowsRefusedWithTheirMessages) {
    struct Case {
        OptSetupRow row;
        INT4 column, message;
    };
    const Case cases[] = {
        {{"Target", "1", "2", "3", "", "1"}, 5, MSG_OPTDLG_WEIGHT},
        {{"Target", "1", "2", "3", "0.05", "1"}, 5, MSG_OPTDLG_WEIGHT},
        {{"Target", "1", "2", "3", "10.5", "1"}, 5, MSG_OPTDLG_WEIGHT},
        {{"Target", "1", "2", "3", "1", "x"}, 6, MSG_OPTDLG_IMPORTANCE},
        {{"Target", "1", "2", "3", "1", "11"}, 6, MSG_OPTDLG_IMPORTANCE},
        {{"Minimize", "", "", "3", "1", "1"}, 3, MSG_OPTDLG_MINIMIZE_VALUES},
        {{"Minimize", "", "2", "", "1", "1"}, 4, MSG_OPTDLG_MINIMIZE_VALUES},
        {{"Minimize", "", "3", "3", "1", "1"}, 4, MSG_OPTDLG_MINIMIZE_ORDER},
        {{"Target", "", "2", "3", "1", "1"}, 2, MSG_OPTDLG_TARGET_VALUES},
        {{"Target", "1", "", "3", "1", "1"}, 3, MSG_OPTDLG_TARGET_VALUES},
        {{"Target", "1", "2", "", "1", "1"}, 4, MSG_OPTDLG_TARGET_VALUES},
        {{"Target", "2", "2", "3", "1", "1"}, 3, MSG_OPTDLG_TARGET_ORDER},
        {{"Target", "1", "3", "3", "1", "1"}, 3, MSG_OPTDLG_TARGET_ORDER},
        {{"Maximize", "1", "", "", "1", "1"}, 3, MSG_OPTDLG_MAXIMIZE_VALUES},
        {{"Maximize", "", "2", "", "1", "1"}, 2, MSG_OPTDLG_MAXIMIZE_VALUES},
        {{"Maximize", "2", "2", "", "1", "1"}, 2, MSG_OPTDLG_MAXIMIZE_ORDER},
        // A goal name that matches none is a target goal.
        {{"Best", "", "2", "3", "1", "1"}, 2, MSG_OPTDLG_TARGET_VALUES},
    };
    for (const Case& c : cases) {
        // The bad row comes second: the first passes.
        const OptDialogRefusal r = mCheckOptSetupRows({{"Maximize", "1", "5", "", "1", "1"}, c.row});
        EXPECT_EQ(r.row, 1) << c.row.goal << " " << c.row.lower << " " << c.row.target << " " << c.row.upper;
        EXPECT_EQ(r.column, c.column) << c.row.goal;
        EXPECT_EQ(r.message, c.message) << c.row.goal;
    }
    // Minimize needs no lower value, maximize no upper value; the bounds of weights are allowed.
    EXPECT_FALSE(mCheckOptSetupRows({{"Minimize", "", "1", "4", "0.1", "10"},
                                     {"Maximize", "1", "4", "junk", "10", "0.1"},
                                     {"target", "-1", "0", "1e1", "1", "1"}})
                     .refused());
    EXPECT_EQ(mOptGoalCode("maximize"), 3);
    EXPECT_EQ(mOptGoalCode(""), 2);
}

TEST(OptDialogChecks, StartingPointsAllOrNoneWithinTheRange) {
    const auto row = [](const char* text, bool isText = false) {
        return OptStartRow{text, isText, -1.0, 1.0};
    };
    EXPECT_FALSE(mCheckOptStartRows({row(""), row("  ")}).refused());
    EXPECT_FALSE(mCheckOptStartRows({row("0.5"), row("High", true), row("1.0000000000001")}).refused());
    const OptDialogRefusal incomplete = mCheckOptStartRows({row("0.5"), row("")});
    EXPECT_EQ(incomplete.message, MSG_OPTDLG_START_INCOMPLETE);
    EXPECT_EQ(mCheckOptStartRows({row(""), row("0.5")}).message, MSG_OPTDLG_START_INCOMPLETE);
    const OptDialogRefusal numeric = mCheckOptStartRows({row("0"), row("abc")});
    EXPECT_EQ(numeric.row, 1);
    EXPECT_EQ(numeric.column, 1);
    EXPECT_EQ(numeric.message, MSG_OPTDLG_START_NUMERIC);
    const OptDialogRefusal outside = mCheckOptStartRows({row("1.001"), row("0")});
    EXPECT_EQ(outside.row, 0);
    EXPECT_EQ(outside.message, MSG_OPTDLG_START_OUTSIDE);
}

// Mixture starting points: components in one table, process variables or the amount total in
// the second; each table all or nothing, and both tables filled or both empty.
TEST(OptDialogChecks, MixtureStartTablesCheckedTogether) {
    const auto row = [](const char* text, double low = 0, double high = 1, bool isText = false) {
        return OptStartRow{text, isText, low, high};
    };
    const std::vector<OptStartRow> blend = {row("0.2"), row("0.3"), row("0.5")};
    const std::vector<OptStartRow> noBlend = {row(""), row(""), row("")};
    const struct {
        std::vector<OptStartRow> components, second;
        bool amount;
        INT4 row, message;
        bool second_;
    } cases[] = {
        // Process variables (Temp 150..172.5 and a text one).
        {blend, {row("160", 150, 172.5), row("New", 0, 0, true)}, false, -1, 0, false},
        {noBlend, {row("", 150, 172.5), row("", 0, 0, true)}, false, -1, 0, false},
        {blend, {row("", 150, 172.5), row("", 0, 0, true)}, false, 0, MSG_OPTDLG_START_INCOMPLETE, true},
        {noBlend,
         {row("160", 150, 172.5), row("Old", 0, 0, true)},
         false,
         0,
         MSG_OPTDLG_START_INCOMPLETE,
         false},
        {blend, {row("160", 150, 172.5), row("", 0, 0, true)}, false, 1, MSG_OPTDLG_START_INCOMPLETE, true},
        {blend, {row("180", 150, 172.5), row("Old", 0, 0, true)}, false, 0, MSG_OPTDLG_START_OUTSIDE, true},
        {blend, {row("hot", 150, 172.5), row("Old", 0, 0, true)}, false, 0, MSG_OPTDLG_START_NUMERIC, true},
        // The component table is checked first.
        {{row("0.2"), row("1.5"), row("0.5")},
         {row("x", 150, 172.5)},
         false,
         1,
         MSG_OPTDLG_START_OUTSIDE,
         false},
        // The amount total lies within the amount column's values, bounds included, no tolerance.
        {blend, {row("10", 10, 12.5)}, true, -1, 0, false},
        {blend, {row("12.5", 10, 12.5)}, true, -1, 0, false},
        {blend, {row("12.5000001", 10, 12.5)}, true, 0, MSG_OPTDLG_START_OUTSIDE, true},
        {blend, {row("ten", 10, 12.5)}, true, 0, MSG_OPTDLG_START_NUMERIC, true},
        {blend, {row("", 10, 12.5)}, true, 0, MSG_OPTDLG_START_INCOMPLETE, true},
        {noBlend, {row("11", 10, 12.5)}, true, 0, MSG_OPTDLG_START_INCOMPLETE, false},
        {noBlend, {row("", 10, 12.5)}, true, -1, 0, false},
        // No second table: only the components count.
        {blend, {}, false, -1, 0, false},
        {{row("0.2"), row(""), row("0.5")}, {}, false, 1, MSG_OPTDLG_START_INCOMPLETE, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const OptDialogRefusal r = mCheckOptMixtureStart(c.components, c.second, c.amount);
        EXPECT_EQ(r.row, c.row) << i;
        EXPECT_EQ(r.message, c.message) << i;
        EXPECT_EQ(r.second, c.second_) << i;
    }
}

} // namespace
