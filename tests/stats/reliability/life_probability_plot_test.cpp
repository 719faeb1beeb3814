// The plots of life data drawn by LTES and LTAB: the fitted lines and confidence lines against
// R's survreg fit of survival::aml (life_probability_plot_r.R beside this file), the ticks of the
// probability axis, the texts and legend, the axis ranges and the step curves of the
// nonparametric plots, each graph's segment tree (its texts and tick labels), and PNG pictures
// of every kind saved through GSAVE (kept in the build folder as test artifacts).
#include "commands/command_registration.h"
#include "files/file_manager.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "stats/reliability/dist_analysis_plots.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_regression_plots.h"
#include "stats/reliability/life_relation_plot.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/probit_plots.h"
#include "support/command_session.h"
#include "support/picture_checks.h"
#include "support/test_paths.h"
#include "support/text_search.h"

#include "life_test_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

std::string tree(std::size_t window) {
    return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window));
}

class LifePlotTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mClearDrawnLifePlots();
        setColumn(1, kAmlTime);
        setColumn(2, kAmlStatus);
    }
    // The newest graph (or the one `back` before it) saved as a PNG in the build folder's picture
    // folder.
    void keepPicture(const std::string& name, std::size_t back = 0) {
        ASSERT_GT(mGraphWindows().size(), back);
        // beside the program: the build folder's "life_plot_pictures"
        const std::filesystem::path program(ksxtest::programPath());
        const std::filesystem::path folder = (program.empty() ? std::filesystem::path(::testing::TempDir())
                                                              : program.parent_path().parent_path()) /
                                             "life_plot_pictures";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / name).string();
        ASSERT_TRUE(mSaveGraphWindow(mGraphWindows().size() - 1 - back, FORMAT_PNG_HIGH, file));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
    }
    const LifePlotDrawn& last() {
        EXPECT_FALSE(mDrawnLifePlots().empty());
        return mDrawnLifePlots().back();
    }
};

// The fitted line's point at probability p (its x), with its limits.
void pointAt(const LifePlotCurve& c, INT4 distribution, double p, double& x, double& lower, double& upper) {
    const double y = mProbabilityAxisValue(distribution, p);
    for (std::size_t k = 0; k < c.fitY.size(); ++k)
        if (std::fabs(c.fitY[k] - y) < 1e-12) {
            x = c.fitX[k];
            lower = k < c.lower.size() ? c.lower[k] : kMissingValue;
            upper = k < c.upper.size() ? c.upper[k] : kMissingValue;
            return;
        }
    ADD_FAILURE() << "no point at " << p;
}

TEST_F(LifePlotTest, FittedAndConfidenceLinesLieOnThePercentilesOfRsFit) {
    struct Case {
        const char* distribution;
        INT4 code;
        double r[3][3]; // R: percentile, lower, upper at 1%, 50%, 99%
    };
    const Case cases[] = {
        {"WEIB",
         LIFE_WEIBULL,
         {{0.575569664234, 0.126781790467, 2.61299700192},
          {27.337689969, 17.3529364096, 43.0675981981},
          {153.71931713, 85.8084531936, 275.376464432}}},
        {"LGNE",
         LIFE_LOGNORMAL,
         {{2.80639763481, 1.2902008422, 6.10437338673},
          {24.3968985017, 16.3805902324, 36.3362154877},
          {212.089922368, 88.778503155, 506.678233712}}},
    };
    for (const Case& c : cases) {
        mClearDrawnLifePlots();
        const std::string out = joined(
            run({"LTES C1;", "CENS C2;", std::string(c.distribution) + ";", "CI;", "BRIEF 0;", "PPLO."}));
        ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
        const LifePlotDrawn& d = last();
        ASSERT_EQ(d.curves.size(), 1u);
        const double p[3] = {0.01, 0.5, 0.99};
        for (INT4 k = 0; k < 3; ++k) {
            double x = 0, lo = 0, hi = 0;
            pointAt(d.curves[0], c.code, p[k], x, lo, hi);
            EXPECT_NEAR(x / c.r[k][0], 1.0, 2e-6) << c.distribution << " " << p[k];
            EXPECT_NEAR(lo / c.r[k][1], 1.0, 2e-5) << c.distribution << " " << p[k];
            EXPECT_NEAR(hi / c.r[k][2], 1.0, 2e-5) << c.distribution << " " << p[k];
        }
        // the plot points: modified Kaplan-Meier positions of the 18 failures
        EXPECT_EQ(d.curves[0].dataX.size(), 18u);
        EXPECT_EQ(d.layout.shortTitle.substr(0, 15), "ProbPlot for C1");
        EXPECT_TRUE(d.layout.xLog);
    }
}

TEST_F(LifePlotTest, ParametricSurvivalCurveAndLimitsAgreeWithR) {
    // the curve routine on R's estimates: (mu, sigma) and their covariance from vcov() taken
    // from (mu, log sigma) to (mu, sigma)
    const double mu = 3.64249019411, sigma = 0.911901983072;
    DistPlotProblem p;
    p.fitted = true;
    p.model.distribution = LIFE_WEIBULL;
    p.model.theta = {mu, sigma};
    // R: vcov(survreg(Surv(time, status) ~ 1, aml)) on (mu, log sigma); cov(mu, sigma) = sigma c12,
    // var(sigma) = sigma^2 c22
    const double c11 = 0.0471222053332, c12 = -0.0051522794390, c22 = 0.0287251546101;
    p.model.covariance = {c11, sigma * c12, sigma * sigma * c22};
    LifePlotCurve curve;
    mDistributionPlotCurve(LIFE_PLOT_SURVIVAL, p, {10.0, 30.0, 60.0}, 1.959963984540054, true, 1, curve);
    const double r[3][3] = {{0.794474411687, 0.623067387544, 0.894144404021},
                            {0.46416745022, 0.286873103601, 0.623914461414},
                            {0.193721992424, 0.0718823535213, 0.359420443144}};
    ASSERT_EQ(curve.fitY.size(), 3u);
    for (INT4 k = 0; k < 3; ++k) {
        EXPECT_NEAR(curve.fitY[k], r[k][0], 1e-9);
        EXPECT_NEAR(curve.lower[k], r[k][1], 2e-6);
        EXPECT_NEAR(curve.upper[k], r[k][2], 2e-6);
    }
}

TEST_F(LifePlotTest, ProbabilityAxisTicksAndTextsOfTheGraph) {
    const std::string out = joined(run({"LTES C1;", "CENS C2;", "PPLO."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << out;
    const LifePlotDrawn& d = last();
    // the Weibull's 15 main ticks; the fitted line reaches below 1% so 0.1% joins them
    EXPECT_EQ(d.layout.ticks.labels.size(), 15u + d.settings.decades + d.settings.top);
    const std::string dump = tree(0);
    for (const char* text :
         {"\"Probability Plot for C1\"", "\"Weibull Distribution - ML Estimates\"",
          "\"Censoring Column in C2\"", "\"Percent\"", "\"Time to Failure\"", "\"Shape\"", "\"Scale\"",
          "\"MTTF\"", "\"AD*\"", "\"Failure\"", "\"Censor\"", "\"18\"", "\"5\""})
        EXPECT_GE(count(dump, text), 1u) << text << "\n" << dump;
    // a tick mark at every percent; the labels that would overlap are thinned by the graph engine
    const std::string ticks = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Frame/Tick");
    EXPECT_GE(count(ticks, "polyline 2:"), d.layout.ticks.positions.size() + 3) << ticks;
    for (const char* label : {"\"1\"", "\"10\"", "\"50\"", "\"90\"", "\"99\""})
        EXPECT_GE(count(ticks, label), 1u) << label << "\n" << ticks;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("ltes_probability_weibull.png");
}

TEST_F(LifePlotTest, EveryKindOfPlotIsDrawnAndKeptAsAPicture) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<INT4> kinds;
        const char* picture;
    };
    setColumn(3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    setColumn(4, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839});
    setColumn(5, {6, 13, 18, 28, 52, 53, 61, 60});
    setColumn(6, {59, 60, 62, 56, 63, 59, 62, 60});
    setColumn(7, {0, 5, 10, 10, 15, 20, kMissingValue, 25});
    setColumn(8, {5, 10, 15, 20, 20, kMissingValue, 30, kMissingValue});
    const Case cases[] = {
        {{"LTAB C7 C8;", "TURN;", "PPLO;", "SPLO;", "HPLO."}, {0, 3, 4, 5}, "ltab_arbitrary_hazard.png"},
        {{"PROBIT C5 C6 = C4;", "ST;", "LGNE;", "PPLO;", "CI."}, {0}, "probit_probability.png"},
        {{"LREG C1 = C3;", "CENS C2;", "SPPL."}, {2}, "lreg_standardized.png"},
        {{"LTES C1;", "CENS C2;", "LGNE;", "PPLO;", "CI."}, {0}, "ltes_probability_lognormal_ci.png"},
        {{"LTES C1;", "CENS C2;", "NORM;", "PPLO."}, {0}, "ltes_probability_normal.png"},
        {{"LTES C1;", "CENS C2;", "EXPO;", "PPLO."}, {0}, "ltes_probability_exponential.png"},
        {{"LTES C1;", "CENS C2;", "LOGI;", "PPLO."}, {0}, "ltes_probability_logistic.png"},
        {{"LTES C1;", "CENS C2;", "BY C3;", "PPLO."}, {0}, "ltes_probability_by.png"},
        {{"LTES C1;", "CENS C2;", "SPLO;", "CI."}, {3}, "ltes_survival.png"},
        {{"LTES C1;", "CENS C2;", "HPLO."}, {5}, "ltes_hazard.png"},
        {{"LTES C1;", "CENS C2;", "KM;", "NOPA;", "SPLO;", "CI."}, {4}, "ltes_km_survival.png"},
        {{"LTES C1;", "CENS C2;", "KM;", "NOPA;", "HPLO."}, {6}, "ltes_km_hazard.png"},
        {{"LTES C1;", "CENS C2;", "KM;", "NOPA;", "BY C3;", "SPLO."}, {4}, "ltes_km_survival_by.png"},
    };
    for (const Case& c : cases) {
        mClearDrawnLifePlots();
        const std::size_t windows = mGraphWindows().size();
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.begin() + 2, "BRIEF 0;");
        const std::string out = joined(run(lines));
        ASSERT_EQ(mGraphWindows().size(), windows + c.kinds.size()) << c.picture << "\n" << out;
        ASSERT_EQ(mDrawnLifePlots().size(), c.kinds.size()) << c.picture;
        for (std::size_t k = 0; k < c.kinds.size(); ++k)
            EXPECT_EQ(mDrawnLifePlots()[k].settings.kind, c.kinds[k]) << c.picture;
        EXPECT_EQ(gfx::openSegmentCount(), 0);
        keepPicture(c.picture);
    }
}

TEST_F(LifePlotTest, ResidualProbabilityPlotsOfLifeRegression) {
    setColumn(3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    struct Case {
        const char* distribution;
        INT4 axis; // the family of the standardized residuals
    };
    for (const Case& c : {Case{"WEIB", LIFE_EXTREME_VALUE}, Case{"LGNE", LIFE_NORMAL}}) {
        mClearDrawnLifePlots();
        const std::size_t windows = mGraphWindows().size();
        const std::string out = joined(run(
            {"LREG C1 = C3;", "CENS C2;", std::string(c.distribution) + ";", "BRIEF 0;", "SPPL;", "EPPL."}));
        ASSERT_EQ(mGraphWindows().size(), windows + 2) << out;
        ASSERT_EQ(mDrawnLifePlots().size(), 2u);
        const LifePlotDrawn& sres = mDrawnLifePlots()[0];
        const LifePlotDrawn& cs = mDrawnLifePlots()[1];
        EXPECT_EQ(sres.settings.kind, LIFE_PLOT_STANDARDIZED);
        EXPECT_EQ(cs.settings.kind, LIFE_PLOT_COX_SNELL);
        EXPECT_EQ(sres.layout.shortTitle.substr(0, 27), "ProbPlot for SResids of C1 ");
        EXPECT_EQ(sres.layout.xLabel, "Standardized Residuals");
        EXPECT_FALSE(sres.layout.xLog);
        // 18 failures as plot points; the line of the standard distribution at three percents
        EXPECT_EQ(sres.curves[0].dataX.size(), 18u);
        for (double p : {0.1, 0.5, 0.9}) {
            double x = 0, lo = 0, hi = 0;
            pointAt(sres.curves[0], c.axis, p, x, lo, hi);
            EXPECT_NEAR(x, mStdQuantileByCode(c.axis, p), 1e-12);
            pointAt(cs.curves[0], LIFE_EXPONENTIAL, p, x, lo, hi);
            EXPECT_NEAR(x, -cs.curves[0].scale * std::log(1.0 - p), 1e-12);
        }
        // the exponential fitted to the Cox-Snell residuals; for the Weibull's maximum-likelihood
        // fit their total over the failures is 1 (the score of the constant)
        if (c.axis == LIFE_EXTREME_VALUE) {
            EXPECT_NEAR(cs.curves[0].scale, 1.0, 1e-6);
        }
        // the probability axis is the family's: the extreme value's 15 ticks, the normal's 13
        EXPECT_EQ(sres.layout.ticks.labels.size() - sres.settings.decades - sres.settings.top,
                  c.axis == LIFE_NORMAL ? 13u : 15u);
    }
    keepPicture("lreg_cox_snell.png");
}

TEST_F(LifePlotTest, ResidualPlotsOfStartEndDataGoThroughTheTurnbullEstimate) {
    // 20 units inspected at intervals at two stresses (lreg_interval_residuals_r.R): the plot points
    // are R's Turnbull estimate (survfit of interval2 data) of the residual intervals, and the
    // exponential fitted to the Cox-Snell intervals has mean 1, as survreg finds
    const double m = kMissingValue;
    setColumn(1, {m, 10, 10, 20, 20, 30, 40, 40, 50, 60, m, m, 5, 5, 10, 10, 15, 20, 25, m});
    setColumn(2, {10, 20, 20, 30, 30, 40, 50, m, 60, m, 5, 5, 10, 10, 15, 15, 20, 25, 30, 10});
    setColumn(3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    const std::string out = joined(run({"LREG C1 C2 = C3;", "SEND;", "BRIEF 0;", "SPPL;", "EPPL."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
    const LifePlotDrawn& sres = mDrawnLifePlots()[0];
    const LifePlotDrawn& cs = mDrawnLifePlots()[1];
    EXPECT_TRUE(sres.settings.arbitrary);
    // R: survfit's times (where the estimate steps: the left end of each interval that holds
    // probability) and 1 - S there; ours is 1 - S at the right end of the same interval. The
    // self-consistency iterations stop at their own tolerances: 2e-3 apart in probability at most
    const double rs[][2] = {{-2.08014015976648, 0.09808930434104}, {-1.76327400585366, 0.25486534194156},
                            {-1.24196159964495, 0.29432262543236}, {-0.73256713855625, 0.49033272343527},
                            {-0.41570098464343, 0.51010292627752}, {-0.19933678722753, 0.58797805375561},
                            {0.00510946506836, 0.58797805375561},  {0.10561142156528, 0.71531453158425},
                            {0.27343653133720, 0.71564771022583},  {0.47788278363309, 0.82928301473401},
                            {0.61500588265398, 0.82928301473401},  {0.62692382777399, 0.82928302851622},
                            {0.80666688266592, 0.91464151425811}};
    const double rc[][2] = {
        {0.124912703236, 0.098089304341}, {0.180163558871, 0.254865341942}, {0.294874200253, 0.294322625432},
        {0.503196917031, 0.490332723435}, {0.659924418716, 0.510102926278}, {0.836455765008, 0.587978053756},
        {1.005122540645, 0.587978053756}, {1.117007533098, 0.715314531584}, {1.317453919347, 0.715647710226},
        {1.627841396812, 0.829283014734}, {1.849667480480, 0.829283014734}, {1.871976537894, 0.829283028516},
        {2.272053167669, 0.914641514258}};
    struct Check {
        const LifePlotCurve* curve;
        INT4 axis;
        const double (*r)[2];
    };
    for (const Check& c :
         {Check{&sres.curves[0], LIFE_EXTREME_VALUE, rs}, Check{&cs.curves[0], LIFE_EXPONENTIAL, rc}}) {
        ASSERT_EQ(c.curve->dataX.size(), 11u);
        EXPECT_NEAR(c.curve->dataX.front(), c.r[0][0], 1e-6);
        for (INT4 j = 0; j < 13; ++j) {
            std::size_t k = 0;
            while (k + 1 < c.curve->dataX.size() && c.curve->dataX[k] < c.r[j][0] - 1e-7)
                ++k;
            EXPECT_GT(c.curve->dataY[k], mProbabilityAxisValue(c.axis, c.r[j][1] - 2e-3)) << c.r[j][0];
            EXPECT_LT(c.curve->dataY[k], mProbabilityAxisValue(c.axis, c.r[j][1] + 2e-3)) << c.r[j][0];
        }
    }
    EXPECT_NEAR(cs.curves[0].scale, 1.0, 1e-6);
    EXPECT_NEAR(mExponentialMeanOfIntervals({{LIFE_EXACT, 1, 1, 2.0, 2.0}, {LIFE_RIGHT, 1, 2, 4.0, 4.0}}),
                6.0, 1e-6);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("lreg_interval_cox_snell.png");
}

TEST_F(LifePlotTest, ProbitPlotsOfTheBeetleData) {
    // Bliss's beetle mortality (dose, killed, exposed); R: glm(cbind(r, n - r) ~ dose,
    // binomial(probit)) with the percentiles (qnorm(p) - b0) / b1 and Fieller's limits from the
    // observed information (see tests/sessions/probit_analysis.ksx)
    setColumn(1, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839});
    setColumn(2, {6, 13, 18, 28, 52, 53, 61, 60});
    setColumn(3, {59, 60, 62, 56, 63, 59, 62, 60});
    const std::string out = joined(run({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "PPLO;", "SPLO;", "CI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    const LifePlotDrawn& prob = mDrawnLifePlots()[0];
    EXPECT_EQ(prob.layout.censoringLine.substr(0, 12), "Probit Data ");
    EXPECT_EQ(prob.layout.xLabel, "C1");
    const double r[3][4] = {{0.10, 1.70589114212, 1.69115166334, 1.71743125888},
                            {0.50, 1.77085239514, 1.76320854676, 1.77818401382},
                            {0.90, 1.83581364816, 1.82564702111, 1.84855517781}};
    for (const auto& row : r) {
        double x = 0, lo = 0, hi = 0;
        pointAt(prob.curves[0], LIFE_NORMAL, row[0], x, lo, hi);
        EXPECT_NEAR(x, row[1], 1e-6) << row[0];
        EXPECT_NEAR(lo, row[2], 1e-5) << row[0];
        EXPECT_NEAR(hi, row[3], 1e-5) << row[0];
    }
    // the observed proportions (already increasing) as plot points; 60 of 60 has no position
    ASSERT_EQ(prob.curves[0].dataX.size(), 8u);
    EXPECT_EQ(prob.curves[0].dataY[7], kMissingValue);
    EXPECT_NEAR(prob.curves[0].dataY[0], mProbabilityAxisValue(LIFE_NORMAL, 6.0 / 59.0), 1e-12);
    // the survival curve: 1 - Phi(b0 + b1 x) over the doses
    const LifePlotDrawn& surv = mDrawnLifePlots()[1];
    EXPECT_EQ(surv.settings.kind, LIFE_PLOT_SURVIVAL);
    ASSERT_EQ(surv.curves[0].fitX.size(), 201u);
    for (std::size_t k : {0u, 100u, 200u}) {
        const double x = surv.curves[0].fitX[k];
        const double expected = 1.0 - 0.5 * std::erfc(-(-34.9352660821 + 19.7279379004 * x) / std::sqrt(2.0));
        EXPECT_NEAR(surv.curves[0].fitY[k], expected, 1e-6) << x;
        EXPECT_LT(surv.curves[0].lower[k], surv.curves[0].fitY[k] + 1e-12);
        EXPECT_GT(surv.curves[0].upper[k], surv.curves[0].fitY[k] - 1e-12);
    }
    keepPicture("probit_survival.png");
    EXPECT_EQ(mMonotoneProportions({1, 3, 2, 8}, {10, 10, 10, 10}),
              (std::vector<double>{0.1, 0.25, 0.25, 0.8}));
}

TEST_F(LifePlotTest, ProbitCumulativeCurveAndTheListingOfPlottedValues) {
    setColumn(1, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839});
    setColumn(2, {6, 13, 18, 28, 52, 53, 61, 60});
    setColumn(3, {59, 60, 62, 56, 63, 59, 62, 60});
    // with PRTG the cumulative curve's 201 values are listed with their limits.
    // R (probit_cumulative_r.R): pnorm(eta) and, with NAPP, pnorm(eta -+ z se(eta)) at the first,
    // middle and last dose; by default the fiducial limits of the dose through the linear predictor
    const auto listed = [this](const std::vector<std::string>& lines) {
        const std::vector<std::string> out = run(lines);
        std::vector<std::vector<double>> rows;
        bool listing = false;
        for (const std::string& line : out) {
            if (line == "Fitted line") {
                listing = true;
                continue;
            }
            std::istringstream in(line);
            std::vector<double> values;
            for (double v = 0; in >> v;)
                values.push_back(v);
            if (listing && values.size() == 4)
                rows.push_back(values);
        }
        return rows;
    };
    const std::vector<std::vector<double>> rows =
        listed({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "CPLO;", "CI;", "NAPP;", "PRTG."});
    ASSERT_EQ(mDrawnLifePlots().size(), 1u);
    EXPECT_TRUE(mDrawnLifePlots()[0].settings.cumulative);
    ASSERT_EQ(rows.size(), 201u);
    const double r[3][4] = {{1.6907, 0.0569114178876, 0.0305231786223, 0.0986431666974},
                            {1.7873, 0.6272116576567, 0.5703509899714, 0.6814252494578},
                            {1.8839, 0.9871327874120, 0.9705924353300, 0.9949270978749}};
    const std::size_t at[3] = {0, 100, 200};
    for (INT4 k = 0; k < 3; ++k)
        for (INT4 j = 0; j < 4; ++j)
            EXPECT_NEAR(rows[at[k]][static_cast<std::size_t>(j)], r[k][j], 2e-6) << k << " " << j;
    const std::vector<std::vector<double>> fiducial =
        listed({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "CPLO;", "CI;", "PRTG."});
    ASSERT_EQ(fiducial.size(), 201u);
    const double f[3][4] = {{1.6907, 0.0569114178876, 0.0276147521984, 0.0931092215789},
                            {1.7873, 0.6272116576567, 0.5713119017312, 0.6834981050648},
                            {1.8839, 0.9871327874120, 0.9731448853836, 0.9956571824326}};
    for (INT4 k = 0; k < 3; ++k)
        for (INT4 j = 0; j < 4; ++j)
            EXPECT_NEAR(fiducial[at[k]][static_cast<std::size_t>(j)], f[k][j], 2e-6) << k << " " << j;
    // PPLO and SPLO with PRTG: the plotting positions and the fitted line of the probability plot,
    // then the survival curve; the line ends at 99.9% where a dose killed every beetle
    mClearDrawnLifePlots();
    const std::string both =
        joined(run({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "PPLO;", "SPLO;", "PRTG."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << both;
    EXPECT_EQ(count(both, "Plotting positions"), 1u);
    EXPECT_EQ(count(both, "Fitted line"), 2u);
    const LifePlotCurve& line = mDrawnLifePlots()[0].curves[0];
    ASSERT_FALSE(line.fitY.empty());
    EXPECT_NEAR(line.fitY.back(), mProbabilityAxisValue(LIFE_NORMAL, 0.999), 1e-12);
    for (double x : line.fitX)
        EXPECT_NE(x, kMissingValue);
    EXPECT_EQ(mDrawnLifePlots()[0].settings.top, 1);
}

TEST_F(LifePlotTest, ProbitCumulativeFailurePlotAndTheProbabilityPlotNetOfTheNaturalResponse) {
    // the beetle data with the natural response rate fixed at 0.12; R (probit_natural_response_r.R)
    // fits C + (1 - C) pnorm(b0 + b1 x) by maximum likelihood
    setColumn(1, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839});
    setColumn(2, {6, 13, 18, 28, 52, 53, 61, 60});
    setColumn(3, {59, 60, 62, 56, 63, 59, 62, 60});
    const std::string out =
        joined(run({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "SETC 0.12;", "PPLO;", "CPLO;", "CI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    // the probability plot: the proportions net of the natural response, (p - C) / (1 - C), on the
    // normal axis; 6/59 lies below C and has no position, so the points start at the second dose
    const LifePlotDrawn& prob = mDrawnLifePlots()[0];
    EXPECT_EQ(prob.settings.kind, LIFE_PLOT_PROBABILITY);
    const std::vector<double> netX = {1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610};
    const std::vector<double> netY = {-1.227334297781, -0.864894358685, -0.171747089638,
                                      0.847304539896,  1.197466422830,  2.089565020317};
    ASSERT_EQ(prob.curves[0].dataX.size(), 7u);
    for (std::size_t k = 0; k < netX.size(); ++k) {
        EXPECT_DOUBLE_EQ(prob.curves[0].dataX[k], netX[k]);
        EXPECT_NEAR(prob.curves[0].dataY[k], netY[k], 1e-9) << k;
    }
    EXPECT_EQ(prob.curves[0].dataY[6], kMissingValue);
    // its fitted line: the percentiles of the tolerance distribution (the natural response apart)
    const double percentiles[3][2] = {{0.10, 1.7374592394}, {0.50, 1.7856706532}, {0.90, 1.8338820669}};
    for (const auto& row : percentiles) {
        double x = 0, lo = 0, hi = 0;
        pointAt(prob.curves[0], LIFE_NORMAL, row[0], x, lo, hi);
        EXPECT_NEAR(x, row[1], 1e-6) << row[0];
        EXPECT_LT(lo, x);
        EXPECT_GT(hi, x);
    }
    // the cumulative failure plot: C + (1 - C) pnorm(b0 + b1 x) over the doses with its limits, and
    // the observed proportions of dead beetles as points
    const LifePlotDrawn& cum = mDrawnLifePlots()[1];
    EXPECT_EQ(cum.settings.kind, LIFE_PLOT_SURVIVAL);
    EXPECT_TRUE(cum.settings.cumulative);
    EXPECT_EQ(cum.settings.helpId, 17005);
    EXPECT_EQ(cum.layout.longTitle.substr(0, 31), "Cumulative Failure Plot for C2 ");
    EXPECT_EQ(cum.layout.yLabel, "Probability");
    EXPECT_EQ(cum.layout.xLabel, "C1");
    const LifePlotCurve& curve = cum.curves[0];
    ASSERT_EQ(curve.fitX.size(), 201u);
    ASSERT_EQ(curve.lower.size(), 201u);
    const double r[4][3] = {{0, 1.6907, 0.125097949592},
                            {50, 1.7390, 0.214492343023},
                            {100, 1.7873, 0.575200460217},
                            {200, 1.8839, 0.996029211218}};
    for (const auto& row : r) {
        const std::size_t k = static_cast<std::size_t>(row[0]);
        EXPECT_NEAR(curve.fitX[k], row[1], 1e-12);
        EXPECT_NEAR(curve.fitY[k], row[2], 2e-6) << k;
        EXPECT_LE(curve.lower[k], curve.fitY[k]);
        EXPECT_GE(curve.upper[k], curve.fitY[k]);
        EXPECT_GE(curve.lower[k], 0.12 - 1e-12) << k; // the limits keep the natural response
    }
    const std::vector<double> killed = {6.0 / 59,  13.0 / 60, 18.0 / 62, 28.0 / 56,
                                        52.0 / 63, 53.0 / 59, 61.0 / 62, 1.0};
    ASSERT_EQ(curve.dataY.size(), killed.size());
    for (std::size_t k = 0; k < killed.size(); ++k)
        EXPECT_NEAR(curve.dataY[k], killed[k], 1e-12) << k;
    EXPECT_LE(cum.layout.yMin, 0.1);
    EXPECT_GE(cum.layout.yMax, 1.0);
    keepPicture("probit_cumulative_failure.png");
    keepPicture("probit_net_of_natural_response.png", 1);

    // Abbott's formula alone
    struct Net {
        double p, rate, net;
    };
    const Net nets[] = {{0.5, 0.0, 0.5},
                        {0.56, 0.12, 0.5},
                        {0.1, 0.12, 0.0},
                        {1.0, 0.12, 1.0},
                        {kMissingValue, 0.12, kMissingValue}};
    for (const Net& n : nets)
        EXPECT_NEAR(mNetOfNaturalResponse(n.p, n.rate), n.net, 1e-12) << n.p << " " << n.rate;
}

TEST_F(LifePlotTest, ProbitCumulativeFailurePlotOfTwoGroupsAndOfAFallingResponse) {
    // two groups of a factor: one graph of two curves over the common stress range, each with the
    // observed proportions of its own group
    setColumn(1, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839, 1.70, 1.75, 1.80, 1.85});
    setColumn(2, {6, 13, 18, 28, 52, 53, 61, 60, 5, 20, 40, 55});
    setColumn(3, {59, 60, 62, 56, 63, 59, 62, 60, 60, 60, 60, 60});
    setColumn(4, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2});
    std::string out = joined(run({"PROBIT C2 C3 = C1 C4;", "ST;", "FACT C4;", "BRIEF 0;", "CPLO;", "CI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& two = mDrawnLifePlots()[0];
    ASSERT_EQ(two.curves.size(), 2u);
    EXPECT_EQ(two.curves[0].dataX.size(), 8u);
    EXPECT_EQ(two.curves[1].dataX, (std::vector<double>{1.70, 1.75, 1.80, 1.85}));
    EXPECT_NEAR(two.curves[1].dataY[2], 40.0 / 60, 1e-12);
    for (const LifePlotCurve& c : two.curves) {
        ASSERT_EQ(c.fitX.size(), 201u);
        EXPECT_DOUBLE_EQ(c.fitX.front(), 1.6907);
        EXPECT_DOUBLE_EQ(c.fitX.back(), 1.8839);
    }
    EXPECT_EQ(two.layout.tableLines.size(), 3u);
    keepPicture("probit_cumulative_two_groups.png");
    // a response that falls with the stress: the curve falls, and the probability plot's points
    // net of the natural response stay on the tolerance distribution's line
    mClearDrawnLifePlots();
    setColumn(5, {8, 7, 5, 3, 2, 1, 0, 0});
    setColumn(6, std::vector<double>(8, 10.0));
    setColumn(7, {1, 2, 3, 4, 5, 6, 7, 8});
    out = joined(run({"PROBIT C5 C6 = C7;", "ST;", "BRIEF 0;", "SETC 0.05;", "PPLO;", "CPLO."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    const LifePlotCurve& falling = mDrawnLifePlots()[1].curves[0];
    EXPECT_GT(falling.fitY.front(), falling.fitY.back());
    EXPECT_GE(falling.fitY.back(), 0.05 - 1e-12);
    const LifePlotCurve& points = mDrawnLifePlots()[0].curves[0];
    // the points are the responding proportions as the line's percents are: 3 of 10 at stress 4,
    // (0.3 - 0.05) / 0.95 net, falling as the line falls
    ASSERT_GE(points.dataX.size(), 4u);
    EXPECT_DOUBLE_EQ(points.dataX[3], 4.0);
    EXPECT_NEAR(points.dataY[3], mProbabilityAxisValue(LIFE_NORMAL, 0.25 / 0.95), 1e-12);
    EXPECT_GT(points.dataY[0], points.dataY[3]);
    EXPECT_GT(points.fitX.front(), points.fitX.back()); // the line's stresses fall as its percents rise
    keepPicture("probit_cumulative_falling.png");
    keepPicture("probit_probability_falling.png", 1);
}

TEST_F(LifePlotTest, DesignValuesWidenTheRelationPlotAndAddTheFittedModelsLine) {
    setColumn(1, {1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305});
    setColumn(3, {150, 150, 150, 150, 150, 175, 175, 175, 175, 175, 200, 200, 200, 200, 200});
    // R (lreg_design_value_r.R): the Weibull percentiles at 100 degrees at 1%, 50% and 99%
    const double r[3][2] = {{0.01, 5437.14930774}, {0.50, 11031.42607941}, {0.99, 15137.99280640}};
    for (const std::string design : {"DVAL 100", "MDVA 1 100"}) {
        mClearDrawnLifePlots();
        // each plot's list with its own design value
        const std::string out = joined(run({"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "RPLO;", design + ";",
                                            "PTIL 50;", "AFPP;", design + "."}));
        ASSERT_EQ(mDrawnLifePlots().size(), 2u) << design << "\n" << out;
        const LifePlotDrawn& fitted = mDrawnLifePlots()[0];
        const LifePlotDrawn& relation = mDrawnLifePlots()[1];
        ASSERT_EQ(fitted.curves.size(), 4u) << design;
        const LifePlotCurve& line = fitted.curves[3];
        EXPECT_EQ(line.label, "100");
        EXPECT_TRUE(line.dataX.empty());
        for (const auto& row : r) {
            double x = 0, lo = 0, hi = 0;
            pointAt(line, LIFE_WEIBULL, row[0], x, lo, hi);
            EXPECT_NEAR(x / row[1], 1.0, 1e-5) << design << " " << row[0];
        }
        // the relation plot's lines reach down to the design value
        const LifePlotCurve& median = relation.curves[0];
        EXPECT_NEAR(std::min(median.fitX.front(), median.fitX.back()),
                    -mAccelTransform(ACCEL_ARRHENIUS, 100.0), 1e-9)
            << design;
        if (design == "DVAL 100")
            keepPicture("lreg_relation_design_value.png");
    }
    // MDVA's positions are 1 or 2, in pairs
    const std::string odd = joined(run({"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "RPLO;", "MDVA 3 60."}));
    EXPECT_NE(odd.find("Specify 1 or 2 for first and third arguments."), std::string::npos) << odd;
}

TEST_F(LifePlotTest, RelationPlotAndFittedModelPlotHaveTheirOwnDesignValues) {
    setColumn(1, {1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305});
    setColumn(3, {150, 150, 150, 150, 150, 175, 175, 175, 175, 175, 200, 200, 200, 200, 200});
    struct Case {
        std::vector<std::string> lines;
        double relationFrom;      // the relation plot's lowest temperature
        std::size_t fittedCurves; // the levels' curves and the design value's line
        const char* designLabel;  // the design value's line in the fitted-model plot
    };
    const Case cases[] = {
        {{"RPLO;", "DVAL 100;", "AFPP."}, 100.0, 3, ""},
        {{"RPLO;", "MDVA 1 100;", "AFPP."}, 100.0, 3, ""},
        {{"AFPP;", "DVAL 120;", "RPLO."}, 150.0, 4, "120"},
        {{"AFPP;", "DVAL 120;", "RPLO;", "DVAL 100."}, 100.0, 4, "120"},
        {{"RPLO;", "DVAL 100;", "AFPP;", "MDVA 1 120."}, 100.0, 4, "120"},
        // a second RPLO starts its list afresh
        {{"RPLO;", "DVAL 100;", "RPLO;", "AFPP."}, 150.0, 3, ""},
    };
    for (const Case& c : cases) {
        mClearDrawnLifePlots();
        std::vector<std::string> lines{"LREG C1 = C3;", "ARRH;", "BRIEF 0;"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const std::string out = joined(run(lines));
        const std::string name = c.lines[1] + " " + c.lines.back();
        ASSERT_EQ(mDrawnLifePlots().size(), 2u) << name << "\n" << out;
        const LifePlotDrawn& fitted = mDrawnLifePlots()[0];
        const LifePlotDrawn& relation = mDrawnLifePlots()[1];
        ASSERT_EQ(relation.settings.kind, LIFE_PLOT_RELATION) << name;
        ASSERT_EQ(fitted.curves.size(), c.fittedCurves) << name;
        if (c.fittedCurves == 4) {
            EXPECT_EQ(fitted.curves[3].label, c.designLabel) << name;
        }
        const LifePlotCurve& median = relation.curves.front();
        EXPECT_NEAR(std::min(median.fitX.front(), median.fitX.back()),
                    -mAccelTransform(ACCEL_ARRHENIUS, c.relationFrom), 1e-9)
            << name;
    }
}

TEST_F(LifePlotTest, FittedModelPlotsOwnLimitSwitches) {
    setColumn(1, {1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305});
    setColumn(3, {150, 150, 150, 150, 150, 175, 175, 175, 175, 175, 200, 200, 200, 200, 200});
    // R (lreg_design_value_r.R): the 95% limits of the Weibull percentiles at 100 degrees
    const double r[3][3] = {{0.01, 3106.49880728, 9516.37017385},
                            {0.50, 7027.24673262, 17317.21767797},
                            {0.99, 9612.03624519, 23840.82002618}};
    struct Case {
        std::vector<std::string> lines;
        bool levelLimits, designLimits, text;
        INT4 relationLimits; // the relation plot's median line with limits (ONEC) or none
    };
    const Case cases[] = {
        {{"AFPP;", "DVAL 100."}, false, false, false, -1},
        {{"AFPP;", "DVAL 100;", "ONEC."}, false, true, false, -1},
        {{"AFPP;", "DVAL 100;", "ALLC."}, true, true, true, -1},
        // ONEC and ALLC belong to the list they follow: RPLO's, then AFPP's
        {{"RPLO;", "ONEC;", "AFPP;", "DVAL 100."}, false, false, false, 1},
        {{"AFPP;", "ALLC;", "DVAL 100;", "RPLO;", "PTIL 50."}, true, true, true, 0},
        // CI: the limits on every line of the probability plots
        {{"AFPP;", "DVAL 100;", "CI."}, true, true, true, -1},
    };
    for (const Case& c : cases) {
        mClearDrawnLifePlots();
        std::vector<std::string> lines{"LREG C1 = C3;", "ARRH;", "BRIEF 0;"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const std::string out = joined(run(lines));
        const std::string name = c.lines.back();
        ASSERT_EQ(mDrawnLifePlots().size(), c.relationLimits >= 0 ? 2u : 1u) << name << "\n" << out;
        const LifePlotDrawn& fitted = mDrawnLifePlots()[0];
        ASSERT_EQ(fitted.curves.size(), 4u) << name;
        EXPECT_EQ(fitted.settings.confidenceLines, c.levelLimits || c.designLimits) << name;
        EXPECT_EQ(fitted.settings.confidenceText, c.text) << name;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(fitted.curves[k].lower.empty(), !c.levelLimits) << name;
        const LifePlotCurve& line = fitted.curves[3];
        EXPECT_EQ(line.lower.empty(), !c.designLimits) << name;
        if (c.designLimits)
            for (const auto& row : r) {
                double x = 0, lo = 0, hi = 0;
                pointAt(line, LIFE_WEIBULL, row[0], x, lo, hi);
                EXPECT_NEAR(lo / row[1], 1.0, 1e-4) << name << " " << row[0];
                EXPECT_NEAR(hi / row[2], 1.0, 1e-4) << name << " " << row[0];
            }
        if (c.relationLimits >= 0) {
            const LifePlotDrawn& relation = mDrawnLifePlots()[1];
            EXPECT_EQ(relation.settings.kind, LIFE_PLOT_RELATION);
            // the relation plot's one line (its median) with limits under its ONEC only
            const LifePlotCurve& median = relation.curves.front();
            const bool limited = !median.lower.empty() && median.lower.front() != kMissingValue;
            EXPECT_EQ(limited, c.relationLimits == 1) << name;
        }
        if (c.text && c.relationLimits < 0) {
            EXPECT_EQ(gfx::openSegmentCount(), 0);
            keepPicture("lreg_fitted_model_all_limits.png");
        }
    }
}

TEST_F(LifePlotTest, CiDrawsTheLimitsOfEachLevelsOwnFitOnTheIndividualFits) {
    setColumn(1, {1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305});
    setColumn(3, {150, 150, 150, 150, 150, 175, 175, 175, 175, 175, 200, 200, 200, 200, 200});
    // R (lreg_design_value_r.R): the 95% limits of the percentiles of the Weibull fitted to the
    // five times at 200 degrees alone
    const double r[3][3] = {{0.01, 64.25727503, 237.94191835},
                            {0.50, 218.65198874, 316.81994178},
                            {0.99, 299.10718021, 455.24284776}};
    for (const bool ci : {false, true}) {
        mClearDrawnLifePlots();
        std::vector<std::string> lines{"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "AIPP;", "AFPP"};
        lines.back() += ci ? ";" : ".";
        if (ci)
            lines.push_back("CI.");
        const std::string out = joined(run(lines));
        ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
        const LifePlotDrawn& individual = mDrawnLifePlots()[0];
        const LifePlotDrawn& fitted = mDrawnLifePlots()[1];
        ASSERT_TRUE(individual.settings.individualFits);
        ASSERT_EQ(individual.curves.size(), 3u);
        for (const LifePlotDrawn* plot : {&individual, &fitted}) {
            EXPECT_EQ(plot->settings.confidenceLines, ci);
            EXPECT_EQ(plot->settings.confidenceText, ci);
            for (const LifePlotCurve& c : plot->curves)
                EXPECT_EQ(c.lower.size(), ci ? c.fitX.size() : 0u);
        }
        if (ci)
            for (const auto& row : r) {
                double x = 0, lo = 0, hi = 0;
                pointAt(individual.curves[2], LIFE_WEIBULL, row[0], x, lo, hi);
                EXPECT_NEAR(lo / row[1], 1.0, 1e-6) << row[0];
                EXPECT_NEAR(hi / row[2], 1.0, 1e-6) << row[0];
            }
    }
}

TEST_F(LifePlotTest, LogTimeAxisSpansThePlottedValues) {
    // times from 6.1 to 106 at three levels: the individual fits' lines and limits reach from
    // about 3.4 to 197, and the log axis must span those, not powers of them
    std::vector<double> levels;
    for (const double level : {40.0, 60.0, 80.0})
        levels.insert(levels.end(), 10, level);
    setColumn(1, levels);
    setColumn(10, {43.075, 106.302, 104.637, 54.077, 94.774, 64.424, 14.417, 63.222, 32.576, 60.639,
                   52.477, 46.314,  74.542,  23.759, 52.230, 66.339, 6.096,  53.978, 59.959, 41.902,
                   38.835, 29.053,  50.813,  39.191, 31.597, 55.405, 17.063, 47.534, 41.447, 46.204});
    for (const char* plot : {"AIPP;", "AFPP;"}) {
        SCOPED_TRACE(plot);
        mClearDrawnLifePlots();
        const std::string out = joined(run({"LREG C10 = C1;", "LINEAR;", "BRIEF 0;", plot, "CI."}));
        ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
        const LifePlotDrawn& drawn = mDrawnLifePlots()[0];
        ASSERT_TRUE(drawn.layout.xLog);
        double low = 1e300, high = 0.0;
        for (const LifePlotCurve& c : drawn.curves)
            for (const std::vector<double>* values : {&c.dataX, &c.fitX, &c.lower, &c.upper})
                for (const double v : *values) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
        EXPECT_LE(drawn.layout.xMin, low * (1 + 1e-12));
        EXPECT_GE(drawn.layout.xMax, high * (1 - 1e-12));
        EXPECT_GT(drawn.layout.xMin, low / 2.0);
        EXPECT_LT(drawn.layout.xMax, high * 2.0);
    }
}

TEST_F(LifePlotTest, ProbabilityPlotsAtTheLevelsOfTwoAcceleratingVariables) {
    // R (lreg_two_predictors_r.R): at the cell (150, 20), the model's percentiles and those of the
    // Weibull fitted to the cell alone, at 10%, 50% and 90%
    setColumn(1, {900, 1300, 1700, 2000, 500, 700, 950, 1200, 300, 420, 610, 800, 150, 260, 330, 450});
    setColumn(2, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
    setColumn(3, {150, 150, 150, 150, 150, 150, 150, 150, 180, 180, 180, 180, 180, 180, 180, 180});
    setColumn(4, {10, 10, 10, 10, 20, 20, 20, 20, 10, 10, 10, 10, 20, 20, 20, 20});
    const double r[3][3] = {{0.1, 429.151205823, 498.635194546},
                            {0.5, 803.802265206, 842.451653376},
                            {0.9, 1199.038668376, 1176.775206026}};
    const std::string out =
        joined(run({"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;", "AIPP;", "AFPP."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
    const LifePlotDrawn& individual = mDrawnLifePlots()[0];
    const LifePlotDrawn& fitted = mDrawnLifePlots()[1];
    EXPECT_TRUE(individual.settings.individualFits);
    ASSERT_EQ(fitted.curves.size(), 4u);
    ASSERT_EQ(individual.curves.size(), 4u);
    // the cells in order: (150, 10), (150, 20), (180, 10), (180, 20)
    EXPECT_EQ(fitted.curves[1].label, "150, 20");
    EXPECT_EQ(fitted.curves[1].dataX.size(), 4u);
    // the common scale of the model (R: 0.333117028544) in every level's legend pair
    for (const LifePlotCurve& c : fitted.curves)
        EXPECT_NEAR(c.scale, 0.333117028544, 1e-5);
    for (const auto& row : r) {
        double x = 0, lo = 0, hi = 0;
        pointAt(fitted.curves[1], LIFE_WEIBULL, row[0], x, lo, hi);
        EXPECT_NEAR(x / row[1], 1.0, 1e-5) << row[0];
        pointAt(individual.curves[1], LIFE_WEIBULL, row[0], x, lo, hi);
        EXPECT_NEAR(x / row[2], 1.0, 1e-4) << row[0];
    }
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("lreg_fitted_model_two_variables.png");
    // the relation plots against each variable, the other's levels as the legend groups: the median
    // line of the group C4 = 20 passes through R's median at 150 degrees
    mClearDrawnLifePlots();
    const std::string relation = joined(run({"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;",
                                             "RPLO;", "PTIL 50;", "ALLC;", "PFAI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << relation;
    EXPECT_EQ(relation.find("not available"), std::string::npos) << relation;
    const LifePlotDrawn& temperature = mDrawnLifePlots()[0];
    ASSERT_EQ(temperature.curves.size(), 2u);
    const LifePlotCurve& line = temperature.curves[1];
    bool found = false;
    for (std::size_t k = 0; k < line.fitX.size(); ++k)
        if (std::fabs(line.fitX[k] + mAccelTransform(ACCEL_ARRHENIUS, 150.0)) < 1e-9) {
            found = true;
            EXPECT_NEAR(line.fitY[k] / 803.802265206, 1.0, 1e-5);
            EXPECT_LT(line.lower[k], line.fitY[k]);
            EXPECT_GT(line.upper[k], line.fitY[k]);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(line.dataX.size(), 8u); // the 8 failures at 20 volts
    keepPicture("lreg_relation_two_variables.png");
    // design values: both give one line (one value for one of two accelerating variables is
    // refused: each of them needs its value)
    mClearDrawnLifePlots();
    const std::string one =
        joined(run({"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;", "AFPP;", "DVAL 130."}));
    EXPECT_TRUE(mDrawnLifePlots().empty()) << one;
    EXPECT_NE(one.find("Specify a design value for each accelerating variable."), std::string::npos) << one;
    struct Design {
        const char* line;
        std::size_t lines;
        const char* label;
        double r[3];
    };
    const Design designs[] = {
        {"DVAL 130 5.", 1, "130, 5", {3385.97136221, 6341.94058863, 9460.32665927}},
    };
    for (const Design& design : designs) {
        mClearDrawnLifePlots();
        const std::string text =
            joined(run({"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;", "AFPP;", design.line}));
        ASSERT_EQ(mDrawnLifePlots().size(), 1u) << text;
        const LifePlotDrawn& d = last();
        ASSERT_EQ(d.curves.size(), 4u + design.lines) << design.line;
        const LifePlotCurve& c = d.curves[4];
        EXPECT_EQ(c.label, design.label);
        EXPECT_TRUE(c.dataX.empty());
        for (INT4 k = 0; k < 3; ++k) {
            double x = 0, lo = 0, hi = 0;
            pointAt(c, LIFE_WEIBULL, r[k][0], x, lo, hi);
            EXPECT_NEAR(x / design.r[k], 1.0, 1e-5) << design.line << " " << r[k][0];
        }
    }
    keepPicture("lreg_fitted_model_design_lines.png");
}

TEST_F(LifePlotTest, DesignValueIsALegendGroupOfTheRelationPlotOfTwoVariables) {
    // the data of ProbabilityPlotsAtTheLevelsOfTwoAcceleratingVariables; R (lreg_two_predictors_r.R):
    // the model's median at (130 degrees, 5 volts)
    setColumn(1, {900, 1300, 1700, 2000, 500, 700, 950, 1200, 300, 420, 610, 800, 150, 260, 330, 450});
    setColumn(2, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
    setColumn(3, {150, 150, 150, 150, 150, 150, 150, 150, 180, 180, 180, 180, 180, 180, 180, 180});
    setColumn(4, {10, 10, 10, 10, 20, 20, 20, 20, 10, 10, 10, 10, 20, 20, 20, 20});
    const double median = 6341.94058863;
    const std::string out = joined(run({"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;", "RPLO;",
                                        "DVAL 130 5;", "PTIL 50;", "ONEC;", "PFAI."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    // against the temperature the groups are 10, 20 and the design value 5 volts; against the
    // voltage 150, 180 and the design value 130 degrees
    struct Plot {
        double at; // the design value of the plotted variable on the plot's x axis
        const char* label;
    };
    const Plot plots[] = {{-mAccelTransform(ACCEL_ARRHENIUS, 130.0), "5"}, {5.0, "130"}};
    for (std::size_t p = 0; p < 2; ++p) {
        const LifePlotDrawn& d = mDrawnLifePlots()[p];
        ASSERT_EQ(d.curves.size(), 3u) << p;
        const LifePlotCurve& line = d.curves[2];
        EXPECT_NE(line.label.find(plots[p].label), std::string::npos) << line.label;
        // no failures in the design value's group, the real groups keep theirs; each group's
        // lines take the group's style
        EXPECT_TRUE(line.dataX.empty()) << p;
        EXPECT_EQ(d.settings.lineTypes, (std::vector<double>{1, 2, 3})) << p;
        EXPECT_EQ(d.settings.lineColours, (std::vector<double>{1, 2, 4})) << p;
        EXPECT_EQ(d.curves[0].dataX.size() + d.curves[1].dataX.size(), 14u) << p;
        // the group's median line passes through the model's median at both design values, with
        // its limits around it
        bool found = false;
        for (std::size_t k = 0; k < line.fitX.size(); ++k)
            if (std::fabs(line.fitX[k] - plots[p].at) < 1e-9 * std::max(1.0, std::fabs(plots[p].at))) {
                found = true;
                EXPECT_NEAR(line.fitY[k] / median, 1.0, 1e-5) << p;
                ASSERT_LT(k, line.lower.size());
                EXPECT_LT(line.lower[k], line.fitY[k]);
                EXPECT_GT(line.upper[k], line.fitY[k]);
            }
        EXPECT_TRUE(found) << p;
    }
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("lreg_relation_design_group.png");
}

// The points of every 26-point polyline of the fitted lines (the graph's "Connect" group) in a
// graph window's segment tree.
std::vector<std::vector<std::pair<double, double>>> connectedLines(const std::string& tree) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    const std::size_t connect = tree.find("Connect");
    if (connect == std::string::npos)
        return lines;
    const std::size_t end = tree.find("Labels", connect);
    std::istringstream in(tree.substr(connect, end == std::string::npos ? std::string::npos : end - connect));
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("polyline 26:");
        if (at == std::string::npos)
            continue;
        std::vector<std::pair<double, double>> points;
        std::istringstream pts(line.substr(at + 12));
        char open = 0;
        double x = 0, y = 0, z = 0;
        while (pts >> open >> x >> y >> z >> open)
            points.emplace_back(x, y);
        lines.push_back(points);
    }
    return lines;
}

TEST_F(LifePlotTest, RelationPlotOnALogAxisDrawsStraightFittedLines) {
    // voltage stress on a natural-log scale: the percentile's log is linear in log voltage, and
    // with the time axis logarithmic too the drawn line is straight; the ticks stand at their
    // logarithms (15 at log(15/10)/log(2) of the way from 10 to 20), not halfway
    struct Case {
        std::vector<std::vector<double>> columns; // C1, C2 (censoring), C3, C4; empty: unused
        std::vector<std::string> lines;
        std::size_t fitted; // the fitted lines of the newest plot, the one against the voltage
    };
    const Case cases[] = {
        {{{1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305},
          {},
          {10, 10, 10, 10, 10, 14, 14, 14, 14, 14, 20, 20, 20, 20, 20},
          {}},
         {"LREG C1 = C3;", "LOGE;", "BRIEF 0;", "RPLO;", "PTIL 10 50 90;", "ONEC."},
         3},
        // temperature (Arrhenius) and voltage (log): the plot against the voltage, a line for
        // each temperature
        {{{900, 1300, 1700, 2000, 500, 700, 950, 1200, 300, 420, 610, 800, 150, 260, 330, 450},
          {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1},
          {150, 150, 150, 150, 150, 150, 150, 150, 180, 180, 180, 180, 180, 180, 180, 180},
          {10, 10, 10, 10, 20, 20, 20, 20, 10, 10, 10, 10, 20, 20, 20, 20}},
         {"LREG C1 = C3 C4;", "CENS C2;", "ARRH;", "LOGE;", "BRIEF 0;", "RPLO;", "PTIL 50;", "PFAI."},
         2},
    };
    for (const Case& c : cases) {
        mClearDrawnLifePlots();
        for (std::size_t k = 0; k < c.columns.size(); ++k)
            if (!c.columns[k].empty())
                setColumn(static_cast<INT4>(k + 1), c.columns[k]);
        const std::size_t before = mGraphWindows().size();
        const std::string out = joined(run(c.lines));
        ASSERT_GT(mGraphWindows().size(), before) << out;
        const LifePlotDrawn& d = last();
        EXPECT_TRUE(d.layout.xLog) << out;
        const std::string drawn = tree(mGraphWindows().size() - 1);
        const auto lines = connectedLines(drawn);
        ASSERT_EQ(lines.size(), c.fitted) << drawn;
        for (const auto& points : lines) {
            ASSERT_EQ(points.size(), 26u);
            const double dx = points.back().first - points.front().first;
            const double dy = points.back().second - points.front().second;
            ASSERT_GT(std::fabs(dx), 0.5);
            for (const auto& [x, y] : points) {
                // on the chord from the first point to the last
                const double along = points.front().second + dy * (x - points.front().first) / dx;
                EXPECT_NEAR(y, along, 1e-4) << c.lines[0];
            }
        }
        // the tick labels 10, 15 and 20 under the axis, 15 at its logarithm's place
        double at10 = 0, at15 = 0, at20 = 0;
        for (auto [label, place] :
             {std::pair<const char*, double*>{"\"10\"", &at10}, {"\"15\"", &at15}, {"\"20\"", &at20}}) {
            const std::size_t text = drawn.find(std::string(") ") + label);
            ASSERT_NE(text, std::string::npos) << label << "\n" << drawn;
            const std::size_t open = drawn.rfind('(', text);
            *place = std::stod(drawn.substr(open + 1));
        }
        EXPECT_NEAR((at15 - at10) / (at20 - at10), std::log(1.5) / std::log(2.0), 1e-3) << c.lines[0];
    }
    keepPicture("lreg_relation_log_voltage.png");
}

TEST_F(LifePlotTest, RelationPlotOfAcceleratedLifeTesting) {
    setColumn(1, {1200, 1450, 980, 1710, 1300, 620, 540, 800, 710, 690, 210, 330, 260, 190, 305});
    setColumn(3, {150, 150, 150, 150, 150, 175, 175, 175, 175, 175, 200, 200, 200, 200, 200});
    const std::string out =
        joined(run({"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "RPLO;", "PTIL 10 50 90;", "PFAI;", "ONEC."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& d = last();
    EXPECT_EQ(d.settings.kind, LIFE_PLOT_RELATION);
    EXPECT_EQ(d.layout.longTitle.substr(0, 36), "Relation Plot (Fitted Arrhenius) for");
    EXPECT_TRUE(d.layout.yLog);
    EXPECT_FALSE(d.layout.xLog);
    ASSERT_EQ(d.curves.size(), 3u);
    EXPECT_EQ(d.curves[1].label, "50.0%");
    // the lines run over the temperatures on the negated Arrhenius scale; the median line alone
    // carries limits, and the first line the 15 failures
    const double a = -mAccelTransform(ACCEL_ARRHENIUS, 150.0), b = -mAccelTransform(ACCEL_ARRHENIUS, 200.0);
    EXPECT_NEAR(std::min(d.curves[0].fitX.front(), d.curves[0].fitX.back()), a, 1e-9);
    EXPECT_NEAR(std::max(d.curves[0].fitX.front(), d.curves[0].fitX.back()), b, 1e-9);
    EXPECT_EQ(d.curves[0].lower.front(), kMissingValue);
    EXPECT_NE(d.curves[1].lower.front(), kMissingValue);
    EXPECT_EQ(d.curves[0].dataX.size(), 15u);
    // the percentiles lie in order at every temperature
    for (std::size_t k = 0; k < 26; ++k) {
        EXPECT_LT(d.curves[0].fitY[k], d.curves[1].fitY[k]);
        EXPECT_LT(d.curves[1].fitY[k], d.curves[2].fitY[k]);
        EXPECT_LT(d.curves[1].lower[k], d.curves[1].fitY[k]);
    }
    // the median line is solid black and the others take the next styles; the median's own
    // limits (ONEC) are solid
    EXPECT_EQ(d.settings.lineTypes, (std::vector<double>{2, 1, 3}));
    EXPECT_EQ(d.settings.lineColours, (std::vector<double>{2, 1, 4}));
    EXPECT_EQ(d.settings.limitTypes, (std::vector<double>{1, 1, 1}));
    // the axis is labelled in degrees: 150, 160, ... 200
    ASSERT_FALSE(d.settings.relationTickLabels.empty());
    EXPECT_EQ(d.settings.relationTickLabels.front(), "150    ");
    EXPECT_EQ(d.settings.relationTickLabels.back(), "200    ");
    keepPicture("lreg_relation_arrhenius.png");
    // the median line at 150 degrees: its point of the smallest (most negative) x
    const LifePlotCurve& medianLine = d.curves[1];
    const std::size_t coldest =
        medianLine.fitX.front() < medianLine.fitX.back() ? 0 : medianLine.fitX.size() - 1;
    const double median150 = medianLine.fitY[coldest];
    // the fitted model at each temperature: the model's percentiles at the level's design row
    mClearDrawnLifePlots();
    const std::string afpp = joined(run({"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "AFPP."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << afpp;
    const LifePlotDrawn& f = last();
    EXPECT_EQ(f.layout.longTitle.substr(0, 43), "Probability Plot (Fitted Arrhenius) for C1 ");
    ASSERT_EQ(f.curves.size(), 3u);
    EXPECT_EQ(f.curves[0].label, "150");
    for (const LifePlotCurve& c : f.curves) {
        EXPECT_EQ(c.dataX.size(), 5u);
        EXPECT_EQ(c.failures, 5.0);
        EXPECT_GT(c.fitStatistic, 0.0); // the level's Anderson-Darling statistic
        EXPECT_LT(c.fitStatistic, 10.0);
    }
    // at the median, the three levels' lines lie in the order of the relation plot's median line
    double x150 = 0, x200 = 0, lo = 0, hi = 0;
    pointAt(f.curves[0], LIFE_WEIBULL, 0.5, x150, lo, hi);
    pointAt(f.curves[2], LIFE_WEIBULL, 0.5, x200, lo, hi);
    EXPECT_NEAR(x150, median150, 1e-9 * x150);
    EXPECT_LT(x200, x150);
    keepPicture("lreg_fitted_model.png");
    // the Weibull fitted at each temperature by itself: the level's own median
    mClearDrawnLifePlots();
    const std::string aipp = joined(run({"LREG C1 = C3;", "ARRH;", "BRIEF 0;", "AIPP."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << aipp;
    const LifePlotDrawn& own = last();
    EXPECT_EQ(own.layout.longTitle.substr(0, 41), "Probability Plot (Individual Fits) for C1");
    ASSERT_EQ(own.curves.size(), 3u);
    // R: survreg(Surv(x) ~ 1, dist = "weibull") of each temperature's five times
    const double r[3][2] = {
        {7.2661409459, 0.1671572894}, {6.5658240144, 0.1138800717}, {5.6383077651, 0.1784392091}};
    for (std::size_t l = 0; l < 3; ++l) {
        EXPECT_NEAR(own.curves[l].location, r[l][0], 1e-5) << l;
        EXPECT_NEAR(own.curves[l].scale, r[l][1], 1e-5) << l;
    }
    for (const LifePlotCurve& c : own.curves) {
        ASSERT_FALSE(c.fitX.empty());
        double median = 0;
        pointAt(c, LIFE_WEIBULL, 0.5, median, lo, hi);
        // the fit's median: exp(mu) (ln 2)^sigma
        EXPECT_NEAR(median, std::exp(c.location) * std::pow(std::log(2.0), c.scale), 1e-9 * median);
    }
    keepPicture("lreg_individual_fits.png");
    EXPECT_EQ(mRoundSignificant(1234.0, 2), 1200.0);
    EXPECT_EQ(mRoundSignificant(87.6, 1), 80.0);
    EXPECT_EQ(mRoundSignificant(0.37, 1), 0.0);
}

TEST_F(LifePlotTest, ProbabilityPlotsAtEachLevelOfStartEndData) {
    // 20 units inspected at intervals at two temperatures (lreg_interval_levels_r.R): each level's
    // plot points are its Turnbull estimate (R's survfit of interval2 data: 1 - S at the right end
    // of each interval holding probability), the individual fits R's survreg of each level
    const double m = kMissingValue;
    setColumn(1, {m, 10, 10, 20, 20, 30, 40, 40, 50, 60, m, m, 5, 5, 10, 10, 15, 20, 25, m});
    setColumn(2, {10, 20, 20, 30, 30, 40, 50, m, 60, m, 5, 5, 10, 10, 15, 15, 20, 25, 30, 10});
    setColumn(3, {150, 150, 150, 150, 150, 150, 150, 150, 150, 150,
                  200, 200, 200, 200, 200, 200, 200, 200, 200, 200});
    const std::string out = joined(run({"LREG C1 C2 = C3;", "SEND;", "ARRH;", "BRIEF 0;", "AIPP;", "AFPP."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
    const LifePlotDrawn& own = mDrawnLifePlots()[0];
    const LifePlotDrawn& model = mDrawnLifePlots()[1];
    struct Level {
        std::vector<double> times, F;
        double location, scale;
    };
    const Level r[2] = {{{10, 20, 30, 40, 50, 60},
                         {0.1, 0.3, 0.5, 0.6, 0.7333333333, 0.8666666667},
                         3.6878820669,
                         0.6344174482},
                        {{5, 10, 15, 20, 25}, {0.2499984, 0.5, 0.7, 0.8, 0.9}, 2.5591962056, 0.6912695989}};
    for (const LifePlotDrawn* d : {&own, &model}) {
        EXPECT_TRUE(d->settings.arbitrary);
        ASSERT_EQ(d->curves.size(), 2u);
        for (std::size_t l = 0; l < 2; ++l) {
            const LifePlotCurve& c = d->curves[l];
            ASSERT_EQ(c.dataX.size(), r[l].times.size()) << l;
            for (std::size_t k = 0; k < c.dataX.size(); ++k) {
                EXPECT_NEAR(c.dataX[k], r[l].times[k], 1e-9);
                // the self-consistency iterations stop at their own tolerance
                EXPECT_NEAR(c.dataY[k], mProbabilityAxisValue(LIFE_WEIBULL, r[l].F[k]), 2e-3)
                    << l << " " << k;
            }
            EXPECT_GT(c.fitStatistic, 0.0);
            ASSERT_FALSE(c.fitX.empty());
            double median = 0, lo = 0, hi = 0;
            pointAt(c, LIFE_WEIBULL, 0.5, median, lo, hi);
            EXPECT_NEAR(median, std::exp(c.location) * std::pow(std::log(2.0), c.scale), 1e-9 * median);
        }
    }
    EXPECT_EQ(own.layout.longTitle.substr(0, 41), "Probability Plot (Individual Fits) for C1");
    for (std::size_t l = 0; l < 2; ++l) {
        EXPECT_NEAR(own.curves[l].location, r[l].location, 1e-4) << l;
        EXPECT_NEAR(own.curves[l].scale, r[l].scale, 1e-4) << l;
    }
    // the fitted model: the hotter level's line lies to the left, both with the model's scale
    EXPECT_LT(model.curves[1].location, model.curves[0].location);
    EXPECT_EQ(model.curves[0].scale, model.curves[1].scale);
    // no failure/censored counts in the table of arbitrarily censored data
    ASSERT_FALSE(model.layout.tableLines.empty());
    EXPECT_EQ(model.layout.tableLines[0].find("F/C"), std::string::npos);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("lreg_interval_fitted_model.png");
}

TEST_F(LifePlotTest, StepCurvesReachTheUsersLimits) {
    // Kaplan-Meier curves ending before the user's maximum drop to 0 at their end and run at 0
    // to the maximum; a minimum below the first failure starts each at (minimum, 1)
    const std::string out =
        joined(run({"LTES C1;", "CENS C2;", "KM;", "NOPA;", "BRIEF 0;", "XMIN 1;", "XMAX 200;", "SPLO."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& d = last();
    const LifePlotCurve& c = d.curves[0];
    ASSERT_GE(c.fitX.size(), 3u);
    const std::size_t n = c.fitX.size();
    EXPECT_EQ(c.fitX[n - 3], 1.0);
    EXPECT_EQ(c.fitY[n - 3], 1.0);
    EXPECT_EQ(c.fitX[n - 2], 161.0); // the last time of the data
    EXPECT_EQ(c.fitY[n - 2], 0.0);
    EXPECT_EQ(c.fitX[n - 1], 200.0);
    EXPECT_EQ(c.fitY[n - 1], 0.0);
    // 0, then the graph engine's scale around [0, 1]
    EXPECT_LE(d.layout.yMin, 0.0);
    EXPECT_GT(d.layout.yMin, -0.1);
    EXPECT_TRUE(d.layout.curvesEnd);
    EXPECT_EQ(d.layout.xMin, 1.0);
    EXPECT_EQ(d.layout.xMax, 200.0);
}

TEST_F(LifePlotTest, UserLimitsWithoutDataRegionAreRefused) {
    LifePlotSettings s;
    s.kind = LIFE_PLOT_NP_SURVIVAL;
    s.xminGiven = s.xmaxGiven = true;
    s.xmin = 5.0;
    s.xmax = 5.0;
    std::vector<LifePlotCurve> curves(1);
    curves[0].fitX = {1, 2};
    curves[0].fitY = {0.5, 0.2};
    LifePlotLayout layout;
    mDrawProbabilityPlot(s, curves, layout);
    EXPECT_GT(mGetErrorCount(), 0);
    mSetErrorCount(0);
    // no curve at all
    s.xminGiven = s.xmaxGiven = false;
    curves[0] = LifePlotCurve{};
    mDrawProbabilityPlot(s, curves, layout);
    EXPECT_GT(mGetErrorCount(), 0);
    mSetErrorCount(0);
}

TEST_F(LifePlotTest, TextsAndTables) {
    EXPECT_EQ(mDistributionLine(0, false, 1, 1, 6, true, 95.0, 1).substr(0, 40),
              "Weibull Distribution - ML Estimates - 95");
    EXPECT_NE(mDistributionLine(0, false, 1, 1, 6, true, 95.0, 1).find("95.0% CI"), std::string::npos);
    EXPECT_NE(
        mDistributionLine(4, false, 0, 1, 6, true, 90.0, 2).find("Kaplan-Meier Method - 90.0% Lower Bound"),
        std::string::npos);
    EXPECT_NE(mDistributionLine(0, false, 1, 1, 6, true, 9.0, 1).find("-  9.0% CI"), std::string::npos);
    EXPECT_EQ(mDistributionLine(6, false, 0, 1, 6, false, 95.0, 1).substr(0, 25),
              "Empirical Hazard Function");
    EXPECT_EQ(mDistributionLine(0, true, 1, 1, 8, false, 95.0, 1).substr(0, 47),
              "Exponential Distribution - Historical Estimates");
    LifePlotSettings s;
    s.timeCensored = true;
    s.censorTime = 150.5;
    EXPECT_EQ(mCensoringLine(s).substr(0, 32), "Type 1 (Time) Censored at 150.50");
    s.failureCensored = true;
    s.censorFailures = 12;
    EXPECT_EQ(mCensoringLine(s).substr(0, 33), "Type 2 (Failure) Censored at 12  ");
    EXPECT_EQ(mCensoringLine(LifePlotSettings{}).substr(0, 14), "Complete Data ");
    // the statistics table: Weibull shape and scale, whole counts, rows in pairs
    s = LifePlotSettings{};
    s.statistics.location = std::log(38.0);
    s.statistics.scale = 0.5;
    s.statistics.countsShown = true;
    s.statistics.failures = 18;
    s.statistics.censored = 5;
    LifePlotLayout layout;
    mStatisticsTable(s, layout);
    ASSERT_EQ(layout.rowLabels.size(), 8u);
    EXPECT_EQ(layout.rowLabels[0], "Shape      ");
    EXPECT_EQ(layout.rowValues[0], "  2.0000");
    EXPECT_EQ(layout.rowValues[6], "      18");
    EXPECT_NEAR(layout.rowY[1] - layout.rowY[2], 0.04, 1e-12);
    EXPECT_NEAR(layout.rowY[2] - layout.rowY[3], 0.03, 1e-12);
    // the problem table: F/C width from the widest counts
    std::vector<LifePlotCurve> curves(3);
    const double f[] = {12, 3, 120}, n[] = {0, 15, 7};
    for (INT4 j = 0; j < 3; ++j) {
        curves[j].failures = f[j];
        curves[j].censored = n[j];
        curves[j].location = 1.0;
        curves[j].scale = 0.5;
        curves[j].fitStatistic = 0.8123;
    }
    s.legendKind = 3;
    mProblemTable(s, curves, layout);
    EXPECT_EQ(layout.tableLines[0], "Shape<Scale<AD*<F/C<");
    EXPECT_EQ(layout.failureColumnWidth, 4);
    EXPECT_NE(layout.tableLines[3].find("120/7<"), std::string::npos) << layout.tableLines[3];
}

// Runs the program at the console in `folder` with the given input; its output.
std::string runProgram(const std::filesystem::path& folder, const std::string& lines) {
    std::ofstream(folder / "in.txt") << lines;
    std::filesystem::create_directories(folder / "config");
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(folder / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LifePlotTest, PlotsGoThroughProjectsAndGraphFilesAcrossProcesses) {
    if (std::string(ksxtest::programPath()).empty())
        GTEST_SKIP() << "no program in this build";
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("ksx_life_plots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // one process draws the probability and survival plots and saves the project
    std::string data = "SET C1\n";
    for (double t : kAmlTime)
        data += std::to_string(static_cast<int>(t)) + " ";
    data += "\nEND\nSET C2\n";
    for (double c : kAmlStatus)
        data += std::to_string(static_cast<int>(c)) + " ";
    data += "\nEND\n";
    const std::string first = runProgram(
        folder, data + "LTES C1;\nCENS C2;\nBRIEF 0;\nPPLO;\nSPLO.\nSAVE 'life';\nPROJECT.\nSTOP\n");
    EXPECT_EQ(first.find("ERROR"), std::string::npos) << first;
    // this process opens it: both graphs are there with their titles
    ASSERT_EQ(mOpenProject((folder / "life.KPJ").string(), false), 0);
    ASSERT_EQ(mGraphWindows().size(), 2u);
    // graph windows are named by the command that drew them
    EXPECT_EQ(mGraphWindows()[0].title, "LTES C1");
    const std::string dump = tree(0);
    EXPECT_GE(count(dump, "\"Probability Plot for C1\""), 1u) << dump;
    EXPECT_GE(count(dump, "\"Percent\""), 1u);
    EXPECT_GE(count(tree(1), "\"Parametric Survival Plot for C1\""), 1u);
    // its graph file, written here, is opened by another process
    ASSERT_TRUE(mSaveGraphFile(0, (folder / "prob.KGF").string()));
    EXPECT_TRUE(IsKestrixGraph((folder / "prob.KGF").string()));
    const std::string second = runProgram(folder, "GVIEW \"prob\"\nRETRIEVE 'life';\nPROJECT.\nSTOP\n");
    EXPECT_NE(second.find("Entering data from file: prob.KGF"), std::string::npos) << second;
    EXPECT_EQ(second.find("ERROR"), std::string::npos) << second;
    std::filesystem::remove_all(folder);
}

TEST_F(LifePlotTest, ProbitResidualPlotsAgainstTheFittedProbability) {
    // PPEA and PDEV: one graph each, drawn whether or not the residuals are stored
    setColumn(1, {1.6907, 1.7242, 1.7552, 1.7842, 1.8113, 1.8369, 1.8610, 1.8839});
    setColumn(2, {6, 13, 18, 28, 52, 53, 61, 60});
    setColumn(3, {59, 60, 62, 56, 63, 59, 62, 60});
    const std::size_t before = mGraphWindows().size();
    const std::string out = joined(run({"PROBIT C2 C3 = C1;", "ST;", "BRIEF 0;", "PPEA;", "PDEV."}));
    EXPECT_EQ(mGraphWindows().size(), before + 2) << out;
    keepPicture("probit_deviance_residuals.png");
}

TEST_F(LifePlotTest, LregPlotsAtEachLevelComeWithTheirAndersonDarlingTable) {
    // an accelerated test at three temperatures (tests/sessions/data/life_accel.dat)
    setColumn(1, {6000, 943.1, 4583,  2644.1, 4982.5, 4137.6, 6000,  6000,  832.7, 2139.2, 1525.6, 4120.7,
                  710,  720.8, 350.3, 384.1,  427.4,  693,    397.8, 479.7, 212.9, 422.6,  328.5,  280.3});
    setColumn(2, {0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    setColumn(3, {150, 150, 150, 150, 150, 150, 150, 150, 175, 175, 175, 175,
                  175, 175, 175, 175, 200, 200, 200, 200, 200, 200, 200, 200});
    const std::string out = joined(run({"LREG C1 = C3;", "CENS C2;", "ARRH;", "AFPP;", "EPPL."}));
    ASSERT_EQ(mDrawnLifePlots().size(), 2u) << out;
    EXPECT_EQ(mDrawnLifePlots()[0].settings.kind, LIFE_PLOT_PROBABILITY);
    EXPECT_EQ(mDrawnLifePlots()[1].settings.kind, LIFE_PLOT_COX_SNELL);
    const std::size_t table = out.find("Anderson-Darling (adjusted) Goodness-of-Fit");
    ASSERT_NE(table, std::string::npos) << out;
    EXPECT_LT(out.find("Log-Likelihood = "), table);
    EXPECT_NE(out.find("Level      Fitted Model", table), std::string::npos) << out;
    EXPECT_NE(out.find("Cox-Snell Residuals = ", table), std::string::npos) << out;
    keepPicture("lreg_cox_snell_accel.png");
}

TEST_F(LifePlotTest, IndividualFitsKeepTheLevelsThatCannotBeFitted) {
    // two accelerating variables whose combinations mostly hold one row (or only censored rows):
    // such a level keeps its points without a line, under its title and the fit's message, and
    // the level that can be fitted is drawn with its line
    setColumn(1, {900, 1300, 1700, 2000, 500, 700, 950, 300, 420});
    setColumn(2, {1, 1, 1, 0, 1, 1, 1, 0, 1});
    setColumn(3, {150, 150, 150, 150, 150, 180, 180, 200, 200});
    setColumn(4, {10, 10, 10, 10, 20, 10, 20, 10, 20});
    const std::string out =
        joined(run({"LREG C1 = C3 C4;", "CENS C2;", "LINE;", "LINE;", "BRIEF 0;", "AIPP."}));
    EXPECT_EQ(out.find("ASSERTION"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error in Kestrix system"), std::string::npos) << out;
    EXPECT_EQ(mGetErrorCount(), 0) << out;
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& d = last();
    ASSERT_EQ(d.curves.size(), 6u);
    // (150, 10): four rows, three failures; the other levels a single row each, and (200, 10)
    // only a censored one
    EXPECT_FALSE(d.curves[0].fitX.empty());
    for (std::size_t l = 1; l < 6; ++l) {
        EXPECT_TRUE(d.curves[l].fitX.empty()) << d.curves[l].label;
        EXPECT_EQ(d.curves[l].location, kMissingValue) << d.curves[l].label;
    }
    EXPECT_EQ(d.curves[4].label, "200, 10");
    EXPECT_TRUE(d.curves[4].dataX.empty());
    EXPECT_EQ(d.curves[5].dataX.size(), 1u);
    EXPECT_EQ(count(out, "The number of estimated parameters must be less than or equal to"), 4u) << out;
    EXPECT_EQ(count(out, "There must be at least one plot point on a probability plot."), 1u) << out;
    EXPECT_NE(out.find("For fitted line in probability plot based on individual fits for 200, 10\n"
                       "* NOTE * Maximum likelihood estimates could not be calculated"),
              std::string::npos)
        << out;
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    keepPicture("lreg_individual_fits_single_rows.png");
}

TEST_F(LifePlotTest, TextFactorGivesTheLevelsOfThePlotsAtEachLevelAndTheRelationPlotsGroups) {
    // the data of ProbabilityPlotsAtTheLevelsOfTwoAcceleratingVariables with the voltage as a text
    // factor; R (lreg_two_predictors_r.R): the model's medians at 130, 150 and 180 degrees per level
    setColumn(1, {900, 1300, 1700, 2000, 500, 700, 950, 1200, 300, 420, 610, 800, 150, 260, 330, 450});
    setColumn(2, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
    setColumn(3, {150, 150, 150, 150, 150, 150, 150, 150, 180, 180, 180, 180, 180, 180, 180, 180});
    setColumn(4, {10, 10, 10, 10, 20, 20, 20, 20, 10, 10, 10, 10, 20, 20, 20, 20});
    run({"CODE (10) \"low\" (20) \"high\" C4 C5"});
    struct Median {
        const char* level;
        double at130, at150, at180;
    };
    const Median medians[] = {{"high", 1695.48469075, 803.802265206, 296.879109932},
                              {"low", 3279.12536779, 1554.58106635, 574.174350177}};
    const std::string out = joined(run({"LREG C1 = C3 C5;", "CENS C2;", "FACT C5;", "ARRH;", "AIPP;", "AFPP;",
                                        "DVAL 130;", "RPLO;", "DVAL 130;", "PTIL 50;", "PFAI."}));
    EXPECT_EQ(out.find("not available"), std::string::npos) << out;
    ASSERT_EQ(mDrawnLifePlots().size(), 3u) << out;
    // the plots at each level come first, then, after their Anderson-Darling table, the relation
    // plot against the temperature: a group of lines for each level of the factor
    const LifePlotDrawn& relation = mDrawnLifePlots()[2];
    EXPECT_EQ(relation.settings.kind, LIFE_PLOT_RELATION);
    EXPECT_EQ(relation.layout.longTitle.substr(0, 36), "Relation Plot (Fitted Arrhenius) for");
    ASSERT_EQ(relation.curves.size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        const LifePlotCurve& line = relation.curves[g];
        EXPECT_NE(line.label.find(medians[g].level), std::string::npos) << line.label;
        EXPECT_EQ(line.dataX.size(), g == 0 ? 8u : 6u) << line.label;
        // the lines run from the design temperature to the highest one
        for (const auto& [t, want] :
             {std::pair{130.0, medians[g].at130}, std::pair{180.0, medians[g].at180}}) {
            bool found = false;
            for (std::size_t k = 0; k < line.fitX.size(); ++k)
                if (std::fabs(line.fitX[k] + mAccelTransform(ACCEL_ARRHENIUS, t)) < 1e-9) {
                    found = true;
                    EXPECT_NEAR(line.fitY[k] / want, 1.0, 1e-5) << line.label << " " << t;
                }
            EXPECT_TRUE(found) << line.label << " " << t;
        }
    }
    // the plots at each level: the cells of temperature and level, the fitted model's lines at the
    // design temperature for each level
    const LifePlotDrawn& individual = mDrawnLifePlots()[0];
    const LifePlotDrawn& fitted = mDrawnLifePlots()[1];
    EXPECT_TRUE(individual.settings.individualFits);
    ASSERT_EQ(individual.curves.size(), 4u);
    ASSERT_EQ(fitted.curves.size(), 6u);
    const char* labels[] = {"150, high", "150, low", "180, high", "180, low", "130, high", "130, low"};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(fitted.curves[k].label, labels[k]);
    EXPECT_EQ(fitted.settings.transforms, (std::vector<INT4>{ACCEL_ARRHENIUS}));
    for (std::size_t g = 0; g < 2; ++g) {
        double x = 0, lo = 0, hi = 0;
        pointAt(fitted.curves[4 + g], LIFE_WEIBULL, 0.5, x, lo, hi);
        EXPECT_NEAR(x / medians[g].at130, 1.0, 1e-5) << labels[4 + g];
        pointAt(fitted.curves[g], LIFE_WEIBULL, 0.5, x, lo, hi);
        EXPECT_NEAR(x / medians[g].at150, 1.0, 1e-5) << labels[g];
    }
    // the goodness-of-fit table names the levels by their texts
    EXPECT_NE(out.find("150 high "), std::string::npos) << out;
    EXPECT_NE(out.find("180 low  "), std::string::npos) << out;
}

TEST_F(LifePlotTest, RelationPlotDrawsEveryLineOfTenGroupsAndTenPercentsWithItsTwoLegends) {
    // an accelerating variable (two temperatures) and a text factor of 10 levels, 2 units at each
    // temperature and level
    static const char* const kLevels[] = {"Alpha",   "Bravo", "Charlie", "Delta", "Echo",
                                          "Foxtrot", "Golf",  "Hotel",   "India", "Juliett"};
    std::vector<double> times, temperatures, codes, status;
    for (INT4 l = 0; l < 10; ++l)
        for (double t : {150.0, 180.0})
            for (double spread : {0.7, 1.3}) {
                times.push_back((t == 150.0 ? 1500.0 : 500.0) * (1.0 + 0.1 * l) * spread);
                temperatures.push_back(t);
                codes.push_back(l + 1);
                status.push_back(1);
            }
    status.back() = 0; // Juliett's last unit censored
    setColumn(1, times);
    setColumn(2, status);
    setColumn(3, temperatures);
    setColumn(4, codes);
    std::string code = "CODE";
    for (INT4 l = 0; l < 10; ++l)
        code += " (" + std::to_string(l + 1) + ") \"" + kLevels[l] + "\"";
    run({code + " C4 C5"});
    const std::vector<std::string> model{"LREG C1 = C3 C5;", "CENS C2;", "FACT C5;", "ARRH;",
                                         "BRIEF 0;",         "RPLO;"};
    std::vector<std::string> lines = model;
    lines.push_back("PTIL 1 5 10 20 30 50 70 80 90 99;");
    lines.push_back("PFAI.");
    const std::string out = joined(run(lines));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << out;
    const LifePlotDrawn& d = last();
    ASSERT_EQ(d.curves.size(), 100u);
    EXPECT_EQ(d.settings.relationGroups, 10);
    EXPECT_EQ(d.settings.relationGroupLabels, std::vector<std::string>(kLevels, kLevels + 10));
    EXPECT_EQ(d.settings.relationPercentLabels,
              (std::vector<std::string>{" 1.0%", " 5.0%", "10.0%", "20.0%", "30.0%", "50.0%", "70.0%",
                                        "80.0%", "90.0%", "99.0%"}));
    // every line of a group takes the group's style; each group's failures ride on its first line
    const double types[10] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}, colours[10] = {1, 2, 4, 9, 12, 1, 2, 4, 9, 12};
    for (std::size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(d.settings.lineTypes[k], types[k / 10]) << k;
        EXPECT_EQ(d.settings.lineColours[k], colours[k / 10]) << k;
        EXPECT_EQ(d.curves[k].fitX.size(), 26u) << k;
        EXPECT_EQ(d.curves[k].dataX.size(), k % 10 != 0 ? 0u : k == 90 ? 3u : 4u) << k;
    }
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    for (const std::string& problem : textCollisions(mGraphWindows().back().path))
        ADD_FAILURE() << problem;
    keepPicture("lreg_relation_ten_groups.png");
    // one percent: the percent legend lists it alone
    mClearDrawnLifePlots();
    lines = model;
    lines.back() = "RPLO.";
    joined(run(lines));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u);
    EXPECT_EQ(last().curves.size(), 10u);
    EXPECT_EQ(last().settings.relationPercentLabels[0], "50.0%");
    EXPECT_EQ(last().settings.relationPercentLabels[1], "     ");
    // a level without a failure: the note for it, and the failures are left off the plot
    status[4] = status[5] = status[6] = status[7] = 0; // Bravo's four units censored
    setColumn(2, status);
    mClearDrawnLifePlots();
    lines = model;
    lines.back() = "RPLO;";
    lines.push_back("PFAI.");
    const std::string censored = joined(run(lines));
    ASSERT_EQ(mDrawnLifePlots().size(), 1u) << censored;
    EXPECT_EQ(count(censored, "* NOTE * When plotting failure times on a relation plot,\n"
                              "       * each problem must have at least one uncensored or\n"
                              "       * interval censored observation.\n"),
              1u)
        << censored;
    for (const LifePlotCurve& c : last().curves)
        EXPECT_TRUE(c.dataX.empty()) << c.label;
    // 11 levels: the note, and no relation plot
    for (double t : {150.0, 180.0}) {
        times.push_back(t == 150.0 ? 2000.0 : 700.0);
        temperatures.push_back(t);
        codes.push_back(11);
        status.push_back(1);
    }
    setColumn(1, times);
    setColumn(2, status);
    setColumn(3, temperatures);
    setColumn(4, codes);
    run({code + " (11) \"Kilo\" C4 C5"});
    mClearDrawnLifePlots();
    lines = model;
    lines.back() = "RPLO.";
    const std::string eleven = joined(run(lines));
    EXPECT_TRUE(mDrawnLifePlots().empty()) << eleven;
    EXPECT_NE(eleven.find("* NOTE * The legend variable in the relation plot can have at most 10 levels."),
              std::string::npos)
        << eleven;
}

} // namespace
} // namespace ksxtest
