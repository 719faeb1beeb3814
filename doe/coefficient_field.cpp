#include "doe/coefficient_field.h"

#include "base/missing_value.h"
#include "services/number_format.h"

#include <cmath>

void mPutDesignCoefficient(double c, double se, double scale, INT4 w, INT4 d) {
    const bool seKnown = se != kMissingValue && se > 0.0 && std::isfinite(se);
    const double floor = 1e-9 * (seKnown ? se : scale);
    if (c == kMissingValue || !(std::fabs(c) > floor))
        mLinePutFixed(c, w, d);
    else
        mLinePutNonzero(c, w, d);
}
