// The graphs of the ARIMA command as requested: the residual autocorrelations with their limits
// (2/sqrt(n) at lag 1), the partial autocorrelations, the series plot with forecasts, the residual
// plots with their temporary columns, and the ticks of the time axis.
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "graph/types/residual_graphs.h"
#include "services/variable_kind.h"
#include "stats/timeseries/arima_graphs.h"
#include "stats/timeseries/correlation.h"
#include "support/command_session.h"
#include "support/lh.h"

#include <cmath>

namespace ksxtest {
namespace {

class ArimaGraphsTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterTimeSeriesCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        setColumn(1, kLh);
        mResetGraphRequests();
        mClearResidualGraphs();
    }
    // The records of a code in a drawn graph.
    static std::vector<GraphRecord> records(const DrawnGraph& g, INT4 code) {
        std::vector<GraphRecord> out;
        for (const GraphRecord& r : g.records)
            if (r.code == code)
                out.push_back(r);
        return out;
    }
};

TEST_F(ArimaGraphsTest, ResidualAutocorrelationLimitsStartAtTwoOverRootN) {
    run({"ARIMA 1 0 0 C1 C2;", "GACF;", "GPAC."});
    const auto& drawn = mDrawnGraphs();
    ASSERT_EQ(drawn.size(), 2u);
    // 48 residuals: 12 lags
    const std::vector<GraphRecord> acfLines = records(drawn[0], GREC_LINES);
    ASSERT_EQ(acfLines.size(), 2u);
    const std::vector<double>& upper = acfLines[0].values;
    ASSERT_EQ(upper.size(), 24u);
    EXPECT_NEAR(upper[12], 2.0 / std::sqrt(48.0), 1e-12);
    // lag 2 uses the first autocorrelation, as every later lag the ones before it
    const double r1 = drawn[0].data[0];
    EXPECT_NEAR(upper[13], 2.0 * std::sqrt((1.0 + 2.0 * r1 * r1) / 48.0), 1e-12);
    EXPECT_NEAR(acfLines[1].values[12], -upper[12], 1e-15);
    // the partial autocorrelations: two horizontal lines at +-2/sqrt(n) from lag 1 to lag 12
    const std::vector<GraphRecord> pacfLines = records(drawn[1], GREC_LINES);
    ASSERT_EQ(pacfLines.size(), 2u);
    EXPECT_EQ(pacfLines[0].values, (std::vector<double>{1, 12, 2 / std::sqrt(48.0), 2 / std::sqrt(48.0)}));
    const std::vector<GraphRecord> titles = records(drawn[1], GREC_TEXT);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "PACF of Residuals for C1");
}

TEST_F(ArimaGraphsTest, SeriesPlotCarriesTheForecastsAndTheirLimits) {
    run({"ARIMA 0 1 1 C1;", "FORECAST 3;", "GSERIES."});
    const auto& drawn = mDrawnGraphs();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].data, kLh);
    EXPECT_EQ(records(drawn[0], GREC_TEXT)[1].text, "(with forecasts and their 95% confidence limits)");
    const std::vector<GraphRecord> lines = records(drawn[0], GREC_LINES);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::vector<double>(lines[0].values.begin(), lines[0].values.begin() + 3),
              (std::vector<double>{49, 50, 51}));
    EXPECT_DOUBLE_EQ(drawn[0].state.xMaximum, 1.01 * 51);
}

TEST_F(ArimaGraphsTest, ResidualPlotsUseTemporaryColumnsThatAreErasedAfterwards) {
    run({"ARIMA 1 0 0 C1;", "GHISTOGRAM;", "GFITS."});
    const auto& graphs = mResidualGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0].request.graph, RESIDUAL_HISTOGRAM);
    EXPECT_EQ(graphs[0].residuals.size(), kLh.size());
    EXPECT_EQ(graphs[1].request.graph, RESIDUAL_VS_FITS);
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, graphs[0].request.residuals), 0);
    EXPECT_EQ(mGetRCRowCtByRef(COLUMN_VARIABLE, graphs[1].request.other), 0);
}

TEST(ArimaTimeAxis, TickSteps) {
    EXPECT_EQ(mTimeTickStep(100, 12), 12);
    EXPECT_EQ(mTimeTickStep(40, 12), 3);
    EXPECT_EQ(mTimeTickStep(10, 12), 1);
    EXPECT_EQ(mTimeTickStep(50, 7), 7);
    EXPECT_EQ(mTickIncrement(100), 10);
    EXPECT_EQ(mTickIncrement(20), 2);
    EXPECT_EQ(mTimeTickStep(20, 5), 5);
}

} // namespace
} // namespace ksxtest
