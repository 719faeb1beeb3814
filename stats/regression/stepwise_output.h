// The printed output of STEP: the header (method, thresholds, response and N) once, then one
// table per page of steps with the coefficients, T- and P-values of the predictors in the order
// of their first entry, S, R-Sq, R-Sq(adj), C-p, PRESS and the best alternatives.
#pragma once
#include "base/types.h"
#include "stats/regression/stepwise_engine.h"

#include <vector>

// `predictors` holds the worksheet columns of predictors 1..m.
void mStepwisePrintHeader(const StepwiseEngine& engine, const StepwiseSettings& settings, INT4 response,
                          const std::vector<INT4>& predictors);
void mStepwisePrintPage(const StepwiseEngine& engine, const StepwiseSettings& settings,
                        const std::vector<INT4>& predictors);
