// The maximum-likelihood fits of the nine life distributions to right, left and interval
// censored data, checked against R's survreg (the extreme value with scale 1 and the lognormal
// base 10 through survreg on transformed times; life_engine_r.R makes the table).
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_engine.h"
#include "tests/stats/reliability/life_test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace lifetest;

struct RFit {
    const char* set;
    INT4 code;
    double mu, sigma, seMu, seSigma, loglik;
    INT4 rIterations;
};

// survreg(Surv(t1, t2, type = "interval2") ~ 1, dist = ...): location, scale, their standard
// errors (the scale's from the delta method on log(scale)) and the log-likelihood; made by
// life_engine_r.R.
const RFit kSurvreg[] = {
    {"rc", 6, 6.03490391023, 0.759393601124, 0.0591359105116, 0.0474091751562, -1153.85118809, 6},
    {"rc", 8, 6.04447379265, 1, 0.0778498944161, 0, -1162.33817579, 4},
    {"rc", 2, 5.66330496221, 1.09763926977, 0.0779959393336, 0.0618651282231, -1169.26905531, 6},
    {"rc", 5, 5.71098038755, 0.579455082551, 0.0686001379236, 0.0380464318647, -1160.93062351, 5},
    {"rc", 1, 364.378688933, 246.505102256, 17.6026940548, 13.7450736229, -1185.88898147, 5},
    {"rc", 4, 340.311185607, 141.634199507, 17.5586277668, 9.08556808708, -1186.93963388, 5},
    {"rc", 7, 499.757110891, 263.6391049, 20.6766902851, 14.0919018247, -1220.46453159, 5},
    {"rc", 3, 2.45954209442, 0.476698677981, 0.0338732060634, 0.0268676838095, -1169.26905531, 6},
    {"rc", 9, 6.54853646754, 1, 0.0778498942752, 0, -778.558517741, 7},
    {"ac", 6, 2.60649004554, 0.754762758912, 0.0588115363012, 0.0479256398389, -587.800374398, 5},
    {"ac", 8, 2.61384735139, 1, 0.0778673011365, 0, -596.321698463, 4},
    {"ac", 2, 2.2367022617, 1.01139525533, 0.0720365359591, 0.0601675999017, -599.473477879, 6},
    {"ac", 5, 2.28017679583, 0.564424919355, 0.0673257574558, 0.0378794755748, -594.485152282, 5},
    {"ac", 1, 11.7734406865, 8.38171440685, 0.599979100731, 0.486547513631, -603.438137155, 6},
    {"ac", 4, 11.0898602415, 4.82013926183, 0.595653652271, 0.319327893653, -603.238318964, 5},
    {"ac", 7, 16.1898453869, 8.84709206669, 0.693830625267, 0.490008303219, -630.740289909, 5},
    {"ac", 3, 0.971387449917, 0.439243378414, 0.0312850700625, 0.0261304566267, -599.473477879, 6},
    {"ac", 9, 0.402384605156, 1, 0.077937890964, 0, -929.977499289, 3},
    {"lc", 6, 6.03171522848, 0.757503420959, 0.0593355102176, 0.0591608717179, -772.756343301, 4},
    {"lc", 8, 6.02370129253, 1, 0.078179896903, 0, -778.130938619, 3},
    {"lc", 2, 5.70813135896, 0.808996636428, 0.0595171797664, 0.0649609077437, -774.558519542, 4},
    {"lc", 5, 5.71490786716, 0.497179647439, 0.0606998876009, 0.0422762073738, -775.587198638, 3},
    {"lc", 1, 338.141603956, 318.455540308, 23.4669672507, 25.2433208079, -775.512597297, 4},
    {"lc", 4, 331.427046756, 186.644323741, 22.6935711825, 16.2008045762, -774.429869552, 4},
    {"lc", 7, 475.412399691, 338.039558124, 26.5626266059, 24.7888853996, -782.278656842, 5},
    {"lc", 3, 2.47900995117, 0.351342775079, 0.025847982751, 0.0282121637725, -774.558519542, 4},
    {"lc", 9, 6.54860205278, 1, 0.0778500529159, 0, -715.089674643, 7},
    {"am", 6, 3.64249019411, 0.911901983072, 0.217076496501, 0.154553679045, -83.1786692328, 5},
    {"am", 8, 3.62877553004, 1, 0.235702260395, 0, -83.3179595408, 4},
    {"am", 2, 3.19445601363, 0.929591982933, 0.203248072553, 0.158527036277, -80.6721547133, 5},
    {"am", 5, 3.18640348966, 0.530201403714, 0.197155144752, 0.103277087942, -80.5558709001, 5},
    {"am", 1, 35.5544983819, 35.3657958122, 7.74636335306, 6.00556162605, -93.8637421665, 5},
    {"am", 4, 28.2951123609, 14.2575384917, 5.09855338853, 2.89104549568, -89.3222870049, 6},
    {"am", 7, 60.3606333407, 53.250482743, 12.7731413098, 7.9162367626, -102.160176484, 5},
    {"am", 3, 1.3873346194, 0.403716668609, 0.0882695163674, 0.0688474170877, -80.6721547133, 5},
    {"am", 9, 0.608902696753, 1, 0.235702260389, 0, -24.8102485425, 3},
};

void expectClose(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-6 * std::max(std::fabs(want), 1e-3)) << what;
}

TEST(LifeEngine, FitsAgreeWithSurvreg) {
    for (const RFit& r : kSurvreg) {
        const std::string set = r.set;
        const Interval2 d = set == "rc"   ? lungDays()
                            : set == "ac" ? lungMonths()
                            : set == "lc" ? lungEarlyDeathsBefore200()
                                          : amlWeeks();
        const LifeFitData data = cases(d, r.code, r.code == LIFE_EXTREME_VALUE1 ? 100.0 : 1.0);
        LifeLocationScaleModel model(data, r.code, false);
        std::vector<double> theta = crudeStart(data, r.code);
        // the default iteration limit and tolerances (1e-4) already give 6 significant digits
        LifeFitOptions options;
        LifeDamping damping;
        LifeFitResult fit;
        mClearMessages();
        const std::string what = set + " code " + std::to_string(r.code);
        ASSERT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, fit)) << what;
        EXPECT_TRUE(fit.converged) << what;
        expectClose(theta[0], r.mu, what + " mu");
        expectClose(fit.se[0], r.seMu, what + " se mu");
        expectClose(fit.L, r.loglik, what + " L");
        if (theta.size() == 2) {
            expectClose(theta[1], r.sigma, what + " sigma");
            expectClose(fit.se[1], r.seSigma, what + " se sigma");
        }
    }
}

} // namespace

namespace {

using namespace lifetest;

std::string capturedText() {
    std::string text;
    for (const OutputLine& line : mGetPendingOutput())
        text += line.text + "\n";
    return text;
}

struct EngineRun {
    bool ok = false;
    INT4 errors = 0;
    std::string text;
    LifeFitResult result;
    std::vector<double> theta;
};

EngineRun runEngine(const LifeFitData& data, INT4 code, std::vector<double> theta,
                    LifeFitOptions options = {}) {
    EngineRun run;
    mClearMessages();
    mClearPendingOutput();
    LifeLocationScaleModel model(data, code, options.lastFixed);
    LifeDamping damping;
    run.ok = mLifeMaxLikelihood(model, options, damping, theta, run.result);
    run.errors = mGetErrorCount();
    run.text = capturedText();
    run.theta = theta;
    mClearMessages();
    mClearPendingOutput();
    return run;
}

TEST(LifeEngine, IterationLimitGivesTheNoteAndKeepsTheLastEstimates) {
    LifeFitOptions options;
    options.maxIterations = 1;
    const LifeFitData data = cases(lungDays(), LIFE_WEIBULL, 1.0);
    const EngineRun run = runEngine(data, LIFE_WEIBULL, crudeStart(data, LIFE_WEIBULL), options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.errors, 0);
    EXPECT_NE(run.text.find("* NOTE * Newton-Raphson algorithm has not converged after 1 iterations."),
              std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("       * Try increasing the maximum number of iterations."), std::string::npos);
    EXPECT_EQ(run.result.se.size(), 2u);
}

TEST(LifeEngine, HistoryListsEachStep) {
    LifeFitOptions options;
    options.history = true;
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    const EngineRun run = runEngine(data, LIFE_WEIBULL, crudeStart(data, LIFE_WEIBULL), options);
    ASSERT_TRUE(run.ok);
    EXPECT_NE(run.text.find("Step  Log-Likelihood\n   0  "), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("\n   1  "), std::string::npos) << run.text;
}

TEST(LifeEngine, TooFewDistinctRowsAreRefused) {
    LifeFitData data;
    data.cases.push_back(LifeCase{LIFE_EXACT, 5, 1, std::log(10.0), std::log(10.0), 0});
    const EngineRun run = runEngine(data, LIFE_WEIBULL, {std::log(10.0), 1.0});
    EXPECT_FALSE(run.ok);
    EXPECT_GT(run.errors, 0);
}

TEST(LifeEngine, SingularInformationStopsWithProblemComputingEstimates) {
    // the second design column is all zero: its coefficient has no information at all
    LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    data.designColumns = 2;
    for (std::size_t i = 0; i < data.cases.size(); ++i) {
        data.design.push_back(1.0);
        data.design.push_back(0.0);
    }
    const EngineRun run = runEngine(data, LIFE_WEIBULL, {3.0, 0.0, 1.0});
    EXPECT_FALSE(run.ok);
    EXPECT_GT(run.errors, 0);
    EXPECT_NE(run.text.find("* ERROR * Problem computing estimates.\n"
                            "        * Variance/Covariance matrix of estimated parameters\n"
                            "        * cannot be adjusted.  No further computations are performed.\n"
                            "        * Try specifying starting values.\n"),
              std::string::npos)
        << run.text;
}

TEST(LifeEngine, NoLogLikelihoodAtTheStartIsRepairedByWideningTheScale) {
    // an interval of width 0 on the model scale has probability 0 at any parameters; a tiny
    // scale makes far cases impossible until the start check widens it
    const LifeFitData data = cases(amlWeeks(), LIFE_NORMAL, 1.0);
    const EngineRun repaired = runEngine(data, LIFE_NORMAL, {30.0, 1e-3});
    EXPECT_TRUE(repaired.ok) << repaired.text;
    LifeFitData impossible = data;
    impossible.cases[0].kind = LIFE_INTERVAL; // start = end
    const EngineRun run = runEngine(impossible, LIFE_NORMAL, {30.0, 10.0});
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.text.find("* ERROR * Log-likelihood does not exist for default starting values.\n"
                            "        * Try specifying starting values.\n"),
              std::string::npos)
        << run.text;
    LifeFitOptions user;
    user.userStarts = 2;
    const EngineRun typed = runEngine(impossible, LIFE_NORMAL, {30.0, 10.0}, user);
    EXPECT_NE(typed.text.find("* ERROR * Log-likelihood does not exist for your starting values."),
              std::string::npos);
}

TEST(LifeEngine, DataWithoutFailuresDoNotGiveAnEstimate) {
    // every case right censored (or every case left censored): the likelihood rises without bound
    // toward an infinite (or minus infinite) location, so there is no estimate to give
    for (INT4 kind : {LIFE_RIGHT, LIFE_LEFT}) {
        LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
        for (LifeCase& c : data.cases) {
            c.kind = kind;
            c.end = c.start;
        }
        for (bool fixed : {false, true}) {
            LifeFitOptions options;
            options.lastFixed = fixed;
            const EngineRun run = runEngine(data, LIFE_WEIBULL, {3.0, 1.0}, options);
            EXPECT_FALSE(run.ok) << kind;
            EXPECT_GT(run.errors, 0) << kind;
        }
        // with the iteration limit 0 the starting values are the estimates
        LifeFitOptions historical;
        historical.maxIterations = 0;
        EXPECT_TRUE(runEngine(data, LIFE_WEIBULL, {3.0, 1.0}, historical).ok) << kind;
    }
    // left and right censored cases together can have a maximum
    LifeFitData both = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    for (std::size_t i = 0; i < both.cases.size(); ++i) {
        both.cases[i].kind = i % 2 == 0 ? LIFE_RIGHT : LIFE_LEFT;
        both.cases[i].end = both.cases[i].start;
    }
    LifeLocationScaleModel model(both, LIFE_WEIBULL, false);
    EXPECT_TRUE(model.hasFailureInformation());
    // the plot fits skip such a sample before the engine, with their note
    mClearPendingOutput();
    EXPECT_TRUE(mCheckPlotSampleFit(0, false, 3, "C1"));
    EXPECT_EQ(capturedText(),
              "For fitted line in probability plot based on individual fits for C1\n"
              "* NOTE * Maximum likelihood estimates could not be calculated for these\n"
              "       * data. There must be at least one plot point on a probability plot.\n");
    EXPECT_FALSE(mCheckPlotSampleFit(5, false, 3, "C1"));
    mClearPendingOutput();
}

// A model whose log-likelihood falls at every evaluation, whatever the step: the engine must stop
// with the divergence error and report the fit as failed.
class FallingModel final : public LifeLikelihoodModel {
public:
    INT4 rowCount() const override { return 10; }
    bool hasScale() const override { return false; }
    bool logLikelihood(const std::vector<double>&, double& L) override {
        L = calls_++ == 0 ? -1.0 : -1e6 * calls_;
        return true;
    }
    void derivatives(const std::vector<double>& theta, double, std::vector<double>& g,
                     std::vector<double>& info) override {
        g.assign(theta.size(), 1.0);
        info.assign(theta.size() * (theta.size() + 1) / 2, 0.0);
        for (INT4 j = 1; j <= static_cast<INT4>(theta.size()); ++j)
            info[mPackedAt(j, j)] = 1.0;
    }

private:
    INT4 calls_ = 0;
};

// A flat log-likelihood whose information matrix is indefinite everywhere: every Newton step is
// the modified one, so no iteration is tested for convergence, and the covariance needs the ridge.
class IndefiniteModel final : public LifeLikelihoodModel {
public:
    INT4 rowCount() const override { return 10; }
    bool hasScale() const override { return false; }
    bool logLikelihood(const std::vector<double>&, double& L) override {
        L = -5.0;
        return true;
    }
    void derivatives(const std::vector<double>&, double, std::vector<double>& g,
                     std::vector<double>& info) override {
        g = {0.1, 0.1};
        info = {1.0, 1.0, 1.0 - 1e-3};
    }
};

TEST(LifeEngine, AnIndefiniteInformationGivesTheAdjustedCovarianceNote) {
    IndefiniteModel model;
    LifeFitOptions options;
    options.maxIterations = 3;
    LifeDamping damping;
    LifeFitResult result;
    std::vector<double> theta = {1.0, 2.0};
    mClearMessages();
    mClearPendingOutput();
    EXPECT_TRUE(mLifeMaxLikelihood(model, options, damping, theta, result));
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_FALSE(result.converged);
    EXPECT_TRUE(result.adjusted);
    EXPECT_EQ(result.se.size(), 2u);
    EXPECT_EQ(capturedText(), "* NOTE * Newton-Raphson algorithm has not converged after 3 iterations.\n"
                              "       * Convergence has not been reached for either the\n"
                              "       * log-likelihood or the parameter estimates criterion.\n"
                              "       * The results may not be reliable.\n"
                              "       * Try increasing the maximum number of iterations.\n"
                              "* NOTE * Variance/Covariance matrix of estimated parameters was\n"
                              "       * adjusted because the variance/covariance matrix did not exist.\n"
                              "       * The result may not be reliable.\n");
    // each accepted modified step halved the first damping factor, and a second problem goes on
    // from there (a first problem would start again from 0.063)
    EXPECT_EQ(damping.d[0], 0.063 / 8);
    LifeFitOptions second = options;
    second.problemIndex = 2;
    mClearPendingOutput();
    mLifeMaxLikelihood(model, second, damping, theta, result);
    EXPECT_EQ(damping.d[0], 0.063 / 64);
    mClearMessages();
    mClearPendingOutput();
}

TEST(LifeEngine, DivergenceStopsTheFitWithItsError) {
    for (INT4 userStarts : {0, 1}) {
        FallingModel model;
        LifeFitOptions options;
        options.userStarts = userStarts;
        LifeDamping damping;
        LifeFitResult result;
        std::vector<double> theta = {1.0};
        mClearMessages();
        mClearPendingOutput();
        EXPECT_FALSE(mLifeMaxLikelihood(model, options, damping, theta, result));
        EXPECT_GT(mGetErrorCount(), 0);
        const std::string text = capturedText();
        EXPECT_EQ(text.rfind("* ERROR * Newton-Raphson algorithm is diverging.\n", 0), 0u) << text;
        EXPECT_NE(text.find(userStarts > 0 ? "        * Try specifying different starting values.\n"
                                           : "        * Try specifying starting values.\n"),
                  std::string::npos)
            << text;
        mClearMessages();
        mClearPendingOutput();
    }
}

TEST(LifeEngine, ZeroIterationsGiveTheCovarianceAtTheStart) {
    LifeFitOptions options;
    options.maxIterations = 0;
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    const EngineRun run = runEngine(data, LIFE_WEIBULL, {3.6, 0.9}, options);
    ASSERT_TRUE(run.ok) << run.text;
    EXPECT_EQ(run.theta[0], 3.6);
    EXPECT_EQ(run.theta[1], 0.9);
    EXPECT_EQ(run.result.iterations, 0);
}

TEST(LifeEngine, FixedScaleEstimatesTheLocationOnly) {
    LifeFitOptions options;
    options.lastFixed = true;
    const LifeFitData data = cases(amlWeeks(), LIFE_WEIBULL, 1.0);
    const EngineRun run = runEngine(data, LIFE_WEIBULL, {3.0, 1.0}, options);
    ASSERT_TRUE(run.ok) << run.text;
    EXPECT_EQ(run.result.np, 1);
    EXPECT_EQ(run.theta[1], 1.0);
    // a Weibull with shape 1 is the exponential: survreg gives 3.62877553004 for aml
    EXPECT_NEAR(run.theta[0], 3.62877553004, 1e-6);
    EXPECT_NEAR(run.result.se[0], 0.235702260395, 1e-6);
}

} // namespace
