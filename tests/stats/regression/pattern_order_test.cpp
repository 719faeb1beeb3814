// The order of rows by their keys through sorts of the runs left tied is the order of the stable
// sort comparing with <: ties kept in their order, zeros of both signs equal, infinities, many
// and few distinct values, keys of rows that are not in the list.
#include "stats/regression/pattern_order.h"
#include "support/uniform_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

void expectSameOrder(const std::vector<std::vector<double>>& keys, const std::vector<INT4>& rows) {
    std::vector<INT4> fast = rows, plain = rows;
    mOrderRowsByKeys(keys, fast);
    mOrderRowsByKeysComparing(keys, plain);
    EXPECT_EQ(plain, fast);
}

TEST(PatternOrder, SortsOfTiedRunsGiveTheStableSortsOrder) {
    uint64_t state = 17;
    const std::size_t n = 3000;
    std::vector<std::vector<double>> keys(4, std::vector<double>(n + 1, 0.0));
    for (std::size_t r = 1; r <= n; ++r) {
        keys[0][r] = std::round((uniform(state) * 6 - 3) * 10) / 10; // few values, negative too
        keys[1][r] = uniform(state);                                 // all distinct
        keys[2][r] = std::floor(uniform(state) * 3);                 // a factor
        keys[3][r] = uniform(state) < 0.5 ? 0.0 : 1.0;               // a response
    }
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= static_cast<INT4>(n); ++r)
        if (r % 7 != 0) // rows left out
            rows.push_back(r);
    expectSameOrder(keys, rows);
    // rows in another order than ascending, with ties on every key
    std::vector<std::vector<double>> ties = {keys[2], keys[3]};
    std::vector<INT4> reversed(rows.rbegin(), rows.rend());
    expectSameOrder(ties, reversed);
}

TEST(PatternOrder, SignedZerosAndInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> keys = {{0, 0.0, -0.0, inf, -inf, 0.0, -0.0, 1e-300, -1e-300, inf},
                                                   {0, 2, 1, 1, 1, 1, 2, 1, 1, 0}};
    expectSameOrder(keys, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    expectSameOrder(keys, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    expectSameOrder(keys, {});
    expectSameOrder({}, {3, 1, 2});
}

} // namespace
