// The session commands that the Response Optimizer dialog queues when it ends with OK: a re-fit
// of every chosen response's stored model into a temporary coefficient column (counted down from
// C4000), then MROptimize over those columns with the goals, bounds, weights and importances
// typed in the dialog, and optionally contour and surface plots of the stored composite
// desirability. The temporary columns are erased when the optimizer's run ends
// (mEraseTempCoefColumns, doe/optimizer/optimizer_output.h).
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "worksheet/doe_obj.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One response's settings (the dialog's 156-byte record, decoded).
struct CmMROptResponse {
    INT4 column = 0;
    std::string text; // the list text
    bool selected = false;
    std::string lower, upper, target, importance, weight; // as typed, at most 15 characters
    INT4 goal = 2;                                        // 1 minimize, 2 target, 3 maximize
};
CmMROptResponse mDecodeMROptResponse(const std::array<uint8_t, 156>& bytes);
std::array<uint8_t, 156> mEncodeMROptResponse(const CmMROptResponse& response);

// The dialog's settings that the command text uses.
struct CmMROptCommandSettings {
    std::vector<CmMROptResponse> responses; // the dialog keeps only the selected ones
    std::vector<std::string> startTexts;
    std::map<INT4, double> covariates; // column -> value held
    bool locals = false, storeDesirability = false, optiPlot = true;
    bool contourPlot = false, surfacePlot = false, startGiven = false;
    std::array<INT4, 2> contourFactors{0, 1}, surfaceFactors{0, 1}; // 0-based factor positions
};

// What the builder needs of the worksheet and its design.
struct CmMROptCommandContext {
    const CmDesignBlock* design = nullptr;
    const CmDOEFittedModels* factorialModels = nullptr;
    const CmDOEFittedModels* surfaceModels = nullptr;
    AnalysisTextContext analysis;
    std::function<bool(INT4 column)> columnInUse;
    // The first free column after the last used one, 0 when there is none.
    std::function<INT4()> freeColumnAfter;
    // The covariate columns listed with a response's stored factorial model.
    std::function<std::vector<INT4>(INT4 response)> modelCovariates;
    // The mean of a column's non-missing values over the row set.
    std::function<double(INT4 column)> columnMean;
    INT4 firstFactorColumn = 1;
    // Mixture designs: the MixRegress re-fit text of a response's stored model into a column
    // (in the units chosen in the dialog, 3 proportions or 4 pseudocomponents), and the indices
    // (from 0) of the process variables that the response's stored model uses.
    std::function<std::string(INT4 response, INT4 column)> mixtureRefit;
    std::function<std::vector<INT4>(INT4 response)> mixtureProcessVars;
};

struct CmMROptCommandText {
    bool built = false;         // false: too few free columns, or a family not built here
    bool tooFewColumns = false; // the reason was message 7302
    std::string text;           // the text to queue
    std::vector<INT4> columns;  // the temporary coefficient columns, one per response record
};

// Builds the text for a factorial, response-surface or mixture design.
CmMROptCommandText mBuildMROptimizeCommandText(const CmMROptCommandSettings& settings,
                                               const CmMROptCommandContext& context);
// Builds the text, shows message 7302 when it cannot be built, and otherwise remembers the
// temporary columns and queues the text to run.
void mBuildMROptimizeCommand(const CmMROptCommandSettings& settings, const CmMROptCommandContext& context);
