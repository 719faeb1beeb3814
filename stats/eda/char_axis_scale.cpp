#include "stats/eda/char_axis_scale.h"

#include "services/output_line.h"
#include "services/session_control.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double roundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

double nice(double d) {
    static constexpr double kSteps[] = {1, 1.2, 1.5, 1.6, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10};
    // the search for the power of ten starts at 1e-9, or just below an increment smaller than
    // that (data of tiny values)
    int k = -9;
    if (d > 0 && d < 1e-9)
        k = static_cast<int>(std::floor(std::log10(d))) - 1;
    for (int tries = 0; tries < 50 && k < 40 && !(d < std::pow(10.0, k)); ++tries)
        ++k;
    const double p = std::pow(10.0, k - 1);
    const double r = d / p;
    for (double s : kSteps)
        if (s >= r)
            return p * s;
    return p * 10;
}

} // namespace

double mRoundToMultiple(const double& x, const double& unit) {
    return roundHalfAway(x / unit + 1.0E-14) * unit;
}

void mChooseCharAxisScale(const INT4& startGiven, const double& minimum, double& maximum, INT4& positions,
                          double& increment, double& reference, INT4& low, INT4& high) {
    const double lo = minimum;
    maximum = std::max(maximum, lo);
    const double hi = maximum;
    const INT4 N = positions;
    bool automatic = increment <= 0;
    double d = increment;
    if (automatic) {
        // the floor of 1e-8 shrinks with values below 1, so that data of about 1e-12 that
        // differ get an axis of their own instead of all standing at 0
        const double size = std::min(1.0, std::max(std::fabs(lo), std::fabs(hi)));
        d = hi == lo ? std::max(std::fabs(hi) * 0.1, 1.0)
                     : std::max({std::fabs(hi) * 1.0E-5, 1.0E-8 * size, (hi - lo) / (N + 0.001)});
        d = nice(d);
    }
    // the indexes are worked out as reals, so that an increment far too small for the range
    // never overflows them
    double lowIndex = 0, highIndex = 0;
    for (int guard = 0; guard < 5000; ++guard) {
        reference = roundHalfAway((hi - (N + 10) * d) / (10 * d)) * 10 * d;
        lowIndex = roundHalfAway((lo - reference) / d);
        highIndex = roundHalfAway((hi - reference) / d);
        if (lowIndex * d + reference - 0.1 * d > lo)
            lowIndex -= 1;
        lowIndex = 2 * std::trunc(lowIndex / 2);
        if (highIndex * d + reference + 0.1 * d < hi)
            highIndex += 1;
        highIndex = 2 * std::trunc((highIndex + 1) / 2);
        if (highIndex - lowIndex + 1 <= N)
            break;
        if (!automatic) {
            mLinePutText("* Increment increased to cover range");
            mLineEndAsError();
            automatic = true;
        }
        d = nice(d * 1.01);
    }
    low = static_cast<INT4>(std::clamp(lowIndex, -1.0e9, 1.0e9));
    high = static_cast<INT4>(std::clamp(highIndex, -1.0e9, 1.0e9));
    increment = d;
    if (startGiven != 0) {
        positions = high - low + 1;
        return;
    }
    const INT4 f = N - (high - low) - 1;
    low -= 2 * static_cast<INT4>(roundHalfAway(f * 0.25));
    if (lo >= 0) {
        const INT4 zero = static_cast<INT4>(roundHalfAway((0 - reference) / d));
        low = std::max(low, zero);
    }
    high = low + N - 1;
}

void mMergeSortIndex(const double* keys, INT4* index, INT4* work, const INT4& n) {
    std::vector<INT4> v(index, index + n);
    std::stable_sort(v.begin(), v.end(), [&](INT4 a, INT4 b) { return keys[a - 1] < keys[b - 1]; });
    std::copy(v.begin(), v.end(), index);
    (void)work;
}

void mCentreTextSpan(std::string_view text, const INT4& length, const INT4& first, const INT4& last,
                     const bool& vertical, INT4& start, INT4& shown) {
    INT4 L = length;
    const INT4 floorLength = std::max(1, length - 7);
    while (L > floorLength && L <= static_cast<INT4>(text.size()) &&
           text[static_cast<std::size_t>(L - 1)] == ' ')
        --L;
    if (L > std::abs(last - first) + 1) {
        start = first;
        shown = std::min(L, vertical ? g_SessionControl.iGraphHeight : g_SessionControl.iGraphWidth);
        return;
    }
    start = last <= first ? (first + last) / 2 + L / 2 : (first + last) / 2 - L / 2;
    if (start < first) {
        L -= first - start;
        start = first;
    }
    shown = L;
    if (shown < 1)
        mPutInternalError("OPLOTS  ", "402400");
}
