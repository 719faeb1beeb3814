// Percentiles and survival probabilities with their standard errors and normal limits, checked
// against R (predict(survreg, type = "quantile", se.fit = TRUE) and the delta method on the
// standardized time) after fitting survival::lung.
#include "services/ksx_message.h"
#include "stats/reliability/life_percentiles.h"
#include "tests/stats/reliability/life_test_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lifetest;

struct RValue {
    INT4 code;
    INT4 kind; // 1: the percentile at probability "at"; 2: the survival probability at time "at"
    double at, estimate, se, lower, upper;
};

const RValue kR[] = {
    {6, 1, 0.01, 12.6997209807, 2.88711438223, 8.13363564845, 19.8291293042},
    {6, 1, 0.1, 75.6403114783, 9.3205622161, 59.4109394353, 96.3030844979},
    {6, 1, 0.5, 316.263695049, 19.6199375972, 280.055209285, 357.15359504},
    {6, 1, 0.9, 787.027202227, 55.3596830811, 685.671378763, 903.365425816},
    {6, 2, 100, 0.858838846346, 0.142552208132, 0.817728753502, 0.891294863756},
    {6, 2, 365, 0.43295354248, 0.0789240638573, 0.376374400572, 0.488141522226},
    {6, 2, 700, 0.138993407076, 0.0877809626292, 0.0959632249813, 0.189868648136},
    {8, 1, 0.01, 4.2389880185, 0.330004769671, 3.63911884436, 4.93773910375},
    {8, 1, 0.1, 44.4385113101, 3.4595334135, 38.1499129552, 51.7637167293},
    {8, 1, 0.5, 292.352677192, 22.7596250517, 250.981161571, 340.54383734},
    {8, 1, 0.9, 971.17457198, 75.6058378883, 833.74137191, 1131.2621408},
    {8, 2, 100, 0.788918064299, 0.0778498944161, 0.758680162937, 0.815836551032},
    {8, 2, 365, 0.420887896286, 0.0778498944161, 0.364934027495, 0.475720130148},
    {8, 2, 700, 0.19020560175, 0.0778498944161, 0.144680866662, 0.240559277352},
    {2, 1, 0.01, 22.4168785209, 3.36679811076, 16.7006320608, 30.0896661151},
    {2, 1, 0.1, 70.5713064476, 7.0690934993, 57.99141585, 85.8801120946},
    {2, 1, 0.5, 288.099227926, 22.4705699034, 247.258841736, 335.685326959},
    {2, 1, 0.9, 1176.13190558, 142.620245959, 927.336874761, 1491.67610712},
    {2, 2, 100, 0.832479439638, 0.0808908244334, 0.789724729519, 0.869186240427},
    {2, 2, 365, 0.414670599663, 0.0743156793495, 0.358973985995, 0.472140397071},
    {2, 2, 700, 0.209313858188, 0.0913814937939, 0.161598670551, 0.264445482549},
    {5, 1, 0.01, 21.0797915575, 3.83703622348, 14.7545806118, 30.1165870991},
    {5, 1, 0.1, 84.5875792712, 8.73839013405, 69.0832107806, 103.571598455},
    {5, 1, 0.5, 302.167164041, 20.7287091292, 264.152500001, 345.65258714},
    {5, 1, 0.9, 1079.41373676, 121.723373554, 865.365564486, 1346.40672442},
    {5, 2, 100, 0.870835042655, 0.164534570985, 0.830035716029, 0.902985327719},
    {5, 2, 365, 0.419208063472, 0.122170170956, 0.362281750113, 0.47836948993},
    {5, 2, 700, 0.190030762635, 0.15838622798, 0.146760083288, 0.242434395911},
    {1, 1, 0.01, -209.07793164, 33.6108496964, -274.953986534, -143.201876745},
    {1, 1, 0.1, 48.4696892223, 22.5504761114, 4.27156820965, 92.667810235},
    {1, 1, 0.5, 364.378688933, 17.6026940548, 329.878042554, 398.879335311},
    {1, 1, 0.9, 680.287688643, 27.0511294774, 627.268449126, 733.30692816},
    {1, 2, 100, 0.858254033875, 0.084488733689, 0.817773624366, 0.892161037054},
    {1, 2, 365, 0.498994475208, 0.0714344753272, 0.443330898313, 0.554677666601},
    {1, 2, 700, 0.0866749110258, 0.113200410365, 0.0566665912474, 0.12721607456},
    {4, 1, 0.01, -310.514936007, 41.7709393953, -392.384472822, -228.645399192},
    {4, 1, 0.1, 29.1090414579, 23.6700770646, -17.2834570999, 75.5015400158},
    {4, 1, 0.5, 340.311185607, 17.5586277668, 305.896907566, 374.725463647},
    {4, 1, 0.9, 651.513329755, 29.2127315207, 594.257428085, 708.769231426},
    {4, 2, 100, 0.84510365035, 0.146879719662, 0.803580413566, 0.879168765678},
    {4, 2, 365, 0.456531528049, 0.126781714185, 0.395846564084, 0.518534918056},
    {4, 2, 700, 0.0731308646426, 0.224392680304, 0.0483669189228, 0.109120119863},
    {7, 1, 0.01, -713.022113665, 70.3894710882, -850.982941889, -575.061285442},
    {7, 1, 0.1, -93.5277169793, 39.9012329791, -171.732696557, -15.3227374016},
    {7, 1, 0.5, 403.129972574, 21.9108816446, 360.185433681, 446.074511467},
    {7, 1, 0.9, 719.640678214, 22.5112520407, 675.519434967, 763.76192146},
    {7, 2, 100, 0.802902755508, 0.119417743172, 0.757741889939, 0.840539268245},
    {7, 2, 365, 0.548915922388, 0.0861207875075, 0.491594767252, 0.602510960278},
    {7, 2, 700, 0.117975273832, 0.0838295260322, 0.0805451888313, 0.163090462817},
};

void expectClose(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-6 * std::max(std::fabs(want), 1e-4)) << what;
}

TEST(LifePercentiles, AgreeWithRAfterFittingLung) {
    INT4 fitted = 0;
    LifeFittedModel model;
    for (const RValue& r : kR) {
        if (r.code != fitted) {
            std::vector<double> theta;
            LifeFitResult result;
            ASSERT_TRUE(fit(cases(lungDays(), r.code, 1.0), r.code, theta, result));
            model.distribution = r.code;
            model.theta = theta;
            model.covariance = result.covariance;
            fitted = r.code;
        }
        const LifeEstimate e = r.kind == 1 ? mEvaluatePercentile(model, {1.0}, r.at, 1.959963984540054)
                                           : mEvaluateSurvival(model, {1.0}, r.at, 1.959963984540054);
        const std::string what =
            std::to_string(r.code) + (r.kind == 1 ? " p " : " t ") + std::to_string(r.at);
        expectClose(e.estimate, r.estimate, what + " estimate");
        expectClose(e.se, r.se, what + " se");
        expectClose(e.lower, r.lower, what + " lower");
        expectClose(e.upper, r.upper, what + " upper");
    }
}

TEST(LifePercentiles, HandWorkedCases) {
    // Weibull, scale 1000, shape 2: t_0.1 = 1000 (-ln 0.9)^0.5
    LifeFittedModel w{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {0.01, 0.0, 0.001}, false};
    EXPECT_NEAR(mEvaluatePercentile(w, {1.0}, 0.1, 1.96).estimate, 1000 * std::sqrt(-std::log(0.9)), 1e-9);
    EXPECT_NEAR(mEvaluatePercentile(w, {1.0}, 0.1, 1.96).estimate, 324.6, 0.05);
    // exponential ignores any scale
    LifeFittedModel e{LIFE_EXPONENTIAL, {std::log(50.0)}, {0.04}, false};
    EXPECT_NEAR(mEvaluatePercentile(e, {1.0}, 0.3, 1.96).estimate, -50 * std::log(0.7), 1e-9);
    // normal limits are symmetric about the percentile, lognormal ones about its logarithm
    LifeFittedModel n{LIFE_NORMAL, {10.0, 2.0}, {0.04, 0.01, 0.02}, false};
    const LifeEstimate pn = mEvaluatePercentile(n, {1.0}, 0.2, 1.96);
    EXPECT_NEAR(pn.upper - pn.estimate, pn.estimate - pn.lower, 1e-12);
    LifeFittedModel ln{LIFE_LOGNORMAL, {3.0, 0.7}, {0.04, 0.01, 0.02}, false};
    const LifeEstimate pl = mEvaluatePercentile(ln, {1.0}, 0.2, 1.96);
    EXPECT_NEAR(std::log(pl.upper) - std::log(pl.estimate), std::log(pl.estimate) - std::log(pl.lower),
                1e-12);
    // a survival near 1 with a large standard error keeps its upper limit below 1
    LifeFittedModel wide{LIFE_WEIBULL, {std::log(1000.0), 0.5}, {4.0, 0.0, 1.0}, false};
    const LifeEstimate s = mEvaluateSurvival(wide, {1.0}, 1.0, 1.96);
    EXPECT_GT(s.estimate, 0.999);
    EXPECT_LE(s.upper, 1.0);
    // a lower bound only: the bound in the lower limit, the rest missing
    LifeFittedModel bound{LIFE_EXPONENTIAL, {std::log(50.0)}, {}, true};
    const LifeEstimate b = mEvaluatePercentile(bound, {1.0}, 0.3, 1.96);
    EXPECT_EQ(b.estimate, kMissingValue);
    EXPECT_EQ(b.se, kMissingValue);
    EXPECT_EQ(b.upper, kMissingValue);
    EXPECT_NEAR(b.lower, -50 * std::log(0.7), 1e-9);
    // a missing predictor value gives four missing values
    const LifeEstimate m = mEvaluatePercentile(w, {kMissingValue}, 0.1, 1.96);
    EXPECT_EQ(m.estimate, kMissingValue);
    EXPECT_EQ(m.lower, kMissingValue);
}

} // namespace
