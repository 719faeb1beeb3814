#include "stats/reliability/dist_analysis_actuarial.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/dist_analysis_tables.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr double M = kMissingValue;

bool finiteValue(double x) {
    return !mIsLifeMissing(std::fabs(x));
}

void putChosen(double x, INT4 width) {
    mLinePutFixed(x, width, mIsLifeMissing(std::fabs(x)) ? 0 : mChooseDecimals(x, 7));
}

bool refuse() {
    mPutErrorLine(mStringText(MSG_ACTUARIAL_METHOD_CANNOT_BE_PERFORMED_ON));
    return false;
}

// The endpoints of arbitrarily censored data from their intervals: each interval's end, 0, the
// common end of the left-censored units, and an open end when exact or right-censored units
// start at or beyond the last end.
bool endpointsFromIntervals(const std::vector<LifeCase>& cases, std::vector<double>& t) {
    t.clear();
    const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(a); };
    double leftUnits = 0.0;
    for (const LifeCase& c : cases)
        if (c.kind == LIFE_LEFT)
            leftUnits += c.count;
    double largestStart = -M, firstStart = M;
    bool firstStartKnown = false;
    bool leftSeen = false;
    double leftEnd = 0.0; // the end shared by every left-censored unit
    for (const LifeCase& c : cases) {
        switch (c.kind) {
        case LIFE_INTERVAL: {
            const double a = c.start, b = c.end;
            if (t.empty()) {
                if (leftUnits <= 0.0) {
                    t.push_back(a);
                    if (a > 0.0)
                        t.push_back(0.0);
                } else if (!firstStartKnown) {
                    firstStart = a;
                    firstStartKnown = true;
                }
            }
            t.push_back(b);
            if (t.size() > 1 && a < t[t.size() - 2] && !same(a, t[t.size() - 2]))
                return refuse();
            break;
        }
        case LIFE_LEFT: {
            const double b = c.end;
            if (!leftSeen) {
                leftSeen = true;
                leftEnd = b;
                t.push_back(0.0);
                if (firstStartKnown && b > firstStart)
                    return refuse();
                // without interval-censored units the left-censored end only has to differ from 0
                if (!same(b, t[0]) && (!firstStartKnown || b < t[0]))
                    t.push_back(b);
            } else if (!same(b, leftEnd)) {
                return refuse();
            }
            break;
        }
        default:
            largestStart = std::max(largestStart, c.start);
        }
    }
    double last = -M;
    for (double x : t)
        last = std::max(last, x);
    if (!t.empty() && (largestStart > last || same(largestStart, last)))
        t.push_back(M);
    if (t.empty() && largestStart > -M)
        t.push_back(M);
    if (t.size() < 2)
        return refuse();
    return true;
}

} // namespace

bool mActuarialEstimates(bool arbitrary, const std::vector<double>& endpoints,
                         const std::vector<LifeCase>& cases, double units, ActuarialTable& a) {
    a = ActuarialTable{};
    std::vector<double>& t = a.t;
    if (arbitrary) {
        if (!endpointsFromIntervals(cases, t))
            return false;
    } else {
        t = endpoints;
    }
    std::sort(t.begin(), t.end());
    std::vector<double> finiteEnds;
    for (double x : t)
        if (finiteValue(x))
            finiteEnds.push_back(x);
    double tau = mArrayTolerance(finiteEnds);
    const auto equal = [&tau](double x, double e) { return std::fabs(x - e) <= 1e-12 * std::fabs(x) + tau; };
    if (!arbitrary) {
        bool zero = false;
        for (double x : t)
            zero = zero || equal(x, 0.0);
        if (!zero)
            t.insert(t.begin(), 0.0);
        double largest = -M;
        for (const LifeCase& c : cases)
            largest = std::max(largest, c.start);
        if (!cases.empty() && finiteValue(t.back()) && (t.back() < largest || equal(t.back(), largest)))
            t.push_back(M);
    }
    std::size_t m = t.size();
    std::vector<double> d(m, 0.0), c(m, 0.0), e(m, 0.0);
    // the interval (from 0) that holds x: the first whose upper end is above x and not equal to it
    const auto holding = [&](double x) -> std::size_t {
        for (std::size_t j = 0; j + 1 < m; ++j) {
            const double u = t[j + 1];
            if (!finiteValue(u) || (x < u && std::fabs(x - u) > 1e-12 * std::fabs(u) + tau))
                return j;
        }
        return m;
    };
    for (const LifeCase& x : cases) {
        const double w = x.count;
        std::size_t j = m;
        switch (x.kind) {
        case LIFE_EXACT:
            j = holding(x.start);
            if (j < m)
                d[j] += w;
            break;
        case LIFE_LEFT:
            d[0] += w;
            break;
        case LIFE_RIGHT:
            if (!arbitrary) {
                j = holding(x.start);
                if (j < m)
                    c[j] += w;
                break;
            }
            for (std::size_t k = 0; k + 1 < m; ++k) {
                const double u = t[k + 1];
                if (finiteValue(u) && std::fabs(x.start - u) <= 1e-12 * std::fabs(u) + tau) {
                    e[k + 1] += w;
                    break;
                }
                if (!finiteValue(u) || x.start < u) {
                    c[k] += w;
                    break;
                }
            }
            break;
        default: // interval-censored: failed in the interval that its end closes
            for (std::size_t k = 0; k + 1 < m; ++k) {
                const double u = t[k + 1];
                if (!finiteValue(u) || x.end < u || std::fabs(x.end - u) <= 1e-12 * std::fabs(u) + tau) {
                    d[k] += w;
                    break;
                }
            }
        }
    }
    // trailing intervals holding nothing are dropped
    std::size_t intervals = m - 1;
    while (intervals > 0 && d[intervals - 1] == 0.0 && c[intervals - 1] == 0.0)
        --intervals;
    if (intervals == 0)
        return refuse();
    m = intervals + 1;
    t.resize(m);
    if (arbitrary && e[m - 1] >= 1.0)
        a.openEnd = true;
    else
        a.openEnd = c[m - 2] >= 1.0;
    a.openEnd = a.openEnd && finiteValue(t[m - 1]);

    // the life table
    a.survival.assign(m, M);
    a.survivalSe.assign(m, M);
    a.survival[0] = 1.0;
    a.survivalSe[0] = 0.0;
    double n = units, G = 0.0;
    std::vector<double> effective(m - 1, 0.0), width(m - 1, M);
    for (std::size_t j = 0; j + 1 < m; ++j) {
        if (arbitrary)
            n -= e[j];
        const double nj = n - c[j] / 2.0;
        effective[j] = nj;
        const double q = d[j] > 0.0 ? d[j] / nj : 0.0, p = 1.0 - q;
        const double w = finiteValue(t[j + 1]) ? t[j + 1] - t[j] : M;
        width[j] = w;
        a.entering.push_back(n);
        a.failed.push_back(d[j]);
        a.censored.push_back(c[j]);
        a.q.push_back(q);
        a.qSe.push_back(nj > 0.0 ? std::sqrt(q * p / nj) : M);
        const double S = a.survival[j];
        double f = M, fSe = M, h = M, hSe = M;
        if (!mIsLifeMissing(w)) {
            f = q * S / w;
            if (q > 0.0)
                fSe = f * std::sqrt(p / (q * nj) + G);
            h = 2.0 * q / ((1.0 + p) * w);
            if (q > 0.0 && nj > 0.0) {
                const double v = (1.0 - (w * h / 2.0) * (w * h / 2.0)) / (q * nj);
                hSe = v <= 0.0 ? 0.0 : h * std::sqrt(v);
            }
        }
        a.density.push_back(f);
        a.densitySe.push_back(fSe);
        a.hazard.push_back(h);
        a.hazardSe.push_back(hSe);
        a.survival[j + 1] = S * p;
        if (nj > 0.0 && p > 0.0) {
            G += q / (nj * p);
            a.survivalSe[j + 1] = a.survival[j + 1] * std::sqrt(G);
        }
        n -= d[j] + c[j];
    }

    // median residual lifetimes: from each endpoint k the time until the survival halves
    a.residual.assign(m, M);
    a.residualSe.assign(m, M);
    const std::size_t rows = a.lastReported() >= 1 ? a.lastReported() - 1 : 0;
    std::size_t i = 1; // endpoint index (from 0) where the search goes on
    for (std::size_t k = 0; k < rows && k + 1 < m; ++k) {
        const double half = a.survival[k] / 2.0;
        i = std::max(i, k + 1);
        while (i < m) {
            const double s = a.survival[i];
            const double tol = 1e-12 * s + 1e-14;
            if (finiteValue(t[i]) && !mIsLifeMissing(s) && (s < half || std::fabs(s - half) <= tol) &&
                s > tol)
                break;
            ++i;
        }
        if (i >= m)
            break;
        const double s0 = a.survival[i - 1], s1 = a.survival[i], w = width[i - 1];
        a.residual[k] = (t[i - 1] - t[k]) + (s0 - half) * w / (s0 - s1);
        const double f = a.density[i - 1];
        if (!mIsLifeMissing(f) && f > 0.0 && effective[k] > 0.0)
            a.residualSe[k] = a.survival[k] / (2.0 * f * std::sqrt(effective[k]));
    }
    return true;
}

void mPutActuarialTables(const ActuarialTable& a, INT4 side, INT4 detail, double confidence, double z) {
    if (detail <= 0)
        return;
    const std::size_t m = a.endpoints();
    const auto limits = [z](double r, double se, double& lower, double& upper) {
        lower = upper = M;
        if (!mIsLifeMissing(r) && !mIsLifeMissing(se)) {
            lower = std::max(r - z * se, 0.0);
            upper = r + z * se;
        }
    };
    if (!mIsLifeMissing(a.residual[0])) {
        regline::line("Characteristics of Variable");
        mLineEnd();
        double lower, upper;
        limits(a.residual[0], a.residualSe[0], lower, upper);
        mPutCharacteristicTable(side, 2, confidence, a.residual[0], a.residualSe[0], lower, upper);
        if (m >= 3 && !mIsLifeMissing(a.residual[1])) {
            regline::line("Additional Time from Time T until 50% of Running Units Fail");
            mLineEnd();
            mLinePutText("            Proportion of   Additional    Standard      ");
            mPutNormalLimitsHeading(side, confidence);
            mLinePutText("    Time T  Running Units         Time       Error");
            mLinePutText(side == LIFE_TWO_SIDED     ? "       Lower       Upper"
                         : side == LIFE_LOWER_BOUND ? "             Lower"
                                                    : "             Upper");
            mLineEnd();
            for (std::size_t k = 1; k + 1 < m && !mIsLifeMissing(a.residual[k]); ++k) {
                putChosen(a.t[k], 10);
                mLineSkip(9);
                mLinePutFixed(a.survival[k], 6, 4);
                mLineSkip(3);
                putChosen(a.residual[k], 10);
                mLineSkip(2);
                putChosen(a.residualSe[k], 10);
                mLineSkip(2);
                limits(a.residual[k], a.residualSe[k], lower, upper);
                mPutLimitsCells(side, lower, upper);
                mLineEnd();
            }
            mLineEnd();
        }
    }
    if (detail >= 2) {
        regline::line("Actuarial Table");
        regline::line("                                                      Conditional");
        regline::line("         Interval         Number   Number    Number   Probability  Standard");
        regline::line("     Lower       Upper  Entering   Failed  Censored    of Failure     Error");
        for (std::size_t j = 0; j + 1 < m; ++j) {
            putChosen(a.t[j], 10);
            mLineSkip(2);
            putChosen(a.t[j + 1], 10);
            mLineSkip(1);
            mLinePutInteger(static_cast<INT4>(a.entering[j]), 9);
            mLineSkip(1);
            mLinePutInteger(static_cast<INT4>(a.failed[j]), 8);
            mLineSkip(2);
            mLinePutInteger(static_cast<INT4>(a.censored[j]), 8);
            mLineSkip(8);
            mLinePutFixed(a.q[j], 6, 4);
            mLineSkip(4);
            mLinePutFixed(a.qSe[j], 6, 4);
            mLineEnd();
        }
        mLineEnd();
        mPutSurvivalTable(side, 1, a.lastReported() - 1, confidence, a.t, a.survival, a.survivalSe, z);
    }
    if (detail >= 3) {
        regline::line("                 Hazard    Standard     Density    Standard");
        regline::line("      Time    Estimates       Error   Estimates       Error");
        for (std::size_t j = 0; j + 1 < m; ++j) {
            if (!finiteValue(a.t[j + 1]))
                continue;
            putChosen((a.t[j] + a.t[j + 1]) / 2.0, 10);
            mLineSkip(3);
            putChosen(a.hazard[j], 10);
            mLineSkip(2);
            putChosen(a.hazardSe[j], 10);
            mLineSkip(2);
            putChosen(a.density[j], 10);
            mLineSkip(2);
            putChosen(a.densitySe[j], 10);
            mLineEnd();
        }
        mLineEnd();
    }
}
