// The computations of the exploratory commands, kept apart from their readers and displays so
// that they can be checked against published reference computations: letter values, median
// polish, the resistant line, the compound running-median smoothers and the rootogram's bins and
// Gaussian fit.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Median of k values sorted ascending: (a(k div 2 + 1) + a(k - k div 2)) / 2.
double mMedianOfSorted(const double* a, INT4 k);
// Median of values in any order (copied and sorted by insertion).
double mMedianOfValues(std::vector<double> values);

// ---- letter values ----

struct LetterValueRows {
    std::vector<double> depth, lower, upper; // row 1 the median, the last row the extremes
};
// Letter values of n >= 1 values (no missing values).
LetterValueRows mComputeLetterValues(std::vector<double> x);

// ---- median polish ----

constexpr double kEmptyEffect = 987.654;
struct MedianPolishResult {
    double common = 0.0;
    std::vector<double> rowEffects, columnEffects, residuals;
};
// Polishes responses in a table of R rows and C columns; rows and columns are the levels
// (1..R, 1..C) of each observation. `sweeps` half-sweeps, the first over rows when start is 1,
// over columns when it is 2.
MedianPolishResult mMedianPolish(const std::vector<double>& responses, const std::vector<INT4>& rows,
                                 const std::vector<INT4>& columns, INT4 R, INT4 C, INT4 sweeps, INT4 start);

// ---- resistant line ----

struct ResistantLineResult {
    INT4 error = 0;        // 0, or a message number: 19 all x equal, 24 no usable thirds
    bool converged = true; // false: the slope lies between low and high
    double slope = 0.0, level = 0.0, low = 0.0, high = 0.0;
    double leftHalfSlope = 0.0, rightHalfSlope = 0.0;
    bool middleThird = false;
    double ratio = 0.0;             // half-slope ratio (only with a middle third)
    std::vector<std::string> trace; // the trace lines, when asked for
};
// Fits y = level + slope x to the m pairs (no missing values) with at most `limit` trials.
ResistantLineResult mFitResistantLine(std::vector<double> x, std::vector<double> y, INT4 limit, bool trace);

// ---- resistant smoothing ----

enum : INT4 { SMOOTHER_3RSSH = 1, SMOOTHER_4253H = 2 };
// One pass of the smoother over y (at least 7 values), in place.
void mSmooth3RSSH(std::vector<double>& y);
void mSmooth4253H(std::vector<double>& y);
// The smoother applied twice: smooth = S(y) + S(y - S(y)), rough = y - smooth.
void mSmoothTwice(const std::vector<double>& y, INT4 smoother, std::vector<double>& smooth,
                  std::vector<double>& rough);

// ---- rootogram ----

// The normal distribution function of the rootogram's fit (a rational approximation).
double mRootogramPhi(double x);
// Bin boundaries chosen for `values` (missing values left out) of a column of n rows.
std::vector<double> mRootogramBoundaries(const std::vector<double>& values, INT4 n);
// Counts of the values in the bins of `boundaries` (B - 1 boundaries make B bins).
std::vector<double> mRootogramCounts(const std::vector<double>& values,
                                     const std::vector<double>& boundaries);
struct RootogramFit {
    bool hingeInOpenBin = false;
    double mean = 0.0, deviation = 0.0;
    std::vector<double> fitted, doubleRoot, raw;
};
// The Gaussian fit: with `given` the mean and deviation are used as they are, otherwise they come
// from the hinges of the binned counts.
RootogramFit mFitRootogram(const std::vector<double>& counts, const std::vector<double>& boundaries,
                           bool given, double mean, double deviation);
