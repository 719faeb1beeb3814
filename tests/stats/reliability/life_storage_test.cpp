// Storage of life-data results: parameter columns per problem with limits by side, the Weibull's
// reversed limit rows, the symmetric covariance matrix, and the small conversions.
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/life_storage.h"
#include "tests/support/storage_fixture.h"
#include "worksheet/access.h"

#include <cmath>

namespace {

class LifeStorageTest : public ksxtest::StorageTest {};

std::vector<double> columnValues(INT4 c) {
    std::vector<double> v;
    for (INT4 r = 1; r <= mGetRCRowCt(3, c); ++r)
        v.push_back(mGetNumericCell(c, r));
    return v;
}

TEST_F(LifeStorageTest, TwoProblemsFillTheirOwnColumnsByInterval) {
    LifeParameterStorage storage{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    LifeParameterValues v;
    v.distribution = LIFE_NORMAL;
    v.q = 2;
    v.estimates = {10.0, 2.0};
    v.se = {0.5, 0.25};
    for (INT4 h = 1; h <= 2; ++h) {
        v.problem = h;
        ASSERT_TRUE(mStoreLifeParameters(v, storage));
    }
    EXPECT_EQ(columnValues(2), (std::vector<double>{10.0, 2.0}));
    EXPECT_EQ(columnValues(4), (std::vector<double>{0.5, 0.25}));
    const std::vector<double> lower = columnValues(6), upper = columnValues(8);
    EXPECT_NEAR(lower[0], 10.0 - v.z * 0.5, 1e-12);
    EXPECT_NEAR(upper[0], 10.0 + v.z * 0.5, 1e-12);
    // the scale's limits are taken on the log scale
    EXPECT_NEAR(lower[1] * upper[1], 4.0, 1e-12);

    // a lower bound fills only the lower columns
    LifeParameterStorage bound{{}, {}, {11}, {12}};
    v.side = LIFE_LOWER_BOUND;
    v.problem = 1;
    ASSERT_TRUE(mStoreLifeParameters(v, bound));
    EXPECT_EQ(mGetRCRowCt(3, 11), 2);
    EXPECT_EQ(mGetRCRowCt(3, 12), 0);
}

TEST_F(LifeStorageTest, WeibullLimitsAreStoredInReverseOrder) {
    LifeParameterStorage storage{{}, {}, {1}, {2}};
    LifeParameterValues v;
    v.distribution = LIFE_WEIBULL;
    v.q = 2;
    v.estimates = {100.0, 2.0};
    v.se = {1.0, 0.1};
    ASSERT_TRUE(mStoreLifeParameters(v, storage));
    const std::vector<double> lower = columnValues(1);
    EXPECT_NEAR(lower[1], 100.0 - v.z, 1e-12);
    EXPECT_NEAR(lower[0], 2.0 * std::exp(-v.z * 0.05), 1e-12);
}

TEST_F(LifeStorageTest, LowerBoundOnlyStoresTheBoundAsLowerLimit) {
    LifeParameterStorage storage{{1}, {2}, {3}, {4}};
    LifeParameterValues v;
    v.distribution = LIFE_EXPONENTIAL;
    v.q = 1;
    v.estimates = {40.0};
    v.se = {kMissingValue};
    v.lowerBoundOnly = true;
    ASSERT_TRUE(mStoreLifeParameters(v, storage));
    EXPECT_EQ(columnValues(1)[0], kMissingValue);
    EXPECT_EQ(columnValues(3)[0], 40.0);
    EXPECT_EQ(columnValues(4)[0], kMissingValue);
}

TEST_F(LifeStorageTest, CovarianceMatrixIsSymmetric) {
    ASSERT_TRUE(mStoreCovarianceMatrix(1, 2, {4.0, 1.5, 9.0}, false, {}));
    EXPECT_EQ(mGetNumericMatrixCell(1, 1, 2), 1.5);
    EXPECT_EQ(mGetNumericMatrixCell(1, 2, 1), 1.5);
    EXPECT_EQ(mGetNumericMatrixCell(1, 2, 2), 9.0);
    // a fixed scale: the last row and column come from the supplied vector
    ASSERT_TRUE(mStoreCovarianceMatrix(2, 2, {4.0}, true, {0.0, 0.0}));
    EXPECT_EQ(mGetNumericMatrixCell(2, 1, 1), 4.0);
    EXPECT_EQ(mGetNumericMatrixCell(2, 2, 2), 0.0);
}

TEST_F(LifeStorageTest, Conversions) {
    double shape, scale;
    mWeibullShapeScale(LIFE_WEIBULL, std::log(100.0), 0.5, shape, scale);
    EXPECT_DOUBLE_EQ(shape, 2.0);
    EXPECT_NEAR(scale, 100.0, 1e-12);
    mWeibullShapeScale(LIFE_LOGNORMAL, 0.0, 0.5, shape, scale);
    EXPECT_EQ(shape, 1.0);
    EXPECT_EQ(mSeFromPackedDiagonal({4.0, 1.0, 9.0}, 2), (std::vector<double>{2.0, 3.0}));
    EXPECT_NEAR(mBackTransform(1, 2.0), 100.0, 1e-12);
    EXPECT_EQ(mBackTransform(2, kMissingValue), kMissingValue);
    ASSERT_TRUE(mAllocMissingColumn(3, 9));
    EXPECT_EQ(columnValues(9), std::vector<double>(3, kMissingValue));
}

} // namespace
