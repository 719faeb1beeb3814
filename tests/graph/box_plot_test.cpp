// The BOXPLOT command's SYMBOL element: the values drawn as symbols at their boxes, one group per
// level of its grouping column (at most one), with data labels on request; the boxes of a
// date/time grouping column labelled with its dates; and the boxes' orientation: upright side by
// side along the first axis, lying along the second with TRANSPOSE.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "services/variable_kind.h"
#include "support/graph_command_session.h"
#include "support/missing.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class BoxPlotCommandTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 40});
        setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
        setColumn(3, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    }
    void TearDown() override {
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }
    static std::string lastGraph(const std::string& below) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(mGraphWindows().size() - 1) + below);
    }
    static std::size_t count(const std::string& hay, const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
            ++n;
        return n;
    }
};

TEST_F(BoxPlotCommandTest, SymbolDrawsEachValueInTheGroupsOfItsColumn) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t groups; // "Group" segments under the symbols' points
        bool labels;
    };
    const Case cases[] = {
        {{"BOXPLOT C1*C2;", "SYMBOL."}, 0, false},
        {{"BOXPLOT C1*C2;", "SYMBOL C2;", "TYPE 1 6;", "COLOR 2 4."}, 2, false},
        {{"BOXPLOT C1;", "SYMBOL;", "ROWNUMBER."}, 0, true},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const std::string points = lastGraph("/Figure1/Object/Data/Symbol1/Points");
        // one point segment per value, each carrying its worksheet row
        EXPECT_EQ(count(points, "Group"), c.groups) << points;
        EXPECT_NE(points.find("canbrush=1"), std::string::npos) << points;
        const std::string labels = lastGraph("/Figure1/Object/Data/Labels");
        EXPECT_EQ(labels.find("\"10\"") != std::string::npos, c.labels) << labels;
    }
}

// One grouping column at most, and it must be the boxes' own column.
TEST_F(BoxPlotCommandTest, SymbolGroupsOnlyByTheBoxesColumn) {
    struct Case {
        std::vector<std::string> lines;
        const char* reason;
    } cases[] = {
        {{"BOXPLOT C1*C2;", "SYMBOL C2 C3."}, "Subcommand ignored"},
        {{"BOXPLOT C1*C2;", "SYMBOL C3."}, "Invalid grouping column."},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("Subcommand ignored"), std::string::npos) << text;
    }
}

TEST_F(BoxPlotCommandTest, BoxesOfDatesAreLabelledAsTheColumnShowsThem) {
    std::vector<double> dates;
    for (INT4 r = 0; r < 10; ++r)
        dates.push_back(mDayNumberFromDate(2021, r < 4 ? 3 : 11, 15));
    setColumn(4, dates);
    mSetVarFormatClass(COLUMN_VARIABLE, 4, CLASS_DATETIME);
    const std::string text = joined(run({"BOXPLOT C1*C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const std::string ticks = lastGraph("/Figure1/object/Frame/Tick");
    EXPECT_NE(ticks.find("\"3/15/2021 12:00:00 AM\""), std::string::npos) << ticks;
    EXPECT_NE(ticks.find("\"11/15/2021 12:00:00 AM\""), std::string::npos) << ticks;
}

// The boxes of the data segment: each closed five-point polyline's width and height (figure
// units) and its centre.
struct DrawnBox {
    double width, height, x, y;
};
std::vector<DrawnBox> drawnBoxes(const std::string& data) {
    std::vector<DrawnBox> boxes;
    std::istringstream lines(data);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("polyline 5:");
        if (at == std::string::npos)
            continue;
        double x[5], y[5], z = 0;
        const char* p = line.c_str() + at + 11;
        int read = 0;
        for (int k = 0; k < 5; ++k) {
            int used = 0;
            if (std::sscanf(p, " (%lf %lf %lf)%n", &x[k], &y[k], &z, &used) == 3)
                ++read;
            p += used;
        }
        if (read != 5)
            continue;
        const auto [x0, x1] = std::minmax_element(x, x + 5);
        const auto [y0, y1] = std::minmax_element(y, y + 5);
        boxes.push_back({*x1 - *x0, *y1 - *y0, (*x0 + *x1) / 2, (*y0 + *y1) / 2});
    }
    return boxes;
}

// Without TRANSPOSE the boxes stand side by side (group 1 left of group 2), their heights in the
// ratio of the groups' interquartile ranges; with it they lie one above the other, their widths in
// that ratio. R: quantile(c(1, 2, 3, 4), type = 6) gives 1.25 and 3.75, quantile(c(5:10, 40),
// type = 6) 6 and 10: ranges 2.5 and 4.
TEST_F(BoxPlotCommandTest, TransposeLaysTheBoxesAlongTheSecondAxis) {
    setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 40});
    setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2});
    struct Case {
        std::vector<std::string> lines;
        bool upright;
    } cases[] = {{{"BOXPLOT C1*C2"}, true}, {{"BOXPLOT C1*C2;", "TRANSPOSE."}, false}};
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const std::vector<DrawnBox> boxes = drawnBoxes(lastGraph("/Figure1/Object/Data"));
        ASSERT_EQ(boxes.size(), 2u) << c.lines.size();
        const DrawnBox &one = boxes[0], &two = boxes[1];
        if (c.upright) {
            EXPECT_NEAR(one.width, two.width, 1e-6);
            EXPECT_NEAR(one.height / two.height, 2.5 / 4, 1e-4);
            EXPECT_LT(one.x, two.x);
            EXPECT_LT(one.y, two.y); // the second group's values lie higher
        } else {
            EXPECT_NEAR(one.height, two.height, 1e-6);
            EXPECT_NEAR(one.width / two.width, 2.5 / 4, 1e-4);
            EXPECT_LT(one.y, two.y); // group 1 at the bottom
            EXPECT_LT(one.x, two.x);
        }
        // the group names label the category axis: the first axis upright, the second lying
        const std::string ticks =
            lastGraph("/Figure1/object/Frame/Tick/Set" + std::string(c.upright ? "1" : "2"));
        EXPECT_NE(ticks.find("\"1\""), std::string::npos) << ticks;
        EXPECT_NE(ticks.find("\"2\""), std::string::npos) << ticks;
    }
}

// The lines of a graph's tree that place something: the data segment's boxes, medians and
// whiskers, the outliers' marks, and the tick labels (which show the scales), as the tree prints them.
std::string placedObjects(const std::string& data, const std::string& marks, const std::string& ticks) {
    std::string out;
    for (const std::string* tree : {&data, &marks, &ticks}) {
        std::istringstream lines(*tree);
        for (std::string line; std::getline(lines, line);)
            if (line.find(": (") != std::string::npos &&
                (tree != &ticks || line.find("text:") != std::string::npos))
                out += line.substr(line.find_first_not_of(' ')) + "\n";
    }
    return out;
}

// The boxes, whiskers, outliers and scales of a box plot, as drawn by the values of each box
// read in worksheet order: one box with a missing value and outliers on both sides; a box per
// level of a grouping column, with a level of one value and a row whose level is missing; lying
// along the second axis.
TEST_F(BoxPlotCommandTest, DrawsTheBoxesOfTheValuesOfEachLevel) {
    setColumn(1, {1, 2, 3, M, 5, 6, 7, 8, 9, 40, -30, 4.5});
    setColumn(2, {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, M});
    struct Case {
        std::vector<std::string> lines;
        const char* placed;
    } cases[] = {
        {{"BOXPLOT C1"},
         R"(polyline 5: (-0.39998 -0.0808585 0) (-0.39998 0.0808585 0) (0.39998 0.0808585 0) (0.39998 -0.0808585 0) (-0.39998 -0.0808585 0)
polyline 2: (-0.39998 -2.22034e-16 0) (0.39998 -2.22034e-16 0)
polyline 2: (-2.22034e-16 -0.107811 0) (-2.22034e-16 -0.0808585 0)
polyline 2: (-2.22034e-16 0.0808585 0) (-2.22034e-16 0.107811 0)
marker: (0 -0.907697 0)
marker: (0 0.907697 0)
text: (-0.669967 -0.547142 0) "-30"
text: (-0.669967 -0.390816 0) "-20"
text: (-0.669967 -0.23449 0) "-10"
text: (-0.669967 -0.0781632 0) "0"
text: (-0.669967 0.0781632 0) "10"
text: (-0.669967 0.23449 0) "20"
text: (-0.669967 0.390816 0) "30"
text: (-0.669967 0.547142 0) "40"
)"},
        {{"BOXPLOT C1*C2"},
         R"(polyline 5: (-0.79996 -0.107811 0) (-0.79996 -0.0539057 0) (-0.533307 -0.0539057 0) (-0.533307 -0.107811 0) (-0.79996 -0.107811 0)
polyline 2: (-0.79996 -0.0808585 0) (-0.533307 -0.0808585 0)
polyline 2: (-0.666633 -0.107811 0) (-0.666633 -0.107811 0)
polyline 2: (-0.666633 -0.0539057 0) (-0.666633 -0.0539057 0)
polyline 5: (-0.133327 0.0202146 0) (-0.133327 0.316696 0) (0.133327 0.316696 0) (0.133327 0.0202146 0) (-0.133327 0.0202146 0)
polyline 2: (-0.133327 0.0673821 0) (0.133327 0.0673821 0)
polyline 2: (-2.22034e-16 -2.22034e-16 0) (-2.22034e-16 0.0202146 0)
polyline 2: (-2.22034e-16 0.316696 0) (-2.22034e-16 0.316696 0)
polyline 5: (0.533307 -0.943349 0) (0.533307 -0.943349 0) (0.79996 -0.943349 0) (0.79996 -0.943349 0) (0.533307 -0.943349 0)
polyline 2: (0.533307 -0.943349 0) (0.79996 -0.943349 0)
polyline 2: (0.666633 -0.943349 0) (0.666633 -0.943349 0)
polyline 2: (0.666633 -0.943349 0) (0.666633 -0.943349 0)
marker: (0 0.907697 0)
text: (-0.386647 -0.669967 0) "1"
text: (0 -0.669967 0) "2"
text: (0.386647 -0.669967 0) "3"
text: (-0.669967 -0.547142 0) "-30"
text: (-0.669967 -0.390816 0) "-20"
text: (-0.669967 -0.23449 0) "-10"
text: (-0.669967 -0.0781632 0) "0"
text: (-0.669967 0.0781632 0) "10"
text: (-0.669967 0.23449 0) "20"
text: (-0.669967 0.390816 0) "30"
text: (-0.669967 0.547142 0) "40"
)"},
        {{"BOXPLOT C1*C2;", "TRANSPOSE."},
         R"(polyline 5: (-0.107811 -0.79996 0) (-0.0539057 -0.79996 0) (-0.0539057 -0.533307 0) (-0.107811 -0.533307 0) (-0.107811 -0.79996 0)
polyline 2: (-0.0808585 -0.79996 0) (-0.0808585 -0.533307 0)
polyline 2: (-0.107811 -0.666633 0) (-0.107811 -0.666633 0)
polyline 2: (-0.0539057 -0.666633 0) (-0.0539057 -0.666633 0)
polyline 5: (0.0202146 -0.133327 0) (0.316696 -0.133327 0) (0.316696 0.133327 0) (0.0202146 0.133327 0) (0.0202146 -0.133327 0)
polyline 2: (0.0673821 -0.133327 0) (0.0673821 0.133327 0)
polyline 2: (-2.22034e-16 -2.22034e-16 0) (0.0202146 -2.22034e-16 0)
polyline 2: (0.316696 -2.22034e-16 0) (0.316696 -2.22034e-16 0)
polyline 5: (-0.943349 0.533307 0) (-0.943349 0.533307 0) (-0.943349 0.79996 0) (-0.943349 0.79996 0) (-0.943349 0.533307 0)
polyline 2: (-0.943349 0.533307 0) (-0.943349 0.79996 0)
polyline 2: (-0.943349 0.666633 0) (-0.943349 0.666633 0)
polyline 2: (-0.943349 0.666633 0) (-0.943349 0.666633 0)
marker: (0.91859 -2.22034e-16 0)
text: (-0.547142 -0.669967 0) "-30"
text: (-0.390816 -0.669967 0) "-20"
text: (-0.23449 -0.669967 0) "-10"
text: (-0.0781632 -0.669967 0) "0"
text: (0.0781632 -0.669967 0) "10"
text: (0.23449 -0.669967 0) "20"
text: (0.390816 -0.669967 0) "30"
text: (0.547142 -0.669967 0) "40"
text: (-0.669967 -0.386647 0) "1"
text: (-0.669967 0 0) "2"
text: (-0.669967 0.386647 0) "3"
)"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        const std::string placed =
            placedObjects(lastGraph("/Figure1/Object/Data"), lastGraph("/Figure1/Object/Marks"),
                          lastGraph("/Figure1/object/Frame/Tick"));
        EXPECT_EQ(placed, c.placed) << c.lines.back();
    }
}

} // namespace
} // namespace ksxtest
