// Graph commands typed at the session: LAYOUT's annotation subcommands drawn onto the page of a
// layout of two graphs (against a golden dump of the picture; KSX_UPDATE_GOLDEN=1 rewrites it),
// the texts of a figure scaled with its size on the page, and the XYSAME subcommand of PLOT.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"
#include "support/golden.h"
#include "worksheet/engine_words.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class LayoutAnnotationTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterLayoutCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        setColumn(1, {1, 2, 3, 4});
        setColumn(2, {10, 40, 20, 30});
    }
};

TEST_F(LayoutAnnotationTest, PageAnnotationStaysBesideTheFiguresUntilEndLayout) {
    const std::string text =
        joined(run({"LAYOUT;", "TITLE 'Two graphs';", "TEXT 0.5 0.5 'middle';", "FONT 3;", "LINE 0 0 1 1;",
                    "FOOTNOTE 'Page foot'.", "PLOT C2*C1;", "FIGURE 0 0.5 0 1.", "PLOT C1*C2;",
                    "FIGURE 0.5 1 0 1.", "ENDLAYOUT"}));
    ASSERT_EQ(mGetErrorCount(), 0) << text;
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    EXPECT_TRUE(mGraphWindows()[0].done);
    EXPECT_EQ(g_EngineWords.layoutMode, 0);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    const std::string page = gfx::dumpTree("/driver/msw/kestrix0");
    // the page's texts and line lie in the picture's own annotation, outside both figures
    const std::string annotation = gfx::dumpTree("/driver/msw/kestrix0/Annotation");
    for (const char* t : {"\"Two graphs\"", "\"middle\"", "\"Page foot\""})
        EXPECT_EQ(occurrences(annotation, t), 1u) << t << "\n" << annotation;
    EXPECT_EQ(occurrences(annotation, "polyline"), 1u) << annotation;
    EXPECT_NE(annotation.find("Courier New"), std::string::npos) << annotation; // FONT 3 of TEXT
    expectGolden("layout_annotation_two_graphs.txt", page);
}

TEST_F(LayoutAnnotationTest, LayoutSubcommandsOutsideTheAnnotationTableAreRefused) {
    const std::string text = joined(run({"LAYOUT;", "AXIS 1;", "WTITLE 'Page';", "END", "ENDLAYOUT"}));
    EXPECT_NE(text.find("Unknown KESTRIX subcommand:  AXIS or subcommand out of sequence."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("* NOTE  * Ending LAYOUT mode."), std::string::npos) << text;
    // an aborted LAYOUT starts no layout and draws nothing
    const std::string aborted = joined(run({"LAYOUT;", "TEXT 0.1 0.1 'a';", "ABORT"}));
    EXPECT_EQ(g_EngineWords.layoutMode, 0);
    EXPECT_EQ(aborted.find("Beginning LAYOUT mode"), std::string::npos) << aborted;
}

TEST_F(LayoutAnnotationTest, TextsShrinkWithTheFigure) {
    // the tick labels of a figure filling the page, and of one in a quarter of it
    run({"PLOT C2*C1"});
    run({"PLOT C2*C1;", "FIGURE 0 0.5 0 0.5."});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    const std::string whole = gfx::dumpTree("/driver/msw/kestrix0/Figure1/Object/Frame/Tick");
    const std::string quarter = gfx::dumpTree("/driver/msw/kestrix1/Figure1/Object/Frame/Tick");
    EXPECT_NE(whole.find("size=0.04118 sru"), std::string::npos) << whole;
    EXPECT_NE(quarter.find("size=0.02059 sru"), std::string::npos) << quarter;
    EXPECT_EQ(quarter.find("size=0.04118 sru"), std::string::npos) << quarter;
}

TEST_F(LayoutAnnotationTest, XYSameGivesBothAxesOneScale) {
    struct Case {
        std::vector<std::string> lines;
        bool same;
        double low, high; // the common ends when given (NaN: only the same for both)
    };
    const double any = std::nan("");
    const Case cases[] = {
        {{"PLOT C2*C1"}, false, any, any},
        {{"PLOT C2*C1;", "XYSAME."}, true, any, any},
        {{"PLOT C2*C1;", "XYSAME;", "XYMIN 0;", "XYMAX 50."}, true, 0, 50},
        // MIN and MAX give way to the common ends
        {{"PLOT C2*C1;", "XYSAME;", "MINIMUM 1 -100."}, true, any, any},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        const std::string what = c.lines.size() > 1 ? c.lines[1] : c.lines[0];
        if (c.same) {
            EXPECT_EQ(g_AxisScaleMin[0], g_AxisScaleMin[1]) << what << text;
            EXPECT_EQ(g_AxisScaleMax[0], g_AxisScaleMax[1]) << what;
            // the union of both columns' ranges
            EXPECT_LE(g_AxisScaleMin[0], 1.0) << what;
            EXPECT_GE(g_AxisScaleMax[0], 40.0) << what;
        } else {
            EXPECT_NE(g_AxisScaleMax[0], g_AxisScaleMax[1]) << what;
        }
        if (!std::isnan(c.low)) {
            EXPECT_EQ(g_AxisScaleMin[0], c.low) << what;
            EXPECT_EQ(g_AxisScaleMax[0], c.high) << what;
        }
    }
    const std::string text = joined(run({"PLOT C2*C1;", "XYSAME;", "MINIMUM 1 -100."}));
    EXPECT_NE(text.find("* ERROR * MIN/MAX not allowed with XYSAME.  MIN/MAX values are ignored."),
              std::string::npos)
        << text;
}

} // namespace
} // namespace ksxtest
