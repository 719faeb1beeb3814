// Distribution front ends of the statistical commands: P values of the t, F, chi-square and
// normal distributions by tail, t and normal critical values, normal densities, and the mean and
// standard deviation of a worksheet column over the rows in use. They check their
// arguments, choose the tail the caller asks for, and turn kernel faults into numbered messages
// or internal errors (module "MATHUTIL"). Engine routines: arguments by reference.
//
// Probability modes: -1 lower tail P(X <= x), 0 two-sided 2 min(P, 1 - P), 1 upper tail.
// Quantile modes: 1 upper-tail probability, 2 two-sided probability.
#pragma once
#include "base/types.h"

class CellStore;

// t critical value for p (mode 1: P(T > t) = p; mode 2: P(|T| > t) = p); 0 with message 24 when p
// is not in (0, 1) or df <= 0.
void mTQuantile(const double& p, const INT4& df, const INT4& mode, double& result);
// t with P(T <= t) = p; M for p outside (0, 1) or df < 1.
double mTQuantileFromCdf(const double& p, const INT4& df);
// Probability of the central t with df degrees of freedom at t by mode.
void mStudentTProbability(const double& t, const double& df, const INT4& mode, double& result);
// Probability of the standard normal at z by mode.
void mNormalProbability(const double& z, const INT4& mode, double& result);
double mNormalCdf(const double& x);
double mNormalCdfScaled(const double& x, const double& mean, const double& sd);
double mNormalDensity(const double& x, const double& mean, const double& sd);
// z with Phi(z) = p, or M with message 63 for p outside (0, 1).
double mNormalQuantileChecked(const double& p);
// P(F > f) of the central F.
double mFUpperTail(const INT4& df1, const INT4& df2, const double& f);
// P(F <= x) of the central F.
double mFProbability(const double& x, const double& df1, const double& df2);
// P(F' <= x) of the noncentral F.
double mFCdfNoncentral(const double& x, const double& df1, const double& df2, const double& noncentrality);
// P(chi-square > x) with df degrees of freedom.
double mChiSqUpperTail(const INT4& df, const double& x);

// Mean and standard deviation of column `column` over its non-missing values; with useMask != 0
// only the rows inside the current worksheet's row mask count. Both stay missing when the command
// already has an error, or with message 3 when no value counts; sd stays missing with message 18
// for a single value; zero spread gives sd 0 with note 19.
void mColumnMeanStdDev(const INT4& column, const INT4& useMask, double& mean, double& sd, CellStore& store);
