#include "numeric/critical_values.h"

#include "base/missing_value.h"
#include "numeric/comparison_distributions.h"
#include "numeric/dist_kernels.h"
#include "services/output_line.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

constexpr std::string_view kCriticalValuesModule = "MATHUTIL";

} // namespace

double mTukeyCriticalValue(const double& alpha, const INT4& k, const INT4& df) {
    if (k == 2 && alpha > 0.0 && alpha <= 1.0)
        return std::numbers::sqrt2 * mTQuantileHill(alpha, df);
    const double q = mStudentizedRangeQuantile(alpha, k, df);
    if (q == kMissingValue)
        mPutInternalError(kCriticalValuesModule, "459100");
    return q;
}

double mTukeyUpperTail(const double& t, const INT4& k, const INT4& df) {
    return mStudentizedRangeTail(std::numbers::sqrt2 * t, k, df, true);
}

double mManyToOneCriticalValue(bool twoSided, const double& alpha, const INT4& df,
                               const DistinctCorrelations& c, std::string_view label) {
    const double value = mManyToOneQuantile(alpha, c.values.data(), c.counts.data(), c.m, df, twoSided);
    if (value == kMissingValue)
        mPutInternalError(kCriticalValuesModule, label);
    return value;
}

double mManyToOneUpperTail(bool twoSided, const double& d, const INT4& df, const DistinctCorrelations& c) {
    return mManyToOneTail(d, c.values.data(), c.counts.data(), c.m, df, twoSided, true);
}
