// The tables of one group of a probit analysis that rest on its tolerance distribution: the
// table of percentiles with their standard errors and fiducial (or normal-theory) limits, with
// the overall response percent when the natural response rate was estimated, the table of
// survival probabilities (no response) at given stresses, and the table of relative potency
// between the levels of the factor.
#pragma once
#include "base/types.h"
#include "stats/reliability/probit_estimates.h"

#include <string>
#include <vector>

struct ProbitTableInput {
    INT4 link = 2;                // 1 logistic, 2 normal, 3 smallest extreme value
    INT4 transform = 0;           // 0 none, 1 log base 10, 2 ln of the stress
    std::vector<double> percents; // proportions: the requested ones, then the 27 standard ones
    std::vector<double> stresses; // STRE values
    bool normal = false;          // NAPP
    bool rateEstimated = false;   // OPTC: the percentiles assume the estimated rate fixed
    double rate = 0.0;            // the natural response rate C
    double confidence = 95.0, z = 1.959963984540054;
};

// The estimates of one group: one per percent, one per stress value.
struct ProbitGroupResults {
    std::vector<ProbitEstimate> percentiles;
    std::vector<ProbitProbability> survival;
};
ProbitGroupResults mProbitGroupResults(const ProbitTableInput& in, const ProbitGroupMoments& m);

// "Table of Percentiles" and "Table of Survival Probabilities" of the group, each followed by
// an empty line; a table without values is left out.
void mPrintProbitPercentileRows(const ProbitTableInput& in, const ProbitGroupResults& r);

// "Table of Relative Potency" for the factor whose level texts are given (w their display width).
void mPrintRelativePotency(bool normal, double confidence, const std::string& factorName,
                           const std::vector<std::string>& levelTexts,
                           const std::vector<ProbitPotency>& rows);
