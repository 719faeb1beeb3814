#include "numeric/order_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The places a box summary asks for (quartiles on both sides, the median) and the ends.
std::vector<std::size_t> placesOf(std::size_t n) {
    std::vector<std::size_t> r = {0, n / 4, n / 4 + 1, n / 2, n / 2 + 1, 3 * n / 4, 3 * n / 4 + 1, n - 1};
    r.erase(std::remove_if(r.begin(), r.end(), [n](std::size_t k) { return k >= n; }), r.end());
    std::sort(r.begin(), r.end());
    return r;
}

// The order statistics against the full sort's values, bit for bit, and the values unmoved.
void expectAsSorted(const std::vector<double>& values, const std::string& what) {
    const std::vector<double> before = values;
    const std::vector<std::size_t> ranks = placesOf(values.size());
    std::vector<double> got(ranks.size());
    mOrderStatistics(values, ranks, got.data());
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // (equal doubles are the same number, but for the signs of zero, which the sort leaves as
    // they come)
    for (std::size_t k = 0; k < ranks.size(); ++k)
        EXPECT_EQ(got[k], sorted[ranks[k]]) << what << ": place " << ranks[k] << " of " << values.size();
    EXPECT_EQ(values, before) << what;
}

TEST(OrderStatistics, TheFullSortsValuesOnEveryKindOfData) {
    std::mt19937_64 gen(20261231);
    std::normal_distribution<double> normal;
    std::cauchy_distribution<double> cauchy;
    std::uniform_int_distribution<int> digit(0, 9);
    const auto make = [&](std::size_t n, auto draw) {
        std::vector<double> v(n);
        for (double& x : v)
            x = draw();
        return v;
    };
    struct Case {
        std::string what;
        std::vector<double> values;
    };
    std::vector<Case> cases = {
        {"one value", {3.5}},
        {"two values", {2.0, -1.0}},
        {"small normal", make(1000, [&] { return normal(gen); })},
        {"normal", make(200000, [&] { return normal(gen); })},
        {"heavy tails", make(200000, [&] { return cauchy(gen); })},
        {"ten levels", make(100000, [&] { return static_cast<double>(digit(gen)); })},
        {"all equal", std::vector<double>(50000, 7.25)},
        {"ascending", make(60000, [k = 0.0]() mutable { return k += 0.5; })},
        {"descending", make(60000, [k = 0.0]() mutable { return k -= 0.5; })},
        // one number far off puts all the others into one interval, again and again
        {"crowded at one end", make(100000, [&] { return std::exp(40.0 * normal(gen)); })},
        {"tiny range", make(50000, [&] { return 1.0 + 1e-15 * digit(gen); })},
        {"subnormal", make(50000, [&] { return 4.9e-324 * digit(gen); })},
        {"signed zeros and ones",
         make(50000, [&] { return digit(gen) < 5   ? -0.0
                                  : digit(gen) < 5 ? 0.0
                                                   : 1.0; })},
        {"the largest numbers",
         make(50000, [&] { return (digit(gen) - 4.5) * std::numeric_limits<double>::max() / 5; })},
        {"infinities", make(50000,
                            [&] {
                                const int d = digit(gen);
                                return d == 0 ? -HUGE_VAL : d == 9 ? HUGE_VAL : normal(gen);
                            })},
    };
    for (const Case& c : cases)
        expectAsSorted(c.values, c.what);
}

TEST(OrderStatistics, PlacesInOneIntervalAndEveryPlace) {
    std::vector<double> v(10000);
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (double& x : v)
        x = u(gen);
    std::vector<std::size_t> every(v.size());
    for (std::size_t k = 0; k < v.size(); ++k)
        every[k] = k;
    std::vector<double> got(v.size());
    mOrderStatistics(v, every, got.data());
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(got, sorted);
    // the same place twice, and neighbours that share an interval
    const std::vector<std::size_t> ranks = {5000, 5000, 5001};
    mOrderStatistics(v, ranks, got.data());
    EXPECT_EQ(got[0], sorted[5000]);
    EXPECT_EQ(got[1], sorted[5000]);
    EXPECT_EQ(got[2], sorted[5001]);
}

} // namespace
