#include "stats/reliability/probit_plots.h"

#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/reliability/life_characteristics.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_plot_positions.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool probitPlotsMissing(double v) {
    return !(std::fabs(v) < kMissingValue);
}

// A group's observed stress levels in increasing order, with their events and trials.
struct Observed {
    std::vector<double> stress, events, trials;
};

Observed observedInOrder(const ProbitPlotGroup& g) {
    std::vector<std::size_t> order(g.stress.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&g](std::size_t a, std::size_t b) { return g.stress[a] < g.stress[b]; });
    Observed o;
    for (std::size_t k : order) {
        o.stress.push_back(g.stress[k]);
        o.events.push_back(k < g.events.size() ? g.events[k] : kMissingValue);
        o.trials.push_back(k < g.trials.size() ? g.trials[k] : kMissingValue);
    }
    return o;
}

} // namespace

double mNetOfNaturalResponse(double p, double rate) {
    if (probitPlotsMissing(p) || !(rate > 0.0))
        return p;
    if (!(rate < 1.0))
        return kMissingValue;
    return std::clamp((p - rate) / (1.0 - rate), 0.0, 1.0);
}

std::vector<double> mProbitObservedProportions(const ProbitPlotGroup& g, std::vector<double>& stress) {
    const Observed o = observedInOrder(g);
    stress = o.stress;
    std::vector<double> p;
    for (std::size_t k = 0; k < o.stress.size(); ++k)
        p.push_back(!probitPlotsMissing(o.events[k]) && !probitPlotsMissing(o.trials[k]) && o.trials[k] > 0.0
                        ? o.events[k] / o.trials[k]
                        : kMissingValue);
    return p;
}

INT4 mProbitDistribution(INT4 link, INT4 transform) {
    if (link == 2)
        return transform == 0 ? LIFE_NORMAL : transform == 1 ? LIFE_LOGNORMAL10 : LIFE_LOGNORMAL;
    if (link == 1)
        return transform == 0 ? LIFE_LOGISTIC : LIFE_LOGLOGISTIC;
    return transform == 0 ? LIFE_EXTREME_VALUE : LIFE_WEIBULL;
}

std::vector<double> mMonotoneProportions(const std::vector<double>& events,
                                         const std::vector<double>& trials) {
    // pool adjacent violators: blocks of (events, trials) merged while a block's proportion is
    // above the next one's
    struct Block {
        double events, trials;
        std::size_t count;
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < events.size() && i < trials.size(); ++i) {
        blocks.push_back({events[i], trials[i], 1});
        while (blocks.size() >= 2) {
            const Block& b = blocks.back();
            const Block& a = blocks[blocks.size() - 2];
            if (!(a.trials > 0.0 && b.trials > 0.0) || a.events / a.trials <= b.events / b.trials)
                break;
            const Block merged{a.events + b.events, a.trials + b.trials, a.count + b.count};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    std::vector<double> p;
    for (const Block& b : blocks)
        for (std::size_t k = 0; k < b.count; ++k)
            p.push_back(b.trials > 0.0 ? b.events / b.trials : kMissingValue);
    return p;
}

namespace {

// Draws a probit graph's curves; with one curve the legend also gives the fitted distribution's
// location, scale, mean, standard deviation, median and interquartile range.
void drawCurves(LifePlotSettings& s, std::vector<LifePlotCurve>& curves, INT4 d, double z) {
    s.legendKind = curves.size() == 1 ? 1 : std::min<INT4>(static_cast<INT4>(curves.size()), 5);
    if (curves.size() == 1) {
        LifePlotStatistics& st = s.statistics;
        st.location = curves[0].location;
        st.scale = curves[0].scale;
        const LifeFittedModel model{d, {st.location, st.scale}, {0.0, 0.0, 0.0}, false};
        const LifeCharacteristics ch = mLifeCharacteristics(model, false, z);
        st.mttf = ch.values[LIFE_MEAN].estimate;
        st.stdev = ch.values[LIFE_STDDEV].estimate;
        st.median = ch.values[LIFE_MEDIAN].estimate;
        st.iqr = ch.values[LIFE_IQR].estimate;
    }
    LifePlotLayout layout;
    mDrawProbabilityPlot(s, curves, layout);
}

// The settings of a probit graph of the kind given, for distribution d: the response's groups
// labelled by their stress, with the confidence limits when asked for.
LifePlotSettings plotSettings(const ProbitPlotInput& in, INT4 kind, INT4 d) {
    LifePlotSettings s;
    s.kind = kind;
    s.distribution = d;
    s.estimation = 1;
    s.probit = true;
    s.confidence = in.confidence;
    s.confidenceLines = in.limits;
    s.confidenceText = in.limits;
    s.responses = {in.response};
    s.levelVariables = in.groups.size() > 1 ? 1 : 0;
    s.labelColumn = in.stress;
    return s;
}

// The cumulative failure plot: each group's probability of response over the common stress range
// (with the natural response rate, and its limits with CI), and the observed proportions of
// responders at the group's stresses as points; at most 10 groups a graph.
void drawCumulativePlots(const ProbitPlotInput& in, INT4 d, double lo, double hi) {
    for (std::size_t from = 0; from < in.groups.size(); from += 10) {
        const std::size_t to = std::min(in.groups.size(), from + 10);
        LifePlotSettings s = plotSettings(in, LIFE_PLOT_SURVIVAL, d);
        s.cumulative = true;
        s.helpId = 17005;
        std::vector<LifePlotCurve> curves;
        for (std::size_t i = from; i < to; ++i) {
            const ProbitPlotGroup& g = in.groups[i];
            LifePlotCurve c = mProbitStressCurve(in, g.moments, lo, hi, true);
            c.label = g.label;
            const ProbitTolerance t = mToleranceDistribution(g.moments);
            c.location = t.location;
            c.scale = t.scale;
            c.dataY = mProbitObservedProportions(g, c.dataX);
            if (in.print)
                mPrintPlotColumns("Fitted line", c.fitX, c.fitY, in.limits ? &c.lower : nullptr,
                                  in.limits ? &c.upper : nullptr);
            curves.push_back(std::move(c));
        }
        drawCurves(s, curves, d, in.z);
        if (mGetErrorCount() > 0)
            return;
    }
}

} // namespace

void mDrawProbitPlots(const ProbitPlotInput& in) {
    const INT4 d = mProbitDistribution(in.link, in.transform);
    std::vector<double> percents = in.percents;
    for (double p : mDefaultPercents())
        percents.push_back(p);
    // only the percents inside (0, 1) are points of the fitted line
    percents.erase(
        std::remove_if(percents.begin(), percents.end(), [](double p) { return !(p > 0.0 && p < 1.0); }),
        percents.end());
    std::sort(percents.begin(), percents.end());
    percents.erase(std::unique(percents.begin(), percents.end()), percents.end());
    // the common stress range of the survival curves
    double lo = kMissingValue, hi = -kMissingValue;
    for (const ProbitPlotGroup& g : in.groups)
        for (double x : g.stress)
            if (!probitPlotsMissing(x)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    for (INT4 kind : {LIFE_PLOT_PROBABILITY, LIFE_PLOT_SURVIVAL}) {
        if ((kind == LIFE_PLOT_PROBABILITY && !in.probabilityPlot) ||
            (kind == LIFE_PLOT_SURVIVAL && !in.survivalPlot))
            continue;
        for (std::size_t from = 0; from < in.groups.size(); from += 10) {
            const std::size_t to = std::min(in.groups.size(), from + 10);
            LifePlotSettings s = plotSettings(in, kind, d);
            s.helpId = kind == LIFE_PLOT_PROBABILITY ? 17001 : 17002;
            std::vector<LifePlotCurve> curves;
            double first = 0.01, last = 0.99;
            for (std::size_t i = from; i < to; ++i) {
                const ProbitPlotGroup& g = in.groups[i];
                LifePlotCurve c;
                c.label = g.label;
                const ProbitTolerance t = mToleranceDistribution(g.moments);
                c.location = t.location;
                c.scale = t.scale;
                if (kind == LIFE_PLOT_PROBABILITY) {
                    // the observed proportions as plot points: monotone in the stress (a response
                    // that falls with the stress through its non-responders, which rise), and net
                    // of the natural response (Abbott's formula), so that they estimate the
                    // tolerance distribution that the fitted line shows
                    const Observed o = observedInOrder(g);
                    const bool falling = g.moments.beta < 0.0;
                    std::vector<double> others;
                    for (std::size_t k = 0; k < o.events.size(); ++k)
                        others.push_back(probitPlotsMissing(o.events[k]) || probitPlotsMissing(o.trials[k])
                                             ? kMissingValue
                                             : o.trials[k] - o.events[k]);
                    std::vector<double> survival;
                    for (double p : mMonotoneProportions(falling ? others : o.events, o.trials)) {
                        if (falling && !probitPlotsMissing(p))
                            p = 1.0 - p;
                        const double net = mNetOfNaturalResponse(p, in.rate);
                        survival.push_back(probitPlotsMissing(net) ? kMissingValue : 1.0 - net);
                    }
                    // the points are the proportions responding, as the fitted line's percents
                    // are, also where the response falls with the stress
                    double a = 0.01, b = 0.99;
                    const LifePlotPoints points = mNonparametricPlotPoints(d, o.stress, survival, a, b);
                    c.dataX = points.times;
                    c.dataY = points.positions;
                    first = std::min({first, a, b});
                    last = std::max({last, a, b});
                }
                curves.push_back(c);
            }
            if (kind == LIFE_PLOT_PROBABILITY) {
                const PercentGrid grid = mExtendPercentGrid(d, percents, first, last);
                s.decades = grid.decades;
                s.top = grid.top;
                for (std::size_t i = from; i < to; ++i) {
                    LifePlotCurve& c = curves[i - from];
                    for (double p : grid.grid) {
                        const ProbitEstimate e = mProbitPercentile(in.link, in.transform,
                                                                   in.groups[i].moments, p, in.z, in.normal);
                        c.fitX.push_back(e.estimate);
                        c.fitY.push_back(mProbabilityAxisValue(d, p));
                        if (in.limits) {
                            c.lower.push_back(e.lower);
                            c.upper.push_back(e.upper);
                        }
                    }
                }
            } else if (lo < hi) {
                for (std::size_t i = from; i < to; ++i) {
                    LifePlotCurve& c = curves[i - from];
                    const LifePlotCurve curve = mProbitStressCurve(in, in.groups[i].moments, lo, hi, false);
                    c.fitX = curve.fitX;
                    c.fitY = curve.fitY;
                    c.lower = curve.lower;
                    c.upper = curve.upper;
                }
            }
            if (in.print)
                for (const LifePlotCurve& c : curves) {
                    if (kind == LIFE_PLOT_PROBABILITY)
                        mPrintPlotColumns("Plotting positions", c.dataX, c.dataY, nullptr, nullptr);
                    mPrintPlotColumns("Fitted line", c.fitX, c.fitY, in.limits ? &c.lower : nullptr,
                                      in.limits ? &c.upper : nullptr);
                }
            drawCurves(s, curves, d, in.z);
            if (mGetErrorCount() > 0)
                return;
        }
    }
    if (in.cumulativePlot && lo < hi)
        drawCumulativePlots(in, d, lo, hi);
}

LifePlotCurve mProbitStressCurve(const ProbitPlotInput& in, const ProbitGroupMoments& m, double lo, double hi,
                                 bool cumulative) {
    LifePlotCurve c;
    for (INT4 k = 0; k <= 200; ++k) {
        const double x = lo + (hi - lo) * k / 200.0;
        const ProbitProbability r =
            cumulative ? mProbitResponseAt(in.link, in.transform, m, in.rate, x, in.z, in.normal)
                       : mProbitSurvivalAt(in.link, in.transform, m, in.rate, x, in.z, in.normal);
        c.fitX.push_back(x);
        c.fitY.push_back(r.p);
        if (in.limits) {
            c.lower.push_back(r.lower);
            c.upper.push_back(r.upper);
        }
    }
    return c;
}
