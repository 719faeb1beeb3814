// NEST: fully nested (hierarchical) analysis of variance. The factors are named from the
// outermost to the innermost, each nested in the one before it; rows sharing every factor value
// form one more level below the last factor, the Error. Per response: the analysis-of-variance
// table (F tests when the design is balanced), the variance components and the expected mean
// squares. Nothing is stored.
#pragma once
#include "base/types.h"

#include <vector>

class CDLCommandBase;

// The analysis of one response: levels from the outermost (index 0) to the innermost.
struct NestedAnova {
    std::vector<INT4> groups; // groups per level
    std::vector<INT4> df;
    std::vector<double> ss, ms, component;
    std::vector<double> coef; // c(k, j), level k and j from 0: k levels + j
    bool balanced = false;
    bool withError = false; // the innermost level is the Error (replicates within cells)
};

// rowLevels: the level code of every factor at each used row, row after row; y the response
// there. False when the degrees of freedom do not grow from level to level.
bool mComputeNestedAnova(const std::vector<INT4>& rowLevels, INT4 factors, const std::vector<double>& y,
                         NestedAnova& a);

// The executor the command table names for NEST.
bool mExecNestedAnova(CDLCommandBase* command);
