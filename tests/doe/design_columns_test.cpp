// Where a design keeps its columns (a custom design where its record names them), and the plot
// commands of a custom design written over those columns.
#include "doe/core/design_columns.h"
#include "doe/core/design_command_text.h"
#include "doe/core/fitted_models.h"
#include "doe/core/model_refit_text.h"
#include "doe/core/plot_command_text.h"
#include "support/two_factor_design.h"

#include <gtest/gtest.h>

namespace {

// A custom design whose factors stand in C7 and C2 (in that order), its run order in C9, its
// standard order in C8, its blocks in C10 and its centre points in C11.
CmDesignBlock customOf(INT4 type) {
    CmDesignBlock d = designOf(type);
    d.custom = true;
    d.customFactorColumns = {7, 2};
    d.customStdOrderColumn = 8;
    d.customRunOrderColumn = 9;
    d.customBlocksColumn = 10;
    d.customPointTypeColumn = type == DESIGN_FF_FULL ? 11 : 0;
    return d;
}

PlotTextContext plotContext() {
    PlotTextContext c;
    c.columnInUse = [](INT4) { return false; };
    c.findFreeTempColumn = [] { return 4000; };
    c.freeColumnsAfter = [](INT4) { return 20; };
    c.columnMin = [](INT4 column) { return column == 7 ? 10.5 : 1.0; };
    c.columnMax = [](INT4 column) { return column == 7 ? 20.0 : 2.0; };
    return c;
}

std::string joined(const PlotTexts& t) {
    std::string all;
    for (const std::string& text : t.texts)
        all += text + "|";
    return all;
}

} // namespace

TEST(DesignColumnsTest, FixedPlacesAndCustomColumns) {
    struct Case {
        CmDesignBlock design;
        INT4 stdOrder, runOrder, pointType, blocks, factor1, factor2;
    };
    const Case cases[] = {
        {designOf(DESIGN_FF_FULL), 1, 2, 3, 4, 5, 6},
        {designOf(DESIGN_PLACKETT_BURMAN), 1, 2, 3, 4, 5, 6},
        {designOf(DESIGN_CENTRAL_COMPOSITE), 1, 2, 0, 3, 4, 5},
        {designOf(DESIGN_GENERAL_FULL), 1, 2, 0, 3, 4, 5},
        {designOf(DESIGN_SIMPLEX_CENTROID), 1, 2, 3, 4, 5, 6},
        {customOf(DESIGN_FF_FULL), 8, 9, 11, 10, 7, 2},
        {customOf(DESIGN_BOX_BEHNKEN), 8, 9, 0, 10, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.type * 10 + (c.design.custom ? 1 : 0));
        EXPECT_EQ(mHasCustomColumns(c.design), c.design.custom);
        EXPECT_EQ(mStdOrderColumn(c.design), c.stdOrder);
        EXPECT_EQ(mRunOrderColumn(c.design), c.runOrder);
        EXPECT_EQ(mPointTypeColumn(c.design), c.pointType);
        EXPECT_EQ(mBlocksColumn(c.design), c.blocks);
        EXPECT_EQ(mFactorColumn(c.design, 0), c.factor1);
        EXPECT_EQ(mFactorColumn(c.design, 1), c.factor2);
    }
}

TEST(DesignColumnsTest, FactorialPlotsOfACustomDesignUseItsColumns) {
    const CmDesignBlock d = customOf(DESIGN_FF_FULL);
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {1};
    a.terms = {true, true, true};
    a.blocksInModel = true;
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B", "AB"});
    FactorialPlotSettings s;
    s.kind = 1;
    s.responses = "C1";
    s.responseColumns = {1};
    s.selectedCount = 2;
    s.chosen = true;
    s.factorFlags = {1, 1};
    s.fittedMeans = true;
    const PlotTexts t = mBuildFactorialPlotText(d, analysis, "%FFInt ", s, plotContext());
    EXPECT_EQ(joined(t), "FFactorial C1 = C7*C2 C7 C2;\n  Means ( C7 C2 )2;\n  Blocks C10;\n  InUnit 1;\n"
                         "  Levels 10.5 20.0 1 2;\n  CTPT C11;\n  SMeans C4000;\n  Brief 0.\n|"
                         "%FFInt C7 C2;\n  Resp C1;\n  LSMeans C4000;\n  InUnit 1;\n  Levels 10.5 20.0 1 2;\n"
                         "  CTPT C11.\nErase C4000.\n|");
    // A custom two-level design that names no centre-point column has no CTPT subcommand.
    CmDesignBlock none = d;
    none.customPointTypeColumn = 0;
    s.fittedMeans = false;
    EXPECT_EQ(joined(mBuildFactorialPlotText(none, analysis, "%FFMain ", s, plotContext())),
              "%FFMain C7 C2;\n  Resp C1;\n  InUnit 1;\n  Levels 10.5 20.0 1 2.\n|");
    EXPECT_EQ(mBuildFFactorialFitText(none, analysis.factorial, 1, 4000, AnalysisTextContext{}),
              "FFactorial C1 = C7*C2 C7 C2;\n  Blocks C10;\n  InUnit 1;\n  Levels 10.5 20.0 1 2;\n"
              "  Factorial C4000;\n  Brief 0.\n");
}

TEST(DesignColumnsTest, ContourAndOverlaidPlotsOfACustomSurfaceDesignUseItsColumns) {
    CmDesignBlock d = customOf(DESIGN_BOX_BEHNKEN);
    d.termCodes = {1, 2, 11, 22, 12};
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {1, 3};
    a.terms = {true, true, true, true, true};
    mStoreAnalysisModels(analysis.surface, d, a, {});
    SurfacePlotSettings s;
    s.kind = 0;
    s.response = 1;
    s.chosen = true;
    s.holds = {15, 1.5};
    s.xFactor = 2;
    s.yFactor = 1;
    const PlotTexts contour = mBuildSurfacePlotText(d, analysis, "RSContour", s, plotContext());
    EXPECT_EQ(joined(contour),
              "RSRegress C1 = C7 C2 C7*C7 C2*C2 C7*C2;\n  Quadratic C4000;\n  InUnit 1 1;\n"
              "  Levels 10.5 20 1 2 ; \nBrief 0.\n|"
              "RSContour C1 C4000;\n    InUnit 1 1;\n    FLevels 10.5 20.0 1 2;\n  Hold 15 1.5;\n"
              "  Connect;\n  Type 1 2 3 4 5 6 7;\n  Color 1 2 9 4 6 11 8 5 12 3;\n"
              "  Single C2 C7.\n|");
    s.kind = 2;
    s.responses = {1, 3};
    s.lowerBounds = {70, 10};
    s.upperBounds = {80, 12};
    s.xFactor = 1;
    s.yFactor = 2;
    const std::string overlaid = joined(mBuildOverlaidContourText(d, analysis, s, plotContext()));
    EXPECT_NE(
        overlaid.find("  Single C7 C2;\n  YMinimum 1;\n  YMaximum 2;\n  XMinimum 10.5;\n  XMaximum 20;\n"),
        std::string::npos)
        << overlaid;
}
