// The ARIMA model of one command: the differenced and centred work series, the parameters with
// their lags, the expanded operators of the multiplicative seasonal model, residuals with
// back-forecasting, and the Marquardt estimation of the parameters.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

enum ArimaBlock : INT4 { ARIMA_AR = 0, ARIMA_SAR = 1, ARIMA_MA = 2, ARIMA_SMA = 3, ARIMA_CONSTANT = 4 };

struct CmArimaModel {
    static constexpr INT4 kPreSample = 100;
    INT4 p = 0, d = 0, q = 0, P = 0, D = 0, Q = 0, S = 0;
    bool constant = false;
    INT4 n = 0, nw = 0;
    // positions -99..nw at index t + 99
    std::vector<double> w, a, e;
    double wbar = 0.0;
    // The spread of the differenced series (its root mean square about the mean; 1 when it has
    // none): the thresholds that depend on the series' units are taken relative to it, so that
    // a series and its multiples give the same estimates.
    double scale = 1.0;
    std::vector<double> beta;
    std::vector<INT4> lag, block;
    struct Term {
        INT4 lag = 0, first = -1, second = -1;
        double coef = 0.0;
    };
    std::vector<Term> arTerms, maTerms;
    INT4 L = 0;
    INT4 t1 = 1;
    bool notDyingOut = false;
    bool failed = false; // the nonstationary error or another stop was raised

    double& at(std::vector<double>& v, INT4 t) { return v[static_cast<std::size_t>(t + kPreSample - 1)]; }
    double at(const std::vector<double>& v, INT4 t) const {
        return v[static_cast<std::size_t>(t + kPreSample - 1)];
    }
    INT4 m() const { return static_cast<INT4>(beta.size()); }
};

// Differences the observations and builds the parameters from the start values (AR, SAR, MA,
// SMA blocks, five slots each) and the constant's start value (1e10: none given). False after
// the error is reported.
bool mSetupArimaModel(CmArimaModel& model, const std::vector<double>& observations, const double starts[4][5],
                      double constantStart);
// The residuals of the parameters beta (back forecasts afresh unless reuseBackForecasts); false
// after the nonstationary error.
bool mArimaResiduals(CmArimaModel& model, const std::vector<double>& beta, bool reuseBackForecasts);
// The residual sum of squares over the window t1..nw with fresh back forecasts; the missing
// value after the nonstationary error.
double mArimaSumOfSquares(CmArimaModel& model, const std::vector<double>& beta);
// mu (1 - sum of AR)(1 - sum of SAR).
double mMeanToConstant(const CmArimaModel& model, double mu, const std::vector<double>& beta);

struct ArimaEstimation {
    double sse = 0.0;
    std::vector<double> inverse; // m x m inverse of the final derivative cross products
    INT4 rank = 0;
};
// Marquardt iterations from the model's parameters, with the trace at the detail level; the final
// derivative cross-product matrix and its inverse. False when the estimation stopped on an error.
bool mIterateArima(CmArimaModel& model, INT4 detail, INT4 series, ArimaEstimation& result);
// The angle in degrees between u and v.
double mVectorAngle(const std::vector<double>& u, const std::vector<double>& v);
// The model constant of the current parameters (0 without a constant).
double mArimaModelConstant(const CmArimaModel& model);
