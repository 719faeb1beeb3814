#include "stats/reliability/life_plot_positions.h"

#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/turnbull.h"

#include <algorithm>
#include <cmath>

namespace {} // namespace

double mProbabilityAxisValue(INT4 distribution, double p) {
    if (!(p > 0.0 && p < 1.0))
        return kMissingValue;
    if (distribution == LIFE_EXPONENTIAL)
        return -std::log(1.0 - p);
    return mStdQuantileByCode(distribution, p);
}

std::vector<double> mProbabilityAxisValues(INT4 distribution, const std::vector<double>& p) {
    std::vector<double> values;
    values.reserve(p.size());
    for (double q : p)
        values.push_back(mProbabilityAxisValue(distribution, q));
    return values;
}

ProductLimitPositions mProductLimitPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                             const std::vector<LifeCase>& cases, double N) {
    ProductLimitPositions out;
    const double A = method == PLOT_BLOM ? 0.25 : 0.0;
    double r = method == PLOT_HERD_JOHNSON ? N + 1.0 : N;
    double S = 1.0;
    std::vector<double> raw; // survival form, before averaging
    for (const LifeCase& c : cases) {
        const double d = c.count;
        if (c.kind != LIFE_EXACT) {
            r -= d;
            continue;
        }
        const double u = 1.0 - d / (r + A);
        if (tieMode == PLOT_TIES_EACH) {
            const double prev = raw.empty() ? 1.0 : raw.back();
            for (INT4 k = 1; k <= c.count; ++k) {
                raw.push_back(prev - k * (prev - u * S) / d);
                out.multiplicities.push_back(1);
            }
        } else if (tieMode == PLOT_TIES_AVERAGE || tieMode == PLOT_TIES_LARGEST) {
            double q = tieMode == PLOT_TIES_AVERAGE ? S * (1.0 - (d + 1.0) / (2.0 * (r + A))) : u * S;
            if (method == PLOT_MODIFIED_KAPLAN_MEIER)
                q += (S - u * S) / (2.0 * d);
            raw.push_back(q);
            out.multiplicities.push_back(c.count);
        } else {
            mPutInternalError("LIFEMPUT", "024600");
        }
        S *= u;
        r -= d;
    }
    std::vector<double>& p = out.fractions;
    p = raw;
    if (method == PLOT_MODIFIED_KAPLAN_MEIER && tieMode == PLOT_TIES_EACH)
        for (std::size_t k = 0; k < p.size(); ++k)
            p[k] = ((k == 0 ? 1.0 : raw[k - 1]) + raw[k]) / 2.0;
    for (double& q : p) {
        if (method == PLOT_BLOM)
            q += 0.375 / (N + 0.25);
        q = 1.0 - q;
    }
    const std::size_t f = p.size();
    if (f >= 1 && p[f - 1] >= 1.0) {
        const double before = f >= 2 ? p[f - 2] : 0.0;
        p[f - 1] = before + 0.9 * (p[f - 1] - before);
    }
    if (f >= 1) {
        out.first = p.front();
        out.last = p.back();
    }
    out.positions = mProbabilityAxisValues(distribution, p);
    return out;
}

std::vector<double> mCollectFailureTimes(INT4 distribution, INT4 tieMode,
                                         const std::vector<LifeCase>& cases) {
    std::vector<double> times;
    for (const LifeCase& c : cases) {
        if (c.kind != LIFE_EXACT)
            continue;
        const double t = mIsLogLocationScale(distribution) ? std::max(c.start, 1e-12) : c.start;
        const INT4 copies = tieMode == PLOT_TIES_EACH ? c.count : 1;
        for (INT4 k = 0; k < copies; ++k)
            times.push_back(t);
    }
    return times;
}

LifePlotPoints mPlottingPositions(INT4 distribution, INT4 method, INT4 tieMode,
                                  const std::vector<LifeCase>& cases, double N, double* first, double* last) {
    LifePlotPoints points;
    points.times = mCollectFailureTimes(distribution, tieMode, cases);
    const ProductLimitPositions p = mProductLimitPositions(distribution, method, tieMode, cases, N);
    points.positions = p.positions;
    // a tie mode that gave no points leaves no times either
    points.times.resize(std::min(points.times.size(), points.positions.size()));
    if (first != nullptr)
        *first = p.first;
    if (last != nullptr)
        *last = p.last;
    return points;
}

void mCountFailures(const std::vector<LifeCase>& cases, INT4& rows, double& total) {
    rows = 0;
    total = 0.0;
    for (const LifeCase& c : cases)
        if (c.kind == LIFE_EXACT) {
            ++rows;
            total += c.count;
        }
}

LifePlotPoints mNonparametricPlotPoints(INT4 distribution, const std::vector<double>& times,
                                        const std::vector<double>& survival, double& first, double& last) {
    first = 0.01;
    last = 0.99;
    LifePlotPoints points;
    std::size_t k0 = 0;
    if (!survival.empty() && survival[0] >= 1.0)
        k0 = 1;
    for (std::size_t k = k0; k < survival.size() && k < times.size(); ++k) {
        points.times.push_back(times[k]);
        points.positions.push_back(mProbabilityAxisValue(distribution, 1.0 - survival[k]));
    }
    if (!points.times.empty()) {
        first = 1.0 - survival[k0];
        last = 1.0 - survival[k0 + points.times.size() - 1];
    }
    return points;
}

PercentGrid mExtendPercentGrid(INT4 distribution, const std::vector<double>& grid, double& first,
                               double& last) {
    PercentGrid out;
    double low = kMissingValue, high = -kMissingValue;
    for (double p : grid)
        if (!mIsLifeMissing(p)) {
            low = std::min(low, p);
            high = std::max(high, p);
        }
    first = std::min(low, first);
    last = std::max(high, last);
    out.top = last > 0.99 ? 1 : 0;
    if (out.top == 0 && (distribution == LIFE_EXPONENTIAL || first >= 0.01)) {
        out.grid = grid;
        return out;
    }
    if (first > 0.0 && first < 0.01 && distribution != LIFE_EXPONENTIAL)
        out.decades = static_cast<INT4>(std::lround(std::fabs(std::log10(first * (1.0 + 1e-12)) - 1.0))) - 2;
    out.decades = std::max<INT4>(out.decades, 0);
    for (INT4 k = out.decades + 2; k >= 3; --k)
        out.grid.push_back(std::pow(10.0, -k));
    out.grid.insert(out.grid.end(), grid.begin(), grid.end());
    // a plotted probability of 1 (every unit failed) has no place on the axis: the line ends at 0.999
    if (out.top == 1)
        out.grid.push_back(last < 1.0 ? std::max(last, 0.999) : 0.999);
    return out;
}

ProbabilityTicks mProbabilityAxisTicks(INT4 distribution, INT4 decades, INT4 top) {
    static const double kNormal[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
    static const double kExtreme[] = {0.01, 0.02, 0.03, 0.05, 0.1, 0.2,  0.3, 0.4,
                                      0.5,  0.6,  0.7,  0.8,  0.9, 0.95, 0.99};
    static const double kExponential[] = {0.1,  0.3,  0.5,  0.6,  0.7,  0.8, 0.9,
                                          0.93, 0.95, 0.96, 0.97, 0.98, 0.99};
    static const double kLow[] = {1e-7, 1e-6, 1e-5, 1e-4, 0.001, 0.01};
    static const INT4 kLowDecimals[] = {5, 4, 3, 2, 1, 0};
    ProbabilityTicks ticks;
    const double* main = nullptr;
    INT4 count = 0, lowAvailable = 0;
    if (distribution >= 1 && distribution <= 5) {
        main = kNormal, count = 13, lowAvailable = 5;
    } else if (distribution == 6 || distribution == 7 || distribution == 9) {
        main = kExtreme, count = 15, lowAvailable = 5;
    } else if (distribution == 8) {
        main = kExponential, count = 13, lowAvailable = 6;
    } else {
        mPutInternalError("LIFEMPUT", "636900");
        return ticks;
    }
    const auto add = [&ticks](double p, INT4 decimals) {
        char text[8] = {};
        mLinePutFormatted(100.0 * p, 7, decimals, text);
        ticks.probabilities.push_back(p);
        ticks.labels.emplace_back(text, 7);
    };
    const INT4 low = std::min(std::max<INT4>(decades, 0), lowAvailable);
    for (INT4 k = lowAvailable - low; k < lowAvailable; ++k)
        add(kLow[k], kLowDecimals[k]);
    for (INT4 k = 0; k<count; k += decades> 1 ? 2 : 1)
        add(main[k], 0);
    if (top > 0)
        add(0.999, 1);
    ticks.positions = mProbabilityAxisValues(distribution, ticks.probabilities);
    return ticks;
}

LifePlotPoints mTurnbullPlotPoints(INT4 distribution, const TurnbullResult& t, double& first, double& last) {
    LifePlotPoints points;
    first = 0.01;
    last = 0.99;
    for (std::size_t k = 0; k + 1 < t.survival.size() && k < t.right.size(); ++k) {
        const double p = 1.0 - t.survival[k];
        if (!(p > 0.0 && p < 1.0) || mIsLifeMissing(std::fabs(t.right[k])))
            continue;
        if (points.times.empty())
            first = p;
        last = p;
        points.times.push_back(t.right[k]);
        points.positions.push_back(mProbabilityAxisValue(distribution, p));
    }
    return points;
}
