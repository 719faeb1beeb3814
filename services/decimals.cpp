#include "services/decimals.h"

#include "base/missing_value.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// mIsCloseTo, where the compiler can see it in the loop below.
inline bool closeTo(double a, double t, double relTol, double absTol) {
    const double d = std::fabs(a - t);
    return d <= absTol || d <= relTol * std::fabs(a);
}

constexpr INT4 kRun = 256; // values taken together by the block test

// Whether each of the n values is the missing value or, as a magnitude a, close to
// trunc(a / unit + 0.5) x unit as the search below decides it, with no branch per value. The
// quotient is taken as a product with the reciprocal of unit, within 2^-51 of the true quotient
// relative to it: below the limit 2^48 that is within 1/8, so a product within a quarter of its
// nearest integer k has a true quotient whose rounding up from a half is k too, and the same
// closeness test follows. A product not within a quarter, beyond 2^48 or not a number answers
// false, and the caller then takes the values one by one; so true is given only where the
// search would find every value close.
bool allCloseToMultiples(const double* values, INT4 n, double unit, double absTol) {
    const double inverse = 1.0 / unit;
    if (!std::isnormal(unit) || !std::isnormal(inverse))
        return false;
    constexpr double kRound = 0x1.8p52, kLimit = 0x1p48;
    INT4 i = 0;
    bool all = true;
#if defined(__SSE2__)
    const __m128d vUnit = _mm_set1_pd(unit), vInverse = _mm_set1_pd(inverse), round = _mm_set1_pd(kRound);
    const __m128d limit = _mm_set1_pd(kLimit), quarter = _mm_set1_pd(0.25), tol = _mm_set1_pd(absTol);
    const __m128d relative = _mm_set1_pd(1e-12), missing = _mm_set1_pd(kMissingValue);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m128d ok = _mm_cmpeq_pd(vUnit, vUnit);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(values + i);
        const __m128d a = _mm_and_pd(v, magnitude);
        const __m128d y = _mm_mul_pd(a, vInverse);
        const __m128d k = _mm_sub_pd(_mm_add_pd(y, round), round);
        const __m128d d = _mm_and_pd(_mm_sub_pd(a, _mm_mul_pd(k, vUnit)), magnitude);
        const __m128d near = _mm_and_pd(_mm_cmplt_pd(y, limit),
                                        _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(y, k), magnitude), quarter));
        const __m128d close = _mm_or_pd(_mm_cmple_pd(d, tol), _mm_cmple_pd(d, _mm_mul_pd(relative, a)));
        ok = _mm_and_pd(ok, _mm_or_pd(_mm_cmpeq_pd(v, missing), _mm_and_pd(near, close)));
    }
    all = _mm_movemask_pd(ok) == 3;
#endif
    for (; i < n; ++i) {
        const double v = values[i];
        const double a = std::fabs(v);
        const double y = a * inverse;
        const double k = (y + kRound) - kRound;
        const double d = std::fabs(a - k * unit);
        const bool fits = y < kLimit && std::fabs(y - k) < 0.25 && (d <= absTol || d <= 1e-12 * a);
        all = all && (v == kMissingValue || fits);
    }
    return all;
}

void decimalsOfStrided(const double* values, std::size_t stride, INT4 n, INT4& k, double r) {
    k = 0;
    if (values == nullptr || !(r > 0.0) || n < 1 || !std::isfinite(r))
        return;
    const INT4 k0 = static_cast<INT4>(std::trunc(std::log10(r))) + 1;
    const double absTol = 1e-12 * 0.05 * r;
    k = k0;
    double unit = std::pow(10.0, k);
    // Lowers k until v is close to a multiple of 10^k; false when the search has ended.
    const auto take = [&](double v) {
        if (v == kMissingValue)
            return true;
        const double a = std::fabs(v);
        for (;;) {
            const double t = std::trunc(a / unit + 0.5) * unit;
            if (closeTo(a, t, 1e-12, absTol))
                return true;
            if (k <= k0 - 9)
                return false; // the finest place searched: every further value needs no more
            --k;
            unit = std::pow(10.0, k);
            if (!(unit > 0.0))
                return false;
        }
    };
    if (stride == 1) {
        // A run of values all close to multiples of the present unit leaves k as it is.
        for (INT4 first = 0; first < n; first += kRun) {
            const INT4 end = std::min(n, first + kRun);
            if (allCloseToMultiples(values + first, end - first, unit, absTol))
                continue;
            for (INT4 i = first; i < end; ++i)
                if (!take(values[i]))
                    return;
        }
        return;
    }
    for (INT4 i = 0; i < n; ++i)
        if (!take(values[static_cast<std::size_t>(i) * stride]))
            return;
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
