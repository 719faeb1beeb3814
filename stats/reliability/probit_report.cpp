#include "stats/reliability/probit_report.h"

#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_tables.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/probit_estimates.h"

#include <algorithm>
#include <cmath>

namespace {

void line(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

void putValue(double x, INT4 width) {
    mLinePutFixed(x, width, x < kMissingValue ? mChooseDecimals(x, 7) : 0);
}

void putTolerance(const ProbitReportInput& in, const ProbitGroupMoments& m) {
    const ProbitTolerance t = mToleranceDistribution(m);
    line("Tolerance Distribution");
    mLineEnd();
    line("Parameter Estimates");
    mLinePutText("                        Standard      ");
    mLinePutFixed(in.confidence, 4, 1);
    mLinePutText("% Normal CI");
    mLineEnd();
    line("Parameter   Estimate       Error       Lower       Upper");
    const bool logScale = in.transform != 0;
    auto row = [&](const char* label, double estimate, double se, bool scale) {
        mLinePutText(label);
        putValue(estimate, 10);
        mLineSkip(2);
        putValue(se, 10);
        double lower = estimate - in.z * se, upper = estimate + in.z * se;
        if (scale) {
            const double f = std::exp(in.z * se / estimate);
            lower = estimate / f;
            upper = estimate * f;
        }
        mLineSkip(2);
        putValue(lower, 10);
        mLineSkip(2);
        putValue(upper, 10);
        mLineEnd();
    };
    row(logScale ? "Location  " : "Mean      ", t.location, t.seLocation, false);
    row(logScale ? "Scale     " : "StDev     ", t.scale, t.seScale, true);
    mLineEnd();
}

void putPercentiles(const ProbitReportInput& in, const ProbitGroupMoments& m) {
    line("Table of Percentiles");
    mLinePutText("                      Standard      ");
    mLinePutFixed(in.confidence, 4, 1);
    mLinePutText(in.normal ? "% Normal CI" : "% Fiducial CI");
    mLineEnd();
    line(" Percent  Percentile     Error       Lower       Upper");
    std::vector<double> percents = in.percents;
    const std::vector<double> standard = mDefaultPercents();
    percents.insert(percents.end(), standard.begin(), standard.end());
    const INT4 d = mPercentDecimals(percents, 0.0);
    for (double p : percents) {
        const ProbitEstimate e = mProbitPercentile(in.link, in.transform, m, p, in.z, in.normal);
        mLinePutFixed(100.0 * p, 8, d);
        mLineSkip(2);
        putValue(e.estimate, 10);
        mLineSkip(2);
        putValue(e.se, 10);
        mLineSkip(2);
        putValue(e.lower, 10);
        mLineSkip(2);
        putValue(e.upper, 10);
        mLineEnd();
    }
    mLineEnd();
}

} // namespace

void mPrintProbitEstimates(const ProbitReportInput& in) {
    const double beta = in.theta[static_cast<std::size_t>(in.levels)];
    if (std::fabs(beta) <= 1e-12) {
        mLinePutText("* NOTE * Tolerance distribution is not defined because estimated");
        mLineEndAsError();
        mLinePutText("       * stress coefficient equals 0.");
        mLineEndAsError();
        mLinePutText("       * No statistics based on the tolerance distribution are computed.");
        mLineEndAsError();
        mLineEndAsError();
        return;
    }
    if (in.brief < 2)
        return;
    for (INT4 g = 1; g <= in.levels; ++g) {
        if (in.levels > 1) {
            line(in.factorName + " = " + in.levelTexts[static_cast<std::size_t>(g - 1)]);
            mLineEnd();
        }
        const ProbitGroupMoments m = mGroupInterceptMoments(in.theta, in.packed, in.levels, g);
        putTolerance(in, m);
        putPercentiles(in, m);
    }
}
