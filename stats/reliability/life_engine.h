// The maximum-likelihood engine of the reliability commands: Newton-Raphson on the observed
// information with a damped (ridge) modification when that matrix is not positive definite,
// step halving when the log-likelihood falls, the convergence and divergence tests, and the
// variance/covariance matrix of the estimates. It serves the location-scale life models and
// the probit model alike through LifeLikelihoodModel. It prints nothing on success except an
// optional iteration history; every failure writes its message lines and raises the error
// state (the caller tests mGetErrorCount).
#pragma once
#include "base/types.h"
#include "stats/reliability/life_distributions.h"

#include <string>
#include <vector>

// What the engine needs of a model.
class LifeLikelihoodModel {
public:
    virtual ~LifeLikelihoodModel() = default;
    // Distinct rows of data (the estimated parameters may not outnumber them).
    virtual INT4 rowCount() const = 0;
    // True when the last parameter is a scale that must stay positive.
    virtual bool hasScale() const = 0;
    // False when the log-likelihood does not exist at theta.
    virtual bool logLikelihood(const std::vector<double>& theta, double& L) = 0;
    // Score and packed observed information (n(n+1)/2) at theta, in the coordinates of the
    // reparametrization constant c.
    virtual void derivatives(const std::vector<double>& theta, double c, std::vector<double>& g,
                             std::vector<double>& info) = 0;

    // False when the data hold no failure at all (every case right censored, or every case left
    // censored): the likelihood then rises without bound and has no maximum.
    virtual bool hasFailureInformation() const { return true; }

    // Probit models keep their natural response rate (the last parameter) in [0, 1).
    virtual bool isProbit() const { return false; }
    // Called after the step: may shrink delta and set theta = theta0 + delta; reports whether
    // the rate went below 0 and whether it was at its boundary 0 before the step.
    virtual void keepInRange(const std::vector<double>& /*theta0*/, std::vector<double>& /*theta*/,
                             std::vector<double>& /*delta*/, bool& wentNegative, bool& atBoundary) {
        wentNegative = false;
        atBoundary = false;
    }
};

// The location-scale model of the life distributions over the cases of one problem.
class LifeLocationScaleModel final : public LifeLikelihoodModel {
public:
    LifeLocationScaleModel(const LifeFitData& data, INT4 distribution, bool lastFixed)
        : data_(data), distribution_(distribution), lastFixed_(lastFixed) {}
    INT4 rowCount() const override { return static_cast<INT4>(data_.cases.size()); }
    bool hasScale() const override { return mScaleFlag() == 1; }
    bool logLikelihood(const std::vector<double>& theta, double& L) override {
        return mLifeLogLikelihood(data_, distribution_, mScaleFlag(), theta, L);
    }
    void derivatives(const std::vector<double>& theta, double c, std::vector<double>& g,
                     std::vector<double>& info) override {
        mLifeScoreInformation(data_, distribution_, mScaleFlag(), lastFixed_, c, theta, g, info);
    }
    bool hasFailureInformation() const override {
        bool left = false, right = false;
        for (const LifeCase& c : data_.cases) {
            if (c.kind == LIFE_EXACT || c.kind == LIFE_INTERVAL)
                return true;
            left = left || c.kind == LIFE_LEFT;
            right = right || c.kind == LIFE_RIGHT;
        }
        return left && right;
    }
    INT4 mScaleFlag() const {
        return distribution_ == LIFE_EXPONENTIAL || distribution_ == LIFE_EXTREME_VALUE1 ? 0 : 1;
    }

private:
    const LifeFitData& data_;
    INT4 distribution_;
    bool lastFixed_;
};

// The three damping factors of the modified Newton step; they carry over from one problem's fit
// to the next and start at 0.063, 1 and 16 for the first problem.
struct LifeDamping {
    double d[3] = {0.063, 1.0, 16.0};
};

struct LifeFitOptions {
    // 1 (maximum likelihood): the start is checked and repaired; otherwise evaluated once.
    INT4 startCheck = 1;
    // 0: a fit the user asked for; 1, 2, 3: the fitted line of a probability plot.
    INT4 context = 0;
    INT4 userStarts = 0; // number of starting values the user gave
    INT4 problemIndex = 1;
    INT4 maxIterations = 20;
    bool lastFixed = false; // the last parameter (shape or scale) is fixed
    double c = 0.0;         // reparametrization constant
    double llTolerance = 1e-4;
    double parameterTolerance = 1e-4;
    bool history = false;
    std::string problemLabel; // for the titles of context 3
};

struct LifeFitResult {
    double L = 0.0;
    INT4 np = 0;
    INT4 iterations = 0;
    bool converged = false;
    bool adjusted = false;          // the covariance needed the ridge repair
    std::vector<double> covariance; // packed np(np+1)/2
    std::vector<double> se;         // np
};

// Fits theta (starting values in, estimates out). Returns false, with the error state raised,
// when the fit failed; the result is then not to be used. Data without any failure are refused
// (message 319) unless the iteration limit is 0 (the starting values are the estimates).
bool mLifeMaxLikelihood(LifeLikelihoodModel& model, const LifeFitOptions& options, LifeDamping& damping,
                        std::vector<double>& theta, LifeFitResult& result);

// The modified Newton step from g and the packed information over np parameters: delta = I^-1 g,
// with the ridge repair when I is not positive definite (adjusted), failed when a pivot is 0.
void mLifeNewtonStep(INT4 np, const std::vector<double>& info, const std::vector<double>& g,
                     LifeDamping& damping, const std::vector<double>& theta, std::vector<double>& delta,
                     bool& adjusted, bool& failed);

// Message lines shared with the plot fits and the divergence check.
void mLifePrintFitTitle(INT4 context, const std::string& problemLabel);
void mLifePrintPointsTitle(INT4 context, const std::string& problemLabel, bool manyProblems);
void mLifeAdviseStoreValues(INT4 skip);
void mLifeAdviseStartValues(INT4 startCheck, INT4 userStarts);

// The check before a plot's fit of a sample: without uncensored rows (and without historical
// estimates) the fit's title and a note are written and true is returned (skip the fit).
bool mCheckPlotSampleFit(INT4 uncensoredRows, bool historical, INT4 context, const std::string& problemLabel);
