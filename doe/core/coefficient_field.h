// Number fields of the design analyses' tables. The coefficient columns share one count of
// decimals, chosen from the largest and the smallest value; a small coefficient beside a large
// one (a tiny effect beside a constant of 10^4, a squared term in uncoded units) would print as
// 0 with it. The T and F columns are narrow; a large statistic would fall back to an exponent
// form of one or two digits there.
#pragma once
#include "base/types.h"

// Puts the coefficient c in a w-wide field with d decimals; one that they would show as 0 takes
// the small-value form, unless it is zero but for rounding (below 1E-9 of its standard error
// se, or of the largest magnitude `scale` of its column when it has no standard error).
void mPutDesignCoefficient(double c, double se, double scale, INT4 w, INT4 d);
// Puts a test statistic in a w-wide field with d decimals, or with as many fewer decimals as it
// needs to fit (an F of 11333.3 in 6 columns reads 11333, not 1E+04); only a statistic whose
// integer part does not fit takes the exponent form.
void mPutDesignStatistic(double x, INT4 w, INT4 d);
