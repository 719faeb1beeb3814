// Multiple-comparison critical values and P values. References were computed once in R by an
// independent nested adaptive quadrature (over z ~ N(0, 1) and the chi distribution of s) with
// uniroot, and by qtukey/ptukey; the system's 48-point rules, six-decimal normal table and
// 9-step regula falsi agree with them to 5E-4 in the critical value.
#include "app/engine_reset.h"
#include "base/missing_value.h"
#include "columns/comparison_critical_values.h"
#include "numeric/critical_values.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class CriticalValuesTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

struct ManyToOneCase {
    double alpha;
    std::vector<double> lambda;
    INT4 df;
    double twoSided; // Dunnett
    double oneSided; // Hsu
};

const double kHalf = std::sqrt(0.5); // equal group sizes: correlation 1/2
// df 300 is above the system's limit of 240, where s is taken as known: the references are those
// of infinite degrees of freedom.
const std::vector<ManyToOneCase> kManyToOne = {
    {0.05, {kHalf, kHalf, kHalf}, 20, 2.5403496099, 2.1922834624},
    {0.05, {kHalf, kHalf, kHalf}, 10, 2.7589969784, 2.3375590696},
    {0.01, {kHalf, kHalf, kHalf}, 60, 3.0303164452, 2.7751927191},
    {0.05, {kHalf, kHalf, kHalf, kHalf, kHalf}, 15, 2.8160983414, 2.4444392957},
    {0.05, {0.5, 0.6, 0.7}, 12, 2.7147678161, 2.3250215693},
    {0.10, {0.3, 0.3, 0.8, 0.8}, 40, 2.2696522411, 1.9382472583},
    {0.05, {kHalf, kHalf}, 5, 3.0302359466, 2.4403786402},
    {0.05, {kHalf, kHalf, kHalf}, 300, 2.3489705903, 2.0620839329},
};

TEST_F(CriticalValuesTest, ManyToOneCriticalValuesAgreeWithQuadrature) {
    for (const auto& c : kManyToOne) {
        const INT4 k = static_cast<INT4>(c.lambda.size());
        SCOPED_TRACE(testing::Message() << "k " << k << " df " << c.df << " alpha " << c.alpha);
        EXPECT_NEAR(mDunnettCriticalValue(c.alpha, k, c.df, c.lambda.data(), g_CellStore), c.twoSided, 1E-3);
        EXPECT_NEAR(mHsuCriticalValue(c.alpha, k, c.df, c.lambda.data(), g_CellStore), c.oneSided, 1E-3);
        EXPECT_EQ(mGetErrorCount(), 0);
    }
}

TEST_F(CriticalValuesTest, ManyToOneUpperTails) {
    struct Case {
        double d;
        std::vector<double> lambda;
        INT4 df;
        double twoSided, oneSided;
    };
    const std::vector<Case> cases = {
        {2.0, {kHalf, kHalf, kHalf}, 20, 0.1430908420, 0.0716787169},
        {2.7, {0.5, 0.6, 0.7}, 12, 0.0513373645, 0.0257828843},
        {1.5, {kHalf, kHalf, kHalf, kHalf}, 8, 0.4246701828, 0.2189641545},
    };
    for (const auto& c : cases) {
        const INT4 k = static_cast<INT4>(c.lambda.size());
        EXPECT_NEAR(mDunnettUpperTail(c.d, k, c.df, c.lambda.data(), g_CellStore), c.twoSided, 2E-4);
        EXPECT_NEAR(mHsuUpperTail(c.d, k, c.df, c.lambda.data(), g_CellStore), c.oneSided, 2E-4);
    }
}

TEST_F(CriticalValuesTest, TukeyTwoGroupsIsTheScaledTPointUnrounded) {
    EXPECT_NEAR(mTukeyCriticalValue(0.05, 2, 10), std::sqrt(2.0) * 2.228138852, 1E-6);
}

TEST_F(CriticalValuesTest, TukeyTableHoldsWhereItDiffersFromTheExactPoint) {
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05, 3, 10), 3.88);
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05, 10, 1), 49.04); // the exact point rounds to 49.07
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05, 3, 1), 26.98);
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05, 10, 60), 4.65);
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05 + 1E-13, 4, 20), 3.96);
    double value = 0.0;
    for (auto [df, k, alpha] : {std::tuple{61, 3, 0.05}, {10, 11, 0.05}, {10, 2, 0.05}, {10, 3, 0.051}}) {
        mTukeyTableLookup(df, k, alpha, value);
        EXPECT_EQ(value, kMissingValue) << df << " " << k << " " << alpha;
    }
}

TEST_F(CriticalValuesTest, TukeyIntegratedValuesAreRoundedToTwoDecimals) {
    struct Case {
        INT4 k, df;
        double alpha, qtukey; // df above 240: qtukey at infinite degrees of freedom
    };
    const std::vector<Case> cases = {
        {3, 61, 0.05, 3.3972529279},   {4, 100, 0.05, 3.6950021917}, {5, 200, 0.05, 3.8930824398},
        {11, 10, 0.05, 5.7216718731},  {12, 30, 0.05, 5.0007984136}, {3, 300, 0.05, 3.3144931576},
        {6, 1000, 0.05, 4.0300920866}, {4, 20, 0.01, 5.0180161239},  {3, 10, 0.051, 3.8596548585},
        {11, 20, 0.05, 5.1083238589},  {8, 120, 0.10, 3.9864963688},
    };
    for (const auto& c : cases) {
        const double q = mTukeyCriticalValue(c.alpha, c.k, c.df);
        SCOPED_TRACE(testing::Message() << "k " << c.k << " df " << c.df << " alpha " << c.alpha);
        EXPECT_NEAR(q, c.qtukey, 0.011);
        EXPECT_NEAR(q * 100.0, std::round(q * 100.0), 1E-9);
    }
    EXPECT_DOUBLE_EQ(mTukeyCriticalValue(0.05, 3, 61), 3.40);
}

TEST_F(CriticalValuesTest, TukeyUpperTailTakesTheDifferenceInTUnits) {
    struct Case {
        double t;
        INT4 k, df;
        double ptukey; // ptukey(sqrt(2) t, k, df, lower.tail = FALSE); df 300 as infinite
    };
    for (const auto& c : std::vector<Case>{{2.5, 3, 10, 0.0740391956},
                                           {3.0, 5, 20, 0.0492255536},
                                           {2.0, 4, 300, 0.1879121104},
                                           {1.0, 6, 15, 0.9108566445}})
        EXPECT_NEAR(mTukeyUpperTail(c.t, c.k, c.df), c.ptukey, 2E-4) << c.t << " " << c.k << " " << c.df;
}

TEST_F(CriticalValuesTest, DistinctCorrelationFactors) {
    const double lambda[] = {0.5, 0.5, 0.3};
    INT4 m = 0, counts = 0, values = 0, factors = 0;
    mDistinctCorrelationFactors(3, lambda, m, counts, values, factors, g_CellStore);
    ASSERT_EQ(m, 2);
    EXPECT_EQ(g_CellStore.real(values), 0.3);
    EXPECT_EQ(g_CellStore.real(values + 1), 0.5);
    EXPECT_EQ(g_CellStore.integer(counts), 1);
    EXPECT_EQ(g_CellStore.integer(counts + 1), 2);
    EXPECT_NEAR(g_CellStore.real(factors), 1.0483, 1E-4);
    EXPECT_NEAR(g_CellStore.real(factors + 1), 1.1547, 1E-4);
}

TEST_F(CriticalValuesTest, StoreShortageLeavesTheMissingValue) {
    mResetEngineState(kGuardCells + 4);
    const double lambda[] = {kHalf, kHalf, kHalf};
    EXPECT_EQ(mDunnettCriticalValue(0.05, 3, 20, lambda, g_CellStore), kMissingValue);
    EXPECT_GT(mGetSevereErrorCount(), 0);
    EXPECT_EQ(mHsuUpperTail(2.0, 3, 20, lambda, g_CellStore), kMissingValue);
}

TEST_F(CriticalValuesTest, UnbracketedRootIsReportedNotReturnedUnset) {
    // alpha above 1 makes the target probability negative: no start value lies below it
    const double lambda[] = {kHalf, kHalf, kHalf};
    EXPECT_EQ(mDunnettCriticalValue(1.5, 3, 20, lambda, g_CellStore), kMissingValue);
    ASSERT_FALSE(mGetPendingOutput().empty());
    EXPECT_EQ(mGetPendingOutput().back().text, "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE 460300");
    EXPECT_GT(mGetSevereErrorCount(), 0);
    mResetEngineState();
    EXPECT_EQ(mHsuCriticalValue(1.5, 3, 20, lambda, g_CellStore), kMissingValue);
    EXPECT_EQ(mGetPendingOutput().back().text, "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE 461500");
}

} // namespace

namespace {

// With one error degree of freedom and many groups the 9 steps of the root search do not reach
// the studentized-range point (for 20 groups the probability at the last estimate misses 0.95 by
// 1.2E-3, twelve times the search's tolerance): the front end reports it and gives no value, as
// for a search that cannot start.
TEST_F(CriticalValuesTest, UnconvergedRootIsReportedNotReturned) {
    EXPECT_EQ(mTukeyCriticalValue(0.05, 20, 1), kMissingValue);
    ASSERT_FALSE(mGetPendingOutput().empty());
    EXPECT_EQ(mGetPendingOutput().back().text, "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE 459200");
    EXPECT_GT(mGetSevereErrorCount(), 0);
    // where the search converges nothing is reported: qtukey(0.95, 20, 10) = 6.466985
    mResetEngineState();
    EXPECT_NEAR(mTukeyCriticalValue(0.05, 20, 10), 6.47, 0.011);
    EXPECT_EQ(mGetErrorCount(), 0);
}

} // namespace
