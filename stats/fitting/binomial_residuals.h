// The residuals of one binomial pattern (events of trials at a fitted event probability), as the
// logistic and probit goodness-of-fit tests and stored diagnostics take them.
#pragma once

struct BinomialResiduals {
    double pearson = 0.0;  // (y - m p) / sqrt(m p (1 - p))
    double half = 0.0;     // y ln(y / (m p)) + (m - y) ln((m - y) / (m (1 - p))), a 0 count adding 0
    double deviance = 0.0; // sign(y - m p) sqrt(2 |half|)
};

BinomialResiduals mBinomialResiduals(double events, double trials, double p);
