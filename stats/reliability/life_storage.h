// Storage of life-data results in worksheet variables: parameters with their standard errors and
// limits in columns (one row per parameter, one column per problem), the variance/covariance
// matrix in a matrix, single results in stored constants (mStoreResultConstant), and columns of
// values filled with the missing value until their rows are stored.
#pragma once
#include "base/types.h"

#include <vector>

// The columns named on the storage subcommands, one per problem in each list (0 or empty: not
// stored).
struct LifeParameterStorage {
    std::vector<INT4> estimates, se, lower, upper;
};

struct LifeParameterValues {
    INT4 side = 1;         // LifeIntervalSide
    INT4 distribution = 6; // LifeDistribution
    INT4 problem = 1;      // h, from 1
    INT4 q = 0;            // parameters to store
    std::vector<double> estimates, se;
    bool fixedScale = false; // the last parameter is a fixed shape or scale
    double fixedValue = 0.0, fixedSe = 0.0;
    bool lowerBoundOnly = false;
    double z = 1.959963984540054;
};

// Stores the requested columns of one problem. Returns false when a column could not be made.
bool mStoreLifeParameters(const LifeParameterValues& v, const LifeParameterStorage& storage);

// The limits of a parameter of distribution analysis (the scale's on the log scale) and of life
// regression (estimate -/+ z se).
void mDistributionParameterLimits(bool scale, double estimate, double se, double z, double& lower,
                                  double& upper);
void mRegressionParameterLimits(double estimate, double se, double z, double& lower, double& upper);

// The q by q matrix from the packed covariance; with a fixed scale the packed matrix is one order
// smaller and the last row and column come from `lastRow` (q values).
bool mStoreCovarianceMatrix(INT4 matrix, INT4 q, const std::vector<double>& packed, bool fixedScale,
                            const std::vector<double>& lastRow);

// A numeric column of n rows holding the missing value.
bool mAllocMissingColumn(INT4 rows, INT4 column);
// shape = 1/sigma for the Weibull (1 otherwise), scale = exp(mu).
void mWeibullShapeScale(INT4 distribution, double mu, double sigma, double& shape, double& scale);
// sqrt of the diagonal of a packed matrix of order n.
std::vector<double> mSeFromPackedDiagonal(const std::vector<double>& packed, INT4 n);
// code 1: 10^x, 2: e^x; missing stays missing.
double mBackTransform(INT4 code, double x);
