// Multiple-comparison critical values and P values. References were computed once by an
// independent nested quadrature (over z ~ N(0, 1) and the chi distribution of s, on fixed fine
// panels, with a secant root search), checked against a 16-digit one; the many-to-one values to
// 10 decimals, the rest to 14 digits.
#include "app/startup/engine_reset.h"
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
const std::vector<ManyToOneCase> kManyToOne = {
    {0.05, {kHalf, kHalf, kHalf}, 20, 2.5403496099, 2.1922834624},
    {0.05, {kHalf, kHalf, kHalf}, 10, 2.7589969784, 2.3375590696},
    {0.01, {kHalf, kHalf, kHalf}, 60, 3.0303164452, 2.7751927191},
    {0.05, {kHalf, kHalf, kHalf, kHalf, kHalf}, 15, 2.8160983414, 2.4444392957},
    {0.05, {0.5, 0.6, 0.7}, 12, 2.7147678161, 2.3250215693},
    {0.10, {0.3, 0.3, 0.8, 0.8}, 40, 2.2696522411, 1.9382472583},
    {0.05, {kHalf, kHalf}, 5, 3.0302359466, 2.4403786402},
    {0.05, {kHalf, kHalf, kHalf}, 300, 2.3609482884, 2.0703311402},
};

TEST_F(CriticalValuesTest, ManyToOneCriticalValuesAgreeWithQuadrature) {
    for (const auto& c : kManyToOne) {
        const INT4 k = static_cast<INT4>(c.lambda.size());
        SCOPED_TRACE(testing::Message() << "k " << k << " df " << c.df << " alpha " << c.alpha);
        EXPECT_NEAR(mDunnettCriticalValue(c.alpha, k, c.df, c.lambda.data(), g_CellStore), c.twoSided, 1E-9);
        EXPECT_NEAR(mHsuCriticalValue(c.alpha, k, c.df, c.lambda.data(), g_CellStore), c.oneSided, 1E-9);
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
        EXPECT_NEAR(mDunnettUpperTail(c.d, k, c.df, c.lambda.data(), g_CellStore), c.twoSided, 1E-9);
        EXPECT_NEAR(mHsuUpperTail(c.d, k, c.df, c.lambda.data(), g_CellStore), c.oneSided, 1E-9);
    }
}

TEST_F(CriticalValuesTest, TukeyTwoGroupsIsTheScaledTPointUnrounded) {
    EXPECT_NEAR(mTukeyCriticalValue(0.05, 2, 10), std::sqrt(2.0) * 2.228138852, 1E-6);
}

// The points themselves, unrounded: the intervals are built on them, and the printed critical
// value rounds them (for 10 means and 1 degree of freedom the point is 49.07, not the 49.04 of
// the old tables).
TEST_F(CriticalValuesTest, TukeyCriticalValuesAreTheExactPoints) {
    struct Case {
        INT4 k, df;
        double alpha, q;
    };
    const std::vector<Case> cases = {
        {3, 12, 0.05, 3.7729289657270084}, {3, 297, 0.05, 3.331215116569065},
        {10, 1, 0.05, 49.071022423709636}, {20, 1, 0.05, 59.557569913423535},
        {20, 10, 0.05, 6.466985023715697}, {6, 1000, 0.05, 4.0379325578224785},
        {5, 5, 0.001, 13.929956698552832}, {4, 20, 0.01, 5.018016131510521},
        {8, 120, 0.10, 3.986496368473679}, {50, 100, 0.05, 5.833357048760384},
        {11, 10, 0.05, 5.721671890462698}, {12, 30, 0.05, 5.000798413891775},
        {3, 61, 0.05, 3.3972529273235335}, {4, 10, 0.5, 2.0489016042497505},
        {3, 2, 0.05, 8.33078264563705},    {3, 1, 0.05, 26.97552986950005},
        {4, 30, 1E-6, 9.555167805607509},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " df " << c.df << " alpha " << c.alpha);
        EXPECT_NEAR(mTukeyCriticalValue(c.alpha, c.k, c.df), c.q, 1E-9 * c.q);
        EXPECT_EQ(mGetErrorCount(), 0);
    }
}

TEST_F(CriticalValuesTest, TukeyUpperTailTakesTheDifferenceInTUnits) {
    struct Case {
        double t;
        INT4 k, df;
        double ptukey; // P(Q > sqrt(2) t)
    };
    for (const auto& c : std::vector<Case>{{2.5, 3, 10, 0.0740391956473484},
                                           {3.0, 5, 20, 0.04922555354962347},
                                           {2.0, 4, 300, 0.19026450051339724},
                                           {1.0, 6, 15, 0.910856644460774}})
        EXPECT_NEAR(mTukeyUpperTail(c.t, c.k, c.df), c.ptukey, 1E-10 * c.ptukey)
            << c.t << " " << c.k << " " << c.df;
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
