// The text of the mixture plots: contour, surface, trace and simplex design plots, their macro
// forms, and the overlaid contour plot; component values in the design's units, the bound,
// constraint and hold lines with their continuation, and the refit that comes first.
#include "doe/core/mixture_plot_command_text.h"

#include "base/missing_value.h"
#include "doe/core/unit_conversions.h"

#include <gtest/gtest.h>

namespace {

// Three components from 0.1, 0.2 and 0.3 of the total 1 (columns C5 to C7), two process
// variables (C8, C9) and a constraint 0.4 <= A + B without an upper bound.
CmDesignBlock extremeVertices() {
    CmDesignBlock d;
    d.present = true;
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.displayUnits = UNITS_PROPORTIONS;
    d.mixtureTotals = {1.0};
    const double lows[] = {0.1, 0.2, 0.3}, highs[] = {0.6, 0.5, 0.7};
    for (int i = 0; i < 3; ++i) {
        CmDesignFactor f;
        f.low = lows[i];
        f.high = highs[i];
        d.factors.push_back(f);
    }
    d.processVariables.resize(2);
    d.constraints.push_back({0.4, {1.0, 1.0, kMissingValue}, kMissingValue});
    return d;
}

MixturePlotContext mixtureContext(INT4 temp, std::vector<INT4> modelProcess = {}) {
    MixturePlotContext c;
    c.findFreeTempColumn = [temp] { return temp; };
    c.freeColumnsAfter = [temp](INT4) { return temp; };
    c.refitText = [](INT4 response, INT4 column, INT4 units) {
        return "REFIT C" + std::to_string(response) + " C" + std::to_string(column) + " " +
               std::to_string(units) + "\n";
    };
    c.modelProcessVars = [modelProcess](INT4) { return modelProcess; };
    return c;
}

MixturePlotSettings contour() {
    MixturePlotSettings s;
    s.kind = 0;
    s.response = 10;
    s.singleTriplet = true;
    s.plotUnits = 1;
    s.componentHolds = {0.3, 0.3, 0.4};
    s.processHolds = {-1, 1};
    s.levelsOption = 1;
    s.levelsText = "5";
    s.oneColor = true;
    return s;
}

} // namespace

TEST(MixturePlotText, ContourPlot) {
    MixturePlotSettings s = contour();
    s.title = "Fit";
    const PlotTexts t =
        mBuildMixturePlotCommand(extremeVertices(), "MixContour", s, mixtureContext(4001, {1}));
    ASSERT_FALSE(t.failed);
    ASSERT_EQ(2u, t.texts.size());
    EXPECT_EQ("REFIT C10 C4001 0\n", t.texts[0]);
    EXPECT_EQ("MixContour C10 C4001;\n"
              "  Total 1.0;\n"
              "  Lower 0.1 0.2 0.3;\n"
              "  Upper 0.6 0.5 0.7;\n"
              "  Linear 0.4 1 1 0 '*';\n"
              "  Single C5 C6 C7;\n"
              "  Proportion;\n"
              "  CHold 0.3 0.3 0.4;\n"
              "  FHold 1;\n"
              "  NLevels 5;\n"
              "  Connect;\n"
              "    Type 1 2 3 4 5 6 7;\n"
              "    Color 1;\n"
              "  Minimum 1 0.1;\n"
              "  Minimum 2 0.2;\n"
              "  Minimum 3 0.3;\n"
              "  Title \"Fit\".\n",
              t.texts[1]);
    // no free column: nothing is queued
    const PlotTexts none = mBuildMixturePlotCommand(extremeVertices(), "MixContour", s, mixtureContext(0));
    EXPECT_TRUE(none.failed);
    EXPECT_TRUE(none.texts.empty());
}

TEST(MixturePlotText, ContourWithProcessVariablesIsTheMacro) {
    MixturePlotSettings s = contour();
    s.processForm = true;
    const PlotTexts t =
        mBuildMixturePlotCommand(extremeVertices(), "MixContour", s, mixtureContext(4001, {1}));
    ASSERT_EQ(2u, t.texts.size());
    EXPECT_EQ("%ContProc C10 C4001;\n"
              "  Component C5 C6 C7;\n"
              "  Total 1.0;\n"
              "  Lower 0.1 0.2 0.3;\n"
              "  Upper 0.6 0.5 0.7;\n"
              "  Ln1 0.4 1 1 0 '*';\n"
              "  Single C5 C6 C7;\n"
              "  Proportion;\n"
              "  Process C9;\n"
              "  CHold 0.3 0.3 0.4;\n"
              "  NLevels 5;\n"
              "  Min1 1 0.1;\n"
              "  Min2 2 0.2;\n"
              "  Min3 3 0.3;\n"
              "  Cleanup.\n",
              t.texts[1]);
}

// A custom design's process variables and amount column are the columns its record names, not
// the places after the components that a created design uses.
TEST(MixturePlotText, CustomDesignNamesItsOwnProcessAndAmountColumns) {
    CmDesignBlock d = extremeVertices();
    d.customProcessVarColumns = {20, 21};
    MixturePlotSettings s = contour();
    s.processForm = true;
    std::string text = mBuildMixturePlotCommand(d, "MixContour", s, mixtureContext(4001, {1})).texts.at(1);
    EXPECT_NE(text.find("  Process C21;\n"), std::string::npos) << text;
    d.processVariables.clear();
    d.customProcessVarColumns.clear();
    d.mixtureTotals = {1.0, 2.0};
    d.customAmountColumn = 15;
    s = contour();
    s.amountForm = true;
    text = mBuildMixturePlotCommand(d, "MixContour", s, mixtureContext(4001)).texts.at(1);
    EXPECT_NE(text.find("  Amount C15;\n"), std::string::npos) << text;
}

TEST(MixturePlotText, DesignPlotSurfaceAndTrace) {
    CmDesignBlock d = extremeVertices();
    MixturePlotSettings s;
    s.kind = 3;
    s.labels = 3;
    s.plotUnits = 2;
    s.processInPlot = 1;
    s.processHolds = {-1, 1};
    s.componentHolds = {0.3, 0.3, 0.4};
    const PlotTexts design = mBuildMixturePlotCommand(d, "Simplex", s, mixtureContext(4001));
    ASSERT_EQ(1u, design.texts.size()); // no refit
    EXPECT_EQ("Simplex C5 C6 C7;\n"
              "  Total 1.0;\n"
              "  Lower 0.1 0.2 0.3;\n"
              "  Upper 0.6 0.5 0.7;\n"
              "  Linear 0.4 1 1 0 '*';\n"
              "  Pseudo;\n"
              "  Label C3;\n"
              "  Process C8 C9;\n"
              "  CHold 0.3 0.3 0.4;\n"
              "  FHold -1 1.\n",
              design.texts[0]);
    // amounts of the totals 10 and 20: the components written in amounts, an amount hold
    d.displayUnits = UNITS_AMOUNTS;
    d.mixtureTotals = {10, 20};
    d.processVariables.clear();
    for (auto& f : d.factors) {
        f.low *= 10;
        f.high *= 10;
    }
    d.constraints.clear();
    MixturePlotSettings surface;
    surface.kind = 1;
    surface.response = 11;
    surface.plotUnits = 0;
    surface.refitUnits = 4;
    surface.componentHolds = {3, 3, 4};
    surface.amountHold = 15;
    surface.edgeColor = 2;
    surface.surfaceColor = 7;
    const PlotTexts sur = mBuildMixturePlotCommand(d, "MixSurface", surface, mixtureContext(4000));
    ASSERT_EQ(2u, sur.texts.size());
    EXPECT_EQ("REFIT C11 C4000 4\n", sur.texts[0]);
    EXPECT_EQ("MixSurface C11 C4000;\n"
              "  Total 10 20;\n"
              "  Lower 1 2 3;\n"
              "  Upper 6 5 7;\n"
              "  CHold 3 3 4;\n"
              "  AHold 15.000000;\n"
              "  Surface;\n"
              "    EColor 2;\n"
              "    Color 7.\n",
              sur.texts[1]);
    MixturePlotSettings trace;
    trace.kind = 2;
    trace.response = 12;
    trace.traceDirection = 1;
    trace.reference = true;
    trace.referenceText = "3 3 4";
    trace.oneLineType = true;
    trace.amountHold = 10;
    const PlotTexts tr = mBuildMixturePlotCommand(d, "Trace", trace, mixtureContext(4000));
    ASSERT_EQ(2u, tr.texts.size());
    EXPECT_EQ("Trace C12 C4000;\n"
              "  Total 10 20;\n"
              "  Lower 1 2 3;\n"
              "  Upper 6 5 7;\n"
              "  Piepel;\n"
              "  Reference 3 3 4;\n"
              "  AHold 10.000000;\n"
              "  Curve;\n"
              "    Type 1;\n"
              "    Color 1 2 9 4 6 11 8 5 12 3.\n",
              tr.texts[1]);
}

TEST(MixturePlotText, LongBoundLinesContinue) {
    CmDesignBlock d = extremeVertices();
    d.constraints.clear();
    d.processVariables.clear();
    d.factors.clear();
    for (int i = 0; i < 12; ++i) {
        CmDesignFactor f;
        f.low = 0.0123456 + 0.001 * i;
        f.high = 0.5;
        d.factors.push_back(f);
    }
    MixturePlotSettings s;
    s.kind = 3;
    s.componentHolds.assign(12, 1.0 / 12);
    const PlotTexts t = mBuildMixturePlotCommand(d, "Simplex", s, mixtureContext(4001));
    ASSERT_EQ(1u, t.texts.size());
    const std::string& text = t.texts[0];
    const auto lower = text.find("  Lower");
    ASSERT_NE(std::string::npos, lower);
    EXPECT_NE(std::string::npos, text.find(" &\n  ", lower));
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // at most 80 characters of values, then the " &" of the continuation
        EXPECT_LE(end - start, 82u) << text.substr(start, end - start);
        start = end + 1;
    }
    std::string line = "  Lower";
    std::size_t count = 78;
    mAppendWrappedValue(line, "0.5", count);
    EXPECT_EQ("  Lower &\n   0.5", line);
    EXPECT_EQ(6u, count);
}

TEST(MixturePlotText, OverlaidContour) {
    MixturePlotSettings s;
    s.responses = {10, 11};
    s.lowerBounds = {1, 2.5};
    s.upperBounds = {3, 4};
    s.pseudo = true;
    s.singleTriplet = true;
    s.componentHolds = {0.3, 0.3, 0.4};
    s.processHolds = {-1, 1};
    s.title = "Both";
    const PlotTexts t = mBuildMixtureOverlaidText(extremeVertices(), s, mixtureContext(20, {0}));
    ASSERT_EQ(3u, t.texts.size());
    EXPECT_EQ("REFIT C10 C20 0\n", t.texts[0]);
    EXPECT_EQ("REFIT C11 C21 0\n", t.texts[1]);
    EXPECT_EQ("%MixOver;\n"
              "  Response C10 C11;\n"
              "  Model C20-C21;\n"
              "  Pseudo;\n"
              "  Lv1 1 3;\n"
              "  Lv2 2.5 4;\n"
              "  Single C5 C6 C7;\n"
              "  Total 1.0;\n"
              "  Lower 0.1 0.2 0.3;\n"
              "  Upper 0.6 0.5 0.7;\n"
              "  Ln1 0.4 1 1 0 '*';\n"
              "  CHold 0.3 0.3 0.4;\n"
              "  FHold -1;\n"
              "  XMinimum 0.1;\n"
              "  YMinimum 0.2;\n"
              "  ZMinimum 0.3;\n"
              "  Title 'Both';\n"
              "  CleanUp.\n",
              t.texts[2]);
    s.responses.clear();
    EXPECT_TRUE(mBuildMixtureOverlaidText(extremeVertices(), s, mixtureContext(20)).failed);
}

TEST(MixturePlotText, ContourAndSurfaceOnlyWhenChosenWithAResponse) {
    MixturePlotSettings c = contour();
    MixturePlotSettings s = contour();
    s.kind = 1;
    s.response = 0;
    s.chosen = true;
    EXPECT_TRUE(
        mBuildMixtureContourSurfaceCommands(extremeVertices(), &c, &s, mixtureContext(4001)).texts.empty());
    c.chosen = true;
    s.response = 11;
    const PlotTexts both =
        mBuildMixtureContourSurfaceCommands(extremeVertices(), &c, &s, mixtureContext(4001));
    ASSERT_EQ(4u, both.texts.size());
    EXPECT_EQ(0u, both.texts[1].rfind("MixContour C10 C4001;", 0));
    EXPECT_EQ(0u, both.texts[3].rfind("MixSurface C11 C4001;", 0));
    EXPECT_TRUE(
        mBuildMixtureContourSurfaceCommands(extremeVertices(), &c, nullptr, mixtureContext(0)).failed);
}
