// Graphs whose texts read true: the labels of a time series plot's stamp axis begin with the first
// stamp and its caption is the stamp column's name. Each picture is written among the build's test
// pictures to be looked at and is checked for texts that cover one another.
#include "graph/requests/graph_request.h"
#include "support/mtcars.h"
#include "support/readable_graphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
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

// The edges of a text's box in the picture (pixels, y downwards).
struct Edges {
    double left, right, top, bottom;
};
Edges edgesOf(const gfx::TextBox& t) {
    return {*std::min_element(t.x, t.x + 4), *std::max_element(t.x, t.x + 4), *std::min_element(t.y, t.y + 4),
            *std::max_element(t.y, t.y + 4)};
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
        const Edges e = edgesOf(t);
        if (t.text.find("Weight") != std::string::npos)
            nameTop = e.top;
        else if (t.text.find_first_not_of("0123456789. ") == std::string::npos && e.bottom > labelsBottom &&
                 e.bottom - e.top < 30 && e.right - e.left < 40) {
            labelsBottom = e.bottom;
            labelHeight = e.bottom - e.top;
        }
    }
    ASSERT_GT(nameTop, 0);
    ASSERT_GT(labelHeight, 0);
    EXPECT_GE(nameTop - labelsBottom, 0.5 * labelHeight) << nameTop << " " << labelsBottom;
}

// The second axis's name stands as clear of its tick labels as the first axis's name does of
// its own (half a label's height at least; R leaves a line): on a plot, a histogram, a boxplot
// and the residual plots of REGRESS, whose labels are narrow or negative.
TEST_F(GraphsReadTrueTest, SecondAxisNameStandsClearOfTheTickLabels) {
    setColumn(1, kMpg);
    setColumn(2, kCyl);
    setColumn(3, kDisp);
    setColumn(4, kHp);
    run({"NAME C1 'mpg' C2 'cyl' C3 'disp' C4 'hp'"});
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* axisName;
    } cases[] = {
        {"plot_y_name_gap", {"PLOT C4*C3."}, "hp"},
        {"histogram_y_name_gap", {"HISTOGRAM C1."}, "Frequency"},
        {"boxplot_y_name_gap", {"BOXPLOT C1*C2."}, "mpg"},
        {"normal_y_name_gap", {"REGRESS C1 1 C3;", "GNORMAL."}, "Normal Score"},
        {"fits_y_name_gap", {"REGRESS C1 1 C3;", "GFITS."}, "Residual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::size_t> w = drawn(c.name, c.lines);
        ASSERT_EQ(w.size(), 1u);
        double nameRight = -1, labelsLeft = 1e9, labelHeight = 0;
        for (const gfx::TextBox& t : textsLeftToRight(w[0])) {
            const Edges e = edgesOf(t);
            if (t.text == c.axisName && e.bottom - e.top > e.right - e.left)
                nameRight = e.right;
            else if (nameRight >= 0 && t.text.find_first_not_of("-0123456789. ") == std::string::npos &&
                     e.left < labelsLeft && e.left < nameRight + 60 && e.bottom - e.top < 30) {
                labelsLeft = e.left;
                labelHeight = e.bottom - e.top;
            }
        }
        ASSERT_GE(nameRight, 0);
        ASSERT_GT(labelHeight, 0);
        EXPECT_GE(labelsLeft - nameRight, 0.5 * labelHeight) << nameRight << " " << labelsLeft;
    }
}

// The texts of a layout of four figures stay readable: on the page they stand at least 0.6 of
// the size of the same graph's texts drawn alone (R's two by two shrinks them by 0.83; they
// stood at a quarter, too small to read), clear of each other and inside their figures.
TEST_F(GraphsReadTrueTest, FourFigureLayoutKeepsItsTextsReadable) {
    setColumn(1, kMpg);
    setColumn(2, kCyl);
    setColumn(3, kDisp);
    setColumn(4, kHp);
    run({"NAME C1 'mpg' C2 'cyl' C3 'disp' C4 'hp'"});
    const auto nameHeight = [](std::size_t window, const std::string& name) {
        double most = 0;
        for (const gfx::TextBox& t : textsLeftToRight(window))
            if (t.text == name)
                most = std::max(most, edgesOf(t).bottom - edgesOf(t).top);
        return most;
    };
    const std::vector<std::size_t> alone = drawn("layout_four_alone", {"PLOT C4*C3."});
    ASSERT_EQ(alone.size(), 1u);
    const std::vector<std::size_t> w =
        drawn("layout_four", {"LAYOUT.", "PLOT C4*C3;", "TITLE \"hp by disp\";", "FIGURE 0 0.5 0.5 1.",
                              "HISTOGRAM C1;", "TITLE \"mpg\";", "FIGURE 0.5 1 0.5 1.", "BOXPLOT C1*C2;",
                              "TITLE \"mpg by cyl\";", "FIGURE 0 0.5 0 0.5.", "PLOT C1*C3;",
                              "TITLE \"mpg by disp\";", "FIGURE 0.5 1 0 0.5.", "ENDLAYOUT"});
    ASSERT_EQ(w.size(), 1u);
    const double whole = nameHeight(alone[0], "disp"), quarter = nameHeight(w[0], "disp");
    ASSERT_GT(whole, 0);
    EXPECT_GE(quarter, 0.6 * whole) << quarter << " " << whole;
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

// How far the polylines of the segments named `name` (and those below them) reach in a segment
// tree's dump: left, right, bottom, top in window units (-1 to 1 across the picture).
std::array<double, 4> polylineReach(const std::string& tree, const std::string& name) {
    std::array<double, 4> r{1e9, -1e9, 1e9, -1e9};
    std::istringstream lines(tree);
    std::string line;
    std::size_t inside = std::string::npos; // the indentation of the named segment we are in
    while (std::getline(lines, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        if (inside != std::string::npos && indent <= inside)
            inside = std::string::npos;
        if (inside == std::string::npos && line.substr(indent) == name) {
            inside = indent;
            continue;
        }
        if (inside == std::string::npos || line.find("polyline") == std::string::npos)
            continue;
        for (std::size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
            double x = 0, y = 0;
            if (std::sscanf(line.c_str() + at, "(%lf %lf", &x, &y) != 2)
                continue;
            r[0] = std::min(r[0], x), r[1] = std::max(r[1], x);
            r[2] = std::min(r[2], y), r[3] = std::max(r[3], y);
        }
    }
    return r;
}

// The box of a surface or 3-D scatter plot fills its figure and stands in its middle, as R's
// persp() draws it (its box takes more than half the width and two thirds of the height of the
// page): it was drawn in a square of the page below the title, small, low and to the right of its
// axes' names. Every label stays inside the picture and clear of the others (the fixture's checks).
TEST_F(GraphsReadTrueTest, ThreeDimensionalBoxFillsItsFigure) {
    std::vector<double> x, y, z;
    for (int j = 1; j <= 21; ++j)
        for (int i = 1; i <= 29; ++i) {
            x.push_back(i);
            y.push_back(j);
            z.push_back(
                std::round(100 + 90 * std::exp(-((i - 15.0) * (i - 15.0) + (j - 10.0) * (j - 10.0)) / 40)));
        }
    setColumn(1, x);
    setColumn(2, y);
    setColumn(3, z);
    run({"NAME C1 'x' C2 'y' C3 'z'"});
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"surface_fills_figure", {"SURFACE C3*C2*C1;", "SURFACE."}},
        {"wireframe_fills_figure", {"SURFACE C3*C2*C1."}},
        {"pltx_fills_figure", {"PLTX C3*C2*C1."}},
        {"surface_title_fills_figure", {"SURFACE C3*C2*C1;", "TITLE 'A hill'."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::size_t> w = drawn(c.name, c.lines);
        ASSERT_EQ(w.size(), 1u);
        const std::array<double, 4> box = polylineReach(tree(w[0]), "Box");
        EXPECT_GT((box[1] - box[0]) / 2, 0.6) << box[0] << " " << box[1];
        EXPECT_GT((box[3] - box[2]) / 2, 0.6) << box[2] << " " << box[3];
        EXPECT_LT(std::fabs(box[0] + box[1]) / 2, 0.1) << box[0] << " " << box[1];
        // right of the box stand the heights (100 to 190) alone: the floor axis's end label that
        // fell on the lowest of them ("0") is left out instead of it, where it read as a height
        const gfx::PixelSize size = gfx::driverWindowSize(mGraphWindows()[w[0]].path);
        for (const gfx::TextBox& t : textsLeftToRight(w[0]))
            if (*std::min_element(t.x, t.x + 4) > (box[1] + 1) / 2 * size.width &&
                t.text.find_first_not_of("0123456789. ") == std::string::npos) {
                EXPECT_GE(std::stod(t.text), 100) << t.text;
            }
    }
}

// The tick labels and the name of each axis of a 3-D graph, read from its segment tree: the
// texts of each set of ticks and of each axis (in window units, -1 to 1), a set of ticks
// belonging to the axis whose line its marks start on.
struct AxisTexts {
    std::string name;
    std::array<double, 2> nameAt{};
    std::vector<std::pair<std::string, std::array<double, 2>>> labels;
};
std::vector<AxisTexts> axisTextsOf(const std::string& tree) {
    struct Set {
        bool axis = false;
        std::vector<std::array<double, 2>> line;   // the first polyline's two ends
        std::vector<std::array<double, 2>> starts; // where each polyline starts
        std::vector<std::pair<std::string, std::array<double, 2>>> texts;
    };
    std::vector<Set> sets;
    std::istringstream lines(tree);
    std::string line, section;
    while (std::getline(lines, line)) {
        const std::string trimmed = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
        if (trimmed == "Tick" || trimmed == "Axis" || trimmed == "Box" || trimmed == "Data") {
            section = trimmed;
        } else if (trimmed.rfind("Set", 0) == 0 && (section == "Tick" || section == "Axis")) {
            sets.push_back({section == "Axis", {}, {}, {}});
        } else if (!sets.empty() && (section == "Tick" || section == "Axis")) {
            double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
            char text[200] = {0};
            if (std::sscanf(trimmed.c_str(), "polyline 2: (%lf %lf %lf) (%lf %lf %lf)", &x0, &y0, &z0, &x1,
                            &y1, &z1) == 6) {
                if (sets.back().line.empty())
                    sets.back().line = {{{x0, y0}, {x1, y1}}};
                sets.back().starts.push_back({x0, y0});
            } else if (std::sscanf(trimmed.c_str(), "text: (%lf %lf %lf) \"%199[^\"]\"", &x0, &y0, &z0,
                                   text) == 4)
                sets.back().texts.push_back({text, {x0, y0}});
        }
    }
    const auto onLine = [](const std::array<double, 2>& p, const std::vector<std::array<double, 2>>& l) {
        const double dx = l[1][0] - l[0][0], dy = l[1][1] - l[0][1], length = std::hypot(dx, dy);
        if (length < 1e-9)
            return false;
        const double along = ((p[0] - l[0][0]) * dx + (p[1] - l[0][1]) * dy) / (length * length);
        return along > -1e-6 && along < 1 + 1e-6 &&
               std::fabs((p[0] - l[0][0]) * dy - (p[1] - l[0][1]) * dx) / length < 1e-4;
    };
    std::vector<AxisTexts> out;
    for (const Set& a : sets) {
        if (!a.axis || a.texts.empty() || a.line.size() != 2)
            continue;
        AxisTexts t{a.texts[0].first, a.texts[0].second, {}};
        for (const Set& k : sets)
            if (!k.axis && !k.starts.empty() &&
                std::all_of(k.starts.begin(), k.starts.end(),
                            [&](const auto& p) { return onLine(p, a.line); }))
                t.labels.insert(t.labels.end(), k.texts.begin(), k.texts.end());
        out.push_back(t);
    }
    return out;
}

// The picture's box of the text drawn at window point `at` (the box of that text nearest it).
Edges renderedBox(const std::vector<gfx::TextBox>& texts, const std::string& text,
                  const std::array<double, 2>& at, const gfx::PixelSize& size) {
    const double px = (at[0] + 1) / 2 * size.width, py = (1 - at[1]) / 2 * size.height;
    Edges best{0, 0, 0, 0};
    double nearest = 1e300;
    for (const gfx::TextBox& t : texts) {
        if (t.text.find(text) == std::string::npos)
            continue;
        const Edges e = edgesOf(t);
        const double d = std::hypot((e.left + e.right) / 2 - px, (e.top + e.bottom) / 2 - py);
        if (d < nearest)
            nearest = d, best = e;
    }
    return best;
}

// How far apart two boxes stand (pixels; 0 when they touch or overlap).
double apart(const Edges& a, const Edges& b) {
    const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}

// Iris-like measurements under 12-character names: each axis's name stands just beyond its own
// tick labels, by the middle of its axis; the labels of two axes keep apart where the axes meet;
// and the box still takes more than half the figure's width. The names stood far below, left and
// right of the box, which was shrunk to a third of the width to make room for them.
TEST_F(GraphsReadTrueTest, ThreeDimensionalAxisNamesStandByTheirAxes) {
    std::vector<double> length, width, petal;
    for (int i = 0; i < 150; ++i) {
        const double u = std::fmod(i * 0.618034, 1.0), v = std::fmod(i * 0.414214, 1.0);
        const double w = std::fmod(i * 0.732051, 1.0);
        length.push_back(std::round(10 * (4.3 + 3.6 * u)) / 10);
        width.push_back(std::round(10 * (2.0 + 2.4 * v)) / 10);
        petal.push_back(std::round(10 * (1.0 + 5.9 * w)) / 10);
    }
    setColumn(1, length);
    setColumn(2, width);
    setColumn(3, petal);
    run({"NAME C1 'Sepal.Length' C2 'Sepal.Widths' C3 'Petal.Length'"});
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"pltx_long_names", {"PLTX C1*C2*C3."}},
        {"surface_long_names", {"SURFACE C1*C2*C3;", "SURFACE."}},
        {"surface_long_names_above", {"SURFACE C1*C2*C3;", "VPOSITION -3 -4 4."}},
        {"surface_long_names_high", {"SURFACE C1*C2*C3;", "VPOSITION -1 -1 8."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::size_t> w = drawn(c.name, c.lines);
        ASSERT_EQ(w.size(), 1u);
        const std::array<double, 4> box = polylineReach(tree(w[0]), "Box");
        EXPECT_GE((box[1] - box[0]) / 2, 0.5) << box[0] << " " << box[1];
        const gfx::PixelSize size = gfx::driverWindowSize(mGraphWindows()[w[0]].path);
        const std::vector<gfx::TextBox> texts = textsLeftToRight(w[0]);
        const std::vector<AxisTexts> axes = axisTextsOf(tree(w[0]));
        ASSERT_EQ(axes.size(), 3u);
        std::vector<std::pair<std::size_t, Edges>> labels;
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const AxisTexts& axis = axes[a];
            ASSERT_FALSE(axis.labels.empty()) << axis.name;
            const Edges name = renderedBox(texts, axis.name, axis.nameAt, size);
            double nearest = 1e300;
            for (const auto& [text, at] : axis.labels) {
                const Edges label = renderedBox(texts, text, at, size);
                nearest = std::min(nearest, apart(name, label));
                labels.push_back({a, label});
            }
            // within a line's height of its nearest label
            EXPECT_LE(nearest, name.bottom - name.top) << axis.name;
        }
        // labels of different axes stand at least half a label's height apart
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                if (labels[i].first != labels[j].first) {
                    EXPECT_GE(apart(labels[i].second, labels[j].second),
                              (labels[i].second.bottom - labels[i].second.top) / 2)
                        << labels[i].second.left << "," << labels[i].second.top << " and "
                        << labels[j].second.left << "," << labels[j].second.top;
                }
    }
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
