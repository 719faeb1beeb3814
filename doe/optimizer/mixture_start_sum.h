// The component sum of a mixture starting point: the components of a blend must add up to the
// design's total (1 in proportions or pseudocomponents, any one of the amount totals in amounts),
// equal within 1e-5 of the sum's size.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct MixtureSumRefusal {
    INT4 message = 0;  // 0: the sum is accepted; else the message id to report
    std::string total; // the expected total printed with "%f" (the one-total message)
};
// `inAmounts`: the design is in amounts and `totals` are its amount totals.
MixtureSumRefusal mCheckMixtureStartSum(const std::vector<double>& components, bool inAmounts,
                                        const std::vector<double>& totals);
