#include "stats/reliability/probit_run.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/fitting/binomial_residuals.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/logistic.h"
#include "stats/regression/logistic_report.h"
#include "stats/reliability/dist_analysis_tables.h"
#include "stats/reliability/life_arguments.h"
#include "stats/reliability/life_characteristics.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_reading.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/probit_estimates.h"
#include "stats/reliability/probit_likelihood.h"
#include "stats/reliability/probit_plots.h"
#include "stats/reliability/probit_report.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

using regline::forcedLine;
using regline::line;

bool probitRunIsMissingValue(double x) {
    return !(std::fabs(x) < kMissingValue);
}

// The dense inverse of the symmetric positive definite n x n matrix A (row-major) by
// Gauss-Jordan elimination with partial pivoting; false when it is singular.
bool invert(std::vector<double>& A, INT4 n) {
    std::vector<double> I(static_cast<std::size_t>(n) * n, 0.0);
    for (INT4 i = 0; i < n; ++i)
        I[static_cast<std::size_t>(i) * n + i] = 1.0;
    double scale = 0.0;
    for (double v : A)
        scale = std::max(scale, std::fabs(v));
    for (INT4 c = 0; c < n; ++c) {
        INT4 p = c;
        for (INT4 r = c + 1; r < n; ++r)
            if (std::fabs(A[static_cast<std::size_t>(r) * n + c]) >
                std::fabs(A[static_cast<std::size_t>(p) * n + c]))
                p = r;
        const double pivot = A[static_cast<std::size_t>(p) * n + c];
        if (!(std::fabs(pivot) > 1e-14 * scale))
            return false;
        if (p != c)
            for (INT4 k = 0; k < n; ++k) {
                std::swap(A[static_cast<std::size_t>(p) * n + k], A[static_cast<std::size_t>(c) * n + k]);
                std::swap(I[static_cast<std::size_t>(p) * n + k], I[static_cast<std::size_t>(c) * n + k]);
            }
        for (INT4 k = 0; k < n; ++k) {
            A[static_cast<std::size_t>(c) * n + k] /= pivot;
            I[static_cast<std::size_t>(c) * n + k] /= pivot;
        }
        for (INT4 r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = A[static_cast<std::size_t>(r) * n + c];
            if (f == 0.0)
                continue;
            for (INT4 k = 0; k < n; ++k) {
                A[static_cast<std::size_t>(r) * n + k] -= f * A[static_cast<std::size_t>(c) * n + k];
                I[static_cast<std::size_t>(r) * n + k] -= f * I[static_cast<std::size_t>(c) * n + k];
            }
        }
    }
    A = I;
    return true;
}

double linkProbability(INT4 link, double eta) {
    return mLogisticProbability(link, eta);
}

// The fit of the model: theta holds the coefficients in design-column order and C last; the
// covariance (dense, over the estimated parameters: the coefficients, and C with OPTC) comes
// from the expected information at the estimates.
struct ProbitFitResult {
    std::vector<double> theta;
    std::vector<double> covariance;
    INT4 free = 0;
    double ll = 0.0;
    bool historical = false;
};

// The event probability of pattern p under theta, C + (1 - C) F(x'b), kept inside (0, 1).
double eventProbability(const LogisticSettings& s, const LogisticPattern& p,
                        const std::vector<double>& theta) {
    const std::size_t q = p.x.size();
    double eta = 0.0;
    for (std::size_t j = 0; j < q; ++j)
        eta += p.x[j] * theta[j];
    const double C = theta[q];
    const double P = C + (1.0 - C) * linkProbability(s.link, eta);
    return std::clamp(P, 1e-12, 1.0 - 1e-12);
}

// Starting values: the weighted least-squares line through the link quantiles of the observed
// proportions (corrected for the natural response), or 0 when that fails.
std::vector<double> defaultStart(const LogisticSettings& s, const LogisticModel& model, double C) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    std::vector<double> A(static_cast<std::size_t>(q) * q, 0.0), b(q, 0.0);
    for (const LogisticPattern& p : model.patterns) {
        if (!(p.trials > 0.0))
            continue;
        double f = (p.events + 0.5) / (p.trials + 1.0);
        f = std::clamp((f - C) / (1.0 - C), 0.5 / (p.trials + 1.0), 1.0 - 0.5 / (p.trials + 1.0));
        const double z = mProbitLinkQuantile(s.link, f);
        if (probitRunIsMissingValue(z))
            continue;
        for (INT4 i = 0; i < q; ++i) {
            b[i] += p.trials * p.x[i] * z;
            for (INT4 j = 0; j < q; ++j)
                A[static_cast<std::size_t>(i) * q + j] += p.trials * p.x[i] * p.x[j];
        }
    }
    std::vector<double> start(q, 0.0);
    if (!invert(A, q))
        return start;
    for (INT4 i = 0; i < q; ++i)
        for (INT4 j = 0; j < q; ++j)
            start[i] += A[static_cast<std::size_t>(i) * q + j] * b[j];
    return start;
}

ProbitData probitData(const LogisticSettings& s, const LogisticModel& model) {
    ProbitData d;
    d.link = s.link;
    d.categories = 2;
    d.predictors = static_cast<INT4>(model.columns.size()) - 1;
    d.estimateRate = s.estimateRate;
    for (const LogisticPattern& p : model.patterns) {
        for (std::size_t j = 1; j < p.x.size(); ++j)
            d.x.push_back(p.x[j]);
        d.counts.push_back(p.events);
        d.counts.push_back(p.trials - p.events);
        d.trials.push_back(p.trials);
    }
    return d;
}

// The observed information (the negative Hessian of the log-likelihood) at theta over the
// estimated parameters, dense: the coefficients, and the natural response rate when estimated.
std::vector<double> observedInformation(const ProbitData& data, const std::vector<double>& theta, INT4 free) {
    std::vector<double> g, info;
    mProbitScoreInformation(data, theta, g, info);
    std::vector<double> I(static_cast<std::size_t>(free) * free);
    for (INT4 i = 1; i <= free; ++i)
        for (INT4 j = 1; j <= free; ++j)
            I[static_cast<std::size_t>(i - 1) * free + j - 1] =
                info[mPackedAt(std::min(i, j), std::max(i, j))];
    return I;
}

std::vector<double> typedStart(const LogisticSettings& s) {
    std::vector<double> typed;
    if (s.start == 0)
        return typed;
    for (INT4 r = 1; r <= mGetRCRowCtByRef(COLUMN_VARIABLE, s.start); ++r)
        typed.push_back(g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, s.start) + r));
    return typed;
}

bool fitModel(const LogisticSettings& s, const LogisticModel& model, ProbitFitResult& out) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    const ProbitData data = probitData(s, model);
    std::vector<double> theta, totals;
    if (!mProbitPrepareStart(data, s.maxIterations, s.rateGiven, s.rate, typedStart(s), theta, totals))
        return false;
    if (s.start == 0) {
        const std::vector<double> start = defaultStart(s, model, theta[static_cast<std::size_t>(q)]);
        std::copy(start.begin(), start.end(), theta.begin());
    }
    out.historical = s.start != 0 && s.maxIterations == 0;
    ProbitModel likelihood(data);
    LifeFitOptions o;
    o.maxIterations = s.maxIterations;
    o.lastFixed = !s.estimateRate;
    o.llTolerance = s.llTolerance;
    o.parameterTolerance = s.thetaTolerance;
    o.history = s.history && s.brief > 0;
    o.userStarts = s.start != 0 ? q : 0;
    LifeDamping damping;
    LifeFitResult result;
    if (!mLifeMaxLikelihood(likelihood, o, damping, theta, result))
        return false;
    out.theta = theta;
    out.ll = result.L;
    out.free = s.estimateRate ? q + 1 : q;
    out.covariance = observedInformation(data, theta, out.free);
    if (!invert(out.covariance, out.free)) {
        forcedLine("* ERROR * " + mStringText(MSG_VARIANCE_COVARIANCE_MATRIX_DOES_NOT_EXIST));
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    return true;
}

double covarianceAt(const ProbitFitResult& f, INT4 i, INT4 j) {
    return f.covariance[static_cast<std::size_t>(i) * f.free + j];
}

// The coefficients b0, e_2 .. e_L, beta and their packed covariance, for the estimates.
void probitOrder(const ProbitColumns& c, const ProbitFitResult& f, std::vector<double>& theta,
                 std::vector<double>& packed) {
    std::vector<INT4> order{0};
    order.insert(order.end(), c.levels.begin(), c.levels.end());
    order.push_back(c.stress);
    theta.clear();
    packed.clear();
    for (INT4 i : order)
        theta.push_back(f.theta[static_cast<std::size_t>(i)]);
    for (std::size_t j = 0; j < order.size(); ++j)
        for (std::size_t i = 0; i <= j; ++i)
            packed.push_back(covarianceAt(f, order[i], order[j]));
}

// The factor-by-stress column of each level from 2 (-1 where the model has none): the column that
// equals the stress wherever the level's indicator is 1 and is 0 elsewhere.
std::vector<INT4> slopeColumns(const LogisticModel& model, const ProbitColumns& c) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    std::vector<INT4> out(c.levels.size(), -1);
    for (INT4 k = 1; k < q; ++k) {
        if (k == c.stress || std::find(c.levels.begin(), c.levels.end(), k) != c.levels.end())
            continue;
        for (std::size_t l = 0; l < c.levels.size(); ++l) {
            bool same = true, nonzero = false;
            for (const LogisticPattern& p : model.patterns) {
                const double v = p.x[static_cast<std::size_t>(k)];
                const double w =
                    p.x[static_cast<std::size_t>(c.levels[l])] * p.x[static_cast<std::size_t>(c.stress)];
                same = same && std::fabs(v - w) <= 1e-12 * std::max(1.0, std::fabs(w));
                nonzero = nonzero || v != 0.0;
            }
            if (same && nonzero && out[l] < 0) {
                out[l] = k;
                break;
            }
        }
    }
    return out;
}

bool hasSeparateSlopes(const std::vector<INT4>& slopes) {
    return std::any_of(slopes.begin(), slopes.end(), [](INT4 k) { return k >= 0; });
}

// Group g's intercept a_g and slope as linear combinations of the coefficients, with their
// variances and covariance. The intercept is b0 + e_g plus every further design column (a
// covariate besides the stress) at its mean over the data, weighted by the trials (0 for a term
// of factors only); the slope is beta plus the group's factor-by-stress coefficient.
ProbitGroupMoments groupMoments(const LogisticSettings& s, const LogisticModel& model, const ProbitColumns& c,
                                const std::vector<INT4>& slopes, const ProbitFitResult& f, INT4 g) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    std::vector<double> ca(static_cast<std::size_t>(q), 0.0), cb(static_cast<std::size_t>(q), 0.0);
    ca[0] = 1.0;
    cb[static_cast<std::size_t>(c.stress)] = 1.0;
    if (g >= 2) {
        ca[static_cast<std::size_t>(c.levels[static_cast<std::size_t>(g - 2)])] = 1.0;
        if (const INT4 k = slopes[static_cast<std::size_t>(g - 2)]; k >= 0)
            cb[static_cast<std::size_t>(k)] = 1.0;
    }
    double weight = 0.0;
    for (const LogisticPattern& p : model.patterns)
        weight += p.trials;
    for (INT4 j = 1; j < q; ++j) {
        if (j == c.stress || std::find(c.levels.begin(), c.levels.end(), j) != c.levels.end() ||
            std::find(slopes.begin(), slopes.end(), j) != slopes.end())
            continue;
        const std::size_t t = static_cast<std::size_t>(model.columns[static_cast<std::size_t>(j)].term - 1);
        bool factorsOnly = true;
        for (INT4 column : s.terms[t])
            factorsOnly =
                factorsOnly && std::find(s.factors.begin(), s.factors.end(), column) != s.factors.end();
        double mean = 0.0;
        if (!factorsOnly && weight > 0.0) {
            for (const LogisticPattern& p : model.patterns)
                mean += p.trials * p.x[static_cast<std::size_t>(j)];
            mean /= weight;
        }
        ca[static_cast<std::size_t>(j)] = mean;
    }
    const auto form = [&](const std::vector<double>& u, const std::vector<double>& v) {
        double sum = 0.0;
        for (INT4 i = 0; i < q; ++i)
            for (INT4 j = 0; j < q; ++j)
                sum +=
                    u[static_cast<std::size_t>(i)] * covarianceAt(f, i, j) * v[static_cast<std::size_t>(j)];
        return sum;
    };
    ProbitGroupMoments m;
    for (INT4 j = 0; j < q; ++j) {
        m.a += ca[static_cast<std::size_t>(j)] * f.theta[static_cast<std::size_t>(j)];
        m.beta += cb[static_cast<std::size_t>(j)] * f.theta[static_cast<std::size_t>(j)];
    }
    m.v = form(ca, ca);
    m.k = -form(ca, cb);
    m.vBeta = form(cb, cb);
    return m;
}

// The probit data of the design columns `keep` with, after them, the stress times each level's
// indicator when `extend` is given.
ProbitData keptData(const LogisticSettings& s, const LogisticModel& model, const ProbitColumns& c,
                    const std::vector<INT4>& keep, bool extend) {
    ProbitData d;
    d.link = s.link;
    d.categories = 2;
    d.predictors = static_cast<INT4>(keep.size()) - 1 + (extend ? static_cast<INT4>(c.levels.size()) : 0);
    d.estimateRate = s.estimateRate;
    for (const LogisticPattern& p : model.patterns) {
        for (std::size_t j = 1; j < keep.size(); ++j)
            d.x.push_back(p.x[static_cast<std::size_t>(keep[j])]);
        if (extend)
            for (INT4 l : c.levels)
                d.x.push_back(p.x[static_cast<std::size_t>(l)] * p.x[static_cast<std::size_t>(c.stress)]);
        d.counts.push_back(p.events);
        d.counts.push_back(p.trials - p.events);
        d.trials.push_back(p.trials);
    }
    return d;
}

// The score statistic of the test for equal slopes: the model of one slope (its coefficients
// `theta` over the design columns `keep`, the natural response rate last) extended by a stress
// slope for each level, the extra slopes 0, with its score and observed information there.
double equalSlopesStatistic(const LogisticSettings& s, const LogisticModel& model, const ProbitColumns& c,
                            const std::vector<INT4>& keep, const std::vector<double>& fitted) {
    const ProbitData d = keptData(s, model, c, keep, true);
    const INT4 extra = static_cast<INT4>(c.levels.size());
    std::vector<double> theta(fitted.begin(), fitted.end() - 1);
    theta.insert(theta.end(), static_cast<std::size_t>(extra), 0.0);
    theta.push_back(fitted.back());
    std::vector<double> g, info;
    mProbitScoreInformation(d, theta, g, info);
    const INT4 n = static_cast<INT4>(theta.size());
    const INT4 free = s.estimateRate ? n : n - 1;
    std::vector<double> A(static_cast<std::size_t>(free) * free);
    for (INT4 i = 1; i <= free; ++i)
        for (INT4 j = 1; j <= free; ++j)
            A[static_cast<std::size_t>(i - 1) * free + j - 1] =
                info[mPackedAt(std::min(i, j), std::max(i, j))];
    if (!invert(A, free))
        return kMissingValue;
    double u = 0.0;
    for (INT4 i = 0; i < free; ++i)
        for (INT4 j = 0; j < free; ++j)
            u += g[i] * A[static_cast<std::size_t>(i) * free + j] * g[j];
    return u;
}

// The test for equal slopes of the fit. A model that already has a slope for each level is first
// fitted again without its factor-by-stress columns: the score test is taken at the fit of one
// common slope.
double equalSlopesTest(const LogisticSettings& s, const LogisticModel& model, const ProbitColumns& c,
                       const std::vector<INT4>& slopes, const ProbitFitResult& f) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    std::vector<INT4> keep;
    std::vector<double> theta;
    for (INT4 j = 0; j < q; ++j)
        if (std::find(slopes.begin(), slopes.end(), j) == slopes.end()) {
            keep.push_back(j);
            theta.push_back(f.theta[static_cast<std::size_t>(j)]);
        }
    theta.push_back(f.theta[static_cast<std::size_t>(q)]);
    if (hasSeparateSlopes(slopes)) {
        const ProbitData reduced = keptData(s, model, c, keep, false);
        ProbitModel likelihood(reduced);
        LifeFitOptions o;
        o.maxIterations = std::max<INT4>(s.maxIterations, 1);
        o.lastFixed = !s.estimateRate;
        o.llTolerance = s.llTolerance;
        o.parameterTolerance = s.thetaTolerance;
        LifeDamping damping;
        LifeFitResult result;
        if (!mLifeMaxLikelihood(likelihood, o, damping, theta, result))
            return kMissingValue;
    }
    return equalSlopesStatistic(s, model, c, keep, theta);
}

void putFixedAuto(double value, INT4 decimals) {
    mLinePutFixed(value, 0, decimals);
}

// The coefficient table: the constant, the terms (a factor's levels on lines of their own) and
// the natural response rate when it was estimated or set above 0.
void putProbitRegressionTable(const LogisticSettings& s, const LogisticModel& model,
                              const ProbitFitResult& f) {
    const INT4 q = static_cast<INT4>(model.columns.size());
    const bool natural = s.estimateRate || s.rate > 0.0;
    std::size_t g = mLogisticLabelWidth(model);
    if (natural)
        g = std::max<std::size_t>(g, 16);
    mLinePageControl(q + 3);
    line("Regression Table");
    mLinePutText(regline::padded("Predictor", g));
    line("       Coef    SE Coef        Z      P");
    auto numbers = [&](INT4 i, bool zp) {
        const double b = f.theta[static_cast<std::size_t>(i)];
        const bool shown = i < f.free;
        const double se = shown ? mStandardError(covarianceAt(f, i, i)) : kMissingValue;
        const double basis = shown ? std::max(se, std::fabs(b) / 100.0) : std::fabs(b) / 100.0;
        INT4 digits = 0, decimals = 0;
        mFormatNumberEngine(basis, 4, digits, decimals);
        decimals = std::max<INT4>(decimals, 0);
        if (shown && se <= 1e-12)
            decimals = std::min<INT4>(decimals, 7);
        if (!shown)
            decimals = mChooseDecimals(b, 7);
        mLinePutFixed(b, 11, decimals);
        if (shown) {
            mLineSkip(1);
            mLinePutFixed(se, 10, decimals);
        }
        if (zp && shown) {
            const double z = se > 0.0 ? b / se : kMissingValue;
            const double p = probitRunIsMissingValue(z) ? kMissingValue : mNormalTestP(z);
            mLineSkip(1);
            mLinePutFixed(z, 8, 2);
            mLineSkip(2);
            mLinePutFixed(p, 5, 3);
        }
        mLineEnd();
    };
    mLinePutText(regline::padded("Constant", g));
    numbers(0, true);
    INT4 column = 1;
    for (std::size_t t = 0; t < model.termNames.size(); ++t) {
        const INT4 first = column;
        column += model.termDf[t];
        if (model.termHasFactor[t]) {
            line(model.termNames[t]);
            for (INT4 c = first; c < column; ++c) {
                mLinePutText(regline::padded(" " + model.columns[static_cast<std::size_t>(c)].label, g));
                numbers(c, true);
            }
        } else {
            mLinePutText(regline::padded(model.termNames[t], g));
            numbers(first, true);
        }
    }
    if (natural) {
        mLinePutText(regline::padded("Natural Response", g));
        numbers(q, false);
    }
    mLineEnd();
}

void probitRunPutStatisticRow(const char* name, double statistic, INT4 df) {
    mLinePutText(name);
    mLineSetPosition(23);
    mLinePutFixed(statistic, 10, 3);
    mLineSkip(1);
    mLinePutInteger(df, 5);
    mLineSkip(2);
    mLinePutFixed(
        df > 0 && !probitRunIsMissingValue(statistic) ? mChiSqUpperTail(df, statistic) : kMissingValue, 5, 3);
    mLineEnd();
}

// A column of n rows holding `values` (missing beyond them).
void probitRunStoreValues(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return;
    mStoreColumn(column, values.data(), static_cast<INT4>(values.size()));
}

const char* distributionName(INT4 d) {
    static const char* names[] = {"Normal",      "Lognormal base e", "Lognormal base 10", "Logistic",
                                  "Loglogistic", "Weibull",          "Extreme value"};
    return d >= 1 && d <= 7 ? names[d - 1] : "Normal";
}

// The probability, survival and cumulative plots of the fitted tolerance distributions.
void drawFittedPlots(const LogisticSettings& s, const LogisticModel& model, const ProbitColumns& columns,
                     const std::vector<ProbitGroupMoments>& moments, double rate,
                     const std::string& factorName, const std::vector<std::string>& levelTexts) {
    const INT4 groups = columns.groups();
    if (!(s.probabilityPlot || s.survivalPlot || s.cumulativePlot) || mGetErrorCount() > 0)
        return;
    ProbitPlotInput plots;
    plots.link = s.link;
    plots.transform = s.stressTransform;
    plots.percents = s.percents;
    plots.normal = s.normalLimits;
    plots.rate = rate;
    plots.limits = s.plotLimits;
    plots.confidence = s.confidence;
    plots.z = s.z;
    plots.response = s.responses.empty() ? 0 : s.responses.front();
    for (const std::vector<INT4>& term : s.terms)
        if (term.size() == 1 &&
            std::find(s.factors.begin(), s.factors.end(), term.front()) == s.factors.end())
            plots.stress = term.front();
    plots.probabilityPlot = s.probabilityPlot;
    plots.survivalPlot = s.survivalPlot;
    plots.cumulativePlot = s.cumulativePlot;
    plots.print = s.printPlotValues;
    for (INT4 g = 1; g <= groups; ++g) {
        ProbitPlotGroup group;
        group.label = groups > 1 ? factorName + " = " + levelTexts[static_cast<std::size_t>(g - 1)]
                                 : mVariableName(COLUMN_VARIABLE, plots.response);
        group.moments = moments[static_cast<std::size_t>(g - 1)];
        plots.groups.push_back(group);
    }
    for (const LogisticPattern& p : model.patterns) {
        INT4 g = 1;
        for (std::size_t k = 0; k < columns.levels.size(); ++k)
            if (p.x[static_cast<std::size_t>(columns.levels[k])] == 1.0)
                g = static_cast<INT4>(k) + 2;
        const double t = p.x[static_cast<std::size_t>(columns.stress)];
        const double x = s.stressTransform == 1   ? std::pow(10.0, t)
                         : s.stressTransform == 2 ? std::exp(t)
                                                  : t;
        ProbitPlotGroup& group = plots.groups[static_cast<std::size_t>(g - 1)];
        group.stress.push_back(x);
        group.events.push_back(p.events);
        group.trials.push_back(p.trials);
    }
    mDrawProbitPlots(plots);
}

} // namespace

ProbitColumns mProbitColumns(const LogisticSettings& s, const LogisticModel& model) {
    ProbitColumns c;
    const INT4 n = static_cast<INT4>(model.columns.size());
    for (INT4 k = 1; k < n; ++k) {
        const std::size_t t = static_cast<std::size_t>(model.columns[static_cast<std::size_t>(k)].term - 1);
        if (model.termHasFactor[t] && s.terms[t].size() == 1)
            c.levels.push_back(k);
        else if (!model.termHasFactor[t] && c.stress < 0)
            c.stress = k;
    }
    return c;
}

bool mCheckProbitSettings(const LogisticSettings& s, const LogisticModel& model) {
    if (s.storeRateSe != 0 && !s.estimateRate) {
        forcedLine("* ERROR * Standard error of natural response only can be stored");
        forcedLine("        * when you estimate the natural response rate.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (!s.stresses.empty() && !mCheckPositiveTimes(3, s.stresses, s.distribution))
        return false;
    const ProbitColumns c = mProbitColumns(s, model);
    const INT4 groups = c.groups();
    const struct {
        const std::vector<INT4>& list;
        INT4 factor;
        const char* word;
    } counts[] = {{s.storePercentiles, 1, "PERC"},
                  {s.storePercentileSe, 1, "SEPE"},
                  {s.storePercentileLimits, 2, "CLPE"},
                  {s.storeSurvival, 1, "SURV"},
                  {s.storeSurvivalLimits, 2, "CLSU"}};
    for (const auto& k : counts)
        if (!mCheckStorageCount(static_cast<INT4>(k.list.size()), groups, k.factor, k.word))
            return false;
    if (s.estimateRate && s.maxIterations == 0 && !s.rateGiven) {
        forcedLine("* ERROR * If you specify 0 iterations and optimize the natural");
        forcedLine("         * response rate, you must set a starting value for it.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (s.start != 0 &&
        mGetRCRowCtByRef(COLUMN_VARIABLE, s.start) != static_cast<INT4>(model.columns.size())) {
        mPutErrorLine(mStringText(MSG_INCORRECT_NUMBER_OF_STARTING_VALUES_2));
        return false;
    }
    return true;
}

namespace {

// A probit analysis being run: its settings, model and fit, and what its steps compute for the
// storage, the report and the plots.
struct ProbitRun {
    ProbitRun(const LogisticSettings& settings, const LogisticModel& m, const ProbitColumns& c)
        : s(settings), model(m), columns(c) {}
    const LogisticSettings& s;
    const LogisticModel& model;
    const ProbitColumns& columns;
    ProbitFitResult fit;
    INT4 q = 0, groups = 0;
    double C = 0;         // the natural response rate
    bool defined = false; // the tolerance distribution is defined (the stress coefficient is not 0)
    // fitted probabilities, residuals and the goodness-of-fit statistics
    std::vector<double> pi, pearson, deviance;
    double chiPearson = 0.0, chiDeviance = 0.0;
    INT4 df = 0;
    // the estimates of each group
    std::vector<INT4> slopes;
    std::vector<double> theta, packed;
    ProbitTableInput table;
    std::vector<ProbitGroupMoments> moments;
    std::vector<ProbitGroupResults> results;
    std::vector<ProbitPotency> potencies;
    bool potency = false;
};

void computeProbitResiduals(ProbitRun& p) {
    for (const LogisticPattern& pattern : p.model.patterns) {
        const double P = eventProbability(p.s, pattern, p.fit.theta);
        const BinomialResiduals residuals = mBinomialResiduals(pattern.events, pattern.trials, P);
        const double r = residuals.pearson;
        const double d = residuals.deviance;
        p.pi.push_back(P);
        p.pearson.push_back(r);
        p.deviance.push_back(d);
        p.chiPearson += r * r;
        p.chiDeviance += d * d;
    }
    const INT4 patterns = static_cast<INT4>(p.model.patterns.size());
    p.df = p.fit.historical ? patterns : patterns - p.fit.free;
}

void computeProbitGroups(ProbitRun& p) {
    const LogisticSettings& s = p.s;
    p.slopes = slopeColumns(p.model, p.columns);
    probitOrder(p.columns, p.fit, p.theta, p.packed);
    ProbitTableInput& table = p.table;
    table.link = s.link;
    table.transform = s.stressTransform;
    table.percents = s.percents;
    const std::vector<double> standard = mDefaultPercents();
    table.percents.insert(table.percents.end(), standard.begin(), standard.end());
    table.stresses = s.stresses;
    table.normal = s.normalLimits;
    table.rateEstimated = s.estimateRate;
    table.rate = p.C;
    table.confidence = s.confidence;
    table.z = s.z;
    // the relative potency of two levels is a constant only when their lines are parallel
    p.potency = p.defined && p.groups > 1 && s.stressTransform != 0 && !hasSeparateSlopes(p.slopes);
    if (p.defined) {
        for (INT4 g = 1; g <= p.groups; ++g) {
            p.moments.push_back(groupMoments(s, p.model, p.columns, p.slopes, p.fit, g));
            p.results.push_back(mProbitGroupResults(table, p.moments.back()));
        }
        if (p.potency)
            p.potencies =
                mRelativePotencies(p.theta, p.packed, p.groups, s.stressTransform, s.z, s.normalLimits);
    }
}

// The percentiles and survival probabilities of each group into the columns STORE names.
void storeProbitGroups(const ProbitRun& p) {
    const LogisticSettings& s = p.s;
    for (INT4 g = 0; g < p.groups; ++g) {
        const ProbitGroupResults& r = p.results[static_cast<std::size_t>(g)];
        std::vector<double> est, se, lower, upper, surv, slower, supper;
        for (const ProbitEstimate& e : r.percentiles) {
            est.push_back(e.estimate);
            se.push_back(e.se);
            lower.push_back(e.lower);
            upper.push_back(e.upper);
        }
        for (const ProbitProbability& pr : r.survival) {
            surv.push_back(pr.p);
            slower.push_back(pr.lower);
            supper.push_back(pr.upper);
        }
        auto at = [g](const std::vector<INT4>& list, INT4 k) {
            return list.empty() ? 0 : list[static_cast<std::size_t>(g * k)];
        };
        probitRunStoreValues(at(s.storePercentiles, 1), est);
        probitRunStoreValues(at(s.storePercentileSe, 1), se);
        probitRunStoreValues(at(s.storePercentileLimits, 2), lower);
        if (!s.storePercentileLimits.empty())
            probitRunStoreValues(s.storePercentileLimits[static_cast<std::size_t>(2 * g + 1)], upper);
        if (!s.stresses.empty()) {
            probitRunStoreValues(at(s.storeSurvival, 1), surv);
            probitRunStoreValues(at(s.storeSurvivalLimits, 2), slower);
            if (!s.storeSurvivalLimits.empty())
                probitRunStoreValues(s.storeSurvivalLimits[static_cast<std::size_t>(2 * g + 1)], supper);
        }
    }
    std::vector<double> percents;
    for (double pc : p.table.percents)
        percents.push_back(100.0 * pc);
    probitRunStoreValues(s.storePercents, percents);
    if (!s.stresses.empty())
        probitRunStoreValues(s.storeStresses, s.stresses);
}

// What STORE asks for; false after an error.
bool storeProbitResults(const ProbitRun& p) {
    const LogisticSettings& s = p.s;
    const ProbitFitResult& fit = p.fit;
    const INT4 q = p.q;
    std::vector<double> coef(fit.theta.begin(), fit.theta.begin() + q), seco;
    for (INT4 i = 0; i < q; ++i)
        seco.push_back(mStandardError(covarianceAt(fit, i, i)));
    probitRunStoreValues(s.storeCoef, coef);
    probitRunStoreValues(s.storeSeco, seco);
    mStoreResultConstant(s.storeLogl, fit.ll);
    mStoreResultConstant(s.storeRate, p.C);
    if (s.estimateRate)
        mStoreResultConstant(s.storeRateSe, mStandardError(covarianceAt(fit, q, q)));
    if (s.storeInverse != 0) {
        const INT4 n = fit.free;
        mAllocMatrixStorage(n, n, s.storeInverse, 0, 1, g_CellStore);
        if (mGetErrorCount() > 0)
            return false;
        const INT4 at = mGetVarOffsetByRef(MATRIX_VARIABLE, s.storeInverse);
        for (INT4 i = 0; i < n; ++i)
            for (INT4 j = 0; j < n; ++j)
                g_CellStore.setReal(mElementIndex(at, n, i + 1, j + 1), covarianceAt(fit, i, j));
    }
    probitRunStoreValues(s.storeDiagnostics[0], p.pearson);
    probitRunStoreValues(s.storeDiagnostics[2], p.deviance);
    if (!s.storeProbabilities.empty())
        probitRunStoreValues(s.storeProbabilities[0], p.pi);
    if (s.storeProbabilities.size() > 1) {
        std::vector<double> complement;
        for (double P : p.pi)
            complement.push_back(1.0 - P);
        probitRunStoreValues(s.storeProbabilities[1], complement);
    }
    if (p.defined)
        storeProbitGroups(p);
    return mGetErrorCount() == 0;
}

// The test for equal slopes, the log-likelihood and the multiple degree of freedom tests.
void printProbitTests(const ProbitRun& p) {
    const LogisticSettings& s = p.s;
    const ProbitFitResult& fit = p.fit;
    const INT4 groups = p.groups, q = p.q;
    if (groups > 1) {
        const double u = equalSlopesTest(s, p.model, p.columns, p.slopes, fit);
        mLinePutText("Test for equal slopes:  Chi-Square = ");
        putFixedAuto(u, probitRunIsMissingValue(u) ? 0 : mChooseDecimals(u, 7));
        mLinePutListSeparator();
        mLinePutText("  DF = ");
        mLinePutInteger(groups - 1, 0);
        mLinePutListSeparator();
        mLinePutText("  P-Value = ");
        putFixedAuto(probitRunIsMissingValue(u) ? kMissingValue : mChiSqUpperTail(groups - 1, u), 3);
        mLineEnd();
    }
    mLinePutText("Log-Likelihood = ");
    putFixedAuto(fit.ll, 3);
    mLineEnd();
    mLineEnd();
    if (groups > 2) {
        LogisticFit wald;
        wald.theta.assign(fit.theta.begin(), fit.theta.begin() + q);
        for (INT4 i = 0; i < q; ++i)
            for (INT4 j = 0; j < q; ++j)
                wald.inverse.push_back(covarianceAt(fit, i, j));
        mPutLogisticMultiDfTests(s, p.model, wald, "Multiple degree of freedom test");
    }
}

// The goodness-of-fit tests, with the Hosmer-Lemeshow test and its table at BRIEF 3.
void printProbitGoodnessOfFit(const ProbitRun& p) {
    const LogisticSettings& s = p.s;
    if (p.df < 1) {
        forcedLine("* NOTE * No goodness of fit tests performed. ");
        forcedLine("       * The model uses all degrees of freedom.");
        return;
    }
    line("Goodness-of-Fit Tests");
    mLineEnd();
    line("Method                Chi-Square    DF      P");
    probitRunPutStatisticRow("Pearson", p.chiPearson, p.df);
    probitRunPutStatisticRow("Deviance", p.chiDeviance, p.df);
    if (s.brief >= 3) {
        const std::vector<HosmerLemeshowGroup> hl = mHosmerLemeshowGroups(p.model.patterns, p.pi, s.groups);
        double statistic = 0.0;
        for (const HosmerLemeshowGroup& h : hl)
            statistic += (h.observed - h.expected) * (h.observed - h.expected) /
                         (h.expected * (1.0 - h.expected / h.trials));
        const INT4 groupsHl = static_cast<INT4>(hl.size());
        probitRunPutStatisticRow("Hosmer-Lemeshow", statistic, p.fit.historical ? groupsHl : groupsHl - 2);
        mLineEnd();
        mPutObservedExpectedTable(s, p.model, hl);
    }
}

// The tolerance distribution of each group with its percentiles (BRIEF 2 and up).
void printToleranceDistributions(const ProbitRun& p, const std::string& factorName,
                                 const std::vector<std::string>& levelTexts) {
    const LogisticSettings& s = p.s;
    const INT4 groups = p.groups;
    for (INT4 g = 1; g <= groups; ++g) {
        const ProbitGroupMoments& m = p.moments[static_cast<std::size_t>(g - 1)];
        if (groups > 1) {
            line(factorName + " = " + levelTexts[static_cast<std::size_t>(g - 1)]);
            mLineEnd();
        }
        line("Tolerance Distribution");
        mLineEnd();
        const ProbitTolerance t = mToleranceDistribution(m);
        const INT4 distribution = s.distribution;
        mPutParameterTable(LIFE_TWO_SIDED, false, false, s.confidence, s.z, distribution,
                           {t.location, t.scale}, {t.seLocation, t.seScale});
        if (s.brief >= 3) {
            LifeFittedModel tolerance;
            tolerance.distribution = distribution;
            tolerance.theta = {t.location, t.scale};
            tolerance.covariance = {t.seLocation * t.seLocation, t.covariance, t.seScale * t.seScale};
            mPrintCharacteristics(mLifeCharacteristics(tolerance, false, s.z), LIFE_TWO_SIDED, s.confidence,
                                  true);
        }
        mPrintProbitPercentileRows(p.table, p.results[static_cast<std::size_t>(g - 1)]);
    }
}

// The printed report (BRIEF 1 and up).
void printProbitReport(const ProbitRun& p, const std::string& factorName,
                       const std::vector<std::string>& levelTexts) {
    const LogisticSettings& s = p.s;
    mLineEnd();
    mLinePutText("Distribution:   ");
    line(distributionName(s.distribution));
    mLineEnd();
    mPutLogisticResponseInformation(s, p.model);
    if (!p.model.factorLevels.empty())
        mPutLogisticFactorInformation(s, p.model);
    line(p.fit.historical ? "Estimation Method:  Historical Estimates"
                          : "Estimation Method:  Maximum Likelihood");
    mLineEnd();
    putProbitRegressionTable(s, p.model, p.fit);
    printProbitTests(p);
    printProbitGoodnessOfFit(p);
    mLineEnd();
    if (p.defined && s.brief >= 2)
        printToleranceDistributions(p, factorName, levelTexts);
    if (p.potency)
        mPrintRelativePotency(s.normalLimits, s.confidence, factorName, levelTexts, p.potencies);
}

// The residual plots against the fitted probability of each pattern.
void drawProbitResidualPlots(const ProbitRun& p) {
    const LogisticSettings& s = p.s;
    const struct {
        bool wanted;
        INT4 graphId;
        const char* title;
        const char* shortName;
        const char* yLabel;
        const std::vector<double>& values;
    } residualPlots[] = {
        {s.pearsonPlot, 17003, "Pearson Residuals versus Probability", "Pearson Residuals versus P",
         "Pearson Residuals", p.pearson},
        {s.deviancePlot, 17004, "Deviance Residuals versus Probability", "Deviance Residuals versus P",
         "Deviance Residuals", p.deviance},
    };
    for (const auto& plot : residualPlots) {
        if (!plot.wanted || mGetErrorCount() > 0)
            continue;
        if (s.printPlotValues)
            mPrintPlotColumns(plot.title, p.pi, plot.values, nullptr, nullptr);
        mDrawPatternPlot(plot.graphId, p.pi, plot.values, plot.title, plot.shortName, "Probability",
                         plot.yLabel);
    }
}

} // namespace

void mRunProbit(const LogisticSettings& s, const LogisticModel& model) {
    const ProbitColumns columns = mProbitColumns(s, model);
    if (columns.stress < 0)
        return;
    ProbitRun p(s, model, columns);
    if (!fitModel(s, model, p.fit) || mGetErrorCount() > 0)
        return;
    p.q = static_cast<INT4>(model.columns.size());
    p.groups = columns.groups();
    p.C = p.fit.theta[static_cast<std::size_t>(p.q)];
    const double beta = p.fit.theta[static_cast<std::size_t>(columns.stress)];
    p.defined = std::fabs(beta) > 1e-12;
    computeProbitResiduals(p);
    computeProbitGroups(p);
    if (!storeProbitResults(p))
        return;
    const std::string factorName =
        s.factors.empty() ? std::string() : mVariableName(COLUMN_VARIABLE, s.factors.front());
    const std::vector<std::string> levelTexts =
        model.factorLevelTexts.empty() ? std::vector<std::string>() : model.factorLevelTexts.front();
    if (s.brief > 0)
        printProbitReport(p, factorName, levelTexts);
    if (!p.defined) {
        forcedLine("* NOTE * Tolerance distribution is not defined because estimated");
        forcedLine("       * stress coefficient equals 0.");
        forcedLine("       * No statistics based on the tolerance distribution are computed.");
        forcedLine("");
    } else {
        drawFittedPlots(s, model, columns, p.moments, p.C, factorName, levelTexts);
    }
    drawProbitResidualPlots(p);
}

namespace {

// PROBIT: the 14 words it shares with BLOG (VCCO in place of XPWX), then its own.
constexpr char kProbitWords[] =
    "FREQFACTREFESTEPITERSTARCTOLTOLEBRIECOEFSECOEPROVCCOLOGLNORMLGNELGNTLOGILLOGWEIB"
    "EXTVPRESDRESST  SF  FT  HOSMSETCOPTCNAPPPTILSTRECONFPERCSEPECLPEPPERPPLOSPLO"
    "CPLOCI  PPEAPDEVNATRSENAPRTGSURVCLSUSSTR";
constexpr INT4 kProbitCodes[] = {1120,  11920, 11958, 0,     1115,  1120,  2211,  1213,  1115, 11120,
                                 11120, 11220, 11130, 11117, 0,     0,     0,     0,     0,    0,
                                 0,     11120, 11120, 0,     0,     0,     1115,  1112,  0,    0,
                                 1963,  1961,  1113,  11920, 11920, 12920, 11120, 0,     0,    0,
                                 0,     0,     0,     11117, 11117, 0,     11920, 12920, 11120};
// The last three words belong to the list that follows a STRE line.
constexpr INT4 kProbitCount = 49;
static_assert(sizeof(kProbitWords) - 1 == 4 * kProbitCount);
static_assert(sizeof(kProbitCodes) / sizeof(kProbitCodes[0]) == kProbitCount);

void lineError(std::string_view text) {
    regline::errorLine(text);
    mQueueMessage(0, ERROR_MSG);
}

// A PROBIT line: the shared words through the BLOG handler, the distributions as links with
// their stress transforms, the percents, the confidence level and the normal-theory limits.
// The STRE line opened its list of storage words (SURV, CLSU, SSTR).
bool g_stressList = false;

// A list of storage columns; a column named twice refuses the list.
bool readStorageList(std::vector<INT4>& list) {
    std::vector<INT4> columns;
    if (!mReadColumnIds(columns))
        return false;
    list = columns;
    return true;
}

bool applyProbitKeyword(INT4 entry) {
    LogisticSettings& s = mLogisticSettings();
    if (entry >= 47) {
        if (!g_stressList) {
            mPutErrorLine(mStringText(MSG_SUBCOMMAND_NOT_VALID_HERE));
            return false;
        }
        if (entry == 47)
            return readStorageList(s.storeSurvival);
        if (entry == 48)
            return readStorageList(s.storeSurvivalLimits);
        s.storeStresses = mGetArgId(1);
        return true;
    }
    g_stressList = false;
    if (entry <= 14)
        return mApplyLogisticKeyword(entry);
    if (entry <= 21) {
        s.distribution = entry - 14;
        // NORM LGNE LGNT LOGI LLOG WEIB EXTV
        static constexpr INT4 links[] = {LINK_NORMIT, LINK_NORMIT, LINK_NORMIT, LINK_LOGIT,
                                         LINK_LOGIT,  LINK_GOMPIT, LINK_GOMPIT};
        static constexpr INT4 transforms[] = {0, 2, 1, 0, 2, 2, 0};
        s.link = links[entry - 15];
        s.stressTransform = transforms[entry - 15];
        return true;
    }
    switch (entry) {
    case 22:
        return mApplyLogisticKeyword(LOGISTIC_WORD_PRES);
    case 23:
        return mApplyLogisticKeyword(LOGISTIC_WORD_DRES);
    case 24:
    case 25:
    case 26:
        return mApplyLogisticKeyword(LOGISTIC_WORD_ST + entry - 24);
    case 27:
        return mApplyLogisticKeyword(LOGISTIC_WORD_HOSM);
    case 28: {
        const double rate = mGetArgNumber(1);
        if (!(rate >= 0.0 && rate < 1.0)) {
            lineError(mStringText(MSG_SPECIFY_NATURAL_RESPONSE_RATE_0_AND_1));
            return false;
        }
        s.rateGiven = true;
        s.rate = rate;
        return true;
    }
    case 29:
        s.estimateRate = true;
        return true;
    case 30:
        s.normalLimits = true;
        return true;
    case 31:
        return mReadPercents(s.percents);
    case 32: {
        std::vector<double> values;
        if (!mReadColumnOrConstants(values))
            return false;
        s.stresses = values;
        s.storeSurvival.clear();
        s.storeSurvivalLimits.clear();
        s.storeStresses = 0;
        g_stressList = true;
        return true;
    }
    case 33:
        return mReadConfidenceLevel(s.confidence, s.z);
    case 34:
        return readStorageList(s.storePercentiles);
    case 35:
        return readStorageList(s.storePercentileSe);
    case 36:
        return readStorageList(s.storePercentileLimits);
    case 37:
        s.storePercents = mGetArgId(1);
        return true;
    case 42:
        s.pearsonPlot = true;
        return true;
    case 43:
        s.deviancePlot = true;
        return true;
    case 44:
        s.storeRate = mGetArgId(1);
        return true;
    case 45:
        s.storeRateSe = mGetArgId(1);
        return true;
    case 38:
        s.probabilityPlot = true;
        return true;
    case 39:
        s.survivalPlot = true;
        return true;
    case 40:
        s.cumulativePlot = true;
        return true;
    case 41:
        s.plotLimits = true;
        return true;
    case 46:
        s.printPlotValues = true;
        return true;
    default:
        mLinePutText("* NOTE * " +
                     mFormatMessagePlaceholders(mStringText(MSG_NOTE_NAMED_SUBCOMMAND_NOT_AVAILABLE_IGNORED),
                                                {std::string_view(kProbitWords + 4 * (entry - 1), 4)}));
        mLineEndAsError();
        return true;
    }
}

constexpr LogisticOwnWords kProbitSubcommands = {
    .words = kProbitWords,
    .codes = kProbitCodes,
    .count = kProbitCount,
    .apply = applyProbitKeyword,
    .reset = [] { g_stressList = false; },
};

constexpr LogisticAnalysis kProbitAnalysis = {.check = mCheckProbitSettings, .run = mRunProbit};

} // namespace

void mReadProbitCommand(INT4&) {
    mReadLogisticWithOwnWords(kProbitSubcommands);
}

void mExecProbit(INT4&) {
    mExecLogisticAnalysis(&kProbitAnalysis);
}
