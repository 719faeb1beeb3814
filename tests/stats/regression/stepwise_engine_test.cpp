// The stepwise selection engine on R's swiss data (47 provinces: Fertility on Agriculture,
// Examination, Education, Catholic and Infant.Mortality), checked against lm(), add1() and
// drop1(test = "F") in R; the selection status rules; and the data faults the engine reports.
#include "base/missing_value.h"
#include "stats/regression/stepwise_engine.h"
#include "support/missing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const std::vector<double> kFertility = {
    80.2, 83.1, 92.5, 85.8, 76.9, 76.1, 83.8, 92.4, 82.4, 82.9, 87.1, 64.1, 66.9, 68.9, 61.7, 68.3,
    71.7, 55.7, 54.3, 65.1, 65.5, 65,   56.6, 57.4, 72.5, 74.2, 72,   60.5, 58.3, 65.4, 75.5, 69.3,
    77.3, 70.5, 79.4, 65,   92.2, 79.3, 70.4, 65.7, 72.7, 64.4, 77.6, 67.6, 35,   44.7, 42.8};
const std::vector<std::vector<double>> kSwiss = {
    {17,   45.1, 39.7, 36.5, 43.5, 35.3, 70.2, 67.8, 53.3, 45.2, 64.5, 62,   67.5, 60.7, 69.3, 72.6,
     34,   19.4, 15.2, 73,   59.8, 55.1, 50.9, 54.1, 71.2, 58.1, 63.5, 60.8, 26.8, 49.5, 85.9, 84.9,
     89.7, 78.2, 64.9, 75.9, 84.6, 63.1, 38.4, 7.7,  16.7, 17.6, 37.6, 18.7, 1.2,  46.6, 27.7},
    {15, 6,  5, 12, 17, 9,  16, 14, 12, 16, 14, 21, 14, 19, 22, 18, 17, 26, 31, 19, 22, 14, 22, 20,
     12, 14, 6, 16, 25, 15, 3,  7,  5,  12, 7,  9,  3,  13, 26, 29, 22, 35, 15, 25, 37, 16, 22},
    {12, 9, 5, 7,  15, 7, 7, 8, 7, 13, 6, 12, 7, 12, 5,  2,  8,  28, 20, 9, 10, 3,  12, 6,
     1,  8, 3, 10, 19, 8, 2, 6, 2, 6,  3, 9,  3, 13, 12, 11, 13, 32, 7,  7, 53, 29, 29},
    {9.96,  84.84, 93.4, 33.77, 5.16,  90.57, 92.85, 97.16, 97.67, 91.38, 98.61, 8.52,
     2.27,  4.43,  2.82, 24.2,  3.3,   12.11, 2.15,  2.84,  5.23,  4.52,  15.14, 4.2,
     2.4,   5.23,  2.56, 7.72,  18.46, 6.1,   99.71, 99.68, 100,   98.96, 98.22, 99.06,
     99.46, 96.83, 5.62, 13.79, 11.22, 16.92, 4.97,  8.65,  42.34, 50.43, 58.33},
    {22.2, 22.2, 20.2, 20.3, 20.6, 26.6, 23.6, 24.9, 21,   24.4, 24.5, 16.5, 19.1, 22.7, 18.7, 21.2,
     20,   20.2, 10.8, 20,   18,   22.4, 16.7, 15.3, 21,   23.8, 18,   16.3, 20.9, 22.5, 15.1, 19.8,
     18.3, 19.4, 20.2, 17.8, 16.3, 18.1, 20.3, 20.5, 18.9, 23,   20,   19.5, 18,   18.2, 19.3}};
enum { AGR = 1, EXAM, EDUC, CATH, INF }; // predictor numbers

// One printed step: the parameters of interest copied out of the page tables.
struct Step {
    std::vector<double> coef, t; // per model column
    double s = 0, rsq = 0, press = 0;
    INT4 params = 0;
    std::vector<INT4> best;
    std::vector<double> bestT;
};

class StepwiseEngineTest : public ::testing::Test {
protected:
    std::vector<std::vector<double>> x = kSwiss;
    std::vector<double> y = kFertility;
    std::vector<bool> usable = std::vector<bool>(kFertility.size(), true);
    StepwiseSettings st;
    StepwiseEngine engine;
    std::vector<Step> steps;
    INT4 headers = 0;

    void SetUp() override {
        st.m = static_cast<INT4>(x.size());
        st.maxStepsPerPage = 7;
        st.stepsPerPage = 7;
    }

    void run() {
        st.m = static_cast<INT4>(x.size());
        StepwiseCallbacks cb;
        cb.readRow = [this](INT4 row, std::vector<double>& v) {
            const std::size_t r = static_cast<std::size_t>(row - 1);
            const INT4 c = st.constant ? 1 : 0;
            if (c == 1)
                v[0] = 1.0;
            for (std::size_t j = 0; j < x.size(); ++j)
                v[c + j] = x[j][r];
            v[c + x.size()] = y[r];
            return static_cast<bool>(usable[r]);
        };
        cb.header = [this](const StepwiseEngine&, const StepwiseSettings&) { ++headers; };
        cb.page = [this](const StepwiseEngine& e, const StepwiseSettings&) {
            for (INT4 s = 0; s < e.stepsInPage; ++s) {
                Step step;
                for (INT4 i = 0; i < e.p; ++i) {
                    step.coef.push_back(e.coef[static_cast<std::size_t>(s) * e.p + i]);
                    step.t.push_back(e.tvalue[static_cast<std::size_t>(s) * e.p + i]);
                }
                step.s = std::sqrt(e.meanSquare[s]);
                step.rsq = 100.0 * e.rsq[s];
                step.press = e.pressValue[s];
                step.params = e.params[s];
                for (INT4 b = 0; b < kStepwiseBestSlots; ++b) {
                    const std::size_t at = static_cast<std::size_t>(s) * kStepwiseBestSlots + b;
                    if (e.bestIndex[at] != 0) {
                        step.best.push_back(e.bestIndex[at]);
                        step.bestT.push_back(e.bestValue[at]);
                    }
                }
                steps.push_back(step);
            }
        };
        mStepwiseSelect(cb, static_cast<INT4>(y.size()), st, engine);
    }

    double cp(const Step& s) const {
        return s.s * s.s * (engine.n - s.params) / engine.fullMeanSquare + 2.0 * s.params - engine.n;
    }
};

// Stepwise selection with F-to-enter and F-to-remove 4: Education, Catholic, Infant.Mortality
// and Agriculture enter in turn (add1 F 35.4, 13.8, 11.2, 5.14); Examination never does.
TEST_F(StepwiseEngineTest, StepwiseSelectionMatchesR) {
    st.press = true;
    st.best = 2;
    run();
    EXPECT_EQ(headers, 1);
    EXPECT_TRUE(st.done);
    EXPECT_EQ(st.error, 0);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(engine.entryOrder, (std::vector<INT4>{EDUC, CATH, INF, AGR}));
    // R: coef and t value of summary(lm()) for the model of each step, columns by predictor.
    struct Expected {
        double constant;
        std::vector<std::pair<INT4, std::pair<double, double>>> terms;
        double s, rsq, cp, press;
    };
    const std::vector<Expected> expected = {
        {79.61005853,
         {{EDUC, {-0.8623502927, -5.953619256}}},
         9.446028743,
         44.06156467,
         35.20489526,
         4323.73277},
        {74.23368920,
         {{EDUC, {-0.7883292587, -6.097219439}}, {CATH, {0.1109209545, 3.720974172}}},
         8.331441926,
         57.45071227,
         18.4861578,
         3490.614407},
        {48.67707330,
         {{EDUC, {-0.7592457666, -6.500523635}},
          {CATH, {0.09606607032, 3.529511412}},
          {INF, {1.296148135, 3.349325822}}},
         7.505417047,
         66.25438174,
         8.178161595,
         2901.554699},
        {62.10131156,
         {{EDUC, {-0.9802638290, -6.617293131}},
          {CATH, {0.1246663932, 4.314685891}},
          {INF, {1.078442170, 2.824136158}},
          {AGR, {-0.1546174875, -2.267453679}}},
         7.168166212,
         69.93475831,
         5.032800234,
         2725.39882},
    };
    for (std::size_t s = 0; s < expected.size(); ++s) {
        SCOPED_TRACE(s + 1);
        const Step& got = steps[s];
        EXPECT_NEAR(got.coef[0], expected[s].constant, 1e-7);
        EXPECT_EQ(got.params, static_cast<INT4>(expected[s].terms.size()) + 1);
        for (const auto& [j, value] : expected[s].terms) {
            EXPECT_NEAR(got.coef[j], value.first, 1e-8);
            EXPECT_NEAR(got.t[j], value.second, 1e-7);
        }
        EXPECT_EQ(got.coef[EXAM], M);
        EXPECT_NEAR(got.s, expected[s].s, 1e-8);
        EXPECT_NEAR(got.rsq, expected[s].rsq, 1e-7);
        EXPECT_NEAR(cp(got), expected[s].cp, 1e-6);
        EXPECT_NEAR(got.press, expected[s].press, 1e-5);
    }
    // The next best at step 1 (R: add1 F of the intercept-only model) and their signed T.
    ASSERT_EQ(steps[0].best.size(), 2u);
    EXPECT_EQ(steps[0].best[0], EXAM + 1);
    EXPECT_EQ(steps[0].best[1], CATH + 1);
    // Step 4 enters Agriculture (add1 F 5.141346185); the next best is Examination.
    ASSERT_EQ(steps[3].best.size(), 1u);
    EXPECT_EQ(steps[3].best[0], EXAM + 1);
    EXPECT_NEAR(engine.fullMeanSquare, 7.165368832 * 7.165368832, 1e-7);
}

// Backward elimination at alpha-to-remove 0.1: the first step is the full model (drop1 F of
// Examination 1.0328, P 0.315); Examination leaves; then every P of drop1 is below 0.1.
TEST_F(StepwiseEngineTest, BackwardEliminationMatchesR) {
    st.alphaMode = true;
    st.alphaEnter = 0.0;
    st.alphaRemove = 0.1;
    st.fEnter = 1.0e18;
    st.status.assign(6, STEP_OUT);
    for (INT4 j = 1; j <= 5; ++j)
        st.status[j] = STEP_ENTER;
    run();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0].coef[0], 66.9151816790, 1e-7);
    EXPECT_NEAR(steps[0].t[EXAM], -1.0162677966, 1e-8);
    EXPECT_NEAR(steps[0].t[AGR], -2.4481417702, 1e-8);
    EXPECT_NEAR(steps[0].rsq, 70.67350016, 1e-7);
    EXPECT_EQ(steps[1].coef[EXAM], M);
    EXPECT_NEAR(steps[1].t[AGR] * steps[1].t[AGR], 5.1413, 1e-4);
    EXPECT_NEAR(steps[1].t[CATH] * steps[1].t[CATH], 18.6165, 1e-4);
    EXPECT_EQ(st.status[EXAM], STEP_OUT);
    EXPECT_EQ(st.status[AGR], STEP_IN);
}

// Without a constant the sums of squares are raw: Infant.Mortality enters first (add1 F
// 1503.576 against y ~ 0), then Education (F 15.4911).
TEST_F(StepwiseEngineTest, NoConstantUsesRawSumsOfSquares) {
    st.constant = false;
    st.maxStepsPerPage = st.stepsPerPage = 2;
    run();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_NEAR(steps[0].coef[INF - 1], 3.481834842, 1e-8);
    EXPECT_NEAR(steps[0].t[INF - 1], 38.775968687, 1e-7);
    EXPECT_NEAR(steps[0].s, 12.40401041, 1e-7);
    EXPECT_NE(steps[1].coef[EDUC - 1], M);
    EXPECT_EQ(steps[1].params, 2);
}

// Interactive use returns after each page with the command still running; the next call goes on
// where the last stopped, and requests given in between are carried out at the page start.
TEST_F(StepwiseEngineTest, PagesAndRequestsBetweenCalls) {
    st.interactive = true;
    st.stepsPerPage = 1;
    run();
    EXPECT_FALSE(st.done);
    ASSERT_EQ(steps.size(), 1u);
    st.status[EXAM] = STEP_FORCE; // FORCE Examination
    run();
    EXPECT_FALSE(st.done);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(engine.totalSteps, 2);
    EXPECT_NE(steps[1].coef[EXAM], M);
    EXPECT_EQ(st.status[EXAM], STEP_FORCED);
    EXPECT_EQ(engine.entryOrder, (std::vector<INT4>{EDUC, EXAM}));
    EXPECT_EQ(headers, 1);
}

// A page size below 1 still makes progress: without the question the pages run to the end.
TEST_F(StepwiseEngineTest, PageSizeBelowOneStillEnds) {
    st.stepsPerPage = 0;
    run();
    EXPECT_TRUE(st.done);
    EXPECT_EQ(steps.size(), 4u);
}

// Two candidates with the same partial R-squared: the first listed enters, and its copy never
// enters (R-squared with the model 1); forcing the copy is refused as singular.
TEST_F(StepwiseEngineTest, CollinearCandidateNeverEntersAndCannotBeForced) {
    x = {kSwiss[EDUC - 1], kSwiss[EDUC - 1], kSwiss[CATH - 1]};
    run();
    ASSERT_GE(steps.size(), 1u);
    EXPECT_EQ(engine.entryOrder.front(), 1);
    for (const Step& s : steps)
        EXPECT_EQ(s.coef[2], M);
    st.done = false;
    st.status[2] = STEP_FORCE;
    run();
    EXPECT_EQ(st.error, 1406);
    EXPECT_TRUE(st.done);
}

TEST_F(StepwiseEngineTest, DataFaults) {
    struct Case {
        const char* name;
        std::vector<double> response;
        INT4 usableRows;
        INT4 error;
    };
    const std::vector<Case> cases = {
        {"identical response", std::vector<double>(47, 5.0), 47, 19},
        {"two usable rows", kFertility, 2, 18},
        {"three usable rows", kFertility, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st = StepwiseSettings{};
        st.maxStepsPerPage = st.stepsPerPage = 7;
        steps.clear();
        headers = 0;
        y = c.response;
        x = {kSwiss[EDUC - 1]};
        usable.assign(47, false);
        for (INT4 r = 0; r < c.usableRows; ++r)
            usable[r] = true;
        run();
        EXPECT_EQ(st.error, c.error);
        EXPECT_TRUE(st.done);
        EXPECT_EQ(headers, c.error == 0 ? 1 : 0);
    }
}

TEST(StepwiseStatus, RequestsChangeStatusByTable) {
    // rows: current status; columns: remove, enter, force
    const std::vector<std::pair<INT4, std::vector<INT4>>> table = {
        {STEP_OUT, {STEP_OUT, STEP_ENTER, STEP_FORCE}},
        {STEP_IN, {STEP_REMOVE, STEP_IN, STEP_FORCED}},
        {STEP_FORCED, {STEP_REMOVE, STEP_FORCED, STEP_FORCED}},
        {STEP_REMOVE, {STEP_REMOVE, STEP_IN, STEP_FORCED}},
        {STEP_ENTER, {STEP_OUT, STEP_ENTER, STEP_FORCE}},
        {STEP_FORCE, {STEP_OUT, STEP_FORCE, STEP_FORCE}},
    };
    const INT4 requests[] = {STEP_REMOVE, STEP_ENTER, STEP_FORCE};
    for (const auto& [current, after] : table)
        for (int r = 0; r < 3; ++r) {
            INT4 status = current;
            mStepwiseSetStatus(requests[r], status);
            EXPECT_EQ(status, after[r]) << "status " << current << " request " << requests[r];
        }
}

} // namespace
