// The ordering of the usable rows by the columns of the cases.
#include "stats/fitting/case_order.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

TEST(CaseOrder, VisitLifeColumnsOrdersRowsByEveryColumnAndKeepsTiesInOrder) {
    // Columns 1 and 2 are the predictors, column 3 the response; rows 1 to 6.
    const std::map<std::pair<INT4, INT4>, double> data = {
        {{1, 1}, 2}, {{2, 1}, 1}, {{3, 1}, 1}, //
        {{1, 2}, 1}, {{2, 2}, 5}, {{3, 2}, 0}, //
        {{1, 3}, 2}, {{2, 3}, 1}, {{3, 3}, 0}, //
        {{1, 4}, 1}, {{2, 4}, 5}, {{3, 4}, 0}, //
        {{1, 5}, 1}, {{2, 5}, 3}, {{3, 5}, 1}, //
        {{1, 6}, 2}, {{2, 6}, 1}, {{3, 6}, 1},
    };
    std::vector<INT4> rows = {1, 2, 3, 4, 5, 6};
    mVisitLifeColumns(
        {{1, 2}, {3}},
        [&](INT4 c, INT4 r) {
            return data.at({c, r});
        },
        rows);
    EXPECT_EQ(rows, (std::vector<INT4>{5, 2, 4, 3, 1, 6}));

    std::vector<INT4> byPredictors = {1, 2, 3, 4, 5, 6};
    mVisitLifeColumns(
        {{1, 2}},
        [&](INT4 c, INT4 r) {
            return data.at({c, r});
        },
        byPredictors);
    EXPECT_EQ(byPredictors, (std::vector<INT4>{5, 2, 4, 1, 3, 6}));
}

} // namespace
