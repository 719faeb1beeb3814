// The dotplot and boxplot requests of the one-sample, paired and two-sample commands as typed:
// kind, help topic, interval settings, the columns passed and the values the graphs read; the
// paired command's temporary column of differences; the row subset.
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_registry.h"
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "graph/types/sample_graph_requests.h"
#include "graph/types/sample_graphs.h"
#include "support/dist_session.h"
#include "support/missing.h"
#include "worksheet/worksheet.h"

namespace ksxtest {
namespace {

constexpr INT4 TEMP = 0; // an expected column: the temporary column of the differences

const std::vector<double> kC1 = {1, 2, 3, 40, 50, 6, 7, 8};
const std::vector<double> kC3 = {2, 2.5, M, 41, 49, 5, 7.5, 9};
const std::vector<double> kC1MinusC3 = {-1, -0.5, M, -1, 1, 1, -0.5, -1};
const std::vector<double> kC5 = {1, 2, 1, 2, 1, 2, 1, 2};

class SampleGraphRequestsTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        CDLCmndDef::mReset();
        mRegisterCDLCommandRoutines();
        mRegisterDataCommands();
        mRegisterSimpleStatisticsCommands();
        setColumn(1, kC1);
        setColumn(2, {7}); // one value: no row of results
        setColumn(3, kC3);
        setColumn(5, kC5);
    }
    void TearDown() override {
        CDLCmndDef::mReset();
        DistSessionTest::TearDown();
    }
    // Runs the lines with no graph kept before.
    std::string runGraphs(const std::vector<std::string>& lines) {
        mClearSampleGraphs();
        mResetGraphRequests();
        return joined(run(lines));
    }
};

struct Expected {
    INT4 source, graph, kind, topic;
    double percent, testValue, sigma;
    INT4 alternative;
    std::vector<INT4> columns;
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
};

void expectRequest(const SampleGraph& got, const Expected& want, const std::string& context) {
    const SampleGraphRequest& r = got.request;
    EXPECT_EQ(r.source, want.source) << context;
    EXPECT_EQ(r.graph, want.graph) << context;
    EXPECT_EQ(r.kind, want.kind) << context;
    EXPECT_EQ(r.topic, want.topic) << context;
    EXPECT_DOUBLE_EQ(r.percent, want.percent) << context;
    EXPECT_DOUBLE_EQ(r.testValue, want.testValue) << context;
    EXPECT_DOUBLE_EQ(r.sigma, want.sigma) << context;
    EXPECT_EQ(r.alternative, want.alternative) << context;
    ASSERT_EQ(r.columns.size(), want.columns.size()) << context;
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
        if (want.columns[i] == TEMP)
            EXPECT_GE(r.columns[i], 2000) << context;
        else
            EXPECT_EQ(r.columns[i], want.columns[i]) << context;
    }
    EXPECT_EQ(got.names, want.names) << context;
    EXPECT_EQ(got.values, want.values) << context;
}

constexpr INT4 ONE = SAMPLE_REQUEST_ONE_SAMPLE, TWO = SAMPLE_REQUEST_TWO_SAMPLE;
constexpr INT4 DOT = SAMPLE_DOTPLOT, BOX = SAMPLE_BOXPLOT;

TEST_F(SampleGraphRequestsTest, CommandsRequestTheirGraphsInOrder) {
    const std::vector<std::vector<double>> c1{kC1};
    struct Case {
        std::vector<std::string> lines;
        std::vector<Expected> graphs;
    } cases[] = {
        // C2 gives no row of results and is not passed
        {{"ONET C1 C2;", "GBOXPLOT;", "GDOTPLOT."},
         {{ONE, DOT, 3, 1102, 95, 0, 1, 0, {1}, {"C1"}, c1},
          {ONE, BOX, 4, 1103, 95, 0, 1, 0, {1}, {"C1"}, c1}}},
        {{"ONET C1;", "TEST 5;", "ALTERNATIVE -1;", "CONFIDENCE 90;", "GBOXPLOT."},
         {{ONE, BOX, 2, 1103, 90, 5, 1, -1, {1}, {"C1"}, c1}}},
        {{"ONEZ C1;", "SIGMA 2;", "GDOTPLOT."}, {{ONE, DOT, 7, 1052, 95, 0, 2, 0, {1}, {"C1"}, c1}}},
        {{"ONEZ C1;", "TEST 3;", "SIGMA 2;", "ALTERNATIVE 1;", "GDOTPLOT;", "GBOXPLOT."},
         {{ONE, DOT, 5, 1052, 95, 3, 2, 1, {1}, {"C1"}, c1},
          {ONE, BOX, 6, 1053, 95, 3, 2, 1, {1}, {"C1"}, c1}}},
        {{"ZTEST 5 2 C1 C2;", "GBOXPLOT."}, {{ONE, BOX, 6, 1053, 95, 5, 2, 0, {1}, {"C1"}, c1}}},
        {{"ZINT 99 3 C1;", "GDOTPLOT."}, {{ONE, DOT, 7, 1052, 99, 0, 3, 0, {1}, {"C1"}, c1}}},
        {{"TINT 90 C1 C3;", "GBOXPLOT."},
         {{ONE, BOX, 4, 1103, 90, 0, 1, 0, {1, 3}, {"C1", "C3"}, {kC1, kC3}}}},
        {{"TTEST C1;", "ALTERNATIVE 1;", "GDOTPLOT."}, {{ONE, DOT, 1, 1102, 95, 0, 1, 1, {1}, {"C1"}, c1}}},
        // the paired graphs show the differences, always with the t test kinds
        {{"PAIR C1 C3;", "CONFIDENCE 90;", "TEST 0.5;", "ALTERNATIVE 1;", "GBOXPLOT;", "GDOTPLOT."},
         {{ONE, DOT, 1, 1202, 90, 0.5, 1, 1, {TEMP}, {"Differences"}, {kC1MinusC3}},
          {ONE, BOX, 2, 1203, 90, 0.5, 1, 1, {TEMP}, {"Differences"}, {kC1MinusC3}}}},
        {{"TWOS C1 C3;", "GBOXPLOT;", "GDOTPLOT."},
         {{TWO, DOT, 2, 1151, 0, 0, 0, 0, {1, 3}, {"C1", "C3"}, {kC1, kC3}},
          {TWO, BOX, 2, 1152, 0, 0, 0, 0, {1, 3}, {"C1", "C3"}, {kC1, kC3}}}},
        {{"TWOT C1 C5;", "GBOXPLOT."}, {{TWO, BOX, 1, 1152, 0, 0, 0, 0, {1, 5}, {"C1", "C5"}, {kC1, kC5}}}},
        // no usable column: nothing is requested
        {{"ONET C2;", "GDOTPLOT;", "GBOXPLOT."}, {}},
    };
    for (const Case& c : cases) {
        const std::string text = runGraphs(c.lines);
        const std::string context = c.lines[0] + "\n" + text;
        EXPECT_EQ(text.find("not available"), std::string::npos) << context;
        ASSERT_EQ(mSampleGraphs().size(), c.graphs.size()) << context;
        for (std::size_t i = 0; i < c.graphs.size(); ++i)
            expectRequest(mSampleGraphs()[i], c.graphs[i], context);
        // each request draws its samples: a one-sample graph per column, a two-sample graph
        // per pair (both samples, or the response by its subscripts)
        std::size_t drawn = 0;
        for (const Expected& e : c.graphs)
            drawn += e.source == TWO ? e.columns.size() / 2 : e.columns.size();
        EXPECT_EQ(mDrawnGraphs().size(), drawn) << context;
    }
}

TEST_F(SampleGraphRequestsTest, PairedDifferencesLiveOnlyForTheGraphs) {
    // a column of the user's own named like the temporary one keeps its name
    setColumn(6, {1, 2});
    ASSERT_EQ(mSetVarLabel(3, 6, "Differences", 0, 0), 1);
    const std::string text = runGraphs({"PAIR C1 C3;", "GHIST;", "GDOTPLOT."});
    ASSERT_EQ(mSampleGraphs().size(), 1u) << text;
    const INT4 temp = mSampleGraphs()[0].request.columns.at(0);
    EXPECT_GE(temp, 2000);
    // the histogram came first, of the same column with the t test kind
    ASSERT_FALSE(mDrawnGraphs().empty()) << text;
    EXPECT_EQ(mDrawnGraphs()[0].drawer, DRAWER_HISTOGRAM);
    EXPECT_EQ(mDrawnGraphs()[0].requestText.rfind("t Histogram of Differen", 0), 0u);
    EXPECT_EQ(mDrawnGraphs()[0].graph.column, temp);
    // gone after the command
    EXPECT_EQ(mIsRCVarInUse(3, temp), 0);
    EXPECT_EQ(mGetRCRowCtByRef(3, temp), 0);
    INT4 kind = 0, number = 0;
    ASSERT_EQ(mIsLabelUsed("Differences", &kind, &number), 1);
    EXPECT_EQ(number, 6);
    // without a graph no temporary column is made
    runGraphs({"PAIR C1 C3"});
    EXPECT_TRUE(mSampleGraphs().empty());
    EXPECT_EQ(mIsRCVarInUse(3, temp), 0);
}

TEST_F(SampleGraphRequestsTest, RowSubsetIsHonoured) {
    // rows 4 and 5 are left out
    mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags({1, 1, 1, 0, 0, 1, 1, 1});
    struct Case {
        std::vector<std::string> lines;
        std::vector<double> values;
    } cases[] = {
        {{"ONET C1;", "GDOTPLOT."}, {1, 2, 3, 6, 7, 8}},
        {{"PAIR C1 C3;", "GBOXPLOT."}, {-1, -0.5, M, 1, -0.5, -1}},
        {{"TWOS C1 C3;", "GDOTPLOT."}, {1, 2, 3, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        const std::string text = runGraphs(c.lines);
        ASSERT_EQ(mSampleGraphs().size(), 1u) << text;
        EXPECT_EQ(mSampleGraphs()[0].values.at(0), c.values) << c.lines[0];
    }
}

TEST_F(SampleGraphRequestsTest, IntervalOfAHistogramUsesTheRowSubset) {
    // the interval bar of ONET's histogram matches the table: the same rows as a column that
    // holds only the subset's values
    std::vector<double> subset = kC1;
    subset[3] = subset[4] = M;
    setColumn(7, subset);
    const auto lowerMark = [this](const std::string& column) {
        runGraphs({"ONET " + column + ";", "GHIST."});
        for (const GraphRecord& r : mDrawnGraphs().at(0).records)
            if (r.code == GREC_LABEL && r.text == "[")
                return r.values.at(0);
        return M;
    };
    const double expected = lowerMark("C7");
    mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags({1, 1, 1, 0, 0, 1, 1, 1});
    EXPECT_NE(expected, M);
    EXPECT_DOUBLE_EQ(lowerMark("C1"), expected);
}

} // namespace
} // namespace ksxtest
