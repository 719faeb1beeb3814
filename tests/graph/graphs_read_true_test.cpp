// Graphs whose texts read true: the labels of a time series plot's stamp axis begin with the first
// stamp and its caption is the stamp column's name. Each picture is written to "pictures/" of the
// test's working folder to be looked at and is checked for texts that cover one another.
#include "graph/requests/graph_request.h"
#include "support/readable_graphs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

namespace gfx = host::gfx;

// The texts of graph window `window`, left to right (by the left end of each text's box).
std::vector<gfx::TextBox> textsLeftToRight(std::size_t window) {
    const std::string& path = mGraphWindows()[window].path;
    const gfx::PixelSize size = gfx::driverWindowSize(path);
    std::vector<gfx::TextBox> texts = gfx::renderedTextBoxes(path, size.width, size.height);
    std::erase_if(texts,
                  [](const gfx::TextBox& b) { return b.text.find_first_not_of(' ') == std::string::npos; });
    std::stable_sort(texts.begin(), texts.end(), [](const gfx::TextBox& a, const gfx::TextBox& b) {
        return *std::min_element(a.x, a.x + 4) < *std::min_element(b.x, b.x + 4);
    });
    return texts;
}

// The texts of the window's lowest row of texts (the time axis's labels and caption), left to
// right, trimmed.
std::vector<std::string> bottomRow(std::size_t window) {
    const std::vector<gfx::TextBox> texts = textsLeftToRight(window);
    const auto middle = [](const gfx::TextBox& b) {
        return (*std::min_element(b.y, b.y + 4) + *std::max_element(b.y, b.y + 4)) / 2;
    };
    double lowest = 0;
    for (const gfx::TextBox& b : texts)
        lowest = std::max(lowest, middle(b));
    std::vector<std::string> row;
    for (const gfx::TextBox& b : texts)
        if (middle(b) > lowest - 4) {
            std::string t = b.text;
            t.erase(t.find_last_not_of(' ') + 1);
            row.push_back(t.substr(t.find_first_not_of(' ')));
        }
    return row;
}

std::string joinedRow(const std::vector<std::string>& row) {
    std::string out;
    for (const std::string& t : row)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

class GraphsReadTrueTest : public ReadableGraphsTest {};

// Stamps 2001 to 2010 (and R's Nile years, 1871 to 1970) label the ticks from the first stamp on,
// in order, under the stamp column's name; no tick stands before the first row.
TEST_F(GraphsReadTrueTest, StampAxisBeginsWithTheFirstStampUnderItsColumnsName) {
    std::vector<double> years, values;
    for (int y = 2001; y <= 2010; ++y) {
        years.push_back(y);
        values.push_back((y * 7) % 11);
    }
    setColumn(1, years);
    setColumn(2, values);
    run({"NAME C1 'Year' C2 'Sales'"});
    const std::vector<std::size_t> w = drawn("ts_stamp_years", {"TSPLOT C2;", "STAMP C1."});
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(joinedRow(bottomRow(w[0])), "Year 2001 2003 2005 2007 2009");

    std::vector<double> nile, flow;
    for (int y = 1871; y <= 1970; ++y) {
        nile.push_back(y);
        flow.push_back(1000 - (y % 13) * 30);
    }
    setColumn(3, nile);
    setColumn(4, flow);
    run({"NAME C3 'Years' C4 'Flow'"});
    const std::vector<std::size_t> n = drawn("ts_stamp_nile", {"TSPLOT C4;", "STAMP C3."});
    ASSERT_EQ(n.size(), 1u);
    const std::vector<std::string> row = bottomRow(n[0]);
    ASSERT_GE(row.size(), 4u) << joinedRow(row);
    EXPECT_EQ(row[0], "Years");
    EXPECT_EQ(row[1], "1871") << joinedRow(row);
    EXPECT_TRUE(std::is_sorted(row.begin() + 1, row.end())) << joinedRow(row);
}

// A date stamp's first label is the first row's date, not a day before it.
TEST_F(GraphsReadTrueTest, DateStampBeginsWithTheFirstRowsDate) {
    std::vector<double> values;
    for (int i = 1; i <= 20; ++i)
        values.push_back((i * 5) % 7);
    setColumn(1, values);
    run({"DSET C12;", "DSTART '5/1/1973';", "DEND '5/20/1973';", "DAY 1."});
    run({"NAME C12 'Day'"});
    const std::vector<std::size_t> w = drawn("ts_stamp_first_date", {"TSPLOT C1;", "STAMP C12."});
    ASSERT_EQ(w.size(), 1u);
    const std::vector<std::string> row = bottomRow(w[0]);
    ASSERT_GE(row.size(), 3u) << joinedRow(row);
    EXPECT_EQ(row[0], "Day") << joinedRow(row);
    EXPECT_EQ(row[1], "5/1/1973") << joinedRow(row);
}

// The first axis's name stands a clear gap under its tick labels (not right against them, where
// it reads as one more row of labels): at least half a label's height.
TEST_F(GraphsReadTrueTest, FirstAxisNameStandsClearOfTheTickLabels) {
    setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    setColumn(2, {2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1, 18.3, 19.7});
    run({"NAME C1 'Weight' C2 'Height'"});
    const std::vector<std::size_t> w = drawn("plot_axis_name_gap", {"PLOT C2*C1."});
    ASSERT_EQ(w.size(), 1u);
    double nameTop = 0, labelsBottom = 0, labelHeight = 0;
    for (const gfx::TextBox& t : textsLeftToRight(w[0])) {
        const double top = *std::min_element(t.y, t.y + 4), bottom = *std::max_element(t.y, t.y + 4);
        if (t.text.find("Weight") != std::string::npos)
            nameTop = top;
        else if (t.text.find_first_not_of("0123456789. ") == std::string::npos && bottom > labelsBottom &&
                 bottom - top < 30 &&
                 *std::max_element(t.x, t.x + 4) - *std::min_element(t.x, t.x + 4) < 40) {
            labelsBottom = bottom;
            labelHeight = bottom - top;
        }
    }
    ASSERT_GT(nameTop, 0);
    ASSERT_GT(labelHeight, 0);
    EXPECT_GE(nameTop - labelsBottom, 0.5 * labelHeight) << nameTop << " " << labelsBottom;
}

// A one-sample test's "Ho" and the mean's label stand apart when the test value lies at the mean:
// "Ho" goes under its mark (the fixture fails on texts that cover each other).
TEST_F(GraphsReadTrueTest, TestValueLabelKeepsClearOfTheMeansLabel) {
    setColumn(1, {5.1, 4.9, 5.3, 5.0, 5.2, 4.8, 5.1, 5.05});
    for (const char* graph : {"GDOTPLOT.", "GBOXPLOT."}) {
        const std::vector<std::size_t> w =
            drawn("ttest_ho_" + std::string(graph).substr(1, 3), {"TTEST 5.05 C1;", graph});
        ASSERT_EQ(w.size(), 1u);
        bool ho = false;
        for (const gfx::TextBox& t : textsLeftToRight(w[0]))
            ho = ho || t.text == "Ho";
        EXPECT_TRUE(ho) << graph;
    }
}

// The test marks of neighbouring failed points of a P chart do not run together into one number:
// two marks closer than two digits' widths stand at different heights.
TEST_F(GraphsReadTrueTest, TestMarksOfNeighbouringPointsStandApart) {
    setColumn(
        1, {5, 6, 4, 5, 7, 5, 6, 5, 4, 6, 5, 5, 20, 22, 21, 23, 19, 5, 6, 5, 4, 6, 5, 5, 6, 4, 5, 6, 5, 5});
    const std::vector<std::size_t> w = drawn("pchart_marks", {"PCHART C1 100;", "TEST 1:4."});
    ASSERT_EQ(w.size(), 1u);
    std::vector<gfx::TextBox> marks;
    for (const gfx::TextBox& t : textsLeftToRight(w[0]))
        if (t.text == "1" || t.text == "2")
            marks.push_back(t);
    ASSERT_GE(marks.size(), 10u);
    const auto low = [](const double* v) { return *std::min_element(v, v + 4); };
    const auto high = [](const double* v) { return *std::max_element(v, v + 4); };
    for (std::size_t i = 0; i < marks.size(); ++i)
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
            const gfx::TextBox &a = marks[i], &b = marks[j];
            const double width = high(a.x) - low(a.x);
            if (std::fabs((low(b.x) + high(b.x)) / 2 - (low(a.x) + high(a.x)) / 2) >= 2 * width)
                continue;
            EXPECT_TRUE(high(a.y) <= low(b.y) || high(b.y) <= low(a.y))
                << a.text << " at " << low(a.x) << "," << low(a.y) << " beside " << b.text << " at "
                << low(b.x) << "," << low(b.y);
        }
}

// The first graph of a session (the graph state as the program starts with it, no limit set)
// scales a one-sample dotplot over its data, not over 0 to 0.
TEST_F(GraphsReadTrueTest, FirstOneSampleGraphOfASessionShowsItsData) {
    g_GraphState = GraphState{};
    setColumn(1, {5.1, 4.9, 5.3, 5.0, 5.2, 4.8, 5.1, 5.05});
    const std::vector<std::size_t> w = drawn("ttest_first", {"TTEST 5.0 C1;", "GDOTPLOT."});
    ASSERT_EQ(w.size(), 1u);
    bool data = false, empty = false;
    for (const gfx::TextBox& t : textsLeftToRight(w[0])) {
        data = data || t.text == "5.0" || t.text == "5.1";
        empty = empty || t.text == "-0.5";
    }
    EXPECT_TRUE(data);
    EXPECT_FALSE(empty);
}

// A dendrogram of 50 observations labels every leaf, and no tick strikes a leaf's number
// (the fixture's checks fail on a frame line through a text and on texts that cover others).
TEST_F(GraphsReadTrueTest, DendrogramOfFiftyObservationsLabelsEveryLeaf) {
    std::vector<double> a, b;
    for (int i = 1; i <= 50; ++i) {
        a.push_back(std::round(100 * std::sin(i * 1.7)) / 10);
        b.push_back(std::round(100 * std::cos(i * 0.9)) / 10);
    }
    setColumn(1, a);
    setColumn(2, b);
    const std::vector<std::size_t> w =
        drawn("dendrogram_fifty", {"CLUOBS C1 C2;", "NUMBER 3;", "DENDROGRAM."});
    ASSERT_EQ(w.size(), 1u);
    std::vector<int> leaves;
    double lastRight = -1e9;
    for (const gfx::TextBox& t : textsLeftToRight(w[0])) {
        const std::string text = t.text.substr(t.text.find_first_not_of(' '));
        if (text.find_first_not_of("0123456789 ") != std::string::npos)
            continue;
        leaves.push_back(std::stoi(text));
        // the numbers stand apart, not run together into one long number
        const double left = *std::min_element(t.x, t.x + 4), right = *std::max_element(t.x, t.x + 4);
        if (*std::max_element(t.y, t.y + 4) > 300) { // under the frame (the height labels are left of it)
            EXPECT_GT(left, lastRight + 0.5) << text;
            lastRight = right;
        }
    }
    std::sort(leaves.begin(), leaves.end());
    std::vector<int> all(50);
    for (int i = 0; i < 50; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(leaves, all);
}

} // namespace
} // namespace ksxtest
