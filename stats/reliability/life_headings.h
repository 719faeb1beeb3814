// The heading blocks of life-data output: the distribution with its accelerating-variable
// relationships, the estimation method, the response, frequency and by-group lines with the
// censoring information, the log-likelihood line and the heading of the regression table.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_problem_set.h"

#include <string>
#include <vector>

void mPrintDistributionLine(INT4 distribution, const std::vector<INT4>& relations, INT4 accelerating);
void mPrintEstimationMethod(bool historical, INT4 method, bool common, INT4 distribution);

// What the response block of one problem shows.
struct LifeResponseInfo {
    bool regression = false; // "Response Variable" rather than "Variable"
    bool startEnd = false;
    std::string variable, endVariable;
    bool showCasesLine = true; // no by variable, or its first group
    INT4 used = 0, rows = 0;
    std::string frequency; // empty: no frequency column
    std::string byCaption; // "name = value", empty without a by variable
    LifeCensorCounts counts;
    // the scheme line: censoring column ("Censoring value:  name = value"), time or failure
    // censoring
    std::string censorColumn, censorValue;
    bool timeCensored = false;
    double censorTime = 0.0;
    bool failureCensored = false;
    INT4 failures = 0;
};
void mPrintResponseInfo(const LifeResponseInfo& info);

void mPrintLogLikelihood(double L);
// w: the width of the predictor names.
void mPrintRegressionTableHeading(INT4 side, INT4 predictors, double confidence, INT4 w);
// " for " and the problem label.
void mPutForProblemLabel(const std::string& label);
