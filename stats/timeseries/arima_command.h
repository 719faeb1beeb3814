// ARIMA: Box-Jenkins ARIMA models, non-seasonal or multiplicative seasonal, fitted to a column:
// the estimation trace, the final estimates, forecasts with 95% limits and stored residuals,
// fits, coefficients and forecasts.
#pragma once
#include "base/types.h"

#include <vector>

void mParseArima();
void mExecArima();

// The forecasts of a model from an origin, their limits, the actual values and the psi weights.
struct ArimaForecasts {
    std::vector<double> forecast, lower, upper, actual, psi;
};

// psi(0..h) of the generalised operators phi*(1..150) and theta*(1..150) (element 0 unused):
// psi(0) = 1, psi(i) = -theta*(i) + sum over j = 1..i of phi*(j) psi(i - j).
std::vector<double> mPsiWeights(const std::vector<double>& phiStar, const std::vector<double>& thetaStar,
                                INT4 h);
// The modified Box-Pierce (Ljung-Box) statistic of residuals at `lag`.
double mLjungBox(const std::vector<double>& residuals, INT4 lag);
