#include "stats/fitting/iteration_checks.h"

#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/fitting/report_lines.h"

#include <cmath>

namespace {

// A fall from `from` to `to` larger than `absolute` (|from| < 0.01) or `relative` times |from|.
bool fellBy(double from, double to, double absolute, double relative) {
    if (!(to < from))
        return false;
    const double fall = from - to;
    return std::fabs(from) < 0.01 ? fall > absolute : fall > relative * std::fabs(from);
}

} // namespace

bool mParametersConverged(bool relative, const std::vector<double>& values,
                          const std::vector<double>& changes, double tolerance, INT4 count) {
    for (INT4 j = 0; j < count; ++j) {
        const double change = relative && std::fabs(values[j]) >= 0.01 ? std::fabs(changes[j] / values[j])
                                                                       : std::fabs(changes[j]);
        if (!(change < tolerance))
            return false;
    }
    return true;
}

bool mLogLikelihoodConverged(double L, double previous, double criterion) {
    const double change = std::fabs(L - previous);
    return std::fabs(previous) < 0.01 ? change < criterion : change / std::fabs(previous) < criterion;
}

void mAdviseIterationLimit(INT4 iteration) {
    if (iteration <= 0)
        return;
    mLinePutText("        * Set the maximum number of iterations less than ");
    mLinePutInteger(iteration, 0);
    mLineEndAsError();
    mLinePutText("        * to see the last defined solution.");
    mLineEndAsError();
}

bool mCheckConvergence(double llCriterion, double L, double previous, const std::vector<double>& theta0,
                       const std::vector<double>& delta, INT4 np, double parameterCriterion, bool& llPart,
                       bool& parameterPart) {
    llPart = mLogLikelihoodConverged(L, previous, llCriterion);
    parameterPart = mParametersConverged(true, theta0, delta, parameterCriterion, np);
    return llPart && parameterPart;
}

void mPutIterationLine(INT4 step, double L) {
    if (step == 0) {
        mLineEnd();
        mLinePutText("Step  Log-Likelihood");
        mLineEnd();
    }
    mLinePutInteger(step, 4);
    mLineSkip(2);
    mLinePutFixed(L, 14, 3);
    mLineEnd();
}

INT4 mCheckDivergence(const DivergenceContext& ctx, double previous, double L, double start, INT4 iteration,
                      INT4 maxIterations, INT4& counter, bool llPart, bool parameterPart) {
    const bool missing = !(std::fabs(L) < kMissingValue);
    if (missing || fellBy(start, L, 1e6, 2e5) || fellBy(previous, L, 1e5, 2e4))
        counter = 4;
    else if (fellBy(previous, L, 0.5, 0.1))
        ++counter;
    if (counter < 4 && iteration < maxIterations)
        return 0;
    if (counter < 4 || (L > start && !missing)) {
        if (ctx.title)
            ctx.title();
        mLinePutText(ctx.newtonWording ? "* NOTE * Newton-Raphson algorithm has not converged after"
                                       : "* NOTE * Algorithm has not converged after");
        mLineSkip(1);
        mLinePutInteger(maxIterations, 0);
        mLinePutText(" iterations.");
        mLineEndAsError();
        if (!llPart && !parameterPart) {
            regline::forcedLine("       * Convergence has not been reached for either the");
            regline::forcedLine("       * log-likelihood or the parameter estimates criterion.");
        } else {
            regline::forcedLine("       * Convergence has not been reached for the");
            regline::forcedLine(!llPart ? "       * log-likelihood criterion."
                                        : "       * parameter estimates criterion.");
        }
        regline::forcedLine("       * The results may not be reliable.");
        regline::forcedLine("       * Try increasing the maximum number of iterations.");
        if (ctx.context != 0 && ctx.adviseStore)
            ctx.adviseStore(1);
        return 1;
    }
    const char* diverging = ctx.newtonWording ? "* ERROR * Newton-Raphson algorithm is diverging."
                                              : "* ERROR * Algorithm is diverging.";
    if (ctx.userStarts > 0) {
        regline::forcedLine(diverging);
        regline::forcedLine("        * Try specifying different starting values.");
        mAdviseIterationLimit(iteration);
    } else {
        if (ctx.title)
            ctx.title();
        regline::forcedLine(diverging);
        if (ctx.context == 0) {
            regline::forcedLine("        * Try specifying starting values.");
            mAdviseIterationLimit(iteration);
        } else if (ctx.adviseStore) {
            ctx.adviseStore(1);
        }
        regline::forcedLine("");
    }
    mQueueMessage(0, ERROR_MSG);
    return 2;
}
