// The radix sorts of ordered 64-bit keys give the order of a stable sort by key: rows of equal
// keys in their first order, whichever bytes the keys share and however many passes are skipped.
#include "numeric/ordered_key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

struct KeyShape {
    const char* name;
    std::size_t count;
    uint64_t mask;  // the bits of a random key that are kept
    uint64_t fixed; // bits every key has
};

// Keys drawn for each shape: all bytes differing, high bytes shared, a few distinct keys (most
// bytes skipped), all keys equal, one and three differing bytes, and the smallest counts.
const KeyShape kShapes[] = {
    {"random", 50000, ~uint64_t{0}, 0},
    {"shared high bytes", 30000, 0xFFFFFFull, 0x4010000000000000ull},
    {"few distinct keys", 40000, 0x0300000000000700ull, 0x8000000000000000ull},
    {"all equal", 5000, 0, 0x7FF0000000000001ull},
    {"one differing byte", 7000, 0xFF00ull, 0},
    {"three differing bytes", 9000, 0xFF00FF00FFull, 0},
    {"one key", 1, ~uint64_t{0}, 0},
    {"none", 0, ~uint64_t{0}, 0},
};

std::vector<uint64_t> draw(const KeyShape& shape, uint64_t seed) {
    std::vector<uint64_t> keys(shape.count);
    for (uint64_t& k : keys) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        k = ((seed ^ (seed >> 29)) & shape.mask) | shape.fixed;
    }
    return keys;
}

// The rows (ascending, as the sort takes them) and keys that a stable sort by key gives.
void expectStableOrder(const std::vector<uint64_t>& keys, const std::vector<INT4>& rows, const char* what) {
    const std::size_t n = keys.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<INT4> expectedRows(n);
    std::vector<uint64_t> expectedBits(n);
    for (std::size_t i = 0; i < n; ++i) {
        expectedRows[i] = rows[order[i]];
        expectedBits[i] = keys[order[i]];
    }
    std::vector<uint64_t> bits = keys;
    std::vector<INT4> sortedRows = rows;
    mSortKeyBitsInPlace(bits.data(), sortedRows.data(), n);
    EXPECT_EQ(sortedRows, expectedRows) << what;
    EXPECT_EQ(bits, expectedBits) << what;
}

// Rows ascending with gaps between them, so that equal keys are seen to keep their order whether
// the rows are put back by comparison or through a bitmap of their range.
std::vector<INT4> spacedRows(std::size_t n) {
    std::vector<INT4> rows(n);
    for (std::size_t i = 0; i < n; ++i)
        rows[i] = static_cast<INT4>(3 * i + 2);
    return rows;
}

TEST(OrderedKeySortTest, InPlaceKeyAndRowSortMatchesAStableSort) {
    for (const KeyShape& shape : kShapes) {
        const std::vector<uint64_t> keys = draw(shape, 17);
        expectStableOrder(keys, spacedRows(keys.size()), shape.name);
    }
}

// Many rows of few distinct keys are counted into place, up to a sixteenth of the rows distinct;
// one distinct key more and the radix sort takes over, from keys whose numbering was cut short.
constexpr std::size_t kManyRows = 160000; // a sixteenth: 10000
const std::size_t kDistinctCounts[] = {3, 9999, 10000, 10001, 40000};

// kManyRows keys of `distinct` values scattered over the whole key range, the last rows bringing
// new keys.
std::vector<uint64_t> fewDistinct(std::size_t distinct) {
    const std::size_t n = kManyRows;
    std::vector<uint64_t> keys(n);
    uint64_t seed = 5;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t which = i < n / 2 ? (seed >> 33) % distinct : (distinct - 1 - (i % distinct));
        keys[i] = (which * 0x9E3779B97F4A7C15ull) ^ 0x8000000000000000ull;
    }
    return keys;
}

TEST(OrderedKeySortTest, FewDistinctKeysAmongManyRowsAreCountedIntoPlace) {
    for (const std::size_t distinct : kDistinctCounts)
        expectStableOrder(fewDistinct(distinct), spacedRows(kManyRows), std::to_string(distinct).c_str());
}

// Keys alone come back in order, counted (few distinct ones) or sorted byte by byte.
TEST(OrderedKeySortTest, KeysAloneComeBackInOrder) {
    std::vector<std::pair<std::string, std::vector<uint64_t>>> sets;
    for (const KeyShape& shape : kShapes)
        sets.emplace_back(shape.name, draw(shape, 29));
    for (const std::size_t distinct : kDistinctCounts)
        sets.emplace_back(std::to_string(distinct) + " distinct", fewDistinct(distinct));
    for (const auto& [name, keys] : sets) {
        std::vector<uint64_t> expected = keys;
        std::sort(expected.begin(), expected.end());
        std::vector<uint64_t> bits = keys;
        mSortKeyBits(bits.data(), bits.size());
        EXPECT_EQ(bits, expected) << name;
    }
}

TEST(OrderedKeySortTest, InPlaceSortOrdersByKeyThenPlace) {
    for (const KeyShape& shape : kShapes) {
        const std::vector<uint64_t> keys = draw(shape, 23);
        std::vector<OrderedKey> items(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            items[i] = OrderedKey::of(keys[i], static_cast<INT4>((i * 7919) % keys.size()));
        std::vector<OrderedKey> expected = items;
        std::sort(expected.begin(), expected.end(), [](const OrderedKey& a, const OrderedKey& b) {
            return a.bits() < b.bits() || (a.bits() == b.bits() && a.place < b.place);
        });
        mSortOrderedKeys(items.data(), items.size());
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i].bits(), expected[i].bits()) << shape.name << " at " << i;
            ASSERT_EQ(items[i].place, expected[i].place) << shape.name << " at " << i;
        }
    }
}

} // namespace
