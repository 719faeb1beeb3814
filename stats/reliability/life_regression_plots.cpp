#include "stats/reliability/life_regression_plots.h"

#include "services/ksx_message.h"
#include "services/output_line.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_plot_positions.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_start_values.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/turnbull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

INT4 mStandardizedResidualFamily(INT4 distribution) {
    switch (distribution) {
    case LIFE_LOGNORMAL:
    case LIFE_LOGNORMAL10:
        return LIFE_NORMAL;
    case LIFE_LOGLOGISTIC:
        return LIFE_LOGISTIC;
    case LIFE_WEIBULL:
    case LIFE_EXPONENTIAL:
    case LIFE_EXTREME_VALUE1:
        return LIFE_EXTREME_VALUE;
    default:
        return distribution;
    }
}

namespace {

// The residual plot's curve of start/end data: the Turnbull estimate of the residual intervals
// gives the plot points (its probability after each interval but the open last one, at the
// interval's upper end); the exponential reference of the Cox-Snell residuals is fitted to the
// intervals by maximum likelihood.
LifePlotCurve arbitraryResidualCurve(INT4 axis, const LifeResidualSample& sample, double& first,
                                     double& last) {
    TurnbullInput input;
    input.cases = sample.cases;
    double N = 0.0;
    for (const LifeCase& c : sample.cases) {
        N += c.count;
        if (c.kind == LIFE_LEFT)
            input.leftCount += c.count;
        if (c.kind == LIFE_RIGHT)
            input.rightCount += c.count;
    }
    LifePlotCurve curve;
    curve.label = sample.label;
    first = 0.01;
    last = 0.99;
    if (!sample.cases.empty()) {
        const TurnbullResult t = mTurnbullEstimate(input);
        bool any = false;
        for (std::size_t k = 0; k + 1 < t.survival.size() && k < t.right.size(); ++k) {
            const double p = 1.0 - t.survival[k];
            if (!(p > 0.0 && p < 1.0) || mIsLifeMissing(std::fabs(t.right[k])))
                continue;
            if (!any)
                first = p;
            any = true;
            last = p;
            curve.dataX.push_back(t.right[k]);
            curve.dataY.push_back(mProbabilityAxisValue(axis, p));
        }
    }
    curve.failures = N - input.rightCount;
    curve.censored = input.rightCount;
    curve.scale = axis == LIFE_EXPONENTIAL ? mExponentialMeanOfIntervals(sample.cases) : 1.0;
    return curve;
}

double exponentialLogLikelihood(const std::vector<LifeCase>& cases, double theta) {
    double L = 0.0;
    for (const LifeCase& c : cases) {
        const double a = c.start / theta, b = c.end / theta;
        double term = 0.0;
        switch (c.kind) {
        case LIFE_EXACT:
            term = -std::log(theta) - a;
            break;
        case LIFE_RIGHT:
            term = -a;
            break;
        case LIFE_LEFT:
            term = std::log(-std::expm1(-b));
            break;
        default:
            // log(e^-a - e^-b) = -a + log(1 - e^-(b - a))
            term = -a + std::log(-std::expm1(-(b - a)));
            break;
        }
        L += c.count * term;
    }
    return std::isfinite(L) ? L : -std::numeric_limits<double>::infinity();
}

} // namespace

double mExponentialMeanOfIntervals(const std::vector<LifeCase>& cases) {
    // a start from the total time over the failures (the middle of an interval, the end of a
    // left-censored case), then the log-likelihood's maximum over log theta: a scan, then golden
    // section about its best point
    double total = 0.0, failures = 0.0;
    for (const LifeCase& c : cases) {
        const double t = c.kind == LIFE_LEFT       ? 0.5 * c.end
                         : c.kind == LIFE_INTERVAL ? 0.5 * (c.start + c.end)
                                                   : c.start;
        total += c.count * t;
        if (c.kind != LIFE_RIGHT)
            failures += c.count;
    }
    if (!(failures > 0.0) || !(total > 0.0))
        return kMissingValue;
    const double centre = std::log(total / failures);
    constexpr INT4 kSteps = 200;
    constexpr double kWidth = 6.0;
    double best = centre, bestL = -std::numeric_limits<double>::infinity();
    for (INT4 k = 0; k <= kSteps; ++k) {
        const double u = centre - kWidth + 2.0 * kWidth * k / kSteps;
        const double L = exponentialLogLikelihood(cases, std::exp(u));
        if (L > bestL) {
            bestL = L;
            best = u;
        }
    }
    if (!std::isfinite(bestL))
        return kMissingValue;
    const double step = 2.0 * kWidth / kSteps;
    double lo = best - step, hi = best + step;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = exponentialLogLikelihood(cases, std::exp(x1)),
           f2 = exponentialLogLikelihood(cases, std::exp(x2));
    for (INT4 k = 0; k < 100 && hi - lo > 1e-12; ++k) {
        if (f1 > f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = exponentialLogLikelihood(cases, std::exp(x1));
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = exponentialLogLikelihood(cases, std::exp(x2));
        }
    }
    return std::exp(0.5 * (lo + hi));
}

namespace {

// The curve of one sample of residuals on the probability axis `axis`: its plot points (modified
// Kaplan-Meier positions of censored data, Blom's scores otherwise; the Turnbull estimate of
// intervals), its counts and the scale of the exponential fitted to Cox-Snell residuals; `first`
// and `last` the probabilities of its first and last point.
LifePlotCurve residualCurve(INT4 axis, const std::vector<INT4>& censorColumns,
                            const LifeResidualSample& sample, double& first, double& last) {
    if (sample.arbitrary)
        return arbitraryResidualCurve(axis, sample, first, last);
    // failures before censored units at equal residuals, as the product-limit estimate counts
    std::vector<LifeCase> ordered = sample.cases;
    std::stable_sort(ordered.begin(), ordered.end(), [](const LifeCase& a, const LifeCase& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return (a.kind == LIFE_EXACT) > (b.kind == LIFE_EXACT);
    });
    double N = 0.0;
    INT4 failureRows = 0;
    double failures = 0.0;
    for (const LifeCase& c : ordered)
        N += c.count;
    mCountFailures(ordered, failureRows, failures);
    // the residuals keep their sign: no floor for a logarithmic axis
    // modified Kaplan-Meier positions of censored data, Blom's scores otherwise
    const INT4 method = censorColumns.empty() ? PLOT_BLOM : PLOT_MODIFIED_KAPLAN_MEIER;
    const ProductLimitPositions p = mProductLimitPositions(axis, method, PLOT_TIES_EACH, ordered, N);
    LifePlotCurve curve;
    curve.label = sample.label;
    curve.dataX = mCollectFailureTimes(LIFE_NORMAL, PLOT_TIES_EACH, ordered);
    curve.dataY = p.positions;
    curve.dataX.resize(std::min(curve.dataX.size(), curve.dataY.size()));
    first = p.first;
    last = p.last;
    // the exponential fitted to the Cox-Snell residuals by maximum likelihood: the mean is
    // the residuals' total over the failures
    double total = 0.0;
    for (const LifeCase& c : ordered)
        total += c.count * c.start;
    curve.scale = failures > 0.0 ? total / failures : 1.0;
    curve.failures = failures;
    curve.censored = N - failures;
    return curve;
}

INT4 residualAxis(INT4 kind, INT4 distribution) {
    return kind == LIFE_PLOT_COX_SNELL ? LIFE_EXPONENTIAL : mStandardizedResidualFamily(distribution);
}

// The Anderson-Darling statistic of a residual curve's points against the plotted line: the
// standard distribution, or the exponential of the fitted mean.
double residualStatistic(INT4 kind, INT4 axis, const LifePlotCurve& c) {
    LifePlotPoints points;
    points.times = c.dataX;
    points.positions = c.dataY;
    if (kind == LIFE_PLOT_COX_SNELL && (mIsLifeMissing(c.scale) || !(c.scale > 0.0)))
        return kMissingValue;
    const LifeFittedModel line{axis,
                               kind == LIFE_PLOT_COX_SNELL ? std::vector<double>{std::log(c.scale)}
                                                           : std::vector<double>{0.0, 1.0},
                               {},
                               false};
    return mAndersonDarling(line, points, c.failures + c.censored);
}

} // namespace

double mLifeResidualStatistic(INT4 kind, INT4 distribution, const std::vector<INT4>& censorColumns,
                              const LifeResidualSample& sample) {
    const INT4 axis = residualAxis(kind, distribution);
    double first = 0.01, last = 0.99;
    return residualStatistic(kind, axis, residualCurve(axis, censorColumns, sample, first, last));
}

void mLifeResidualPlots(INT4 kind, INT4 distribution, INT4 estimation, const std::vector<INT4>& censorColumns,
                        const std::vector<LifeResidualSample>& samples, bool print) {
    const INT4 axis = residualAxis(kind, distribution);
    for (std::size_t from = 0; from < samples.size(); from += 10) {
        const std::size_t to = std::min(samples.size(), from + 10);
        std::vector<LifePlotCurve> curves;
        double first = 0.01, last = 0.99;
        LifePlotSettings s;
        s.kind = kind;
        s.distribution = distribution;
        s.axisDistribution = axis;
        s.estimation = estimation;
        s.censorColumns = censorColumns;
        for (std::size_t i = from; i < to; ++i) {
            const LifeResidualSample& sample = samples[i];
            double a = 0.01, b = 0.99;
            curves.push_back(residualCurve(axis, censorColumns, sample, a, b));
            first = std::min(first, a);
            last = std::max(last, b);
            s.responses.push_back(sample.response);
            if (sample.arbitrary)
                s.arbitrary = true;
        }
        const PercentGrid grid = mExtendPercentGrid(axis, mDefaultPercents(), first, last);
        s.decades = grid.decades;
        s.top = grid.top;
        // the standard distribution: its quantiles on its own axis
        for (LifePlotCurve& c : curves)
            for (double p : grid.grid) {
                c.fitY.push_back(mProbabilityAxisValue(axis, p));
                c.fitX.push_back(kind == LIFE_PLOT_COX_SNELL ? -c.scale * std::log(1.0 - p)
                                                             : mStdQuantileByCode(axis, p));
            }
        if (print)
            for (const LifePlotCurve& c : curves) {
                mPrintPlotColumns("Plotting positions", c.dataX, c.dataY, nullptr, nullptr);
                mPrintPlotColumns("Fitted line", c.fitX, c.fitY, nullptr, nullptr);
            }
        s.legendKind = curves.size() == 1 ? 1 : std::min<INT4>(static_cast<INT4>(curves.size()), 5);
        s.statistics.countsShown = true;
        if (!curves.empty()) {
            s.statistics.failures = curves.front().failures;
            s.statistics.censored = curves.front().censored;
        }
        LifePlotLayout layout;
        mDrawProbabilityPlot(s, curves, layout);
        if (mGetErrorCount() > 0)
            return;
    }
}

namespace {

// The line of a model's percentiles at a design row over the percent grid, with their limits when
// asked.
void fittedLine(const LifeFittedModel& model, const std::vector<double>& row, const std::vector<double>& grid,
                double z, bool limits, LifePlotCurve& c) {
    for (double p : grid) {
        const auto e = mEvaluatePercentile(model, row, p, z);
        c.fitX.push_back(e.estimate);
        c.fitY.push_back(mProbabilityAxisValue(model.distribution, p));
        if (limits) {
            c.lower.push_back(e.lower);
            c.upper.push_back(e.upper);
        }
    }
}

// The distribution fitted by maximum likelihood to the cases of one level (model scale), started
// from the least-squares line of its plot points; false when the fit fails.
// The plot points of a level's start/end data: the Turnbull survival after each interval but the
// open last one, at the interval's upper end; `failures` become the units not right-censored.
LifePlotPoints turnbullLevelPoints(INT4 distribution, const std::vector<LifeCase>& cases, double& failures,
                                   double& first, double& last) {
    TurnbullInput input;
    input.cases = cases;
    double N = 0.0;
    for (const LifeCase& c : cases) {
        N += c.count;
        if (c.kind == LIFE_LEFT)
            input.leftCount += c.count;
        if (c.kind == LIFE_RIGHT)
            input.rightCount += c.count;
    }
    failures = N - input.rightCount;
    if (cases.empty()) {
        first = 0.01;
        last = 0.99;
        return {};
    }
    return mTurnbullPlotPoints(distribution, mTurnbullEstimate(input), first, last);
}

bool fitLevel(INT4 distribution, const std::vector<LifeCase>& cases, const LifePlotPoints& points,
              const std::string& label, LifeFittedModel& model) {
    LifeFitData data;
    data.cases = cases;
    data.designColumns = 1;
    LifeStartRequest request;
    request.distribution = distribution;
    for (std::size_t k = 0; k < points.times.size() && k < points.positions.size(); ++k)
        if (!mIsLifeMissing(points.positions[k])) {
            request.failureTimes.push_back(mTimeToModelScale(distribution, points.times[k]));
            request.scores.push_back(points.positions[k]);
            request.counts.push_back(1.0);
        }
    if (mCheckPlotSampleFit(static_cast<INT4>(request.failureTimes.size()), false, 3, label))
        return false;
    std::vector<double> theta;
    if (!mLifeStartValues(request, data, theta))
        return false;
    LifeLocationScaleModel likelihood(data, distribution, false);
    LifeFitOptions options;
    options.context = 3;
    options.problemLabel = label;
    LifeDamping damping;
    LifeFitResult fit;
    if (!mLifeMaxLikelihood(likelihood, options, damping, theta, fit))
        return false;
    model = LifeFittedModel{distribution, theta, fit.covariance, false};
    return true;
}

// The label of level variable j's value v: a number as written, or a text factor's level.
std::string levelText(const LifeLevelPlotInput& in, std::size_t j, double v) {
    if (j < in.levelTexts.size() && !in.levelTexts[j].empty()) {
        const double at = std::round(v);
        if (!(at >= 1.0 && at <= static_cast<double>(in.levelTexts[j].size())))
            return {};
        std::string text = in.levelTexts[j][static_cast<std::size_t>(at) - 1];
        const std::size_t a = text.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : text.substr(a, text.find_last_not_of(' ') - a + 1);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

} // namespace

void mLifeFittedModelPlot(const LifeLevelPlotInput& in, std::vector<LifeFitStatistic>* statistics) {
    // the levels (combinations of the level variables' values) in ascending order, at most 10 a graph
    std::vector<std::vector<double>> keys = in.levelKeys;
    if (keys.empty())
        for (double v : in.levels)
            keys.push_back({v});
    std::vector<std::vector<double>> levels = keys;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    const bool byRows = !in.designRows.empty();
    const INT4 d = in.distribution;
    // limits on the levels' lines (ALLC, CI) and on the design lines (ONEC, ALLC, CI)
    const bool levelLimits = in.allLimits || (!in.individual && in.limits == 2);
    const bool designLimits = in.allLimits || (!in.individual && in.limits > 0);
    if (in.print) {
        mLinePutText(in.individual ? "Probability Plot - Individual Fits"
                                   : "Probability Plot - Fitted Model");
        mLineEnd();
    }
    for (std::size_t from = 0; from < levels.size(); from += 10) {
        const std::size_t to = std::min(levels.size(), from + 10);
        LifePlotSettings s;
        s.kind = LIFE_PLOT_PROBABILITY;
        s.distribution = d;
        s.estimation = 1;
        s.censorColumns = in.censorColumns;
        s.responses = {in.response};
        s.levelVariables =
            static_cast<INT4>(std::max<std::size_t>(1, levels.empty() ? 1 : levels.front().size()));
        s.helpId = in.individual ? 16004 : 16005;
        std::vector<LifePlotCurve> curves;
        std::vector<LifeFittedModel> levelModels;
        std::vector<std::vector<double>> levelRows;
        double first = 0.01, last = 0.99;
        for (std::size_t l = from; l < to; ++l) {
            std::vector<LifeCase> ordered, modelScale;
            std::size_t representative = 0;
            for (std::size_t i = 0; i < in.cases.size() && i < keys.size(); ++i)
                if (keys[i] == levels[l]) {
                    ordered.push_back(in.cases[i]);
                    representative = i;
                    if (i < in.modelCases.size())
                        modelScale.push_back(in.modelCases[i]);
                }
            levelRows.push_back(byRows && representative < in.designRows.size()
                                    ? in.designRows[representative]
                                    : std::vector<double>{});
            std::stable_sort(ordered.begin(), ordered.end(), [](const LifeCase& a, const LifeCase& b) {
                if (a.start != b.start)
                    return a.start < b.start;
                return (a.kind == LIFE_EXACT) > (b.kind == LIFE_EXACT);
            });
            double N = 0.0, failures = 0.0;
            INT4 failureRows = 0;
            for (const LifeCase& c : ordered)
                N += c.count;
            mCountFailures(ordered, failureRows, failures);
            const INT4 method = in.censorColumns.empty() ? PLOT_BLOM : PLOT_MODIFIED_KAPLAN_MEIER;
            double a = 0.01, b = 0.99;
            const LifePlotPoints points =
                in.arbitrary ? turnbullLevelPoints(d, ordered, failures, a, b)
                             : mPlottingPositions(d, method, PLOT_TIES_EACH, ordered, N, &a, &b);
            first = std::min(first, a);
            last = std::max(last, b);
            LifePlotCurve c;
            std::vector<std::string> texts;
            for (std::size_t j = 0; j < levels[l].size(); ++j) {
                const std::string text = levelText(in, j, levels[l][j]);
                c.label += (j == 0 ? "" : ", ") + text;
                texts.push_back(j < in.levelTexts.size() && !in.levelTexts[j].empty() ? text : std::string());
            }
            c.dataX = points.times;
            c.dataY = points.positions;
            c.failures = failures;
            c.censored = N - failures;
            if (byRows) {
                c.location = 0.0;
                for (std::size_t j = 0; j < levelRows.back().size() && j < in.theta.size(); ++j)
                    c.location += levelRows.back()[j] * in.theta[j];
            } else {
                c.location = in.theta.size() >= 2
                                 ? in.theta[0] + in.theta[1] * mAccelTransform(in.transform, levels[l][0])
                                 : kMissingValue;
            }
            // the scale follows the coefficients (none for the exponential)
            const std::size_t coefficients = byRows ? levelRows.back().size() : 2;
            c.scale = in.theta.size() > coefficients ? in.theta.back() : 1.0;
            LifeFittedModel own;
            if (in.individual) {
                c.location = c.scale = kMissingValue;
                const INT4 errors = mGetErrorCount(), severe = mGetSevereErrorCount();
                if (fitLevel(d, modelScale, points, c.label, own)) {
                    c.location = own.theta[0];
                    c.scale = own.theta.size() > 1 ? own.theta[1] : 1.0;
                } else {
                    // a level that cannot be fitted (too few distinct rows, no failure) keeps its
                    // points without a line, its message written under its title now; the other
                    // levels are drawn, so the fit's error state goes back to what it was
                    own.theta.clear();
                    if (mHasQueuedMessages() != 0)
                        mFlushMessagesKeepState();
                    mSetErrorCount(errors);
                    mSetSevereErrorCount(severe);
                }
            }
            // the Anderson-Darling statistic of the level's points against its line
            if (!mIsLifeMissing(c.location) && !mIsLifeMissing(c.scale)) {
                const LifeFittedModel line{d,
                                           mScaleParameterCount(d) == 1
                                               ? std::vector<double>{c.location, c.scale}
                                               : std::vector<double>{c.location},
                                           {},
                                           false};
                c.fitStatistic = mAndersonDarling(line, points, N);
            }
            if (statistics != nullptr)
                statistics->push_back(LifeFitStatistic{levels[l], texts, c.fitStatistic});
            levelModels.push_back(own);
            curves.push_back(c);
        }
        const PercentGrid grid = mExtendPercentGrid(d, mDefaultPercents(), first, last);
        s.decades = grid.decades;
        s.top = grid.top;
        for (std::size_t l = from; l < to; ++l) {
            const LifeFittedModel& own = levelModels[l - from];
            if (in.individual && own.theta.empty())
                continue;
            const LifeFittedModel model =
                in.individual ? own : LifeFittedModel{d, in.theta, in.covariance, false};
            const std::vector<double> row =
                in.individual ? std::vector<double>{1.0}
                : byRows      ? levelRows[l - from]
                              : std::vector<double>{1.0, mAccelTransform(in.transform, levels[l][0])};
            LifePlotCurve& c = curves[l - from];
            fittedLine(model, row, grid.grid, in.z, levelLimits, c);
        }
        if (!in.individual && !byRows && !mIsLifeMissing(in.designValue) && in.theta.size() >= 2) {
            // the model at the design value: a line without points
            LifePlotCurve c;
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", in.designValue);
            c.label = text;
            const std::vector<double> row{1.0, mAccelTransform(in.transform, in.designValue)};
            c.location = in.theta[0] + in.theta[1] * row[1];
            c.scale = in.theta.size() >= 3 ? in.theta[2] : 1.0;
            const LifeFittedModel model{d, in.theta, in.covariance, false};
            fittedLine(model, row, grid.grid, in.z, designLimits, c);
            curves.push_back(c);
        }
        for (std::size_t k = 0; k < in.designLineRows.size() && !in.individual; ++k) {
            // the model at a design row: a line without points
            LifePlotCurve c;
            c.label = k < in.designLabels.size() ? in.designLabels[k] : std::string();
            const std::vector<double>& row = in.designLineRows[k];
            c.location = 0.0;
            for (std::size_t j = 0; j < row.size() && j < in.theta.size(); ++j)
                c.location += row[j] * in.theta[j];
            c.scale = in.theta.size() > row.size() ? in.theta.back() : 1.0;
            const LifeFittedModel model{d, in.theta, in.covariance, false};
            fittedLine(model, row, grid.grid, in.z, designLimits, c);
            curves.push_back(c);
        }
        if (in.print)
            for (std::size_t k = 0; k < curves.size(); ++k) {
                const LifePlotCurve& c = curves[k];
                const bool limits = k < to - from ? levelLimits : designLimits;
                if (k < to - from)
                    mPrintPlotColumns("Plotting positions", c.dataX, c.dataY, nullptr, nullptr);
                if (!c.fitX.empty())
                    mPrintPlotColumns("Fitted line", c.fitX, c.fitY, limits ? &c.lower : nullptr,
                                      limits ? &c.upper : nullptr);
            }
        s.arbitrary = in.arbitrary;
        s.confidence = in.confidence;
        s.confidenceText = levelLimits;
        s.confidenceLines = levelLimits || designLimits;
        if (in.individual)
            s.individualFits = true;
        else
            s.transforms = in.transforms.empty() ? std::vector<INT4>{in.transform} : in.transforms;
        // the problem table: the levels with their parameters and counts
        s.legendKind = std::clamp<INT4>(static_cast<INT4>(curves.size()), 2, 5);
        LifePlotLayout layout;
        mDrawProbabilityPlot(s, curves, layout);
        if (mGetErrorCount() > 0)
            return;
    }
}
