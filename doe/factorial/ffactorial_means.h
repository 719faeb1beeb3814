// The means of the factorial analysis: least squares means of the cells of chosen terms with
// their standard errors, the table of covariate means, the centre-point mean, and the square and
// cube displays of the cell means of two- and three-factor terms.
#pragma once
#include "base/types.h"
#include "doe/factorial/ffactorial_fit.h"

#include <string>
#include <vector>

// What the printing needs besides the fit: column numbers and the factors' level labels.
struct FactorialMeansContext {
    const FactorialData* data = nullptr;
    const FactorialFit* fit = nullptr;
    std::vector<INT4> factorColumns;
    std::vector<INT4> covariateColumns;
    std::vector<char> textFactor;
    std::vector<std::pair<std::string, std::string>> textLevels; // low and high text of a text factor
};

// The least squares means of the cells of `term` (2^k cells, the term's first factor changing
// fastest, low before high) for response r, and their standard errors (empty without error
// degrees of freedom).
std::vector<double> mTermLeastSquaresMeans(const FactorialData& d, const FactorialFit& fit,
                                           const std::vector<INT4>& term, INT4 r, std::vector<double>& se);

// The covariate table and the least squares means table of response r for the listed terms.
void mPrintFactorialMeans(const FactorialMeansContext& c, const std::vector<INT4>& termIds, INT4 r,
                          INT4 responseColumn);
// The mean of the centre-point rows of response r (the missing value without any); printed when
// asked and there are centre points.
double mPrintCentrePointMean(const FactorialMeansContext& c, INT4 r, bool print);
// The square or cube of each listed two- or three-factor term.
void mPrintFactorialCube(const FactorialMeansContext& c, const std::vector<INT4>& termIds, INT4 r);
