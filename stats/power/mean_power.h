// The mean family of POWER: one-sample Z and t tests and the two-sample t test.
#pragma once
#include "stats/power/power_calculation.h"

class CmMeanPower : public CmPowerCalculation {
public:
    bool mReadSubcommands(const CDLKSXCommand& family) override;
    bool mCompute() override;

    void mSetTwoSample() { oneSample = false; }
    void mSetZ() { t = false; }
    void mSetAlternative(INT4 value) { alternative = value; }

private:
    double powerAt(double n, double d) const {
        return mMeanTestPower(alternative, n, d, sigma, alpha, oneSample, t);
    }
    void heading() const;

    bool oneSample = true;
    bool t = true;
    INT4 alternative = 0;
};
