// Histogram requests as record sequences: titles and request texts, shared intervals of BY
// groups, the rows of the row subset, the interval elements and the normal curve's scale.
#include "basic_session.h"
#include "support/missing.h"

#include "graph/requests/graph_request.h"
#include "stats/basic/histogram_requests.h"
#include "worksheet/engine_names.h"

namespace ksxtest {
namespace {

class HistogramTest : public BasicSessionTest {
protected:
    static std::vector<std::string> texts(const DrawnGraph& g) {
        std::vector<std::string> out;
        for (const GraphRecord& r : g.records)
            if (r.code == GREC_TEXT)
                out.push_back(r.text);
        return out;
    }
    static std::vector<INT4> codes(const DrawnGraph& g) {
        std::vector<INT4> out;
        for (const GraphRecord& r : g.records)
            out.push_back(r.code);
        return out;
    }
    static const GraphRecord* find(const DrawnGraph& g, INT4 code, std::size_t nth = 0) {
        for (const GraphRecord& r : g.records)
            if (r.code == code && nth-- == 0)
                return &r;
        return nullptr;
    }
    void request(INT4 by, INT4 curve, INT4 kind, double confidence = 0, double ho = 0, double sigma = 0,
                 INT4 alternative = 0) {
        mResetGraphRequests();
        const INT4 columns[] = {1};
        mRequestHistograms(1, columns, by, curve, kind, confidence, ho, sigma, alternative, g_CellStore);
    }
};

TEST_F(HistogramTest, PlainAndNormalCurveTitles) {
    setColumn(1, {1, 2, 2, 3, 3, 3, 4, 4, 5});
    request(0, 0, HISTOGRAM_PLAIN);
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    const DrawnGraph& plain = mDrawnGraphs()[0];
    EXPECT_EQ(plain.requestText, "Histogram of C1");
    EXPECT_EQ(texts(plain), std::vector<std::string>{"Histogram of C1"});
    EXPECT_EQ(codes(plain), (std::vector<INT4>{GREC_HEADER, GREC_PAGE_REGION, GREC_DATA_REGION, GREC_TEXT,
                                               GREC_AXIS, GREC_AXIS, GREC_TICKS, GREC_TICKS, GREC_FRAME}));
    EXPECT_EQ(find(plain, GREC_AXIS, 1)->items[0].text, "Frequency");
    request(0, 1, HISTOGRAM_PLAIN);
    const DrawnGraph& curve = mDrawnGraphs()[0];
    EXPECT_EQ(curve.requestText, "Histogram (with Normal Curve) of C1");
    EXPECT_EQ(texts(curve)[0], "Histogram of C1, with Normal Curve");
    const GraphRecord* line = find(curve, GREC_LINES);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->values.size(), 200u);
}

// The title and the value axis name the column whole; the BY column's name is cut to 8
// characters where it follows (the second title line, the request's text).
TEST_F(HistogramTest, TitlesNameTheColumnWhole) {
    setColumn(1, {4.3, 5.1, 5.8, 4.9, 6.1, 5.5});
    setColumn(2, {1, 1, 1, 2, 2, 2});
    mSetVarNameText(COLUMN_VARIABLE, 1, "Sepal.Length", 12);
    mSetVarNameText(COLUMN_VARIABLE, 2, "Species.Code", 12);
    for (const INT4 curve : {0, 1}) {
        request(2, curve, HISTOGRAM_PLAIN);
        ASSERT_EQ(mDrawnGraphs().size(), 2u);
        const DrawnGraph& first = mDrawnGraphs()[0];
        EXPECT_EQ(texts(first)[0],
                  curve ? "Histogram of Sepal.Length, with Normal Curve" : "Histogram of Sepal.Length");
        EXPECT_EQ(texts(first)[1], "(Species. = 1)");
        EXPECT_EQ(find(first, GREC_AXIS, 0)->items[0].text, "Sepal.Length");
        EXPECT_EQ(first.requestText,
                  std::string(curve ? "Histogram (with Normal Curve) of " : "Histogram of ") +
                      "Sepal.Length by Species.");
    }
}

TEST_F(HistogramTest, ByGroupsShareIntervalsAndHonourTheRowSubset) {
    setColumn(1, {1, 7, 2, 8, 3, 9, 100});
    setColumn(2, {1, 2, 1, 2, 1, 2, 1});
    excludeRows(7, {7});
    request(2, 0, HISTOGRAM_PLAIN);
    ASSERT_EQ(mDrawnGraphs().size(), 2u);
    const DrawnGraph& first = mDrawnGraphs()[0];
    const DrawnGraph& second = mDrawnGraphs()[1];
    EXPECT_EQ(first.requestText, "Histogram of C1 by C2");
    EXPECT_EQ(texts(first)[1], "(C2 = 1)");
    EXPECT_EQ(texts(second)[1], "(C2 = 2)");
    EXPECT_EQ(first.data, (std::vector<double>{1, 2, 3})); // row 7 (100) is outside the subset
    EXPECT_EQ(second.data, (std::vector<double>{7, 8, 9}));
    ASSERT_NE(find(first, GREC_INTERVALS), nullptr);
    EXPECT_EQ(find(first, GREC_INTERVALS)->values, find(second, GREC_INTERVALS)->values);
    EXPECT_LT(find(first, GREC_INTERVALS)->values.back(), 20.0); // the excluded 100 sets no interval
}

TEST_F(HistogramTest, IntervalKinds) {
    setColumn(1, {4.1, 5.2, 4.8, 5.9, 5.0, 4.4, 5.5, 4.9});
    request(0, 0, HISTOGRAM_T_INTERVAL, 95, 0, 0, 0);
    const DrawnGraph& t = mDrawnGraphs()[0];
    EXPECT_EQ(t.requestText, "t Histogram of C1");
    EXPECT_EQ(texts(t)[1], "(with 95% t-confidence interval for the mean)");
    EXPECT_EQ(find(t, GREC_DATA_REGION)->values[2], 0.17);
    EXPECT_NE(find(t, GREC_LABEL), nullptr);
    request(0, 0, HISTOGRAM_Z_TEST, 97.5, 5, 2, -1);
    const DrawnGraph& z = mDrawnGraphs()[0];
    EXPECT_EQ(z.requestText, "Z Histogram of C1");
    EXPECT_EQ(texts(z)[1], "(with Ho and 97.5% Z-confidence bound for the mean, and sigma = 2.0000)");
    std::vector<std::string> labels;
    for (const GraphRecord& r : z.records)
        if (r.code == GREC_LABEL)
            labels.push_back(r.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"]", "X", "_", "Ho"}));
    // the bar starts at the left end of the axis for a less-than bound
    const GraphRecord* bar = find(z, GREC_LINES);
    EXPECT_LE(bar->values[0], z.state.xMinimum == NA ? 4.1 : z.state.xMinimum);
}

TEST_F(HistogramTest, NotesAndRefusals) {
    setColumn(1, {NA, NA});
    request(0, 0, HISTOGRAM_PLAIN);
    EXPECT_TRUE(mDrawnGraphs().empty());
    setColumn(1, {5});
    const auto out = run({"DESC C1;", "GNHI."});
    EXPECT_TRUE(contains(out, "Not enough data for normal curve")) << joined(out);
}

} // namespace
} // namespace ksxtest
