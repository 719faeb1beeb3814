// The session-command text of the plots of mixture designs: the mixture contour and surface plots
// (MixContour, MixSurface), the response trace plot (Trace) and the simplex design plot (Simplex),
// or the macros %ContFour, %ContProc, %ContAmnt and %SimFour, %SimProc, %SimAmnt when four plots,
// process variables or amounts are drawn; and the overlaid contour plot of several responses
// (%MixOver). Plots of a fitted model are preceded by the refit that stores the model in a free
// column. Component values (bounds, holds, axis limits) arrive in amounts and are written in the
// design's current mixture units.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"
#include "doe/core/plot_command_text.h"

#include <functional>
#include <string>
#include <vector>

// The settings of one mixture plot, as its dialog keeps them.
struct MixturePlotSettings {
    INT4 kind = 0; // 0 contour, 1 surface, 2 response trace, 3 simplex design plot
    bool reference = false;
    std::string referenceText;
    INT4 traceDirection = 0; // 1: Piepel's direction
    INT4 plotUnits = 1;      // 1 proportions, 2 pseudocomponents
    INT4 labels = 0;         // design plots: 0 none, 1 run order, 2 plain, 3 point type
    INT4 levelsOption = 0;   // 1 number of levels, 2 level values
    std::string levelsText;
    INT4 refitUnits = 0; // 4: the refit in pseudocomponents
    INT4 response = 0;
    INT4 axis[3] = {1, 2, 3}; // numbered from 1 among the components or the process variables
    INT4 fourth = 4;          // the fourth component of the four plots
    INT4 edgeColor = 1, surfaceColor = 1;
    std::vector<double> processHolds;   // per process variable
    std::vector<double> componentHolds; // per component, in amounts
    bool hasMin[3] = {false, false, false}, hasMax[3] = {false, false, false};
    double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    double amountHold = 0;
    bool hasGrid = false;
    double grid = 0;
    bool points = false;
    std::string title;
    bool singleTriplet = false, singlePair = false, allPairs = false, allTriplets = false;
    INT4 processInPlot = 0;
    bool amountInPlot = false, oneLineType = false, oneColor = false;
    bool fourPlots = false, processForm = false, amountForm = false; // the macro forms
    bool chosen = false;
    // The overlaid contour plot.
    std::vector<INT4> responses; // up to 10
    std::vector<double> lowerBounds, upperBounds;
    bool pseudo = false, proportion = false;
};

// What the texts need of the worksheet.
struct MixturePlotContext {
    std::function<INT4()> findFreeTempColumn;   // 0 when none
    std::function<INT4(INT4)> freeColumnsAfter; // the first of that many free columns, 0 when none
    // The MixRegress refit of a response's stored model into a column, with the refit units.
    std::function<std::string(INT4 response, INT4 column, INT4 units)> refitText;
    // The process variables (from 0, in the model's order) that a response's stored model uses.
    std::function<std::vector<INT4>(INT4 response)> modelProcessVars;
};

// The continuation rule of the bound, constraint and hold lines: a value that would take the
// line (`count` characters so far) past 80 starts a new line after " &".
void mAppendWrappedValue(std::string& text, const std::string& value, std::size_t& count);
// The keyword, the value in its own common format and ";\n".
void mAppendKeywordValue(std::string& text, const std::string& keyword, double value);

// A component value (kept in amounts) in the design's current mixture units; `component` from 0.
double mMixtureValueInUnits(const CmDesignBlock& design, double amount, INT4 component);

// `command` is "MixContour", "MixSurface", "Trace" or "Simplex".
PlotTexts mBuildMixturePlotCommand(const CmDesignBlock& design, const std::string& command,
                                   const MixturePlotSettings& settings, const MixturePlotContext& context);
PlotTexts mBuildMixtureOverlaidText(const CmDesignBlock& design, const MixturePlotSettings& settings,
                                    const MixturePlotContext& context);
// The contour and surface plots of a mixture design: each one given, chosen and with a response
// is built (MixContour, MixSurface) after its refit; the texts stop at the first that finds no
// free column. Queue the result with mQueuePlotTexts.
PlotTexts mBuildMixtureContourSurfaceCommands(const CmDesignBlock& design, const MixturePlotSettings* contour,
                                              const MixturePlotSettings* surface,
                                              const MixturePlotContext& context);
