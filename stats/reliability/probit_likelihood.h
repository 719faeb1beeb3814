// The probit model of grouped response counts with an optional natural response rate C, fitted
// by the life-data engine: K response categories per distinct row of predictor values
// (category 1 is the response that the natural rate adds to), cumulative predictors
// eta_e = alpha_e + x'beta under a logistic, normal or extreme value link, and
// P*_1 = C + (1 - C) P_1, P*_e = (1 - C) P_e. The parameters are the K - 1 thresholds, the
// coefficients and C, last.
#pragma once
#include "base/types.h"
#include "stats/reliability/life_engine.h"

#include <vector>

enum : INT4 { PROBIT_LOGISTIC = 1, PROBIT_NORMAL = 2, PROBIT_GOMPIT = 3 };

struct ProbitData {
    INT4 link = PROBIT_NORMAL;
    INT4 categories = 2;        // K
    INT4 predictors = 1;        // q
    std::vector<double> x;      // q values per row
    std::vector<double> counts; // K counts per row, category 1 first
    std::vector<double> trials; // N per row
    bool estimateRate = false;  // C is estimated (else fixed at its starting value)
    INT4 rows() const { return static_cast<INT4>(trials.size()); }
};

// L = sum of r ln P* over the entries (the safe logarithm).
double mProbitLogLikelihood(const ProbitData& data, const std::vector<double>& theta);
// Exact score and observed information (packed, all n parameters) of L.
void mProbitScoreInformation(const ProbitData& data, const std::vector<double>& theta, std::vector<double>& g,
                             std::vector<double>& info);

class ProbitModel final : public LifeLikelihoodModel {
public:
    explicit ProbitModel(const ProbitData& data) : data_(data) {}
    INT4 rowCount() const override { return data_.rows(); }
    bool hasScale() const override { return false; }
    bool logLikelihood(const std::vector<double>& theta, double& L) override {
        L = mProbitLogLikelihood(data_, theta);
        return true;
    }
    void derivatives(const std::vector<double>& theta, double, std::vector<double>& g,
                     std::vector<double>& info) override {
        mProbitScoreInformation(data_, theta, g, info);
    }
    bool isProbit() const override { return true; }
    void keepInRange(const std::vector<double>& theta0, std::vector<double>& theta,
                     std::vector<double>& delta, bool& wentNegative, bool& atBoundary) override;

private:
    const ProbitData& data_;
};

// Keeps the estimated natural response rate in [0, 1): a step below 0 lands halfway between the
// old rate and 0 (went negative), a step to 1 or beyond halfway to 1.
void mProbitKeepRateInRange(bool estimated, const std::vector<double>& theta0, std::vector<double>& theta,
                            std::vector<double>& delta, bool& wentNegative, bool& atBoundary);

// Starting values: the thresholds and coefficients 0 (or the typed n - 1 values), the rate as
// given, else the smallest observed proportion of category 1 (1/(2 max N) when that is 0), else 0.
// The row totals are returned. False, with the error raised, on the two preparation errors.
bool mProbitPrepareStart(const ProbitData& data, INT4 maxIterations, bool rateGiven, double rate,
                         const std::vector<double>& typed, std::vector<double>& theta,
                         std::vector<double>& rowTotals);
