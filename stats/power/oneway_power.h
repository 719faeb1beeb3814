// The one-way analysis of variance family of POWER: k levels, n per level, the effect as the sum
// of squared deviations of the level means (given directly, as sets of means or as maximum
// differences).
#pragma once
#include "stats/power/power_calculation.h"

class CmOneWayPower : public CmPowerCalculation {
public:
    bool mReadSubcommands(const CDLKSXCommand& family) override;
    bool mCompute() override;

    void mSetLevels(INT4 k);
    void mMeansToSumsOfSquares();
    void mMaxDifferencesToSumsOfSquares();

private:
    double powerAt(double n, double ss) const { return mOneWayPower(levels, n, alpha, sigma, ss); }
    // The extra column of the power and sample-size tables for effect number `e`.
    void putExtra(std::size_t e, INT4 width, INT4 decimals) const;

    INT4 levels = 2;
    std::vector<double> means;
    std::vector<double> maxDifferences;
    enum class Effect { SumsOfSquares, Means, MaxDifferences } effectKind = Effect::SumsOfSquares;
};
