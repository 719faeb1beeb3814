// The least-squares fit of the general linear model against R: sequential sums of squares of
// anova(lm(...)), adjusted ones of car::Anova(type = 3) with contr.sum, and the coefficients and
// standard errors of summary(lm(...)) under contr.sum (R's reference values kept here).
#include "support/mtcars.h"
#include "support/warpbreaks.h"
#include "tests/stats/anova/anova_session.h"

#include "base/missing_value.h"
#include "graph/types/residual_graphs.h"
#include "services/ksx_message.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_comparisons.h"
#include "stats/glm/glm_fit.h"
#include "stats/glm/glm_random.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "stats/model_terms/term_matching.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

// warpbreaks without rows 1, 2, 3, 20 and 40: breaks, wool (1, 2), tension (1, 2, 3).
const std::vector<double> kBreaks = {25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36, 36, 24,
                                     18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44, 42, 26,
                                     19, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
const std::vector<double> kWool = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                   2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const std::vector<double> kTension = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                                      3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                      2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3};

struct FitCase {
    const char* name;
    std::vector<std::string> command;
    std::vector<double> seqSS; // terms, error
    std::vector<double> adjSS; // terms
    std::vector<double> coef;  // R's order: constant, then the terms' columns
    std::vector<double> se;
    INT4 errorDf;
};

class GlmFitTest : public AnovaSessionTest {
protected:
    void SetUp() override { AnovaSessionTest::SetUp(); }
    void loadWarpbreaks() {
        setColumn(1, kBreaks);
        setColumn(2, kWool);
        setColumn(3, kTension);
    }
    void loadMtcars() {
        setColumn(1, kMpg);
        setColumn(2, kCyl);
        setColumn(3, kAm);
        setColumn(4, kWt);
        setColumn(5, kHp);
    }
    // Reads the command, then fits the model it left behind.
    bool fitOf(const std::vector<std::string>& command, GlmModel& model, GlmFit& fit) {
        run(command);
        return mCheckGlmColumns(model) && mCheckGlmRows(model, 1) && mFindFactorNesting(model) &&
               mCodeFactorLevels(model) && mCountDesignColumns(model) && mFitGlm(model, fit, true);
    }
};

void expectNearGlm(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-7 * std::max(1.0, std::fabs(want[i]))) << what << " " << i;
}

TEST_F(GlmFitTest, SumsOfSquaresAndCoefficientsAgreeWithR) {
    const std::vector<FitCase> cases = {
        {"unbalanced two-way with interaction",
         {"GLM C1 = C2 C3 C2*C3."},
         {320.3910, 1845.4204, 1382.6821, 4808.4861},
         {540.021, 2168.657, 1382.682},
         {29.145833333, 3.354166667, 9.215277778, -1.958333333, 6.784722222, -6.541666667},
         {1.526333150, 1.526333150, 2.217710651, 2.128369889, 2.217710651, 2.128369889},
         43},
        {"factors and a covariate",
         {"GLM C1 = C2 C3 C4;", "COVARIATES C4."},
         {824.78459, 36.76692, 81.52734, 182.96833},
         {95.35136, 0.09031, 81.52734},
         {30.38316442768, 3.44547913700, -0.81183940704, -0.07505155997, -3.14959778114},
         {2.8409409119, 0.9273191427, 0.7435406982, 0.6501115686, 0.9080495173},
         27},
        {"a covariate crossed with a factor",
         {"GLM C1 = C2 C4 C2*C4;", "COVARIATES C4."},
         {824.78459, 118.20395, 27.16985, 155.88880},
         {64.47632, 64.28998, 27.16985},
         {30.6160232007, 8.9551728123, -2.2071786875, -3.5398563756, -2.1071688856, 0.7597504365},
         {3.345671564, 3.820201113, 6.080071329, 1.081022593, 1.335922092, 1.947249261},
         26},
        {"weights",
         {"GLM C1 = C2 C3 C2*C3;", "WEIGHTS C5."},
         {89939.686, 2251.369, 2388.929, 29931.584},
         {55017.28, 3553.74, 2388.93},
         {19.9747563609, 5.0964893565, -0.2122972049, -1.1002553810, -1.2768958482, 0.4386639040},
         {0.6262227846, 0.9572434839, 0.9182201760, 0.6262227846, 0.9572434839, 0.9182201760},
         26},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).rfind("unbalanced", 0) == 0)
            loadWarpbreaks();
        else
            loadMtcars();
        GlmModel model;
        GlmFit fit;
        ASSERT_TRUE(fitOf(c.command, model, fit));
        ASSERT_EQ(fit.aliased, 0);
        const INT4 T = fit.terms;
        EXPECT_EQ(fit.df[static_cast<std::size_t>(T)], c.errorDf);
        std::vector<double> seq(fit.seqSS.begin(), fit.seqSS.begin() + T + 1);
        std::vector<double> adj(fit.adjSS.begin(), fit.adjSS.begin() + T);
        for (std::size_t i = 0; i < c.seqSS.size(); ++i)
            EXPECT_NEAR(seq[i], c.seqSS[i], 1e-4 * std::max(1.0, c.seqSS[i])) << i;
        for (std::size_t i = 0; i < c.adjSS.size(); ++i)
            EXPECT_NEAR(adj[i], c.adjSS[i], 1e-4 * std::max(1.0, c.adjSS[i])) << i;
        // The first factor's levels are sorted: R's contr.sum codes its first level 1 and the
        // last -1, as does the design here, so the coefficients come in the same order.
        expectNearGlm(fit.coef, c.coef, "coefficients");
        expectNearGlm(fit.se, c.se, "standard errors");
        // The last term's sums of squares do not depend on the order of fitting.
        EXPECT_NEAR(fit.seqSS[static_cast<std::size_t>(T - 1)], fit.adjSS[static_cast<std::size_t>(T - 1)],
                    1e-9 * fit.seqSS[static_cast<std::size_t>(T - 1)]);
    }
}

TEST_F(GlmFitTest, ExactMultipleCovariateIsAliased) {
    loadMtcars();
    run({"LET C6 = 2 * C4"});
    GlmModel model;
    GlmFit fit;
    ASSERT_TRUE(fitOf({"GLM C1 = C2 C4 C6;", "COVARIATES C4 C6."}, model, fit));
    EXPECT_EQ(fit.aliased, 1);
    EXPECT_EQ(fit.reducedDf[2], 0);
    EXPECT_EQ(fit.reducedDf[3], 28); // R: 28 residual degrees of freedom
    // anova(lm(mpg ~ factor(cyl) + wt)): error SS.
    EXPECT_NEAR(fit.seqSS[3], 183.058647668, 1e-6);
}

TEST_F(GlmFitTest, EffectsCodingOfRows) {
    // Levels 1, 2, 3 of a 3-level factor: (1, 0), (0, 1), (-1, -1); A*B with 3 and 2 levels.
    setColumn(1, {1, 2, 3, 4, 5, 6});
    setColumn(2, {1, 2, 3, 1, 2, 3});
    setColumn(3, {1, 1, 1, 2, 2, 2});
    run({"GLM C1 = C2 C3 C2*C3."});
    GlmModel model;
    ASSERT_TRUE(mCheckGlmColumns(model) && mCheckGlmRows(model, 1) && mFindFactorNesting(model) &&
                mCodeFactorLevels(model) && mCountDesignColumns(model));
    ASSERT_EQ(model.p, 6);
    const std::vector<std::vector<double>> want = {
        {1, 1, 0, 1, 1, 0},
        {1, 0, 1, 1, 0, 1},
        {1, -1, -1, 1, -1, -1},
        {1, 1, 0, -1, -1, 0},
    };
    std::vector<double> x(6);
    for (std::size_t row = 0; row < want.size(); ++row) {
        mBuildDataRow(model, static_cast<INT4>(row) + 1, 1, x.data(), nullptr);
        EXPECT_EQ(x, want[row]) << row;
    }
}

TEST_F(GlmFitTest, DesignRowsOfCrossedTermsAndCovariatesInBothCodings) {
    // A (3 levels), B (2 levels), X: the entries of A*B are the products of A's and B's entries,
    // X*X is the square and A*X the entries of A times X; in effects (1) and reference (0) coding.
    setColumn(1, {1, 2, 3, 4, 5, 6, 7});
    setColumn(2, {1, 2, 3, 1, 2, 3, 2});
    setColumn(3, {1, 1, 1, 2, 2, 2, 1});
    setColumn(4, {0.5, -1.25, 3.0, 0.1, 2.5, -0.3, 1.7});
    run({"GLM C1 = C2 C3 C2*C3 C4 C4*C4 C2*C4;", "COVARIATES C4."});
    GlmModel model;
    ASSERT_TRUE(mCheckGlmColumns(model) && mCheckGlmRows(model, 1) && mFindFactorNesting(model) &&
                mCodeFactorLevels(model) && mCountDesignColumns(model));
    ASSERT_EQ(model.p, 10);
    const std::vector<double> a = {1, 2, 3, 1, 2, 3, 2}, b = {1, 1, 1, 2, 2, 2, 1},
                              x = {0.5, -1.25, 3.0, 0.1, 2.5, -0.3, 1.7};
    auto entries = [](double level, INT4 levels, INT4 coding) {
        std::vector<double> e(static_cast<std::size_t>(levels - 1), 0.0);
        const INT4 l = static_cast<INT4>(level);
        if (coding == 1 && l < levels)
            e[static_cast<std::size_t>(l - 1)] = 1.0;
        else if (coding == 1)
            std::fill(e.begin(), e.end(), -1.0);
        else if (l > 1)
            e[static_cast<std::size_t>(l - 2)] = 1.0;
        return e;
    };
    std::vector<double> got(10);
    for (INT4 coding : {1, 0})
        for (std::size_t row = 0; row < a.size(); ++row) {
            const std::vector<double> ea = entries(a[row], 3, coding), eb = entries(b[row], 2, coding);
            std::vector<double> want = {1.0};
            want.insert(want.end(), ea.begin(), ea.end());
            want.insert(want.end(), eb.begin(), eb.end());
            for (double u : ea)
                for (double v : eb)
                    want.push_back(u * v);
            want.push_back(x[row]);
            want.push_back(x[row] * x[row]);
            for (double u : ea)
                want.push_back(u * x[row]);
            mBuildDataRow(model, static_cast<INT4>(row) + 1, coding, got.data(), nullptr);
            EXPECT_EQ(got, want) << "coding " << coding << ", row " << row;
        }
}

TEST_F(GlmFitTest, NestedFactorCountsLevelsWithinCells) {
    // B within A: two levels under A = 1, three under A = 2; aov(y ~ A/B).
    setColumn(1, {3.1, 4.2, 5.0, 6.3, 7.7, 6.1, 9.0, 8.4, 2.2, 3.9});
    setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
    setColumn(3, {1, 2, 1, 2, 1, 2, 3, 1, 2, 3});
    GlmModel model;
    GlmFit fit;
    ASSERT_TRUE(fitOf({"GLM C1 = C2 C3(C2)."}, model, fit));
    const GlmFactorLevels& B = model.levels[1];
    EXPECT_EQ(B.cellLevels, (std::vector<INT4>{2, 3}));
    EXPECT_EQ(fit.df[1], 3);
    // anova(lm(y ~ A/B)) with A, B factors.
    EXPECT_NEAR(fit.seqSS[0], 5.89066666667, 1e-9);
    EXPECT_NEAR(fit.seqSS[1], 16.81333333333, 1e-9);
    EXPECT_NEAR(fit.seqSS[2], 24.865, 1e-9);
}

TEST_F(GlmFitTest, RowChecks) {
    struct Case {
        const char* name;
        std::vector<double> y, w;
        bool ok;
        INT4 leftOut;
    };
    const std::vector<Case> cases = {
        {"three rows pass", {1, 2, 3, kMissingValue}, {}, true, 1},
        {"two rows fail", {1, 2, kMissingValue, kMissingValue}, {}, false, 2},
        {"zero and missing weights leave rows out", {1, 2, 3, 4, 5}, {1, 0, kMissingValue, 2, 3}, true, 2},
        {"a negative weight of a missing response is passed over",
         {1, 2, kMissingValue, 4, 5},
         {1, 1, -1, 2, 3},
         true,
         1},
        {"a negative weight fails", {1, 2, 3, 4, 5}, {1, 1, -1, 2, 3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumn(1, c.y);
        setColumn(2, std::vector<double>(c.y.size(), 1.0));
        if (!c.w.empty())
            setColumn(3, c.w);
        if (c.w.empty())
            run({"GLM C1 = C2."});
        else
            run({"GLM C1 = C2;", "WEIGHTS C3."});
        mSetErrorCount(0);
        GlmModel model;
        ASSERT_TRUE(mCheckGlmColumns(model));
        EXPECT_EQ(mCheckGlmRows(model, 1), c.ok);
        if (c.ok) {
            EXPECT_EQ(model.leftOut, c.leftOut);
        }
        mSetErrorCount(0);
    }
}

TEST_F(GlmFitTest, RandomFactorGetsItsErrorTermsBySynthesis) {
    std::vector<double> wool, tension;
    for (INT4 i = 0; i < 54; ++i) {
        wool.push_back(i < 27 ? 1 : 2);
        tension.push_back(1 + (i % 27) / 9);
    }
    setColumn(1, kAllBreaks);
    setColumn(2, wool);
    setColumn(3, tension);
    struct Case {
        const char* name;
        std::vector<std::string> command;
        double n; // observations per cell as the weights count them
    };
    const std::vector<Case> cases = {
        {"unweighted", {"GLM C1 = C2 C3 C2*C3;", "RANDOM C3."}, 9.0},
        // Weights of 2 count every row twice: the coefficients double.
        {"weights of 2", {"GLM C1 = C2 C3 C2*C3;", "RANDOM C3;", "WEIGHTS C4."}, 18.0},
    };
    setColumn(4, std::vector<double>(54, 2.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlmModel model;
        GlmFit fit;
        ASSERT_TRUE(fitOf(c.command, model, fit));
        GlmRandomEffects re;
        ASSERT_TRUE(mSynthesizeRandomEffects(model, fit, 3, re));
        // EMS: Wool (4) + n(3) + Q[1]; Tension (4) + n(3) + 2n(2); Wool*Tension (4) + n(3).
        EXPECT_NEAR(re.ems[0 * 3 + 2], c.n, 1e-9);
        EXPECT_EQ(re.ems[0 * 3 + 0], kMissingValue);
        EXPECT_NEAR(re.ems[1 * 3 + 1], 2 * c.n, 1e-9);
        EXPECT_NEAR(re.ems[2 * 3 + 2], c.n, 1e-9);
        // Wool and Tension are tested against Wool*Tension, Wool*Tension against the error.
        EXPECT_EQ(re.synthesis[0 * 4 + 2], 1.0);
        EXPECT_EQ(re.synthesis[1 * 4 + 2], 1.0);
        EXPECT_EQ(re.synthesis[2 * 4 + 3], 1.0);
        // anova(lm(breaks ~ wool * tension)): F(wool) = MS(wool) / MS(wool:tension).
        const double scale = c.n / 9.0;
        EXPECT_NEAR(fit.adjF[0], 0.8988366, 1e-6);
        EXPECT_NEAR(fit.adjF[1], 2.028624, 1e-6);
        // (MS(AB) - MSE) / n and (MS(B) - MS(AB)) / (a n), a weighted row counting twice.
        EXPECT_NEAR(re.variance[2], 42.41101, 1e-4);
        EXPECT_NEAR(re.variance[1], 28.65226, 1e-4);
        EXPECT_NEAR(re.variance[3], 119.6897 * scale, 1e-3);
    }
}

// InsectSprays without rows 1, 2 and 15: count and spray (1 to 6).
const std::vector<double> kCount = {20, 14, 14, 12, 10, 23, 17, 20, 14, 13, 11, 17, 11, 16, 14, 17, 17, 19,
                                    21, 7,  13, 0,  1,  7,  2,  3,  1,  2,  1,  3,  0,  1,  4,  3,  5,  12,
                                    6,  4,  3,  5,  5,  5,  5,  2,  4,  3,  5,  3,  5,  3,  6,  1,  1,  3,
                                    2,  6,  4,  11, 9,  15, 22, 15, 16, 13, 10, 26, 26, 24, 13};

TEST_F(GlmFitTest, ComparisonsAgreeWithR) {
    struct Case {
        const char* name;
        bool insects;
        std::vector<std::string> command;
        bool control;
        INT4 method;
        std::vector<double> D, SE, P; // the comparisons in order
    };
    // R: differences of least squares means of tension (contr.sum fit) with ptukey, 3 x pt for
    // Bonferroni and mvtnorm::pmvt for Dunnett (two-sided, the comparisons' correlations).
    const std::vector<Case> cases = {
        {"Tukey",
         false,
         {"GLM C1 = C2 C3 C2*C3;", "PAIRWISE C3;", "TUKEY."},
         false,
         2,
         {-11.17361, -16.47222, -5.298611},
         {3.790309, 3.790309, 3.6334},
         {0.01398514, 0.0002418583, 0.3208405}},
        {"Bonferroni",
         false,
         {"GLM C1 = C2 C3 C2*C3;", "PAIRWISE C3;", "BONFERRONI."},
         false,
         0,
         {-11.17361, -16.47222, -5.298611},
         {3.790309, 3.790309, 3.6334},
         {0.0154587, 0.0002500125, 0.456066}},
        {"Dunnett with two comparisons",
         false,
         {"GLM C1 = C2 C3 C2*C3;", "CONTROL C3;", "DUNNETT."},
         true,
         2,
         {-11.17361, -16.47222},
         {3.790309, 3.790309},
         {0.009719481, 0.0001631214}},
        // Five comparisons: the correlations go through the one-factor fit.
        {"Dunnett with five comparisons",
         true,
         {"GLM C4 = C5;", "CONTROL C5;", "DUNNETT."},
         true,
         2,
         {-0.8818182, -13.6166667, -10.7833333, -12.2, 0.9666667},
         {},
         {0.973676, 1.8e-12, 1.0e-08, 5.0e-10, 0.9583911}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.insects) {
            setColumn(4, kCount);
            std::vector<double> spray;
            for (INT4 i = 0; i < 69; ++i)
                spray.push_back(i < 10 ? 1 : i < 21 ? 2 : i < 33 ? 3 : i < 45 ? 4 : i < 57 ? 5 : 6);
            setColumn(5, spray);
        } else {
            loadWarpbreaks();
        }
        GlmModel model;
        GlmFit fit;
        ASSERT_TRUE(fitOf(c.command, model, fit));
        GlmComparisons comp;
        ASSERT_TRUE(mComputeGlmComparisons(model, fit, c.control, comp));
        ASSERT_EQ(comp.terms.size(), 1u);
        const GlmComparedTerm& t = comp.terms[0];
        ASSERT_EQ(t.D[0].size(), c.D.size());
        for (std::size_t i = 0; i < c.D.size(); ++i) {
            EXPECT_NEAR(t.D[0][i], c.D[i], 1e-5) << i;
            if (!c.SE.empty()) {
                EXPECT_NEAR(t.SE[0][i], c.SE[i], 1e-5) << i;
            }
            EXPECT_NEAR(t.P[c.method][0][i], c.P[i], 2e-4) << i;
        }
    }
}

TEST_F(GlmFitTest, ResidualGraphsOfEveryResponseByKind) {
    loadWarpbreaks();
    run({"LET C4 = C1 * 2"});
    mClearResidualGraphs();
    run({"GLM C1 C4 = C2 C3;", "GHISTOGRAM;", "GFITS;", "RTYPE 2."});
    const std::vector<ResidualGraph>& g = mResidualGraphs();
    // All histograms first, then all plots against the fits.
    ASSERT_EQ(g.size(), 4u);
    const std::vector<INT4> kinds = {RESIDUAL_HISTOGRAM, RESIDUAL_HISTOGRAM, RESIDUAL_VS_FITS,
                                     RESIDUAL_VS_FITS};
    const std::vector<INT4> responses = {1, 4, 1, 4};
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(g[i].request.graph, kinds[i]) << i;
        EXPECT_EQ(g[i].request.response, responses[i]) << i;
        EXPECT_EQ(g[i].request.residualType, 2) << i;
        ASSERT_EQ(g[i].residuals.size(), kBreaks.size());
    }
    // The standardized residuals of the second response equal those of the first.
    for (std::size_t r = 0; r < kBreaks.size(); ++r)
        EXPECT_NEAR(g[1].residuals[r], g[0].residuals[r], 1e-9);
}

TEST_F(GlmFitTest, CovariateColumnsMustNotBeModelColumns) {
    loadMtcars();
    run({"GLM C1 = C2 C3."});
    struct Case {
        std::vector<INT4> columns;
        bool ok;
    };
    const std::vector<Case> cases = {{{4, 5}, true}, {{4, 2}, false}, {{1}, false}, {{}, true}};
    for (const Case& c : cases) {
        g_ModelText.i4Error = 0;
        EXPECT_EQ(mMatchTermsToModel(c.columns, 2), c.ok) << c.columns.size();
        EXPECT_EQ(g_ModelText.i4Error != 0, !c.ok);
        mSetErrorCount(0);
    }
}

TEST_F(GlmFitTest, StoredDiagnosticsAgreeWithR) {
    loadMtcars();
    run({"GLM C1 = C2 C4;", "COVARIATES C4;", "TRESIDUALS C7;", "COOKD C8;", "DFITS C9;", "HI C10;",
         "SRESIDUALS C11."});
    // rstudent, cooks.distance, dffits, hatvalues and rstandard of lm(mpg ~ factor(cyl) + wt).
    struct Row {
        INT4 row;
        double deleted, cook, dfits, leverage, standardized;
    };
    const std::vector<Row> rows = {
        {1, -0.141424577, 0.001019026811, -0.06271717166, 0.16434299932, -0.1439664264},
        {18, 2.429278811, 0.126527590471, 0.77117112248, 0.09154798413, 2.2410379869},
        {20, 2.643016683, 0.175237558189, 0.92238375576, 0.10857019852, 2.3990088531},
        {32, -1.566215812, 0.073641114117, -0.55664224062, 0.11214757707, -1.5270934534},
    };
    const std::vector<double> deleted = column(7), cook = column(8), dfits = column(9), hi = column(10),
                              sres = column(11);
    ASSERT_EQ(deleted.size(), 32u);
    for (const Row& r : rows) {
        const std::size_t i = static_cast<std::size_t>(r.row - 1);
        EXPECT_NEAR(deleted[i], r.deleted, 1e-8) << r.row;
        EXPECT_NEAR(cook[i], r.cook, 1e-8) << r.row;
        EXPECT_NEAR(dfits[i], r.dfits, 1e-8) << r.row;
        EXPECT_NEAR(hi[i], r.leverage, 1e-8) << r.row;
        EXPECT_NEAR(sres[i], r.standardized, 1e-8) << r.row;
    }
}

} // namespace
