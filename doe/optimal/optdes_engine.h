// The numeric engine of OPTDES: D-optimal designs built from the model rows of candidate points
// (from indicator counts, random rows and the sequential method), improved by k-point exchange or
// Fedorov's method, with the statistics of each trial; and the maximin distance selection of the
// candidate form. Both work on plain arrays so that they can be checked on their own.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

// The model rows f(x) of the candidate rows: rows x p values, row-major; `usable` marks the rows
// that take part (a row excluded for missing values is not usable).
struct DOptCandidates {
    INT4 rows = 0;
    INT4 p = 0;
    std::vector<double> F;
    std::vector<char> usable;
    const double* row(INT4 r) const {
        return F.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(p);
    }
};

struct DOptSettings {
    INT4 points = 0;
    INT4 randomPercent = 0; // GENERATE percent, 0 when absent
    INT4 trials = 0;        // 0: 10 with a random percent, else 1
    bool sequential = false;
    INT4 exchange = 0;
    bool fedorov = false;
    // Per candidate row: AUGMENT and EVALUATE counts (empty when the subcommand is absent). A
    // negative AUGMENT count fixes its copies.
    std::vector<double> augment;
    std::vector<double> evaluate;
    // Statistics: a response-surface model leaves its constant (column 0) out of the correlation
    // matrix; a mixture model leaves out the centring of pairs of its first `components` columns.
    bool mixture = false;
    INT4 components = 0;
    // Asked between the steps of the improvement methods; true stops the run (the user's break).
    std::function<bool()> stopRequested;
};

struct DOptTrial {
    std::vector<INT4> list; // candidate rows (from 0) of the design points
    double logDet = 0.0;    // natural logarithm of det(X'X)
    double trace = 0.0, maxLeverage = 0.0, avgLeverage = 0.0, condition = 0.0;
};

struct DOptResult {
    std::vector<DOptTrial> trials;
    INT4 best = 0;                // index of the best trial
    std::vector<INT4> bestCounts; // per candidate row
    bool sequentialUsed = false;  // the driver switched the sequential method on
    INT4 trialsRun = 0;
    std::string error;    // the error line's text when the command stops
    bool stopped = false; // stopped at the user's request (no error line)
};

// Runs the D-optimal trials; false with `error` set when the command stops.
bool mRunDOptimal(const DOptCandidates& candidates, DOptSettings& settings, DOptResult& result);
// Natural logarithm of det(X'X) of the design made of the listed candidate rows; -infinity when
// the information matrix is singular.
double mDesignLogDeterminant(const DOptCandidates& candidates, const std::vector<INT4>& list);

// Distance-based selection over the candidates' coordinates (rows x q, row-major).
struct DistanceResult {
    std::vector<INT4> list;
    std::vector<INT4> counts;
    double smallest = 0.0, largest = 0.0;
    std::string error;
};
bool mSelectByDistance(const std::vector<double>& coordinates, INT4 q, const std::vector<char>& usable,
                       const std::vector<double>& augment, INT4 points, DistanceResult& result);
