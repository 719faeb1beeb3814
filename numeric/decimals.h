// Decimal structure of numbers: the coarsest power of ten of which values are whole multiples.
#pragma once
#include "base/types.h"

// The exponent q of the largest power of ten, from the leading digit of `largest` down at most 9
// places, of which every value (values[0], values[stride], ... `count` of them; the missing
// value skipped) is a whole multiple within 5E-14 times `largest`. When no power down to 9
// places below the leading digit fits, that last one is given. 0 when the count or the
// magnitude is 0.
void mDecimalsForValue(const double *values, const INT4 &stride, const INT4 &count, INT4 &exponent,
                       const double &largest);
