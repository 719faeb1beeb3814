// Sorting routines: the index sort on the data shapes that break naive quicksorts (both the
// in-place path of short arrays and the buffered path of long ones), the stable sorts against
// std::stable_sort, the distance order and the three-way partition.
#include "base/missing_value.h"
#include "numeric/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kEmpty = -1.234E30;

using Shape = std::vector<double> (*)(INT4 n);

std::vector<double> randomValues(INT4 n) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(-1E6, 1E6);
    std::vector<double> v(n);
    for (auto& x : v)
        x = u(gen);
    return v;
}
std::vector<double> ascending(INT4 n) {
    std::vector<double> v(n);
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}
std::vector<double> descending(INT4 n) {
    auto v = ascending(n);
    std::reverse(v.begin(), v.end());
    return v;
}
std::vector<double> allEqual(INT4 n) {
    return std::vector<double>(n, 3.5);
}
std::vector<double> organPipe(INT4 n) {
    std::vector<double> v(n);
    for (INT4 k = 0; k < n; ++k)
        v[k] = std::min(k, n - 1 - k);
    return v;
}
std::vector<double> fewDistinctValues(INT4 n) {
    auto v = randomValues(n);
    for (auto& x : v)
        x = std::floor(std::fabs(x)) - std::floor(std::fabs(x) / 4) * 4;
    return v;
}
std::vector<double> withMissing(INT4 n) {
    auto v = randomValues(n);
    for (INT4 k = 0; k < n; k += 10)
        v[k] = k % 20 == 0 ? kMissingValue : kEmpty;
    return v;
}
std::vector<double> sawTooth(INT4 n) {
    std::vector<double> v(n);
    for (INT4 k = 0; k < n; ++k)
        v[k] = k % 37;
    return v;
}

void expectIndexSorted(const std::vector<double>& v, const std::vector<INT4>& index) {
    std::vector<INT4> seen(index);
    std::sort(seen.begin(), seen.end());
    for (std::size_t k = 0; k < seen.size(); ++k)
        ASSERT_EQ(seen[k], static_cast<INT4>(k + 1)) << "not a permutation";
    for (std::size_t k = 1; k < index.size(); ++k)
        ASSERT_LE(v[index[k - 1] - 1], v[index[k] - 1]) << "position " << k;
}

TEST(SortingTest, IndexSortOrdersEveryShapeOnBothPaths) {
    const std::vector<std::pair<std::string, Shape>> shapes = {
        {"random", randomValues}, {"ascending", ascending},       {"descending", descending},
        {"equal", allEqual},      {"organ pipe", organPipe},      {"few distinct", fewDistinctValues},
        {"saw tooth", sawTooth},  {"missing values", withMissing}};
    for (const auto& [name, shape] : shapes)
        for (INT4 n : {0, 1, 2, 3, 17, 100, 256, 5000, 65535, 65536, 100000}) {
            SCOPED_TRACE(name + " n " + std::to_string(n));
            const auto v = shape(n);
            std::vector<INT4> index(n);
            EXPECT_EQ(mIndexSort(v.data(), n, index.data()), 0);
            expectIndexSorted(v, index);
            mIndexSortB(v.data(), n, index.data());
            expectIndexSorted(v, index);
        }
}

TEST(SortingTest, MissingValuesSortLastAndEmptyMarkersFirst) {
    const std::vector<double> v = {2.0, kMissingValue, -7.0, kEmpty, 0.0, kMissingValue, 1E18};
    std::vector<INT4> index(v.size());
    mIndexSort(v.data(), static_cast<INT4>(v.size()), index.data());
    EXPECT_EQ(index.front(), 4);
    EXPECT_EQ(v[index[5] - 1], kMissingValue);
    EXPECT_EQ(v[index[6] - 1], kMissingValue);
    expectIndexSorted(v, index);
}

TEST(SortingTest, SortIndicesByKeyIsStable) {
    const std::vector<UINT4> keys = {5, 3, 5};
    std::vector<INT4> index = {1, 2, 3};
    mSortIndicesByKey(keys.data(), 0, index.data(), 3);
    EXPECT_EQ(index, (std::vector<INT4>{2, 1, 3}));

    // a long permuted index list over keys with many ties, against std::stable_sort
    std::mt19937 gen(3);
    std::vector<UINT4> many(50000);
    for (auto& k : many)
        k = gen() % 100 + (gen() % 2 ? 0xFFFFFF00u : 0u);
    std::vector<INT4> order(many.size());
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), gen);
    auto expected = order;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](INT4 a, INT4 b) { return many[a - 1] < many[b - 1]; });
    mSortIndicesByKey(many.data(), 0, order.data(), static_cast<INT4>(order.size()));
    EXPECT_EQ(order, expected);
}

TEST(SortingTest, InsertionSortByIntKeyIsStableAtEverySize) {
    std::vector<INT4> keys = {3, 1, 3, 2};
    std::vector<double> doubles = {10, 20, 30, 40}; // a, b, c, d
    mInsertionSortByIntKey(4, keys.data(), doubles.data());
    EXPECT_EQ(keys, (std::vector<INT4>{1, 2, 3, 3}));
    EXPECT_EQ(doubles, (std::vector<double>{20, 40, 10, 30}));

    std::mt19937 gen(5);
    for (INT4 n : {0, 1, 32, 33, 20000}) {
        std::vector<INT4> k(n);
        std::vector<double> d(n);
        for (INT4 i = 0; i < n; ++i) {
            k[i] = static_cast<INT4>(gen() % 50) - 25; // negative keys sort first
            d[i] = i;
        }
        std::vector<std::pair<INT4, double>> expected;
        for (INT4 i = 0; i < n; ++i)
            expected.emplace_back(k[i], d[i]);
        std::stable_sort(expected.begin(), expected.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        mInsertionSortByIntKey(n, k.data(), d.data());
        for (INT4 i = 0; i < n; ++i)
            ASSERT_EQ(std::make_pair(k[i], d[i]), expected[i]) << "n " << n << " position " << i;
    }
}

TEST(SortingTest, SortByDistance) {
    struct Case {
        double x;
        std::vector<double> values, expected;
        std::vector<INT4> integers;
    };
    const std::vector<Case> cases = {
        {10, {1, 4, 7}, {7, 4, 1}, {3, 2, 1}}, // all below x: reversed
        {5, {1, 4, 7}, {4, 7, 1}, {2, 3, 1}},
        {0, {1, 4, 7}, {1, 4, 7}, {1, 2, 3}}, // none below x: unchanged
        {4, {2, 4, 6}, {4, 2, 6}, {2, 1, 3}}, // equal distances keep their order
        {7, {1, 4, 7}, {7, 4, 1}, {3, 2, 1}},
    };
    for (auto c : cases) {
        std::vector<INT4> integers = {1, 2, 3};
        mSortByDistance(c.x, 3, c.values.data(), integers.data());
        EXPECT_EQ(c.values, c.expected) << c.x;
        EXPECT_EQ(integers, c.integers) << c.x;
    }
    // long input: the stable order by distance
    const INT4 n = 1001;
    std::vector<double> v(n);
    std::vector<INT4> ids(n);
    for (INT4 i = 0; i < n; ++i) {
        v[i] = std::floor(i / 3.0); // triples of equal values
        ids[i] = i + 1;
    }
    const double x = 100.25;
    std::vector<INT4> expected(ids);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](INT4 a, INT4 b) { return std::fabs(v[a - 1] - x) < std::fabs(v[b - 1] - x); });
    const auto original = v;
    mSortByDistance(x, n, v.data(), ids.data());
    EXPECT_EQ(ids, expected);
    for (INT4 i = 0; i < n; ++i)
        EXPECT_EQ(v[i], original[ids[i] - 1]);
}

TEST(SortingTest, PartitionThreeWay) {
    std::vector<double> v = {5, 1, 5, 9, 5};
    INT4 first = 0, last = 0;
    mPartitionThreeWay(v.data(), 1, 5, first, last);
    EXPECT_EQ(v, (std::vector<double>{1, 5, 5, 5, 9}));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);

    // a sub-range of a longer array: the blocks hold the same values, the rest is untouched
    std::mt19937 gen(11);
    std::vector<double> w(2000);
    for (auto& x : w)
        x = static_cast<double>(gen() % 30);
    auto before = w;
    mPartitionThreeWay(w.data(), 101, 1900, first, last);
    ASSERT_LE(101, first);
    ASSERT_LE(first, last);
    ASSERT_LE(last, 1900);
    const double pivot = w[first - 1];
    for (INT4 k = 101; k < first; ++k)
        EXPECT_LT(w[k - 1], pivot);
    for (INT4 k = first; k <= last; ++k)
        EXPECT_EQ(w[k - 1], pivot);
    for (INT4 k = last + 1; k <= 1900; ++k)
        EXPECT_GT(w[k - 1], pivot);
    EXPECT_TRUE(std::equal(w.begin(), w.begin() + 100, before.begin()));
    EXPECT_TRUE(std::equal(w.begin() + 1900, w.end(), before.begin() + 1900));
    std::sort(w.begin() + 100, w.begin() + 1900);
    std::sort(before.begin() + 100, before.begin() + 1900);
    EXPECT_EQ(w, before);
}

} // namespace
