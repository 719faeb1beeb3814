// The graph subcommands of control charts drawn as graphs: the frame and annotation records that
// a chart's request gets after its own, the title, reference lines and MINIMUM that change what
// the chart draws, the attributes of CONNECT, SYMBOL and the SLIMITS line, the stamps under the
// first axis (in the request and in the picture's segment tree), the axis texts through the
// graph engine's hook, and the subcommand area going with the command.
#include "commands/command_registration.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/subcommand_args.h"
#include "host/gfx/gfx.h"
#include "stats/control_charts/chart_graph_elements.h"
#include "support/command_session.h"
#include "worksheet/access.h"

#include <algorithm>

namespace ksxtest {
namespace {

namespace gfx = host::gfx;

constexpr double kBreaks[] = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                              36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                              42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};

class ChartGraphElementsTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, std::vector<double>(std::begin(kBreaks), std::end(kBreaks)));
        std::vector<double> loom;
        for (INT4 r = 0; r < 54; ++r)
            loom.push_back(r / 6 + 1);
        setColumn(2, loom);
        mAllocateAlphaColumn(3, 54, 1);
        for (INT4 r = 1; r <= 54; ++r)
            mSetAlphaCell(3, r, r <= 27 ? "A" : "B");
        setColumn(4, {1, 2, 3});
    }
    static const std::vector<GraphRecord>& records() { return mDrawnGraphs().back().records; }
    static std::vector<const GraphRecord*> ofCode(INT4 code) {
        std::vector<const GraphRecord*> out;
        for (const GraphRecord& r : records())
            if (r.code == code)
                out.push_back(&r);
        return out;
    }
    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const GraphRecord* r : ofCode(GREC_LABEL))
            out.push_back(r->text);
        return out;
    }
    static std::vector<double> item(const GraphRecord& r, INT4 code) {
        for (const GraphItem& i : r.items)
            if (i.code == code)
                return i.values;
        return {};
    }
    static std::string tree() {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1));
    }
};

TEST_F(ChartGraphElementsTest, TitleFootnoteAndReferenceLinesJoinTheChartsOwnRecords) {
    // without subcommands: the default title, and the frame of the chart
    run({"XBAR C1 6"});
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    ASSERT_EQ(ofCode(GREC_TEXT).size(), 1u);
    EXPECT_EQ(ofCode(GREC_TEXT)[0]->text, "X-bar Chart for C1");
    const double plainTop = mDrawnGraphs().back().state.yMaximum;
    EXPECT_LT(plainTop, 50);

    // a TITLE replaces the default title; the footnote and reference lines follow the chart's
    // records; a reference line on the second axis widens the scale, one on the first does not
    run({"XBAR C1 6;", "REFERENCE 2 50."});
    const GraphState widened = mDrawnGraphs().back().state;
    const auto out = run({"XBAR C1 6;", "TITLE 'Breaks per loom';", "FOOTNOTE 'warpbreaks';",
                          "REFERENCE 2 50;", "REFERENCE 1 4."});
    ASSERT_EQ(mDrawnGraphs().size(), 3u) << joined(out);
    ASSERT_EQ(ofCode(GREC_TEXT).size(), 1u);
    EXPECT_EQ(ofCode(GREC_TEXT)[0]->text, "Breaks per loom");
    EXPECT_EQ(mDrawnGraphs().back().requestText, "Breaks per loom");
    ASSERT_EQ(ofCode(GREC_FOOTNOTE).size(), 1u);
    EXPECT_EQ(ofCode(GREC_FOOTNOTE)[0]->text, "warpbreaks");
    ASSERT_EQ(ofCode(GREC_REFERENCE).size(), 2u);
    EXPECT_GT(widened.yMaximum, 50);
    EXPECT_EQ(mDrawnGraphs().back().state.yMaximum, widened.yMaximum);
    EXPECT_EQ(mDrawnGraphs().back().state.yMinimum, widened.yMinimum);
    // the records read come after the chart's own (its last line label)
    const auto& rs = records();
    const auto footnote =
        std::find_if(rs.begin(), rs.end(), [](const GraphRecord& r) { return r.code == GREC_FOOTNOTE; });
    const auto mean =
        std::find_if(rs.begin(), rs.end(), [](const GraphRecord& r) { return r.text.starts_with("Mean="); });
    EXPECT_LT(mean - rs.begin(), footnote - rs.begin());

    // MINIMUM of the second axis replaces the chart's own lower end
    run({"XBAR C1 6;", "MINIMUM 2 0."});
    EXPECT_EQ(mDrawnGraphs().back().state.yMinimum, 0);
}

TEST_F(ChartGraphElementsTest, ConnectSymbolAndTheLimitLineGiveTheirAttributes) {
    const auto out = run({"ICHART C1;", "CONNECT;", "TYPE 2;", "COLOR 4;", "SYMBOL;", "TYPE 1;", "COLOR 3;",
                          "SLIMITS 1 2 3;", "UPPER 45;", "COLOR 5;", "TITLE 'after the levels'."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u) << joined(out);
    // the elements are not drawn on the data by the plot drawer: no element records in the chain
    for (INT4 code : {GREC_SYMBOL_ELEMENT, GREC_CONNECT_ELEMENT, GREC_CONNECT, GREC_STAMP})
        EXPECT_TRUE(ofCode(code).empty()) << code;
    // the TITLE after the last level was read by the chart's list
    ASSERT_EQ(ofCode(GREC_TEXT).size(), 1u);
    EXPECT_EQ(ofCode(GREC_TEXT)[0]->text, "after the levels");
    const auto lines = ofCode(GREC_LINES);
    ASSERT_FALSE(lines.empty());
    // the plotted statistic first: CONNECT's type and colour
    EXPECT_EQ(item(*lines[0], 103), std::vector<double>{2});
    EXPECT_EQ(item(*lines[0], 104), std::vector<double>{4});
    // the passing points in SYMBOL's type and colour
    const auto symbols = ofCode(GREC_SYMBOLS);
    ASSERT_FALSE(symbols.empty());
    EXPECT_EQ(item(*symbols[0], 100), std::vector<double>{1});
    EXPECT_EQ(item(*symbols[0], 101), std::vector<double>{3});
    // the centre line keeps colour 3, the six sigma lines take the SLIMITS line's colour 5
    INT4 colour5 = 0, colour3 = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<double> c = item(*lines[k], 104);
        colour5 += c == std::vector<double>{5} ? 1 : 0;
        colour3 += c == std::vector<double>{3} ? 1 : 0;
    }
    EXPECT_EQ(colour5, 6);
    EXPECT_EQ(colour3, 1);
    // UPPER 45 cuts the upper 2- and 3-sigma lines: their labels read "UB"
    const auto l = labels();
    EXPECT_EQ(std::count(l.begin(), l.end(), "UB=45.000"), 2);
    EXPECT_NE(std::find(l.begin(), l.end(), "1SL=38.920"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "-3SL=-4.1682"), l.end());
}

TEST_F(ChartGraphElementsTest, StampsStandUnderTheTicksOfWholeSubgroups) {
    const auto out = run({"XBAR C1 6;", "STAMP C3;", "STAMP C2;", "LABEL 'Loom no.'."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u) << joined(out);
    // the ticks of the first axis are the chart's own: 1 to 9
    const auto ticks = ofCode(GREC_TICKS);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0]->values, (std::vector<double>{1, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // two rows: the names left of the data region, then the first row of each subgroup
    const auto l = labels();
    const auto at = [&](const std::string& name) { return std::find(l.begin(), l.end(), name) - l.begin(); };
    ASSERT_LT(at("C3"), static_cast<long>(l.size()));
    ASSERT_LT(at("Loom no."), static_cast<long>(l.size()));
    EXPECT_EQ(std::vector<std::string>(l.begin() + at("C3") + 1, l.begin() + at("C3") + 10),
              (std::vector<std::string>{"A", "A", "A", "A", "A", "B", "B", "B", "B"}));
    EXPECT_EQ(std::vector<std::string>(l.begin() + at("Loom no.") + 1, l.end()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // the second row lies under the first, and both under the data
    const auto row = [&](long k) { return ofCode(GREC_LABEL)[static_cast<std::size_t>(k)]->values[1]; };
    EXPECT_LT(row(at("Loom no.")), row(at("C3")));
    EXPECT_LT(row(at("C3")), mDrawnGraphs().back().state.yMinimum);
    // the data region is raised by two rows
    const auto regions = ofCode(GREC_DATA_REGION);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NEAR(regions[0]->values[2], 0.23, 1e-12);
    // the first axis has no label text: the stamps stand there
    std::string text;
    INT4 length = -1;
    mGetChartAxisText(1, text, length);
    EXPECT_EQ(length, 0);
    mGetChartAxisText(2, text, length);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), "Sample Mean");
    // the picture holds the names and the values
    const std::string t = tree();
    EXPECT_NE(t.find("Loom no."), std::string::npos) << t.substr(0, 3000);
    EXPECT_EQ(joined(out).find("Stamps omitted"), std::string::npos);
}

TEST_F(ChartGraphElementsTest, StampsOfTicksOnTheUpperSideStandAboveTheChartUnderTheTitles) {
    const auto out = run({"XBAR C1 6;", "TICK 1;", "SIDE 2;", "STAMP C3;", "STAMP C2;", "LABEL 'Loom no.'."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u) << joined(out);
    const auto l = labels();
    const auto at = [&](const std::string& name) { return std::find(l.begin(), l.end(), name) - l.begin(); };
    ASSERT_LT(at("C3"), static_cast<long>(l.size()));
    ASSERT_LT(at("Loom no."), static_cast<long>(l.size()));
    // the rows stand above the data, the second above the first
    const auto row = [&](long k) { return ofCode(GREC_LABEL)[static_cast<std::size_t>(k)]->values[1]; };
    EXPECT_GT(row(at("C3")), mDrawnGraphs().back().state.yMaximum);
    EXPECT_GT(row(at("Loom no.")), row(at("C3")));
    // the data region keeps its bottom and gives up two rows at its top, below the title's room
    const auto regions = ofCode(GREC_DATA_REGION);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NEAR(regions[0]->values[2], 0.15, 1e-12);
    EXPECT_LT(regions[0]->values[3], 0.85 - 2 * 0.04);
}

TEST_F(ChartGraphElementsTest, TicksOffWholeSubgroupsAreOmittedWithANoteAndWrongLengthsRefused) {
    // a tick at 0 lies outside the chart (silently), 2.5 and 7.5 on no subgroup
    auto out = run({"XBAR C1 6;", "TICK 1 0 2.5 5 7.5 10;", "STAMP C2."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u) << joined(out);
    const auto l = labels();
    EXPECT_NE(std::find(l.begin(), l.end(), "5"), l.end());
    EXPECT_EQ(std::find(l.begin(), l.end(), "3"), l.end());
    EXPECT_NE(joined(out).find("* NOTE  * Stamps omitted for ticks that do not correspond to subgroups. "),
              std::string::npos);
    // the chart's own TICK record of the first axis gives way to the subcommand's
    EXPECT_EQ(ofCode(GREC_TICKS).size(), 2u);
    // a stamp column of another length than the data is refused
    out = run({"XBAR C1 6;", "STAMP C4."});
    EXPECT_NE(joined(out).find("Column lengths not equal."), std::string::npos);
    EXPECT_EQ(mDrawnGraphs().size(), 1u);
}

TEST_F(ChartGraphElementsTest, AxisSubcommandsTakeTheChartsTextsThroughTheHook) {
    run({"ICHART C1;", "AXIS 1;", "AXIS 2;", "LABEL 'Breaks'."});
    ASSERT_EQ(mDrawnGraphs().size(), 1u);
    // the chart adds no axis records of its own: the two are the subcommands'
    const auto axes = ofCode(GREC_AXIS);
    ASSERT_EQ(axes.size(), 2u);
    std::string text;
    INT4 length = 0;
    mGetControlChartAxisLabel(1, text, length);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), "Observation Number");
    // in the picture: the first axis's default text, the second axis's own
    const std::string t = tree();
    EXPECT_NE(t.find("Observation Number"), std::string::npos);
    EXPECT_NE(t.find("Breaks"), std::string::npos);
    EXPECT_EQ(t.find("Individual Value"), std::string::npos);
}

TEST_F(ChartGraphElementsTest, TheSubcommandAreaGoesWithTheCommandAndWithAFailedReading) {
    run({"XBAR C1 6;", "TITLE 'one';", "STAMP C2."});
    EXPECT_FALSE(mChartGraphElementsActive());
    EXPECT_TRUE(mChartGraphRecords().empty());
    EXPECT_EQ(g_NoVariableDirections, 0);
    // an aborted reading: nothing is drawn, nothing kept
    const std::size_t before = mDrawnGraphs().size();
    run({"XBAR C1 6;", "TITLE 'two';", "ABORT"});
    EXPECT_EQ(mDrawnGraphs().size(), before);
    EXPECT_FALSE(mChartGraphElementsActive());
    EXPECT_EQ(g_NoVariableDirections, 0);
    // a plain graph afterwards is not in the control chart context
    const auto out = run({"PLOT C1*C2;", "FRAME."});
    EXPECT_EQ(joined(out).find("ERROR"), std::string::npos) << joined(out);
}

} // namespace
} // namespace ksxtest
