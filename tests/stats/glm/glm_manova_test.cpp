// The multivariate matrices of the general linear model against R on unbalanced mtcars with the
// responses mpg and qsec: the adjusted hypothesis matrices and the error matrix of
// car::Manova(type = 3) under contr.sum, the sequential ones of summary(manova(...))$SS, and the
// four statistics of the eigenvalues of E^-1 H (R's reference values kept here).
#include "support/mtcars.h"
#include "tests/stats/anova/anova_session.h"

#include "stats/anova/balanced_manova.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_fit.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

// A 2 x 2 symmetric matrix as (1,1), (2,1), (2,2).
using Sym = std::vector<double>;

struct TermCase {
    Sym adjusted, sequential;
    double wilks, lawley, pillai, roy; // with the adjusted hypothesis
};

struct ModelCase {
    const char* name;
    std::vector<std::string> command;
    Sym error;
    std::vector<TermCase> terms;
};

class GlmManovaTest : public AnovaSessionTest {};

void expectMatrix(const std::vector<double>& full, const Sym& r, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(full.size(), 4U);
    const double tol = 1e-6 * std::max(1.0, std::fabs(r[0]) + std::fabs(r[2]));
    EXPECT_NEAR(full[0], r[0], tol);
    EXPECT_NEAR(full[1], r[1], tol);
    EXPECT_NEAR(full[2], r[1], tol);
    EXPECT_NEAR(full[3], r[2], tol);
}

TEST_F(GlmManovaTest, MatricesAndStatisticsAgreeWithR) {
    const std::vector<ModelCase> cases = {
        {"unbalanced two-way with interaction",
         {"GLM C1 C2 = C3|C4."},
         {239.05917, 8.8576667, 24.703792},
         {{{410.46389, 153.54497, 57.597956},
           {824.78459, 168.07286, 34.605753},
           0.21516698,
           3.6362573,
           0.78726351,
           3.6331482},
          {{29.86735, -34.301009, 39.392821},
           {36.766919, -38.127684, 39.538812},
           0.35125011,
           1.8469742,
           0.64874989,
           1.8469742},
          {{25.436511, 0.98078406, 0.13979289},
           {25.436511, 0.98078406, 0.13979289},
           0.90006279,
           0.11058846,
           0.10033786,
           0.10640504}}},
        {"a factor and a covariate",
         {"GLM C1 C2 = C3 C5;", "COVARIATES C5."},
         {277.16773, -47.944866, 48.34812},
         {{{170.50659, 4.2031216, 0.98951765},
           {824.78459, 168.07286, 34.605753},
           0.55030778,
           0.80355878,
           0.45717978,
           0.78625375},
          {{24.094872, 19.655632, 16.034277},
           {24.094872, 19.655632, 16.034277},
           0.59700962,
           0.67501487,
           0.40299038,
           0.67501487}}},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        setColumn(1, kMpg);
        setColumn(2, kQsec);
        setColumn(3, kCyl);
        setColumn(4, kAm);
        setColumn(5, kHp);
        run(c.command);
        GlmModel model;
        GlmFit fit;
        ASSERT_TRUE(mCheckGlmColumns(model) && mCheckGlmRows(model, 1) && mFindFactorNesting(model) &&
                    mCodeFactorLevels(model) && mCountDesignColumns(model) && mFitGlm(model, fit, true));
        const INT4 T = fit.terms;
        ASSERT_EQ(static_cast<std::size_t>(T), c.terms.size());
        ASSERT_EQ(fit.adjSSCP.size(), static_cast<std::size_t>(T + 2));
        const std::vector<double>& E = fit.adjSSCP[static_cast<std::size_t>(T)];
        expectMatrix(E, c.error, "error");
        for (INT4 t = 0; t < T; ++t) {
            SCOPED_TRACE(t);
            const TermCase& r = c.terms[static_cast<std::size_t>(t)];
            const std::vector<double>& H = fit.adjSSCP[static_cast<std::size_t>(t)];
            expectMatrix(H, r.adjusted, "adjusted");
            expectMatrix(fit.seqSSCP[static_cast<std::size_t>(t)], r.sequential, "sequential");
            // The diagonal holds the univariate sums of squares of each response.
            EXPECT_NEAR(H[0], fit.adjSS[static_cast<std::size_t>(t)], 1e-9 * H[0]);
            ManovaTests tests;
            ASSERT_TRUE(mComputeManovaTests(H, E, 2, fit.df[static_cast<std::size_t>(t)],
                                            fit.df[static_cast<std::size_t>(T)], tests));
            EXPECT_NEAR(tests.wilks, r.wilks, 1e-6);
            EXPECT_NEAR(tests.lawley, r.lawley, 1e-6);
            EXPECT_NEAR(tests.pillai, r.pillai, 1e-6);
            EXPECT_NEAR(tests.roy, r.roy, 1e-6);
        }
    }
}

} // namespace
