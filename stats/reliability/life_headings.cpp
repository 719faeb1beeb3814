#include "stats/reliability/life_headings.h"

#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_utilities.h"

namespace {

void countLine(const char* label, double count) {
    if (count == 0.0)
        return;
    mLinePutText(label);
    mLinePutInteger(static_cast<INT4>(count), 10);
    mLineEnd();
}

} // namespace

void mPrintDistributionLine(INT4 distribution, const std::vector<INT4>& relations, INT4 accelerating) {
    static const char* names[] = {"Normal",        "Lognormal base e", "Lognormal base 10",
                                  "Logistic",      "Loglogistic",      "Weibull",
                                  "Extreme value", "Exponential",      "Extreme value (Scale = 1)"};
    static const char* relationNames[] = {"Linear", "Log base 10", "Log base e", "Arrhenius",
                                          "Inverse temperature"};
    mLinePutText("Distribution:  ");
    if (distribution >= 1 && distribution <= 9)
        mLinePutText(names[distribution - 1]);
    else
        mPutInternalError("LUTILITY", "327100");
    mLineEnd();
    if (accelerating > 0) {
        mLinePutText("Relationship with accelerating variable(s):  ");
        if (accelerating <= 2)
            for (INT4 j = 0; j < accelerating && j < static_cast<INT4>(relations.size()); ++j) {
                if (j > 0) {
                    mLinePutListSeparator();
                    mLineSkip(1);
                }
                if (relations[j] >= 0 && relations[j] <= 4)
                    mLinePutText(relationNames[relations[j]]);
                else
                    mPutInternalError("LUTILITY", "328950");
            }
        mLineEnd();
    }
    mLineEnd();
}

void mPrintEstimationMethod(bool historical, INT4 method, bool common, INT4 distribution) {
    if (historical)
        mLinePutText("Estimation Method:  Historical Estimates");
    else if (method == LIFE_MAXIMUM_LIKELIHOOD)
        mLinePutText("Estimation Method:  Maximum Likelihood");
    else if (method == LIFE_LEAST_SQUARES)
        mLinePutText("Estimation Method:  Least Squares (failure time(X) on rank(Y))");
    else
        mPutInternalError("LUTILITY", "694650");
    mLineEnd();
    if (common)
        regline::line(distribution == LIFE_WEIBULL ? "Assume Common Shape Parameter"
                                                   : "Assume Common Scale Parameter");
}

void mPrintResponseInfo(const LifeResponseInfo& info) {
    mLineEnd();
    if (info.showCasesLine)
        mPrintCasesUsed(info.used, info.rows, !info.frequency.empty());
    const std::string label = info.regression ? "Response Variable" : "Variable";
    if (info.startEnd) {
        regline::line(label);
        regline::line("Start:  " + info.variable + "    End:  " + info.endVariable + "    ");
    } else {
        regline::line(label + ":  " + info.variable + "    ");
    }
    if (!info.frequency.empty())
        regline::line("Frequency:  " + info.frequency);
    if (!info.byCaption.empty())
        regline::line(info.byCaption);
    mLineEnd();
    regline::line("Censoring Information                Count");
    countLine("Uncensored value                ", info.counts.uncensored);
    countLine("Right censored value            ", info.counts.right);
    countLine("Interval censored value         ", info.counts.interval);
    countLine("Left censored value             ", info.counts.left);
    if (!info.censorColumn.empty()) {
        regline::line("Censoring value:  " + info.censorColumn + " = " + info.censorValue);
        mLineEnd();
    } else if (info.timeCensored) {
        mLinePutText("Type 1 (Time) Censored at ");
        mLinePutFixed(info.censorTime, 0, mChooseDecimals(info.censorTime, 7));
        mLineEnd();
        mLineEnd();
    } else if (info.failureCensored) {
        mLinePutText("Type 2 (Failure) Censored at ");
        mLinePutInteger(info.failures, 0);
        mLineEnd();
        mLineEnd();
    }
}

void mPrintLogLikelihood(double L) {
    mLinePutText("Log-Likelihood = ");
    mLinePutFixed(L, 0, 3);
    mLineEnd();
    mLineEnd();
}

void mPrintRegressionTableHeading(INT4 side, INT4 predictors, double confidence, INT4 w) {
    regline::line(predictors == 0 ? "Parameter Estimates" : "Regression Table");
    if (predictors == 0) {
        mLinePutText("                        Standard      ");
        if (side == LIFE_TWO_SIDED)
            mLineSkip(2);
    } else {
        mLineSkip(w);
        mLinePutText("                       Standard                       ");
    }
    mLinePutFixed(confidence, 4, 1);
    mLinePutText(side == LIFE_TWO_SIDED ? "% Normal CI" : "% Normal Bound");
    mLineEnd();
    if (predictors == 0) {
        mLinePutText("Parameter   Estimate       Error");
    } else {
        mLinePutText("Predictor");
        mLineSkip(w);
        mLinePutText("       Coef      Error        Z     P");
    }
    mLinePutText(side == LIFE_TWO_SIDED     ? "       Lower       Upper"
                 : side == LIFE_LOWER_BOUND ? "             Lower"
                                            : "             Upper");
    mLineEnd();
}

void mPutForProblemLabel(const std::string& label) {
    mLinePutText(" for ");
    mLinePutText(label);
}
