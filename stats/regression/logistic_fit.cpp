// Fisher scoring for the binary logistic model. Each pattern contributes two cells, the event
// with probability pi = F(x'theta) and the non-event with 1 - pi; a cell's derivative d of its
// probability and its weight m / pi give the expected information sum (m / pi) d d' and the
// score sum ((y - m pi) / pi) d. The information is factored by Cholesky; a pivot that vanishes
// against its diagonal marks the information as singular.
#include "stats/regression/logistic_fit.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "numeric/guarded.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/iteration_checks.h"
#include "stats/fitting/report_lines.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPivotTolerance = 1e-16;

using regline::forcedLine;

// Cholesky factor of the n x n matrix a (row-major, lower triangle used) in place; false when a
// pivot is not above kPivotTolerance times its diagonal.
bool cholesky(std::vector<double>& a, INT4 n) {
    std::vector<double> diagonal(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        diagonal[i] = a[static_cast<std::size_t>(i) * n + i];
    for (INT4 j = 0; j < n; ++j) {
        double s = a[static_cast<std::size_t>(j) * n + j];
        for (INT4 k = 0; k < j; ++k)
            s -= a[static_cast<std::size_t>(j) * n + k] * a[static_cast<std::size_t>(j) * n + k];
        if (!(s > kPivotTolerance * diagonal[j]) || s <= 0.0)
            return false;
        const double root = std::sqrt(s);
        a[static_cast<std::size_t>(j) * n + j] = root;
        for (INT4 i = j + 1; i < n; ++i) {
            double t = a[static_cast<std::size_t>(i) * n + j];
            for (INT4 k = 0; k < j; ++k)
                t -= a[static_cast<std::size_t>(i) * n + k] * a[static_cast<std::size_t>(j) * n + k];
            a[static_cast<std::size_t>(i) * n + j] = t / root;
        }
    }
    return true;
}

// Solves L L' x = b with the factor of cholesky().
std::vector<double> choleskySolve(const std::vector<double>& l, INT4 n, std::vector<double> b) {
    for (INT4 i = 0; i < n; ++i) {
        for (INT4 k = 0; k < i; ++k)
            b[i] -= l[static_cast<std::size_t>(i) * n + k] * b[k];
        b[i] /= l[static_cast<std::size_t>(i) * n + i];
    }
    for (INT4 i = n - 1; i >= 0; --i) {
        for (INT4 k = i + 1; k < n; ++k)
            b[i] -= l[static_cast<std::size_t>(k) * n + i] * b[k];
        b[i] /= l[static_cast<std::size_t>(i) * n + i];
    }
    return b;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// mLogisticProbability and mLogisticDensity at eta; the logit's from one exponential.
void probabilityAndDensity(INT4 link, double eta, double& pi, double& f) {
    if (link != LINK_NORMIT && link != LINK_GOMPIT) {
        const double e = mExpOrMissing(-eta);
        const double p = 1.0 / (1.0 + e);
        pi = mIsMissingValue(e) ? 0.0 : p;
        mClampProbability(pi);
        f = mIsMissingValue(e) ? 0.0 : p * (1.0 - p);
        return;
    }
    pi = mLogisticProbability(link, eta);
    f = mLogisticDensity(link, eta);
}

// Information (n x n) and score at theta.
void accumulate(const std::vector<LogisticPattern>& patterns, const std::vector<double>& theta, INT4 link,
                std::vector<double>& info, std::vector<double>& score) {
    const INT4 n = static_cast<INT4>(theta.size());
    info.assign(static_cast<std::size_t>(n) * n, 0.0);
    score.assign(static_cast<std::size_t>(n), 0.0);
    for (const LogisticPattern& p : patterns) {
        const double eta = dot(p.x, theta);
        double pi = 0.0, f = 0.0;
        probabilityAndDensity(link, eta, pi, f);
        if (p.trials <= 0.0 || mIsMissingValue(f))
            continue;
        // Both cells together: weight m f^2 / (pi (1 - pi)), score (y - m pi) f / (pi (1 - pi)).
        const double w = p.trials * f * f / (pi * (1.0 - pi));
        const double u = (p.events - p.trials * pi) * f / (pi * (1.0 - pi));
        for (INT4 i = 0; i < n; ++i) {
            score[i] += u * p.x[i];
            for (INT4 j = 0; j <= i; ++j)
                info[static_cast<std::size_t>(i) * n + j] += w * p.x[i] * p.x[j];
        }
    }
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = 0; j < i; ++j)
            info[static_cast<std::size_t>(j) * n + i] = info[static_cast<std::size_t>(i) * n + j];
}

std::vector<double> inverseOf(const std::vector<double>& l, INT4 n) {
    std::vector<double> inverse(static_cast<std::size_t>(n) * n, 0.0);
    for (INT4 j = 0; j < n; ++j) {
        std::vector<double> e(static_cast<std::size_t>(n), 0.0);
        e[j] = 1.0;
        const std::vector<double> column = choleskySolve(l, n, e);
        for (INT4 i = 0; i < n; ++i)
            inverse[static_cast<std::size_t>(i) * n + j] = column[i];
    }
    return inverse;
}

void putNotConverged(INT4 iterations, bool llMet, bool thetaMet) {
    mLinePutText("* NOTE * Algorithm has not converged after ");
    mLinePutInteger(iterations, 0);
    mLinePutText(" iterations.");
    mLineEndAsError();
    if (!llMet && !thetaMet) {
        forcedLine("       * Convergence has not been reached for either the ");
        forcedLine("       * log-likelihood or the parameter estimates criterion.");
    } else if (!llMet) {
        forcedLine("       * Convergence has not been reached for the ");
        forcedLine("       * log-likelihood criterion.");
    } else {
        forcedLine("       * Convergence has not been reached for the ");
        forcedLine("       * parameter estimates criterion.");
    }
    forcedLine("");
    forcedLine("       * The results may not be reliable. ");
    forcedLine("       * Try increasing the maximum number of iterations.");
}

void putDiverging(INT4 t, bool startGiven) {
    forcedLine("* ERROR * Algorithm is diverging.");
    forcedLine(startGiven ? "        * Try specifying different starting values."
                          : "        * Try specifying starting values.");
    mAdviseIterationLimit(t);
    forcedLine("");
}

} // namespace

double mLogisticLogLikelihood(const std::vector<LogisticPattern>& patterns, const std::vector<double>& theta,
                              INT4 link) {
    double ll = 0.0;
    for (const LogisticPattern& p : patterns) {
        const double pi = mLogisticProbability(link, dot(p.x, theta));
        // A cell with no count adds a zero (pi is clamped, so its logarithm is finite), which
        // leaves the sum as it is: its logarithm is not taken.
        const double nonEvents = p.trials - p.events;
        if (std::isnan(pi) || (p.events != 0.0 && nonEvents != 0.0))
            ll += p.events * std::log(pi) + nonEvents * std::log(1.0 - pi);
        else if (p.events != 0.0)
            ll += p.events * std::log(pi);
        else if (nonEvents != 0.0)
            ll += nonEvents * std::log(1.0 - pi);
    }
    return ll;
}

INT4 mFindDependentDesignColumn(const std::vector<LogisticPattern>& patterns, double tolerance) {
    if (patterns.empty())
        return -1;
    const INT4 n = static_cast<INT4>(patterns.front().x.size());
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (const LogisticPattern& p : patterns)
        for (INT4 i = 0; i < n; ++i)
            for (INT4 j = 0; j < n; ++j)
                a[static_cast<std::size_t>(i) * n + j] += p.trials * p.x[i] * p.x[j];
    // Gram-Schmidt by Cholesky, column by column: a column whose remaining sum of squares
    // vanishes against its own is dependent on the columns before it.
    std::vector<double> diagonal(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        diagonal[i] = a[static_cast<std::size_t>(i) * n + i];
    std::vector<bool> kept(static_cast<std::size_t>(n), false);
    for (INT4 j = 0; j < n; ++j) {
        double s = a[static_cast<std::size_t>(j) * n + j];
        for (INT4 k = 0; k < j; ++k)
            if (kept[k])
                s -= a[static_cast<std::size_t>(j) * n + k] * a[static_cast<std::size_t>(j) * n + k];
        if (!(s > tolerance * diagonal[j]) || diagonal[j] <= 0.0)
            return j;
        kept[j] = true;
        const double root = std::sqrt(s);
        a[static_cast<std::size_t>(j) * n + j] = root;
        for (INT4 i = j + 1; i < n; ++i) {
            double t = a[static_cast<std::size_t>(i) * n + j];
            for (INT4 k = 0; k < j; ++k)
                if (kept[k])
                    t -= a[static_cast<std::size_t>(i) * n + k] * a[static_cast<std::size_t>(j) * n + k];
            a[static_cast<std::size_t>(i) * n + j] = t / root;
        }
    }
    return -1;
}

void mFitByScoring(const ScoringModel& model, const std::vector<double>& start,
                   const LogisticFitOptions& options, LogisticFit& fit) {
    const INT4 n = model.n;
    fit.ll0 = model.logLikelihood(start);
    if (!options.startGiven || fit.theta.size() != static_cast<std::size_t>(n))
        fit.theta = start;
    double llStart = fit.ll0;
    double llOld = model.logLikelihood(fit.theta);
    if (options.refit)
        llStart = llOld;
    else if (options.startGiven)
        llStart = std::max(llStart, llOld);
    if (options.history)
        options.history(0, llOld);
    fit.variance.assign(static_cast<std::size_t>(n), kMissingValue);
    fit.singular = false;
    fit.failed = false;
    std::vector<double> info, score;
    bool llMetBefore = false;
    INT4 divergence = 0;
    const INT4 passes = std::max(options.maxIterations, 1);
    for (INT4 t = 1; t <= passes; ++t) {
        model.accumulate(fit.theta, info, score);
        std::vector<double> factor = info;
        if (!cholesky(factor, n)) {
            fit.singular = true;
            fit.variance.assign(static_cast<std::size_t>(n), kMissingValue);
            fit.inverse.clear();
            forcedLine("* WARNING * Problems fitting model.");
            forcedLine("          * Variance/Covariance matrix of estimated coefficients");
            forcedLine("          * does not exist at current iteration.");
            mLinePutText("          * Try using a different model or ");
            mLinePutText(options.startGiven ? "different starting estimates." : "starting estimates.");
            mLineEndAsError();
            forcedLine("          * The current results are displayed and may not be reliable.");
            forcedLine("");
            break;
        }
        fit.inverse = inverseOf(factor, n);
        for (INT4 i = 0; i < n; ++i)
            fit.variance[i] = fit.inverse[static_cast<std::size_t>(i) * n + i];
        if (options.maxIterations == 0)
            break;
        const std::vector<double> delta = choleskySolve(factor, n, score);
        std::vector<double> next(static_cast<std::size_t>(n));
        for (INT4 i = 0; i < n; ++i)
            next[i] = fit.theta[i] + delta[i];
        double llNew = model.logLikelihood(next);
        bool llMet = false, thetaMet = false;
        if (!std::isfinite(llNew) || std::fabs(llNew) >= kMissingValue || (llNew < llOld && !llMetBefore)) {
            for (INT4 i = 0; i < n; ++i)
                next[i] = fit.theta[i] + 0.5 * delta[i];
            llNew = model.logLikelihood(next);
        } else {
            llMet = mLogLikelihoodConverged(llNew, llOld, options.llTolerance);
            thetaMet = mParametersConverged(true, fit.theta, delta, options.thetaTolerance, n);
        }
        if (!std::isfinite(llNew))
            llNew = kMissingValue;
        if (options.history)
            options.history(t, llNew);
        const bool converged = llMet && thetaMet;
        if (!converged) {
            const bool missing = std::fabs(llNew) >= kMissingValue;
            if (missing) {
                divergence = 4;
            } else if (llNew < llStart) {
                const double drop = llStart - llNew;
                if (std::fabs(llStart) >= 0.01 ? drop > 200000.0 * std::fabs(llStart) : drop > 1000000.0)
                    divergence = 4;
            }
            if (divergence < 4 && !missing && llNew < llOld) {
                const bool relative = std::fabs(llOld) >= 0.01;
                const double drop = relative ? (llOld - llNew) / std::fabs(llOld) : llOld - llNew;
                if (drop > (relative ? 20000.0 : 100000.0))
                    divergence = 4;
                else if (drop > (relative ? 0.1 : 0.5))
                    ++divergence;
            }
            const bool diverged = divergence > 3;
            if (diverged || t >= options.maxIterations) {
                if (!diverged || (llNew > llStart && !missing)) {
                    fit.theta = next;
                    fit.ll = llNew;
                    putNotConverged(options.maxIterations, llMet, thetaMet);
                    return;
                }
                putDiverging(t, options.startGiven);
                fit.failed = true;
                return;
            }
        }
        fit.theta = next;
        llOld = llNew;
        llMetBefore = llMet;
        if (converged)
            break;
    }
    fit.ll = model.logLikelihood(fit.theta);
}

void mFitBinaryLogistic(const std::vector<LogisticPattern>& patterns, const LogisticFitOptions& options,
                        LogisticFit& fit) {
    const INT4 n = patterns.empty() ? 0 : static_cast<INT4>(patterns.front().x.size());
    const INT4 link = options.link;
    // The constant-only model: the event share as the constant, slopes 0.
    double events = 0.0, trials = 0.0;
    for (const LogisticPattern& p : patterns) {
        events += p.events;
        trials += p.trials;
    }
    const double share = trials > 0.0 ? events / trials : 0.5;
    const double constant = mLinkQuantile(link, share);
    std::vector<double> start(static_cast<std::size_t>(n), 0.0);
    if (n > 0 && options.constantFirst)
        start[0] = constant;
    ScoringModel model;
    model.n = n;
    model.accumulate = [&patterns, link](const std::vector<double>& theta, std::vector<double>& info,
                                         std::vector<double>& score) {
        accumulate(patterns, theta, link, info, score);
    };
    model.logLikelihood = [&patterns, link](const std::vector<double>& theta) {
        return mLogisticLogLikelihood(patterns, theta, link);
    };
    mFitByScoring(model, start, options, fit);
}
