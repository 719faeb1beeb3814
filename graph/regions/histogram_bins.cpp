#include "graph/regions/histogram_bins.h"
#include "graph/requests/graph_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable_data.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "graph/regions/axis_scale.h"
#include "services/decimals.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double binsRoundAway(double x) {
    return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
}

void finishFromMidpoints(HistogramIntervals& r) {
    const double h = r.width / 2;
    r.cuts.resize(static_cast<std::size_t>(r.n) + 1);
    for (INT4 j = 0; j <= r.n; ++j)
        r.cuts[static_cast<std::size_t>(j)] = r.firstMidpoint - h + j * r.width;
    r.lower = r.firstMidpoint - h;
    r.upper = r.lastMidpoint + h;
}

} // namespace

HistogramIntervals mChooseHistogramIntervals(const std::vector<std::vector<double>>& columns, INT4 nintMin,
                                             INT4 nintMax) {
    return mChooseHistogramIntervalsIn(std::vector<std::span<const double>>(columns.begin(), columns.end()),
                                       nintMin, nintMax);
}

HistogramIntervals mChooseHistogramIntervalsIn(const std::vector<std::span<const double>>& columns,
                                               INT4 nintMin, INT4 nintMax) {
    HistogramIntervals r;
    // each column's extremes, and theirs over all the columns, as one pass in order gives them
    std::vector<std::pair<double, double>> extremes;
    double lo = kMissingValue, hi = -kMissingValue;
    INT4 count = 0;
    for (const auto& column : columns) {
        double clo = kMissingValue, chi = -kMissingValue;
        mCellExtremes(column.data(), static_cast<INT4>(column.size()), clo, chi);
        extremes.emplace_back(clo, chi);
        lo = std::min(lo, clo);
        hi = std::max(hi, chi);
        INT4 missing = 0;
        for (const double x : column)
            missing += mIsMissingValue(x) ? 1 : 0;
        count += static_cast<INT4>(column.size()) - missing;
    }
    if (count == 0) {
        r.n = 1;
        r.width = 1.0;
        r.firstMidpoint = r.lastMidpoint = 0.0;
        finishFromMidpoints(r);
        return r;
    }
    const bool nint = nintMin >= 2;
    if (!nint) {
        // the coarsest power of ten of which every value is a whole multiple
        INT4 d = 9;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto& column = columns[c];
            const auto [clo, chi] = extremes[c];
            if (clo > chi)
                continue;
            INT4 k = 0;
            mDecimalsForValue(column.data(), static_cast<INT4>(column.size()), k, std::max(-clo, chi));
            d = std::min(d, k);
        }
        const double unit = std::pow(10.0, d);
        const double steps = binsRoundAway((hi - lo) / unit);
        if (steps + 1 <= 10) {
            r.n = static_cast<INT4>(steps) + 1;
            r.firstMidpoint = lo;
            r.lastMidpoint = hi;
            r.width = unit;
            finishFromMidpoints(r);
            return r;
        }
    }
    INT4 nmin = nintMin, nmax = nintMax;
    if (!nint) {
        nmin = static_cast<INT4>(binsRoundAway(std::cbrt(16.0 * count) + 0.5));
        nmax = nmin + static_cast<INT4>(binsRoundAway(nmin / 2.0));
    }
    const ScaleSettings settings{nmin, nmax, 0.15, 0.0, 0.0, 0.15, 0.5, 0.5, 1e-12};
    const ScaleResult scale = mComputeAxisScale(settings, lo, hi);
    r.firstMidpoint = scale.TMIN;
    r.lastMidpoint = scale.TMAX;
    r.width = scale.TINC;
    r.n = scale.NTIC;
    if (!nint) {
        const double h = r.width / 2;
        if (r.firstMidpoint + h <= lo) {
            r.firstMidpoint += r.width;
            --r.n;
        }
        if (r.lastMidpoint - h > hi) {
            r.lastMidpoint -= r.width;
            --r.n;
        }
        if (r.n <= 0) {
            r.n = 1;
            r.lastMidpoint += r.width;
        }
    }
    finishFromMidpoints(r);
    return r;
}

HistogramIntervals mIntervalsFromCutpoints(const std::vector<double>& cutpoints) {
    HistogramIntervals r;
    if (cutpoints.size() < 2)
        return r;
    r.cuts = cutpoints;
    r.n = static_cast<INT4>(cutpoints.size()) - 1;
    r.width = cutpoints[1] - cutpoints[0];
    r.lower = cutpoints.front();
    r.upper = cutpoints.back();
    r.firstMidpoint = (cutpoints[0] + cutpoints[1]) / 2;
    r.lastMidpoint = (cutpoints[cutpoints.size() - 2] + cutpoints.back()) / 2;
    return r;
}

HistogramIntervals mIntervalsFromMidpoints(const std::vector<double>& midpoints) {
    HistogramIntervals r;
    if (midpoints.empty())
        return r;
    r.n = static_cast<INT4>(midpoints.size());
    r.width = midpoints.size() >= 2 ? midpoints[1] - midpoints[0] : 1.0;
    const double h = r.width / 2;
    r.cuts.reserve(midpoints.size() + 1);
    for (const double m : midpoints)
        r.cuts.push_back(m - h);
    r.cuts.push_back(midpoints.back() + h);
    r.firstMidpoint = midpoints.front();
    r.lastMidpoint = midpoints.back();
    r.lower = r.cuts.front();
    r.upper = r.cuts.back();
    return r;
}

INT4 mFindHistogramInterval(const std::vector<double>& cuts, double x) {
    if (cuts.size() < 2 || mIsMissingValue(x))
        return -1;
    const std::size_t n = cuts.size() - 1;
    const double e = 1e-14 * std::max(-cuts.front(), cuts.back()) + 1e-12 * std::fabs(x);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (cuts[i] - e <= x && x < cuts[i + 1] - e)
            return static_cast<INT4>(i);
    if (cuts[n - 1] - e <= x && x <= cuts[n] + e)
        return static_cast<INT4>(n - 1);
    return -1;
}

std::vector<INT4> mCountHistogramValues(const std::vector<double>& cuts, std::span<const double> values,
                                        INT4& placed) {
    std::vector<INT4> counts(cuts.size() < 2 ? 0 : cuts.size() - 1, 0);
    placed = 0;
    if (counts.empty())
        return counts;
    if (!std::is_sorted(cuts.begin(), cuts.end())) {
        for (const double x : values) {
            const INT4 i = mFindHistogramInterval(cuts, x);
            if (i >= 0) {
                ++counts[static_cast<std::size_t>(i)];
                ++placed;
            }
        }
        return counts;
    }
    // With the cut points in order, a value's interval is the last whose lower cut it reaches (the
    // one mFindHistogramInterval finds first). As the cuts ascend, x reaches the first j of them
    // and none after: j is the one place where x reaches cut j - 1 and not cut j. The cuts are
    // mostly evenly spaced, so x's place among them is a first guess that is nearly always that
    // place; else the guess moves a step or two, and far off the halving finds it.
    const std::size_t n = cuts.size() - 1;
    const double spread = 1e-14 * std::max(-cuts.front(), cuts.back());
    const double perWidth = static_cast<double>(n) / (cuts[n] - cuts.front());
    const auto find = [&](double x) -> INT4 {
        if (mIsMissingValue(x))
            return -1;
        const double e = spread + 1e-12 * std::fabs(x);
        const auto reaches = [&](std::size_t k) { return cuts[k] - e <= x; };
        std::size_t j = 0;
        const double place = (x - cuts.front()) * perWidth;
        if (place >= 0.0 && place < static_cast<double>(n)) {
            j = static_cast<std::size_t>(place);
            if (reaches(j) && (j + 1 == n || !reaches(j + 1)))
                ++j; // the guess was the place: the usual case
            else {
                for (int step = 0; step < 4 && j < n && reaches(j); ++step)
                    ++j;
                for (int step = 0; step < 4 && j > 0 && !reaches(j - 1); ++step)
                    --j;
            }
        }
        if (!((j == 0 || reaches(j - 1)) && (j == n || !reaches(j)))) {
            const auto reached =
                std::partition_point(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(n),
                                     [&](double cut) { return cut - e <= x; });
            j = static_cast<std::size_t>(reached - cuts.begin());
        }
        if (j == 0)
            return -1;
        if (j < n)
            return static_cast<INT4>(j - 1);
        return x <= cuts[n] + e ? static_cast<INT4>(n - 1) : -1;
    };
    for (const double x : values) {
        const INT4 i = find(x);
        if (i >= 0) {
            ++counts[static_cast<std::size_t>(i)];
            ++placed;
        }
    }
    return counts;
}

std::vector<double> mHistogramBarHeights(const std::vector<double>& cuts, const std::vector<INT4>& counts,
                                         HistogramScale scale, bool cumulative) {
    INT4 total = 0;
    for (const INT4 c : counts)
        total += c;
    std::vector<double> heights(counts.size(), 0.0);
    if (total == 0)
        return heights;
    double running = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double c = counts[i];
        double h = c;
        if (scale == HistogramScale::Percent)
            h = 100.0 * c / total;
        else if (scale == HistogramScale::Density)
            h = c > 0 ? c / (total * (cuts[i + 1] - cuts[i])) : 0.0; // an empty interval may have no width
        running += h;
        heights[i] = cumulative ? running : h;
    }
    return heights;
}

namespace {
constexpr INT4 kMaxRequestIntervals = 100;
} // namespace

void mGetHistogramIntervals(INT4& n, std::vector<double>& cuts) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max(0, g_GraphState.rowCount)));
    for (INT4 r = 1; r <= g_GraphState.rowCount; ++r) {
        const double x = g_CellStore.real(g_GraphState.dataOffset + r);
        if (x != kMissingValue && mIsRowInMask(r) != 0)
            values.push_back(x);
    }
    const HistogramIntervals chosen = mChooseHistogramIntervalsIn({values}, 0, 0);
    n = std::clamp(chosen.n, 1, kMaxRequestIntervals);
    cuts.assign(chosen.cuts.begin(), chosen.cuts.begin() + std::min<std::size_t>(chosen.cuts.size(), n + 1));
}
