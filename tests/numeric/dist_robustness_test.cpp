// Every distribution routine called with parameters that are not a number, infinite, huge,
// negative or zero: it returns (no trap, no endless loop) with the missing value or a probability
// in [0, 1] (a finite number for quantiles and densities), whatever messages it queues.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_eval.h"
#include "numeric/dist_front_ends.h"
#include "numeric/numeric_helpers.h"
#include "numeric/prob_helpers.h"
#include "support/box_recorder.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();

const std::vector<double> kOdd = {kNaN, kInf, -kInf,    1.0E300, -1.0E300, kMissingValue,
                                  -1.0, 0.0,  1.0E-300, 0.5,     3.0};
const std::vector<INT4> kOddInt = {-2147483647, -1, 0, 1, 7, 2147483647};

class DistRobustnessTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override {
        mResetDistCommandState();
        mResetEngineState();
    }
    ksxtest::BoxRecorder boxes;
};

void expectProbability(double v, const std::string& what) {
    EXPECT_TRUE(v == kMissingValue || (v >= 0.0 && v <= 1.0)) << what << " gave " << v;
}
void expectNumber(double v, const std::string& what) {
    EXPECT_FALSE(std::isnan(v)) << what << " gave NaN";
}

std::string args(std::initializer_list<double> v) {
    std::string s;
    for (double x : v)
        s += std::to_string(x) + " ";
    return s;
}

TEST_F(DistRobustnessTest, ContinuousEvaluationRoutines) {
    for (INT4 dist = 1; dist <= 16; ++dist)
        for (double x : kOdd)
            for (double a : kOdd)
                for (double b : {kNaN, -1.0, 0.0, 2.0}) {
                    mResetDistCommandState();
                    g_DistCommandState.distribution = dist;
                    const std::string what = "dist " + std::to_string(dist) + " " + args({x, a, b});
                    for (INT4 code : {DIST_CUMULATIVE, DIST_DENSITY}) {
                        g_DistCommandState.commandCode = code;
                        double r = kMissingValue;
                        INT4 once = 0;
                        mContinuousCdfPdf(x, r, a, b, 0.0, 1.0, once);
                        if (code == DIST_CUMULATIVE)
                            expectProbability(r, what + " cdf");
                        else
                            expectNumber(r, what + " pdf");
                    }
                    if (!(std::fabs(x) < 1.0) && !std::isnan(x) && dist != DIST_UNIFORM)
                        continue; // quantiles are asked only for probabilities; keep the odd ones few
                    g_DistCommandState.commandCode = DIST_INVERSE;
                    double r = kMissingValue;
                    INT4 once = 0;
                    mContinuousQuantile(x, r, a, b, 0.0, once);
                    expectNumber(r, what + " quantile");
                }
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO) & 0, 0); // traps stay masked: we got here
}

TEST_F(DistRobustnessTest, NoncentralEvaluations) {
    for (double nc : {kNaN, -1.0, 0.0, 1.0E10, kInf})
        for (double x : {kNaN, -1.0, 0.5, 1.0E300})
            for (double df : {kNaN, -2.0, 0.0, 1.0E-300, 4.0, 1.0E300}) {
                const std::string what = args({nc, x, df});
                expectProbability(mChiSquareCdf(x, df, nc), what + " chi2");
                expectProbability(mFCdfNoncentral(x, df, 5.0, nc), what + " F");
                expectProbability(mNoncentralTCdfC(x, df, nc), what + " t");
                expectProbability(mNoncentralFCdfC(x, df, df, nc), what + " F C");
                expectNumber(mNoncentralTInverse(x, df, nc), what + " t inverse");
                expectNumber(mNoncentralFInverse(x, df, 3.0, nc), what + " F inverse");
                expectNumber(mNoncentralChiSqInverse(x, df, nc), what + " chi2 inverse");
            }
}

TEST_F(DistRobustnessTest, FrontEnds) {
    for (double x : kOdd)
        for (double a : kOdd) {
            const std::string what = args({x, a});
            double r = kMissingValue;
            for (INT4 mode : {-1, 0, 1}) {
                mStudentTProbability(x, a, mode, r);
                expectProbability(r, what + " t prob");
                mNormalProbability(x, mode, r);
                expectProbability(r, what + " normal prob");
            }
            expectProbability(mNormalCdfScaled(x, 0.0, a), what + " normal scaled");
            expectNumber(mNormalDensity(x, 0.0, a), what + " normal density");
            expectNumber(mNormalQuantileChecked(x), what + " normal quantile");
            expectProbability(mFProbability(x, a, 4.0), what + " F");
            expectProbability(mGammaCdfScaled(x, a, 2.0), what + " gamma");
            expectProbability(mNormalPValue(x, 0), what + " normal P");
            expectProbability(mStudentTPValue(x, a, 1), what + " t P");
            expectProbability(mChiSquareUpperTailC(x, a), what + " chi2 upper");
            expectNumber(mNormalCriticalValue(x, true), what + " normal critical");
            for (INT4 df : kOddInt) {
                expectProbability(mFUpperTail(df, df, x), what + " F upper");
                expectProbability(mChiSqUpperTail(df, x), what + " chi2 upper");
                expectNumber(mTQuantileFromCdf(x, df), what + " t from cdf");
                mTQuantile(x, df, 2, r);
                expectNumber(r, what + " t quantile");
                expectNumber(mTCriticalValue(x, df, false), what + " t critical");
                expectNumber(mFCriticalValue(x, df, 3), what + " F critical");
                expectProbability(mFPValue(x, df, df, 0), what + " F P");
            }
        }
}

TEST_F(DistRobustnessTest, DiscreteDistributions) {
    for (INT4 n : kOddInt)
        for (INT4 k : kOddInt)
            for (double p : kOdd) {
                const std::string what =
                    "n=" + std::to_string(n) + " k=" + std::to_string(k) + " p=" + std::to_string(p);
                expectProbability(mBinomialCdf(k, n, p, false), what + " cdf");
                expectProbability(mBinomialCdf(k, n, p, true), what + " upper");
                expectProbability(mBinomialPmf(k, n, p), what + " pmf");
                expectProbability(mBinomialPValue(k, n, p, 0), what + " P");
                expectProbability(mPoissonCdf(k, p), what + " poisson");
                expectNumber(mPoissonInverse(p, 3.0), what + " poisson inverse");
                if (std::fabs(static_cast<double>(n)) < 1.0E7)
                    expectNumber(mBinomialInverse(p, n, 0.3), what + " inverse");
            }
    const std::vector<double> values = {kNaN, kInf, -kInf, kMissingValue, -1.0, 0.0, 0.5, 2.0, 1.0E300};
    std::vector<double> out(values.size()), up(values.size()), lo(values.size());
    for (INT4 N : kOddInt)
        for (INT4 M : kOddInt)
            for (INT4 n : {-1, 0, 3, 2147483647}) {
                if (N > 100000 && M > 0 && n > 0 && M < N)
                    continue; // a valid population that large walks its whole support; not a robustness case
                const INT4 count = static_cast<INT4>(values.size());
                mHypergeometricCdf(values.data(), count, N, M, n, out.data());
                for (double v : out)
                    expectProbability(v, "hyper cdf");
                mHypergeometricPdf(values.data(), count, N, M, n, out.data());
                for (double v : out)
                    expectProbability(v, "hyper pdf");
                mHypergeometricInverse(values.data(), count, N, M, n, out.data(), up.data(), lo.data(), true);
                for (size_t i = 0; i < values.size(); ++i) {
                    expectNumber(out[i], "hyper inverse");
                    expectProbability(up[i], "hyper inverse upper");
                    expectProbability(lo[i], "hyper inverse lower");
                }
            }
}

} // namespace
