// KSTWO: the two-sample Kolmogorov-Smirnov test of two numeric columns, two-sided or one-sided,
// with the empirical distribution functions stored on request.
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

INT4 mParseTwoSampleKS(CellStore& store);
INT4 mExecTwoSampleKS(CellStore& store);

INT4 mGreatestCommonDivisor(INT4 a, INT4 b);
// The two-sided P value of the limiting distribution at lambda; false when the series did not
// converge within its ten pairs of terms (P is then not usable).
bool mKSTwoSidedPValue(double lambda, double& p);
// The two-sided P value of the limiting distribution by its form for small lambda (the sum in
// exp(-(2k - 1)^2 pi^2 / (8 lambda^2))), for lambda where mKSTwoSidedPValue does not converge.
double mKSSmallLambdaPValue(double lambda);

struct KSResult {
    double d = 0.0;                              // the statistic
    double lambda = 0.0;                         // sqrt(m n / (m + n)) d
    INT4 exact = 0;                              // m d n / gcd(m, n), the statistic on the integer scale
    std::vector<double> distinct, first, second; // the two ECDFs at each distinct value
};
KSResult mTwoSampleKS(const std::vector<double>& x, const std::vector<double>& y, INT4 alternative);
