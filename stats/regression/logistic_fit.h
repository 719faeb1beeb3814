// The binary logistic model of BLOG: the factor/covariate patterns with their trials and event
// counts, the log-likelihood under a link (`stats/fitting/link_functions`), starting values, and
// the maximum-likelihood fit by Fisher scoring with step halving, the convergence tests and the
// divergence check.
#pragma once
#include "base/types.h"
#include "stats/fitting/link_functions.h"

#include <functional>
#include <vector>

// One factor/covariate pattern: its design row (the constant first), its trials and the count
// of the event (the first response value).
struct LogisticPattern {
    std::vector<double> x;
    double trials = 0.0;
    double events = 0.0;
    INT4 firstRow = 0;
};

struct LogisticFitOptions {
    INT4 link = LINK_LOGIT;
    INT4 maxIterations = 20;
    double llTolerance = 1e-4;    // relative change of the log-likelihood
    double thetaTolerance = 1e-4; // relative change of each parameter
    bool startGiven = false;      // theta holds starting values on entry
    // A refit of a reduced model from the estimates of a larger one: the divergence test starts
    // from the log-likelihood at those values.
    bool refit = false;
    // The first design column is the constant; without it every parameter starts at 0.
    bool constantFirst = true;
    // Parameters held at 0 (ordinal and nominal models); empty for none.
    std::vector<bool> fixedZero;
    // Called with the pass number (0 for the start) and the log-likelihood after each pass.
    std::function<void(INT4, double)> history;
};

struct LogisticFit {
    // The design columns (from 0) that the parameters belong to; empty for all of them.
    std::vector<INT4> map;
    std::vector<double> theta;    // constant, then the slopes
    std::vector<double> variance; // diagonal of the inverse information; missing when singular
    std::vector<double> inverse;  // the inverse information, n x n, when not singular
    double ll = 0.0;              // final log-likelihood
    double ll0 = 0.0;             // log-likelihood of the constant-only model
    bool singular = false;
    bool failed = false;     // an error was reported; nothing to print
    std::vector<bool> fixed; // parameters held at 0 (ordinal and nominal models)
};

double mLogisticLogLikelihood(const std::vector<LogisticPattern>& patterns, const std::vector<double>& theta,
                              INT4 link);

// A model fitted by Fisher scoring: its parameter count, and at given parameters the expected
// information (n x n, row-major) with the score, and the log-likelihood.
struct ScoringModel {
    INT4 n = 0;
    std::function<void(const std::vector<double>&, std::vector<double>&, std::vector<double>&)> accumulate;
    std::function<double(const std::vector<double>&)> logLikelihood;
};

// The iteration: from `start` (or fit.theta when options.startGiven), step halving, the
// convergence tests and the divergence check; fit.ll0 is the log-likelihood at `start`.
// Writes the warning, note and error lines of a troubled fit.
void mFitByScoring(const ScoringModel& model, const std::vector<double>& start,
                   const LogisticFitOptions& options, LogisticFit& fit);

// Fits the model; writes the warning, note and error lines of a troubled fit.
void mFitBinaryLogistic(const std::vector<LogisticPattern>& patterns, const LogisticFitOptions& options,
                        LogisticFit& fit);

// The first design column (from 0) that is a linear combination of the ones before it in the
// count-weighted cross products of the design, or -1.
INT4 mFindDependentDesignColumn(const std::vector<LogisticPattern>& patterns, double tolerance);
