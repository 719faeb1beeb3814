// Small utilities of the life-data routines, shared by the life-data commands and probit
// analysis: accelerating-variable transforms, the decimals of a value in a life table,
// tolerances and the floored logarithm.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Decimals for x shown with `digits` significant digits: at most 4 when |x| > 1; for |x| <= 1
// 4 more than the leading zeros ask, at most 6 unless that leaves fewer than 3 significant
// digits, and all of them when the leading zeros are more than 5.
INT4 mChooseDecimals(double x, INT4 digits);

// Transform of an accelerating variable by its relation code: linear, log10, ln, Arrhenius
// 11604.83/(x + 273.16) or inverse temperature 1/(x + 273.16). Another code is an internal error
// and gives the missing value.
double mAccelTransform(INT4 code, double x);
// The inverse of mAccelTransform.
double mAccelInverse(INT4 code, double y);
// 0 for the distributions with the scale fixed at 1 (exponential, extreme value scale 1), else 1.
INT4 mScaleParameterCount(INT4 distribution);
// Starting values given with an iteration limit of 0: the starting values are the estimates.
bool mIsHistoricalRun(INT4 startCount, INT4 iterationLimit);
// 2 for a two-sided interval, 1 for a bound.
INT4 mTailCount(INT4 side);
// The 27 default percents (as fractions): 0.01 .. 0.09, 0.10 .. 0.90, 0.91 .. 0.99.
std::vector<double> mDefaultPercents();
// direction 1: the time to the plot scale (ln for codes 2, 5, 6; log10 for code 3); direction 0
// back again. Other codes leave the value unchanged.
double mTransformForPlotScale(INT4 distribution, INT4 direction, double value);
// 1e-14 × max(-minimum, maximum): the tolerance of values in [minimum, maximum].
double mRangeTolerance(double minimum, double maximum);
// mRangeTolerance over the values that are not missing.
double mArrayTolerance(const std::vector<double>& values);
// ln(max(x, 1e-12)) for x >= 0; for x < 0 message 28 is queued and the missing value returned.
double mGuardedLog(double x);
// With the flag set, a value <= 0 becomes the missing value.
double mPositiveOrMissing(bool flag, double x);
// a/b, or the missing value when b is 0.
double mRatioOrMissing(double a, double b);
// True when any value is missing.
bool mAnyMissing(const std::vector<double>& values);
// The smallest time allowed on a logarithmic scale, also the absolute tolerance of equal start
// and end times.
inline constexpr double kLifeSmallestTime = 1e-52;
