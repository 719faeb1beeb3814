#include "stats/fitting/binomial_residuals.h"

#include <cmath>

BinomialResiduals mBinomialResiduals(double events, double trials, double p) {
    BinomialResiduals r;
    const double mp = trials * p;
    r.pearson = (events - mp) / std::sqrt(mp * (1.0 - p));
    double A = 0.0;
    if (events > 0.0)
        A += events * std::log(events / mp);
    if (trials - events > 0.0)
        A += (trials - events) * std::log((trials - events) / (trials * (1.0 - p)));
    r.half = A;
    r.deviance = (events - mp >= 0.0 ? 1.0 : -1.0) * std::sqrt(2.0 * std::fabs(A));
    return r;
}
