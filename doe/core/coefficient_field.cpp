#include "doe/core/coefficient_field.h"

#include "base/missing_value.h"
#include "services/number_format.h"

#include <cmath>

namespace {

// The characters of x in fixed form with d decimals.
INT4 fixedWidth(double x, INT4 d) {
    const double rounded = std::fabs(x) + 0.5 * std::pow(10.0, -static_cast<double>(d));
    INT4 digits = 1;
    for (double power = 10.0; power <= rounded && digits < 40; power *= 10.0)
        ++digits;
    return digits + (d > 0 ? d + 1 : 0) + (x < 0.0 ? 1 : 0);
}

} // namespace

void mPutDesignCoefficient(double c, double se, double scale, INT4 w, INT4 d) {
    const bool seKnown = se != kMissingValue && se > 0.0 && std::isfinite(se);
    const double floor = 1e-9 * (seKnown ? se : scale);
    if (c == kMissingValue || !(std::fabs(c) > floor))
        mLinePutFixed(c, w, d);
    else
        mLinePutNonzero(c, w, d);
}

void mPutDesignStatistic(double x, INT4 w, INT4 d) {
    INT4 decimals = d;
    if (x != kMissingValue && std::isfinite(x))
        while (decimals > 0 && fixedWidth(x, decimals) > w)
            --decimals;
    mLinePutFixed(x, w, decimals);
}
