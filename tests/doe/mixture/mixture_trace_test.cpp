// TRACE: the response trace plot of a fitted mixture model. Each component's curve is the fitted
// Scheffe quadratic along the component's trace direction through the reference blend (Cox's by
// default, Piepel's with PIEPEL), over the stretch of the line inside the constrained region; the
// values agree with R's (mixture_trace_r.R). The reference blend defaults to the region's
// centroid; wrong references and subcommands are refused.
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "support/command_session.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// R's points: component (from 0), point (from 0, of 101), change in the component's
// proportion, fitted response.
struct TracePoint {
    int component, point;
    double delta, fit;
};
const std::vector<TracePoint> kCoxCentroid = {
    {0, 0, -0.3333333333, 14.3174531025},  {0, 10, -0.2333333333, 13.6437198232},
    {0, 20, -0.1333333333, 13.0472537518}, {0, 30, -0.0333333333, 12.5280548882},
    {0, 40, 0.0666666667, 12.0861232323},  {0, 50, 0.1666666667, 11.7214587843},
    {0, 60, 0.2666666667, 11.4340615440},  {0, 70, 0.3666666667, 11.2239315115},
    {0, 80, 0.4666666667, 11.0910686869},  {0, 90, 0.5666666667, 11.0354730700},
    {0, 100, 0.6666666667, 11.0571446609}, {1, 0, -0.3333333333, 8.5150721501},
    {1, 10, -0.2333333333, 9.8844031566},  {1, 20, -0.1333333333, 11.0718442280},
    {1, 30, -0.0333333333, 12.0773953644}, {1, 40, 0.0666666667, 12.9010565657},
    {1, 50, 0.1666666667, 13.5428278319},  {1, 60, 0.2666666667, 14.0027091631},
    {1, 70, 0.3666666667, 14.2807005592},  {1, 80, 0.4666666667, 14.3768020202},
    {1, 90, 0.5666666667, 14.2910135462},  {1, 100, 0.6666666667, 14.0233351371},
    {2, 0, -0.3333333333, 13.3379292929},  {2, 10, -0.2333333333, 13.1248031566},
    {2, 20, -0.1333333333, 12.8460156566}, {2, 30, -0.0333333333, 12.5015667929},
    {2, 40, 0.0666666667, 12.0914565657},  {2, 50, 0.1666666667, 11.6156849747},
    {2, 60, 0.2666666667, 11.0742520202},  {2, 70, 0.3666666667, 10.4671577020},
    {2, 80, 0.4666666667, 9.7944020202},   {2, 90, 0.5666666667, 9.0559849747},
    {2, 100, 0.6666666667, 8.2519065657},
};
const std::vector<TracePoint> kCoxReference = {
    {0, 0, -0.5000000000, 14.7674026696},  {0, 10, -0.4000000000, 14.1298589726},
    {0, 20, -0.3000000000, 13.5515414747}, {0, 30, -0.2000000000, 13.0324501760},
    {0, 40, -0.1000000000, 12.5725850765}, {0, 50, 0.0000000000, 12.1719461760},
    {0, 60, 0.1000000000, 11.8305334747},  {0, 70, 0.2000000000, 11.5483469726},
    {0, 80, 0.3000000000, 11.3253866696},  {0, 90, 0.4000000000, 11.1616525657},
    {0, 100, 0.5000000000, 11.0571446609}, {1, 0, -0.3000000000, 9.3254819698},
    {1, 10, -0.2000000000, 10.4111708249}, {1, 20, -0.1000000000, 11.3599922269},
    {1, 30, 0.0000000000, 12.1719461760},  {1, 40, 0.1000000000, 12.8470326722},
    {1, 50, 0.2000000000, 13.3852517154},  {1, 60, 0.3000000000, 13.7866033057},
    {1, 70, 0.4000000000, 14.0510874429},  {1, 80, 0.5000000000, 14.1787041273},
    {1, 90, 0.6000000000, 14.1694533587},  {1, 100, 0.7000000000, 14.0233351371},
    {2, 0, -0.2000000000, 12.9172998963},  {2, 10, -0.1000000000, 12.5563558453},
    {2, 20, 0.0000000000, 12.1719461760},  {2, 30, 0.1000000000, 11.7640708886},
    {2, 40, 0.2000000000, 11.3327299829},  {2, 50, 0.3000000000, 10.8779234589},
    {2, 60, 0.4000000000, 10.3996513167},  {2, 70, 0.5000000000, 9.8979135563},
    {2, 80, 0.6000000000, 9.3727101777},   {2, 90, 0.7000000000, 8.8240411808},
    {2, 100, 0.8000000000, 8.2519065657},
};
const std::vector<TracePoint> kPiepelBounded = {
    {0, 0, -0.2000000000, 14.3174531025},  {0, 10, -0.1400000000, 13.6437198232},
    {0, 20, -0.0800000000, 13.0472537518}, {0, 30, -0.0200000000, 12.5280548882},
    {0, 40, 0.0400000000, 12.0861232323},  {0, 50, 0.1000000000, 11.7214587843},
    {0, 60, 0.1600000000, 11.4340615440},  {0, 70, 0.2200000000, 11.2239315115},
    {0, 80, 0.2800000000, 11.0910686869},  {0, 90, 0.3400000000, 11.0354730700},
    {0, 100, 0.4000000000, 11.0571446609}, {1, 0, -0.2000000000, 8.5150721501},
    {1, 10, -0.1400000000, 9.8844031566},  {1, 20, -0.0800000000, 11.0718442280},
    {1, 30, -0.0200000000, 12.0773953644}, {1, 40, 0.0400000000, 12.9010565657},
    {1, 50, 0.1000000000, 13.5428278319},  {1, 60, 0.1600000000, 14.0027091631},
    {1, 70, 0.2200000000, 14.2807005592},  {1, 80, 0.2800000000, 14.3768020202},
    {1, 90, 0.3400000000, 14.2910135462},  {1, 100, 0.4000000000, 14.0233351371},
    {2, 0, -0.2000000000, 13.3379292929},  {2, 10, -0.1400000000, 13.1248031566},
    {2, 20, -0.0800000000, 12.8460156566}, {2, 30, -0.0200000000, 12.5015667929},
    {2, 40, 0.0400000000, 12.0914565657},  {2, 50, 0.1000000000, 11.6156849747},
    {2, 60, 0.1600000000, 11.0742520202},  {2, 70, 0.2200000000, 10.4671577020},
    {2, 80, 0.2800000000, 9.7944020202},   {2, 90, 0.3400000000, 9.0559849747},
    {2, 100, 0.4000000000, 8.2519065657},
};
const std::vector<TracePoint> kCoxBounded = {
    {0, 0, -0.2000000000, 14.4476575645},  {0, 10, -0.1450000000, 13.8050097986},
    {0, 20, -0.0900000000, 13.2168960012}, {0, 30, -0.0350000000, 12.6833161721},
    {0, 40, 0.0200000000, 12.2042703115},  {0, 50, 0.0750000000, 11.7797584192},
    {0, 60, 0.1300000000, 11.4097804953},  {0, 70, 0.1850000000, 11.0943365398},
    {0, 80, 0.2400000000, 10.8334265527},  {0, 90, 0.2950000000, 10.6270505340},
    {0, 100, 0.3500000000, 10.4752084836}, {1, 0, -0.2000000000, 8.5150721501},
    {1, 10, -0.1400000000, 9.8844031566},  {1, 20, -0.0800000000, 11.0718442280},
    {1, 30, -0.0200000000, 12.0773953644}, {1, 40, 0.0400000000, 12.9010565657},
    {1, 50, 0.1000000000, 13.5428278319},  {1, 60, 0.1600000000, 14.0027091631},
    {1, 70, 0.2200000000, 14.2807005592},  {1, 80, 0.2800000000, 14.3768020202},
    {1, 90, 0.3400000000, 14.2910135462},  {1, 100, 0.4000000000, 14.0233351371},
    {2, 0, -0.2000000000, 13.4067440562},  {2, 10, -0.1450000000, 13.2226612402},
    {2, 20, -0.0900000000, 12.9623916280}, {2, 30, -0.0350000000, 12.6259352198},
    {2, 40, 0.0200000000, 12.2132920154},  {2, 50, 0.0750000000, 11.7244620149},
    {2, 60, 0.1300000000, 11.1594452183},  {2, 70, 0.1850000000, 10.5182416257},
    {2, 80, 0.2400000000, 9.8008512369},   {2, 90, 0.2950000000, 9.0072740520},
    {2, 100, 0.3500000000, 8.1375100709},
};

class MixtureTraceTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
        // a simplex centroid design with axial points (C1-C3) and the same design shrunk into the
        // region of the lower bounds 0.1, 0.2, 0.1 (C5-C7), both with the yields C4
        const double third = 1.0 / 3, sixth = 1.0 / 6;
        const std::vector<double> s1 = {1, 0, 0, .5, .5, 0, third, 2 * third, sixth, sixth, 1, 0, 0, third};
        const std::vector<double> s2 = {0, 1, 0, .5, 0, .5, third, sixth, 2 * third, sixth, 0, 1, 0, third};
        std::vector<double> s3, b1, b2, b3;
        for (std::size_t k = 0; k < s1.size(); ++k) {
            s3.push_back(1 - s1[k] - s2[k]);
            b1.push_back(0.1 + 0.6 * s1[k]);
            b2.push_back(0.2 + 0.6 * s2[k]);
            b3.push_back(0.1 + 0.6 * s3.back());
        }
        setColumn(1, s1);
        setColumn(2, s2);
        setColumn(3, s3);
        setColumn(4, {11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11,
                      11.79});
        setColumn(5, b1);
        setColumn(6, b2);
        setColumn(7, b3);
        fit = joined(run({"MIXREG C4 = C1 C2 C3 C1*C2 C1*C3 C2*C3;", "BRIEF 0;", "MODEL C13."}));
        fit += joined(run({"MIXREG C4 = C5 C6 C7 C5*C6 C5*C7 C6*C7;", "BRIEF 0;", "MODEL C14."}));
    }
    std::string trace(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "GPRO");
        std::string text = joined(run(lines));
        for (std::size_t at; (at = text.find("\n        * ")) != std::string::npos;)
            text.replace(at, 11, " ");
        return text;
    }
    std::string fit;
};

TEST_F(MixtureTraceTest, CurvesAgreeWithR) {
    ASSERT_EQ(fit.find("ERROR"), std::string::npos) << fit;
    struct Case {
        std::vector<std::string> lines;
        const std::vector<TracePoint>* expected;
        std::vector<double> reference;
    };
    const double third = 1.0 / 3;
    const std::vector<Case> cases = {
        {{"TRACE C4 C13"}, &kCoxCentroid, {third, third, third}},
        {{"TRACE C4 C13;", "REFERENCE 0.5 0.3 0.2."}, &kCoxReference, {0.5, 0.3, 0.2}},
        {{"TRACE C4 C14;", "LOWER 0.1 0.2 0.1;", "PIEPEL."}, &kPiepelBounded, {0.3, 0.4, 0.3}},
        {{"TRACE C4 C14;", "LOWER 0.1 0.2 0.1;", "PIEPEL;", "COX."}, &kCoxBounded, {0.3, 0.4, 0.3}},
    };
    for (const Case& c : cases) {
        const std::string text = trace(c.lines);
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const MixtureTraceResult& t = mLastMixtureTrace();
        ASSERT_EQ(t.reference.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(t.reference[k], c.reference[k], 1e-9) << c.lines.back();
        ASSERT_EQ(t.curves.size(), 3u) << c.lines.back();
        for (const TracePoint& p : *c.expected) {
            const MixtureTraceResult::Curve& curve = t.curves[static_cast<std::size_t>(p.component)];
            ASSERT_EQ(curve.component, p.component);
            ASSERT_EQ(curve.delta.size(), 101u);
            EXPECT_NEAR(curve.delta[static_cast<std::size_t>(p.point)], p.delta, 1e-9) << c.lines.back();
            EXPECT_NEAR(curve.fit[static_cast<std::size_t>(p.point)], p.fit, 1e-6) << c.lines.back();
        }
    }
}

TEST_F(MixtureTraceTest, ReferenceIsTheCentroidOfTheRegion) {
    // the first component at most 0.8: the region's vertices (0.8, 0.2, 0), (0.8, 0, 0.2),
    // (0, 1, 0) and (0, 0, 1) have the centroid (0.4, 0.3, 0.3); the first component's trace
    // runs from -0.4 (none of it) to 0.4 (the bound)
    const std::string text = trace({"TRACE C4 C13;", "LINEAR '*' 1 0 0 0.8."});
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const MixtureTraceResult& t = mLastMixtureTrace();
    ASSERT_EQ(t.reference.size(), 3u);
    EXPECT_NEAR(t.reference[0], 0.4, 1e-9);
    EXPECT_NEAR(t.reference[1], 0.3, 1e-9);
    EXPECT_NEAR(t.reference[2], 0.3, 1e-9);
    ASSERT_FALSE(t.curves.empty());
    EXPECT_NEAR(t.curves[0].delta.front(), -0.4, 1e-9);
    EXPECT_NEAR(t.curves[0].delta.back(), 0.4, 1e-9);
}

TEST_F(MixtureTraceTest, RefusedReferencesAndSubcommands) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"TRACE C4 C13;", "REFERENCE 0.5 0.5;", "COX."}, "2 is an illegal number of arguments"},
        {{"TRACE C4 C13;", "REFERENCE C4;", "COX."}, "Invalid number of entries for the reference blend."},
        {{"TRACE C4 C13;", "REFERENCE 0.5 0.3 0.3."}, "must sum to the total"},
        {{"TRACE C4 C13;", "REFERENCE 0.5 0.6 -0.1;", "COX."}, "Subcommand ignored"},
        {{"TRACE C4 C14;", "LOWER 0.1 0.2 0.1;", "REFERENCE 0.05 0.5 0.45."},
         "inside the constrained region"},
        {{"TRACE C4 C13;", "POINTS;", "REFERENCE 0.5 0.3 0.2."}, "Unknown KESTRIX subcommand"},
        {{"TRACE C4 C13;", "GSAVE 'trace';", "COX."}, "Unknown KESTRIX subcommand"},
        {{"TRACE C4 C1"}, "Invalid number of components in Model Column."},
        {{"TRACE C4"}, "too few arguments"},
    };
    for (const Case& c : cases) {
        const std::string text = trace(c.lines);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.lines.front() << " " << c.lines.back() << "\n"
                                                           << text;
    }
    // After a refused reference no curve is kept for drawing.
    trace({"TRACE C4 C13;", "REFERENCE 0.5 0.3 0.3."});
    EXPECT_TRUE(mLastMixtureTrace().curves.empty());
}

} // namespace
