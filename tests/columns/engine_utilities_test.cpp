// Engine utilities: extreme values, decimal places, whole-number tests, rounded steps and
// complete-row lists.
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "columns/engine_utilities.h"
#include "services/decimals.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace ksxtest;

namespace {

TEST(EngineUtilities, MinMaxSkipsMissingValues) {
    double lo = 1, hi = 1;
    const double all[] = {M, M};
    mMinMaxIgnoringMissing(all, 2, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
    const double some[] = {M, 4, -2, 7, M};
    mMinMaxIgnoringMissing(some, 5, lo, hi);
    EXPECT_EQ(lo, -2.0);
    EXPECT_EQ(hi, 7.0);
}

TEST(EngineUtilities, FinestPowerOfTen) {
    struct Case {
        std::vector<double> values;
        double r;
        INT4 k;
    };
    const Case cases[] = {
        {{1, 2.5, 10}, 10, -1},       {{100, 300}, 300, 2}, {{0.25, 0.5}, 0.5, -2}, {{1, M, 3}, 3, 0},
        {{0.1234567891234}, 0.2, -8}, {{0, 0}, 0, 0},       {{1e-3, 7}, 7, -3},
    };
    for (const Case& c : cases) {
        INT4 k = 99;
        mDecimalsForValue(c.values.data(), static_cast<INT4>(c.values.size()), k, c.r);
        EXPECT_EQ(k, c.k) << c.values.front();
    }
}

// The value-by-value passes that the extremes and the decimal search of long columns must agree
// with: the first extreme met in row order (a zero keeps its sign), and k lowered at each value
// not close to a multiple of 10^k.
namespace plain {
void extremes(const std::vector<double>& v, double& lo, double& hi) {
    lo = hi = 0.0;
    bool seeded = false;
    for (const double x : v) {
        if (x == M)
            continue;
        if (!seeded) {
            lo = hi = x;
            seeded = true;
        }
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }
}
INT4 decimals(const double* v, INT4 n, INT4 stride, double r) {
    if (!(r > 0.0) || n < 1 || !std::isfinite(r))
        return 0;
    const INT4 k0 = static_cast<INT4>(std::trunc(std::log10(r))) + 1;
    const double absTol = 1e-12 * 0.05 * r;
    INT4 k = k0;
    double unit = std::pow(10.0, k);
    for (INT4 i = 0; i < n; ++i) {
        const double x = v[static_cast<size_t>(i) * static_cast<size_t>(stride)];
        if (x == M)
            continue;
        const double a = std::fabs(x);
        while (mIsCloseTo(a, std::trunc(a / unit + 0.5) * unit, 1e-12, absTol) == 0) {
            if (k <= k0 - 9)
                return k;
            unit = std::pow(10.0, --k);
            if (!(unit > 0.0))
                return k;
        }
    }
    return k;
}
} // namespace plain

// Long columns (the passes take runs of values together) give the extremes and decimal places
// of the plain passes, bit for bit: missing values, sums such as 0.1 + 0.2, decimals that first
// appear late, large and tiny magnitudes, zeros of both signs, not-a-number values and columns
// with nothing but missing values.
TEST(EngineUtilities, LongColumnsAgreeWithThePlainPasses) {
    struct Shape {
        const char* name;
        double (*value)(INT4 row);
    } shapes[] = {
        {"three decimals", [](INT4 r) { return (r * 7919 % 20000) / 1000.0 + (r % 10) * 0.1; }},
        {"sums of tenths", [](INT4 r) { return (r % 5) * 0.1 + (r % 3) * 0.2; }},
        {"missing runs", [](INT4 r) { return r % 700 < 400 ? M : (r % 9) * 0.25 - 1.0; }},
        {"all missing", [](INT4) { return M; }},
        {"integers, a decimal last", [](INT4 r) { return r == 5000 ? 0.001 : r % 97 * 1.0; }},
        {"every digit", [](INT4 r) { return std::sin(r * 1.37) * 123.0; }},
        {"large", [](INT4 r) { return (r % 11) * 1E15 - 5E15 + (r % 2) * 0.5; }},
        {"tiny", [](INT4 r) { return (r % 13) * 1E-300; }},
        {"zeros of both signs", [](INT4 r) { return r % 2 ? 0.0 : -0.0; }},
        {"zeros, then positives", [](INT4 r) { return r < 2500 ? (r % 3 ? -0.0 : 0.0) : r * 0.5; }},
        {"zeros, then negatives", [](INT4 r) { return r < 2500 ? (r % 3 ? 0.0 : -0.0) : -r * 0.5; }},
        {"positives, then zeros", [](INT4 r) { return r == 1   ? 5.0
                                                      : r == 2 ? 7.0
                                                      : r == 3 ? -0.0
                                                               : 0.0; }},
        {"negatives, then zeros", [](INT4 r) { return r == 1   ? -5.0
                                                      : r == 2 ? -7.0
                                                      : r == 3 ? 0.0
                                                               : -0.0; }},
        {"not a number", [](INT4 r) { return r == 3000 ? std::nan("") : (r % 10) * 0.3; }},
        {"not a number first", [](INT4 r) { return r == 1 ? std::nan("") : (r % 10) * 0.3; }},
        {"half steps", [](INT4 r) { return (r % 1000) / 10.0 + (r % 333 == 0 ? 0.05 : 0.0); }},
    };
    for (const Shape& shape : shapes) {
        for (const INT4 rows : {5000, 300, 9, 1}) {
            std::vector<double> v(static_cast<size_t>(rows));
            for (INT4 r = 0; r < rows; ++r)
                v[static_cast<size_t>(r)] = shape.value(r + 1);
            double lo = 1, hi = 1, wantLo = 0, wantHi = 0;
            mMinMaxIgnoringMissing(v.data(), rows, lo, hi);
            plain::extremes(v, wantLo, wantHi);
            EXPECT_EQ(std::bit_cast<uint64_t>(lo), std::bit_cast<uint64_t>(wantLo))
                << shape.name << " " << rows;
            EXPECT_EQ(std::bit_cast<uint64_t>(hi), std::bit_cast<uint64_t>(wantHi))
                << shape.name << " " << rows;
            const double r = std::fmax(-wantLo, wantHi);
            INT4 k = 99;
            mDecimalsForValue(v.data(), rows, k, r);
            EXPECT_EQ(k, plain::decimals(v.data(), rows, 1, r)) << shape.name << " " << rows;
            const INT4 half = rows / 2;
            mDecimalsForValue(v.data(), 2, half, k, r);
            EXPECT_EQ(k, plain::decimals(v.data(), half, 2, r)) << shape.name << " " << rows;
        }
    }
}

TEST(EngineUtilities, WholeNumbers) {
    INT4 flag = -1;
    const double big[] = {1, 10001};
    mAreValuesIntegral(flag, 2, big, 1, 10001);
    EXPECT_EQ(flag, 0);
    const double almost[] = {3.00000000001, 1, M};
    mAreValuesIntegral(flag, 3, almost, 1, 3);
    EXPECT_EQ(flag, 1);
    const double half[] = {2.5};
    mAreValuesIntegral(flag, 1, half, 2.5, 2.5);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mIsIntegralData(almost, 3), 1);
    EXPECT_EQ(mIsIntegralData(half, 1), 0);
    const double none[] = {M};
    EXPECT_EQ(mIsIntegralData(none, 1), -1);
}

TEST(EngineUtilities, NiceSteps) {
    const double table[] = {1, 2, 5, 10};
    struct Case {
        double hi, lo;
        INT4 p, zero, count;
        double step;
    };
    for (const Case c : {Case{97, 3, 10, 0, 10, 10}, Case{97, 3, 5, 0, 5, 20}, Case{5, -5, 10, 1, 6, 2},
                         Case{5, -5, 12, 1, 12, 1}}) {
        INT4 count = 0;
        double mantissa = 0, power = 0, step = 0;
        mNiceStep(c.hi, c.lo, table, 4, c.p, c.zero, count, mantissa, power, step);
        EXPECT_EQ(step, c.step) << c.p;
        EXPECT_EQ(count, c.count) << c.p;
    }
}

TEST(EngineUtilities, InsertionSortAndFill) {
    double v[] = {3, -1, 2, 2};
    mInsertionSort(v, 4);
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{-1, 2, 2, 3}));
    mFillDoubles(2, v, 9);
    EXPECT_EQ(v[1], 9);
}

using CompleteRows = StorageTest;

TEST_F(CompleteRows, ListsRowsWithoutMissingValues) {
    numericColumn(1, {1, M, 3, 4});
    numericColumn(2, {1, 2, M, 4});
    const INT4 offsets[] = {column(1).offset, column(2).offset};
    INT4 count = 0, area = 0;
    const INT4 topBefore = top();
    mCompleteRowMask(2, offsets, 4, count, area, g_CellStore);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(g_CellStore.integer(area), 1);
    EXPECT_EQ(g_CellStore.integer(area + 1), 4);
    EXPECT_EQ(top(), topBefore + 2); // the unused end was given back: 2 integers in 2 cells
    const INT4 columns[] = {1, 2};
    mCompleteRowsAny(2, columns, count, area, g_CellStore);
    EXPECT_EQ(count, 2);
    INT4 n = 0;
    mRowIndexOfVariable(1, area, n, g_CellStore);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(g_CellStore.integer(area + 3), 4);
}

} // namespace
