// The two-level design family of POWER: factorial and Plackett-Burman designs.
#pragma once
#include "stats/power/power_calculation.h"

class CmDesignPower : public CmPowerCalculation {
public:
    bool mReadSubcommands(const CDLKSXCommand& family) override;
    bool mCompute() override;
};
