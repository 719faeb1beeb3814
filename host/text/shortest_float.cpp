#include "host/text/shortest_float.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace host {

namespace {

constexpr int kPowersOfFive = 15; // up to 5^14: with a factor below 2^26 it stays below 2^64

constexpr std::array<std::uint64_t, kPowersOfFive> powersOfFive() {
    std::array<std::uint64_t, kPowersOfFive> table{};
    table[0] = 1;
    for (int k = 1; k < kPowersOfFive; ++k)
        table[static_cast<std::size_t>(k)] = table[static_cast<std::size_t>(k) - 1] * 5;
    return table;
}

constexpr std::array<std::uint64_t, kPowersOfFive> kFive = powersOfFive();

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* byLibrary(char* out, float v) {
    return std::to_chars(out, out + kShortestFloatRoom, v).ptr;
}

int digitCount(std::uint32_t t) {
    // the count by the bit length (log10 2 is about 1233 / 4096), one less below its power of ten
    static constexpr std::uint32_t kTen[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
    const int guess = ((32 - std::countl_zero(t | 1)) * 1233) >> 12;
    return guess + (t >= kTen[guess] ? 1 : 0);
}

// The nine digits of t < 10^9 at `out`, leading zeros and all: t over 10^8 as a fraction of 57
// bits, its digits taken from the top two at a time (the fraction's excess, below t times 2e-10
// of a unit of the last digit, never reaches the next one).
void writeNineDigits(char* out, std::uint32_t t) {
    constexpr int kBits = 57;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kBits) - 1;
    std::uint64_t y = std::uint64_t{t} * 1441151881u; // 2^57 / 10^8 rounded up
    out[0] = static_cast<char>('0' + (y >> kBits));
    const auto twoMore = [&](char* at) {
        y = (y & kFractionMask) * 100;
        std::memcpy(at, kTwoDigits + 2 * (y >> kBits), 2);
    };
    twoMore(out + 1);
    twoMore(out + 3);
    twoMore(out + 5);
    twoMore(out + 7);
}

} // namespace

char* writeShortestFloat(char* out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    if (bits == 0) {
        *out = '0';
        return out + 1;
    }
    // v = m * 2^e with m of 24 bits; the fast way covers normal reals of 2^-20 <= |v| < 2^23,
    // whose shortest digits all end at or after the decimal point, at most 14 places after it
    const std::uint32_t biased = (bits >> 23) & 0xFFu;
    const int e = static_cast<int>(biased) - 150;
    if (e < -43 || e > -1)
        return byLibrary(out, v);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const std::uint64_t m = 0x800000u | fraction;
    // The reals that read back as v lie between the midpoints to its neighbours, (4m - 2) and
    // (4m + 2) times 2^(e-2) (below the first of a power of two the neighbour is nearer: 4m - 1);
    // a midpoint itself reads as the neighbour of even m, so it belongs to v when m is even.
    const bool midpointsIn = (m & 1) == 0;
    const std::uint64_t lowFactor = fraction == 0 ? 4 * m - 1 : 4 * m - 2;
    const std::uint64_t highFactor = 4 * m + 2;
    // The last digit at 10^p, from the place at which the interval (less than 2^e wide, at least
    // 10^p) holds from one to nine multiples, or none below a power of two: a multiple of ten
    // among them is the only one and has the fewest digits, else the one nearest v has.
    int p = (e * 78913) >> 18; // floor(e log10 2)
    std::uint64_t first = 0, last = 0, five = 0;
    int shift = 0;
    for (;; --p) {
        // the interval in units of 10^p: the factors times 5^-p over 2^(2 + p - e)
        // (two places at most: 0 <= -p <= 14 and 1 <= shift <= 32 over the exponents taken)
        const int k = -p;
        if (static_cast<unsigned>(k) >= static_cast<unsigned>(kPowersOfFive))
            return byLibrary(out, v);
        five = kFive[static_cast<std::size_t>(k)];
        shift = 2 + p - e;
        const std::uint64_t low = lowFactor * five;
        const std::uint64_t high = highFactor * five;
        const std::uint64_t below = (std::uint64_t{1} << shift) - 1;
        first = (low >> shift) + (midpointsIn && (low & below) == 0 ? 0 : 1);
        last = (high >> shift) - (!midpointsIn && (high & below) == 0 ? 1 : 0);
        if (first <= last)
            break;
    }
    // both candidates made and one taken without a branch (which would be mispredicted often)
    const std::uint64_t tens = last / 10;
    const bool tenIn = tens * 10 >= first;
    const std::uint64_t value = 4 * m * five;
    std::uint64_t nearest = value >> shift;
    const std::uint64_t rest = value & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // rounded to nearest, a half to even
    const std::uint64_t above = rest > half ? 1 : 0, toEven = rest == half ? nearest & 1 : 0;
    nearest += above | toEven;
    nearest = nearest < first ? first : nearest > last ? last : nearest;
    const std::uint64_t choose = std::uint64_t{0} - static_cast<std::uint64_t>(tenIn);
    const std::uint64_t t = (tens & choose) | (nearest & ~choose);
    p += tenIn ? 1 : 0;
    // below 2^32: v over its ulp is below 2^24, 10^-p at most 100 times the ulp's reciprocal
    auto digitsOf = static_cast<std::uint32_t>(t);
    while (digitsOf % 10 == 0) {
        digitsOf /= 10;
        ++p;
    }
    const int n = digitCount(digitsOf);
    // (nine at most: the shortest digits of a float) the digits are copied sixteen at a time,
    // the room beyond the text taking what is left over
    char nine[32];
    writeNineDigits(nine, digitsOf);
    const char* digits = nine + 9 - n;
    const int exponent = p + n - 1; // of the leading digit
    char* o = out;
    *o = '-';
    o += bits >> 31;
    // "d.ddde-05" against the digits with the point among them, before them or zeros after them
    const int scientificLength = n + (n > 1 ? 1 : 0) + 4;
    const int fixedLength = exponent >= 0 ? (p >= 0 ? n + p : n + 1) : n - exponent + 1;
    if (fixedLength <= scientificLength) {
        if (exponent < 0) {
            // "0." and the zeros after it (three at most, or the scientific form is shorter)
            std::memcpy(o, "0.000000", 8);
            o += 1 - exponent;
            std::memcpy(o, digits, 16);
            o += n;
        } else if (p >= 0) {
            std::memcpy(o, digits, 16);
            o += n;
            for (int i = 0; i < p; ++i)
                *o++ = '0';
        } else {
            std::memcpy(o, digits, 16);
            o += exponent + 1;
            *o++ = '.';
            std::memcpy(o, digits + exponent + 1, 16);
            o += n - exponent - 1;
        }
        return o;
    }
    *o++ = digits[0];
    if (n > 1) {
        *o++ = '.';
        std::memcpy(o, digits + 1, 16);
        o += n - 1;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent; // below 100 here
    *o++ = static_cast<char>('0' + magnitude / 10);
    *o++ = static_cast<char>('0' + magnitude % 10);
    return o;
}

} // namespace host
