// The data display of TSPLOT: SYMBOL, CONNECT, PROJECT and AREA draw the series' points at their
// time index (up the page when transposed), each only when given; a missing value breaks the lines
// and areas; without any of them the plot shows its symbols joined by one line.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "support/graph_command_session.h"
#include "support/missing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

using Point = std::pair<double, double>;
using Shape = std::vector<Point>;

// The series and its groups: row 4 is missing.
const std::vector<double> kSeries = {3, 5, 4, M, 6, 8};
const std::vector<double> kGroups = {1, 1, 1, 2, 2, 2};

// The points of a dump's lines that begin with `word` ("marker", "polyline", "polygon").
std::vector<Shape> shapes(const std::string& dump, const std::string& word) {
    std::vector<Shape> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, word.size(), word) != 0 ||
            line.size() < at + word.size() + 2)
            continue;
        const char next = line[at + word.size()], after = line[at + word.size() + 1];
        if (next != ':' && !(next == ' ' && std::isdigit(static_cast<unsigned char>(after))))
            continue;
        Shape s;
        for (std::size_t open = line.find('(', at); open != std::string::npos;
             open = line.find('(', open + 1)) {
            std::istringstream xy(line.substr(open + 1));
            double x = 0, y = 0;
            xy >> x >> y;
            s.emplace_back(x, y);
        }
        out.push_back(std::move(s));
    }
    return out;
}

bool near(double a, double b) {
    return std::fabs(a - b) < 1e-5;
}
bool near(const Point& a, const Point& b) {
    return near(a.first, b.first) && near(a.second, b.second);
}

class TsPlotElementsTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        setColumn(1, kSeries);
        setColumn(2, kGroups);
    }
    // TSPLOT C1 with the subcommand lines; the data segment of its graph.
    std::string tsplot(std::vector<std::string> subcommands) {
        std::vector<std::string> lines = {"TSPLOT C1" + std::string(subcommands.empty() ? "" : ";")};
        if (!subcommands.empty())
            subcommands.back() += ".";
        lines.insert(lines.end(), subcommands.begin(), subcommands.end());
        const std::string text = joined(run(lines));
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) +
                             "/Figure1/Object/Data");
    }
};

// The markers of SYMBOL are the reference: the time index along one axis and the value along the
// other, each mapped linearly; every other display is checked against them.
TEST_F(TsPlotElementsTest, EachDisplayDrawsThePointsOfTheSeries) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int> markerRows;             // rows shown by a marker
        std::vector<std::vector<int>> connected; // the rows each line joins, in order
        std::vector<int> projected;              // rows with a projection line to the base
        std::vector<std::vector<int>> areas;     // the rows along the top of each area
    };
    const Case cases[] = {
        {"no display: symbols and one line, broken at the missing value",
         {},
         {1, 2, 3, 5, 6},
         {{1, 2, 3}, {5, 6}},
         {},
         {}},
        {"symbols only", {"SYMBOL"}, {1, 2, 3, 5, 6}, {}, {}, {}},
        {"a line only, broken at the missing value", {"CONNECT"}, {}, {{1, 2, 3}, {5, 6}}, {}, {}},
        {"a line per group: the missing value starts group 2",
         {"CONNECT C2"},
         {},
         {{1, 2, 3}, {5, 6}},
         {},
         {}},
        {"projection lines only", {"PROJECT"}, {}, {}, {1, 2, 3, 5, 6}, {}},
        {"areas down to the base, one per run", {"AREA"}, {}, {}, {}, {{1, 2, 3}, {5, 6}}},
        {"every display at once",
         {"SYMBOL C2", "CONNECT", "PROJECT", "AREA"},
         {1, 2, 3, 5, 6},
         {{1, 2, 3}, {5, 6}},
         {1, 2, 3, 5, 6},
         {{1, 2, 3}, {5, 6}}},
    };
    for (const bool transposed : {false, true}) {
        const std::vector<std::string> turn =
            transposed ? std::vector<std::string>{"TRANSPOSE"} : std::vector<std::string>{};
        std::vector<std::string> reference = turn;
        reference.push_back("SYMBOL");
        const std::vector<Shape> marks = shapes(tsplot(reference), "marker");
        ASSERT_EQ(marks.size(), 5u);
        std::vector<Point> at(7); // the marker of each present row
        const int present[] = {1, 2, 3, 5, 6};
        for (std::size_t k = 0; k < 5; ++k)
            at[static_cast<std::size_t>(present[k])] = marks[k][0];
        // the time along axis 1 (axis 2 transposed), equally spaced; the value along the other
        const auto timeOf = [&](const Point& p) { return transposed ? p.second : p.first; };
        const auto valueOf = [&](const Point& p) { return transposed ? p.first : p.second; };
        const double step = timeOf(at[2]) - timeOf(at[1]);
        const double slope = (valueOf(at[2]) - valueOf(at[1])) / (kSeries[1] - kSeries[0]);
        ASSERT_GT(step, 0);
        ASSERT_GT(slope, 0);
        for (const int r : present) {
            const std::size_t i = static_cast<std::size_t>(r);
            EXPECT_TRUE(near(timeOf(at[i]), timeOf(at[1]) + (r - 1) * step)) << r;
            EXPECT_TRUE(near(valueOf(at[i]), valueOf(at[1]) + (kSeries[i - 1] - kSeries[0]) * slope)) << r;
        }
        for (const Case& c : cases) {
            std::vector<std::string> lines = turn;
            lines.insert(lines.end(), c.lines.begin(), c.lines.end());
            const std::string dump = tsplot(lines);
            const std::string name = std::string(c.name) + (transposed ? " (transposed)" : "");
            // markers: the rows' points
            const std::vector<Shape> m = shapes(dump, "marker");
            ASSERT_EQ(m.size(), c.markerRows.size()) << name << "\n" << dump;
            for (std::size_t k = 0; k < m.size(); ++k)
                EXPECT_TRUE(near(m[k][0], at[static_cast<std::size_t>(c.markerRows[k])])) << name << k;
            // polylines: the lines join the rows' points; a projection runs from the base (one
            // value below every point) to its point
            std::vector<Shape> joins, drops;
            for (const Shape& s : shapes(dump, "polyline"))
                (s.size() == 2 && !c.projected.empty() && near(timeOf(s[0]), timeOf(s[1])) ? drops : joins)
                    .push_back(s);
            ASSERT_EQ(joins.size(), c.connected.size()) << name << "\n" << dump;
            for (std::size_t k = 0; k < joins.size(); ++k) {
                ASSERT_EQ(joins[k].size(), c.connected[k].size()) << name;
                for (std::size_t j = 0; j < joins[k].size(); ++j)
                    EXPECT_TRUE(near(joins[k][j], at[static_cast<std::size_t>(c.connected[k][j])])) << name;
            }
            ASSERT_EQ(drops.size(), c.projected.size()) << name << "\n" << dump;
            for (std::size_t k = 0; k < drops.size(); ++k) {
                const Point& point = at[static_cast<std::size_t>(c.projected[k])];
                EXPECT_TRUE(near(drops[k][1], point)) << name << k;
                EXPECT_TRUE(near(valueOf(drops[k][0]), valueOf(drops[0][0]))) << name << k;
                EXPECT_LT(valueOf(drops[k][0]), valueOf(at[1])) << name << k;
            }
            // areas: base, the rows' points, base, closed
            const std::vector<Shape> a = shapes(dump, "polygon");
            ASSERT_EQ(a.size(), c.areas.size()) << name << "\n" << dump;
            for (std::size_t k = 0; k < a.size(); ++k) {
                const std::vector<int>& rows = c.areas[k];
                ASSERT_EQ(a[k].size(), rows.size() + 3) << name;
                for (std::size_t j = 0; j < rows.size(); ++j)
                    EXPECT_TRUE(near(a[k][j + 1], at[static_cast<std::size_t>(rows[j])])) << name;
                EXPECT_TRUE(near(timeOf(a[k].front()), timeOf(at[static_cast<std::size_t>(rows.front())])));
                EXPECT_TRUE(
                    near(timeOf(a[k][rows.size() + 1]), timeOf(at[static_cast<std::size_t>(rows.back())])));
                EXPECT_LT(valueOf(a[k].front()), valueOf(at[1])) << name;
                EXPECT_TRUE(near(a[k].front(), a[k].back())) << name;
            }
        }
    }
}

// ORDER is refused: a time series line keeps the time order.
TEST_F(TsPlotElementsTest, OrderIsRefused) {
    EXPECT_NE(joined(run({"TSPLOT C1;", "CONNECT;", "ORDER 1."})).find("ORDER is not allowed for TSPLOT."),
              std::string::npos);
}

} // namespace
} // namespace ksxtest
