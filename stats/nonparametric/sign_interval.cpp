#include "stats/nonparametric/sign_interval.h"

#include "numeric/dist_front_ends.h"
#include "numeric/special_functions.h"
#include "services/number_format.h"
#include "services/output_line.h"

#include <cmath>

namespace {
// Up to this many values the confidences are exact binomial sums; above, normal approximations.
constexpr INT4 kSignIntervalExactLimit = 50;
} // namespace

void mFindSignIntervalPosition(const INT4& n, const double& target, double* achieved, INT4& d, INT4& status,
                               double& lambda) {
    const double c1 = 1.0 - std::pow(0.5, static_cast<double>(n - 1));
    if (c1 <= target) {
        achieved[0] = c1;
        d = 1;
        status = SIGN_HIGHEST_REACHED;
        lambda = 0.0;
        return;
    }
    const INT4 h = n / 2;
    double current = c1, next = c1;
    INT4 k = 1;
    for (INT4 pass = 0; pass < h; ++pass) {
        if (n <= kSignIntervalExactLimit)
            next = current - mDoubledHalfBinomial(n, k);
        else
            next = 1.0 - 2.0 * mNormalCdf((k + 0.5 - n / 2.0) / std::sqrt(n / 4.0));
        if (!(next > target))
            break;
        current = next;
        ++k;
    }
    d = k;
    achieved[0] = current;
    achieved[1] = next;
    if (next >= current)
        mPutInternalError("NONPARM", "725200");
    const double i = (current - target) / (current - next);
    lambda = (n - d) * i / (d + (n - 2.0 * d) * i);
    status = d == h ? SIGN_LOWEST_REACHED : SIGN_INTERPOLATED;
}
