// The computations of the Taguchi analysis: the statistics of each run of an inner array over its
// response columns (mean, standard deviation, its natural log, coefficient of variation and the
// signal-to-noise ratio of a static design; for a dynamic design the slope, intercept, root mean
// square error and dynamic signal-to-noise ratio of the line fitted to each run's responses
// against the signal), and the response tables: the mean of a run statistic at each level of each
// factor, with the difference between the largest and smallest level mean (Delta) and the rank
// of the factors by it.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

namespace taguchi {

// The signal-to-noise ratio of a static design, by the analysis settings' code.
enum SNKind : INT4 { SN_LARGER_IS_BETTER = 0, SN_NOMINAL_1 = 1, SN_NOMINAL_2 = 2, SN_SMALLER_IS_BETTER = 3 };

// S/N ratios of one run's responses (at least one; the nominal ratios need two).
// Larger is better: -10 log10(mean(1 / y^2)); smaller is better: -10 log10(mean(y^2));
// nominal 1: -10 log10(s^2); nominal 2: 10 log10(mean^2 / s^2). False when undefined.
bool mStaticSN(const std::vector<double>& y, INT4 kind, double& sn);

// The statistics of one run of a static design.
struct StaticRun {
    double mean = 0, stdev = 0, lnStdev = 0, cv = 0, sn = 0;
    bool hasStdev = false, hasSN = false;
};
StaticRun mStaticRun(const std::vector<double>& y, INT4 kind);

// One run of a dynamic design: the line y = intercept + slope * signal fitted to the pairs, through
// the reference point (yRef at sRef) when asked, else by least squares with an intercept; the root
// mean square error is the residual standard deviation (n - 1 degrees of freedom through the
// reference point, n - 2 without); S/N = 10 log10(slope^2 / mse).
struct DynamicRun {
    double slope = 0, intercept = 0, rmse = 0, lnRmse = 0, sn = 0;
    bool hasRmse = false, hasSN = false;
};
bool mDynamicRun(const std::vector<double>& signal, const std::vector<double>& y, bool useReference,
                 double yRef, double sRef, DynamicRun& out);

// A response table: for each factor, the mean of the statistic at each of its levels (levels are
// the distinct factor values in increasing order), the Delta and the rank (1 for the largest
// Delta; equal Deltas share a rank).
struct ResponseTable {
    std::vector<std::vector<double>> levelValues; // per factor: its levels
    std::vector<std::vector<double>> means;       // per factor: the mean at each level
    std::vector<double> delta;
    std::vector<INT4> rank;
};
// `factors` holds one column per factor (one value per run), `statistic` one value per run; runs
// whose statistic is missing (flag false) are left out.
ResponseTable mResponseTable(const std::vector<std::vector<double>>& factors,
                             const std::vector<double>& statistic, const std::vector<bool>& present);

// The table as printed: a title line, "Level" and the factor names, a line per level, Delta and
// Rank; numbers with `decimals` decimals.
std::vector<std::string> mFormatResponseTable(const std::string& title, const std::vector<std::string>& names,
                                              const ResponseTable& table, INT4 decimals);

} // namespace taguchi
