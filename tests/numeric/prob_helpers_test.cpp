// Probability helpers against reference values computed once with R
// (tests/numeric/reference/prob_helpers.R: pbinom, dbinom, qbinom, ppois, qpois, phyper, dhyper,
// qhyper, qt, qf, qchisq with noncentrality; the binomial P value by its likelihood-ratio
// definition). Tolerances: the incomplete beta and gamma ratios give 14 digits (1E-12 here);
// the binomial mass through ln Gamma loses about 1E-16 n ln n (1E-9 at n = 1E6); the
// hypergeometric walk accumulates the rounding of its recursion (1E-11); noncentral quantiles
// agree with R to its own accuracy (1E-8), the t ones to that of the normal tail (1E-7).
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/prob_helpers.h"
#include "services/ksx_message.h"
#include "services/random.h"
#include "support/box_recorder.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

class ProbHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
    ksxtest::BoxRecorder boxes;

    bool asserted(const std::string& expression) const {
        for (const auto& b : boxes.boxes)
            if (b.text.find(expression) != std::string::npos &&
                b.text.find("ProbUtil.cpp") != std::string::npos)
                return true;
        return false;
    }
};

struct BinomialCase {
    double k, n, p, lower, upper, mass;
};
const BinomialCase kBinomial[] = {
    {3, 10, 0.5, 0.17187500000000006, 0.9453125, 0.11718750000000014},
    {0, 10, 0.5, 0.00097656250000000022, 1, 0.0009765625},
    {10, 10, 0.5, 1, 0.00097656250000000022, 0.0009765625},
    {7, 20, 0.13, 0.99760995052380586, 0.010347382134523289, 0.007957332658329189},
    {150, 1000, 0.17000000000000001, 0.04861674021722602, 0.95954623209258649, 0.0081629723098124597},
    {0, 50, 0.001, 0.95120562819703136, 1, 0.95120562819703136},
    {45, 50, 0.999, 2.0407861493411171e-09, 0.99999999998469746, 2.0254836203087959e-09},
    {1, 1, 0.29999999999999999, 1, 0.29999999999999999, 0.29999999999999999},
    {480000, 1000000, 0.47999999999999998, 0.50040458520301223, 0.50039393823237366, 0.00079852343538596425},
};

TEST_F(ProbHelpersTest, Binomial) {
    for (const auto& c : kBinomial) {
        const INT4 k = static_cast<INT4>(c.k), n = static_cast<INT4>(c.n);
        const std::string what =
            "k=" + std::to_string(k) + " n=" + std::to_string(n) + " p=" + std::to_string(c.p);
        expectNear(mBinomialCdf(k, n, c.p, false), c.lower, 1e-12, 0, what + " lower");
        expectNear(mBinomialCdf(k, n, c.p, true), c.upper, 1e-12, 0, what + " upper");
        expectNear(mBinomialPmf(k, n, c.p), c.mass, n >= 1000 ? 1e-9 : 1e-12, 0, what + " mass");
    }
    EXPECT_NEAR(mBinomialCdf(3, 10, 0.5, false), 176.0 / 1024.0, 1e-15);
    EXPECT_NEAR(mBinomialCdf(3, 10, 0.5, true), 968.0 / 1024.0, 1e-15);
    EXPECT_EQ(mBinomialCdf(-1, 10, 0.5, false), 0.0);
    EXPECT_EQ(mBinomialCdf(10, 10, 0.5, false), 1.0);
    EXPECT_EQ(mBinomialPmf(-1, 10, 0.5), 0.0);
    EXPECT_EQ(mBinomialPmf(11, 10, 0.5), 0.0);
    double r;
    mBinomialCdfRef(3, 10, 0.5, r);
    EXPECT_NEAR(r, 176.0 / 1024.0, 1e-15);
    mBinomialPmfRef(0, 10, 0.5, r);
    EXPECT_EQ(r, 1.0 / 1024.0);
    EXPECT_TRUE(boxes.boxes.empty());
}

struct InverseCase {
    double prob, n, p, k;
};
const InverseCase kBinomialInverse[] = {
    {0.5, 10, 0.5, 5},
    {0.171875, 10, 0.5, 3},
    {0.98999999999999999, 20, 0.13, 7},
    {9.9999999999999995e-07, 1000, 0.17000000000000001, 116},
    {0.99999899999999997, 1000, 0.17000000000000001, 229},
    {0.29999999999999999, 1, 0.29999999999999999, 0},
    {0.31, 1, 0.29999999999999999, 0},
    {0.5, 2000000000, 0.29999999999999999, 600000000},
};

TEST_F(ProbHelpersTest, BinomialInverse) {
    for (const auto& c : kBinomialInverse)
        EXPECT_EQ(mBinomialInverse(c.prob, static_cast<INT4>(c.n), c.p), c.k)
            << "prob=" << c.prob << " n=" << c.n << " p=" << c.p;
    // exactly P(X <= 3) gives 3; prob 1 gives n
    EXPECT_EQ(mBinomialInverse(mBinomialCdf(3, 10, 0.5, false), 10, 0.5), 3.0);
    EXPECT_EQ(mBinomialInverse(1.0, 10, 0.5), 10.0);
    double r;
    EXPECT_EQ(mBinomialInverseRef(0.5, 10, 0.5, r), 5.0);
    EXPECT_EQ(r, 5.0);
    EXPECT_FALSE(g_MessageCollector.queued);
    EXPECT_TRUE(boxes.boxes.empty());
}

struct PValueCase {
    double k, n, p, pvalue;
};
const PValueCase kBinomialPValue[] = {
    {2, 20, 0.29999999999999999, 0.052627948729727092},
    {12, 20, 0.29999999999999999, 0.012775421309321411},
    {0, 15, 0.20000000000000001, 0.039424121798655995},
    {15, 15, 0.20000000000000001, 3.2767999999999925e-11},
    {30, 100, 0.45000000000000001, 0.0024740516470749185},
    {1, 40, 0.10000000000000001, 0.12237563868784099},
    {55, 60, 0.80000000000000004, 0.01693188907487116},
};

TEST_F(ProbHelpersTest, BinomialPValue) {
    for (const auto& c : kBinomialPValue)
        expectNear(mBinomialPValue(static_cast<INT4>(c.k), static_cast<INT4>(c.n), c.p, 0), c.pvalue, 1e-12,
                   0, "k=" + std::to_string(c.k) + " n=" + std::to_string(c.n) + " p=" + std::to_string(c.p));
    EXPECT_EQ(mBinomialPValue(5, 10, 0.5, 0), 1.0);
    EXPECT_NEAR(mBinomialPValue(2, 10, 0.5, 0), 112.0 / 1024.0, 1e-15);
    EXPECT_EQ(mBinomialPValue(6, 20, 0.3, 0), 1.0); // k/n equals p
    EXPECT_NEAR(mBinomialPValue(3, 10, 0.5, -1), 176.0 / 1024.0, 1e-15);
    EXPECT_NEAR(mBinomialPValue(3, 10, 0.5, 1), 968.0 / 1024.0, 1e-15);
    EXPECT_NEAR(mBinomialLogLikelihoodRatio(20, 2, 0.3), 2 * std::log(0.1 / 0.3) + 18 * std::log(0.9 / 0.7),
                1e-14);
    EXPECT_EQ(mBinomialLogLikelihoodRatio(20, 0, 0.3), 20 * std::log(1 / 0.7));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mBinomialPValue(3, 10, 0.5, 2), kMissingValue);
    EXPECT_TRUE(asserted("i4Alternative <= +1"));
    EXPECT_EQ(mBinomialPValue(3, 10, 0.5, -2), kMissingValue);
    EXPECT_TRUE(asserted("i4Alternative >= -1"));
}

struct PoissonCase {
    double k, mu, p;
};
const PoissonCase kPoisson[] = {
    {0, 2, 0.1353352832366127},      {3, 2, 0.85712346049854704},
    {10, 0.5, 0.9999999999922593},   {100, 80, 0.98683114512406611},
    {900, 700, 0.99999999999980616}, {0, 1.0000000000000001e-05, 0.99999000004999983},
};
const PoissonCase kPoissonInverse[] = {
    // prob, mu, k
    {0.5, 2, 2},
    {0.98999999999999999, 2, 6},
    {1e-10, 80, 30},
    {0.99999899999999997, 700, 829},
    {0.20000000000000001, 1.0000000000000001e-05, 0},
};

TEST_F(ProbHelpersTest, Poisson) {
    for (const auto& c : kPoisson)
        expectNear(mPoissonCdf(static_cast<INT4>(c.k), c.mu), c.p, 1e-12, 0,
                   "k=" + std::to_string(c.k) + " mu=" + std::to_string(c.mu));
    for (const auto& c : kPoissonInverse)
        EXPECT_EQ(mPoissonInverse(c.k, c.mu), c.p) << "prob=" << c.k << " mu=" << c.mu;
    EXPECT_EQ(mPoissonCdf(-1, 2.0), 0.0);
    EXPECT_EQ(mPoissonInverse(0.5 * std::exp(-2.0), 2.0), 0.0); // below P(X = 0)
    double r;
    mPoissonCdfRef(3, 2.0, r);
    expectNear(r, 0.85712346049854704, 1e-12, 0, "Ref");
    EXPECT_EQ(mPoissonInverseRef(0.5, 2.0, r), 2.0);
    EXPECT_FALSE(g_MessageCollector.queued);
    EXPECT_TRUE(boxes.boxes.empty());
}

struct HyperCase {
    double x, N, M, n, cdf, pdf;
};
const HyperCase kHyper[] = {
    {2, 20, 7, 5, 0.79321465428276561, 0.38738390092879266},
    {0, 20, 7, 5, 0.083010835913312653, 0.083010835913312653},
    {5, 20, 7, 5, 1, 0.0013544891640866889},
    {7, 100, 30, 20, 0.79536706716325412, 0.18028721092955508},
    {3000, 10000, 4000, 7000, 1, 6.2483317932839869e-20},
    {2850, 10000, 4000, 7000, 0.98783943836682564, 0.0014843825960135745},
    {1, 1, 1, 1, 1, 1},
};
const HyperCase kHyperInverse[] = {
    // p, N, M, n, x
    {0.5, 20, 7, 5, 2, 0},
    {0.01, 100, 30, 20, 2, 0},
    {0.999, 100, 30, 20, 12, 0},
    {0.29999999999999999, 10000, 4000, 7000, 2788, 0},
};

TEST_F(ProbHelpersTest, HypergeometricOneAtATime) {
    for (const auto& c : kHyper) {
        const INT4 N = static_cast<INT4>(c.N), M = static_cast<INT4>(c.M), n = static_cast<INT4>(c.n);
        const std::string what = "x=" + std::to_string(c.x) + " N=" + std::to_string(N);
        double cdf, pdf;
        mHypergeometricCdf(&c.x, 1, N, M, n, &cdf);
        mHypergeometricPdf(&c.x, 1, N, M, n, &pdf);
        expectNear(cdf, c.cdf, 1e-11, 0, what + " cdf");
        expectNear(pdf, c.pdf, 1e-11, 0, what + " pdf");
        expectNear(mHypergeometricPmf(static_cast<INT4>(c.x), N, M, n), c.pdf, 1e-11, 0, what + " pmf");
    }
    for (const auto& c : kHyperInverse) {
        double x;
        mHypergeometricInverse(&c.x, 1, static_cast<INT4>(c.N), static_cast<INT4>(c.M),
                               static_cast<INT4>(c.n), &x, nullptr, nullptr, false);
        EXPECT_EQ(x, c.cdf) << "p=" << c.x << " N=" << c.N;
    }
    EXPECT_FALSE(g_MessageCollector.queued);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProbHelpersTest, HypergeometricVectorsInOneWalk) {
    // N = 20, M = 7, n = 5: support 0..5
    const std::vector<double> values = {2.0, 2.5, 2.0000000000001, -1.0, 5.0, 7.0, kMissingValue, 0.0, 4.99};
    std::vector<double> cdf(values.size()), pdf(values.size());
    mHypergeometricCdfRef(values.data(), static_cast<INT4>(values.size()), 20, 7, 5, cdf.data());
    mHypergeometricPdfRef(values.data(), static_cast<INT4>(values.size()), 20, 7, 5, pdf.data());
    const double p2 = 0.38738390092879266, c2 = 0.79321465428276561, p0 = 0.083010835913312653;
    const double c4 = 0.99864551083591335; // phyper(4, 7, 13, 5)
    const std::vector<double> expectCdf = {c2, c2, c2, 0.0, 1.0, 1.0, kMissingValue, p0, c4};
    const std::vector<double> expectPdf = {p2,  0.0,           p2, 0.0, 0.0013544891640866889,
                                           0.0, kMissingValue, p0, 0.0};
    for (size_t i = 0; i < values.size(); ++i) {
        expectNear(cdf[i], expectCdf[i], 1e-12, 0, "cdf at " + std::to_string(values[i]));
        expectNear(pdf[i], expectPdf[i], 1e-12, 0, "pdf at " + std::to_string(values[i]));
    }

    // inverse with brackets, probabilities in any order; cdf[0] is exactly P(X <= 2) of the walk
    const std::vector<double> probs = {0.9, 0.0, cdf[0], 1.0, -0.1, 0.5};
    std::vector<double> x(probs.size()), up(probs.size()), lo(probs.size());
    mHypergeometricInverseRef(probs.data(), static_cast<INT4>(probs.size()), 20, 7, 5, x.data(), up.data(),
                              lo.data(), 1);
    const double c1 = p0 + 0.32281991744066024; // P(X <= 1)
    const double c3 = 0.9692982456140351;       // phyper(3, 7, 13, 5)
    EXPECT_EQ(x[0], 3.0);
    expectNear(up[0], c3, 1e-12, 0, "upper at 0.9");
    expectNear(lo[0], c2, 1e-12, 0, "lower at 0.9");
    EXPECT_EQ(x[1], 0.0); // p = 0: the lower end, lower probability 0
    expectNear(up[1], p0, 1e-12, 0, "upper at 0");
    EXPECT_EQ(lo[1], 0.0);
    EXPECT_EQ(x[2], 2.0); // exactly P(X <= 2)
    EXPECT_EQ(x[3], 5.0);
    EXPECT_EQ(up[3], 1.0);
    EXPECT_EQ(x[4], kMissingValue);
    EXPECT_EQ(up[4], kMissingValue);
    EXPECT_EQ(lo[4], kMissingValue);
    EXPECT_EQ(x[5], 2.0);
    expectNear(lo[5], c1, 1e-12, 0, "lower at 0.5");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProbHelpersTest, HypergeometricRangeSkipsNegligibleMasses) {
    INT4 lower, upper;
    ASSERT_TRUE(mHypergeometricRange(20, 7, 5, lower, upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 5);
    // N = 10000, M = 4000, n = 7000: support 1000..4000, mass at 1000 far below e^-709
    ASSERT_TRUE(mHypergeometricRange(10000, 4000, 7000, lower, upper));
    EXPECT_EQ(upper, 4000);
    EXPECT_GT(lower, 1000);
    EXPECT_GE(mHypergeometricPmf(lower, 10000, 4000, 7000), std::exp(-709.0));
    EXPECT_LT(mHypergeometricPmf(lower - 1, 10000, 4000, 7000), std::exp(-709.0));
    // no valid population and sample
    EXPECT_FALSE(mHypergeometricRange(0, 0, 0, lower, upper));
    EXPECT_FALSE(mHypergeometricRange(10, 11, 3, lower, upper));
    EXPECT_FALSE(mHypergeometricRange(10, 3, -1, lower, upper));
    // M + n - N beyond the 32-bit range
    ASSERT_TRUE(mHypergeometricRange(2147483000, 2147482000, 2147482500, lower, upper));
    EXPECT_EQ(upper, 2147482000);
}

struct NoncentralCase {
    double kind, p, df1, df2, ncp, x;
};
const NoncentralCase kNoncentral[] = {
    {1, 0.050000000000000003, 5, 0, 2, 0.36238844195166564},
    {1, 0.5, 20, 0, -1, -1.0126812801637044},
    {1, 0.97499999999999998, 3, 0, 0, 3.1824463052837078},
    {2, 0.050000000000000003, 2, 10, 3, 0.21271571593551764},
    {2, 0.94999999999999996, 5, 30, 0, 2.5335545475592713},
    {2, 0.5, 1, 1, 10, 20.988678862681802},
    {3, 0.050000000000000003, 3, 0, 4, 1.1842367363557793},
    {3, 0.94999999999999996, 1, 0, 0, 3.8414588206941778},
    {3, 0.5, 30, 0, 100, 129.04242599102429},
};

TEST_F(ProbHelpersTest, NoncentralInverses) {
    for (const auto& c : kNoncentral) {
        double x = 0;
        if (c.kind == 1)
            mNoncentralTInverseRef(c.p, c.df1, c.ncp, x);
        else if (c.kind == 2)
            mNoncentralFInverseRef(c.p, c.df1, c.df2, c.ncp, x);
        else
            mNoncentralChiSqInverseRef(c.p, c.df1, c.ncp, x);
        // the t rests on the normal tail of AS 66 (2E-8 absolute in probability)
        expectNear(x, c.x, c.kind == 1 ? 1e-7 : 1e-8, 0,
                   "kind " + std::to_string(c.kind) + " p=" + std::to_string(c.p));
    }
    EXPECT_EQ(mNoncentralFInverse(0.0, 3, 5, 2), 0.0);
    EXPECT_FALSE(g_MessageCollector.queued);
    EXPECT_TRUE(boxes.boxes.empty());
    // noncentralities beyond the limits and missing probabilities give M
    EXPECT_EQ(mNoncentralTInverse(0.5, 5, 70000.0), kMissingValue);
    EXPECT_EQ(mNoncentralFInverse(0.5, 5, 5, 5.0E9), kMissingValue);
    EXPECT_EQ(mNoncentralChiSqInverse(kMissingValue, 5, 1), kMissingValue);
    EXPECT_EQ(mNoncentralTCdfC(1.0, 5, -70000.0), kMissingValue);
    EXPECT_EQ(mNoncentralFCdfC(2.0, 5, 5, 5.0E9), kMissingValue);
    // a noncentrality whose chi-square sums do not converge: no bracket, note 26 and M
    EXPECT_EQ(mNoncentralChiSqInverse(0.5, 5, 1.0E6), kMissingValue);
    EXPECT_NE(g_MessageCollector.find(26), nullptr);
}

TEST_F(ProbHelpersTest, ContinuousPValuesAndCriticalValues) {
    EXPECT_NEAR(mNormalPValue(1.96, 0), 0.05, 5e-5);
    EXPECT_NEAR(mNormalPValue(1.96, 1), 0.025, 5e-5);
    EXPECT_NEAR(mNormalPValue(-1.96, -1), 0.025, 5e-5);
    EXPECT_NEAR(mNormalCriticalValue(0.05, false), 1.9599639845400536, 1e-15);
    EXPECT_NEAR(mNormalCriticalValue(0.05, true), 1.6448536269514715, 1e-15); // qnorm(0.95)
    EXPECT_NEAR(mNormalCdfC(1.3, 0.5, 2.0), 0.65542174161032418, 2e-8);
    EXPECT_NEAR(mTCriticalValue(0.05, 10, false), 2.2281388519862739, 3e-6);
    EXPECT_NEAR(mTCriticalValue(0.05, 10, true), 1.8124611228116756, 2e-6); // qt(0.95, 10)
    EXPECT_NEAR(mStudentTPValue(2.2281388519862739, 10, 0), 0.05, 4e-8);
    EXPECT_NEAR(mNoncentralTCdfC(1.0, 8, 1.5), 0.30299873388182186, 1e-8); // pt(1, 8, 1.5)
    EXPECT_NEAR(mFCriticalValue(0.05, 5, 30), 2.5335545475592713, 1e-12);
    EXPECT_NEAR(mFPValue(4.0, 2, 10, 1), 0.052922149401344654, 1e-13);
    EXPECT_NEAR(mFPValue(4.0, 2, 10, 0), 2 * 0.052922149401344654, 1e-13);
    EXPECT_EQ(mFPValue(0.0, 2, 10, -1), 0.0);
    EXPECT_EQ(mFPValue(0.0, 2, 10, 0), 1.0);
    EXPECT_EQ(mFPValue(0.0, 2, 10, 1), 1.0);
    EXPECT_NEAR(mChiSquareUpperTailC(3.841459, 1), 0.049999994653195726, 1e-13);
    EXPECT_EQ(mChiSquareUpperTailC(0.0, 4), 1.0);
    EXPECT_EQ(mNoncentralFCdfC(-1.0, 3, 4, 0), 0.0);
    EXPECT_TRUE(boxes.boxes.empty());
    // broken contracts are reported and the helper goes on
    EXPECT_EQ(mNormalPValue(1.0, 3), kMissingValue);
    EXPECT_TRUE(asserted("i4Alternative <= +1"));
    mTCriticalValue(0.0, 10, true);
    EXPECT_TRUE(asserted("dProb > 0.0"));
    EXPECT_EQ(mFPValue(1.0, 2, 10, 4), kMissingValue);
    EXPECT_TRUE(asserted("false"));
    mNormalCdfC(1.0, 0.0, -1.0);
    EXPECT_TRUE(asserted("dSigma > 0.0"));
}

TEST_F(ProbHelpersTest, RandomHelpers) {
    mSetRandomBase(12345.0);
    double base;
    mGetRandomBase(base);
    std::vector<double> first(5), again(5);
    mFillUniform(5, first.data());
    const double previous = mExchangeRandomBase(12345.0);
    mFillUniform(5, again.data());
    EXPECT_EQ(first, again);
    // the base returned reproduces the state before the exchange
    mExchangeRandomBase(previous);
    mFillUniform(5, again.data());
    mSetRandomBase(12345.0);
    std::vector<double> ten(10);
    mFillUniform(10, ten.data());
    EXPECT_EQ(again, std::vector<double>(ten.begin() + 5, ten.end()));
    EXPECT_EQ(base, 12345.0);
}

} // namespace
