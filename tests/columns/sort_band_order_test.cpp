// The row sort that SORT relies on gives exactly the order of a plain stable bottom-up merge
// sort with the closeness band, also on keys full of near ties, equal keys and missing values.
#include "support/data_session_fixture.h"

#include "columns/levels.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// The plain merge sort: runs of 1, 2, 4, ...; a later row goes first only when its key lies
// beyond the earlier key x by more than tol + 1e-12 |x|, tol = 1e-14 x the largest magnitude.
std::vector<INT4> referenceOrder(const std::vector<double>& keys, bool descending) {
    const INT4 n = static_cast<INT4>(keys.size());
    double lo = 0, hi = 0;
    bool seeded = false;
    for (const double v : keys) {
        if (v == kMissingValue)
            continue;
        lo = seeded ? std::fmin(lo, v) : v;
        hi = seeded ? std::fmax(hi, v) : v;
        seeded = true;
    }
    const double tol = 1e-12 * 0.01 * std::fmax(-lo, hi);
    auto rightFirst = [&](INT4 l, INT4 r) {
        const double x = keys[static_cast<size_t>(l - 1)], y = keys[static_cast<size_t>(r - 1)];
        const double band = tol + std::fabs(x) * 1e-12;
        return descending ? y > x + band : y < x - band;
    };
    std::vector<INT4> from(static_cast<size_t>(n)), to(static_cast<size_t>(n));
    std::iota(from.begin(), from.end(), 1);
    for (INT4 run = 1; run < n; run *= 2) {
        for (INT4 start = 0; start < n; start += 2 * run) {
            const INT4 mid = std::min(start + run, n), end = std::min(start + 2 * run, n);
            INT4 a = start, b = mid, out = start;
            while (a < mid && b < end)
                to[static_cast<size_t>(out++)] =
                    rightFirst(from[static_cast<size_t>(a)], from[static_cast<size_t>(b)])
                        ? from[static_cast<size_t>(b++)]
                        : from[static_cast<size_t>(a++)];
            while (a < mid)
                to[static_cast<size_t>(out++)] = from[static_cast<size_t>(a++)];
            while (b < end)
                to[static_cast<size_t>(out++)] = from[static_cast<size_t>(b++)];
        }
        from.swap(to);
    }
    return from;
}

using SortBandOrderTest = DataSessionTest;

TEST_F(SortBandOrderTest, SameOrderAsThePlainMergeSort) {
    uint64_t state = 7;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    struct Shape {
        const char* name;
        INT4 rows;
        double spread; // keys are 1 + spread x uniform, so small spreads are full of near ties;
                       // a negative spread draws from a few negatives, both zeros and tiny values
        double missingShare;
    };
    const Shape shapes[] = {
        {"near ties everywhere", 5000, 1e-10, 0.0},
        {"chains of near ties", 3000, 3e-9, 0.05},
        {"few near ties", 20000, 1.0, 0.01},
        {"duplicates", 5000, 0.0, 0.2},
        {"wide range", 4097, 1e6, 0.1},
        {"odd size", 777, 5e-11, 0.0},
        {"signed zeros and negatives", 3001, -1.0, 0.1},
    };
    for (const Shape& shape : shapes) {
        std::vector<double> keys;
        for (INT4 r = 0; r < shape.rows; ++r) {
            const double u = next();
            if (u < shape.missingShare)
                keys.push_back(kMissingValue);
            else if (shape.spread < 0.0) {
                const double drawn[] = {-2.5, -1.0, -0.0, 0.0, 1.0, -1e-300, 1e-300};
                keys.push_back(drawn[static_cast<size_t>(next() * 7)]);
            } else if (shape.spread == 0.0)
                keys.push_back(std::floor(next() * 10));
            else
                keys.push_back(1 + shape.spread * next() * (shape.spread > 1 ? (next() < 0.5 ? -1 : 1) : 1));
        }
        setNumbers(1, keys);
        for (const INT4 descending : {0, 1}) {
            std::vector<INT4> index(static_cast<size_t>(shape.rows));
            std::iota(index.begin(), index.end(), 1);
            mSortRowsByColumn(1, shape.rows, index.data(), descending, 0, g_CellStore);
            EXPECT_EQ(index, referenceOrder(keys, descending == 1))
                << shape.name << " descending " << descending;
        }
    }
}

// A sort by a later key starts from the order an earlier key left: rows with equal keys keep that
// order, whatever it is (keys far apart, so the band merge is a plain stable sort).
TEST_F(SortBandOrderTest, EqualKeysKeepAnyStartingOrder) {
    const INT4 rows = 3000;
    std::vector<double> keys;
    uint64_t state = 11;
    for (INT4 r = 0; r < rows; ++r) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const INT4 draw = static_cast<INT4>((state >> 33) % 12);
        keys.push_back(draw == 11 ? kMissingValue : draw - 5.0);
    }
    setNumbers(1, keys);
    std::vector<INT4> start(static_cast<size_t>(rows));
    for (INT4 i = 0; i < rows; ++i)
        start[static_cast<size_t>(i)] = (i * 1777) % rows + 1; // a scrambled order of 1..rows
    for (const INT4 descending : {0, 1}) {
        std::vector<INT4> index = start;
        mSortRowsByColumn(1, rows, index.data(), descending, 0, g_CellStore);
        std::vector<INT4> expected = start;
        std::stable_sort(expected.begin(), expected.end(), [&](INT4 a, INT4 b) {
            const double x = keys[static_cast<size_t>(a - 1)], y = keys[static_cast<size_t>(b - 1)];
            return descending == 1 ? x > y : x < y;
        });
        EXPECT_EQ(index, expected) << "descending " << descending;
    }
}

} // namespace
