// Guarded elementary functions of the engine module MATHUTIL: an exponential, logarithm, square
// root, power or sine of a computed value without a floating-point fault and without an
// out-of-domain argument reaching the mathematical library. Where the value cannot be formed
// they return the missing value 1.23456E30; the reporting forms also queue an "Arithmetic
// fault" message (26 out of bounds, 28 negative argument), the quiet forms do not. Also the
// small integer conversions of the same module. A value that is not a number is refused like
// one out of bounds (message 26; 28 for the square root).
//
// Every argument is taken by reference, as engine routines take them.
#pragma once
#include "base/types.h"

double mSafeExp(const double& x);
double mExpOrMissing(const double& x);
double mPowerOfTenOrMissing(const double& x);
double mSafePower(const double& x, const double& y);
double mSafeLn(const double& x);
double mLnOrMissing(const double& x);
double mSafeLog10(const double& x);
double mSafeSin(const double& x);
double mSafeSqrt(const double& x);

// Integer conversions. Values beyond the 32-bit range give the nearest 32-bit integer, and a
// value that is not a number gives 0.
INT4 mFloorToInt(const double& x);
INT4 mCeilToInt(const double& x);
// The integer part of x(1 + 1.0E-12), so that a value a rounding error below a whole number is
// taken as that number; |x| above 2147000000 is reported as an internal error.
INT4 mTruncateFuzzy(const double& x);
// x times 10^n by repeated multiplication (n > 0) or division (n < 0).
double mScaleByPowerOfTen(const double& x, const INT4& n);
