#include "services/number_format.h"

#include "base/missing_value.h"
#include "services/decimals.h"
#include "services/engine_support.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Multiplying a magnitude by the factor for k significant digits before taking its logarithm
// counts the extra integer digit of a value that rounds up to the next power of ten.
constexpr double kRoundingFactor[7] = {0.0, 1.05265, 1.00504, 1.00051, 1.00006, 1.000015, 1.00001};

constexpr uint64_t kPow10[20] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL,
                                 10000000000000000000ULL};

void report(const char* label) {
    mPutInternalError("STREAM  ", label);
}

// a * 10^k, rounded once: a division for negative k, the power split when it would overflow.
double scaled(double a, int64_t k) {
    if (k > 300 || k < -300) {
        const int64_t half = k / 2;
        return scaled(scaled(a, half), k - half);
    }
    return k >= 0 ? a * std::pow(10.0, static_cast<double>(k)) : a / std::pow(10.0, static_cast<double>(-k));
}

// floor(value + 0.5) of a scaled magnitude as an integer (the magnitudes stay below 10^17).
uint64_t roundHalfUp(double value) {
    return static_cast<uint64_t>(std::floor(value + 0.5));
}

// The decimal digit of `a` at power q; 0 outside the integer's digits.
int digitAt(uint64_t a, int64_t q) {
    if (q < 0 || q > 19)
        return 0;
    return static_cast<int>((a / kPow10[q]) % 10);
}

// The decimal digits of a, digit q (from the units) at [q], as digitAt gives them.
struct Digits {
    explicit Digits(uint64_t a) {
        for (; a != 0; a /= 10)
            at[count++] = static_cast<int>(a % 10);
    }
    int operator()(int64_t q) const { return q < 0 || q >= count ? 0 : at[static_cast<std::size_t>(q)]; }
    int at[20] = {};
    int64_t count = 0;
};

char decimalChar() {
    char c = '.';
    mGetOutputDecimalByRef(c);
    return c;
}

// A field of `width` characters for the put routines (never wider than the line).
INT4 lineField(INT4 width) {
    return std::clamp<INT4>(width, 0, kOutputLineColumns);
}

} // namespace

void mFormatNumberEngine(const double& x, const INT4& s, INT4& integerDigits, INT4& decimals) {
    INT4 digits = s;
    if (digits <= 0) {
        report("127400");
        digits = 1;
    }
    if (x == kMissingValue || !std::isfinite(x)) {
        integerDigits = 1;
        decimals = 0;
        return;
    }
    if (x == 0.0) {
        integerDigits = 1;
        decimals = 9;
        return;
    }
    INT4 n = digits;
    INT4 m = 0;
    for (;;) {
        const INT4 k = std::min(n, 6);
        const double t = std::fabs(x) * kRoundingFactor[k];
        const double logarithm = std::log10(t) + (t >= 1.0 ? 1.0 : 0.0);
        m = static_cast<INT4>(std::trunc(logarithm));
        if (k == 6 || k >= m - 1)
            break;
        n = m - 1;
    }
    decimals = std::max(digits - m, 0);
    integerDigits = std::max(m, 1);
}

INT4 mSignificantDecimals(const double& x, const INT4& d) {
    if (x == 0.0 || x == kMissingValue || !std::isfinite(x) || d < 0)
        return d;
    const double a = std::fabs(x);
    if (scaled(a, d) >= 9.5) // rounds to two digits or more
        return d;
    INT4 q = 0;
    const INT4 one = 1;
    mDecimalsForValue(&a, one, one, q, a);
    if (-q <= d) // every digit it has shows
        return d;
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumberEngine(a, kOwnValueDigits, integerDigits, decimals);
    return std::max(decimals, d + 1);
}

void mFixedField(const double& x, const INT4& w, const INT4& d, char* field, INT4& status) {
    status = 0;
    if (w > 0)
        std::memset(field, ' ', static_cast<size_t>(w));
    if (w <= 0 || d < 0) {
        report("146600");
        status = -1;
        return;
    }
    if (x == kMissingValue) {
        field[w - 1] = '*';
        return;
    }
    if (!std::isfinite(x)) {
        status = -1;
        return;
    }
    const double a = std::fabs(x);
    const int64_t k =
        a == 0.0 ? 0 : std::min<int64_t>(d, 15 - static_cast<int64_t>(std::floor(std::log10(a))));
    const uint64_t scaledA = roundHalfUp(scaled(a, k));
    // A negative value whose every printed digit is 0 prints as 0: "-0.00" would read as a
    // negative number.
    const INT4 neg = x < 0.0 && scaledA != 0 ? 1 : 0;
    const INT4 dot = d != 0 ? 1 : 0;
    const int64_t room = static_cast<int64_t>(w) - neg - dot - d;
    if (room <= 0) {
        status = -1;
        return;
    }
    const Digits digits(scaledA);
    if (digits.count > room + k) {
        status = -1;
        return;
    }
    // Integer digits: leading zeros stay blank except in the last integer column; the sign goes
    // just before the first printed digit.
    bool started = false;
    for (int64_t j = 0; j < room; ++j) {
        const int digit = digits(room - 1 - j + k);
        if (!started && digit == 0 && j != room - 1)
            continue;
        if (!started && neg != 0)
            field[neg + j - 1] = '-';
        started = true;
        field[neg + j] = static_cast<char>('0' + digit);
    }
    if (dot == 0)
        return;
    field[neg + room] = decimalChar();
    for (INT4 i = 1; i <= d; ++i)
        field[neg + room + i] = static_cast<char>('0' + digits(k - i));
}

void mExponentField(const double& x, const INT4& w, const INT4& s, char* field) {
    if (w <= 0)
        return;
    std::memset(field, ' ', static_cast<size_t>(w));
    if (x == kMissingValue) {
        field[w - 1] = '*';
        return;
    }
    const auto stars = [&] { std::memset(field, '*', static_cast<size_t>(w)); };
    if (!std::isfinite(x))
        return stars();
    const INT4 neg = x < 0.0 ? 1 : 0;
    int64_t m = 0;
    INT4 dot = 0;
    uint64_t mantissa = 0;  // the rounded significant digits
    int64_t firstPower = 0; // power of ten of the first digit within the mantissa
    int64_t exponent = 0;
    int first = 0;
    // A value whose rounded exponent is below -99 gets a third exponent digit: printed with two,
    // it would read as another number (1.5E-120 as 1.5E-99). The third digit takes a mantissa
    // digit's column when the field has no blank to spare.
    int64_t exponentDigits = 2;
    for (;;) {
        m = static_cast<int64_t>(w) - neg - 3 - exponentDigits;
        if (m == 0)
            m = 1;
        m = std::min<int64_t>(m, s);
        if (m <= 0)
            return stars();
        dot = m > 1 ? 1 : 0;
        mantissa = 0;
        firstPower = 0;
        exponent = 0;
        if (x != 0.0) {
            const double a = std::fabs(x);
            exponent = static_cast<int64_t>(std::floor(std::log10(a)));
            if (exponent > 99)
                return stars();
            const int64_t k = std::min(m - 1 - exponent, 15 - exponent);
            mantissa = roundHalfUp(scaled(a, k));
            firstPower = k + exponent;
        }
        first = static_cast<int>(mantissa / kPow10[firstPower]);
        if (first >= 10) { // rounding carried into a new leading digit
            ++firstPower;
            ++exponent;
            first = static_cast<int>(mantissa / kPow10[firstPower]);
            if (first > 9) {
                report("180370");
                first = 9;
            }
        }
        if (exponent > 99)
            return stars();
        if (exponent >= -99 || exponentDigits == 3)
            break;
        exponentDigits = 3;
    }

    int64_t col = w - m - dot - 2 - exponentDigits; // 0-based column of the first digit
    if (neg != 0)
        field[col - 1] = '-';
    field[col++] = static_cast<char>('0' + first);
    if (dot != 0) {
        field[col++] = decimalChar();
        for (int64_t i = 1; i < m; ++i)
            field[col++] = static_cast<char>('0' + digitAt(mantissa, firstPower - i));
    }
    field[col++] = 'E';
    field[col++] = exponent < 0 ? '-' : '+';
    const int64_t magnitude = exponent < 0 ? -exponent : exponent;
    if (exponentDigits == 3)
        field[col++] = static_cast<char>('0' + magnitude / 100);
    field[col++] = static_cast<char>('0' + magnitude / 10 % 10);
    field[col] = static_cast<char>('0' + magnitude % 10);
}

void mLinePutFormatted(const double& x, const INT4& w, const INT4& d, char* field) {
    INT4 status = 0;
    mFixedField(x, w, d, field, status);
    if (status == 0)
        return;
    // In a field too narrow for the exponent form to keep 3 significant digits (1.7E+06 for
    // 1671460 reads as another number), fewer decimals keep more when the value fits with them.
    const INT4 exponentDigits = w - 5 - (x < 0.0 ? 1 : 0);
    if (exponentDigits < kOwnValueDigits && x != kMissingValue && std::isfinite(x) && x != 0.0) {
        const INT4 integerDigits = static_cast<INT4>(std::floor(std::log10(std::fabs(x)))) + 1;
        for (INT4 fewer = d - 1; fewer >= 0 && integerDigits + fewer > exponentDigits; --fewer) {
            mFixedField(x, w, fewer, field, status);
            if (status == 0)
                return;
        }
    }
    mExponentField(x, w, w, field);
}

void mNonzeroField(const double& x, const INT4& w, const INT4& d, char* field) {
    const INT4 c = mSignificantDecimals(x, d);
    INT4 status = -1;
    if (c != d && w > 0) {
        // the table's decimals fit but lose the value's digits: its own decimals, else the
        // exponent form with 3 digits
        mFixedField(x, w, d, field, status);
        if (status == 0) {
            mFixedField(x, w, c, field, status);
            if (status != 0)
                mExponentField(x, w, kOwnValueDigits, field);
            return;
        }
    }
    mLinePutFormatted(x, w, d, field);
}

void mFittedField(const double& x, const INT4& maxWidth, const INT4& s, char* field, INT4& width) {
    INT4 integerDigits = 1;
    INT4 decimals = 0;
    if (x != 0.0) {
        INT4 q = 0;
        const INT4 one = 1;
        mDecimalsForValue(&x, one, one, q, std::fabs(x));
        mFormatNumberEngine(std::fabs(x), s, integerDigits, decimals);
        decimals = std::max(std::min(decimals, -q), 0);
    }
    if (decimals > 9 && std::isfinite(x) && x != kMissingValue) {
        // a tiny value in the exponent form with the significant digits it has (up to s), not
        // hundreds of zeros after the point
        const int64_t exponent = static_cast<int64_t>(std::floor(std::log10(std::fabs(x))));
        INT4 digits = 1;
        for (; digits < s; ++digits) {
            const double m = scaled(std::fabs(x), digits - 1 - exponent);
            if (std::fabs(std::round(m) - m) <= 1E-9 * m)
                break;
        }
        width = std::min(mExponentWidth(x, digits), maxWidth);
        mExponentField(x, width, digits, field);
        return;
    }
    width = integerDigits + decimals + (decimals > 0 ? 1 : 0) + (x < 0.0 ? 1 : 0);
    width = std::min(width, maxWidth);
    INT4 status = 0;
    mFixedField(x, width, decimals, field, status);
    if (status != 0)
        mExponentField(x, width, width, field);
}

void mArrayFormat(const double* values, const INT4& n, const double& largest, const INT4& s,
                  const INT4& maxDecimals, const INT4& maxWidth, INT4& width, INT4& decimals) {
    const bool neg =
        values != nullptr && std::any_of(values, values + std::max(n, 0), [](double v) { return v < 0.0; });
    INT4 q = 0;
    const INT4 stride = 1;
    mDecimalsForValue(values, stride, n, q, largest);
    INT4 integerDigits = 1;
    INT4 c = 0;
    if (largest != 0.0)
        mFormatNumberEngine(largest, s, integerDigits, c);
    c = std::max(std::min({c, maxDecimals, -q}), 0);
    decimals = c;
    width = std::min(integerDigits + c + (neg ? 1 : 0) + (c > 0 ? 1 : 0), maxWidth);
}

void mArrayFormatFrom(const INT4& offset, const double* values, const INT4& n, const double& largest,
                      const INT4& s, const INT4& maxDecimals, const INT4& maxWidth, INT4& width,
                      INT4& decimals) {
    const double* from = values != nullptr ? values + std::max(offset, 0) : nullptr;
    mArrayFormat(from, n, largest, s, maxDecimals, maxWidth, width, decimals);
}

bool mReadsAsZero(const double& x, const INT4& d) {
    // from 0.5 up a value never rounds to 0 (the common case needs no power of ten)
    if (x == 0.0 || x == kMissingValue || !std::isfinite(x) || d < 0 || std::fabs(x) >= 0.5)
        return false;
    return scaled(std::fabs(x), d) < 0.5;
}

INT4 mExponentWidth(const double& x, const INT4& s) {
    const INT4 digits = std::max<INT4>(s, 1);
    INT4 width = digits + (digits > 1 ? 1 : 0) + 4 + (x < 0.0 ? 1 : 0);
    if (x != 0.0 && std::isfinite(x) && std::floor(std::log10(std::fabs(x))) < -99.0)
        ++width;
    return width;
}

namespace {

// The fixed-point put as it stands: whole numbers (given with 0.1 added) come here directly.
void putFixed(const double& x, const INT4& w, const INT4& d) {
    INT4 width = w;
    if (width == 0) {
        INT4 integerDigits = 1;
        INT4 unused = 0;
        mFormatNumberEngine(x, 6, integerDigits, unused);
        mFormatNumberEngine(x, integerDigits + d, integerDigits, unused);
        // a negative value that prints as 0 has no sign to make room for
        const bool sign = x < 0.0 && scaled(-x, d) >= 0.5;
        width = std::min(integerDigits + d + (sign ? 1 : 0) + (d > 0 ? 1 : 0), 12);
    }
    width = std::min(width, kOutputLineColumns);
    char field[kOutputLineColumns];
    mLinePutFormatted(x, width, d, field);
    mLinePutString(lineField(width), std::string_view(field, static_cast<size_t>(lineField(width))));
}

// The exponent form that stands for a value its d decimals would show as 0 in a field of w
// (0: its own width): up to 3 digits, no wider than "0.000" or, in a wider field, than all of
// it but one blank, which it keeps. Its digits, and the width it needs (more than w when one
// digit does not fit). Only for a field at least as wide as "0.000" itself.
void zeroStandIn(const double& x, const INT4& w, const INT4& d, INT4& digits, INT4& width) {
    const INT4 zeroWidth = d > 0 ? d + 2 : 1;
    const INT4 blank = w > zeroWidth ? 1 : 0;
    const INT4 room = w <= 0 ? mExponentWidth(x, kOwnValueDigits) : w - blank;
    digits = kOwnValueDigits;
    while (digits > 1 && mExponentWidth(x, digits) > room)
        --digits;
    width = std::min(std::max(w, mExponentWidth(x, digits) + blank), kOutputLineColumns);
}

bool takesZeroStandIn(const double& x, const INT4& w, const INT4& d) {
    return mReadsAsZero(x, d) && (w <= 0 || (d > 0 ? d + 2 : 1) <= w);
}

} // namespace

void mShownFixedField(const double& x, const INT4& w, const INT4& d, char* field) {
    if (w > 0 && takesZeroStandIn(x, w, d)) {
        INT4 digits = 1, width = 0;
        zeroStandIn(x, w, d, digits, width);
        if (width <= w)
            mExponentField(x, w, digits, field);
        else // no room for one digit: asterisks, not a 0
            std::memset(field, '*', static_cast<std::size_t>(w));
        return;
    }
    mLinePutFormatted(x, w, d, field);
}

void mLinePutFixed(const double& x, const INT4& w, const INT4& d) {
    // "0.000" would read as 0: the exponent form (a field too narrow for one digit widens). A
    // field too narrow for "0.000" itself takes the exponent form of the field.
    if (takesZeroStandIn(x, w, d)) {
        INT4 digits = 1, width = 0;
        zeroStandIn(x, w, d, digits, width);
        char field[kOutputLineColumns];
        mExponentField(x, width, digits, field);
        mLinePutString(width, std::string_view(field, static_cast<size_t>(width)));
        return;
    }
    putFixed(x, w, d);
}

void mLinePutNonzero(const double& x, const INT4& w, const INT4& d) {
    if (w <= 0) {
        mLinePutFixed(x, 0, mSignificantDecimals(x, d));
        return;
    }
    const INT4 width = lineField(w);
    char field[kOutputLineColumns];
    mNonzeroField(x, width, d, field);
    mLinePutString(width, std::string_view(field, static_cast<size_t>(width)));
}

void mLinePutGeneral(const double& x, const INT4& w, const INT4& s) {
    const INT4 digits = s < 1 ? std::min(w, 7) : s;
    INT4 integerDigits = 1;
    INT4 c = 0;
    mFormatNumberEngine(x, digits, integerDigits, c);
    if (x == 0.0)
        c = 0;
    c = std::min(c, 9);
    if (w > 0)
        c = std::min(c, x >= 0.0 ? w - 2 : w - 3);
    mLinePutFixed(x, w, std::max(c, 0));
}

void mLinePutGeneralOrInteger(const double& x, const INT4& w, const INT4& s) {
    if (std::fabs(x) < 2147483647.5) {
        const double whole = static_cast<double>(static_cast<INT4>(std::round(x)));
        if (std::fabs(x - whole) <= 1E-12 * std::fabs(x) + 1E-12) {
            putFixed(whole + 0.1, w, 0);
            return;
        }
    }
    mLinePutGeneral(x, w, s);
}

void mLinePutExponent(const double& x, const INT4& w, const INT4& s) {
    const INT4 digits = s < 1 ? std::min(w, 7) : s;
    const INT4 width = lineField(w);
    char field[kOutputLineColumns];
    mExponentField(x, width, digits, field);
    mLinePutString(width, std::string_view(field, static_cast<size_t>(width)));
}

void mLinePutInteger(const INT4& n, const INT4& w) {
    // an integer too wide for its field prints whole, widening the field, rather than in the
    // exponent form, which would show another number (1200000 as 1E+06 in six columns)
    if (w > 0 && static_cast<INT4>(std::to_string(n).size()) > w) {
        mLinePutCount(n, w);
        return;
    }
    putFixed(static_cast<double>(n) + 0.1, w, 0);
}

void mLinePutCount(const INT4& n, const INT4& w) {
    const std::string digits = std::to_string(n);
    const INT4 width = std::max(w, static_cast<INT4>(digits.size()));
    mLinePutString(lineField(width),
                   std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits);
}

void mLinePutFitted(const double& x, const INT4& maxWidth, const INT4& s) {
    const INT4 room = kOutputLineColumns - g_iLinePos;
    const INT4 limit = maxWidth <= 0 ? room : std::min(maxWidth, room);
    char field[kOutputLineColumns];
    INT4 width = 0;
    mFittedField(x, limit, s, field, width);
    if (width > 0)
        mLinePutString(width, std::string_view(field, static_cast<size_t>(width)));
}
