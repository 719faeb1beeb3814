// The command text of the factorial, contour, surface and overlaid contour plots of a design.
#include "doe/core/command_text_values.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_state.h"
#include "doe/core/design_temp_column.h"
#include "doe/core/fitted_models.h"
#include "doe/core/plot_command_text.h"
#include "support/two_factor_design.h"

#include <gtest/gtest.h>

namespace {

PlotTextContext contextWith(std::vector<INT4> used) {
    PlotTextContext c;
    c.columnInUse = [used](INT4 column) { return std::find(used.begin(), used.end(), column) != used.end(); };
    c.findFreeTempColumn = [] { return 4000; };
    c.freeColumnsAfter = [](INT4) { return 20; };
    c.columnMin = [](INT4 column) { return column == 4 ? 10.5 : 1.0; };
    c.columnMax = [](INT4 column) { return column == 4 ? 20.0 : 2.0; };
    return c;
}

std::string joinedPlotTexts(const PlotTexts& t) {
    std::string all;
    for (const std::string& text : t.texts)
        all += text + "|";
    return all;
}

TEST(PlotCommandTextTest, MainEffectsWithFittedMeansOfTwoResponses) {
    const CmDesignBlock d = designOf(DESIGN_FF_FULL);
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9, 10};
    a.terms = {true, true, false};
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B", "AB"});
    FactorialPlotSettings s;
    s.kind = 0;
    s.responses = "C9 C10";
    s.responseColumns = {9, 10};
    s.selectedCount = 2;
    s.chosen = true;
    s.factorFlags = {1, 1};
    s.fittedMeans = true;
    s.title = "Effects";
    const PlotTexts t = mBuildFactorialPlotText(d, analysis, "%FFMain ", s, contextWith({}));
    EXPECT_EQ(joinedPlotTexts(t),
              "FFactorial C9 = C5*C6 C5 C6;\n  Means C5 C6;\n  InUnit 1;\n  Levels 10.5 20.0 1 "
              "2;\n  CTPT C3;\n  SMeans C4000;\n  Brief 0.\n|"
              "FFactorial C10 = C5*C6 C5 C6;\n  Means C5 C6;\n  InUnit 1;\n  Levels 10.5 20.0 1 "
              "2;\n  CTPT C3;\n  SMeans C3999;\n  Brief 0.\n|"
              "%FFMain C5 C6;\n  Resp C9 C10;\n  LSMeans C4000 C3999;\n  InUnit 1;\n  Levels 10.5 "
              "20.0 1 2;\n  CTPT C3;\n"
              "  Title \"Effects\".\nErase C4000 C3999.\n|");
}

TEST(PlotCommandTextTest, InteractionCubeAndNoFreeColumn) {
    const CmDesignBlock d = designOf(DESIGN_FF_FULL);
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true, true};
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B", "AB"});
    FactorialPlotSettings s;
    s.responses = "C9";
    s.responseColumns = {9};
    s.selectedCount = 2;
    s.chosen = true;
    s.factorFlags = {1, 1};
    s.fittedMeans = true;
    s.hasYMin = true;
    s.yMin = 2.5;
    s.fullRange = true;
    s.kind = 1;
    const std::string interaction =
        mBuildFactorialPlotText(d, analysis, "%FFInt ", s, contextWith({})).texts[0];
    EXPECT_NE(interaction.find("  Means ( C5 C6 )2;\n"), std::string::npos) << interaction;
    s.kind = 2;
    const PlotTexts cube = mBuildFactorialPlotText(d, analysis, "%FFCube ", s, contextWith({4000}));
    EXPECT_NE(cube.texts[0].find("  Means C5*C6;\n"), std::string::npos) << cube.texts[0];
    EXPECT_NE(cube.texts[0].find("  SMeans C3999;\n"), std::string::npos) << cube.texts[0];
    EXPECT_NE(cube.texts[1].find("  YMin 2.5;\n  Full.\nErase C3999.\n"), std::string::npos) << cube.texts[1];
    // Every column in use: nothing is built and the failure is told.
    PlotTextContext full = contextWith({});
    full.columnInUse = [](INT4) { return true; };
    const PlotTexts none = mBuildFactorialPlotText(d, analysis, "%FFCube ", s, full);
    EXPECT_TRUE(none.failed);
    EXPECT_TRUE(none.texts.empty());
    // Without fitted means, only the plot; a plot not chosen is not built.
    s.fittedMeans = false;
    const FactorialPlotSettings* plots[3] = {nullptr, nullptr, &s};
    EXPECT_EQ(joinedPlotTexts(mBuildFactorialPlotCommands(d, analysis, plots, full)),
              "%FFCube C5 C6;\n  Resp C9;\n  InUnit 1;\n  Levels 10.5 20.0 1 2;\n  CTPT C3;\n  YMin 2.5;\n  "
              "Full.\n|");
    s.chosen = false;
    EXPECT_TRUE(mBuildFactorialPlotCommands(d, analysis, plots, full).texts.empty());
}

TEST(PlotCommandTextTest, GeneralFactorialMainEffects) {
    CmDesignBlock d = designOf(DESIGN_GENERAL_FULL);
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true};
    a.blocksInModel = true;
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B"});
    FactorialPlotSettings s;
    s.responses = "C9";
    s.responseColumns = {9};
    s.selectedCount = 1;
    s.chosen = true;
    s.factorFlags = {0, 1};
    s.fittedMeans = true;
    s.kind = 1;
    const PlotTexts t = mBuildFactorialPlotText(d, analysis, "%GFInt ", s, contextWith({}));
    EXPECT_EQ(joinedPlotTexts(t), "GLM C9 = C3 C4 C5;\n  Interact C5;\n  SMeans C4000;\n  Brief 0.\n|"
                                  "%GFInt C5;\n  Resp C9;\n  LSMeans C4000.\nErase C4000.\n|");
}

TEST(PlotCommandTextTest, ContourAndSurfaceOfAResponseSurfaceDesign) {
    CmDesignBlock d = designOf(DESIGN_CENTRAL_COMPOSITE);
    d.termCodes = {1, 2, 11, 22, 12};
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true, true, true, true};
    mStoreAnalysisModels(analysis.surface, d, a, {});
    SurfacePlotSettings s;
    s.kind = 0;
    s.response = 9;
    s.chosen = true;
    s.holds = {15, 1.5};
    s.levelsOption = 1;
    s.levelsText = "5";
    s.title = "Yield";
    const PlotTexts contour = mBuildSurfacePlotText(d, analysis, "RSContour", s, contextWith({}));
    EXPECT_EQ(joinedPlotTexts(contour),
              "RSRegress C9 = C4 C5 C4*C4 C5*C5 C4*C5;\n  Quadratic C4000;\n  InUnit 1 1;\n"
              "  Levels 10.5 20 1 2 ; \nBrief 0.\n|"
              "RSContour C9 C4000;\n    InUnit 1 1;\n    FLevels 10.5 20.0 1 2;\n  Hold 15 1.5;\n"
              "  NLevels 5;\n  Connect;\n  Type 1 2 3 4 5 6 7;\n  Color 1 2 9 4 6 11 8 5 12 3;\n"
              "  Single C4 C5;\n  Title \"Yield\".\n|");
    s.kind = 1;
    s.coded = true;
    s.hasXMin = true;
    s.xMin = -1;
    s.edgeColor = 2;
    s.surfaceColor = 7;
    s.allPairs = true;
    mClearPlotTempFlags();
    const PlotTexts surface = mBuildContourSurfaceCommands(d, analysis, nullptr, &s, contextWith({}));
    EXPECT_TRUE(mPlotTempFlag(1));
    EXPECT_EQ(mDesignTempColumn(), 4000);
    EXPECT_FALSE(mPlotTempFlag(0));
    EXPECT_EQ(joinedPlotTexts(surface),
              "RSRegress C9 = C4 C5 C4*C4 C5*C5 C4*C5;\n  Quadratic C4000;\n  InUnit 1 0;\n"
              "  Levels 10.5 20 1 2 ; \nBrief 0.\n|"
              "RSSurface C9 C4000;\n    InUnit 1 0;\n    FLevels 10.5 20.0 1 2;\n"
              "  Hold -0.05263157894737 0;\n  NLevels 5;\n  Surface;\n  EColor 2;\n  Color 7;\n"
              "  Minimum 1 -1;\n  AllPairs;\n  Title \"Yield\".\n|");
    PlotTextContext noTemp = contextWith({});
    noTemp.findFreeTempColumn = [] { return 0; };
    EXPECT_TRUE(mBuildSurfacePlotText(d, analysis, "RSContour", s, noTemp).failed);
}

TEST(PlotCommandTextTest, FactorialContourWithATextFactorAndACovariate) {
    CmDesignBlock d = designOf(DESIGN_FF_FULL);
    d.factors[1].text = true;
    d.factors[1].lowText = "Low";
    d.factors[1].highText = "High";
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true, true};
    a.covariates = "C12";
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B", "AB"});
    SurfacePlotSettings s;
    s.response = 9;
    s.chosen = true;
    s.holds = {15, 1};
    s.covariateHolds = {3.5};
    s.oneLineType = true;
    s.oneColor = true;
    PlotTextContext context = contextWith({});
    context.numberOfName = [](const std::string&) { return 0; };
    const PlotTexts t = mBuildSurfacePlotText(d, analysis, "RSContour", s, context);
    ASSERT_EQ(t.texts.size(), 2u);
    EXPECT_EQ(t.texts[0].rfind("FFactorial C9 = ", 0), 0u) << t.texts[0];
    // The text factor is held at its high level's word; the covariate at its hold value.
    EXPECT_EQ(t.texts[1],
              "RSContour C9 C4000;\n  Factorial;\n    InUnit 1 1;\n    FLevels 10.5 20.0 \"Low\" \"High\";\n"
              "  Hold 15 \"High\" 3.5;\n  Connect;\n  Type 1;\n  Color 1;\n  Single C5 C6.\n");
    s.coded = true;
    const PlotTexts coded = mBuildSurfacePlotText(d, analysis, "RSContour", s, context);
    EXPECT_NE(coded.texts[1].find("  Hold -0.05263157894737 1 3.5;\n"), std::string::npos) << coded.texts[1];
}

TEST(PlotCommandTextTest, OverlaidContourOfTwoResponses) {
    CmDesignBlock d = designOf(DESIGN_CENTRAL_COMPOSITE);
    d.termCodes = {1, 2, 11, 22, 12};
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9, 10};
    a.terms = {true, true, true, true, true};
    mStoreAnalysisModels(analysis.surface, d, a, {});
    SurfacePlotSettings s;
    s.responses = {9, 10};
    s.lowerBounds = {1, 2};
    s.upperBounds = {3, 4.5};
    s.holds = {15, 1.5};
    s.coded = true;
    const PlotTexts t = mBuildOverlaidContourText(d, analysis, s, contextWith({}));
    // Axis bounds not given come from the axis columns, in coded units.
    EXPECT_EQ(t.texts.size(), 3u);
    EXPECT_EQ(t.texts[2],
              "%OverCont;\n  Response C9 C10;\n  Quadratic C20 - C21;\n  Lv1 1 3;\n  Lv2 2 4.5;\n"
              "  InUnit 1 0;\n  FLevels 10.5 20 1 2 ; \n  Hold -0.05263157894737 0;\n  Single C4 C5;\n"
              "  YMinimum -1;\n  YMaximum 1;\n  XMinimum -1;\n  XMaximum 1;\n  CleanUp.\n");
    EXPECT_NE(t.texts[1].find("  Quadratic C21;\n"), std::string::npos);
    PlotTextContext noColumns = contextWith({});
    noColumns.freeColumnsAfter = [](INT4) { return 0; };
    EXPECT_TRUE(mBuildOverlaidContourText(d, analysis, s, noColumns).failed);
}

// The factorial plots of a mixture design are over its process variables, from data means: the
// chosen ones' columns, the Mixture subcommand, their units and their low and high levels (text
// levels quoted, a long list continued on a new line).
TEST(PlotCommandTextTest, FactorialPlotsOverTheProcessVariablesOfAMixtureDesign) {
    CmDesignBlock d = designOf(DESIGN_SIMPLEX_CENTROID);
    d.factors.push_back(d.factors.front());
    d.factorCount = 3;
    const INT4 first = mDesignFirstFactorColumn(d) + 3;
    for (int j = 0; j < 7; ++j) {
        CmDesignFactor f;
        f.name = "P" + std::to_string(j + 1);
        if (j == 1) {
            f.text = true;
            f.lowText = "lo";
            f.highText = "hi";
        } else {
            f.low = 1000.125 + j;
            f.high = 2000.5 + j;
        }
        d.processVariables.push_back(f);
    }
    CmDOEAnalysis analysis;
    FactorialPlotSettings s;
    s.kind = 0;
    s.chosen = true;
    s.selectedCount = 2;
    s.factorFlags = {0, 1, 1};
    s.responses = "C20";
    s.title = "By process";
    const std::string head = "%FFMain " + mColumnText(first + 1) + " " + mColumnText(first + 2) + ";\n";
    PlotTexts t = mBuildFactorialPlotText(d, analysis, "%FFMain ", s, contextWith({}));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0],
              head + "  Mixture;\n  Resp C20;\n  InUnit 1;\n  Levels \"lo\" \"hi\" 1002.125 2002.500;\n"
                     "  Title \"By process\".\n");
    // Fitted means do not apply; coded process variables; every one chosen breaks the levels.
    s.fittedMeans = true;
    s.title.clear();
    s.responses.clear();
    s.factorFlags.assign(7, 1);
    d.processUnits = 1;
    t = mBuildFactorialPlotText(d, analysis, "%FFInt ", s, contextWith({}));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_TRUE(t.tempColumns.empty());
    EXPECT_NE(t.texts[0].find(";\n  Mixture;\n  InUnit 0;\n  Levels 1000.125 2000.500 \"lo\" \"hi\" 1002.125 "
                              "2002.500 1003.125 2003.500 1004.125 &\n    2004.500 1005.125"),
              std::string::npos)
        << t.texts[0];
    // The three plots of a mixture design are queued by the two-level macros' names.
    const FactorialPlotSettings* plots[3] = {&s, nullptr, &s};
    const PlotTexts all = mBuildFactorialPlotCommands(d, analysis, plots, contextWith({}));
    ASSERT_EQ(all.texts.size(), 2u);
    EXPECT_EQ(all.texts[0].rfind("%FFMain C", 0), 0u);
    EXPECT_EQ(all.texts[1].rfind("%FFCube C", 0), 0u);
}

} // namespace
