#include "stats/glm/interval_plot.h"

#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/anova/level_intervals.h"
#include "stats/fitting/report_lines.h"
#include "stats/model_terms/glm_state.h"

#include <algorithm>
#include <cmath>

namespace {

INT4 alternative() {
    return g_GlmState.comparisons.i4CtrlAlternative;
}

// lead dashes, the whole groups "+---------", then "+" and dashes for the rest of w.
void putAxis(INT4 lead, INT4 groups, INT4 w) {
    mLinePutText(std::string(static_cast<std::size_t>(std::max(lead, 0)), '-'));
    for (INT4 g = 0; g < groups; ++g)
        mLinePutText("+---------");
    const INT4 rest = w - 10 * groups - lead;
    if (rest > 0) {
        mLinePutChar('+');
        mLinePutText(std::string(static_cast<std::size_t>(rest - 1), '-'));
    }
}

// The plot position (from 1) of x; far-off values stay within a line's length.
INT4 position(double x, double x0, double step) {
    const double p = std::trunc((x - x0) / step + 1.0);
    return std::isnan(p) ? 1 : static_cast<INT4>(std::clamp(p, -1.0, 600.0));
}

} // namespace

void mGetColumnDecimals(const INT4& start, const INT4& n, double& largest, double& smallest, INT4& decimals,
                        const double* realView) {
    largest = 0.0;
    smallest = 1.0E20;
    for (INT4 i = 0; i < n; ++i) {
        const double v = realView[start - 1 + i];
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    decimals = std::min({6, regline::decimalsFor(largest, 6), regline::decimalsFor(smallest, 4)});
}

void mPutIntervalScale(const INT4& kind, const double& givenUpper, const double& givenLower,
                       const double& largestCenter, const double& smallestCenter, double& lower,
                       const INT4& w, double& upper, double& t0, INT4& groups, INT4& lead, double& step,
                       double& x0) {
    if (kind == 2) {
        lower = givenLower;
        upper = givenUpper;
    } else if (alternative() == -1) {
        lower = smallestCenter - 0.3 * (upper - smallestCenter);
    } else if (alternative() == 1) {
        upper = largestCenter + 0.3 * (largestCenter - lower);
    }
    mChooseChartScale(lower, upper, w, step, t0, lead);
    x0 = t0 - (lead + 0.5) * step;
    groups = (w - lead) / 10;
    putAxis(lead, groups, w);
}

void mPutIntervalBar(const INT4& kind, const double& lower, const double& center, const double& upper,
                     INT4& T, const double& step, const double& x0, const INT4& w) {
    const bool noLower = kind == 1 && alternative() == -1, noUpper = kind == 1 && alternative() == 1;
    const INT4 l = noLower ? 0 : position(lower, x0, step);
    const INT4 c = position(center, x0, step);
    const INT4 u = noUpper ? w + 1 : position(upper, x0, step);
    auto putAt = [&](INT4 column, char ch) {
        mLineSetPosition(T + std::max(column, 1));
        mLinePutChar(ch);
    };
    if (u == l) {
        putAt(l, '*');
        return;
    }
    for (INT4 k = l + 1; k < u && k <= w; ++k)
        putAt(k, '-');
    if (!noLower)
        putAt(l, '(');
    if (!noUpper)
        putAt(u, ')');
    putAt(c, '*');
}

void mPutIntervalAxis(const INT4& T, const INT4& lead, const INT4& groups, const INT4& w, const double& step,
                      const INT4& lastT, const double& t0) {
    mLineSkip(T);
    putAxis(lead, groups, w);
    mLineEnd();
    const INT4 d = regline::decimalsFor(10.0 * step, 2);
    mLineSetPosition(d == 0 ? lastT + lead - 5 : lastT + lead + d - 6);
    mLinePutFixed(mChartTickValue(t0, 10.0 * step, 0), 8, d);
    const INT4 labels = groups + (w - 10 * groups - lead > 0 ? 1 : 0);
    for (INT4 i = 1; i < labels; ++i) {
        mLineSkip(2);
        mLinePutFixed(mChartTickValue(t0, 10.0 * step, i), 8, d);
    }
    mLineEnd();
    mLineEnd();
}

void mPutIntervalColumnTitles(const INT4& kind, INT4& count) {
    const INT4 a = kind == 2 ? 0 : alternative();
    if (a == 0) {
        mLinePutText("     Lower    Center     Upper");
        count += 30;
    } else if (a == 1) {
        mLinePutText("     Lower   of Means");
        count += 21;
    } else {
        mLinePutText("   of Means       Upper");
        count += 23;
    }
    mLineSkip(2);
    count += 2;
}

void mPutIntervalDifferenceTitle(const INT4& kind, const INT4& skip) {
    if (kind != 1 || alternative() == 0)
        return;
    mLineSkip(skip);
    mLinePutText(alternative() == 1 ? "             Difference" : "   Difference");
    mLineEnd();
}
