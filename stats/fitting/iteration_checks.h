// The convergence tests, the divergence check, the advice after a diverging iteration and the
// iteration history line of the maximum-likelihood fits: the life-data engine (reliability
// commands and probit analysis) uses them all, the Fisher scoring of the logistic models the
// convergence tests and the advice.
#pragma once
#include "base/types.h"

#include <functional>
#include <vector>

// Every change is below the tolerance: in absolute value (relative = false), or relative to the
// value when |value| >= 0.01 (relative = true).
bool mParametersConverged(bool relative, const std::vector<double>& values,
                          const std::vector<double>& changes, double tolerance, INT4 count);

// The relative change of the log-likelihood from `previous` to L is below the criterion, the
// absolute change when |previous| < 0.01.
bool mLogLikelihoodConverged(double L, double previous, double criterion);

// The log-likelihood part (relative change below the criterion, absolute when |previous| < 0.01)
// and the parameter part (relative test of the steps over the first np parameters); true when
// both hold.
bool mCheckConvergence(double llCriterion, double L, double previous, const std::vector<double>& theta0,
                       const std::vector<double>& delta, INT4 np, double parameterCriterion, bool& llPart,
                       bool& parameterPart);

// At step 0 an empty line and "Step  Log-Likelihood"; then the step (width 4), 2 blanks and L
// (width 14, 3 decimals).
void mPutIterationLine(INT4 step, double L);

// After a diverging iteration above 0: the error lines that suggest stopping before it.
void mAdviseIterationLimit(INT4 iteration);

// What the divergence check writes around its messages: the fit's title line, and the advice to
// store the values (skip columns first) for fits inside plots.
struct DivergenceContext {
    bool newtonWording = true; // "Newton-Raphson algorithm" rather than "Algorithm"
    INT4 context = 0;          // 0: a fit the user asked for
    INT4 userStarts = 0;       // number of starting values the user gave
    std::function<void()> title;
    std::function<void(INT4 skip)> adviseStore;
};

// The divergence check after an iteration that did not converge. The counter (0 at the start
// of the fit) becomes 4 on a missing L or a fall far below the start or the previous value, and
// grows by 1 on a smaller fall. Returns 1 (stop, with the non-convergence note) at the iteration
// limit when not diverging, 2 (error raised) when diverging, 0 to go on.
INT4 mCheckDivergence(const DivergenceContext& ctx, double previous, double L, double start, INT4 iteration,
                      INT4 maxIterations, INT4& counter, bool llPart, bool parameterPart);
