#include "services/decimals.h"

#include "base/missing_value.h"

#include <cmath>
#include <cstddef>

namespace {

// mIsCloseTo, where the compiler can see it in the loop below.
inline bool closeTo(double a, double t, double relTol, double absTol) {
    const double d = std::fabs(a - t);
    return d <= absTol || d <= relTol * std::fabs(a);
}

void decimalsOfStrided(const double* values, std::size_t stride, INT4 n, INT4& k, double r) {
    k = 0;
    if (values == nullptr || !(r > 0.0) || n < 1 || !std::isfinite(r))
        return;
    const INT4 k0 = static_cast<INT4>(std::trunc(std::log10(r))) + 1;
    const double absTol = 1e-12 * 0.05 * r;
    k = k0;
    double unit = std::pow(10.0, k);
    for (INT4 i = 0; i < n; ++i) {
        const double v = values[static_cast<std::size_t>(i) * stride];
        if (v == kMissingValue)
            continue;
        const double a = std::fabs(v);
        for (;;) {
            const double t = std::trunc(a / unit + 0.5) * unit;
            if (closeTo(a, t, 1e-12, absTol))
                break;
            if (k <= k0 - 9)
                return; // the finest place searched: every further value needs no more
            --k;
            unit = std::pow(10.0, k);
            if (!(unit > 0.0))
                return;
        }
    }
}

} // namespace

void mDecimalsForValue(const double* values, const INT4& n, INT4& k, const double& r) {
    decimalsOfStrided(values, 1, n, k, r);
}

void mDecimalsForValue(const double* values, const INT4& stride, const INT4& count, INT4& exponent,
                       const double& largest) {
    decimalsOfStrided(values, static_cast<std::size_t>(stride > 0 ? stride : 1), count, exponent,
                      std::fabs(largest));
}

INT4 mIsCloseTo(const double& a, const double& t, const double& relTol, const double& absTol) {
    return closeTo(a, t, relTol, absTol) ? 1 : 0;
}
