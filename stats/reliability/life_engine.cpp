#include "stats/reliability/life_engine.h"

#include "messages/message_ids.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/iteration_checks.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_headings.h"

#include <algorithm>
#include <cmath>

namespace {

double norm(const std::vector<double>& v, INT4 count) {
    double s = 0.0;
    for (INT4 j = 0; j < count; ++j)
        s += v[j] * v[j];
    return std::sqrt(s);
}

// Factors the leading np block of f from column `from`; info is the failing column or 0.
void factor(std::vector<double>& f, INT4 from, INT4 np, INT4& info, double& pivot) {
    info = 0;
    pivot = 0.0;
    if (np > 0)
        mCholeskyPackedColumns(from, f.data(), np, np, info, pivot);
}

// Finishes a failed factorization by raising each failing diagonal element by the factor d and
// the failing pivot, at most np times.
void ridgeFactor(std::vector<double>& f, INT4 np, double d, INT4& info, double& pivot) {
    for (INT4 tries = 0; info != 0 && tries < np; ++tries) {
        double& diagonal = f[mPackedAt(info, info)];
        diagonal = diagonal * (1.0 + d) + std::fabs(pivot);
        factor(f, info, np, info, pivot);
    }
}

void solve(const std::vector<double>& f, INT4 np, const std::vector<double>& g, std::vector<double>& delta) {
    std::copy(g.begin(), g.begin() + np, delta.begin());
    if (np > 0)
        mPackedCholeskySolve(f.data(), np, np, delta.data());
}

void reportEstimateFailure(const LifeFitOptions& o, INT4 count) {
    mLifePrintFitTitle(o.context, o.problemLabel);
    regline::forcedLine("* ERROR * Problem computing estimates.");
    regline::forcedLine("        * Variance/Covariance matrix of estimated parameters");
    regline::forcedLine("        * cannot be adjusted.  No further computations are performed.");
    if (o.context == 0) {
        mLifeAdviseStartValues(o.startCheck, o.userStarts);
        mAdviseIterationLimit(count);
    } else {
        mLifeAdviseStoreValues(1);
    }
    mQueueMessage(0, ERROR_MSG);
}

void reportNoStartLikelihood(const LifeFitOptions& o) {
    mLifePrintFitTitle(o.context, o.problemLabel);
    if (o.userStarts > 0) {
        regline::forcedLine("* ERROR * Log-likelihood does not exist for your starting values.");
        regline::forcedLine("        * Try specifying different starting values or use the");
        regline::forcedLine("        * default starting values.");
    } else {
        regline::forcedLine("* ERROR * Log-likelihood does not exist for default starting values.");
        if (o.context == 0) {
            regline::forcedLine("        * Try specifying starting values.");
        } else {
            mLifeAdviseStoreValues(1);
            regline::forcedLine("");
        }
    }
    mQueueMessage(0, ERROR_MSG);
}

// The start check: while the log-likelihood does not exist, widen the scale (or move the
// intercept when there is no free scale), at most 12 times.
bool checkStart(LifeLikelihoodModel& model, const LifeFitOptions& o, std::vector<double>& theta, double& L) {
    bool exists = model.logLikelihood(theta, L);
    if (o.maxIterations <= 0 || model.isProbit())
        return exists;
    const std::size_t n = theta.size();
    double G = 0.0;
    for (INT4 k = 1; k <= 12 && !exists; ++k) {
        if (model.hasScale() && !o.lastFixed) {
            theta[n - 1] *= 1.0 + std::ldexp(1.0, k);
        } else {
            if (k == 1) {
                if (theta[0] < 0.0) {
                    G = std::fabs(theta[0]);
                } else {
                    theta[0] = 0.0;
                    G = 0.0625;
                }
            }
            if (k == 3 && theta[0] < 0.0) {
                theta[0] = 0.0;
                G = 0.0625;
            }
            theta[0] += std::ldexp(1.0, k - 3) * G;
        }
        exists = model.logLikelihood(theta, L);
    }
    return exists;
}

// L did not fall: it exists and is not below the previous value by more than the tolerance.
bool didNotFall(bool exists, double L, double previous) {
    if (!exists)
        return false;
    const double tolerance = std::max(std::fabs(L) * 1e-12, 1e-12);
    return !(L < previous && std::fabs(L - previous) > tolerance);
}

} // namespace

void mLifePrintFitTitle(INT4 context, const std::string& problemLabel) {
    switch (context) {
    case 1:
        mLinePutText("For fitted line in probability plot for standardized residuals");
        break;
    case 2:
        mLinePutText("For fitted line in exponential probability plot for Cox-Snell residuals");
        break;
    case 3:
        mLinePutText("For fitted line in probability plot based on individual fits");
        mPutForProblemLabel(problemLabel);
        break;
    default:
        return;
    }
    mLineEndAsError();
}

void mLifePrintPointsTitle(INT4 context, const std::string& problemLabel, bool manyProblems) {
    switch (context) {
    case 1:
        mLinePutText("For plot points in probability plot for standardized residuals");
        break;
    case 2:
        mLinePutText("For plot points in exponential probability plot for Cox-Snell residuals");
        break;
    case 3:
        mLinePutText("For plot points in probability plot");
        if (manyProblems)
            mPutForProblemLabel(problemLabel);
        break;
    default:
        return;
    }
    mLineEndAsError();
}

void mLifeAdviseStoreValues(INT4 skip) {
    mLineSkip(skip);
    mLinePutText("       * Try storing the values and use parametric distribution analysis.");
    mLineEndAsError();
}

void mLifeAdviseStartValues(INT4 startCheck, INT4 userStarts) {
    if (startCheck != 1)
        return;
    regline::forcedLine(userStarts > 0 ? "        * Try specifying different starting values."
                                       : "        * Try specifying starting values.");
}

void mLifeNewtonStep(INT4 np, const std::vector<double>& info, const std::vector<double>& g,
                     LifeDamping& damping, const std::vector<double>& theta, std::vector<double>& delta,
                     bool& adjusted, bool& failed) {
    adjusted = false;
    failed = false;
    const std::size_t packed = static_cast<std::size_t>(np) * (np + 1) / 2;
    std::vector<double> f(info.begin(), info.begin() + packed);
    INT4 column = 0;
    double pivot = 0.0;
    factor(f, 1, np, column, pivot);
    if (column == 0) {
        solve(f, np, g, delta);
        return;
    }
    adjusted = true;
    const double thetaNorm = norm(theta, np);
    for (INT4 k = 0; k < 3; ++k) {
        if (k > 0) {
            f.assign(info.begin(), info.begin() + packed);
            factor(f, 1, np, column, pivot);
        }
        if (pivot == 0.0 && column != 0) {
            failed = true;
            return;
        }
        ridgeFactor(f, np, damping.d[k], column, pivot);
        solve(f, np, g, delta);
        const double deltaNorm = norm(delta, np);
        const bool accepted =
            thetaNorm >= 1.0 ? deltaNorm / thetaNorm < np : std::fabs(thetaNorm - deltaNorm) < np / 2.0;
        if (accepted) {
            if (damping.d[k] > 0.001 && (k == 0 || damping.d[k - 1] < damping.d[k] / 2.0))
                damping.d[k] /= 2.0;
            return;
        }
    }
}

bool mLifeMaxLikelihood(LifeLikelihoodModel& model, const LifeFitOptions& o, LifeDamping& damping,
                        std::vector<double>& theta, LifeFitResult& result) {
    result = LifeFitResult{};
    const INT4 n = static_cast<INT4>(theta.size());
    const INT4 np = o.lastFixed ? n - 1 : n;
    result.np = np;
    if (model.rowCount() < np) {
        mLifePrintFitTitle(o.context, o.problemLabel);
        mQueueMessage(MSG_LIFE_TOO_FEW_ROWS, ERROR_MSG);
        return false;
    }
    // Without a failure the likelihood has no maximum: the iterations would only wander off
    // toward an infinite location.
    if (o.maxIterations > 0 && !model.hasFailureInformation()) {
        mLifePrintFitTitle(o.context, o.problemLabel);
        mQueueMessage(MSG_LIFE_NO_PLOT_POINT_ML, ERROR_MSG);
        return false;
    }
    double L = 0.0;
    if (o.startCheck == 1) {
        if (!checkStart(model, o, theta, L)) {
            reportNoStartLikelihood(o);
            return false;
        }
    } else {
        model.logLikelihood(theta, L);
    }
    const double start = L;
    double previous = L;
    std::vector<double> theta0 = theta;
    const bool history = o.history;
    if (history)
        mPutIterationLine(0, L);
    if (o.problemIndex == 1)
        damping = LifeDamping{};

    const DivergenceContext divergence{true, o.context, o.userStarts,
                                       [&o] { mLifePrintFitTitle(o.context, o.problemLabel); },
                                       [](INT4 skip) { mLifeAdviseStoreValues(skip); }};
    std::vector<double> g, info, delta(n, 0.0), newton(n, 0.0);
    INT4 counter = 0;
    bool llPart = false, parameterPart = false, converged = false, adjusted = false;
    const bool reparametrize = !o.lastFixed && model.hasScale() && std::fabs(o.c) > 1e-12;
    INT4 it = 0;
    bool wentNegative = false; // a probit trial drove the natural response rate below 0
    for (it = 1; it <= o.maxIterations; ++it) {
        // an iteration takes the derivatives over the rows and a few likelihoods
        mBreakPoint(int64_t{model.rowCount()} * (int64_t{n + 1} * (n + 1) + 4));
        model.derivatives(theta, o.c, g, info);
        bool failed = false;
        std::fill(delta.begin(), delta.end(), 0.0);
        mLifeNewtonStep(np, info, g, damping, theta, delta, adjusted, failed);
        bool fullStepHeld = false;
        if (!failed) {
            if (reparametrize)
                delta[0] -= o.c * delta[n - 1];
            for (INT4 j = 0; j < np; ++j)
                theta[j] = theta0[j] + delta[j];
            bool atBoundary = false;
            if (model.isProbit()) {
                model.keepInRange(theta0, theta, delta, wentNegative, atBoundary);
            } else if (model.hasScale() && theta[n - 1] <= 0.0) {
                // keep the scale positive
                const double f = 0.5 * std::fabs(theta0[n - 1] / delta[n - 1]);
                for (INT4 j = 0; j < n; ++j) {
                    delta[j] *= f;
                    theta[j] = theta0[j] + delta[j];
                }
            }
            bool exists = model.logLikelihood(theta, L);
            fullStepHeld = didNotFall(exists, L, previous);
            if (!fullStepHeld && !(model.isProbit() && atBoundary && wentNegative)) {
                newton = delta;
                const double factors[5] = {-1.0, 0.5, 0.25, 0.125, 0.0625};
                for (double f : factors) {
                    for (INT4 j = 0; j < np; ++j) {
                        delta[j] = f * newton[j];
                        theta[j] = theta0[j] + delta[j];
                    }
                    exists = model.logLikelihood(theta, L);
                    if (exists && L >= previous)
                        break;
                }
            }
        }
        if (model.isProbit() && wentNegative) {
            // the refit with the natural response rate on its boundary 0
            std::vector<double> reduced(n, 0.0);
            bool reducedAdjusted = false, reducedFailed = false;
            mLifeNewtonStep(np - 1, info, g, damping, theta, reduced, reducedAdjusted, reducedFailed);
            if (mGetErrorCount() == 0 && !reducedFailed) {
                std::vector<double> refit = theta0;
                for (INT4 j = 0; j < np - 1; ++j)
                    refit[j] = theta0[j] + reduced[j];
                refit[n - 1] = 0.0;
                reduced[n - 1] = -theta0[n - 1];
                double refitL = 0.0;
                model.logLikelihood(refit, refitL);
                if (failed || refitL > L) {
                    L = refitL;
                    failed = reducedFailed;
                    adjusted = reducedAdjusted;
                    fullStepHeld = didNotFall(true, L, previous);
                    theta = refit;
                    delta = reduced;
                }
            }
        }
        if (failed) {
            reportEstimateFailure(o, it - 1);
            return false;
        }
        if (history)
            mPutIterationLine(it, L);
        if (!adjusted && fullStepHeld)
            converged = mCheckConvergence(o.llTolerance, L, previous, theta0, delta, np, o.parameterTolerance,
                                          llPart, parameterPart);
        if (!converged) {
            const INT4 outcome = mCheckDivergence(divergence, previous, L, start, it, o.maxIterations,
                                                  counter, llPart, parameterPart);
            if (outcome == 2)
                return false;
            if (outcome == 1)
                break;
        }
        if (converged)
            break;
        previous = L;
        theta0 = theta;
    }
    result.iterations = std::min(it, o.maxIterations);
    result.converged = converged;

    // the covariance of the estimates from the information at them
    model.derivatives(theta, 0.0, g, info);
    const std::size_t packed = static_cast<std::size_t>(np) * (np + 1) / 2;
    std::vector<double> f(info.begin(), info.begin() + packed);
    INT4 column = 0;
    double pivot = 0.0;
    factor(f, 1, np, column, pivot);
    const bool needsAdjustment = column != 0 || adjusted;
    if (needsAdjustment && column != 0 && pivot == 0.0) {
        reportEstimateFailure(o, result.iterations);
        return false;
    }
    if (needsAdjustment) {
        mLifePrintFitTitle(o.context, o.problemLabel);
        regline::forcedLine("* NOTE * Variance/Covariance matrix of estimated parameters was");
        regline::forcedLine("       * adjusted because the variance/covariance matrix did not exist.");
        regline::forcedLine("       * The result may not be reliable.");
        if (o.context != 0)
            mLifeAdviseStoreValues(0);
        result.adjusted = true;
    }
    ridgeFactor(f, np, 1e-12, column, pivot);
    if (np > 0)
        mPackedCrossInverse(f.data(), np, np);
    result.covariance = f;
    result.se.resize(np);
    for (INT4 j = 1; j <= np; ++j)
        result.se[j - 1] = mStandardError(f[mPackedAt(j, j)]);
    result.L = L;
    return true;
}

bool mCheckPlotSampleFit(INT4 uncensoredRows, bool historical, INT4 context,
                         const std::string& problemLabel) {
    if (uncensoredRows > 0 || historical)
        return false;
    mLifePrintFitTitle(context, problemLabel);
    regline::forcedLine("* NOTE * Maximum likelihood estimates could not be calculated for these");
    regline::forcedLine("       * data. There must be at least one plot point on a probability plot.");
    return true;
}
