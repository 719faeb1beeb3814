// Doubles as unsigned integers that order as the doubles do, for the radix sorts and hashes of
// numeric keys (not NaN): the sign bit flipped for positive numbers, every bit flipped for
// negative ones. Both zeros map to one integer, as they compare equal.
#pragma once
#include <cstdint>
#include <cstring>

inline uint64_t mOrderedBits(double x) {
    if (x == 0.0)
        x = 0.0;
    uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

// The double whose ordered bits are `u` (the zero of both zeros is +0).
inline double mFromOrderedBits(uint64_t u) {
    u = (u >> 63) != 0 ? u & ~(uint64_t{1} << 63) : ~u;
    double x = 0.0;
    std::memcpy(&x, &u, sizeof x);
    return x;
}
