// Special functions of the engine: ln Gamma and Gamma, ln |Gamma| with its sign, the digamma
// function through the polygamma series of ACM TOMS 610, and the doubled point probability of the
// fair binomial. Engine routines: arguments by reference, results as doubles. Broken argument
// guarantees go to the internal-error report and the computation goes on.
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

#include <cmath>

// ln Gamma(x) for x > 0 (Lanczos form, g = 7, nine terms): relative accuracy about 1E-14 from
// x = 0.01 up, less towards 0 where the terms cancel.
double mLogGamma(const double& x);
// Gamma(x) for x > 0; the missing value with note 26 when ln Gamma(x) > 86.
double mGamma(const double& x);
// ln |Gamma(x)| and the sign of Gamma(x) (+1 or -1); the missing value at a pole.
double mLogAbsGamma(const double& x, double& sign);
// Gamma'(x) = digamma(x) Gamma(x) for x > 0.
double mGammaDerivative(const double& x);
// digamma(x) = Gamma'(x) / Gamma(x) for x > 0.
double mDigamma(const double& x);

// The scaled polygamma sequence of ACM TOMS 610: for kode 1, ans(k) = (-1)^(k+n) psi^(n+k-1)(x)
// / Gamma(n+k), k = 1..m; for kode 2 and n = 0, ans(1) = -psi(x) + ln x. nz counts the trailing
// terms set to 0 on underflow. ierr 1: x <= 0 (or not a number), n < 0, kode not 1 or 2, or
// m < 1; 2: overflow (x too small or n + m - 1 too large); 3: n too large.
void mPolygammaSeries(const double& x, const INT4& n, const INT4& kode, const INT4& m, double* ans, INT4& nz,
                      INT4& ierr);

// C(n, k) / 2^(n-1): twice the probability of k successes in n fair trials.
double mDoubledHalfBinomial(const INT4& n, const INT4& k);

// ln Gamma(x), or the missing value when x is not a valid argument or ln Gamma(x) is not finite
// (so that callers can set the stop flag).
inline double mLogGammaOrMissing(double x) {
    if (!(x > 0.0) || std::isinf(x))
        return kMissingValue;
    const double v = mLogGamma(x);
    return std::isfinite(v) ? v : kMissingValue;
}

// The pieces of the saddle-point forms of the Poisson, binomial and hypergeometric masses
// (Loader, 2000), which keep full relative precision where differences of ln Gamma values near
// 1E6 keep only about 1E-10: the Stirling error ln(x!) - ln(sqrt(2 pi x) (x/e)^x) for x >= 0, and
// the deviance part x ln(x/m) + m - x for x >= 0, m > 0.
double mStirlingError(double x);
double mDeviancePart(double x, double m);
// lambda^x e^-lambda / Gamma(x + 1) for real x >= 0 and lambda >= 0.
double mPoissonMassRaw(double x, double lambda);
// C(n, x) p^x q^(n-x) for real 0 <= x <= n, with q = 1 - p given, and its logarithm (minus
// infinity outside the support), which stays finite where the mass underflows.
double mBinomialMassRaw(double x, double n, double p, double q);
double mLogBinomialMassRaw(double x, double n, double p, double q);
