// The solving steps of the power families (templates over the family's power function).
#pragma once
#include "base/missing_value.h"
#include "numeric/numeric_helpers.h"

#include <cmath>

namespace power {

template <typename P> struct Deficit {
    P power;
    double target;
    bool integer;
    static double call(double x, void* data) {
        auto* self = static_cast<Deficit*>(data);
        const double at = self->integer ? std::trunc(x) : x;
        const double p = self->power(at);
        return p == kMissingValue ? kMissingValue : p - self->target;
    }
};

template <typename P> double solveCount(P power, double lo, double hi, double target) {
    if (power(lo) >= target)
        return lo;
    const double top = power(hi);
    if (top != kMissingValue && top <= target)
        return hi;
    Deficit<P> deficit{power, target, true};
    // a missing power at the upper end: the root finder reports it and gives the missing value
    const double x = mFindRoot(lo, hi, &Deficit<P>::call, &deficit, true, 0.0);
    return x == kMissingValue ? x : std::trunc(x);
}

template <typename P> double solveEffect(P power, double hi, double target, double otherwise) {
    if (power(0.0) >= target)
        return 0.0;
    const double top = power(hi);
    if (top != kMissingValue && top <= target)
        return otherwise;
    Deficit<P> deficit{power, target, false};
    return mFindRoot(0.0, hi, &Deficit<P>::call, &deficit, false, 0.0);
}

} // namespace power
