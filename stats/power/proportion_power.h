// The proportion family of POWER: tests of one proportion and of two proportions.
#pragma once
#include "stats/power/power_calculation.h"

class CmProportionPower : public CmPowerCalculation {
public:
    bool mReadSubcommands(const CDLKSXCommand& family) override;
    bool mCompute() override;

    void mSetAlternative(INT4 value);
    void mSetNullProportion(double value);
    void mSetTwoProportions();

private:
    double powerAt(INT4 a, double n, double d, double base) const;
    void heading() const;

    INT4 alternative = 0;
    double p0 = 0.5;
    bool oneProportion = true;
    double critical = 0.0;
};
