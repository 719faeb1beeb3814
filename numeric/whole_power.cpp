#include "numeric/whole_power.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Whether r is the double nearest to r + err by a margin that pow's error cannot cross.
inline bool clearlyNearest(double r, double err) {
    const uint64_t bits = std::bit_cast<uint64_t>(r);
    const uint64_t exponent = bits & 0x7FF0000000000000ULL;
    if ((bits & 0x000FFFFFFFFFFFFFULL) == 0 || exponent == 0 || exponent == 0x7FF0000000000000ULL)
        return false;
    const double spacing = std::bit_cast<double>(exponent) * 0x1p-52;
    return std::fabs(err) < 0.44 * spacing;
}

// The exact errors come from fused multiply-adds: one instruction where the processor has them,
// the library's exact fma elsewhere.
template <int kPower>
[[gnu::always_inline]] inline void powersWithoutPow(const double* x, INT4 count, double low, double high,
                                                    double* out) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    for (INT4 i = 0; i < count; ++i) {
        const double v = x[i], size = std::fabs(v);
        const double p = v * v;
        const double e = std::fma(v, v, -p); // v * v - p, exactly
        double r = p, err = e;
        if constexpr (kPower == 3) {
            const double h = p * v;
            const double f = std::fma(p, v, -h); // p * v - h, exactly
            const double lo = std::fma(e, v, f); // the rest of v^3 within a 2^-104 part of h
            r = h + lo;
            err = lo - (r - h);
        }
        const bool sure =
            size >= low && size <= high && size >= 0x1p-300 && size <= 0x1p300 && clearlyNearest(r, err);
        out[i] = sure ? r : kNone;
    }
}

[[gnu::target("fma")]] void fusedPowers(const double* x, INT4 count, int n, double low, double high,
                                        double* out) {
    if (n == 2)
        powersWithoutPow<2>(x, count, low, high, out);
    else
        powersWithoutPow<3>(x, count, low, high, out);
}

void libraryPowers(const double* x, INT4 count, int n, double low, double high, double* out) {
    if (n == 2)
        powersWithoutPow<2>(x, count, low, high, out);
    else
        powersWithoutPow<3>(x, count, low, high, out);
}

} // namespace

void mWholePowersWithoutPow(const double* x, INT4 count, int n, double low, double high, double* out) {
    if (n != 2 && n != 3) {
        std::fill(out, out + count, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    static const bool fused = __builtin_cpu_supports("fma");
    (fused ? fusedPowers : libraryPowers)(x, count, n, low, high, out);
}
