#include "stats/control_charts/chart_compute.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/control_charts/chart_constants.h"
#include "stats/control_charts/chart_settings.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr double M = kMissingValue;
constexpr std::string_view kCannotProcess = "Could not process command with the provided data";
constexpr std::string_view kOutOfRange = "Estimate parameters out of range.";

void chartComputeErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void forcedEmptyLine() {
    mLineEndAsError();
}

// What one computation works on: the plotted points, their subgroups' values and stages.
struct Frame {
    const ControlChartSettings& s;
    INT4 K = 0;                              // plotted points
    std::vector<std::vector<double>> groups; // the present (transformed) values of each subgroup
    std::vector<double> stat;                // plotted statistic (missing: none)
    std::vector<double> mean;                // subgroup means
    std::vector<double> n;                   // counts (-1: none)
    PointStages stage;
    std::vector<std::pair<INT4, INT4>> ranges;

    explicit Frame(const ControlChartSettings& settings) : s(settings) {}
    INT4 stages() const { return std::max<INT4>(1, s.stages); }
    INT4 stageOf(INT4 i) const { return stage[static_cast<std::size_t>(i)]; }
    bool inRange(INT4 i) const { // i from 0
        for (const auto& [a, b] : ranges)
            if (i + 1 >= a && i + 1 <= b)
                return true;
        return false;
    }
    // the subgroup estimates stage st (0: every stage)
    bool estimates(INT4 i, INT4 st) const {
        return inRange(i) && (st == 0 || stageOf(i) == st) &&
               mIsPresentValue(stat[static_cast<std::size_t>(i)]);
    }
};

// The stage of point i (from 0) as the settings give it: 1 past their list (a chart without
// HPROCESS keeps none).
INT4 settingsStage(const ControlChartSettings& s, INT4 i) {
    return i < static_cast<INT4>(s.stageOf.size()) ? s.stageOf[static_cast<std::size_t>(i)] : 1;
}

double lambdaOf(const ControlChartSettings& s, INT4 stage) {
    if (s.boxcox.empty())
        return M;
    const std::size_t k = s.boxcox.size() == 1 ? 0 : static_cast<std::size_t>(stage - 1);
    return k < s.boxcox.size() ? s.boxcox[k] : s.boxcox.back();
}

double transform(double x, double lambda) {
    if (!mIsPresentValue(x) || !mIsPresentValue(lambda))
        return x;
    return lambda == 0 ? std::log(x) : std::pow(x, lambda);
}

// The estimation ranges: the given ones, or all points; false (with the error line) when a
// range ends beyond the last point.
bool setRanges(Frame& f, bool xbar = false) {
    if (!f.s.estimateGiven) {
        f.ranges = {{1, f.K}};
        return true;
    }
    f.ranges = f.s.ranges;
    for (const auto& r : f.ranges)
        if (r.second > f.K) {
            chartComputeErrorLine(kOutOfRange);
            if (xbar)
                forcedEmptyLine();
            return false;
        }
    return true;
}

// The subgroup pass of the subgrouped charts: the present transformed values of each subgroup,
// the number of points, and the column-size warning.
void subgroupPass(Frame& f, const std::vector<double>& values, bool stagesApply) {
    const ControlChartSettings& s = f.s;
    const INT4 L = static_cast<INT4>(values.size());
    bool warned = false;
    f.K = 0;
    for (INT4 i = 0; i < s.N; ++i) {
        INT4 m = s.subSize[static_cast<std::size_t>(i)];
        const INT4 first = s.subStart[static_cast<std::size_t>(i)];
        if (first + m > L) {
            if (!warned) {
                mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_COLUMN_SIZE_NOT_MULTIPLE));
                mLinePutText(" of subgroup size or extra subscript");
                mLineEndAsError();
                warned = true;
            }
            m = std::max(0, L - first);
        }
        const INT4 st = stagesApply ? settingsStage(s, i) : 1;
        const double lambda = lambdaOf(s, st);
        std::vector<double> g;
        for (INT4 r = first; r < first + m; ++r)
            if (mIsPresentValue(values[static_cast<std::size_t>(r)]))
                g.push_back(transform(values[static_cast<std::size_t>(r)], lambda));
        f.groups.push_back(std::move(g));
        f.stage.push_back(st);
        f.K = i + 1;
        if (first + m >= L)
            break;
    }
    for (const auto& g : f.groups) {
        double sum = 0;
        for (double v : g)
            sum += v;
        f.mean.push_back(g.empty() ? M : sum / static_cast<double>(g.size()));
        f.n.push_back(g.empty() ? -1.0 : static_cast<double>(g.size()));
    }
}

double sumSquares(const std::vector<double>& g, double mean) {
    double ss = 0;
    for (double v : g)
        ss += (v - mean) * (v - mean);
    return ss;
}

double c4Of(INT4 n) {
    double c4 = 1, c5 = 0;
    mGetC4Constants(n, c4, c5);
    return c4;
}

// Pooled standard deviation of the estimation subgroups of stage st: sigma and the degrees of
// freedom (0: none).
double pooled(const Frame& f, INT4 st, double& d, double* sp = nullptr) {
    double ss = 0;
    d = 0;
    for (INT4 i = 0; i < f.K; ++i) {
        if (!f.estimates(i, st) || f.n[static_cast<std::size_t>(i)] < 1)
            continue;
        const auto& g = f.groups[static_cast<std::size_t>(i)];
        ss += sumSquares(g, f.mean[static_cast<std::size_t>(i)]);
        d += static_cast<double>(g.size()) - 1.0;
    }
    if (d < 1)
        return M;
    const double s = std::sqrt(ss / d);
    if (sp != nullptr)
        *sp = s;
    return s / c4Of(static_cast<INT4>(d) + 1);
}

// The check that every subgroup of the stage has one value (the moving-range estimates of the
// subgrouped charts); `nominal` checks the layout's sizes instead of the counts.
bool singleValueSubgroups(const Frame& f, INT4 st, bool nominal) {
    for (INT4 i = 0; i < f.K; ++i) {
        if (st != 0 && f.stageOf(i) != st)
            continue;
        const double size =
            nominal ? f.s.subSize[static_cast<std::size_t>(i)] : f.n[static_cast<std::size_t>(i)];
        if (size > 1) {
            chartComputeErrorLine(mStringText(MSG_SUBGROUP_SIZE_MUST_BE_1));
            return false;
        }
        if (f.n[static_cast<std::size_t>(i)] < 1) {
            chartComputeErrorLine(mStringText(MSG_SUBGROUP_CONTAINING_MISSING_DATA_IS));
            return false;
        }
    }
    return true;
}

// Calls take(range) for each moving range of w consecutive values inside the estimation ranges
// whose first and last point belong to stage st (0: any) and that hold no absent value, in order.
template <class Take>
void forEachMovingRange(const Frame& f, const std::vector<double>& v, INT4 st, INT4 w, Take take) {
    // (every range of the stage when every point is of it)
    const bool anyStage = st == 0 || f.stage.allOf(st);
    for (const auto& [a, b] : f.ranges) {
        if (b - a + 1 < w)
            continue;
        if (anyStage && w == 2) {
            for (INT4 j = a - 1; j + 1 <= b - 1; ++j) {
                const double x0 = v[static_cast<std::size_t>(j)], x1 = v[static_cast<std::size_t>(j) + 1];
                if (mIsPresentValue(x0) && mIsPresentValue(x1))
                    take(std::max(std::max(-M, x0), x1) - std::min(std::min(M, x0), x1));
            }
            continue;
        }
        for (INT4 j = a - 1; j + w - 1 <= b - 1; ++j) {
            const INT4 last = j + w - 1;
            if (st != 0 && (f.stageOf(j) != st || f.stageOf(last) != st))
                continue;
            double lo = M, hi = -M;
            bool ok = true;
            for (INT4 t = j; t <= last && ok; ++t) {
                const double x = v[static_cast<std::size_t>(t)];
                ok = mIsPresentValue(x);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            if (ok)
                take(hi - lo);
        }
    }
}

std::vector<double> movingRanges(const Frame& f, const std::vector<double>& v, INT4 st, INT4 w) {
    std::vector<double> out;
    forEachMovingRange(f, v, st, w, [&](double range) { out.push_back(range); });
    return out;
}

bool rangeConstants(INT4 n, double& d2, double& d3, double& d4) {
    const INT4 before = mGetErrorCount();
    mGetRangeConstants(n, d2, d3, d4);
    return mGetErrorCount() == before;
}

double averageMovingRange(const Frame& f, const std::vector<double>& v, INT4 st, std::string_view none) {
    // summed in the order of the ranges, with no list of them
    double sum = 0;
    std::size_t count = 0;
    forEachMovingRange(f, v, st, f.s.rspan, [&](double range) { sum += range, ++count; });
    if (count == 0) {
        chartComputeErrorLine(none);
        return M;
    }
    double d2 = 1, d3 = 0, d4 = 1;
    if (!rangeConstants(f.s.rspan, d2, d3, d4))
        return M;
    return sum / static_cast<double>(count) / d2;
}

double medianMovingRange(const Frame& f, const std::vector<double>& v, INT4 st) {
    std::vector<double> r = movingRanges(f, v, st, f.s.rspan);
    if (r.empty()) {
        chartComputeErrorLine(kCannotProcess);
        return M;
    }
    std::sort(r.begin(), r.end());
    const std::size_t m = r.size();
    const double median = m % 2 == 1 ? r[m / 2] : 0.5 * (r[m / 2 - 1] + r[m / 2]);
    double d2 = 1, d3 = 0, d4 = 1;
    if (!rangeConstants(f.s.rspan, d2, d3, d4))
        return M;
    return median / d4;
}

double rbarSigma(const Frame& f, INT4 st) {
    double num = 0, den = 0;
    for (INT4 i = 0; i < f.K; ++i) {
        const auto& g = f.groups[static_cast<std::size_t>(i)];
        if (!f.estimates(i, st) || g.size() < 2)
            continue;
        const auto [lo, hi] = std::minmax_element(g.begin(), g.end());
        double d2 = 1, d3 = 1, d4 = 1;
        if (!rangeConstants(static_cast<INT4>(g.size()), d2, d3, d4))
            return M;
        const double w = d2 * d2 / (d3 * d3);
        num += w * (*hi - *lo) / d2;
        den += w;
    }
    if (den <= 0) {
        chartComputeErrorLine(kCannotProcess);
        return M;
    }
    return num / den;
}

double sbarSigma(const Frame& f, INT4 st) {
    double num = 0, den = 0;
    for (INT4 i = 0; i < f.K; ++i) {
        const auto& g = f.groups[static_cast<std::size_t>(i)];
        const double mean = f.mean[static_cast<std::size_t>(i)];
        if (!f.estimates(i, st) || !mIsPresentValue(mean) || g.size() < 2)
            continue;
        const INT4 n = static_cast<INT4>(g.size());
        const double s = std::sqrt(sumSquares(g, mean) / (n - 1));
        const double c4 = c4Of(n);
        const double h = c4 * c4 / (1 - c4 * c4);
        num += h * s / c4;
        den += h;
    }
    if (den <= 0) {
        chartComputeErrorLine(kCannotProcess);
        return M;
    }
    return num / den;
}

double givenFor(const std::vector<double>& list, INT4 stage) {
    if (list.empty())
        return M;
    const std::size_t k = list.size() == 1 ? 0 : static_cast<std::size_t>(stage - 1);
    return k < list.size() ? list[k] : list.back();
}

// The SUBG override of the sizes used for the limits; false after message 63.
bool subgOverride(const ControlChartSettings& s, std::vector<double>& n, INT4 K, bool real) {
    if (!s.subgGiven)
        return true;
    for (INT4 i = 0; i < K; ++i) {
        double v = M;
        if (s.subgKind == 1) {
            v = s.subgValue;
        } else if (s.subgKind == 3) {
            const INT4 c = static_cast<INT4>(s.subgValue);
            if (i < mGetRCRowCtByRef(COLUMN_VARIABLE, c))
                v = g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, c) + i + 1);
        } else {
            mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
            return false;
        }
        n[static_cast<std::size_t>(i)] = !mIsPresentValue(v) ? -1.0 : real ? v : std::nearbyint(v);
    }
    return true;
}

// How a chart bounds its limits.
struct Bounds {
    bool floorZero = false;    // the lower limit is at least 0
    bool ceilingOne = false;   // the upper limit is at most 1
    bool ceilingSize = false;  // the upper limit is at most n(i)
    bool boundsBefore = false; // floor and ceiling come before the UPPER/LOWER clipping
};

void clip(const ControlChartSettings& s, double& upper, double& lower) {
    if (mIsPresentValue(s.upperBound) && mIsPresentValue(upper) && s.upperBound < upper)
        upper = s.upperBound;
    if (mIsPresentValue(s.lowerBound) && mIsPresentValue(lower) && s.lowerBound > lower)
        lower = s.lowerBound;
}

// The upper and lower limits `multiple` standard deviations from the centre, bounded as the
// chart bounds them (n: the point's count); false when the point has no limits.
bool limitsOf(const ControlChartSettings& s, const Bounds& b, double centre, double sd, double multiple,
              double n, double& up, double& lo) {
    if (!mIsPresentValue(centre) || !mIsPresentValue(sd))
        return false;
    up = centre + multiple * sd;
    lo = centre - multiple * sd;
    auto bound = [&] {
        if (b.ceilingOne && up > 1)
            up = 1;
        if (b.ceilingSize && up > n)
            up = n;
        if (b.floorZero && lo <= 0)
            lo = 0;
    };
    if (b.boundsBefore)
        bound();
    if (s.slimGiven)
        clip(s, up, lo);
    if (!b.boundsBefore)
        bound();
    return true;
}

// The statistic and the HLIN lines, the first series of every chart; false when the chart has
// no limit series (HLIN without SLIMITS).
bool writeFirstSeries(Frame& f, ChartResult& r) {
    const ControlChartSettings& s = f.s;
    const INT4 K = f.K;
    const bool plain = s.hlines.empty() && !s.slimGiven;
    r.series.clear();
    r.series.push_back(std::move(f.stat)); // the frame's statistic is not read after this
    for (const auto& [kind, value] : plain ? std::vector<std::pair<INT4, double>>{} : s.hlines) {
        std::vector<double> line(static_cast<std::size_t>(K), M);
        if (kind == 1) {
            std::fill(line.begin(), line.end(), value);
        } else {
            const INT4 c = static_cast<INT4>(value);
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, c);
            for (INT4 i = 0; i < K && i < rows; ++i)
                line[static_cast<std::size_t>(i)] = g_CellStore.real(offset + i + 1);
        }
        r.series.push_back(std::move(line));
    }
    return plain || s.slimGiven;
}

std::vector<double> limitMultiples(const ControlChartSettings& s) {
    return s.slimGiven ? s.slim : std::vector<double>{3.0};
}

// Writes the series of the chart from the statistic and the centre and standard deviation of
// the plotted statistic at each point (missing: no limits).
void writeSeries(Frame& f, ChartResult& r, std::vector<double> centre, const std::vector<double>& sd,
                 const Bounds& b, const std::vector<double>& n) {
    const ControlChartSettings& s = f.s;
    const INT4 K = f.K;
    if (!writeFirstSeries(f, r))
        return;
    const std::vector<double> multiples = limitMultiples(s);
    const std::size_t m = multiples.size();
    std::vector<std::vector<double>> upper(m, std::vector<double>(static_cast<std::size_t>(K), M));
    std::vector<std::vector<double>> lower(m, std::vector<double>(static_cast<std::size_t>(K), M));
    for (std::size_t k = 0; k < m; ++k) {
        for (INT4 i = 0; i < K; ++i) {
            const auto u = static_cast<std::size_t>(i);
            double up = M, lo = M;
            if (!limitsOf(s, b, centre[u], sd[u], multiples[k], b.ceilingSize ? n[u] : M, up, lo))
                continue;
            upper[k][u] = up;
            lower[k][u] = lo;
        }
    }
    for (auto& u : upper)
        r.series.push_back(std::move(u));
    for (auto& l : lower)
        r.series.push_back(std::move(l));
    r.series.push_back(std::move(centre));
}

// The same for a chart whose centre and standard deviation are those of each point's stage
// (r.center and r.sigma) and whose limits do not depend on the point's count: the lines are
// level over each stage and kept as their runs.
void writeStageSeries(Frame& f, ChartResult& r, const Bounds& b) {
    const ControlChartSettings& s = f.s;
    const INT4 K = f.K;
    // the stages' runs of points
    std::vector<std::pair<INT4, INT4>> runs; // end (exclusive) and stage
    for (INT4 i = 0; i < K; ++i)
        if (runs.empty() || f.stageOf(i) != runs.back().second)
            runs.push_back({i + 1, f.stageOf(i)});
        else
            runs.back().first = i + 1;
    if (!writeFirstSeries(f, r))
        return;
    const std::vector<double> multiples = limitMultiples(s);
    const std::size_t m = multiples.size();
    std::vector<std::vector<std::pair<INT4, double>>> upper(m), lower(m);
    std::vector<std::pair<INT4, double>> centre;
    for (const auto& [end, stage] : runs) {
        const auto st = static_cast<std::size_t>(stage - 1);
        for (std::size_t k = 0; k < m; ++k) {
            double up = M, lo = M;
            if (!limitsOf(s, b, r.center[st], r.sigma[st], multiples[k], M, up, lo))
                up = lo = M;
            upper[k].push_back({end, up});
            lower[k].push_back({end, lo});
        }
        centre.push_back({end, r.center[st]});
    }
    for (auto& u : upper)
        r.series.push_back(ChartSeries::levels(std::move(u)));
    for (auto& l : lower)
        r.series.push_back(ChartSeries::levels(std::move(l)));
    r.series.push_back(ChartSeries::levels(std::move(centre)));
}

bool detail() {
    return g_OutputState.iDetailLevel >= 6;
}

void detailLine(std::initializer_list<std::pair<std::string_view, double>> parts) {
    for (const auto& [text, value] : parts) {
        mLinePutText(text);
        mPutChartDetailValue(value, 8, 3);
    }
    mLineEnd();
}

void finish(Frame& f, ChartResult& r) {
    r.points = f.K;
    r.stageOfPoint = std::move(f.stage);
}

// ---- X-bar, S, R

bool computeSubgroupChart(const std::vector<double>& values, ChartResult& r) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 kind = s.kind;
    if (kind == CHART_R)
        for (INT4 i = 0; i < s.N; ++i)
            if (s.subSize[static_cast<std::size_t>(i)] > 100) {
                chartComputeErrorLine(mStringText(MSG_SUBGROUP_SIZE_MUST_BE_LESS_THAN_OR_EQUAL));
                return false;
            }
    Frame f(s);
    subgroupPass(f, values, true);
    for (INT4 i = 0; i < f.K; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const auto& g = f.groups[u];
        if (kind == CHART_XBAR) {
            f.stat.push_back(f.mean[u]);
        } else if (g.size() < 2) {
            f.mean[u] = M;
            f.n[u] = -1;
            f.stat.push_back(M);
        } else if (kind == CHART_S) {
            f.stat.push_back(std::sqrt(sumSquares(g, f.mean[u]) / static_cast<double>(g.size() - 1)));
        } else {
            const auto [lo, hi] = std::minmax_element(g.begin(), g.end());
            f.stat.push_back(*hi - *lo);
        }
    }
    if (!setRanges(f, kind == CHART_XBAR))
        return false;
    const INT4 S = f.stages();
    std::vector<double> mu(static_cast<std::size_t>(S), M), sigma(static_cast<std::size_t>(S), M);
    for (INT4 st = 1; st <= S; ++st) {
        const auto u = static_cast<std::size_t>(st - 1);
        if (kind == CHART_XBAR) {
            if (s.muGiven) {
                mu[u] = givenFor(s.mu, st);
            } else {
                double sum = 0, count = 0;
                for (INT4 i = 0; i < f.K; ++i)
                    if (f.estimates(i, st)) {
                        if (f.n[static_cast<std::size_t>(i)] < 1)
                            mPutInternalError("QCHART  ", "022000");
                        sum += f.n[static_cast<std::size_t>(i)] * f.mean[static_cast<std::size_t>(i)];
                        count += f.n[static_cast<std::size_t>(i)];
                    }
                if (count < 1) {
                    chartComputeErrorLine(kCannotProcess);
                    forcedEmptyLine();
                    return false;
                }
                mu[u] = sum / count;
            }
        }
        if (s.sigmaGiven) {
            sigma[u] = givenFor(s.sigma, st);
            continue;
        }
        double sg = M;
        if (kind == CHART_XBAR && s.mmr) {
            if (!singleValueSubgroups(f, st, true))
                return false;
            sg = medianMovingRange(f, f.stat, st);
        } else if ((kind == CHART_XBAR || kind == CHART_R) && s.rbar) {
            sg = rbarSigma(f, st);
        } else if ((kind == CHART_XBAR || kind == CHART_S) && s.sbar) {
            sg = sbarSigma(f, st);
        } else {
            double d = 0;
            sg = pooled(f, st, d);
            if (d < 1) {
                if (kind != CHART_XBAR) {
                    chartComputeErrorLine(kCannotProcess);
                    return false;
                }
                if (!singleValueSubgroups(f, st, true))
                    return false;
                sg = averageMovingRange(f, f.stat, st, "Subgroup size must be 1.");
            } else if (g_ControlChartSettings.rspanState == 1) {
                g_ControlChartSettings.rspanState = -1;
            }
        }
        if (!mIsPresentValue(sg) || mGetErrorCount() > 0)
            return false;
        sigma[u] = sg;
    }
    std::vector<double> n = f.n;
    if (!subgOverride(s, n, f.K, false))
        return false;
    std::vector<double> centre(static_cast<std::size_t>(f.K), M), sd = centre;
    std::vector<double> handCentre(static_cast<std::size_t>(S), M), handSigma(static_cast<std::size_t>(S), M);
    for (INT4 i = 0; i < f.K; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const auto st = static_cast<std::size_t>(f.stageOf(i) - 1);
        const double ni = n[u];
        if (kind == CHART_XBAR) {
            centre[u] = mu[st];
            if (ni > 0)
                sd[u] = sigma[st] / std::sqrt(ni);
        } else if (ni >= 2) {
            if (kind == CHART_S) {
                double c4 = 1, c5 = 0;
                mGetC4Constants(static_cast<INT4>(ni), c4, c5);
                centre[u] = c4 * sigma[st];
                sd[u] = c5 * sigma[st];
            } else {
                double d2 = 1, d3 = 0, d4 = 1;
                if (!rangeConstants(static_cast<INT4>(ni), d2, d3, d4))
                    return false;
                centre[u] = d2 * sigma[st];
                sd[u] = d3 * sigma[st];
            }
            handCentre[st] = centre[u];
            handSigma[st] = sd[u];
        }
    }
    Bounds b;
    b.floorZero = kind != CHART_XBAR;
    writeSeries(f, r, std::move(centre), sd, b, n);
    if (kind == CHART_XBAR) {
        r.para[0] = mu[0];
        r.para[1] = sigma[0];
        r.paraCount = 2;
    }
    if (detail())
        for (INT4 st = 0; st < S; ++st) {
            if (kind == CHART_XBAR)
                detailLine({{"MU = ", mu[static_cast<std::size_t>(st)]},
                            {", SIGMA = ", sigma[static_cast<std::size_t>(st)]}});
            else
                detailLine({{"SIGMA = ", sigma[static_cast<std::size_t>(st)]}});
        }
    r.center.assign(static_cast<std::size_t>(S), M);
    r.sigma.assign(static_cast<std::size_t>(S), M);
    r.unequal.assign(static_cast<std::size_t>(S), 0);
    for (INT4 st = 1; st <= S; ++st) {
        const auto u = static_cast<std::size_t>(st - 1);
        if (kind == CHART_XBAR) {
            double first = M;
            bool equal = true, any = false;
            for (INT4 i = 0; i < f.K; ++i) {
                if (f.stageOf(i) != st)
                    continue;
                if (!any)
                    first = n[static_cast<std::size_t>(i)], any = true;
                else if (n[static_cast<std::size_t>(i)] != first)
                    equal = false;
            }
            r.unequal[u] = equal ? 0 : 1;
            r.center[u] = mu[u];
            r.sigma[u] = equal && first > 0 ? sigma[u] / std::sqrt(first) : sigma[u];
        } else {
            r.center[u] = handCentre[u];
            r.sigma[u] = handSigma[u];
        }
    }
    r.n = n;
    finish(f, r);
    return true;
}

// ---- individuals and moving range

bool computeIndividualsOrRange(std::vector<double> values, ChartResult& r) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 kind = s.kind;
    Frame f(s);
    f.K = static_cast<INT4>(values.size());
    const INT4 w = s.rspan;
    if (w < 2 || w > f.K) {
        chartComputeErrorLine(mStringText(MSG_ILLEGAL_RSPAN_VALUE));
        return false;
    }
    // the transformed values; without a transformation they are the values themselves
    std::vector<double> x;
    const INT4 listed = std::min<INT4>(f.K, static_cast<INT4>(s.stageOf.size()));
    for (INT4 i = 0; i < listed; ++i)
        f.stage.push_back(settingsStage(s, i));
    f.stage.append(static_cast<std::size_t>(f.K - listed), 1); // the stage of points past the list
    if (!s.boxcox.empty()) {
        x.assign(values.size(), M);
        for (INT4 i = 0; i < f.K; ++i)
            x[static_cast<std::size_t>(i)] =
                transform(values[static_cast<std::size_t>(i)], lambdaOf(s, f.stageOf(i)));
    }
    if (kind == CHART_I) {
        // the individuals are the statistic: the values are read from it below
        f.stat = s.boxcox.empty() ? std::move(values) : std::move(x);
    } else if (s.boxcox.empty() && f.stage.runs().size() == 1) {
        // one stage and the values as they are: each range over the w values up to its point
        f.stat.assign(values.size(), M);
        for (INT4 t = w - 1; t < f.K; ++t) {
            double lo = M, hi = -M;
            bool ok = true;
            for (INT4 j = t - w + 1; j <= t && ok; ++j) {
                const double v = values[static_cast<std::size_t>(j)];
                ok = mIsPresentValue(v);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (ok)
                f.stat[static_cast<std::size_t>(t)] = hi - lo;
        }
    } else {
        f.stat.assign(values.size(), M);
        INT4 inStage = 0;
        for (INT4 t = 0; t < f.K; ++t) {
            inStage = t > 0 && f.stageOf(t) == f.stageOf(t - 1) ? inStage + 1 : 1;
            if (inStage < w)
                continue;
            const double lambda = lambdaOf(s, f.stageOf(t));
            double lo = M, hi = -M;
            bool ok = true;
            for (INT4 j = t - w + 1; j <= t && ok; ++j) {
                const double v = transform(values[static_cast<std::size_t>(j)], lambda);
                ok = mIsPresentValue(v);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (ok)
                f.stat[static_cast<std::size_t>(t)] = hi - lo;
        }
    }
    const std::vector<double>& xs = kind == CHART_I ? f.stat : s.boxcox.empty() ? values : x;
    if (!setRanges(f))
        return false;
    const INT4 S = f.stages();
    double d2 = 1, d3 = 0, d4 = 1;
    if (!rangeConstants(w, d2, d3, d4))
        return false;
    r.center.assign(static_cast<std::size_t>(S), M);
    r.sigma.assign(static_cast<std::size_t>(S), M);
    r.unequal.assign(static_cast<std::size_t>(S), 0);
    std::vector<double> sigmaOf(static_cast<std::size_t>(S), M);
    for (INT4 st = 1; st <= S; ++st) {
        const auto u = static_cast<std::size_t>(st - 1);
        if (kind == CHART_I) {
            double sum = 0, count = 0;
            if (f.stage.allOf(st) && !s.estimateGiven) {
                // every point estimates the stage: the present values summed in order
                for (const double v : xs)
                    if (mIsPresentValue(v))
                        sum += v, count += 1;
            } else {
                for (INT4 i = 0; i < f.K; ++i)
                    if (f.inRange(i) && f.stageOf(i) == st &&
                        mIsPresentValue(xs[static_cast<std::size_t>(i)]))
                        sum += xs[static_cast<std::size_t>(i)], count += 1;
            }
            if (count == 0) {
                chartComputeErrorLine(kCannotProcess);
                return false;
            }
            r.center[u] = s.muGiven ? givenFor(s.mu, st) : sum / count;
        }
        double sg = M;
        if (s.sigmaGiven)
            sg = givenFor(s.sigma, st);
        else if (s.mmr)
            sg = medianMovingRange(f, xs, st);
        else
            sg = averageMovingRange(f, xs, st, kCannotProcess);
        if (!mIsPresentValue(sg))
            return false;
        sigmaOf[u] = sg;
        if (kind == CHART_I) {
            r.sigma[u] = sg;
        } else {
            r.center[u] = d2 * sg;
            r.sigma[u] = d3 * sg;
        }
    }
    // each point's centre and standard deviation are its stage's
    Bounds b;
    b.floorZero = kind == CHART_MR;
    writeStageSeries(f, r, b);
    if (detail())
        for (INT4 st = 0; st < S; ++st) {
            if (kind == CHART_I)
                detailLine({{"MU = ", r.center[static_cast<std::size_t>(st)]},
                            {", SIGMA = ", sigmaOf[static_cast<std::size_t>(st)]}});
            else
                detailLine({{"SIGMA = ", sigmaOf[static_cast<std::size_t>(st)]}});
        }
    // each point is one value: no counts are kept
    finish(f, r);
    return true;
}

// ---- moving average and EWMA

bool computeTimeWeighted(const std::vector<double>& values, ChartResult& r) {
    ControlChartSettings& s = g_ControlChartSettings;
    const bool ewma = s.kind == CHART_EWMA;
    if (!ewma && s.span > s.N) {
        chartComputeErrorLine(kCannotProcess);
        return false;
    }
    if (ewma && s.weight < 0) {
        chartComputeErrorLine(mStringText(MSG_WEIGHT_SUBCOMMAND_NOT_SPECIFIED));
        return false;
    }
    Frame f(s);
    subgroupPass(f, values, false);
    if (ewma)
        for (double m : f.mean)
            if (!mIsPresentValue(m)) {
                chartComputeErrorLine(mStringText(MSG_COULD_NOT_PROCESS_COMMAND_WITH_MISSING));
                return false;
            }
    f.stat = f.mean;
    if (!setRanges(f))
        return false;
    // estimation over all stages at once
    double N = 0, sum = 0;
    for (INT4 i = 0; i < f.K; ++i)
        if (f.estimates(i, 0)) {
            if (f.n[static_cast<std::size_t>(i)] < 1)
                mPutInternalError("QCHART  ", ewma ? "237300" : "157600");
            N += f.n[static_cast<std::size_t>(i)];
            sum += f.n[static_cast<std::size_t>(i)] * f.mean[static_cast<std::size_t>(i)];
        }
    if (N < 1) {
        chartComputeErrorLine(kCannotProcess);
        return false;
    }
    double mu = sum / N, sigma = M, sp = 0;
    if (s.mmr) {
        if (!singleValueSubgroups(f, 0, false))
            return false;
        sigma = medianMovingRange(f, f.mean, 0);
    } else if (s.rbar) {
        sigma = rbarSigma(f, 0);
    } else if (s.sbar) {
        sigma = sbarSigma(f, 0);
    } else {
        double d = 0;
        sigma = pooled(f, 0, d, &sp);
        if (d < 1) {
            if (!singleValueSubgroups(f, 0, false))
                return false;
            sigma = averageMovingRange(f, f.mean, 0, "Subgroup size must be 1.");
        } else if (s.rspanState == 1) {
            s.rspanState = -1;
        }
    }
    if (!mIsPresentValue(sigma) || mGetErrorCount() > 0)
        return false;
    if (s.sigmaGiven)
        sigma = s.sigma.front();
    if (s.muGiven)
        mu = s.mu.front();
    std::vector<double> n = f.n;
    if (!subgOverride(s, n, f.K, false))
        return false;
    const INT4 K = f.K;
    std::vector<double> se(static_cast<std::size_t>(K), M);
    std::vector<double> stat(static_cast<std::size_t>(K), M);
    const double w = s.weight;
    if (ewma && w > 1) {
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return false;
    }
    double variance = 0; // V(t): the variance of the EWMA's point t over (w sigma)^2
    bool anyTerm = false;
    for (INT4 t = 0; t < K; ++t) {
        const auto u = static_cast<std::size_t>(t);
        if (!ewma) {
            const INT4 first = std::max(0, t - s.span + 1);
            const double width = t - first + 1;
            double total = 0, inverse = 0;
            bool ok = true, anyN = false;
            for (INT4 j = first; j <= t; ++j) {
                const auto v = static_cast<std::size_t>(j);
                ok = ok && mIsPresentValue(f.mean[v]);
                if (ok)
                    total += f.mean[v];
                if (n[v] > 0)
                    inverse += 1.0 / n[v], anyN = true;
            }
            if (ok)
                stat[u] = total / width;
            if ((ok || s.subgGiven) && anyN)
                se[u] = std::sqrt(inverse) / width;
            if (!ok && !s.subgGiven)
                se[u] = M;
        } else {
            const double previous = t == 0 ? mu : stat[u - 1];
            if (mIsPresentValue(previous) && mIsPresentValue(f.mean[u]))
                stat[u] = w * f.mean[u] + (1 - w) * previous;
            if (w == 1) {
                if (n[u] > 0)
                    se[u] = sigma * std::sqrt(1.0 / n[u]);
            } else {
                // V(t), the sum of (1 - w)^(2 (t - i)) / n(i) over the subgroups i <= t with
                // observations, kept as it runs: V(t) = (1 - w)^2 V(t - 1) + 1 / n(t).
                variance *= (1 - w) * (1 - w);
                if (n[u] > 0) {
                    variance += 1.0 / n[u];
                    anyTerm = true;
                }
                if (anyTerm)
                    se[u] = w * sigma * std::sqrt(variance);
            }
        }
    }
    f.stat = stat;
    std::vector<double> centre(static_cast<std::size_t>(K), mu), sd(static_cast<std::size_t>(K), M);
    for (INT4 t = 0; t < K; ++t)
        if (mIsPresentValue(se[static_cast<std::size_t>(t)]))
            sd[static_cast<std::size_t>(t)] =
                ewma ? se[static_cast<std::size_t>(t)] : sigma * se[static_cast<std::size_t>(t)];
    writeSeries(f, r, std::move(centre), sd, Bounds{}, n);
    if (detail())
        detailLine(ewma ? std::initializer_list<std::pair<std::string_view, double>>{{"MU = ", mu},
                                                                                     {", SP = ", sp},
                                                                                     {", SIGMA = ", sigma}}
                        : std::initializer_list<std::pair<std::string_view, double>>{
                              {"MU", mu}, {", SP", sp}, {", SIGMA", sigma}});
    r.center = {mu};
    r.sigma = {sigma};
    r.unequal = {0};
    r.n = n;
    finish(f, r);
    return true;
}

// ---- attributes

bool computeAttributes(const std::vector<double>& values, const std::vector<double>& sizesIn,
                       ChartResult& r) {
    const ControlChartSettings& s = g_ControlChartSettings;
    const INT4 kind = s.kind;
    Frame f(s);
    f.K = static_cast<INT4>(values.size());
    for (INT4 i = 0; i < f.K; ++i)
        f.stage.push_back(i < static_cast<INT4>(s.stageOf.size()) ? s.stageOf[static_cast<std::size_t>(i)]
                                                                  : 1);
    std::vector<double> n(static_cast<std::size_t>(f.K), -1.0);
    for (INT4 i = 0; i < f.K; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (kind != CHART_C && u < sizesIn.size())
            n[u] = sizesIn[u];
        const double c = values[u];
        double v = M;
        if (kind == CHART_C)
            v = c;
        else if (kind == CHART_U)
            v = n[u] > 0 && mIsPresentValue(c) ? c / n[u] : M;
        else if (kind == CHART_P)
            v = n[u] >= 1 && mIsPresentValue(c) ? c / n[u] : M;
        else
            v = n[u] >= 1 && mIsPresentValue(c) ? c : M;
        f.stat.push_back(v);
    }
    if (!setRanges(f))
        return false;
    if (kind == CHART_C && s.subgGiven) {
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return false;
    }
    const INT4 S = f.stages();
    std::vector<double> param(static_cast<std::size_t>(S), M);
    for (INT4 st = 1; st <= S; ++st) {
        const auto u = static_cast<std::size_t>(st - 1);
        const bool given = kind == CHART_P || kind == CHART_NP ? !s.p.empty() : s.muGiven;
        if (given) {
            param[u] = givenFor(kind == CHART_P || kind == CHART_NP ? s.p : s.mu, st);
            continue;
        }
        double sc = 0, sn = 0;
        for (INT4 i = 0; i < f.K; ++i) {
            const auto v = static_cast<std::size_t>(i);
            if (!f.inRange(i) || f.stageOf(i) != st || !mIsPresentValue(values[v]))
                continue;
            if (kind == CHART_C) {
                sc += values[v], sn += 1;
            } else if (n[v] > 0) {
                sc += values[v], sn += n[v];
            }
        }
        if (kind == CHART_C || kind == CHART_U) {
            if (sn <= 0) {
                chartComputeErrorLine(mStringText(MSG_NOT_ENOUGH_DATA_TO_ESTIMATE_PARAMETERS));
                return false;
            }
        } else if (sn < 1) {
            chartComputeErrorLine(kCannotProcess);
            return false;
        }
        param[u] = sc / sn;
    }
    if (kind != CHART_C && !subgOverride(s, n, f.K, kind == CHART_U))
        return false;
    std::vector<double> centre(static_cast<std::size_t>(f.K), M), sd = centre;
    r.center.assign(static_cast<std::size_t>(S), M);
    r.sigma.assign(static_cast<std::size_t>(S), M);
    r.unequal.assign(static_cast<std::size_t>(S), 0);
    for (INT4 st = 1; st <= S; ++st) {
        const auto u = static_cast<std::size_t>(st - 1);
        const double q = param[u];
        double first = M;
        bool any = false, equal = true;
        for (INT4 i = 0; i < f.K; ++i) {
            if (f.stageOf(i) != st)
                continue;
            const auto v = static_cast<std::size_t>(i);
            if (kind != CHART_C) {
                if (!any)
                    first = n[v], any = true;
                else if (n[v] != first)
                    equal = false;
            }
            const bool countPresent = mIsPresentValue(values[v]);
            double se = M;
            if (kind == CHART_C)
                se = std::sqrt(q);
            else if (kind == CHART_U && n[v] > 0 && countPresent)
                se = std::sqrt(q / n[v]);
            else if (kind == CHART_P && n[v] >= 1 && countPresent)
                se = std::sqrt(q * (1 - q) / n[v]);
            else if (kind == CHART_NP && n[v] >= 1 && countPresent)
                se = std::sqrt(n[v] * q * (1 - q));
            sd[v] = se;
            if (kind == CHART_NP)
                centre[v] = mIsPresentValue(se) ? n[v] * q : M;
            else
                centre[v] = q;
        }
        r.unequal[u] = kind == CHART_C || equal ? 0 : 1;
        r.center[u] = q;
        if (kind == CHART_C) {
            r.sigma[u] = std::sqrt(q);
        } else if (equal && any && first > 0) {
            if (kind == CHART_U)
                r.sigma[u] = std::sqrt(q / first);
            else if (kind == CHART_P)
                r.sigma[u] = std::sqrt(q * (1 - q) / first);
            else {
                r.center[u] = first * q;
                r.sigma[u] = std::sqrt(first * q * (1 - q));
            }
        }
    }
    Bounds b;
    b.floorZero = true;
    b.ceilingOne = kind == CHART_P;
    b.ceilingSize = kind == CHART_NP;
    b.boundsBefore = kind == CHART_P;
    writeSeries(f, r, std::move(centre), sd, b, n);
    if (kind == CHART_P || kind == CHART_U) {
        r.para[0] = param.back();
        r.paraCount = 1;
    }
    if (detail())
        for (double q : param)
            detailLine({{kind == CHART_P || kind == CHART_NP ? "P = " : "MU = ", q}});
    r.n = n;
    finish(f, r);
    return true;
}

} // namespace

INT4 mChartSeriesCount() {
    const ControlChartSettings& s = g_ControlChartSettings;
    if (s.hlines.empty() && !s.slimGiven)
        return 4;
    const INT4 H = static_cast<INT4>(s.hlines.size());
    return 1 + H + (s.slimGiven ? 2 * static_cast<INT4>(s.slim.size()) + 1 : 0);
}

bool mComputeControlChart(std::vector<double> values, const std::vector<double>& sizes, ChartResult& r) {
    r = ChartResult{};
    switch (g_ControlChartSettings.kind) {
    case CHART_XBAR:
    case CHART_S:
    case CHART_R:
        return computeSubgroupChart(values, r);
    case CHART_I:
    case CHART_MR:
        return computeIndividualsOrRange(std::move(values), r);
    case CHART_MA:
    case CHART_EWMA:
        return computeTimeWeighted(values, r);
    default:
        return computeAttributes(values, sizes, r);
    }
}

INT4 mChartFixedWidth(double value, INT4 decimals) {
    if (!mIsPresentValue(value) || !std::isfinite(value))
        return 1;
    const double rounded = std::fabs(value) + 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    INT4 digits = 1;
    for (double power = 10.0; power <= rounded && digits < 40; power *= 10.0)
        ++digits;
    return digits + (decimals > 0 ? decimals + 1 : 0) + (value < 0.0 ? 1 : 0);
}

void mPutChartDetailValue(double value, INT4 width, INT4 decimals) {
    constexpr INT4 kWidest = 20; // beyond it the exponent form reads better than the digits
    mLinePutNonzero(value, std::clamp(mChartFixedWidth(value, decimals), width, kWidest), decimals);
}
