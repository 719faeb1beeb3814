// The worksheet's design made ready for a design dialog: the factor names taken from their
// columns, and the design's columns checked against what the design says they hold, because the
// user may have edited, sorted, retyped or erased them since the design was made (a custom design
// is checked in the columns its record names; mUseCustomDesignColumns first).
#pragma once
#include "base/types.h"
#include "doe/design_block.h"

#include <string>

class CmWorksheet;

// What is wrong with the design's columns: the message and whether it is shown as an error in
// the session (process-variable columns) rather than in a message box.
struct DesignLoadProblem {
    std::string message;
    bool sessionError = false;
};

// Reads the factor (and process-variable, amount) names from their columns into `design`, checks
// every design column (standard order, run order, point type, blocks, factors; for mixtures the
// process variables and the amount column), the point-type column's values, and sets the run
// count to the columns' common length. False with the first problem found.
bool mLoadWorksheetDesign(const CmWorksheet& worksheet, CmDesignBlock& design, DesignLoadProblem& problem);
