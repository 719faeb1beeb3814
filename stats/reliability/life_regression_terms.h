// The model-term parts of LREG's output that stand apart from the fit: the check of the design
// for dependent columns with its report, the factor information table, and the Wald tests of
// the terms that have more than one coefficient.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_distributions.h"

#include <string>
#include <vector>

// The four singularity tolerances of a design check (TOLE sets the first and the third).
struct LifeSingularityTolerances {
    double dependent = 1e-18, correlated = 1e-16, constant = 2e-21, nearlyConstant = 2e-20;
};

// The first design column (from 1; column 1 is the intercept) that depends on the columns before
// it when the design rows of the cases are weighted by their counts; 0 when none does.
INT4 mLifeDependentDesignColumn(const LifeFitData& data, const LifeSingularityTolerances& tolerances);

// The rank-deficiency report that ends the command: "Rank deficiency caused by the term " with
// the term's name, "due to empty cells or collinearity." and "No storage of results or further
// analysis will be done.", as error lines; raises the error state.
void mPutLifeRankDeficiency(const std::string& term);

// One factor of the "Factor Information" table: its name and its level values as shown.
struct LifeFactorLevels {
    std::string name;
    std::vector<std::string> levels;
};
void mPutLifeFactorInformation(const std::vector<LifeFactorLevels>& factors);

// A model term in the table of tests: its name and its coefficients' positions (from 0) among
// the parameters.
struct LifeTermCoefficients {
    std::string name;
    std::vector<INT4> positions;
};

// The Wald statistic b' V^-1 b of the coefficients at `positions`, V their block of the packed
// upper-triangular covariance of all the parameters; missing when the block is not positive
// definite.
double mLifeWaldStatistic(const std::vector<double>& theta, const std::vector<double>& covariance,
                          const std::vector<INT4>& positions);

// "Tests for terms with more than 1 degree of freedom": for each term with two or more
// coefficients its Wald chi-square, degrees of freedom and P; nothing when no term has two.
void mPutLifeMultipleDfTests(const std::vector<LifeTermCoefficients>& terms, const std::vector<double>& theta,
                             const std::vector<double>& covariance);
