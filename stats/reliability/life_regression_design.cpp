// LREG: the design values of the relation plot and of the fitted-model probability plot checked
// against the model before the first problem is fitted.
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/life_regression.h"

#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "stats/fitting/report_lines.h"

#include <algorithm>

namespace {

// "Specify a design value for each accelerating variable.  Do not specify a design value for the
// factor."
constexpr INT4 kDesignValueCount = 1443;

bool refused(std::string_view text) {
    regline::errorLine(text);
    mQueueMessage(0, ERROR_MSG);
    return false;
}

} // namespace

bool mCheckLifeRegDesignValues(double (&values)[2], INT4 count, const std::vector<bool>& factorAt,
                               const INT4 (&transforms)[2]) {
    if (count <= 0)
        return true;
    const INT4 factors = static_cast<INT4>(std::count(factorAt.begin(), factorAt.end(), true));
    const INT4 covariates = static_cast<INT4>(factorAt.size()) - factors;
    if (count != covariates) {
        mQueueMessage(kDesignValueCount, ERROR_MSG);
        return false;
    }
    // the only value of a model whose factor comes first belongs to the covariate after it
    if (count == 1 && factors == 1 && !factorAt.empty() && factorAt.front() &&
        !regline::isMissing(values[0])) {
        values[1] = values[0];
        values[0] = kMissingValue;
    }
    // the value of each position that holds a covariate: > 0 when the covariate is on a log scale
    INT4 covariate = 0;
    for (std::size_t p = 0; p < 2 && p < factorAt.size(); ++p) {
        if (factorAt[p])
            continue;
        const INT4 code = transforms[covariate++];
        if (!regline::isMissing(values[p]) && (code == ACCEL_LOG10 || code == ACCEL_LN) && !(values[p] > 0.0))
            return refused("Design value must be > 0 for this transformation.");
    }
    for (std::size_t p = 0; p < 2 && p < factorAt.size(); ++p)
        if (factorAt[p] && !regline::isMissing(values[p]))
            return refused("Specify design values for accelerating variables.");
    return true;
}
