// Decimal structure of numbers: the coarsest power of ten of which values are whole multiples,
// and the closeness test it uses. The number formatter sizes its fields with it.
#pragma once
#include "base/types.h"

// The exponent k of the coarsest power of ten of which every value of values(1..n) other than
// the missing value is a whole multiple, within 1E-12 relative to the value or 5E-14 times the
// range r. The search starts one place above the leading digit of r (the whole part of
// log10(r), cut toward zero, plus 1) and goes down at most 9 places, where it stops. 0 when r
// is not positive or n < 1. Decimals needed are -k.
void mDecimalsForValue(const double* values, const INT4& n, INT4& k, const double& r);
// The same over values[0], values[stride], ... (`count` of them) with the range `largest`.
void mDecimalsForValue(const double* values, const INT4& stride, const INT4& count, INT4& exponent,
                       const double& largest);

// 1 when |a - t| is at most `absTol` or at most `relTol` x |a|, else 0.
INT4 mIsCloseTo(const double& a, const double& t, const double& relTol, const double& absTol);
