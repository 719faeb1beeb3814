// The probit part of the report of a binary response model fitted with the normal, logistic or
// extreme-value link: for each group (level of the factor) the tolerance distribution and the
// table of percentiles with their standard errors and fiducial or normal-theory limits.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct ProbitReportInput {
    INT4 link = 2;      // 1 logistic, 2 normal, 3 smallest extreme value
    INT4 transform = 0; // 0 none, 1 log base 10, 2 ln of the stress
    // b0, the level effects e_2 .. e_L, the stress coefficient, and their covariance, packed
    std::vector<double> theta, packed;
    INT4 levels = 1;
    std::string factorName;
    std::vector<std::string> levelTexts; // one per level
    std::vector<double> percents;        // proportions; the 27 standard ones follow
    bool normal = false;                 // NAPP
    double confidence = 95.0, z = 1.959963984540054;
    INT4 brief = 2;
};

void mPrintProbitEstimates(const ProbitReportInput& in);
