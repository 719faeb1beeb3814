// Distribution front ends of the statistical commands: P values of the t, F, chi-square and
// normal distributions by tail, t and normal critical values, and normal densities. They check their
// arguments, choose the tail the caller asks for, and turn kernel faults into numbered messages
// or internal errors (module "MATHUTIL"). Engine routines: arguments by reference.
//
// Probability modes: -1 lower tail P(X <= x), 0 two-sided 2 min(P, 1 - P), 1 upper tail.
// Quantile modes: 1 upper-tail probability, 2 two-sided probability.
#pragma once
#include "base/types.h"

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
