// Engine utilities: extreme values, decimal places, whole-number tests, rounded steps and
// complete-row lists.
#include "support/storage_fixture.h"

#include "columns/engine_utilities.h"

#include <vector>

using namespace ksxtest;

namespace {

constexpr double M = kMissingValue;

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
