// Groups of rows by the values of their columns: whole numbers over a short range and any other
// numbers group alike (ascending, the missing value last, each group's rows in row order), a value
// keeps the form it first turned up in, and too many groups stop the grouping.
#include "support/data_session_fixture.h"

#include "base/missing_value.h"
#include "data/manip/row_groups.h"
#include "data/manip/worksheet_columns.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <numeric>
#include <string>
#include <vector>

namespace {

class RowGroupsTest : public DataSessionTest {
protected:
    // The groups of rows 1..n of the columns, in group order: each group's rows and values.
    // A value as the first column shows it.
    static std::string shown(double value) {
        return mGetCurrentWorksheet()->mGetVariable(1, 3)->mFormatValue(value);
    }
    static std::vector<std::pair<std::vector<INT4>, std::vector<std::string>>>
    groupsOf(const std::vector<std::vector<double>>& columns, INT4 limit, bool& tooMany) {
        std::vector<CmVariable*> variables;
        std::vector<ColumnValues> values;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto number = static_cast<INT4>(c + 1);
            setNumbers(number, columns[c]);
            variables.push_back(mGetCurrentWorksheet()->mGetVariable(number, 3));
            ColumnValues v;
            v.numbers = columns[c];
            values.push_back(v);
        }
        std::vector<INT4> rows(columns.front().size());
        std::iota(rows.begin(), rows.end(), 1);
        const RowGroups groups = mGroupRows(variables, values, rows, limit);
        tooMany = groups.tooMany;
        std::vector<std::pair<std::vector<INT4>, std::vector<std::string>>> out;
        for (const auto& [key, list] : groups.rows)
            out.emplace_back(list, groups.values.at(key));
        return out;
    }
};

TEST_F(RowGroupsTest, NumbersGroupInAscendingOrderWithTheirRows) {
    using Groups = std::vector<std::pair<std::vector<INT4>, std::vector<std::string>>>;
    const struct {
        const char* name;
        std::vector<std::vector<double>> columns;
        Groups expected;
    } kCases[] = {
        {"whole numbers of a short range",
         {{3, 1, 3, 2, 1}},
         {{{2, 5}, {"1"}}, {{4}, {"2"}}, {{1, 3}, {"3"}}}},
        {"negative zero first", {{-0.0, 1, 0.0}}, {{{1, 3}, {"0"}}, {{2}, {"1"}}}},
        {"fractions and the missing value",
         {{0.5, kMissingValue, -2.5, 0.5}},
         {{{3}, {shown(-2.5)}}, {{1, 4}, {shown(0.5)}}, {{2}, {"*"}}}},
        {"whole numbers far apart", {{1E8, -1E8, 1E8}}, {{{2}, {"-100000000"}}, {{1, 3}, {"100000000"}}}},
        {"two columns",
         {{1, 2, 1, 2}, {5, 5, 6, 5}},
         {{{1}, {"1", "5"}}, {{3}, {"1", "6"}}, {{2, 4}, {"2", "5"}}}},
    };
    for (const auto& c : kCases) {
        bool tooMany = true;
        EXPECT_EQ(groupsOf(c.columns, 0, tooMany), c.expected) << c.name;
        EXPECT_FALSE(tooMany) << c.name;
    }
}

TEST_F(RowGroupsTest, MoreGroupsThanTheLimitStopTheGrouping) {
    for (const bool whole : {true, false}) {
        std::vector<double> values(50);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<double>(i % 11) + (whole ? 0.0 : 0.5);
        bool tooMany = false;
        groupsOf({values}, 10, tooMany);
        EXPECT_TRUE(tooMany) << whole;
        EXPECT_EQ(groupsOf({values}, 11, tooMany).size(), 11U) << whole;
        EXPECT_FALSE(tooMany) << whole;
    }
}

// Read where it lies, a column groups as its copied values do: whole numbers of a short range
// (the missing value left out or not), and the values the short range does not take.
TEST_F(RowGroupsTest, ColumnReadWhereItLiesGroupsAsItsValues) {
    const double m = kMissingValue;
    const struct {
        const char* name;
        std::vector<double> column;
        INT4 limit;
    } kCases[] = {
        {"subscripts", {4, 1, 2, 4, 3, 1, 2, 2}, 0},
        {"subscripts and missing values", {2, m, 1, 2, m, -3}, 0},
        {"more than a few values", {10, 1, 5, 9, m, 2, 3, 4, 6, 7, 8, 1, 12}, 0},
        {"a range of more than 255 values", {300, 1, m, 300, 1, 2}, 0},
        {"negative zero first", {-0.0, 1, 0.0, -1}, 0},
        {"zero first", {0.0, -0.0, 2}, 0},
        {"all missing", {m, m}, 0},
        {"fractions", {0.5, 1, 0.5, m}, 0},
        {"whole numbers far apart", {1E8, -1E8, 1E8}, 0},
        {"more groups than the limit", {1, 2, 3, 1}, 2},
        {"as many groups as the limit", {1, 2, 3, 1}, 3},
        {"more groups than the limit over a long range", {1, 2000, 3, 1}, 2},
    };
    const auto listed = [](const RowGroups& groups) {
        std::vector<std::pair<std::vector<INT4>, std::vector<std::string>>> out;
        if (!groups.tooMany)
            for (const auto& [key, list] : groups.rows)
                out.emplace_back(list, groups.values.at(key));
        return out;
    };
    for (const auto& c : kCases)
        for (const bool withMissing : {false, true}) {
            setNumbers(1, c.column);
            const std::vector<CmVariable*> columns{mGetCurrentWorksheet()->mGetVariable(1, 3)};
            const std::vector<ColumnValues> values{mVariableValues(*columns.front())};
            const RowGroups copied = mGroupRows(
                columns, values, mRowsOfGroupValues(values, values.front().rows(), withMissing), c.limit);
            const RowGroups read = mGroupColumnRows(columns, withMissing, c.limit);
            EXPECT_EQ(read.tooMany, copied.tooMany) << c.name << " " << withMissing;
            EXPECT_EQ(listed(read), listed(copied)) << c.name << " " << withMissing;
        }
}

} // namespace
