#include "doe/optimizer/mixture_start_sum.h"

#include "messages/message_ids.h"

#include <cmath>
#include <cstdio>

MixtureSumRefusal mCheckMixtureStartSum(const std::vector<double>& components, bool inAmounts,
                                        const std::vector<double>& totals) {
    double sum = 0;
    for (double c : components)
        sum += c;
    const std::vector<double> allowed = inAmounts && !totals.empty() ? totals : std::vector<double>{1.0};
    for (double t : allowed)
        if (std::fabs(sum - t) <= 1e-5 * std::fabs(sum))
            return {};
    MixtureSumRefusal refusal;
    if (allowed.size() > 1) {
        refusal.message = MSG_MROPT_SUM_NOT_AMOUNT;
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", allowed[0]);
        refusal.message = MSG_MROPT_SUM_NOT_TOTAL;
        refusal.total = buffer;
    }
    return refusal;
}
