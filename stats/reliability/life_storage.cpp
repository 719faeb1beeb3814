#include "stats/reliability/life_storage.h"

#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_problem_set.h"
#include "worksheet/access.h"

#include <cmath>

namespace {

INT4 columnFor(const std::vector<INT4>& list, INT4 problem) {
    return problem >= 1 && problem <= static_cast<INT4>(list.size()) ? list[problem - 1] : 0;
}

bool lifeStorageStoreColumn(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return true;
    if (!mAllocateColumn(column, static_cast<INT4>(values.size()), 0, 0) || mGetErrorCount() > 0)
        return false;
    for (std::size_t r = 0; r < values.size(); ++r)
        mSetNumericCell(column, static_cast<INT4>(r + 1), values[r]);
    return mGetErrorCount() == 0;
}

} // namespace

void mDistributionParameterLimits(bool scale, double estimate, double se, double z, double& lower,
                                  double& upper) {
    lower = upper = kMissingValue;
    if (mIsLifeMissing(estimate) || mIsLifeMissing(se))
        return;
    if (scale) {
        if (!(estimate > 0.0))
            return;
        const double w = z * se / estimate;
        lower = estimate * std::exp(-w);
        upper = estimate * std::exp(w);
        return;
    }
    lower = estimate - z * se;
    upper = estimate + z * se;
}

void mRegressionParameterLimits(double estimate, double se, double z, double& lower, double& upper) {
    lower = upper = kMissingValue;
    if (mIsLifeMissing(estimate) || mIsLifeMissing(se))
        return;
    lower = estimate - z * se;
    upper = estimate + z * se;
}

bool mStoreLifeParameters(const LifeParameterValues& v, const LifeParameterStorage& storage) {
    const INT4 q = v.q;
    std::vector<double> estimates(q, kMissingValue), se(q, kMissingValue), lower(q, kMissingValue),
        upper(q, kMissingValue);
    for (INT4 k = 0; k < q; ++k) {
        const bool last = k == q - 1;
        const double est = last && v.fixedScale                        ? v.fixedValue
                           : k < static_cast<INT4>(v.estimates.size()) ? v.estimates[k]
                                                                       : kMissingValue;
        const double s = last && v.fixedScale                 ? v.fixedSe
                         : k < static_cast<INT4>(v.se.size()) ? v.se[k]
                                                              : kMissingValue;
        estimates[k] = v.lowerBoundOnly ? kMissingValue : est;
        se[k] = s;
    }
    if (v.lowerBoundOnly) {
        if (q != 1) {
            mPutInternalError("LUTILITY", "303583");
            return false;
        }
        lower[0] = v.estimates.empty() ? kMissingValue : v.estimates[0];
        se[0] = kMissingValue;
    } else {
        // the Weibull's limits go in reverse row order (shape before scale)
        const bool reverse = v.distribution == LIFE_WEIBULL && !v.fixedScale;
        for (INT4 k = 0; k < q; ++k) {
            double lo, hi;
            if (v.fixedScale)
                mRegressionParameterLimits(estimates[k], se[k], v.z, lo, hi);
            else
                mDistributionParameterLimits(k == q - 1 && q > 1, estimates[k], se[k], v.z, lo, hi);
            const INT4 row = reverse ? q - 1 - k : k;
            lower[row] = lo;
            upper[row] = hi;
        }
    }
    if (v.side == LIFE_LOWER_BOUND)
        std::fill(upper.begin(), upper.end(), kMissingValue);
    if (v.side == LIFE_UPPER_BOUND)
        std::fill(lower.begin(), lower.end(), kMissingValue);
    const INT4 h = v.problem;
    return lifeStorageStoreColumn(columnFor(storage.estimates, h), estimates) &&
           lifeStorageStoreColumn(columnFor(storage.se, h), se) &&
           (v.side == LIFE_UPPER_BOUND || lifeStorageStoreColumn(columnFor(storage.lower, h), lower)) &&
           (v.side == LIFE_LOWER_BOUND || lifeStorageStoreColumn(columnFor(storage.upper, h), upper));
}

bool mStoreCovarianceMatrix(INT4 matrix, INT4 q, const std::vector<double>& packed, bool fixedScale,
                            const std::vector<double>& lastRow) {
    if (matrix == 0)
        return true;
    if (!mAllocateMatrix(matrix, q, q, 0) || mGetErrorCount() > 0)
        return false;
    const INT4 order = fixedScale ? q - 1 : q;
    for (INT4 i = 1; i <= q; ++i)
        for (INT4 j = 1; j <= q; ++j) {
            double value;
            if (i <= order && j <= order)
                value = packed[mPackedAt(std::min(i, j), std::max(i, j))];
            else
                value = lastRow[static_cast<std::size_t>(i == q ? j : i) - 1];
            mSetNumericMatrixCell(matrix, i, j, value);
        }
    return mGetErrorCount() == 0;
}

bool mAllocMissingColumn(INT4 rows, INT4 column) {
    return lifeStorageStoreColumn(column, std::vector<double>(static_cast<std::size_t>(rows), kMissingValue));
}

void mWeibullShapeScale(INT4 distribution, double mu, double sigma, double& shape, double& scale) {
    shape = distribution == LIFE_WEIBULL ? 1.0 / sigma : 1.0;
    scale = mExpOrMissing(mu);
}

std::vector<double> mSeFromPackedDiagonal(const std::vector<double>& packed, INT4 n) {
    std::vector<double> se(static_cast<std::size_t>(n));
    for (INT4 i = 1; i <= n; ++i)
        se[i - 1] = mStandardError(packed[mPackedAt(i, i)]);
    return se;
}

double mBackTransform(INT4 code, double x) {
    if (mIsLifeMissing(x))
        return kMissingValue;
    switch (code) {
    case 1:
        return mPowerOfTenOrMissing(x);
    case 2:
        return mExpOrMissing(x);
    default:
        mPutInternalError("LUTILITY", "536050");
        return kMissingValue;
    }
}
