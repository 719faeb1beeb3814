// Distribution kernels and special functions against reference values computed once with R
// (pbeta, pgamma, pnorm, qt, qnorm, qchisq, lgamma, digamma, trigamma; the noncentral
// distributions as Poisson mixtures of pbeta and pchisq summed to full precision, since R's own
// noncentral routines stop at 1E-9 to 1E-12). Each table states the accuracy its algorithm
// promises, which is the tolerance used.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/dist_kernels.h"
#include "numeric/special_functions.h"
#include "services/output_line.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace {

class DistKernelsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

bool internalErrorReported(const std::string& module, const std::string& label) {
    const std::string text = "* ASSERTION FAILED IN MODULE " + module + " AT LINE " + label;
    for (const auto& line : mGetPendingOutput())
        if (line.text == text)
            return true;
    return false;
}

// TOMS 708 promises 14 significant digits for I_x(a, b) and 1 - I_x(a, b) alike: 1E-13.
struct BetaCase {
    double x, a, b, w, w1;
};
const BetaCase kBeta[] = {
    {0.29999999999999999, 2, 3, 0.34829999999999989, 0.65170000000000017},
    {0.001, 0.5, 2000, 0.95454024156214523, 0.045459758437854776},
    {0.5, 200, 300, 0.99999645651973568, 3.5434802643925456e-06},
    {0.40000000000000002, 9.9999999999999995e-21, 5, 1, 3.1890731874155049e-22},
    {0.90000000000000002, 0.10000000000000001, 0.10000000000000001, 0.59361490606372413, 0.40638509393627587},
    {0.20000000000000001, 1e-10, 1.0000000000000001e-09, 0.90909090896488232, 0.090909091035117684},
    {0.999, 50, 0.5, 0.75236901996537675, 0.24763098003462325},
    {0.5, 100000, 100000, 0.49999999999999994, 0.5},
    {0.48999999999999999, 1000, 1020, 0.32500256144713352, 0.67499743855286654},
    {1e-10, 2, 3, 5.999999999200003e-20, 1},
    {0.69999999999999996, 30, 0.80000000000000004, 1.2269252988503196e-05, 0.99998773074701153},
    {0.050000000000000003, 0.5, 25, 0.88895298088356034, 0.1110470191164397},
    {0.34999999999999998, 45, 60, 0.049458437380377626, 0.9505415626196223},
    {0.99999899999999997, 3, 4, 1, 1.4999976001735321e-23},
    {0.02, 20, 0.29999999999999999, 4.340493631246621e-36, 1},
    {0.59999999999999998, 1, 1, 0.59999999999999998, 0.40000000000000002},
    {0.25, 5.0000000000000004e-16, 2, 0.99999999999999967, 3.1814718055994547e-16}};

TEST_F(DistKernelsTest, IncompleteBetaRatioMatchesReferenceIncludingTails) {
    for (const auto& c : kBeta) {
        double w = -1, w1 = -1;
        INT4 ierr = -1;
        mIncompleteBetaRatio(c.a, c.b, c.x, 1.0 - c.x, w, w1, ierr);
        const std::string what =
            "x=" + std::to_string(c.x) + " a=" + std::to_string(c.a) + " b=" + std::to_string(c.b);
        EXPECT_EQ(ierr, 0) << what;
        expectNear(w, c.w, 1e-13, 1e-300, what + " lower");
        expectNear(w1, c.w1, 1e-13, 1e-300, what + " upper");
    }
}

TEST_F(DistKernelsTest, IncompleteBetaRatioRejectsBadArguments) {
    struct Bad {
        double a, b, x, y;
        INT4 ierr;
    };
    const Bad bad[] = {
        {-1, 2, 0.5, 0.5, 1}, {2, kNaN, 0.5, 0.5, 1}, {INFINITY, 2, 0.5, 0.5, 1}, {0, 0, 0.5, 0.5, 2},
        {2, 3, 1.5, -0.5, 3}, {2, 3, kNaN, 0.5, 3},   {2, 3, 0.5, 1.5, 4},        {2, 3, 0.3, 0.3, 5},
        {0, 3, 0, 1, 6},      {2, 0, 1, 0, 7},
    };
    for (const auto& c : bad) {
        double w = -1, w1 = -1;
        INT4 ierr = 0;
        mIncompleteBetaRatio(c.a, c.b, c.x, c.y, w, w1, ierr);
        EXPECT_EQ(ierr, c.ierr) << c.a << " " << c.b << " " << c.x << " " << c.y;
        EXPECT_EQ(w, 0.0);
        EXPECT_EQ(w1, 0.0);
    }
}

// TOMS 654 with ind 0 promises about 14 significant digits: 1E-13.
struct GammaCase {
    double x, a, p, q;
};
const GammaCase kGamma[] = {
    {3, 2.5, 0.69378108158672158, 0.30621891841327842},
    {100, 90, 0.85365382530126721, 0.14634617469873279},
    {0.10000000000000001, 0.5, 0.34527915398142295, 0.65472084601857694},
    {1.0000000000000001e-05, 0.01, 0.89633679826719725, 0.10366320173280281},
    {30, 100, 7.3384686328783343e-24, 1},
    {150, 100, 0.99999407545966457, 5.9245403354839159e-06},
    {100100, 100000, 0.62444513070440555, 0.37555486929559451},
    {2, 3, 0.3233235838169366, 0.6766764161830634},
    {2.5, 1.5, 0.82820285570326679, 0.17179714429673321},
    {50, 3, 1, 2.5093035522010571e-19},
    {0.5, 0.29999999999999999, 0.81381180467439274, 0.18618819532560735},
    {0.001, 40, 1.2244222982349091e-168, 1},
    {25, 25.0001, 0.52659352592611319, 0.47340647407388675},
    {700, 1000, 1.0158583345333211e-26, 1},
    {12, 5.5, 0.98726679671769002, 0.01273320328230994},
    // a < 1: the Taylor series below x = 1.1, the continued fraction above
    {0.80000000000000004, 0.59999999999999998, 0.74554145875995737, 0.25445854124004263},
    {2.5, 0.29999999999999999, 0.9881546781546886, 0.011845321845311363},
    {1.5, 0.69999999999999996, 0.86628274334615263, 0.13371725665384732},
    {30, 0.90000000000000002, 0.99999999999993783, 6.2119275728548314e-14},
    {1.2, 0.25, 0.94927300164845874, 0.050726998351541319}};

TEST_F(DistKernelsTest, IncompleteGammaPairMatchesReferenceIncludingTails) {
    for (const auto& c : kGamma) {
        double p = -1, q = -1;
        mIncompleteGammaPair(c.a, c.x, p, q, 0);
        const std::string what = "x=" + std::to_string(c.x) + " a=" + std::to_string(c.a);
        expectNear(p, c.p, 1e-13, 1e-300, what + " P");
        expectNear(q, c.q, 1e-13, 1e-300, what + " Q");
        EXPECT_EQ(mGammaCdf(c.x, c.a), p);
    }
}

TEST_F(DistKernelsTest, IncompleteGammaErrorsAndStatusForm) {
    double p, q;
    for (const auto& [a, x] : {std::pair{-1.0, 2.0}, {2.0, -1.0}, {0.0, 0.0}, {kNaN, 1.0}, {1.0, kNaN}}) {
        mIncompleteGammaPair(a, x, p, q, 0);
        EXPECT_EQ(p, 2.0);
        EXPECT_EQ(q, 2.0);
    }
    mIncompleteGammaPair(3.0, INFINITY, p, q, 0);
    EXPECT_EQ(p, 1.0);
    EXPECT_EQ(q, 0.0);
    // the lower accuracy requests land within their promise (6 and 3 digits)
    mIncompleteGammaPair(100000.0, 100100.0, p, q, 1);
    expectNear(p, 0.62444513070440555, 5e-6, 0, "ind 1");
    mIncompleteGammaPair(100000.0, 100100.0, p, q, 2);
    expectNear(p, 0.62444513070440555, 5e-3, 0, "ind 2");

    INT4 status = -1;
    EXPECT_NEAR(mIncompleteGammaLower(1.0, 1.0, status), 1.0 - std::exp(-1.0), 1e-15);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mIncompleteGammaLower(1.0, 0.0, status), 0.0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(mIncompleteGammaLower(-1.0, 2.0, status), 0.0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(mIncompleteGammaLower(1E30, 1E30, status), 0.0); // indeterminate ratio
    EXPECT_EQ(status, 3);
}

// AS 66: absolute error below 2E-8 (largest near its switch at 1.28), relative 1E-9 in the far
// tails; the tail of |x| is 0 beyond 18.66, its complement exactly 1 beyond 7.
struct NormalCase {
    double x, lower, upper;
};
const NormalCase kNormal[] = {{-37, 5.7255712225245771e-300, 1},
                              {-20, 2.7536241186062337e-89, 1},
                              {-8, 6.2209605742717849e-16, 0.99999999999999933},
                              {-5, 2.8665157187919391e-07, 0.99999971334842808},
                              {-1.96, 0.024997895148220428, 0.97500210485177963},
                              {-1.28, 0.10027256795444206, 0.89972743204555794},
                              {-0.5, 0.30853753872598694, 0.69146246127401301},
                              {0, 0.5, 0.5},
                              {0.29999999999999999, 0.61791142218895267, 0.38208857781104733},
                              {1.28, 0.89972743204555794, 0.10027256795444206},
                              {1.3, 0.9031995154143897, 0.096800484585610344},
                              {1.96, 0.97500210485177963, 0.024997895148220428},
                              {5, 0.99999971334842808, 2.8665157187919391e-07},
                              {7, 0.99999999999872013, 1.2798125438858352e-12},
                              {7.5, 0.99999999999996814, 3.1908916729108963e-14},
                              {12, 1, 1.776482112077679e-33},
                              {18, 1, 9.7409489189371508e-73},
                              {19, 1, 8.5272239526309772e-81}};

TEST_F(DistKernelsTest, NormalTailMatchesReference) {
    for (const auto& c : kNormal) {
        const std::string what = "x=" + std::to_string(c.x);
        expectNear(mNormalTail(c.x, 0), c.x < -18.66 ? 0.0 : c.lower, 1e-9, 2e-8, what + " lower");
        expectNear(mNormalTail(c.x, 1), c.x > 18.66 ? 0.0 : c.upper, 1e-9, 2e-8, what + " upper");
        if (std::fabs(c.x) > 1.28 && std::fabs(c.x) <= 18.66) {
            // in the tails the relative error stays below 1E-9
            expectNear(mNormalTail(c.x, c.x < 0 ? 0 : 1), c.x < 0 ? c.lower : c.upper, 1e-9, 0,
                       what + " tail");
        }
    }
    EXPECT_LT(mNormalTail(-8.0, 0), 1E-15);
    EXPECT_EQ(mNormalTail(8.0, 0), 1.0);
    EXPECT_EQ(mNormalTail(19.0, 1), 0.0);
}

TEST_F(DistKernelsTest, CentralF) {
    EXPECT_EQ(mCentralFCdf(0.0, 2, 10), 0.0);
    EXPECT_EQ(mCentralFCdf(-3.0, 2, 10), 0.0);
    expectNear(mCentralFCdf(4.0, 2, 10), 0.94707785059865535, 1e-13, 0, "F(4; 2, 10)");
    expectNear(mCentralFCdf(0.5, 7, 3), 0.20269364248665084, 1e-13, 0, "F(0.5; 7, 3)");
    // a rejected argument of the beta ratio is the missing value, not a probability of 0
    EXPECT_EQ(mCentralFCdf(2.0, -1, 10), kMissingValue);
}

// The noncentral sums stop when a term falls below 1E-15 of the sum; with the rounding of the
// recursions that is 1E-12 relative. They also
// stop when the sum is below 1E-20, so a tiny probability whose central Poisson term is
// negligible is only good to about 1E-12 absolute.
struct NoncentralFCase {
    double f, dfn, dfd, ncp, p;
};
const NoncentralFCase kNoncentralF[] = {
    {4, 2, 10, 3, 0.74321324565164237},     {1.5, 5, 20, 0.5, 0.7203140230631393},
    {10, 3, 8, 25, 0.51672444591706224},    {0.20000000000000001, 4, 30, 2, 0.026939294284764173},
    {3, 1, 5, 100, 6.0116663522894688e-13}, {25, 6, 40, 60, 0.99373907758925006}};
struct NoncentralChiCase {
    double x, df, ncp, p;
};
const NoncentralChiCase kNoncentralChi[] = {
    {10, 3, 4, 0.77592199569867193},    {1, 2, 0.5, 0.3243507037050955},    {50, 10, 30, 0.8080949616287264},
    {0.5, 5, 1, 0.0049476519688585411}, {200, 4, 150, 0.96251976678903128}, {8, 1, 3, 0.8635403862872304}};

TEST_F(DistKernelsTest, NoncentralFAndChiSquareMatchPoissonMixtures) {
    for (const auto& c : kNoncentralF)
        expectNear(mNoncentralFCdf(c.f, c.dfn, c.dfd, c.ncp), c.p, 1e-12, 1e-12,
                   "F' f=" + std::to_string(c.f));
    for (const auto& c : kNoncentralChi)
        expectNear(mNoncentralChiSqCdf(c.x, c.df, c.ncp), c.p, 1e-12, 1e-25,
                   "chi2' x=" + std::to_string(c.x));
    // noncentrality 0 and below 1E-10 give the central values
    EXPECT_EQ(mNoncentralFCdf(4.0, 2, 10, 0.0), mCentralFCdf(4.0, 2, 10));
    EXPECT_EQ(mNoncentralFCdf(4.0, 2, 10, 5.0E-11), mCentralFCdf(4.0, 2, 10));
    EXPECT_NEAR(mNoncentralChiSqCdf(3.84146, 1, 0), 0.95, 1e-5);
    EXPECT_EQ(mNoncentralChiSqCdf(0.0, 3, 2), 0.0);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(DistKernelsTest, NoncentralFReportsNegativeNoncentrality) {
    mNoncentralFCdf(2.0, 3, 10, -1.0);
    EXPECT_TRUE(internalErrorReported("CDFLIB  ", "010750"));
}

// Sums that would not converge end at their term limit with the missing value.
TEST_F(DistKernelsTest, NoncentralSumsStopAtTheirTermLimit) {
    // half the noncentrality is 5E19: the Poisson index no longer changes when stepped by 1
    EXPECT_EQ(mNoncentralFCdf(1E19, 2, 10, 1E20), kMissingValue);
    EXPECT_TRUE(internalErrorReported("CDFLIB  ", "012450"));
    // the Poisson weights spread over far more than 1000 terms each way
    EXPECT_EQ(mNoncentralChiSqCdf(1E20, 2, 1E20), kMissingValue);
    EXPECT_EQ(mNoncentralChiSqCdf(1E6, 2, 1E6), kMissingValue);
    EXPECT_EQ(mNoncentralFCdf(kNaN, 2, 10, 3), kMissingValue);
    EXPECT_EQ(mNoncentralChiSqCdf(5, kNaN, 3), kMissingValue);
}

// AS 243 sums until its error bound is below 1E-15, and adds the normal tail of AS 66, whose
// absolute error (below 2E-8) sets the accuracy.
struct NoncentralTCase {
    double t, df, delta, p;
};
const NoncentralTCase kNoncentralT[] = {
    {1, 10, 2, 0.15851505953771167},
    {2.2280000000000002, 10, 0, 0.97499411409144432},
    {3, 5, 1.5, 0.84020530924481107},
    {0.5, 20, -1, 0.9317853082284866},
    {4, 30, 3, 0.80489653583095777},
    {1.2, 3, 0.40000000000000002, 0.73757829379223705},
    {6, 12, 5, 0.70739481111398284},
    {-1.5, 7, -2, 0.69703439025996983},
    {-0.80000000000000004, 15, 0.69999999999999996, 0.070571194260462322}};

TEST_F(DistKernelsTest, NoncentralTMatchesPoissonMixture) {
    for (const auto& c : kNoncentralT) {
        INT4 ifault = -1;
        const double p = mNoncentralTCdf(c.t, c.df, c.delta, ifault);
        EXPECT_EQ(ifault, 0);
        expectNear(p, c.p, 0, 2e-8, "t=" + std::to_string(c.t) + " delta=" + std::to_string(c.delta));
    }
    INT4 ifault = -1;
    EXPECT_NEAR(mNoncentralTCdf(2.228, 10, 0, ifault), 0.975, 1e-4);
    // at t = 0 the probability is the normal tail beyond delta, from the error function
    EXPECT_EQ(mNoncentralTCdf(0.0, 10, 1.0, ifault), mNormalTailExact(1.0, 1));
    EXPECT_EQ(mNoncentralTCdf(INFINITY, 10, 1.0, ifault), 1.0);
    EXPECT_EQ(mNoncentralTCdf(-INFINITY, 10, 1.0, ifault), 0.0);
}

TEST_F(DistKernelsTest, NoncentralTFaults) {
    INT4 ifault = 0;
    // no degrees of freedom: the missing value, never a probability of 0
    EXPECT_EQ(mNoncentralTCdf(1.0, 0.0, 1.0, ifault), kMissingValue);
    EXPECT_EQ(ifault, 2);
    ifault = 0;
    EXPECT_EQ(mNoncentralTCdf(1.0, -3.0, 1.0, ifault), kMissingValue);
    EXPECT_EQ(ifault, 2);
    ifault = 0;
    EXPECT_EQ(mNoncentralTCdf(kNaN, 5.0, 1.0, ifault), kMissingValue);
    EXPECT_EQ(ifault, 2);
}

TEST_F(DistKernelsTest, NoncentralTFarTailsScaleTheSeries) {
    INT4 ifault = -1;
    // delta 40: the first Poisson weight underflows; the scaled series still gives a probability
    const double p40 = mNoncentralTCdf(1.0, 10, 40.0, ifault);
    EXPECT_EQ(ifault, 0);
    EXPECT_TRUE(p40 >= 0.0 && p40 < 1E-10) << p40;
    // delta 60: the noncentral F of t^2 takes over
    EXPECT_EQ(mNoncentralTCdf(50.0, 10, 60.0, ifault), mNoncentralFCdf(2500.0, 1, 10, 3600.0));
    EXPECT_EQ(ifault, 0);
    EXPECT_EQ(mNoncentralTCdf(-50.0, 10, 60.0, ifault), 1.0 - 1.0);
}

// A large |t| makes t^2 / (t^2 + df) round to 1: the series takes 1 - x from df / t^2, so the
// lower tail keeps its digits (it was 0 from t = -1E8 with half a degree of freedom, and short
// of R's digits from about -1E5). R: pt(t, df).
struct FarTCase {
    double t, df, p;
};
const FarTCase kFarT[] = {{-1E9, 0.5, 1.01414553014661e-05},
                          {-1E8, 0.5, 3.20700975414223e-05},
                          {-6.9E7, 0.5, 3.86078605106795e-05},
                          {-1E6, 0.5, 3.20700975414199e-04},
                          {1E8, 0.5, 1 - 3.20700975414223e-05},
                          {-1E6, 0.2, 2.37196436775337e-02},
                          {-1E4, 1, 3.18309885122758e-05},
                          // the lower tail as half the complement of I_x(1/2, df/2): 1 less a sum
                          // near 1 gave 0 below about 1E-16
                          {-30, 200, 2.86208060441392e-76},
                          {-1E4, 3, 1.10265775114791e-12},
                          {-1E9, 3, 1.10265779084358e-27},
                          {3, 200, 0.998478476443047}};

TEST_F(DistKernelsTest, CentralTFarTailsWithFewDegreesOfFreedom) {
    for (const auto& c : kFarT) {
        INT4 ifault = -1;
        const double p = mNoncentralTCdf(c.t, c.df, 0.0, ifault);
        EXPECT_EQ(ifault, 0);
        expectNear(p, c.p, 1e-9, 0, "t=" + std::to_string(c.t) + " df=" + std::to_string(c.df));
    }
}

// The far lower tail of the noncentral t is 1 less a sum near 1: its normal tail comes from the
// complementary error function, so the tail keeps its digits (AS 66's absolute error of about
// 1E-9 was all of it). The expected values integrate Phi(t sqrt(v / df) - delta) over the
// chi-square density of v at 40 digits; R's pt agrees to its own precision (it gives
// 5.996486863e-09 for the first and warns that full precision may not have been achieved).
struct NoncentralLowerTailCase {
    double t, df, delta, p, rel;
};
const NoncentralLowerTailCase kNoncentralLowerTail[] = {{-30, 5, 1.5, 5.99644635859e-9, 1e-6},
                                                        {-30, 3, 1, 4.66090951186e-6, 1e-9},
                                                        {-3, 3, 1, 0.00372304700129, 1e-10},
                                                        {-3, 5, 1.5, 0.000340768716082, 1e-10},
                                                        {-1E4, 3, 1, 1.26162240851e-13, 5e-3}};

TEST_F(DistKernelsTest, NoncentralTFarLowerTailKeepsItsDigits) {
    for (const auto& c : kNoncentralLowerTail) {
        INT4 ifault = -1;
        const double p = mNoncentralTCdf(c.t, c.df, c.delta, ifault);
        EXPECT_EQ(ifault, 0);
        expectNear(p, c.p, c.rel, 0, "t=" + std::to_string(c.t) + " delta=" + std::to_string(c.delta));
    }
}

// Hill's algorithm 396: exact forms for n = 1 and 2; from 3 degrees of freedom on his value,
// good to 7E-6 relative at worst (3 degrees of freedom, q = 0.1), is polished to R's qt.
struct TQuantileCase {
    double q, n, t;
};
const TQuantileCase kTQuantile[] = {{0.050000000000000003, 1, 12.706204736174707},
                                    {0.050000000000000003, 2, 4.3026527297494637},
                                    {0.050000000000000003, 6, 2.4469118511449692},
                                    {0.01, 10, 3.1692726726169504},
                                    {0.20000000000000001, 3, 1.6377443536962089},
                                    {0.001, 4, 8.6103015813792751},
                                    {0.5, 30, 0.68275569332129227},
                                    {9.9999999999999995e-07, 8, 13.257135102228196},
                                    {0.10000000000000001, 120, 1.6576508993552297},
                                    {0.10000000000000001, 3, 2.3533634348018246},
                                    {0.01, 5, 4.0321429835552287},
                                    {0.001, 6, 5.9588161788188847}};

TEST_F(DistKernelsTest, TQuantileHill) {
    for (const auto& c : kTQuantile) {
        const INT4 n = static_cast<INT4>(c.n);
        expectNear(mTQuantileHill(c.q, n), c.t, 1e-13, 0,
                   "q=" + std::to_string(c.q) + " n=" + std::to_string(n));
    }
}

// AS 70: absolute accuracy 1.5E-8.
struct NormalQuantileCase {
    double p, z;
};
const NormalQuantileCase kNormalQuantile[] = {{1.0000000000000001e-15, -7.9413453261709952},
                                              {9.9999999999999995e-07, -4.7534243088228987},
                                              {0.001, -3.0902323061678132},
                                              {0.025000000000000001, -1.9599639845400538},
                                              {0.29999999999999999, -0.52440051270804067},
                                              {0.5, 0},
                                              {0.80000000000000004, 0.84162123357291441},
                                              {0.97499999999999998, 1.9599639845400536},
                                              {0.99999899999999997, 4.7534243088170891}};

TEST_F(DistKernelsTest, QuickNormalQuantile) {
    for (const auto& c : kNormalQuantile) {
        INT4 ifault = -1;
        expectNear(mQuickNormalQuantile(c.p, ifault), c.z, 0, 1.5e-8, "p=" + std::to_string(c.p));
        EXPECT_EQ(ifault, 0);
    }
    INT4 ifault = 0;
    EXPECT_EQ(mQuickNormalQuantile(1.0E-25, ifault), -1.0E35);
    EXPECT_EQ(ifault, 1);
    EXPECT_EQ(mQuickNormalQuantile(1.0, ifault), 1.0E35);
    EXPECT_EQ(ifault, 1);
    EXPECT_EQ(mQuickNormalQuantile(kNaN, ifault), -1.0E35);
    EXPECT_EQ(ifault, 1);
    EXPECT_EQ(mQuickNormalQuantile(0.5, ifault), 0.0);
    EXPECT_EQ(ifault, 0);
}

// AS 91 iterates until successive values agree to 5E-7 relative.
struct ChiQuantileCase {
    double p, v, x;
};
const ChiQuantileCase kChiQuantile[] = {{0.94999999999999996, 1, 3.841458820694124},
                                        {0.050000000000000003, 1, 0.0039321400000195249},
                                        {0.5, 0.20000000000000001, 0.0011867822089204512},
                                        {0.98999999999999999, 0.10000000000000001, 2.1752548001836232},
                                        {0.01, 3, 0.11483180189911704},
                                        {0.999, 50, 86.660815190403127},
                                        {0.29999999999999999, 1000, 976.07359125777418},
                                        {3.0000000000000001e-06, 2, 6.0000090000180009e-06},
                                        {0.99999000000000005, 7, 35.258536421491385}};

TEST_F(DistKernelsTest, ChiSquareQuantile) {
    for (const auto& c : kChiQuantile) {
        INT4 ifault = -1;
        expectNear(mChiSquareQuantile(c.p, c.v, ifault), c.x, 5e-7, 0,
                   "p=" + std::to_string(c.p) + " v=" + std::to_string(c.v));
        EXPECT_EQ(ifault, 0);
    }
    INT4 ifault = 0;
    EXPECT_EQ(mChiSquareQuantile(0.000001, 1, ifault), -1.0);
    EXPECT_EQ(ifault, 1);
    EXPECT_EQ(mChiSquareQuantile(kNaN, 1, ifault), -1.0);
    EXPECT_EQ(ifault, 1);
    EXPECT_EQ(mChiSquareQuantile(0.5, 0.0, ifault), -1.0);
    EXPECT_EQ(ifault, 2);
    // the incomplete gamma ratio is indeterminate for such a v
    EXPECT_EQ(mChiSquareQuantile(0.5, 1E30, ifault), -1.0);
    EXPECT_EQ(ifault, 3);
}

// The Lanczos form: about 1E-14 relative from x = 0.01 up; towards 0 its terms cancel (1E-9
// relative at 1E-8). TOMS 610: the unit roundoff.
struct FunctionCase {
    double x, v;
};
const FunctionCase kLogGamma[] = {{0.5, 0.57236494292470008},
                                  {1e-08, 18.420680738180209},
                                  {0.01, 4.5994798780420219},
                                  {1.5, -0.12078223763524518},
                                  {3.7000000000000002, 1.4280723266653881},
                                  {10, 12.801827480081469},
                                  {33.299999999999997, 82.603723581654933},
                                  {171, 706.57306224578747},
                                  {100000, 1051287.7089736569}};
const FunctionCase kDigamma[] = {{1, -0.57721566490153231},
                                 {0.001, -1000.5755719318104},
                                 {0.5, -1.9635100260214231},
                                 {2.5, 0.70315664064524341},
                                 {7.2999999999999998, 1.9178203356379862},
                                 {19.899999999999999, 2.9653837242676788},
                                 {150, 5.0072982570756794},
                                 {1000000, 13.81551005796419}};
struct LogAbsGammaCase {
    double x, v, sign;
};
const LogAbsGammaCase kLogAbsGamma[] = {{-0.5, 1.2655121234846454, -1},
                                        {-1.5, 0.86004701537648109, 1},
                                        {-2.25, 0.55550154502064752, -1},
                                        {-7.9000000000000004, -8.0720397360128331, 1}};

TEST_F(DistKernelsTest, SpecialFunctionsMatchReference) {
    for (const auto& c : kLogGamma)
        expectNear(mLogGamma(c.x), c.v, c.x < 0.01 ? 1e-9 : 1e-14, 1e-15, "lgamma " + std::to_string(c.x));
    for (const auto& c : kDigamma)
        expectNear(mDigamma(c.x), c.v, 2e-15, 1e-15, "digamma " + std::to_string(c.x));
    for (const auto& c : kLogAbsGamma) {
        double sign = 0;
        expectNear(mLogAbsGamma(c.x, sign), c.v, 1e-13, 1e-15, "lgamma " + std::to_string(c.x));
        EXPECT_EQ(sign, c.sign);
    }
    EXPECT_EQ(mLogGamma(1.0), 0.0);
    EXPECT_EQ(mLogGamma(2.0), 0.0);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(DistKernelsTest, GammaAndItsDerivative) {
    expectNear(mGamma(5.0), 24.0, 1e-14, 0, "Gamma(5)");
    expectNear(mGamma(34.0), 8.6833176188118859E36, 1e-13, 0, "Gamma(34)");
    EXPECT_EQ(mGamma(35.0), kMissingValue); // ln Gamma above 86: note 26
    expectNear(mGammaDerivative(1.0), -0.5772156649015329, 1e-15, 0, "Gamma'(1)");
    expectNear(mGammaDerivative(3.5), 3.3233509704478426 * 1.1031566406452433, 1e-13, 0, "Gamma'(3.5)");
    double sign = 0;
    expectNear(mLogAbsGamma(3.0, sign), std::log(2.0), 1e-14, 0, "ln Gamma(3)");
    EXPECT_EQ(sign, 1.0);
    EXPECT_EQ(mLogAbsGamma(-2.0, sign), kMissingValue);
    EXPECT_EQ(mLogAbsGamma(-2.0 + 1.0E-13, sign), kMissingValue);
    EXPECT_EQ(sign, 1.0);
}

TEST_F(DistKernelsTest, BrokenArgumentGuaranteesAreReported) {
    mLogGamma(-1.0);
    EXPECT_TRUE(internalErrorReported("MATHUTIL", "086300"));
    mClearPendingOutput();
    mGamma(0.0);
    EXPECT_TRUE(internalErrorReported("MATHUTIL", "088133"));
    mClearPendingOutput();
    mDigamma(0.0);
    EXPECT_TRUE(internalErrorReported("CDFLIB  ", "062250"));
}

TEST_F(DistKernelsTest, PolygammaSeries) {
    double ans[3];
    INT4 nz = -1, ierr = -1;
    // n = 1, m = 2: psi'(x) and -psi''(x)/2
    mPolygammaSeries(2.5, 1, 1, 2, ans, nz, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nz, 0);
    expectNear(ans[0], 0.49035775610023491, 1e-14, 0, "psi'(2.5)");
    expectNear(ans[1], 0.23620405164172742 / 2.0, 1e-14, 0, "-psi''(2.5)/2");
    // kode 2, n = 0: -psi(x) + ln x
    mPolygammaSeries(7.3, 0, 2, 1, ans, nz, ierr);
    expectNear(ans[0], -1.9178203356379862 + std::log(7.3), 1e-13, 0, "kode 2");
    for (const auto& [x, n, kode, m] :
         {std::tuple{0.0, 0, 1, 1}, {1.0, -1, 1, 1}, {1.0, 0, 3, 1}, {1.0, 0, 1, 0}, {kNaN, 0, 1, 1}}) {
        mPolygammaSeries(x, n, kode, m, ans, nz, ierr);
        EXPECT_EQ(ierr, 1);
    }
}

TEST_F(DistKernelsTest, DoubledHalfBinomial) {
    EXPECT_EQ(mDoubledHalfBinomial(10, 5), 252.0 / 512.0);
    EXPECT_EQ(mDoubledHalfBinomial(10, 0), 1.0 / 512.0);
    EXPECT_EQ(mDoubledHalfBinomial(10, 10), 1.0 / 512.0);
    EXPECT_EQ(mDoubledHalfBinomial(1, 0), 1.0);
    // large n: no overflow before the scaling (2 C(2000, 1000) / 2^2000)
    expectNear(mDoubledHalfBinomial(2000, 1000), 0.03567802229170864, 1e-12, 0, "n=2000");
}

TEST_F(DistKernelsTest, MachineParameters) {
    EXPECT_EQ(mRealMachineParam(1), std::ldexp(1.0, -52));
    EXPECT_EQ(mRealMachineParam(2), std::numeric_limits<double>::min());
    EXPECT_EQ(mRealMachineParam(3), std::numeric_limits<double>::max());
    EXPECT_EQ(mIntMachineParam(3), 2147483647);
    EXPECT_EQ(mIntMachineParam(11), 0);
}

} // namespace
