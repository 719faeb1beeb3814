#include "graph/regions/axis_scale.h"

#include "base/missing_value.h"
#include "graph/kit/axis_log.h"
#include "services/ksx_message.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <array>
#include <cmath>

ScaleGraphFields g_ScaleGraphFields;

void mResetScaleGraphFields() {
    g_ScaleGraphFields = ScaleGraphFields{};
}

namespace {

// Increment mantissas (each times any power of ten) and their penalties; lower is preferred.
constexpr std::array<double, 10> kStepMantissa = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};
constexpr std::array<INT4, 10> kStepPenalty = {1, 7, 6, 3, 4, 6, 5, 2, 5, 5};
// Penalty of the last digit of a first tick counted in grid units.
constexpr std::array<INT4, 10> kDigitPenalty = {1, 4, 3, 4, 3, 2, 3, 4, 3, 4};
constexpr int kMaxCandidates = 100;
constexpr int kExponentLimit = 31;
constexpr INT4 kMaxTicks = 1000;

// 10^k, exact for the powers a double holds exactly.
double power10(int k) {
    double p = 1.0;
    for (int i = 0; i < std::abs(k); ++i)
        p *= 10.0;
    return k >= 0 ? p : 1.0 / p;
}

// x times 10^k, dividing for negative k so that decimal fractions come out nearest.
double shift(double x, int k) {
    return k >= 0 ? x * power10(k) : x / power10(-k);
}

double axisScaleRoundAway(double x) {
    return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

// A table step: mantissa entry `index` times 10^decade.
struct Step {
    int index = 0;
    int decade = 0;
    double value() const { return shift(kStepMantissa[static_cast<std::size_t>(index)], decade); }
};

Step roundStep(double x, bool up, double closeness) {
    const double a = std::fabs(x);
    int k = mDecimalExponent(a) - 1;
    double m = shift(a, -k);
    while (m >= 100.0) {
        m /= 10.0;
        ++k;
    }
    while (m < 10.0) {
        m *= 10.0;
        --k;
    }
    for (int i = 0; i < 10; ++i)
        if (std::fabs(kStepMantissa[static_cast<std::size_t>(i)] - m) <= closeness)
            return {i, k};
    if (up) {
        for (int i = 0; i < 10; ++i)
            if (kStepMantissa[static_cast<std::size_t>(i)] > m)
                return {i, k};
        return {0, k + 1};
    }
    for (int i = 9; i >= 0; --i)
        if (kStepMantissa[static_cast<std::size_t>(i)] < m)
            return {i, k};
    return {0, k};
}

struct Increment {
    double value = 0.0;
    INT4 penalty = 0;
};

struct FirstTick {
    double position = 0.0;
    INT4 penalty = 0;
};

// x rounded to six significant digits and cut toward zero at the unit 10^unitExp (at the sixth
// digit when the unit is finer): the result as a count of units of 10^cutExp. `sixthDigit`
// receives the sixth significant digit of x.
double cutToUnit(double x, int unitExp, int& cutExp, int& sixthDigit) {
    const int e = mDecimalExponent(x);
    double digits = std::floor(std::fabs(shift(x, 5 - e)) + 0.5);
    int sixExp = e - 5;
    if (digits >= 1000000.0) {
        digits /= 10.0;
        ++sixExp;
    }
    sixthDigit = static_cast<int>(std::fmod(digits, 10.0));
    cutExp = std::max(unitExp, sixExp);
    const double factor = power10(cutExp - sixExp);
    const double units = std::trunc(digits / factor);
    return x < 0 ? -units : units;
}

// Scales the normalised data range [lo, hi] (|hi| >= |lo|); false when nothing is feasible.
bool searchScale(const INT4 nmin, const INT4 nmax, const double lo, const double hi, const ScaleSettings& s,
                 INT4& ntic, double& smin, double& smax, double& tmin, double& tmax, double& tinc) {
    const double eps = s.closeness;
    const double range = hi - lo;
    const double l1 = lo - s.MNLS * range, l2 = lo - s.MNUS * range;
    const double u1 = hi + s.MXLS * range, u2 = hi + s.MXUS * range;
    const double smallest = (u1 - l2) / (nmax - 1 + s.TOLL + s.TOLU);
    const double largest = (u2 - l1) / (nmin - 1);
    // A zero, negative or undefined increment range leaves no nice increment.
    if (!(smallest > 0.0) || !(largest > 0.0) || !std::isfinite(smallest) || !std::isfinite(largest))
        return false;

    // candidate increments, ascending
    std::array<Increment, kMaxCandidates> steps{};
    int stepCount = 0;
    const Step from = roundStep(smallest, true, eps), to = roundStep(largest, false, eps);
    for (Step st = from; stepCount < kMaxCandidates &&
                         (st.decade < to.decade || (st.decade == to.decade && st.index <= to.index));) {
        steps[static_cast<std::size_t>(stepCount++)] = {st.value(),
                                                        kStepPenalty[static_cast<std::size_t>(st.index)]};
        if (++st.index == 10) {
            st.index = 0;
            ++st.decade;
        }
    }
    if (stepCount == 0)
        return false;

    // candidate first ticks on the grid of the smallest increment
    const int unitExp = mDecimalExponent(steps[0].value);
    int cutA = 0, digitA = 0, cutB = 0, digitB = 0;
    double nA = cutToUnit(l1, unitExp, cutA, digitA) * power10(cutA - unitExp);
    if (l1 - shift(nA, unitExp) >= eps)
        nA += 1.0;
    const double boundB = l2 + s.TOLL * largest;
    double nB = cutToUnit(boundB, unitExp, cutB, digitB) * power10(cutB - unitExp);
    if (shift(nB, unitExp) - boundB >= eps)
        nB -= 1.0;
    const double span = std::trunc(nB - nA);
    if (span < 0.0)
        return false;
    const int tickCount = static_cast<int>(std::min<double>(span + 1.0, kMaxCandidates));
    // a grid finer than the sixth significant digit of A counts that digit instead
    int sixExpA = 0, sixDigit = 0;
    cutToUnit(shift(nA, unitExp), -kExponentLimit * 2, sixExpA, sixDigit);
    const bool fineGrid = unitExp < sixExpA;
    std::array<FirstTick, kMaxCandidates> ticks{};
    int digit = sixDigit;
    for (int j = 0; j < tickCount; ++j) {
        const double n = nA + j;
        const double position = shift(n, unitExp);
        INT4 d = 0;
        if (n == 0.0)
            d = 0;
        else if (!fineGrid)
            d = static_cast<INT4>(std::fmod(std::fabs(n), 10.0));
        else {
            if (j > 0)
                digit = position < 0 ? (digit + 9) % 10 : (digit + 1) % 10;
            d = digit;
        }
        ticks[static_cast<std::size_t>(j)] = {position, kDigitPenalty[static_cast<std::size_t>(d)]};
    }

    // orders: increments by penalty; first ticks nearest L2 first, then by penalty
    std::stable_sort(steps.begin(), steps.begin() + stepCount,
                     [](const Increment& a, const Increment& b) { return a.penalty < b.penalty; });
    std::stable_sort(ticks.begin(), ticks.begin() + tickCount, [l2](const FirstTick& a, const FirstTick& b) {
        return std::fabs(a.position - l2) < std::fabs(b.position - l2);
    });
    std::stable_sort(ticks.begin(), ticks.begin() + tickCount,
                     [](const FirstTick& a, const FirstTick& b) { return a.penalty < b.penalty; });

    const bool spansZero = lo <= 1e-12 && hi >= -1e-12;
    double best = 100.0;
    bool found = false;
    for (int i = 0; i < stepCount; ++i) {
        const double step = steps[static_cast<std::size_t>(i)].value;
        const INT4 p = steps[static_cast<std::size_t>(i)].penalty;
        for (int j = 0; j < tickCount; ++j) {
            const double first = ticks[static_cast<std::size_t>(j)].position;
            const double low = std::min(l2, first);
            if (low < l1 - eps || first > low + s.TOLL * step + eps)
                continue;
            const double q = std::fabs(first) <= eps ? 0.0 : ticks[static_cast<std::size_t>(j)].penalty;
            // Only tick counts whose last tick can lie between U1 - TOLU S and U2 are tried (one more
            // either way against rounding), so that a huge NMAX costs nothing.
            const double highest = std::floor((u2 + eps - first) / step) + 2;
            const double lowest = std::ceil((u1 - s.TOLU * step - eps - first) / step);
            const INT4 kFrom = highest < nmax ? static_cast<INT4>(std::max<double>(highest, nmin - 1)) : nmax;
            const INT4 kTo = lowest > nmin ? static_cast<INT4>(std::min<double>(lowest, nmax + 1.0)) : nmin;
            for (INT4 k = kFrom; k >= kTo; --k) {
                const double last = first + (k - 1) * step;
                const double high = std::max(u1, last);
                if (high > u2 + eps || last < high - s.TOLU * step - eps)
                    continue;
                double z = 1.0;
                if (spansZero) {
                    const double at = std::round(-first / step);
                    if (at >= 0 && at <= k - 1 && std::fabs(first + at * step) <= 1e-12)
                        z = 0.0;
                }
                double a = (l2 - low) / range, b = (high - u1) / range;
                double c = std::fabs(first - low) / step, d = std::fabs(last - high) / step;
                if (s.MNLS > 0)
                    a /= s.MNLS;
                if (s.MXUS > 0)
                    b /= s.MXUS;
                if (s.TOLL > 0)
                    c /= s.TOLL;
                if (s.TOLU > 0)
                    d /= s.TOLU;
                const double score = (a + b + c + d + 2 * z + q / 2 + (p - 1) / 3.0) / 12;
                if (score <= best) {
                    best = score;
                    found = true;
                    ntic = k;
                    smin = low;
                    smax = high;
                    tmin = first;
                    tmax = last;
                    tinc = step;
                }
            }
        }
    }
    return found;
}

} // namespace

INT4 mDecimalExponent(double x) {
    double a = std::fabs(x);
    if (!(a > 1e-31))
        return 0;
    int e = 0;
    while (a >= 10.0 && e < kExponentLimit) {
        a /= 10.0;
        ++e;
    }
    while (a < 1.0 && e > -kExponentLimit) {
        a *= 10.0;
        --e;
    }
    return e;
}

double mRoundToStepTable(double x, bool up, double closeness) {
    if (!(std::fabs(x) > 0.0) || !std::isfinite(x))
        return 0.0;
    const double v = roundStep(x, up, closeness).value();
    return x < 0 ? -v : v;
}

ScaleResult mComputeAxisScale(const ScaleSettings& settings, double dataMin, double dataMax) {
    ScaleSettings s = settings;
    // At least two ticks (one increment); at most kMaxTicks, which keeps the search bounded.
    const INT4 nmin = std::clamp<INT4>(s.NMIN, 2, kMaxTicks);
    INT4 nmax = std::clamp<INT4>(s.NMAX, nmin, kMaxTicks);
    const double eps = s.closeness;
    double lo = dataMin, hi = dataMax;

    // a range too small to divide widens around its middle
    if ((hi - lo) / (nmax - 1) <= 10 * eps * std::max(-lo, hi) + 1e-14) {
        const double middle = (std::fabs(lo) + std::fabs(hi)) / 2;
        if (middle < eps) {
            lo = -0.5;
            hi = 0.5;
        } else {
            const double g = 0.5 * power10(mDecimalExponent(middle) - 1);
            lo -= g;
            hi += g;
        }
    }
    const bool mirrored = std::fabs(hi) < std::fabs(lo);
    if (mirrored) {
        const double t = lo;
        lo = -hi;
        hi = -t;
    }
    // room for tick labels: wide labels allow fewer ticks
    if (s.NMAX == 11 && s.NMIN != 11) {
        const int x = mDecimalExponent(hi);
        int width = x >= 0 ? x + 1 : 2 - x;
        if (dataMin < 0)
            ++width;
        width = std::min(width, 8);
        if (width >= 4)
            nmax = std::max(nmin, 14 - width);
    }
    if (std::fabs(hi) >= 1.001e18 * std::fabs(lo))
        lo = 0.0;
    const int e = mDecimalExponent(lo == 0.0 ? hi : lo);
    ScaleResult r;
    double smin = 0, smax = 0, tmin = 0, tmax = 0, tinc = 0;
    INT4 ntic = 0;
    if (searchScale(nmin, nmax, shift(lo, -e), shift(hi, -e), s, ntic, smin, smax, tmin, tmax, tinc)) {
        r.NTIC = ntic;
        r.TINC = shift(tinc, e);
        if (mirrored) {
            r.SMIN = -shift(smax, e);
            r.SMAX = -shift(smin, e);
            r.TMIN = -shift(tmax, e);
            r.TMAX = -shift(tmin, e);
        } else {
            r.SMIN = shift(smin, e);
            r.SMAX = shift(smax, e);
            r.TMIN = shift(tmin, e);
            r.TMAX = shift(tmax, e);
        }
        return r;
    }
    // nothing feasible: NMIN ticks evenly over the data
    if (mirrored) {
        const double t = lo;
        lo = -hi;
        hi = -t;
    }
    r.NTIC = nmin;
    r.SMIN = r.TMIN = lo;
    r.SMAX = r.TMAX = hi;
    r.TINC = (hi - lo) / (nmin - 1);
    return r;
}

void mComputeAxisScale(const INT4& nmin, const INT4& nmax, const double& dataMin, const double& dataMax,
                       const double& mnls, const double& mxls, const double& mnus, const double& mxus,
                       const double& toll, const double& tolu, const double& closeness, INT4& ntic,
                       double& smin, double& smax, double& tmin, double& tmax, double& tinc) {
    const ScaleSettings s{nmin, nmax, mnls, mxls, mnus, mxus, toll, tolu, closeness};
    const ScaleResult r = mComputeAxisScale(s, dataMin, dataMax);
    ntic = r.NTIC;
    smin = r.SMIN;
    smax = r.SMAX;
    tmin = r.TMIN;
    tmax = r.TMAX;
    tinc = r.TINC;
}

void mSnapLogScaleEnds(const INT4& decades, const double& logMin, const double& logMax, double& scaleMin,
                       double& scaleMax) {
    double smin = logMin - 0.015 * decades, smax = logMax + 0.015 * decades;
    double c = std::ceil(smin), f = std::floor(smax);
    if (smin - (c - 1) <= 1.0 / 3) {
        c -= 1;
        smin = c;
    }
    if ((f + 1) - smax <= 1.0 / 3) {
        f += 1;
        smax = f;
    }
    if (c > f) {
        smin = c - 1;
        smax = c;
    } else if (c == f) {
        if ((c + 1) - smax <= smin - (c - 1))
            smax = c + 1;
        else
            smin = c - 1;
    }
    scaleMin = smin;
    scaleMax = smax;
}

void mComputeLogAxisScale(const INT4& keepMinimum, const INT4& keepMaximum, const double& dataMin,
                          const double& dataMax, double& logMin, double& logMax, INT4& decades,
                          INT4& firstDecade, INT4& lastDecade) {
    const INT4 errors = mGetErrorCount();
    const double a = mCheckedLog10(dataMin);
    const double b = mCheckedLog10(dataMax);
    if (mGetErrorCount() > errors || a >= kMissingValue || b >= kMissingValue)
        return;
    const INT4 first = static_cast<INT4>(std::floor(a));
    const INT4 last = static_cast<INT4>(std::ceil(b));
    double smin = 0, smax = 0;
    mSnapLogScaleEnds(last - first, a, b, smin, smax);
    if (keepMinimum == 1)
        smin = a;
    if (keepMaximum == 1)
        smax = b;
    if (g_ScaleGraphFields.logMinorTicks == 0) {
        const double span = smax - smin;
        g_ScaleGraphFields.logMinorTicks = span < 3 ? 8 : span < 6 ? 3 : 1;
    }
    logMin = smin;
    logMax = smax;
    decades = last - first + 1;
    firstDecade = first;
    lastDecade = last;
}

void mComputeTimeAxisScale(INT4& nmin, INT4& nmax, const double& dataMin, const double& dataMax,
                           const double& mnls, const double& mxls, const double& mnus, const double& mxus,
                           const double& toll, const double& tolu, const double& closeness, INT4& ntic,
                           double& smin, double& smax, double& tmin, double& tmax, double& tinc,
                           const INT4& axis) {
    if (g_ScaleGraphFields.histogram) {
        nmin = std::max<INT4>(nmin, 5);
        nmax = std::max<INT4>(nmax, 5);
    }
    mComputeAxisScale(nmin, nmax, dataMin, dataMax, mnls, mxls, mnus, mxus, toll, tolu, closeness, ntic, smin,
                      smax, tmin, tmax, tinc);
    tinc = tinc < 1 ? 1.0 : axisScaleRoundAway(tinc);
    tmin = dataMin;
    smin = axisScaleRoundAway(smin) - 1;
    if (dataMax + 1 < ntic)
        tinc = 1;
    tmax = tinc * (ntic - 1);
    if (tmax < dataMax) {
        tinc += 1;
        tmax = tinc * (ntic - 1);
    }
    smax = smax < tmax ? tmax + 1 : axisScaleRoundAway(smax) + 1;
    const int slot = axis == 1 ? 0 : 1;
    double out = 0.0;
    mAddTimeInterval(smin, g_ScaleGraphFields.timeUnit[slot], g_ScaleGraphFields.timeOrigin[slot], out);
    smin = out;
    mAddTimeInterval(smax, g_ScaleGraphFields.timeUnit[slot], g_ScaleGraphFields.timeOrigin[slot], out);
    smax = out;
}

void mComputeScale(INT4& ntic, double& smin, double& smax, double& tmin, double& tmax, double& tinc,
                   const INT4& nmin, const INT4& nmax, const INT4& logFlag, const double& dataMin,
                   const double& dataMax, double& mnls, double& mxls, double& mnus, double& mxus,
                   const double& toll, const double& tolu, const double& closeness) {
    if (logFlag != 0 && dataMin > 0 && dataMax > 0 && std::log10(dataMax) - std::log10(dataMin) >= 0.5) {
        double lmin = 0, lmax = 0;
        INT4 decades = 0, d1 = 0, d2 = 0;
        const INT4 off = 0;
        mComputeLogAxisScale(off, off, dataMin, dataMax, lmin, lmax, decades, d1, d2);
        if (d1 < lmin)
            ++d1;
        if (d2 > lmax)
            --d2;
        ntic = d2 - d1 + 1;
        smin = std::pow(10.0, lmin);
        smax = std::pow(10.0, lmax);
        tmin = power10(d1);
        tmax = power10(d2);
        tinc = kMissingValue;
        return;
    }
    if (logFlag == 1)
        mnls = mxls = mnus = mxus = 0.0;
    mComputeAxisScale(nmin, nmax, dataMin, dataMax, mnls, mxls, mnus, mxus, toll, tolu, closeness, ntic, smin,
                      smax, tmin, tmax, tinc);
}

void mComputeDefaultScale(const double& dataMin, const double& dataMax, const INT4& logFlag, double& scaleMin,
                          double& scaleMax) {
    ScaleSettings s;
    INT4 ntic = 0;
    double tmin = 0, tmax = 0, tinc = 0;
    mComputeScale(ntic, scaleMin, scaleMax, tmin, tmax, tinc, s.NMIN, s.NMAX, logFlag, dataMin, dataMax,
                  s.MNLS, s.MXLS, s.MNUS, s.MXUS, s.TOLL, s.TOLU, s.closeness);
}
