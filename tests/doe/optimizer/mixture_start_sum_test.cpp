// The component sum of a mixture starting point against the design's total.
#include "doe/optimizer/mixture_start_sum.h"

#include "messages/message_ids.h"

#include <gtest/gtest.h>

namespace {

struct SumCase {
    std::vector<double> components;
    bool inAmounts;
    std::vector<double> totals;
    INT4 message;
    std::string total;
};

TEST(MixtureStartSum, ComponentsAgainstTheTotal) {
    const SumCase cases[] = {
        {{0.2, 0.3, 0.5}, false, {}, 0, ""},
        {{0.2, 0.3, 0.4999999}, false, {}, 0, ""},
        {{0.2, 0.3, 0.4}, false, {}, MSG_MROPT_SUM_NOT_TOTAL, "1.000000"},
        // A design in amounts: any one of its totals.
        {{4, 6}, true, {10, 20}, 0, ""},
        {{8, 12}, true, {10, 20}, 0, ""},
        {{8, 8}, true, {10, 20}, MSG_MROPT_SUM_NOT_AMOUNT, ""},
        {{2, 3.5}, true, {5.5}, 0, ""},
        {{2, 3}, true, {5.5}, MSG_MROPT_SUM_NOT_TOTAL, "5.500000"},
        // Proportions ignore the amount totals.
        {{0.5, 0.5}, false, {10, 20}, 0, ""},
    };
    for (const SumCase& c : cases) {
        const MixtureSumRefusal r = mCheckMixtureStartSum(c.components, c.inAmounts, c.totals);
        EXPECT_EQ(r.message, c.message) << c.components.size() << " components, first " << c.components[0];
        EXPECT_EQ(r.total, c.total);
    }
}

} // namespace
