// The nice step of a scale: the smallest multiplier of a table times a power of ten whose
// positions between low and high (one more for zero when asked and the range holds it) do not
// exceed the positions allowed.
#pragma once
#include "base/types.h"

// `multipliers` ascend and end with 10. Returns the step, the multiplier chosen, its unit (a
// power of ten) and the number of positions.
void mChooseNiceStep(const double& high, const double& low, const double* multipliers, const INT4& count,
                     const INT4& most, const bool& zeroPosition, double& step, double& multiplier,
                     double& unit, INT4& positions);
