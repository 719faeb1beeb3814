// The session-command text of the design plots of factorial and response-surface designs: the
// main effects, interaction and cube plots as calls of the %FFMain, %FFInt, %FFCube (two-level
// designs) and %GFMain, %GFInt (general full factorials) macros, each optionally preceded by the
// refits that store fitted means; the contour and surface plots as RSContour and RSSurface, each
// preceded by the refit that stores the model in a temporary column; the overlaid contour plot of
// several responses as a call of %FactOver or %OverCont. The plot dialogs' settings arrive as
// plain values. Mixture plots are not made here.
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "worksheet/doe_obj.h"

#include <functional>
#include <string>
#include <vector>

// The settings of one factorial plot.
struct FactorialPlotSettings {
    INT4 kind = 0;         // 0 main effects, 1 interaction, 2 cube
    std::string responses; // as typed
    std::string title;
    std::vector<INT4> responseColumns;
    INT4 selectedCount = 0;
    bool chosen = false;
    std::vector<INT4> factorFlags; // 1 = the factor (base or added) is selected
    bool fullRange = false;
    bool hasYMin = false, hasYMax = false;
    double yMin = 0, yMax = 0;
    bool fittedMeans = false;
};

// The settings of a contour, surface or overlaid contour plot.
struct SurfacePlotSettings {
    INT4 kind = 0;         // 1 and 3 surface, other values contour
    INT4 levelsOption = 0; // 1 number of levels, 2 level values
    std::string levelsText;
    bool coded = false; // hold values and axes in coded units
    INT4 response = 0;
    std::vector<INT4> responses;   // overlaid plots, up to 10
    INT4 xFactor = 1, yFactor = 2; // numbered among the numeric factors when there are text factors
    INT4 edgeColor = 1, surfaceColor = 1;
    std::vector<double> holds; // per factor
    bool hasXMin = false, hasXMax = false, hasYMin = false, hasYMax = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::string title;
    bool allPairs = false, oneLineType = false, oneColor = false;
    std::vector<double> covariateHolds;
    std::vector<INT4> covariateColumns;           // the column each hold belongs to, ended by 0
    INT4 covariateHold = 0;                       // covariates held at 0 their means, 1 highs, 2 lows
    std::vector<double> lowerBounds, upperBounds; // overlaid plots, per response
    bool chosen = false;
};

// What the texts need of the worksheet.
struct PlotTextContext {
    AnalysisTextContext analysis;
    std::function<bool(INT4)> columnInUse;                // for the fitted-means columns, C4000 downwards
    std::function<INT4()> findFreeTempColumn;             // 0 when none
    std::function<INT4(INT4)> freeColumnsAfter;           // the first of that many free columns, 0 when none
    std::function<INT4(const std::string&)> numberOfName; // a typed variable's column
    std::function<double(INT4)> columnMean, columnMin, columnMax;
};

// The texts of one plot in queue order (refits first); `failed` when the columns it needs were
// not free (message 7302 is then queued by the queuing entries below).
struct PlotTexts {
    std::vector<std::string> texts;
    bool failed = false;
    std::vector<INT4> tempColumns; // the temporary columns the texts fill
};

PlotTexts mBuildFactorialPlotText(const CmDesignBlock& design, const CmDOEAnalysis& analysis,
                                  const std::string& macroName, const FactorialPlotSettings& settings,
                                  const PlotTextContext& context);
// `command` is "RSContour" or "RSSurface".
PlotTexts mBuildSurfacePlotText(const CmDesignBlock& design, const CmDOEAnalysis& analysis,
                                const std::string& command, const SurfacePlotSettings& settings,
                                const PlotTextContext& context);
PlotTexts mBuildOverlaidContourText(const CmDesignBlock& design, const CmDOEAnalysis& analysis,
                                    const SurfacePlotSettings& settings, const PlotTextContext& context);

// The plots of a design. Main effects, interaction and cube settings are given when their dialog
// stored them (null otherwise); each chosen one with a selected factor is built.
PlotTexts mBuildFactorialPlotCommands(const CmDesignBlock& design, const CmDOEAnalysis& analysis,
                                      const FactorialPlotSettings* plots[3], const PlotTextContext& context);
PlotTexts mBuildContourSurfaceCommands(const CmDesignBlock& design, const CmDOEAnalysis& analysis,
                                       const SurfacePlotSettings* contour, const SurfacePlotSettings* surface,
                                       const PlotTextContext& context);

// Queues the texts to run (pending command slot 2); message 7302 as an error when they failed.
void mQueuePlotTexts(const PlotTexts& texts);
// The worksheet's services for the context.
PlotTextContext mWorksheetPlotContext();
