// Predictions of a Taguchi design at new factor levels. Each characteristic of the runs (S/N
// ratio, mean or slope, standard deviation, its natural log) is predicted by the additive model of
// its response tables: the grand mean T of the runs, plus for each chosen main effect the
// departure of its level mean from T, plus for each chosen interaction of factors A and B the
// departure of the mean of the runs at (a, b) from what the two main effects already give:
//   prediction = T + sum (mean(A = a) - T) + sum (mean(A = a, B = b) - mean(A = a) - mean(B = b) + T).
// %PREDICT, the macro of the Predict Taguchi Results dialog, runs these predictions on the
// characteristics %ROBUST stored in scratch columns.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

namespace taguchi {

// The model: per factor its value in each run; the main effects (factor indexes) and the
// interactions (pairs of factor indexes, both of which are among the main effects).
struct PredictModel {
    std::vector<std::vector<double>> factors;
    std::vector<std::size_t> mains;
    std::vector<std::pair<std::size_t, std::size_t>> interactions;
};

// The prediction of one characteristic (one value per run, `present` false for a missing one) at
// the factor levels `levels` (one per factor of `mains`, in their order). False when a level was
// not in the design or no run has it (or, for an interaction, no run has the pair).
bool mPredictAt(const PredictModel& model, const std::vector<double>& statistic,
                const std::vector<bool>& present, const std::vector<double>& levels, double& prediction);

} // namespace taguchi

// Runs %PREDICT for the invoking statement's lines: Inner (the factor columns of the main
// effects), Characteristics (the columns holding one value per run), Labels, Levels (per factor a
// column, a constant or a value), Interactions (pairs of factor columns), PFits (columns that
// receive the predictions), Units (the design's and the new levels' units, 0 coded, 1 uncoded),
// NLevels and FLevels (each factor's level count and level values, to convert between the two),
// Cleanup (erase the characteristic columns afterwards).
void mRunPredictMacro(const std::vector<std::string>& lines);
