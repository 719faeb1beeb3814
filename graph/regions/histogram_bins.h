// Histogram intervals and bars: the automatic choice of intervals over one or more columns of
// data, intervals from explicit cutpoints or midpoints, the sorting of values into intervals and
// the bar heights under the frequency, percent and density scales, optionally cumulative.
#pragma once
#include "base/types.h"

#include <span>
#include <vector>

// n intervals as n + 1 increasing cutpoints.
struct HistogramIntervals {
    INT4 n = 0;
    std::vector<double> cuts;
    double firstMidpoint = 0.0, lastMidpoint = 0.0;
    double width = 0.0;              // the shared width (explicit cutpoints: the first interval's)
    double lower = 0.0, upper = 0.0; // the bar range: the first and last cutpoint
};

// The automatic choice over the non-missing values of `columns`. `nintMin` below 2 means no NINT:
// whole-number data of at most ten distinct steps get one interval per step, and the intervals at
// either end that do not reach the data are dropped. Empty data give one interval of width 1.
HistogramIntervals mChooseHistogramIntervals(const std::vector<std::vector<double>>& columns, INT4 nintMin,
                                             INT4 nintMax);
// The same over columns read where they lie (a drawn column's cells in the store).
HistogramIntervals mChooseHistogramIntervalsIn(const std::vector<std::span<const double>>& columns,
                                               INT4 nintMin, INT4 nintMax);
// Intervals from c >= 2 increasing cutpoints (c - 1 intervals); none from fewer.
HistogramIntervals mIntervalsFromCutpoints(const std::vector<double>& cutpoints);
// Intervals centred on h >= 1 midpoints with the width of the first two. A single midpoint has no
// second to measure against: its interval has the width 1.
HistogramIntervals mIntervalsFromMidpoints(const std::vector<double>& midpoints);

// The interval (0-based) a value falls in: cut[i] - e <= x < cut[i+1] - e, the last interval also
// taking its upper end (within e); -1 for a value in none or the missing value.
INT4 mFindHistogramInterval(const std::vector<double>& cuts, double x);
// The count of values in each interval and the number placed.
std::vector<INT4> mCountHistogramValues(const std::vector<double>& cuts, std::span<const double> values,
                                        INT4& placed);

enum class HistogramScale { Frequency, Percent, Density };
// Bar heights of the counts: c, 100 c / N or c / (N width) with N the placed count; with
// `cumulative` the running sums. Intervals without values get the height 0 (or the running sum).
std::vector<double> mHistogramBarHeights(const std::vector<double>& cuts, const std::vector<INT4>& counts,
                                         HistogramScale scale, bool cumulative);

// The intervals of a histogram of the values at the graph state's column (its rows that the row
// mask admits): n and the n + 1 cut points, equal widths of 1, 2 or 5 times a power of ten, centred on
// multiples of the width.
void mGetHistogramIntervals(INT4& n, std::vector<double>& cuts);
