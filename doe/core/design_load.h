// The worksheet's design made ready for a design dialog: the factor names taken from their
// columns, and the design's columns checked against what the design says they hold, because the
// user may have edited, sorted, retyped or erased them since the design was made (a custom design
// is checked in the columns its record names; mUseCustomDesignColumns first).
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"

#include <string>

class CmWorksheet;

// What is wrong with the design's columns: the message and whether it is shown as an error in
// the session (process-variable columns) rather than in a message box.
struct DesignLoadProblem {
    std::string message;
    bool sessionError = false;
};

// What the blocks and centre-point recount found: whether the design has blocks (or centre
// points) now where it had none before, so that the analysis puts them in the model.
struct DesignRecount {
    bool blocksAppeared = false;
    bool centrePointsAppeared = false;
    bool countsChanged = false; // the block or centre-point count differs from the design's
};

// Reads the factor (and process-variable, amount) names from their columns into `design`, checks
// every design column (standard order, run order, point type, blocks, factors; for mixtures the
// process variables and the amount column), sets the run count to the columns' common length,
// recounts the blocks and centre points from their columns (into `recount` when given), and
// checks the point-type column's values; with `deepCheck`, the factor columns' levels too
// (mCheckDesignFactorLevels; for a mixture design mCheckMixtureColumns). False with the first
// problem found.
bool mLoadWorksheetDesign(const CmWorksheet& worksheet, CmDesignBlock& design, DesignLoadProblem& problem,
                          DesignRecount* recount = nullptr, bool deepCheck = false);

// The levels of every factor column of a two-level, Plackett-Burman or general full factorial
// design: each row of the design at one of its factor's levels (numeric factors: within a relative
// 1e-12; a two-level design's centre value too), each level held by some row. With `tolerate`, a
// numeric value at no level is passed over. False with the first problem found.
bool mCheckDesignFactorLevels(const CmWorksheet& worksheet, const CmDesignBlock& design, bool tolerate,
                              DesignLoadProblem& problem);

// The component columns of a mixture design in the units it is shown in: with several totals the
// amount column holds each total (and nothing else); every component column is numeric; in every
// row without a missing value each component lies within its bounds and the components add up to
// the row's total (1 for proportions and pseudocomponents, the row's amount or the design's total
// for amounts). False with the first problem found.
bool mCheckMixtureColumns(const CmWorksheet& worksheet, const CmDesignBlock& design,
                          DesignLoadProblem& problem);

// The block count from the blocks column (its number of distinct values; a single value or no
// column: no blocks) and, for two-level and Plackett-Burman designs, the centre-point count (the
// rows whose point type is below 1; a design made here keeps its count per block unless centre
// points came or went). A design with one block (the count a design made without
// blocks keeps) counts as having none before.
DesignRecount mRecountBlocksAndCenterPoints(const CmWorksheet& worksheet, CmDesignBlock& design);

// Blocks and centre points that appeared go into the analysis's model.
void mApplyDesignRecount(const DesignRecount& recount, CmDesignAnalysis& analysis);
