#include "numeric/nice_step.h"

#include <cmath>

namespace {

double truncFuzzy(double q) {
    return std::trunc(q * (1 + 1e-12));
}

} // namespace

void mChooseNiceStep(const double& high, const double& low, const double* multipliers, const INT4& count,
                     const INT4& most, const bool& zeroPosition, double& step, double& multiplier,
                     double& unit, INT4& positions) {
    const INT4 allowed = most > 0 ? most : 1;
    const double range = high > low ? high - low : std::fabs(high) + 1;
    // a range too small for a normal number still gets a unit that divides without overflow
    unit = std::pow(10.0, std::floor(std::log10(std::fmax(range / allowed, 1.0e-290))));
    const double wanted = range / (allowed * unit);
    INT4 i = 0;
    while (i < count - 1 && multipliers[i] < wanted)
        ++i;
    const bool zeroInside = high == 0 || (low < 0 && high > 0);
    // each pass takes a larger step, so the count falls; the bound only guards against a fault
    for (int guard = 0; guard < 400; ++guard) {
        multiplier = multipliers[i];
        step = multiplier * unit;
        const double n =
            truncFuzzy(high / step) - truncFuzzy(low / step) + 1 + (zeroPosition && zeroInside ? 1 : 0);
        positions = static_cast<INT4>(std::fmin(n, 2.0e9));
        if (n <= allowed)
            return;
        if (++i >= count) {
            i = 0;
            unit *= 10;
        }
    }
}
