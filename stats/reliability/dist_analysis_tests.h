// Tests on the fitted distribution parameters of several samples: that the shape (Weibull) or
// scale and the scale (Weibull, exponential) or location equal given values (TVSS, TVSL), or
// that they are equal across the samples (TESS, TESL), each a Wald chi-square test on the
// samples' (mu, ln sigma), followed by a table of Bonferroni simultaneous intervals with a
// character interval chart. With a common shape or scale (COMS) the parameters are the samples'
// locations and the one ln sigma.
#pragma once

#include "stats/reliability/dist_analysis_joint.h"

#include <string>
#include <vector>

struct ParameterTestSample {
    std::vector<double> theta;      // mu, and sigma unless it is fixed
    std::vector<double> covariance; // packed: var mu, cov, var sigma
    std::string label;              // the row label: the column name or the BY value
    std::string name;               // in the group titles: the column name or "C3 = 1"
};

struct ParameterTestInput {
    std::vector<ParameterTestSample> samples;
    const JointFit* joint = nullptr; // the joint fit with COMS
    std::string labelHeader = "Variable";
    INT4 labelWidth = 8;
};

// The tests and their Bonferroni tables, as the settings of the distribution analysis ask.
void mTestDistributionParameters(const ParameterTestInput& input);

// The Bonferroni multiplier: g intervals (all pairs for equality, one per sample for values,
// doubled for both parameters), z the normal quantile of 1 - alpha / (g c), c = 2 for two-sided
// intervals and 1 for bounds.
void mBonferroniLevel(bool equality, INT4 k, double confidence, INT4 side, bool both, INT4& intervals,
                      double& probability);
