#include "stats/reliability/dist_analysis_plots.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/dist_analysis.h"
#include "stats/reliability/dist_analysis_tables.h"
#include "stats/reliability/life_plot_positions.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_storage.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kCurvesPerGraph = 10;

bool distAnalysisPlotsMissing(double v) {
    return !(std::fabs(v) < kMissingValue);
}

// The times of a problem's parametric survival and hazard curves: 201 from the percentile at the
// smallest percent to the one at the largest (the PTIL percents with the default ones), either
// end replaced by XMIN or XMAX when given. Without failures the percentiles' lower bounds stand
// in for them.
std::vector<double> timeGrid(const DistPlotProblem& p) {
    const DistAnalysisSettings& S = g_DistAnalysisSettings;
    std::vector<double> grid;
    if (!p.fitted)
        return grid;
    double smallest = 0.01, largest = 0.99;
    for (double q : S.percents) {
        smallest = std::min(smallest, q);
        largest = std::max(largest, q);
    }
    const LifeEstimate a = mEvaluatePercentile(p.model, {1.0}, smallest, 1.0);
    const LifeEstimate b = mEvaluatePercentile(p.model, {1.0}, largest, 1.0);
    double lo = p.model.lowerBoundOnly ? a.lower : a.estimate;
    double hi = p.model.lowerBoundOnly ? b.lower : b.estimate;
    if (S.xminGiven)
        lo = S.xmin;
    if (S.xmaxGiven)
        hi = S.xmax;
    if (distAnalysisPlotsMissing(lo) || distAnalysisPlotsMissing(hi) || !(lo < hi))
        return grid;
    for (INT4 k = 0; k <= 200; ++k)
        grid.push_back(lo + (hi - lo) * k / 200.0);
    return grid;
}

} // namespace

void mDistributionPlotCurve(INT4 kind, const DistPlotProblem& p, const std::vector<double>& grid, double z,
                            bool limits, INT4 side, LifePlotCurve& curve) {
    curve = LifePlotCurve{};
    curve.label = p.label;
    curve.endTime = p.endTime;
    curve.failures = p.failures;
    curve.censored = p.censored;
    if (p.fitted) {
        curve.location = p.model.theta.empty() ? kMissingValue : p.model.theta[0];
        curve.scale = p.model.theta.size() > 1 ? p.model.theta[1] : 1.0;
        curve.fitStatistic = p.correlationShown ? p.correlation : p.andersonDarling;
    }
    const auto oneSided = [&](LifePlotCurve& c) {
        for (std::size_t k = 0; k < c.lower.size(); ++k) {
            if (side == LIFE_LOWER_BOUND && k < c.upper.size())
                c.upper[k] = kMissingValue;
            if (side == LIFE_UPPER_BOUND)
                c.lower[k] = kMissingValue;
        }
    };
    switch (kind) {
    case LIFE_PLOT_PROBABILITY:
        curve.dataX = p.points.times;
        curve.dataY = p.points.positions;
        if (p.fitted)
            mFittedProbabilityLine(p.model, grid, z, limits, curve);
        if (limits)
            oneSided(curve);
        break;
    case LIFE_PLOT_SURVIVAL:
    case LIFE_PLOT_HAZARD:
        if (!p.fitted)
            break;
        for (double t : grid) {
            // no failure before time 0 on the distributions of positive times
            if (!(t > 0.0) && mIsLogLocationScale(p.model.distribution)) {
                curve.fitX.push_back(t);
                curve.fitY.push_back(kind == LIFE_PLOT_SURVIVAL ? 1.0 : kMissingValue);
                if (limits && kind == LIFE_PLOT_SURVIVAL) {
                    curve.lower.push_back(1.0);
                    curve.upper.push_back(1.0);
                }
                continue;
            }
            if (kind == LIFE_PLOT_SURVIVAL) {
                const LifeEstimate e = mEvaluateSurvival(p.model, {1.0}, t, z);
                curve.fitX.push_back(t);
                curve.fitY.push_back(e.estimate);
                if (limits) {
                    curve.lower.push_back(e.lower);
                    curve.upper.push_back(e.upper);
                }
            } else {
                const double f = mLifeDensityAtTime(p.model, {1.0}, t);
                const double F = mLifeCdfAtTime(p.model, {1.0}, t);
                curve.fitX.push_back(t);
                curve.fitY.push_back(distAnalysisPlotsMissing(f) || distAnalysisPlotsMissing(F) || !(F < 1.0)
                                         ? kMissingValue
                                         : f / (1.0 - F));
            }
        }
        if (limits)
            oneSided(curve);
        break;
    case LIFE_PLOT_NP_SURVIVAL:
    case LIFE_PLOT_NP_HAZARD:
        for (std::size_t k = 0; k < p.times.size(); ++k) {
            curve.fitX.push_back(p.times[k]);
            if (kind == LIFE_PLOT_NP_SURVIVAL) {
                curve.fitY.push_back(p.survival[k]);
                if (limits) {
                    double lo = kMissingValue, hi = kMissingValue;
                    mNormalProbabilityLimits(p.survival[k], k < p.se.size() ? p.se[k] : kMissingValue, z, lo,
                                             hi);
                    curve.lower.push_back(side == LIFE_UPPER_BOUND ? kMissingValue : lo);
                    curve.upper.push_back(side == LIFE_LOWER_BOUND ? kMissingValue : hi);
                }
            } else if (p.hazardTimes.empty()) {
                curve.fitY.push_back(k < p.hazard.size() ? p.hazard[k] : kMissingValue);
            }
        }
        // the actuarial hazard belongs to the intervals' midpoints
        if (kind == LIFE_PLOT_NP_HAZARD && !p.hazardTimes.empty()) {
            curve.fitX = p.hazardTimes;
            curve.fitY = p.hazard;
        }
        break;
    default:
        break;
    }
}

namespace {

// A graph of the plots: its kind, its first problem, its settings and its curves.
struct DistPlotPlan {
    INT4 kind;
    std::size_t from;
    LifePlotSettings settings;
    std::vector<LifePlotCurve> curves;
};

// The statistics a graph of one problem shows beside its plot.
void setSingleProblemStatistics(INT4 kind, const DistPlotProblem& p, LifePlotSettings& s) {
    const DistAnalysisSettings& S = g_DistAnalysisSettings;
    LifePlotStatistics& t = s.statistics;
    if (kind == LIFE_PLOT_NP_SURVIVAL || kind == LIFE_PLOT_NP_HAZARD) {
        t.mttf = p.mean;
        t.median = p.median;
        t.iqr = p.iqr;
    } else if (p.fitted) {
        t.location = p.model.theta[0];
        t.scale = p.model.theta.size() > 1 ? p.model.theta[1] : 1.0;
        const LifeCharacteristics ch = mLifeCharacteristics(p.model, p.scaleFixed, S.z);
        t.mttf = ch.values[LIFE_MEAN].estimate;
        t.stdev = ch.values[LIFE_STDDEV].estimate;
        t.median = ch.values[LIFE_MEDIAN].estimate;
        t.iqr = ch.values[LIFE_IQR].estimate;
        t.andersonDarlingShown = !p.correlationShown;
        t.andersonDarling = p.andersonDarling;
        t.correlationShown = p.correlationShown;
        t.correlation = p.correlation;
        t.countsShown = !S.startEnd;
        t.failures = p.failures;
        t.censored = p.censored;
    }
}

// The settings and curves of one graph of the plot `kind` over the problems of `page`.
DistPlotPlan planDistributionGraph(INT4 kind, const INT4 (&help)[2], INT4 npMethod,
                                   const std::vector<const DistPlotProblem*>& page, std::size_t from) {
    const DistAnalysisSettings& S = g_DistAnalysisSettings;
    const INT4 d = S.distribution;
    const bool arbitrary = S.startEnd;
    LifePlotSettings s;
    s.kind = kind;
    s.distribution = d;
    s.estimation = S.method;
    s.historical = S.historical;
    s.nonparametric = npMethod;
    s.side = S.side;
    s.confidence = S.confidence;
    s.confidenceLines = S.ci && kind != LIFE_PLOT_HAZARD && kind != LIFE_PLOT_NP_HAZARD;
    s.confidenceText = s.confidenceLines;
    s.censorColumns = S.censors;
    s.timeCensored = S.timeCensored;
    s.failureCensored = S.failureCensored;
    s.censorTime = S.censorTime;
    s.censorFailures = S.censorFailures;
    s.arbitrary = arbitrary;
    s.levelVariables = S.by != 0 ? 1 : 0;
    for (const DistPlotProblem* p : page)
        if (S.by == 0 || s.responses.empty())
            s.responses.push_back(p->response);
    s.legendKind = page.size() == 1 ? 1 : std::min<INT4>(static_cast<INT4>(page.size()), 5);
    s.xminGiven = S.xminGiven;
    s.xmaxGiven = S.xmaxGiven;
    s.xmin = S.xmin;
    s.xmax = S.xmax;
    s.xLabel = S.xLabel;
    // without failures the plots show a Bayes analysis and lower bounds only
    s.bayes = S.setParameter;
    for (const DistPlotProblem* p : page)
        if (p->fitted && p->model.lowerBoundOnly) {
            s.bayes = true;
            ++s.lowerBoundCount;
        }
    s.helpId = help[arbitrary ? 1 : 0];
    // the grid of the fitted lines covers the plot points of every curve
    std::vector<double> grid;
    if (kind == LIFE_PLOT_PROBABILITY) {
        double first = 0.01, last = 0.99;
        for (const DistPlotProblem* p : page) {
            first = std::min(first, p->first);
            last = std::max(last, p->last);
        }
        const PercentGrid g = mExtendPercentGrid(d, mDefaultPercents(), first, last);
        grid = g.grid;
        s.decades = g.decades;
        s.top = g.top;
        // the probability-axis values of the user's limits, from the first curve's fit
        const DistPlotProblem& p0 = *page.front();
        if (p0.fitted) {
            if (S.xminGiven)
                s.yAtXmin = mProbabilityAxisValue(d, std::max(mLifeCdfAtTime(p0.model, {1.0}, S.xmin), 1e-7));
            if (S.xmaxGiven)
                s.yAtXmax =
                    mProbabilityAxisValue(d, std::min(mLifeCdfAtTime(p0.model, {1.0}, S.xmax), 0.9999999));
        }
    }
    const bool timeCurve = kind == LIFE_PLOT_SURVIVAL || kind == LIFE_PLOT_HAZARD;
    std::vector<LifePlotCurve> curves(page.size());
    for (std::size_t i = 0; i < page.size(); ++i)
        mDistributionPlotCurve(kind, *page[i], timeCurve ? timeGrid(*page[i]) : grid, S.z, s.confidenceLines,
                               S.side, curves[i]);
    if (page.size() == 1)
        setSingleProblemStatistics(kind, *page.front(), s);
    s.correlationColumn = !page.empty() && page.front()->correlationShown;
    return {kind, from, s, curves};
}

const LifePlotCurve* plannedCurve(const std::vector<DistPlotPlan>& plans, INT4 kind, std::size_t problem) {
    for (const DistPlotPlan& p : plans)
        if (p.kind == kind && problem >= p.from && problem < p.from + p.curves.size())
            return &p.curves[problem - p.from];
    return nullptr;
}

// The plotted values of the plot `kind` stored in `columns`, n problems a list: the points of
// the probability plot, or a parametric curve (with its limits).
void storePlottedCurves(const std::vector<DistPlotPlan>& plans, std::size_t n,
                        const std::vector<INT4>& columns, INT4 kind, bool points, bool limits) {
    if (columns.empty())
        return;
    for (std::size_t i = 0; i < n && mGetErrorCount() == 0; ++i) {
        const LifePlotCurve* c = plannedCurve(plans, kind, i);
        if (c == nullptr)
            continue;
        const std::vector<double>* lists[4] = {points ? &c->dataX : &c->fitX, points ? &c->dataY : &c->fitY,
                                               &c->lower, &c->upper};
        for (std::size_t k = 0; k < (limits ? 4u : 2u); ++k) {
            const std::size_t at = k * n + i;
            if (at >= columns.size())
                break;
            const std::vector<double>& values = *lists[k];
            if (!mAllocMissingColumn(static_cast<INT4>(values.size()), columns[at]))
                return;
            for (std::size_t row = 0; row < values.size(); ++row)
                mSetNumericCell(columns[at], static_cast<INT4>(row + 1), values[row]);
        }
    }
}

// The nonparametric curves stored as drawn: extended to the user's limits (survival: 3 points
// more, hazard: 1), so they are worked out as the plot does first. False when a column could
// not be made.
bool storeNonparametricCurves(const std::vector<DistPlotPlan>& plans, std::size_t n) {
    const DistAnalysisSettings& S = g_DistAnalysisSettings;
    for (INT4 kind : {LIFE_PLOT_NP_SURVIVAL, LIFE_PLOT_NP_HAZARD}) {
        const std::vector<INT4>& columns = kind == LIFE_PLOT_NP_SURVIVAL ? S.snco : S.hnco;
        if (columns.empty())
            continue;
        for (const DistPlotPlan& plan : plans) {
            if (plan.kind != kind || mGetErrorCount() > 0)
                continue;
            DistPlotPlan extended = plan;
            extended.settings.noRequest = true;
            LifePlotLayout layout;
            mDrawProbabilityPlot(extended.settings, extended.curves, layout);
            for (std::size_t j = 0; j < extended.curves.size() && mGetErrorCount() == 0; ++j) {
                const std::size_t i = plan.from + j;
                const LifePlotCurve& c = extended.curves[j];
                const std::vector<double>* lists[4] = {&c.fitX, &c.fitY, &c.lower, &c.upper};
                const std::size_t count = kind == LIFE_PLOT_NP_SURVIVAL && S.ci ? 4 : 2;
                for (std::size_t k = 0; k < count; ++k) {
                    const std::size_t at = k * n + i;
                    if (at >= columns.size())
                        break;
                    const std::vector<double>& values = *lists[k];
                    if (!mAllocMissingColumn(static_cast<INT4>(c.fitX.size()), columns[at]))
                        return false;
                    for (std::size_t row = 0; row < values.size() && row < c.fitX.size(); ++row)
                        mSetNumericCell(columns[at], static_cast<INT4>(row + 1), values[row]);
                }
            }
        }
    }
    return true;
}

// One printed table of plotted values: its title, then a row a point.
void putPlottedValuesTable(const char* title, const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>* lower, const std::vector<double>* upper) {
    mLinePutText(title);
    mLineEnd();
    mLineEnd();
    for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
        for (const std::vector<double>* column : {&x, &y, lower, upper}) {
            if (column == nullptr)
                continue;
            mLinePutFixed(k < column->size() ? (*column)[k] : kMissingValue, 18, 12);
            mLineSkip(2);
        }
        mLineEnd();
    }
    mLineEnd();
}

// The plotted values printed, problem by problem, before any graph.
void printPlottedValues(const std::vector<DistPlotPlan>& plans, std::size_t n) {
    const bool limits = g_DistAnalysisSettings.ci;
    const auto table = putPlottedValuesTable;
    for (std::size_t i = 0; i < n; ++i) {
        if (const LifePlotCurve* c = plannedCurve(plans, LIFE_PLOT_PROBABILITY, i)) {
            table("Plotting positions", c->dataX, c->dataY, nullptr, nullptr);
            table("Fitted line", c->fitX, c->fitY, limits ? &c->lower : nullptr,
                  limits ? &c->upper : nullptr);
        }
        if (const LifePlotCurve* c = plannedCurve(plans, LIFE_PLOT_SURVIVAL, i))
            table("Parametric Survival", c->fitX, c->fitY, limits ? &c->lower : nullptr,
                  limits ? &c->upper : nullptr);
        if (const LifePlotCurve* c = plannedCurve(plans, LIFE_PLOT_NP_SURVIVAL, i))
            table("nonparametric Survival", c->fitX, c->fitY, limits ? &c->lower : nullptr,
                  limits ? &c->upper : nullptr);
        if (const LifePlotCurve* c = plannedCurve(plans, LIFE_PLOT_HAZARD, i))
            table("Parametric hazard", c->fitX, c->fitY, nullptr, nullptr);
        if (const LifePlotCurve* c = plannedCurve(plans, LIFE_PLOT_NP_HAZARD, i))
            table("nonparametric hazard", c->fitX, c->fitY, nullptr, nullptr);
    }
}

} // namespace

void mDistributionAnalysisPlots(const std::vector<DistPlotProblem>& problems) {
    const DistAnalysisSettings& S = g_DistAnalysisSettings;
    if (problems.empty())
        return;
    const INT4 npMethod = S.kaplanMeier ? LIFE_NP_KAPLAN_MEIER
                          : S.actuarial ? LIFE_NP_ACTUARIAL
                                        : LIFE_NP_TURNBULL;
    const bool nonparametric = S.kaplanMeier || S.actuarial || S.turnbull;
    if (S.hazardPlot && nonparametric && npMethod == LIFE_NP_TURNBULL) {
        mLinePutText(std::string("* NOTE * ") +
                     mStringText(MSG_NOTE_HAZARD_PLOT_NOT_AVAILABLE_WITH_TURNBULL));
        mLineEndAsError();
        mLineEndAsError();
    }
    struct Request {
        INT4 kind;
        bool wanted;
        INT4 help[2];
    };
    const bool parametric = !S.noParametric;
    const Request requests[] = {
        {LIFE_PLOT_PROBABILITY, S.probabilityPlot && parametric, {15101, 15301}},
        {LIFE_PLOT_SURVIVAL, S.survivalPlot && parametric, {15102, 15302}},
        {LIFE_PLOT_NP_SURVIVAL, (S.survivalPlot || !S.snco.empty()) && nonparametric, {15151, 15351}},
        {LIFE_PLOT_HAZARD, S.hazardPlot && parametric, {15103, 15303}},
        {LIFE_PLOT_NP_HAZARD,
         (S.hazardPlot || !S.hnco.empty()) && nonparametric && npMethod != LIFE_NP_TURNBULL,
         {15152, 15353}},
    };
    // every graph's settings and curves, made before anything is printed, stored or drawn
    std::vector<DistPlotPlan> plans;
    for (const Request& r : requests) {
        if (!r.wanted)
            continue;
        for (std::size_t from = 0; from < problems.size(); from += kCurvesPerGraph) {
            const std::size_t to = std::min(problems.size(), from + kCurvesPerGraph);
            std::vector<const DistPlotProblem*> page;
            for (std::size_t i = from; i < to; ++i)
                page.push_back(&problems[i]);
            plans.push_back(planDistributionGraph(r.kind, r.help, npMethod, page, from));
        }
    }
    // the plotted values stored: the points of the probability plot, the parametric survival
    // curve (with its limits) and the parametric hazard curve, then the nonparametric curves
    const std::size_t n = problems.size();
    storePlottedCurves(plans, n, S.pcoo, LIFE_PLOT_PROBABILITY, true, false);
    storePlottedCurves(plans, n, S.spco, LIFE_PLOT_SURVIVAL, false, S.ci);
    storePlottedCurves(plans, n, S.hpco, LIFE_PLOT_HAZARD, false, false);
    if (!storeNonparametricCurves(plans, n) || mGetErrorCount() > 0)
        return;
    if (S.printFit)
        printPlottedValues(plans, n);
    if (S.noPlots)
        return;
    for (DistPlotPlan& plan : plans) {
        LifePlotLayout layout;
        mDrawProbabilityPlot(plan.settings, plan.curves, layout);
        if (mGetErrorCount() > 0)
            return;
    }
}
